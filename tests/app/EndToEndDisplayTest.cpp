/*
 * Builds a demo memory card with an external tool, points the home, documents and config folders
 * into a temporary directory, and opens the real main window over a media player pair, with a
 * ScriptedDialogs object the window creates through a factory. Each test slot clicks controls by
 * their control ID and checks the lists, instruments, files on disk and settings file, relying on
 * what earlier slots left behind: scan results, checked groups, renamed and deleted files, the
 * playing recording. The expected speed, heading and KML points come from the command-line tool's
 * decoding of the GPS track, not from the window. The messages and questions the window produces
 * are compared through counters kept in ScriptedDialogs.
 */
#include "app/CMediaPlayerPair.h"
#include "app/CModalWindowDialogs.h"
#include "app/CPlayerApplication.h"
#include "app/CMainWindow.h"
#include "app/ControlIds.h"
#include "app/IWindowDialogs.h"
#include "browser/CRecordingListWidget.h"
#include "browser/LockImages.h"
#include "controls/CWindowToolTip.h"
#include "controls/CSkinSlider.h"
#include "controls/CVideoSurface.h"
#include "instruments/CGSensorChart.h"
#include "instruments/CCompassDial.h"
#include "instruments/CSpeedLabel.h"
#include "instruments/CCopyProgressBoard.h"
#include "instruments/InstrumentText.h"
#include "map/CMapWebView.h"
#include "playback/CMediaPlayer.h"
#include "settings/CIniSettings.h"
#include "settingsdialog/CConfigurationDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QWebEnginePage>

#include <array>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The whole player as a user drives it, on a fresh demo memory card: the
// real main window with the video library, the recording library, the lists,
// the instruments and the map. Only the modal dialogs and message boxes are
// answered by a script, since a modal loop would wait for a person. The
// steps build on each other, in the order they are declared.
//
// The card (made by tools/make-demo-card) holds two drives of three one-
// minute recordings each: MOV files from 10:00 with FILG0021 G-locked, AVI
// files from 10:10 with FILE0051 read-only and ten seconds without a GPS fix.

namespace {

// Path of the command-line tool built beside the test; initTestCase checks it is executable and
// Track runs it.
const QString kCli = QStringLiteral(QT_TESTCASE_BUILDDIR "/tavrel-cli");

// One ShowMessage call, kept so the KML and save steps can compare caption and text.
struct ShownMessage {
    QString caption;
    QString text;
};

// Answers the window's questions as the test scripted them and keeps what was asked and shown.
class ScriptedDialogs final : public IWindowDialogs {
public:
    // The owner is held by reference and becomes the parent of the configuration dialog, so it
    // must outlive this object.
    explicit ScriptedDialogs(QWidget& owner) : m_owner(owner) {}

    // Returned unchanged by ChooseMediaSource; empty until the open step sets the card folder.
    std::optional<MediaSource> mediaSource;
    // Returned unchanged by ChooseFolder; empty until the save step sets the copy target.
    std::optional<std::string> folder;
    // Plays the user in front of the real configuration dialog; without it the dialog is cancelled.
    std::function<void(CConfigurationDialog&)> configure;

    // Each Confirm call as "caption: question", in call order; the delete step compares the last
    // one.
    QStringList questions;
    QStringList folderTitles;
    std::vector<ShownMessage> messages;

