/*
 * Tests the group list and the file list as a real CRecordingLibrary fills them. Each test writes
 * a small camera card into a temporary folder and creates both widgets on their own settings file,
 * sized and shown. It then attaches them to the library and loads the card. The checks cover row
 * texts, lock images, check boxes, the playing highlight and scrolling, double-click and tooltip
 * requests, and column titles and widths. The expected times depend on the time zone set once in
 * initTestCase. The library is a plain member that lives across tests, so cleanup detaches it from
 * the widgets before they are destroyed.
 */
#include "browser/CFileListWidget.h"
#include "browser/CGroupListWidget.h"
#include "library/CRecordingLibrary.h"
#include "settings/CIniSettings.h"
#include "settings/CLanguageTable.h"
#include "support/ParseFile.h"
#include "support/RecordingFixture.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QHelpEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QToolTip>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>

using namespace fixtures;

namespace {

QStringList RowTexts(const QTreeWidget& list, int row)
{
    QStringList texts;
    for (int column = 0; column < list.columnCount(); ++column)
        texts << list.topLevelItem(row)->text(column);
    return texts;
}

QStringList Titles(const QTreeWidget& list)
{
    QStringList titles;
    for (int column = 0; column < list.columnCount(); ++column)
        titles << list.headerItem()->text(column);
    return titles;
}

// Entirely visible from top to bottom.
bool RowInView(const QTreeWidget& list, int row)
{
    // visualItemRect is in viewport coordinates; a row that is only partly visible counts as out
    // of view.
    const QRect rect = list.visualItemRect(list.topLevelItem(row));
    return rect.top() >= 0 && rect.bottom() <= list.viewport()->rect().bottom();
}

QList<int> Widths(const QTreeWidget& list)
{
    QList<int> widths;
    for (int column = 0; column < list.columnCount(); ++column)
        widths << list.columnWidth(column);
    return widths;
}

QImage LockCell(int index)
{
    // Cuts the index-th 24×24 square from the horizontal image strip; index 2, for example, covers
    // x 48 to 71. Converting to the same format as IconImage makes QImage equality compare pixels
    // rather than formats.
    return QImage(QStringLiteral(":/images/158.png"))
        .copy(index * 24, 0, 24, 24)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage IconImage(const QTreeWidget& list, int row)
{
    // Renders the row's icon at the size of one strip cell, so that it can be compared with
    // LockCell.
    const QPixmap image = list.topLevelItem(row)->icon(0).pixmap(24, 24);
    return image.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A camera card as the lists see it: two recordings in a row (the second
// locked by the camera), then after a break a read-only one in a sub-folder,
// then `extra` more single recordings a minute apart.
void WriteCard(const TempFolder& card, int extra = 0)
{
    // Each recording lasts 60 s, so the first one ends exactly when the second starts; the tests
    // expect the two to form group G0.
    WriteRecording(card / "FILE0000.MOV", {.date = At(10, 0, 0), .durationMs = 60000});
    WriteRecording(card / "FILG0001.MOV", {.date = At(10, 1, 0), .durationMs = 60000});
    std::filesystem::create_directory(card / "sub");
    // The 45999 ms length shows as " 45 s " and an end of 10:30:45, so part-seconds are dropped.
    // At 1280×720 the recording shows as HD, while the defaults show as FHD.
    WriteRecording(card / "sub/FILE0002.MOV",
                   {.date = At(10, 30, 0), .durationMs = 45999, .width = 1280, .height = 720});
    // Removing the owner's write permission makes the file read-only; the tests expect lock cell 2
    // for it.
    std::filesystem::permissions(card / "sub/FILE0002.MOV", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    for (int i = 0; i < extra; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "MORE%04d.MOV", i);
        // The extra recordings start at 11:00, 11:02 and so on, which leaves a minute between
        // one's end and the next's start. With 20 extras the last one starts at 11:38.
        WriteRecording(card / name, {.date = At(11, 2 * i, 0), .durationMs = 60000});
    }
}

} // namespace

class RecordingListsTest : public QObject {
    Q_OBJECT

    // Lists on their own settings file, sized and set up as the main window
    // does, then filled by a real library from a card with `extra` more
    // recordings.
    void Load(int extra = 0, QSize size = QSize(600, 160))
    {
        // The card must exist before Load is called on it.
        WriteCard(*card, extra);
        groups = std::make_unique<CGroupListWidget>(nullptr, *settings);
        files = std::make_unique<CFileListWidget>(nullptr, *settings);
        for (CRecordingListWidget* list : Lists()) {
            list->resize(size);
            // Columns are set up before the widgets are shown, in the same order the test in
            // ColumnsShareTheWidthAndFollowTheLanguage relies on.
            list->SetupColumns();
            list->show();
            QVERIFY(QTest::qWaitForWindowExposed(list));
        }
        // Binds both lists to the library; the test expects Load to return 1 for the card.
        library.Attach({.groupList = groups.get(), .fileList = files.get()});
        QCOMPARE(library.Load(card->Path(), ""), 1);
    }

    std::array<CRecordingListWidget*, 2> Lists() { return {groups.get(), files.get()}; }

    QRect CheckBoxRect(int row) const
    {
        // Rebuilds the style option that the view uses for the row, so that the current style
        // reports where the check indicator sits instead of relying on fixed pixel positions.
        QStyleOptionViewItem option;
        option.initFrom(groups->viewport());
        option.rect = groups->visualItemRect(groups->topLevelItem(row));
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay |
                          QStyleOptionViewItem::HasDecoration;
        option.decorationSize = groups->iconSize();
        return groups->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, groups.get());
    }

    std::unique_ptr<TempFolder> settingsFolder;
    std::unique_ptr<CIniSettings> settings;
    std::unique_ptr<TempFolder> card;
    CRecordingLibrary library;
    std::unique_ptr<CGroupListWidget> groups;
    std::unique_ptr<CFileListWidget> files;

private slots:
    void GroupToolTipIsAskedForTheRowUnderThePointer();
    void initTestCase()
    {
        UseTimeZone("Europe/Berlin");
        // The lock images are compared with the strip itself; both must be there.
        QVERIFY(QFile::exists(QStringLiteral(":/images/158.png")));
    }

    void init()
    {
        settingsFolder = std::make_unique<TempFolder>();
        settings = std::make_unique<CIniSettings>(*settingsFolder / "Zel.ini");
        card = std::make_unique<TempFolder>();
    }

    void cleanup()
    {
        // Detached first, so the long-lived library keeps no pointers to the widgets reset next.
        library.Attach({});
        groups.reset();
        files.reset();
        card.reset();
        settings.reset();
        settingsFolder.reset();
    }

    void RowsShowTheLoadedRecordings()
    {
        Load();
        // The sub-folder recording starts after a break and forms the second group.
        QCOMPARE(groups->topLevelItemCount(), 2);
        // 120 s is the two 60 s recordings added together; the tiny test files round down to " 0
        // MB".
        QCOMPARE(RowTexts(*groups, 0),
                 QStringList({"G0", "FHD", "2012-05-06 10:00:00", " 120 s ", " 0 MB"}));
        QCOMPARE(RowTexts(*groups, 1), QStringList({"G1", "HD", "2012-05-06 10:30:00", " 45 s ", " 0 MB"}));

        const QString root = QString::fromStdString(card->Path());
        QCOMPARE(files->topLevelItemCount(), 3);
        // File IDs read as group, then the position within the group; the folder column ends with
        // a slash.
        QCOMPARE(RowTexts(*files, 0),
                 QStringList({"G0-0", "FILE0000.MOV", "10:00:00", "10:01:00", " 0 MB", root + "/"}));
        QCOMPARE(RowTexts(*files, 1),
                 QStringList({"G0-1", "FILG0001.MOV", "10:01:00", "10:02:00", " 0 MB", root + "/"}));
        QCOMPARE(RowTexts(*files, 2),
                 QStringList({"G1-0", "FILE0002.MOV", "10:30:00", "10:30:45", " 0 MB", root + "/sub/"}));

        // Lock images: the group carries its recordings' locks together.
        QCOMPARE(IconImage(*groups, 0), LockCell(1));
        // Group 1 holds only the read-only file, so it shows that file's image, cell 2. Group 0
        // joins an unlocked recording with a camera-locked one and shows cell 1.
        QCOMPARE(IconImage(*groups, 1), LockCell(2));
        QCOMPARE(IconImage(*files, 0), LockCell(0));
        QCOMPARE(IconImage(*files, 1), LockCell(1));
        QCOMPARE(IconImage(*files, 2), LockCell(2));
        // The unlocked image is there, fully transparent, so that the texts line up.
        const QImage blank = IconImage(*files, 0);
        QCOMPARE(blank.size(), QSize(24, 24));
        // Every byte is zero, so the image is fully transparent in every channel.
        QVERIFY(std::all_of(blank.constBits(), blank.constBits() + blank.sizeInBytes(), [](uchar b) { return b == 0; }));

        // Only groups can be ticked.
        QVERIFY(groups->topLevelItem(0)->flags() & Qt::ItemIsUserCheckable);
        QVERIFY(!(files->topLevelItem(0)->flags() & Qt::ItemIsUserCheckable));
        // File rows carry no check state at all, so no box is drawn for them.
        QVERIFY(!files->topLevelItem(0)->data(0, Qt::CheckStateRole).isValid());
    }

    void ADamagedRecordingIsMarkedInTheListsLanguage()
    {
        // The language is set before Load, so the damaged marker comes out in German.
        QVERIFY(settings->SetLanguage(CLanguageTable::IndexOfCode("GER")));
        // Cut short by a power cut: no index, nothing the parser can read.
        WriteFile(*card / "FILE0003.MOV", MovBytes({Ftyp(), Mdat(64)}));
        Load();
        // The damaged file is still listed, as a fourth row in a group of its own (G2).
        QCOMPARE(files->topLevelItemCount(), 4);
        const QString root = QString::fromStdString(card->Path());
        QCOMPARE(RowTexts(*files, 3),
                 QStringList({"G2-0", "FILE0003.MOV", QString::fromUtf8("Beschädigt"), "", " 0 MB", root + "/"}));
        QCOMPARE(IconImage(*files, 3), LockCell(0));
    }

    void NewRowsStartUncheckedAndChecksAreReadBack()
    {
        Load();
        // Clicks the centre of row 1's check indicator, as a user would.
        QTest::mouseClick(groups->viewport(), Qt::LeftButton, {}, CheckBoxRect(1).center());
        QVERIFY(!groups->IsChecked(0));
        QVERIFY(groups->IsChecked(1));
        QVERIFY(!groups->IsChecked(2));
        // Rows past the end and row -1 read as unchecked.
        QVERIFY(!groups->IsChecked(-1));
        // The library reads the ticks back from the list; with only row 1 ticked it reports 1.
        QCOMPARE(library.RefreshChecked(), 1);

        // A second click clears it; refilled lists start with nothing ticked.
        QTest::mouseClick(groups->viewport(), Qt::LeftButton, {}, CheckBoxRect(1).center());
        QVERIFY(!groups->IsChecked(1));
        QTest::mouseClick(groups->viewport(), Qt::LeftButton, {}, CheckBoxRect(0).center());
        QVERIFY(groups->IsChecked(0));
        // Reset empties the lists; reloading them brings back new rows with nothing ticked.
        library.Reset();
        QCOMPARE(groups->topLevelItemCount(), 0);
        QCOMPARE(library.Load(card->Path(), ""), 1);
        QVERIFY(!groups->IsChecked(0));
        QCOMPARE(library.RefreshChecked(), 0);
    }

    void PlayingRowsAreHighlightedAndKeptInView()
    {
        // Twenty extra recordings give 23 files and 21 groups. The small size forces scrolling in
        // both directions.
        Load(20, QSize(360, 140));
        files->horizontalScrollBar()->setValue(files->horizontalScrollBar()->maximum());
        const int sideways = files->horizontalScrollBar()->value();
        QVERIFY(sideways > 0);

        // Files 3 to 22 are the extra recordings, each in its own group, so file 21 belongs to
        // group 20.
        QCOMPARE(library.SelectFile(21), 1);
        QVERIFY(files->IsHighlighted(21));
        QVERIFY(groups->IsHighlighted(20));
        QVERIFY(RowInView(*groups, 20));
        QVERIFY(RowInView(*files, 21));
        // Bringing the rows into view scrolls vertically only and leaves the sideways position as
        // it was.
        QCOMPARE(files->horizontalScrollBar()->value(), sideways);

        // The playing row is drawn apart from the other rows and from the
        // user's selection.
        groups->topLevelItem(19)->setSelected(true);
        const QImage shot = groups->viewport()->grab().toImage();
        const auto colourOf = [&](int row) {
            const QRect rect = groups->visualItemRect(groups->topLevelItem(row));
            // The colour is sampled 4 px inside the right edge at mid-height, away from the icon
            // and the texts at the left.
            return shot.pixelColor(rect.right() - 4, rect.center().y());
        };
        QVERIFY(colourOf(20) != colourOf(18));
        QVERIFY(colourOf(20) != colourOf(19));
        QVERIFY(colourOf(19) != colourOf(18));

        // Selected as well, as after its double click, it keeps a colour of
        // its own: neither the selection's nor a plain row's.
        const QColor selection = colourOf(19);
        const QColor plain = colourOf(18);
        groups->topLevelItem(20)->setSelected(true);
        const QImage selectedShot = groups->viewport()->grab().toImage();
        const QRect playingRect = groups->visualItemRect(groups->topLevelItem(20));
        const QColor playingSelected = selectedShot.pixelColor(playingRect.right() - 4, playingRect.center().y());
        QVERIFY(playingSelected != selection);
        QVERIFY(playingSelected != plain);

        // The highlight moves with the playing recording.
        QCOMPARE(library.SelectFile(1), 1);
        QVERIFY(!files->IsHighlighted(21));
        QVERIFY(!groups->IsHighlighted(20));
        QVERIFY(files->IsHighlighted(1));
        QVERIFY(groups->IsHighlighted(0));
        QVERIFY(RowInView(*groups, 0));
        QVERIFY(RowInView(*files, 1));
    }

    // Unlocking renames and refills the lists; what the user checked and
    // the playing rows stay marked.
    void UnlockKeepsChecksAndThePlayingHighlight()
    {
        Load();
        // File 1 is the camera-locked recording, and it becomes the playing one.
        QCOMPARE(library.SelectFile(1), 1);
        groups->SetChecked(0, true);
        QCOMPARE(library.UnlockChecked(), 1);
        // Unlocking renames FILG0001 to FIL_0001 and refills the lists.
        QCOMPARE(files->topLevelItem(1)->text(1), QString("FIL_0001.MOV"));
        QVERIFY(groups->IsChecked(0));
        QVERIFY(!groups->IsChecked(1));
        QVERIFY(groups->IsHighlighted(0));
        QVERIFY(files->IsHighlighted(1));
        QVERIFY(!files->IsHighlighted(0));
    }

    void DoubleClickAsksToPlayTheRowUnderThePointer_data()
    {
        QTest::addColumn<bool>("groupList");
        QTest::addColumn<int>("row");
        // A row of -1 stands for a point below the last row.
        QTest::newRow("group row") << true << 1;
        QTest::newRow("below the last group") << true << -1;
        QTest::newRow("file row") << false << 2;
        QTest::newRow("first file") << false << 0;
        QTest::newRow("below the last file") << false << -1;
    }
    void DoubleClickAsksToPlayTheRowUnderThePointer()
    {
        QFETCH(bool, groupList);
        QFETCH(int, row);
        Load();
        QSignalSpy groupAsked(groups.get(), &CRecordingListWidget::PlayRequested);
        QSignalSpy fileAsked(files.get(), &CRecordingListWidget::PlayRequested);
        CRecordingListWidget* list = groupList ? static_cast<CRecordingListWidget*>(groups.get()) : files.get();
        const QRect viewport = list->viewport()->rect();
        // Below the last row, 3 px above the viewport's bottom edge; the two or three rows end
        // well above that point.
        const QPoint point = row >= 0 ? list->visualItemRect(list->topLevelItem(row)).center()
                                      : QPoint(viewport.center().x(), viewport.bottom() - 3);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, point);
        const QSignalSpy& asked = groupList ? groupAsked : fileAsked;
        QCOMPARE(asked.count(), 1);
        // The signal's first argument is the row, -1 for empty space.
        QCOMPARE(asked.front().front().toInt(), row);
        // Only the list that was clicked emits.
        QCOMPARE((groupList ? fileAsked : groupAsked).count(), 0);
    }

    void ColumnsShareTheWidthAndFollowTheLanguage()
    {
        Load(0, QSize(600, 160));
        const int inside = groups->contentsRect().width();
        QVERIFY(inside > 590);
        // Each of the five group columns gets a fifth of the inner width. With an inner width of
        // 598, that is 119 px per column.
        const QList<int> groupWidths(5, inside / 5);
        // Each of the six file columns gets 3/10 of the width, 18/10 in all, which is why the file
        // list scrolls sideways. With an inner width of 598, that is 179 px per column.
        const QList<int> fileWidths(6, inside * 3 / 10);
        QCOMPARE(Widths(*groups), groupWidths);
        QCOMPARE(Widths(*files), fileWidths);
        // The group columns fit; the file list scrolls sideways to its folders.
        QCOMPARE(groups->horizontalScrollBar()->maximum(), 0);
        QVERIFY(files->horizontalScrollBar()->maximum() > 0);
        QCOMPARE(Titles(*groups), QStringList({"Group", "Resolution", "Start Time", "Length", "File Size"}));
        QCOMPARE(Titles(*files), QStringList({"ID", "File Name", "Start Time", "End Time", "File Size", "Folder"}));

        settings->SetLanguage(CLanguageTable::IndexOfCode("GER"));
        for (CRecordingListWidget* list : Lists())
            list->RetitleColumns();
        QCOMPARE(Titles(*groups), QStringList({"Gruppe", "Auflösung", "Startzeit", "Länge", "Dateigröße"}));
        QCOMPARE(Titles(*files), QStringList({"Nr.", "Dateiname", "Startzeit", "Endzeit", "Dateigröße", "Ordner"}));
        QCOMPARE(Widths(*groups), groupWidths);
        QCOMPARE(Widths(*files), fileWidths);
        QCOMPARE(groups->topLevelItemCount(), 2);
    }
};

// The group list asks for a row's tooltip when it is about to show: the row
// under the pointer, nothing over empty space.
void RecordingListsTest::GroupToolTipIsAskedForTheRowUnderThePointer()
{
    Load();
    std::vector<int> asked;
    // Records each row it is asked for and returns rich text that names the row.
    groups->SetRowToolTip([&asked](int row) {
        asked.push_back(row);
        return QStringLiteral("<b>row</b> %1").arg(row);
    });
    const auto hover = [&](QPoint at) {
        // The tooltip event is sent directly to the viewport and handled synchronously, so the
        // callback has run by the time sendEvent returns.
        QHelpEvent help(QEvent::ToolTip, at, groups->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(groups->viewport(), &help);
    };
    hover(groups->visualItemRect(groups->topLevelItem(1)).center());
    QCOMPARE(asked, std::vector<int>{1});
    QCOMPARE(QToolTip::text(), QStringLiteral("<b>row</b> 1"));
    // 2 px above the viewport's bottom edge, below both group rows.
    hover(QPoint(5, groups->viewport()->height() - 2));
    QCOMPARE(asked, std::vector<int>{1});
    // The tooltip is polled for up to 3 s until it hides.
    QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 3000);
}

QTEST_MAIN(RecordingListsTest)
#include "RecordingListsTest.moc"
