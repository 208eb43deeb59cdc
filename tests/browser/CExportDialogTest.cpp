/*
 * Exercises the export dialog with real settings in a temporary ini, in the Berlin time zone. The
 * range tests use recordings that are never read and have only lengths. The export and cancel
 * tests first build a card of two front and rear recordings with ffmpeg, then click the dialog's
 * buttons and wait until IsExporting turns false. Control finds widgets by object name and aborts
 * the run when a name is missing. init and cleanup give each case a fresh folder and settings, and
 * destroy the settings before the folder that holds their ini.
 */
#include "browser/CExportDialog.h"
#include "settings/CIniSettings.h"
#include "settingsdialog/LocalizedText.h"
#include "support/ParseFile.h"
#include "support/TempFolder.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>

#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace fixtures;

namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kRecordingMs = 3000;
constexpr std::int64_t kClockStart = 1714983630;  // 2024-05-06 10:20:30 in Berlin

// A card of two recordings per camera, made with the ffmpeg command line:
// 3 s of 320 x 180 pictures each, a key frame a second.
std::vector<ExportRecording> MakeCard(const TempFolder& card)
{
    std::vector<ExportRecording> recordings;
    for (int r = 0; r < 2; ++r) {
        // Files are named FILE<r>F.MOV and FILE<r>R.MOV inside the card folder. info is filled in
        // below rather than read from the files.
        ExportRecording recording{card / ("FILE" + std::to_string(r) + "F.MOV"),
                                  card / ("FILE" + std::to_string(r) + "R.MOV"), {}};
        for (const fs::path& path : {recording.front, recording.rear}) {
            // Single quotes hand the path to the shell as one word.
            const std::string command = "ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=320x180:rate=10:duration=3 "
                                        "-c:v libx264 -preset ultrafast -g 10 -pix_fmt yuv420p -f mov '" +
                                        path.string() + "'";
            // An ffmpeg failure stops the whole test binary, since no export case can run without
            // the files.
            if (std::system(command.c_str()) != 0)
                qFatal("cannot make %s", path.c_str());
        }
        recording.info.durationMs = kRecordingMs;
        // Start times are whole seconds: the second recording starts 3000 / 1000 = 3 s after the
        // first.
        recording.info.startTime = kClockStart + r * kRecordingMs / 1000;
        recordings.push_back(recording);
    }
    return recordings;
}

// Fake recordings of the given lengths, for the range alone.
std::vector<ExportRecording> Lengths(std::initializer_list<std::int64_t> ms)
{
    std::vector<ExportRecording> recordings;
    for (const std::int64_t m : ms) {
        // Only the duration matters here: the front path names no real file, and the rear path and
        // other info stay empty.
        recordings.push_back({"/nowhere/F.MOV", {}, {}});
        recordings.back().info.durationMs = static_cast<std::uint32_t>(m);
    }
    return recordings;
}

// Turns milliseconds into the group into a time of day for the QTimeEdit controls, so 30 000 ms
// reads as 00:00:30. The int cast limits this to lengths under a day.
QTime At(std::int64_t ms) { return QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)); }

} // namespace

using MsList = std::vector<std::int64_t>;
// Registration lets the vector serve as a QTest data column.
Q_DECLARE_METATYPE(MsList)

class CExportDialogTest : public QObject {
    Q_OBJECT

    template <typename Widget>
    static Widget* Control(const QDialog& dialog, const char* name)
    {
        // findChild searches all descendants, so a control inside nested widgets is found as well.
        auto* widget = dialog.findChild<Widget*>(QString::fromLatin1(name));
        if (!widget)
            qFatal("the dialog has no control %s", name);
        return widget;
    }

    std::unique_ptr<TempFolder> folder;
    std::unique_ptr<CIniSettings> settings;

private slots:
    void init()
    {
        // A fixed zone makes export folder names derived from start times the same on every
        // machine.
        UseTimeZone("Europe/Berlin");
        folder = std::make_unique<TempFolder>();
        settings = std::make_unique<CIniSettings>(*folder / "Zel.ini");
    }

    void cleanup()
    {
        settings.reset();
        folder.reset();
    }