    // Always answers yes, so every confirmed action goes ahead once the question is recorded.
    bool Confirm(const std::string& caption, const std::string& question) override
    {
        questions << QString::fromStdString(caption + ": " + question);
        return true;
    }
    // Records the title, so a step can tell that a folder was asked for, then answers with
    // whatever folder holds.
    std::optional<std::string> ChooseFolder(const std::string& title) override
    {
        folderTitles << QString::fromStdString(title);
        return folder;
    }
    // The icon is ignored; steps compare the count before and after a click to tell whether a
    // message appeared.
    void ShowMessage(const std::string& caption, const std::string& text, Icon) override
    {
        messages.push_back({QString::fromStdString(caption), QString::fromStdString(text)});
    }
    std::optional<MediaSource> ChooseMediaSource() override { return mediaSource; }
    // The dialog is shown without a modal loop so configure can drive it; the result is empty
    // unless the dialog ends accepted, and then it is the dialog's map choice.
    std::optional<int> RunConfiguration(const ConfigurationListener& listener) override
    {
        CConfigurationDialog dialog(&m_owner);
        ForwardConfigurationChanges(dialog, m_owner, listener);
        dialog.show();
        if (configure)
            configure(dialog);
        // Only a dialog still open is rejected: an accepting click inside configure has already
        // closed it, and rejecting again would replace its accepted result.
        if (dialog.isVisible())
            dialog.reject();
        if (dialog.result() != QDialog::Accepted)
            return std::nullopt;
        return dialog.MapChoice();
    }
    // No step saves a snapshot, so the window always sees a cancelled choice.
    std::optional<std::string> ChooseSnapshotPath() override { return std::nullopt; }
    // Does nothing, so an About request never blocks the run.
    void ShowAbout() override {}

private:
    QWidget& m_owner;
};

// One GPS record as the command line decodes it from the file.
struct GpsRecord {
    // Time into the recording, in milliseconds, as the tool prints it.
    qint64 ms = 0;
    bool fix = false;
    double latitude = 0;
    double longitude = 0;
    int altitude = 0;
    int speed = 0;
    int heading = 0;
};

// The command line's reading of a recording's GPS track; empty when it could not be read.
std::vector<GpsRecord> Track(const QString& recording)
{
    // Runs "track <recording>" and waits up to 30 s; a timeout or a nonzero exit code gives an
    // empty track, which callers reject with QVERIFY.
    QProcess cli;
    cli.start(kCli, {QStringLiteral("track"), recording});
    if (!cli.waitForFinished(30'000) || cli.exitCode() != 0)
        return {};
    std::vector<GpsRecord> track;
    const QList<QByteArray> lines = cli.readAllStandardOutput().split('\n');
    // index,ms,fix,latitude,longitude,altitude,speedKmh,headingDeg,datetime; then the G-sensor table.
    for (qsizetype i = 1; i < lines.size() && !lines[i].startsWith("index,"); ++i) {
        const QList<QByteArray> f = lines[i].split(',');
        // Lines with fewer than eight fields, such as the empty piece after the final newline, are
        // skipped; the datetime field is never read.
        if (f.size() < 8)
            continue;
        track.push_back({f[1].toLongLong(), f[2] == "1", f[3].toDouble(), f[4].toDouble(), f[5].toInt(), f[6].toInt(),
                         f[7].toInt()});
    }
    return track;
}

// The record the camera wrote last before `ms` into the recording.
GpsRecord RecordAt(const std::vector<GpsRecord>& track, double ms)
{
    // Starts as an all-zero record without a fix, which is the result for an empty track or one
    // whose first record is later than ms.
    GpsRecord at;
    for (const GpsRecord& record : track) {
        // The track is taken as ordered by time: records at 0, 1000 and 2000 with ms 1500 give the
        // one at 1000, and ms 2000 gives the one at 2000, since only a strictly later record stops
        // the loop.
        if (static_cast<double>(record.ms) > ms)
            break;
        at = record;
    }
    return at;
}

// Texts of every column of a top-level row; an empty list when the row does not exist.
QStringList RowTexts(const QTreeWidget* list, int row)
{
    QStringList texts;
    const QTreeWidgetItem* item = list->topLevelItem(row);
    for (int column = 0; item && column < list->columnCount(); ++column)
        texts << item->text(column);
    return texts;
}

// Header texts of all columns, used to see the language switch.
QStringList Titles(const QTreeWidget* list)
{
    QStringList titles;
    for (int column = 0; column < list->columnCount(); ++column)
        titles << list->headerItem()->text(column);
    return titles;
}

// One column of every top-level row, top to bottom.
QStringList Column(const QTreeWidget* list, int column)
{
    QStringList texts;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        texts << list->topLevelItem(row)->text(column);
    return texts;
}

// Renders at the lock image size and converts to ARGB32, so two icons compare by their pixels in
// one common format.
QImage IconImage(const QIcon& icon)
{
    return icon.pixmap(kLockImageSize, kLockImageSize).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Which of the four lock pictures (none, G, M, both) a row shows; -1 for anything else.
int LockImage(const QTreeWidget* list, int row)
{
    // Loaded on the first call and reused for the whole run.
    static const std::array<QIcon, 4> pictures = LoadLockImages();
    // QIcon has no pixel comparison of its own, so the row's icon is rendered and matched against
    // each picture in turn.
    const QImage shown = IconImage(list->topLevelItem(row)->icon(0));
    for (int i = 0; i < static_cast<int>(pictures.size()); ++i)
        if (shown == IconImage(pictures[static_cast<std::size_t>(i)]))
            return i;
    return -1;
}

// The picture index of every top-level row, in row order.
QList<int> LockImages(const QTreeWidget* list)
{
    QList<int> images;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        images << LockImage(list, row);
    return images;
}

// The list's size text: whole MiB with a leading blank.
QString Megabytes(qint64 bytes)
{
    // The shift divides by 1 048 576 and drops the remainder: 5 767 168 bytes (5.5 MiB) become " 5
    // MB".
    return QStringLiteral(" %1 MB").arg(bytes >> 20);
}

// Space-separated numbers, used as a readable failure message.
QString Joined(const QList<int>& values)
{
    QStringList texts;
    for (const int value : values)
        texts << QString::number(value);
    return texts.join(' ');
}

// An empty array when the file cannot be opened, so a missing copy compares unequal to real
// contents.
QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs a script in the page and returns its value, or an invalid QVariant after 10 s; callers wrap
// it in QTRY so a late page is retried.
QVariant Evaluate(QWebEnginePage* page, const QString& script)
{
    // Shared, so that an answer arriving after a timeout writes nowhere harmful.
    auto answer = std::make_shared<std::pair<bool, QVariant>>();
    page->runJavaScript(script, [answer](const QVariant& value) { *answer = {true, value}; });
    // qWaitFor processes events while it waits, which is what lets the page's answer reach the
    // callback on this thread.
    if (!QTest::qWaitFor([&] { return answer->first; }, 10'000))
        return {};
    return answer->second;
}

// The percentages the progress board showed while it was on screen, each once.
class ProgressRecorder : public QObject {
public:
    // The filter is installed at construction and removed in the destructor, so a recorder must
    // not outlive its board.
    explicit ProgressRecorder(CCopyProgressBoard& board) : m_board(board) { board.installEventFilter(this); }
    ~ProgressRecorder() override { m_board.removeEventFilter(this); }

    // A value is added only when it differs from the previous one, so repeated paints of one
    // percentage count once.
    QList<int> shown;

protected:
    // Returns false so every paint still reaches the board; paints while the board is hidden are
    // ignored.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_board && event->type() == QEvent::Paint && m_board.isVisible() &&
            (shown.isEmpty() || shown.back() != m_board.Percent()))
            shown << m_board.Percent();
        return false;
    }

private:
    CCopyProgressBoard& m_board;
};

// Front camera names in list order; the first three form the first drive and the last three the
// second, so i / 3 gives the group.
const QStringList kMovies = {"FILE0011.MOV", "FILG0021.MOV", "FILE0031.MOV",
                             "FILE0041.AVI", "FILE0051.AVI", "FILE0061.AVI"};

} // namespace

// Slots run in declaration order and share one window, one card and one set of scripted answers.
class EndToEndDisplayTest : public QObject {
    Q_OBJECT

private slots:
    // The environment must be set before CIniSettings::Instance is first used, since the settings
    // file is located on that first use.
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        QVERIFY(QFileInfo(kCli).isExecutable());
        m_card = m_root.filePath("card");
        QProcess maker;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TAVREL_BUILD_DIR", QT_TESTCASE_BUILDDIR);
        maker.setProcessEnvironment(environment);
        maker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        maker.setStandardOutputFile(QProcess::nullDevice());
        // The card maker may take up to three minutes; its standard output is discarded while
        // errors reach the test log.
        maker.start(QT_TESTCASE_SOURCEDIR "/tools/make-demo-card", {m_card});
        QVERIFY(maker.waitForFinished(180'000));
        QCOMPARE(maker.exitCode(), 0);

        // The KML goes below the documents folder, which must be ours.
        QVERIFY(QDir(m_root.path()).mkpath("home"));
        m_documents = m_root.filePath("documents");
        QVERIFY(QDir(m_root.path()).mkpath("documents"));
        // HOME and XDG_DOCUMENTS_DIR point into the temporary directory; the KML step checks that
        // no Documents folder appears below this HOME.
        qputenv("HOME", m_root.filePath("home").toLocal8Bit());
        qputenv("XDG_DOCUMENTS_DIR", m_documents.toLocal8Bit());

        // Zel.ini in the config home, read by the first use of the settings;
        // the current directory only shows that nothing is written there.
        QVERIFY(QDir(m_root.path()).mkpath("work"));
        QVERIFY(QDir::setCurrent(m_root.filePath("work")));
        QVERIFY(QDir(m_root.path()).mkpath("config/Tavrel"));
        qputenv("XDG_CONFIG_HOME", m_root.filePath("config").toLocal8Bit());
        QFile ini(m_root.filePath("config/Tavrel/Zel.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // A window position section written before the settings are read, so the window opens from
        // a known file.
        ini.write("[WINPOS]\nLEFT=0\nTOP=0\nRIGHT=1200\nBOTTOM=780\n");
        ini.close();
        // The path comparison proves the settings file was found through XDG_CONFIG_HOME and not
        // the working directory.
        CIniSettings& settings = CIniSettings::Instance();
        QCOMPARE(QString::fromStdString(settings.Path().string()), ini.fileName());

        // The players are created here so the test can keep a pointer to the primary one before
        // ownership moves into the window.
        auto players = std::make_unique<CMediaPlayerPair>();
        // A null result, when the primary player is not a CMediaPlayer, fails the check below
        // instead of crashing later.
        m_primary = dynamic_cast<CMediaPlayer*>(&players->Primary());
        QVERIFY(m_primary && m_primary->IsUsable());
        // The window calls this factory with its owner widget; ownership of the dialogs passes to
        // the window, and m_dialogs stays valid only while the window lives.
        m_window = std::make_unique<CMainWindow>(std::move(players), [this](QWidget& owner) {
            auto dialogs = std::make_unique<ScriptedDialogs>(owner);
            m_dialogs = dialogs.get();
            return dialogs;
        }, settings);
        m_window->show();
        // Clicks and paint events reach widgets only once the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanupTestCase()
    {
        // The players' threads end with the window, before the card goes.
        m_window.reset();
    }

    // Opens the card as a folder and checks both lists, the lock pictures, playback start and the
    // instruments moving off their initial state.
    void OpenFolderListsTheCardAndPlaysItsFirstRecording()
    {
        const QString speedBefore = Speed()->SpeedText();
        const int compassBefore = Compass()->ImageIndex();
        QCOMPARE(compassBefore, 0);
        // FILE0051 starts read-only; the lock step expects it writable afterwards.
        QVERIFY(!QFileInfo(Front("FILE0051.AVI")).permissions().testFlag(QFile::WriteOwner));

        m_dialogs->mediaSource = MediaSource{MediaSource::Kind::Folder, m_card.toStdString()};
        Click(IDC_OPEN);

        // Sizes per group: i / 3 maps rows 0..2 to group 0 and rows 3..5 to group 1, and each
        // group's size text is Megabytes of the sum.
        qint64 sizes[2] = {0, 0};
        for (int i = 0; i < kMovies.size(); ++i)
            sizes[i / 3] += QFileInfo(Front(kMovies[i])).size();
        QTRY_VERIFY(!m_window->IsScanning());
        QCOMPARE(Groups()->topLevelItemCount(), 2);
        QCOMPARE(RowTexts(Groups(), 0),
                 QStringList({"G0", "640x360", "2024-05-18 10:00:00", " 180 s ", Megabytes(sizes[0])}));
        QCOMPARE(RowTexts(Groups(), 1),
                 QStringList({"G1", "640x360", "2024-05-18 10:10:00", " 180 s ", Megabytes(sizes[1])}));
        // Group 0 holds G-locked FILG0021 and shows picture 1; group 1 holds read-only FILE0051
        // and shows picture 2.
        QCOMPARE(LockImages(Groups()), QList<int>({1, 2}));

        const QStringList starts = {"10:00:00", "10:01:00", "10:02:00", "10:10:00", "10:11:00", "10:12:00"};
        const QStringList ends = {"10:01:00", "10:02:00", "10:03:00", "10:11:00", "10:12:00", "10:13:00"};
        const QStringList ids = {"G0-0", "G0-1", "G0-2", "G1-0", "G1-1", "G1-2"};
        QCOMPARE(Files()->topLevelItemCount(), kMovies.size());
        for (int row = 0; row < kMovies.size(); ++row) {
            const QStringList texts = RowTexts(Files(), row);
            QCOMPARE(texts.mid(0, 5), QStringList({ids[row], kMovies[row], starts[row], ends[row],
                                                   Megabytes(QFileInfo(Front(kMovies[row])).size())}));
            // cleanPath folds any doubled separator, so the folder text is compared as a path.
            QCOMPARE(QDir::cleanPath(texts[5]), m_card + "/DCIM/MOVIEF");
        }
        // Only FILG0021 (row 1) and FILE0051 (row 4) carry a lock picture.
        QCOMPARE(LockImages(Files()), QList<int>({0, 1, 0, 0, 2, 0}));

        // The first recording starts half a second after the scan.
        QTRY_COMPARE_WITH_TIMEOUT(Playing(), Front("FILE0011.MOV"), 10'000);
        // Playing past 500 ms and then a further second proves the time advances, not merely that
        // the file opened.
        QTRY_VERIFY_WITH_TIMEOUT(m_primary->GetTime() > 500, 20'000);
        const qint64 early = m_primary->GetTime();
        QTRY_VERIFY_WITH_TIMEOUT(m_primary->GetTime() > early + 1000, 20'000);
        QVERIFY(Groups()->IsHighlighted(0) && !Groups()->IsHighlighted(1));
        QVERIFY(Files()->IsHighlighted(0) && !Files()->IsHighlighted(1));

        // The car stands for three seconds, then pulls away eastwards.
        const std::vector<GpsRecord> track = Track(Front("FILE0011.MOV"));
        QVERIFY(!track.empty());
        // The expected picture comes from the first record's heading through CompassImageIndex
        // with the dial's own image count.
        QTRY_COMPARE_WITH_TIMEOUT(Compass()->ImageIndex(),
                                  CompassImageIndex(track.front().heading, Compass()->ImageCount()), 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(Speed()->SpeedText() != speedBefore, 30'000);
        QVERIFY(Speed()->SpeedText().trimmed().toInt() > 0);
        // The G-sensor cursor is past the three seconds the car stands.
        QVERIFY(Curves()->Window().position > 3000);
    }

    // Moves the position slider by hand and checks that the instruments follow at once and the
    // players seek there.
    void PositionSliderMovesTheInstrumentsToTheNewTime()
    {
        const std::vector<GpsRecord> track = Track(Front("FILE0011.MOV"));
        QVERIFY(!track.empty());
        const qint64 length = m_primary->GetLength();
        QVERIFY(length > 55'000);
        const int speedBefore = Speed()->SpeedText().trimmed().toInt();

        // Three quarters in, the car runs at about 50 km/h; the slider's range is 0..1000.
        constexpr int kPosition = 750;
        // Moved is emitted by hand, as a drag by the user would emit it after the value changes.
        Slider()->setValue(kPosition);
        emit Slider()->Moved(ThumbMove::Dragged);

        const double cursor = Curves()->Window().position;
        // For a 60 000 ms recording the cursor should be near 60 000 * 750 / 1000 = 45 000, so
        // anything from 44 001 to 45 999 passes.
        QVERIFY(qAbs(cursor - static_cast<double>(length) * kPosition / 1000) < 1000);
        // The expected record is taken at the chart's cursor, not the slider value, so rounding
        // between the two does not matter.
        const GpsRecord expected = RecordAt(track, cursor);
        // Guards that the speed check below proves a change, not a value that was already shown.
        QVERIFY(expected.speed != speedBefore);
        QCOMPARE(Speed()->SpeedText().trimmed().toInt(), expected.speed);
        QCOMPARE(Compass()->ImageIndex(), CompassImageIndex(expected.heading, Compass()->ImageCount()));

        // The players jump there and play on from the new place.
        const auto target = static_cast<qint64>(cursor);
        // The accepted range reaches 1.5 s before the target and 20 s after it, leaving room for a
        // coarse seek and for playing on.
        QTRY_VERIFY_WITH_TIMEOUT(m_primary->GetTime() > target - 1500 && m_primary->GetTime() < target + 20'000,
                                 20'000);
        QTRY_VERIFY_WITH_TIMEOUT(Slider()->Position() > kPosition, 20'000);
        QVERIFY(Curves()->Window().position >= cursor);
    }

    // Double-clicks a group row and then a file row, checking which recording plays and which rows
    // are highlighted.
    void DoubleClickedRowsPlayTheirRecordings()
    {
        // Rows are ignored until the recording that is opening plays.
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->Playback().IsBusyOpening(), 20'000);
        // Group row 1 is the second drive, whose first recording, FILE0041, is file row 3.
        QVERIFY(DoubleClickRow(Groups(), 1));
        QTRY_COMPARE_WITH_TIMEOUT(Playing(), Front("FILE0041.AVI"), 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->Playback().IsBusyOpening() && m_primary->GetTime() > 500, 20'000);
        QVERIFY(Groups()->IsHighlighted(1) && !Groups()->IsHighlighted(0));
        QVERIFY(Files()->IsHighlighted(3) && !Files()->IsHighlighted(0));
        // The second drive heads south-west.
        const std::vector<GpsRecord> track = Track(Front("FILE0041.AVI"));
        QVERIFY(!track.empty());
        QTRY_COMPARE_WITH_TIMEOUT(Compass()->ImageIndex(),
                                  CompassImageIndex(track.front().heading, Compass()->ImageCount()), 10'000);

        // File row 4 is FILE0051; its group, row 1, stays highlighted.
        QVERIFY(DoubleClickRow(Files(), 4));
        QTRY_COMPARE_WITH_TIMEOUT(Playing(), Front("FILE0051.AVI"), 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->Playback().IsBusyOpening() && m_primary->GetTime() > 500, 20'000);
        QVERIFY(Files()->IsHighlighted(4) && !Files()->IsHighlighted(3));
        QVERIFY(Groups()->IsHighlighted(1) && !Groups()->IsHighlighted(0));
    }

    // Exports the playing FILE0051 to KML and compares its points with the fixes the tool decodes.
    void KmlHoldsTheUsableFixesOfThePlayingRecording()
    {
        const std::vector<GpsRecord> track = Track(Front("FILE0051.AVI"));
        std::vector<GpsRecord> fixes;
        for (const GpsRecord& record : track)
            if (record.fix)
                fixes.push_back(record);
        // The recording loses its fix for ten seconds.
        QVERIFY(!fixes.empty() && fixes.size() < track.size());

        const std::size_t before = m_dialogs->messages.size();
        Click(IDC_KML);
        QCOMPARE(m_dialogs->messages.size(), before + 1);
        // Name is the recording's base name plus its start time, 10:11:00 as shown in the file
        // list, below ZEL/KML in the documents folder.
        const QString path = m_documents + "/ZEL/KML/FILE0051_2024_05_18_10-11-00.KML";
        QCOMPARE(m_dialogs->messages.back().caption, QStringLiteral("Save KML"));
        QCOMPARE(m_dialogs->messages.back().text, "Save KML file: " + path + " OK.");

        const QString kml = QString::fromUtf8(Contents(path));
        const QString opening = QStringLiteral("<coordinates>");
        // A missing opening tag makes indexOf return -1 and from 12, which the check below rejects
        // because it is not above 13.
        const qsizetype from = kml.indexOf(opening) + opening.size();
        const qsizetype to = kml.indexOf("</coordinates>");
        QVERIFY(from > opening.size() && to > from);
        // Only lines with a non-blank character are counted, so indentation and blank lines around
        // the points are dropped.
        const QStringList points =
            kml.mid(from, to - from).split('\n', Qt::SkipEmptyParts).filter(QRegularExpression("\\S"));
        // One point per record with a fix; the ten seconds without a fix leave no points.
        QCOMPARE(points.size(), static_cast<qsizetype>(fixes.size()));
        const auto point = [](const GpsRecord& r) {
            // Longitude first, then latitude, then altitude, each angle to six decimals, as the
            // points are written in the file.
            return QString::asprintf("%.6f,%.6f,%d", r.longitude, r.latitude, r.altitude);
        };
        QCOMPARE(points.front().trimmed(), point(fixes.front()));
        QCOMPARE(points.back().trimmed(), point(fixes.back()));
        // Nothing is written below the default Documents folder of the redirected home.
        QVERIFY(!QDir(m_root.filePath("home/Documents")).exists());
    }

    // Unlocks both groups without any message: the G-locked file loses its G, the read-only file
    // becomes writable.
    void LockRemovesBothLocksOfTheCheckedGroups()
    {
        QVERIFY(Check(0, true));
        QVERIFY(Check(1, true));
        const std::size_t messages = m_dialogs->messages.size();
        Click(IDC_LOCK);
        QCOMPARE(m_dialogs->messages.size(), messages);

        QVERIFY(!QFile::exists(Front("FILG0021.MOV")));
        // The G in the name is replaced by an underscore.
        QVERIFY(QFile::exists(Front("FIL_0021.MOV")));
        // The second camera's recording keeps its partner's name.
        QVERIFY(!QFile::exists(m_card + "/DCIM/MOVIER/FILG002R.MOV"));
        QVERIFY(QFile::exists(m_card + "/DCIM/MOVIER/FIL_002R.MOV"));
        QVERIFY(QFileInfo(Front("FILE0051.AVI")).permissions().testFlag(QFile::WriteOwner));
        QCOMPARE(Column(Files(), 1), QStringList({"FILE0011.MOV", "FIL_0021.MOV", "FILE0031.MOV", "FILE0041.AVI",
                                                  "FILE0051.AVI", "FILE0061.AVI"}));
        QCOMPARE(LockImages(Groups()), QList<int>({0, 0}));
        QCOMPARE(LockImages(Files()), QList<int>({0, 0, 0, 0, 0, 0}));
    }

    void DeleteRemovesTheCheckedGroupFromDiskAndLists()
    {
        // Group 0 is still checked from the lock step and is unchecked so only the second drive is
        // deleted.
        QVERIFY(Check(0, false));
        QVERIFY(Check(1, true));
        Click(IDC_DEL);
        QCOMPARE(m_dialogs->questions.last(),
                 QStringLiteral("Delete Files: Are you sure to delete the checked files?"));

        for (const char* gone : {"FILE0041.AVI", "FILE0051.AVI", "FILE0061.AVI"})
            QVERIFY2(!QFile::exists(Front(gone)), gone);
        for (const char* kept : {"FILE0011.MOV", "FIL_0021.MOV", "FILE0031.MOV"})
            QVERIFY2(QFile::exists(Front(kept)), kept);
        // The second camera's recordings go with theirs, though no list shows them.
        QVERIFY(!QFile::exists(m_card + "/DCIM/MOVIER/FILE005R.AVI"));
        QVERIFY(QFile::exists(m_card + "/DCIM/MOVIER/FILE001R.MOV"));
        QCOMPARE(Column(Groups(), 0), QStringList({"G0"}));
        QCOMPARE(Column(Files(), 1), QStringList({"FILE0011.MOV", "FIL_0021.MOV", "FILE0031.MOV"}));
        // FILE0051, playing since the double-click step, was in the deleted group, and both video
        // surfaces are expected hidden.
        QVERIFY(!Find<CVideoSurface>(IDC_VIDEO1)->isVisible());
        QVERIFY(!Find<CVideoSurface>(IDC_VIDEO2)->isVisible());
    }

    // Copies the first drive into a new folder, keeping the card's folder layout, and records the
    // progress board on the way.
    void SaveCopiesTheCheckedGroupBelowTheChosenFolder()
    {
        const QString target = m_root.filePath("copy");
        QVERIFY(QDir(m_root.path()).mkpath("copy"));
        QVERIFY(Check(0, true));
        m_dialogs->folder = target.toStdString();
        auto* board = Find<CCopyProgressBoard>(IDC_PROGRESS);
        // Lives only for this step, so its filter is removed before the board is used again.
        ProgressRecorder progress(*board);
        const std::size_t messages = m_dialogs->messages.size();
        Click(IDC_SAVE);

        // The recorded title shows that the window asked for a folder before copying.
        QCOMPARE(m_dialogs->folderTitles.last(), QStringLiteral("Select a folder"));
        QCOMPARE(m_dialogs->messages.size(), messages);
        for (const char* name : {"FILE0011.MOV", "FIL_0021.MOV", "FILE0031.MOV"}) {
            const QByteArray copy = Contents(target + "/DCIM/MOVIEF/" + name);
            QVERIFY2(!copy.isEmpty(), name);
            QVERIFY2(copy == Contents(Front(name)), name);
        }
        // The rear camera's recording of the group is copied below MOVIER as well.
        QCOMPARE(Contents(target + "/DCIM/MOVIER/FILE003R.MOV"), Contents(m_card + "/DCIM/MOVIER/FILE003R.MOV"));
        QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"DCIM"}));
        // Three files give whole-percent steps of a third: 0, 33, 66, 100.
        QVERIFY2(progress.shown == QList<int>({0, 33, 66, 100}), qPrintable(Joined(progress.shown)));
        QVERIFY(!board->isVisible());
    }

    // Switches language and map through the real configuration dialog, then checks lists,
    // tooltips, map page and the settings file.
    void ConfigurationSwitchesLanguageAndMap()
    {
        auto* tips = m_window->findChild<CWindowToolTip*>();
        QVERIFY(tips);
        QVERIFY(tips->TipText(Find<QWidget>(IDC_KML)).contains("Save GPS data to KML file"));
        QCOMPARE(m_window->MapView()->MapChoice(), 0);
        // The map page loads asynchronously, so its address is polled for up to 30 s.
        QTRY_COMPARE_WITH_TIMEOUT(Evaluate(m_window->MapView()->page(), "location.href").toString(),
                                  QStringLiteral("qrc:///map/143.html"), 30'000);

        // Runs inside RunConfiguration while the dialog is shown; the map and language checks
        // below expect the final click to leave it accepted.
        m_dialogs->configure = [](CConfigurationDialog& dialog) {
            auto* languages = dialog.findChild<QComboBox*>("1042");
            auto* maps = dialog.findChild<QComboBox*>("1038");
            languages->setCurrentIndex(languages->findText("Deutsch"));
            QTest::mouseClick(dialog.findChild<QPushButton*>("1043"), Qt::LeftButton);
            maps->setCurrentIndex(1);
            QTest::mouseClick(dialog.findChild<QPushButton*>("1"), Qt::LeftButton);
        };
        Click(IDC_CONF);

        // The retitling may come after the dialog returns, so it is polled for up to 10 s.
        QTRY_COMPARE_WITH_TIMEOUT(Titles(Groups()),
                                  QStringList({"Gruppe", "Auflösung", "Startzeit", "Länge", "Dateigröße"}), 10'000);
        QCOMPARE(Titles(Files()), QStringList({"Nr.", "Dateiname", "Startzeit", "Endzeit", "Dateigröße", "Ordner"}));
        QVERIFY(tips->TipText(Find<QWidget>(IDC_KML)).contains("GPS-Daten als KML-Datei speichern"));
        QCOMPARE(m_window->MapChoice(), 1);
        QCOMPARE(m_window->MapView()->MapChoice(), 1);
        // Only the China map page carries the coordinate converter.
        QTRY_COMPARE_WITH_TIMEOUT(
            Evaluate(m_window->MapView()->page(), "location.href + ' ' + typeof GCJ02").toString(),
            QStringLiteral("qrc:///map/145.html object"), 30'000);

        // The choices are stored in the settings file in the config home, while the working
        // directory stays empty.
        const QString ini = QString::fromUtf8(Contents(m_root.filePath("config/Tavrel/Zel.ini")));
        QVERIFY2(ini.contains("LANGID=GER"), qPrintable(ini));
        QVERIFY2(ini.contains("MAP=1"), qPrintable(ini));
        QVERIFY(QDir(m_root.filePath("work")).isEmpty());
    }

private:
    // Path of a front camera recording on the card.
    QString Front(const QString& name) const { return m_card + "/DCIM/MOVIEF/" + name; }
    CRecordingListWidget* Groups() const { return Find<CRecordingListWidget>(IDC_GROUP_LIST); }
    CRecordingListWidget* Files() const { return Find<CRecordingListWidget>(IDC_FILE_LIST); }
    CSpeedLabel* Speed() const { return Find<CSpeedLabel>(IDC_SPEED); }
    CCompassDial* Compass() const { return Find<CCompassDial>(IDC_COMPASS); }
    CGSensorChart* Curves() const { return Find<CGSensorChart>(IDC_GSENSOR); }
    CSkinSlider* Slider() const { return Find<CSkinSlider>(IDC_POSITION); }

    // The library joins root, sub-folder and name with a separator each; the file is the same.
    QString Playing() const { return QDir::cleanPath(QString::fromStdString(m_primary->MediaPath())); }

    // Left click at the widget's centre, QTest's default position.
    void Click(int id) { QTest::mouseClick(Find<QWidget>(id), Qt::LeftButton); }
    // The window's child with this control ID as its object name.
    template <typename Widget>
    Widget* Find(int id) const
    {
        return m_window->findChild<Widget*>(QString::number(id));
    }

    // Sets a group's check box; false when the group list has no such row.
    bool Check(int row, bool checked)
    {
        // The item pointer becomes the result, so a missing row gives false and changes nothing.
        QTreeWidgetItem* item = Groups()->topLevelItem(row);
        if (item)
            item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
        return item;
    }

    // As the user does it: the row scrolled into view, a double click on it. False when it cannot be hit.
    static bool DoubleClickRow(QTreeWidget* list, int row)
    {
        // The row is scrolled into view first; if its centre still lies outside the viewport the
        // click is not sent.
        QTreeWidgetItem* item = list->topLevelItem(row);
        if (!item)
            return false;
        list->scrollToItem(item);
        const QPoint centre = list->visualItemRect(item).center();
        if (!list->viewport()->rect().contains(centre))
            return false;
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
        return true;
    }

    // Removed with the test object, after cleanupTestCase has destroyed the window.
    QTemporaryDir m_root;
    QString m_card;
    QString m_documents;
    // Owned by the player pair inside the window; valid until cleanupTestCase.
    CMediaPlayer* m_primary = nullptr;
    // Owned by the window through the dialogs factory; null until the window is built.
    ScriptedDialogs* m_dialogs = nullptr;
    std::unique_ptr<CMainWindow> m_window;
};

// The time zone is fixed before anything formats a time, so the listed times match the expected
// strings.
int main(int argc, char** argv)
{
    // Times on the card are the camera's local clock; the lists show them in local time.
    setenv("TZ", "Europe/Berlin", 1);
    // tzset makes the new TZ take effect for the C time functions right away.
    tzset();
    // Called before the QApplication is created, in that order.
    CPlayerApplication::PrepareProcess();
    QApplication application(argc, argv);
    EndToEndDisplayTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "EndToEndDisplayTest.moc"
