/*
 * Drives CConfigurationDialog with QTest over a fresh settings file in a per-test temporary
 * folder. It checks the choices the dialog opens on, and what each Apply button, OK and Cancel
 * write to the UI section of Zel.ini. It also checks which signals are emitted and how the texts
 * change language. Widgets are found by their object names. Open records every MapChoiceChanged
 * and LanguageChanged emission in announced, and Announced drains that list between checks.
 */
#include "settingsdialog/CConfigurationDialog.h"

#include "settings/CIniFile.h"
#include "settings/CIniSettings.h"
#include "settings/CLanguageTable.h"
#include "support/TempFolder.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>

#include <fstream>
#include <memory>
#include <utility>

using namespace fixtures;

namespace {

// What the dialog shows that follows the language, in table order: title,
// map box, language box, both Apply buttons, OK, Cancel.
QStringList Texts(const CConfigurationDialog& dialog)
{
    QStringList texts{dialog.windowTitle()};
    for (const char* box : {"1040", "1041"})
        texts << dialog.findChild<QGroupBox*>(box)->title();
    for (const char* button : {"1039", "1043", "1", "2"})
        texts << dialog.findChild<QPushButton*>(button)->text();
    return texts;
}

// Lists the items of a combo box in index order, so the language of the map entries can be
// compared.
QStringList Entries(const QComboBox& combo)
{
    QStringList entries;
    for (int i = 0; i < combo.count(); ++i)
        entries << combo.itemText(i);
    return entries;
}

} // namespace

class CConfigurationDialogTest : public QObject {
    Q_OBJECT

    // A dialog over a settings file holding `content`.
    std::unique_ptr<CConfigurationDialog> Open(const char* content = "")
    {
        // Writes content over the file before CIniSettings is built on it, so the settings object
        // and the dialog both start from exactly that text.
        std::ofstream(Path()) << content;
        settings = std::make_unique<CIniSettings>(Path());
        // The dialog is given *settings, which is held in a member. The dialog is local to each
        // test function, so it is destroyed before cleanup resets settings.
        auto dialog = std::make_unique<CConfigurationDialog>(nullptr, *settings);
        // Emissions become "map:N" and "language:N" strings, so one comparison checks the order
        // and values of every signal.
        connect(dialog.get(), &CConfigurationDialog::MapChoiceChanged, this,
                [this](int map) { announced << "map:" + QString::number(map); });
        connect(dialog.get(), &CConfigurationDialog::LanguageChanged, this,
                [this](int row) { announced << "language:" + QString::number(row); });
        return dialog;
    }

    // What the dialog announced since the last call, in order.
    QStringList Announced() { return std::exchange(announced, {}); }

    // The file lives in the folder that init makes for each test function.
    std::string Path() const { return *folder / "Zel.ini"; }
    // Reads the file afresh on every call, so it shows what reached the disk rather than what the
    // settings object holds. nullopt means the key was never written.
    std::optional<std::string> Stored(const char* key) const { return CIniFile(Path()).ReadString("UI", key); }

    static QComboBox* Maps(const CConfigurationDialog& dialog) { return dialog.findChild<QComboBox*>("1038"); }
    static QComboBox* Languages(const CConfigurationDialog& dialog) { return dialog.findChild<QComboBox*>("1042"); }
    static void Click(const CConfigurationDialog& dialog, const char* button)
    {
        dialog.findChild<QPushButton*>(button)->click();
    }

    std::unique_ptr<TempFolder> folder;
    std::unique_ptr<CIniSettings> settings;
    QStringList announced;

private slots:
    // init runs before every test function and cleanup after it. cleanup resets settings before
    // folder, so the folder outlives the object that uses its file.
    void init() { folder = std::make_unique<TempFolder>(); }

    void cleanup()
    {
        announced.clear();
        settings.reset();
        folder.reset();
    }