    void DefaultRangeAroundThePlayingTimeOrTheEvent_data()
    {
        QTest::addColumn<qint64>("position");
        QTest::addColumn<MsList>("events");
        QTest::addColumn<qint64>("from");
        QTest::addColumn<qint64>("to");
        // Lengths of 60 s and 40 s make a 100 s group, so at 30 s the range is 30 - 20 = 10 s to
        // 30 + 40 = 70 s.
        QTest::newRow("20 s before to 40 s after") << qint64(30'000) << MsList{} << qint64(10'000) << qint64(70'000);
        // Only the end that crosses the group's edge is moved: at 5 s, -15 s is cut to 0 while the
        // end stays at 45 s; at 90 s, 130 s is cut to 100 s.
        QTest::newRow("kept inside the group at its start") << qint64(5'000) << MsList{} << qint64(0) << qint64(45'000);
        QTest::newRow("kept inside the group at its end") << qint64(90'000) << MsList{} << qint64(70'000) << qint64(100'000);
        // Here only the 33 s event shifts the range, to 13 s and 73 s; the events at 8 s and 80 s
        // are left out.
        QTest::newRow("stepped to an event: its peak is the centre")
            << qint64(30'000) << MsList{8'000, 33'000, 80'000} << qint64(13'000) << qint64(73'000);
        QTest::newRow("an event just passed") << qint64(30'000) << MsList{22'000} << qint64(2'000) << qint64(62'000);
        QTest::newRow("events far from the playing time change nothing")
            << qint64(30'000) << MsList{10'000, 40'000} << qint64(10'000) << qint64(70'000);
    }

    void DefaultRangeAroundThePlayingTimeOrTheEvent()
    {
        QFETCH(qint64, position);
        QFETCH(MsList, events);
        QFETCH(qint64, from);
        QFETCH(qint64, to);
        // The dialog is never shown: only its initial times and Request are checked.
        const CExportDialog dialog(nullptr, *settings, {Lengths({60'000, 40'000}), position, events, false, "/tmp"});
        QCOMPARE(Control<QTimeEdit>(dialog, "from")->time(), At(from));
        QCOMPARE(Control<QTimeEdit>(dialog, "to")->time(), At(to));
        QCOMPARE(dialog.Request().fromMs, from);
        QCOMPARE(dialog.Request().toMs, to);
    }

    // The range 1..5 s crosses from the first recording into the second.
    void ExportsIntoAFolderOfItsOwnAndSaysWhere()
    {
        const TempFolder card;
        CExportDialog dialog(nullptr, *settings, {MakeCard(card), 0, {}, false, QString::fromStdString(folder->Path())});
        Control<QTimeEdit>(dialog, "from")->setTime(At(1000));
        Control<QTimeEdit>(dialog, "to")->setTime(At(5000));
        dialog.show();
        QTest::mouseClick(Control<QPushButton>(dialog, "export"), Qt::LeftButton);
        QVERIFY(dialog.IsExporting());
        QVERIFY(Control<QPushButton>(dialog, "cancel")->isVisible());
        // Allows up to 60 s for the export work on two pairs of 3 s recordings.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.IsExporting(), 60'000);

        // The folder is named for the range's start clock, which is 1 s after kClockStart because
        // the range begins 1 s into the first recording.
        const fs::path exported = fs::path(folder->Path()) / "2024-05-06_10-20-31";
        QVERIFY2(dialog.StatusText().contains(QString::fromStdString(exported.string())), qPrintable(dialog.StatusText()));
        QCOMPARE(dialog.Progress(), 100);
        QStringList names = QDir(QString::fromStdString(exported.string())).entryList(QDir::Files);
        // The checks require at least one .mp4 file and exactly one .sha256 file, and print the
        // folder's file names on failure.
        QVERIFY2(names.filter(QStringLiteral(".mp4")).size() >= 1, qPrintable(names.join(' ')));
        QVERIFY2(names.filter(QStringLiteral(".sha256")).size() == 1, qPrintable(names.join(' ')));
        QVERIFY(Control<QPushButton>(dialog, "close")->isVisible());
    }

    void CancelLeavesNothing()
    {
        const TempFolder card;
        CExportDialog dialog(nullptr, *settings, {MakeCard(card), 0, {}, false, QString::fromStdString(folder->Path())});
        Control<QTimeEdit>(dialog, "from")->setTime(At(0));
        Control<QTimeEdit>(dialog, "to")->setTime(At(6000));
        dialog.show();
        QTest::mouseClick(Control<QPushButton>(dialog, "export"), Qt::LeftButton);
        // Cancel is clicked with no wait after the export starts.
        QTest::mouseClick(Control<QPushButton>(dialog, "cancel"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.IsExporting(), 60'000);

        QCOMPARE(dialog.StatusText(), LocalizedText(322, *settings));
        const fs::path exported = fs::path(folder->Path()) / "2024-05-06_10-20-30";
        // A range from 0 is named for kClockStart itself. The folder may be missing or empty, but
        // it must hold no file.
        QVERIFY(!fs::exists(exported) || fs::is_empty(exported));
    }

    void ExportWantsAnOutputAndARange()
    {
        CExportDialog dialog(nullptr, *settings, {Lengths({60'000}), 30'000, {}, false, "/tmp"});
        auto* exportButton = Control<QPushButton>(dialog, "export");
        QVERIFY(exportButton->isEnabled());
        // With every output box cleared export is disabled, and turning on track alone enables it
        // again.
        for (const char* output : {"lossless", "composed", "track", "manifest"})
            Control<QCheckBox>(dialog, output)->setChecked(false);
        QVERIFY(!exportButton->isEnabled());
        Control<QCheckBox>(dialog, "track")->setChecked(true);
        QVERIFY(exportButton->isEnabled());
        // A range whose end equals its start disables export as well.
        Control<QTimeEdit>(dialog, "to")->setTime(Control<QTimeEdit>(dialog, "from")->time());
        QVERIFY(!exportButton->isEnabled());
    }
};

QTEST_MAIN(CExportDialogTest)
#include "CExportDialogTest.moc"
