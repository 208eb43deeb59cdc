/*
 * Checks TextWithoutMnemonic, which removes a menu accelerator. The accelerator is either an
 * ampersand inside the text or an appended "(&X)" group, taken together with one blank before it.
 * It also checks that the About menu text, string 101, of every language row reduces to a title
 * that names ZEL and has no & or ( left.
 */
#include "settingsdialog/LocalizedText.h"

#include "settings/CLanguageTable.h"
#include "settings/CStringTable.h"
#include "settings/LoadLocalizedString.h"

#include <QTest>

class LocalizedTextTest : public QObject {
    Q_OBJECT

private slots:
    void MnemonicLeavesTheTitle_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("title");
        QTest::newRow("leading") << "&About ZEL..." << "About ZEL...";
        QTest::newRow("inside a word") << "À &propos de ZEL..." << "À propos de ZEL...";
        QTest::newRow("appended group") << "关于 ZEL(&A)..." << "关于 ZEL...";
        QTest::newRow("appended after a blank") << "ZEL 정보 (&A)..." << "ZEL 정보...";
        // Brackets with no ampersand inside are left untouched.
        QTest::newRow("brackets that are no mnemonic") << "Map (OSM)" << "Map (OSM)";
    }

    void MnemonicLeavesTheTitle()
    {
        QFETCH(QString, menu);
        QFETCH(QString, title);
        QCOMPARE(TextWithoutMnemonic(menu), title);
    }

    // The About box takes its title from the menu text of every language.
    void NoAboutTitleKeepsAMnemonic()
    {
        for (const LanguageEntry& language : CLanguageTable::Rows()) {
            const QString title = TextWithoutMnemonic(QString::fromStdString(
                LoadLocalizedString(101, language.LanguageId(), CStringTable::Compiled())));
            // The row code and the resulting title form the failure message, so a failing language
            // names itself.
            const QByteArray what = QByteArray(language.code.data(), qsizetype(language.code.size())) + ": " + title.toUtf8();
            QVERIFY2(title.contains(QStringLiteral("ZEL")), what);
            QVERIFY2(!title.contains(QLatin1Char('&')) && !title.contains(QLatin1Char('(')), what);
        }
    }
};

QTEST_GUILESS_MAIN(LocalizedTextTest)
#include "LocalizedTextTest.moc"
