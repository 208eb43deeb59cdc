/*
 * Gives widgets text for string IDs in the settings' current language, read from the compiled
 * string table.
 */
#include "settingsdialog/LocalizedText.h"

#include "settings/CIniSettings.h"
#include "settings/CStringTable.h"
#include "settings/LoadLocalizedString.h"

#include <QRegularExpression>

QString LocalizedText(unsigned id, const CIniSettings& settings)
{
    return QString::fromStdString(LoadLocalizedString(id, settings.LanguageId(), CStringTable::Compiled()));
}

QString TextWithoutMnemonic(QString text)
{
    // "Open (&O)" loses " (&O)"; "&Open" loses only the ampersand.
    static const QRegularExpression appendedMnemonic(QStringLiteral("\\s*\\(&[^)]\\)"));
    return text.remove(appendedMnemonic).remove(QLatin1Char('&'));
}
