#include "settingsdialog/CConfigurationDialog.h"

#include "controls/NamedControl.h"

#include "settings/CLanguageTable.h"
#include "settings/ResourceIds.h"
#include "settingsdialog/LocalizedText.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kChinaMap = 1;
constexpr int kMinimumWidth = 340;

// The combo boxes take typed text. Text that is not one of the entries
// leaves no choice (-1); text that spells an entry chooses it.
int ChosenRow(const QComboBox* combo)
{
    const QString text = combo->currentText();
    const int current = combo->currentIndex();
    if (current >= 0 && combo->itemText(current) == text)
        return current;
    return combo->findText(text, Qt::MatchExactly);
}

QComboBox* EditableCombo(QWidget* parent, int controlId)
{
    auto* combo = Named(new QComboBox(parent), controlId);
    combo->setEditable(true);
    // Typed text chooses among the entries; it never becomes one.
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

} // namespace

CConfigurationDialog::CConfigurationDialog(QWidget* parent, CIniSettings& settings)
    : QDialog(parent)
    , m_settings(settings)
{
    BuildControls();
    for (const LanguageEntry& language : CLanguageTable::Rows()) {
        const std::string_view name = language.nativeName;
        m_languages->addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    }
    // Entries in the language of the moment; they are not re-read when
    // another language is applied while the dialog is open.
    m_maps->addItem(LocalizedText(IDS_WORLD_MAP, m_settings));
    m_maps->addItem(LocalizedText(IDS_CHINA_MAP, m_settings));
    m_languages->setCurrentIndex(m_settings.LanguageIndex());
    RefreshTexts();
    SelectStoredMap();
    m_mapChoice = m_settings.MapChoice();
}

void CConfigurationDialog::BuildControls()
{
    m_mapBox = Named(new QGroupBox(this), 1040);
    m_maps = EditableCombo(m_mapBox, 1038);
    m_mapApply = Named(new QPushButton(m_mapBox), 1039);
    m_languageBox = Named(new QGroupBox(this), 1041);
    m_languages = EditableCombo(m_languageBox, 1042);
    m_languageApply = Named(new QPushButton(m_languageBox), 1043);
    m_ok = Named(new QPushButton(this), 1);
    m_cancel = Named(new QPushButton(this), 2);
    m_ok->setDefault(true);

    auto* mapRow = new QHBoxLayout(m_mapBox);
    mapRow->addWidget(m_maps, 1);
    mapRow->addWidget(m_mapApply);
    auto* languageRow = new QHBoxLayout(m_languageBox);
    languageRow->addWidget(m_languages, 1);
    languageRow->addWidget(m_languageApply);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_mapBox);
    layout->addWidget(m_languageBox);
    layout->addStretch();
    layout->addLayout(buttons);
    setMinimumWidth(kMinimumWidth);

    connect(m_mapApply, &QPushButton::clicked, this, &CConfigurationDialog::ApplyMap);
    // Typed text that names no language changes and writes nothing, but it
    // is announced all the same (with -1), as after every Apply.
    connect(m_languageApply, &QPushButton::clicked, this, [this] { emit LanguageChanged(ApplyLanguage()); });
    connect(m_ok, &QPushButton::clicked, this, &CConfigurationDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CConfigurationDialog::reject);
}

void CConfigurationDialog::RefreshTexts()
{
    setWindowTitle(LocalizedText(IDS_CONFIG_TITLE, m_settings));
    m_mapBox->setTitle(LocalizedText(IDS_SELECT_MAP, m_settings));
    m_languageBox->setTitle(LocalizedText(IDS_SELECT_LANGUAGE, m_settings));
    m_mapApply->setText(LocalizedText(IDS_BUTTON_APPLY, m_settings));
    m_languageApply->setText(LocalizedText(IDS_BUTTON_APPLY, m_settings));
    m_ok->setText(LocalizedText(IDS_BUTTON_OK, m_settings));
    m_cancel->setText(LocalizedText(IDS_BUTTON_CANCEL, m_settings));
}

void CConfigurationDialog::SelectStoredMap()
{
    const int stored = m_settings.ReadMapChoice();
    m_maps->setCurrentIndex(stored < m_maps->count() ? stored : 0);
}

void CConfigurationDialog::ApplyMap()
{
    // Anything but the China map entry, typed text included, is the world map.
    m_mapChoice = ChosenRow(m_maps) == kChinaMap ? kChinaMap : 0;
    m_settings.WriteMapChoice(m_mapChoice);
    emit MapChoiceChanged(m_mapChoice);
}

int CConfigurationDialog::ApplyLanguage()
{
    const int row = ChosenRow(m_languages);
    m_settings.SetLanguage(row);
    RefreshTexts();
    return row;
}

void CConfigurationDialog::accept()
{
    ApplyMap();
    const int row = ApplyLanguage();
    SelectStoredMap();
    emit LanguageChanged(row);
    QDialog::accept();
}