    // Stored maps out of range are clamped: 3 reads as the last entry, 1, and -2 as the first, 0.
    // GER is row 7 of the language table.
    void OpensOnTheStoredChoices_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("map");
        QTest::addColumn<int>("language");
        QTest::newRow("nothing stored") << "" << 0 << 0;
        QTest::newRow("China map, German") << "[UI]\nMAP=1\nLANGID=GER\n" << 1 << 7;
        QTest::newRow("map beyond the list reads as China") << "[UI]\nMAP=3\n" << 1 << 0;
        QTest::newRow("negative map reads as Google") << "[UI]\nMAP=-2\n" << 0 << 0;
    }
    void OpensOnTheStoredChoices()
    {
        QFETCH(QString, content);
        QFETCH(int, map);
        QFETCH(int, language);
        auto dialog = Open(content.toUtf8().constData());
        QCOMPARE(Maps(*dialog)->currentIndex(), map);
        QCOMPARE(Languages(*dialog)->currentIndex(), language);
        // There is one language entry per table row. Row 0 is English and row 15 is Ukrainian.
        QCOMPARE(Languages(*dialog)->count(), CLanguageTable::Count());
        QCOMPARE(Languages(*dialog)->itemText(0), QString("English"));
        QCOMPARE(Languages(*dialog)->itemText(15), QString("Українська"));
        // Opening the dialog alone must emit neither signal.
        QVERIFY(Announced().isEmpty());
    }

    void MapApplyTakesEffectAndKeepsTheDialogOpen_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("expected");
        QTest::newRow("China map") << 1 << "" << 1;
        QTest::newRow("Google map") << 0 << "" << 0;
        // Typed text overrides the chosen index. Text that names no entry gives map 0, and typing
        // an entry's name selects it even when index 0 was chosen.
        QTest::newRow("typed text that is no entry") << 1 << "Open Street Map" << 0;
        QTest::newRow("typed entry") << 0 << "China Map" << 1;
    }
    void MapApplyTakesEffectAndKeepsTheDialogOpen()
    {
        QFETCH(int, entry);
        QFETCH(QString, typed);
        QFETCH(int, expected);
        auto dialog = Open("[UI]\nMAP=1\n");
        // The dialog is shown so that isVisible can prove Apply does not close it.
        dialog->show();
        Maps(*dialog)->setCurrentIndex(entry);
        if (!typed.isEmpty())
            Maps(*dialog)->setEditText(typed);
        // 1039 is the map Apply. It writes MAP only, leaves LANGID unwritten and keeps the dialog
        // open.
        Click(*dialog, "1039");
        QCOMPARE(Stored("MAP"), std::optional(std::to_string(expected)));
        QCOMPARE(settings->MapChoice(), expected);
        QCOMPARE(dialog->MapChoice(), expected);
        QCOMPARE(Announced(), QStringList{"map:" + QString::number(expected)});
        QVERIFY(dialog->isVisible());
        QVERIFY(!Stored("LANGID"));
    }

    void LanguageApplyChangesTheTextsAtOnceAndSurvivesCancel()
    {
        auto dialog = Open();
        dialog->show();
        QCOMPARE(Texts(*dialog),
                 QStringList({"Config", "Select map", "Select language", "Apply", "Apply", "OK", "Cancel"}));
        Maps(*dialog)->setCurrentIndex(1);
        // The map is changed to 1 but not applied, to show that the language Apply leaves that
        // choice pending.
        Languages(*dialog)->setCurrentIndex(CLanguageTable::IndexOfCode("GER"));
        // 1043 is the language Apply.
        Click(*dialog, "1043");

        QCOMPARE(Texts(*dialog), QStringList({"Einstellungen", "Karte auswählen", "Sprache auswählen", "Übernehmen",
                                              "Übernehmen", "OK", "Abbrechen"}));
        // The map entries keep the language the dialog opened in, and the
        // unapplied map choice is still there to apply.
        QCOMPARE(Entries(*Maps(*dialog)), QStringList({"World Map (OpenStreetMap)", "China Map"}));
        QCOMPARE(Maps(*dialog)->currentIndex(), 1);
        QCOMPARE(Stored("LANGID"), std::optional<std::string>("GER"));
        QVERIFY(!Stored("MAP"));
        QCOMPARE(Announced(), QStringList{"language:7"});
        QVERIFY(dialog->isVisible());

        // Cancel, button 2, rejects the dialog, yet the language applied earlier stays. It is seen
        // both in the settings object and in a fresh one read from the file.
        Click(*dialog, "2");
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QCOMPARE(settings->LanguageIndex(), 7);
        QCOMPARE(CIniSettings(Path()).LanguageIndex(), 7);
        QVERIFY(Announced().isEmpty());
    }

    void TypedLanguageChangesNothingButIsReported()
    {
        auto dialog = Open();
        // A name that matches no language leaves the index at 0 and writes nothing, but
        // LanguageChanged still fires with -1.
        Languages(*dialog)->setEditText("Klingon");
        Click(*dialog, "1043");
        QCOMPARE(settings->LanguageIndex(), 0);
        QVERIFY(!Stored("LANGID"));
        QCOMPARE(Announced(), QStringList{"language:-1"});

        // Typing a language's name chooses it.
        Languages(*dialog)->setEditText("Deutsch");
        Click(*dialog, "1043");
        QCOMPARE(settings->LanguageIndex(), 7);
        QCOMPARE(Announced(), QStringList{"language:7"});
    }

    void OkAppliesBothAndCloses_data()
    {
        QTest::addColumn<int>("map");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("told");
        // OK writes both keys even when nothing changed, emitting map before language. POL is row
        // 12.
        QTest::newRow("unchanged choices are written all the same") << 0 << "ENG" << QStringList{"map:0", "language:0"};
        QTest::newRow("new choices") << 1 << "POL" << QStringList{"map:1", "language:12"};
    }
    void OkAppliesBothAndCloses()
    {
        QFETCH(int, map);
        QFETCH(QString, language);
        QFETCH(QStringList, told);
        auto dialog = Open();
        Maps(*dialog)->setCurrentIndex(map);
        Languages(*dialog)->setCurrentIndex(CLanguageTable::IndexOfCode(language.toStdString()));
        Click(*dialog, "1");
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(dialog->MapChoice(), map);
        QCOMPARE(Stored("MAP"), std::optional(std::to_string(map)));
        QCOMPARE(Stored("LANGID"), std::optional(language.toStdString()));
        QCOMPARE(Announced(), told);
        QCOMPARE(Maps(*dialog)->currentIndex(), map);
    }
};

// QTEST_MAIN builds the application object the widgets need and runs every private slot as a test.
QTEST_MAIN(CConfigurationDialogTest)
#include "CConfigurationDialogTest.moc"
