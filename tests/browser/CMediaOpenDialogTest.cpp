/*
 * Tests the media-open dialog against a throwaway settings file. Each test builds a fresh
 * CMediaOpenDialog over a given volume list, finds its controls by their numeric object names,
 * drives them, and checks the source kind, the path and what ends up stored in settings. The
 * folder and file pickers are modal, so the click that opens them does not return until they
 * close. WhenModal is therefore armed before that click and acts on the picker from a timer inside
 * the picker's own event loop. init gives every test its own folder and settings file, and cleanup
 * releases the settings before the folder. One data-driven test calls ListVolumes directly to
 * check which mounts it keeps and how it labels them.
 */
#include "browser/CFolderDialog.h"
#include "browser/CMediaOpenDialog.h"
#include "browser/VolumeList.h"
#include "settings/CIniSettings.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

using namespace fixtures;

// Lets QTest data columns and QFETCH carry a vector of volume records; without this declaration
// the column type in VolumesListCardsWithTheMediaLast_data cannot be registered.
Q_DECLARE_METATYPE(std::vector<VolumeRecord>)

namespace {

// Reduces entries to their display texts so that a whole volume list compares with one QCOMPARE
// and prints readably on a mismatch; no entries give an empty list.
QStringList Texts(const std::vector<VolumeEntry>& entries)
{
    QStringList texts;
    for (const VolumeEntry& entry : entries)
        texts << entry.text;
    return texts;
}

// Runs `act` on the next modal dialog of type Dialog as soon as it shows;
// the platform dialogs run their own event loop, so the test cannot reach
// them from outside. A dialog of another kind, or one that never answers
// `act`, is cancelled after a few seconds so that the test fails instead of
// hanging.
template <typename Dialog>
void WhenModal(std::function<void(Dialog*)> act)
{
    // The picker is looked for every 10 ms; after 5000 ms without it the timer gives up, which is
    // 500 ticks.
    constexpr int kPollMs = 10;
    constexpr int kGiveUpMs = 5000;
    // Created without a parent because it must outlive this function: the caller's click blocks
    // inside the modal loop, and the timer has to keep firing there. It removes itself with
    // deleteLater once it has acted or given up.
    auto* poll = new QTimer;
    poll->setInterval(kPollMs);
    // `waited` lives in the mutable lambda, so it counts only this timer's ticks spent without a
    // matching dialog.
    QObject::connect(poll, &QTimer::timeout, [poll, act, waited = 0]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<Dialog*>(modal)) {
            act(dialog);
            // If `act` leaves the dialog open, it is rejected 5 s later. The single shot is tied
            // to the dialog, so it never fires on a dialog that was already destroyed.
            QTimer::singleShot(kGiveUpMs, dialog, [dialog] { dialog->reject(); });
        } else if ((waited += kPollMs) < kGiveUpMs) {
            // Keeps polling while there is still time left.
            return;
        } else if (auto* other = qobject_cast<QDialog*>(modal)) {
            other->reject();
        }
        // Reached after acting or after giving up, so `act` runs at most once per call.
        poll->stop();
        poll->deleteLater();
    });
    poll->start();
}

} // namespace

class CMediaOpenDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CMediaOpenDialog> Open(std::vector<VolumeRecord> volumes = {})
    {
        // Built without a parent on the current settings object, which must stay alive for the
        // dialog's lifetime. Assigning a new result to `dialog` destroys the previous dialog
        // first.
        return std::make_unique<CMediaOpenDialog>(nullptr, *settings, std::move(volumes));
    }

    template <typename Widget>
    static Widget* Control(const QDialog& dialog, int id)
    {
        // Controls carry their numeric id as the object name. A missing one aborts the whole run
        // through qFatal rather than crashing later on a null pointer.
        auto* widget = dialog.findChild<Widget*>(QString::number(id));
        if (!widget)
            qFatal("the dialog has no control %d", id);
        return widget;
    }

    std::string StoredFolder() const
    {
        // Opens a second settings object on the same path, so the check goes through what that
        // object reads from the file and not through the `settings` member.
        return CIniSettings(settings->Path()).ReadSourceFolder();
    }

    // Owns the temporary directory that holds the settings file; it is recreated for every test in
    // init.
    std::unique_ptr<TempFolder> folder;
    std::unique_ptr<CIniSettings> settings;

private slots:
    void init()
    {
        folder = std::make_unique<TempFolder>();
        settings = std::make_unique<CIniSettings>(*folder / "Zel.ini");
    }

    void cleanup()
    {
        // The settings object goes first, so it is gone before its directory is deleted.
        settings.reset();
        folder.reset();
    }

    // Each row pairs the mount records with the texts the list is expected to show, in the
    // expected order.
    void VolumesListCardsWithTheMediaLast_data()
    {
        QTest::addColumn<std::vector<VolumeRecord>>("records");
        QTest::addColumn<QStringList>("texts");
        // A label is appended after four spaces in brackets; an empty label leaves the bare mount
        // point.
        QTest::newRow("labelled card, unlabelled card")
            << std::vector<VolumeRecord>{{"/media/u/CAM", "CAM", "vfat", false}, {"/media/u/SD", "", "exfat", false}}
            << QStringList{"/media/u/CAM    [CAM]", "/media/u/SD"};
        // Kept here are mounts under /run/media, /media, /mnt and the home folder, plus
        // /srv/reader, whose record alone has a fifth field set to true. /, /var, /home and /boot
        // are dropped.
        QTest::newRow("the system's own volumes never listed, removable and user mounts are")
            << std::vector<VolumeRecord>{{"/var", "", "ext4", false},
                                         {"/run/media/u/CARD", "CARD", "vfat", false},
                                         {"/media/u/CAM", "CAM", "vfat", false},
                                         {"/", "", "ext4", false},
                                         {"/home", "", "ext4", false},
                                         {"/mnt/usb", "", "exfat", false},
                                         {"/srv/reader", "SD", "vfat", false, true},
                                         {QDir::homePath() + "/card", "", "fuse.fusefat", false},
                                         {"/boot", "BOOT", "ext4", false}}
            << QStringList{QDir::homePath() + "/card", "/srv/reader    [SD]", "/media/u/CAM    [CAM]", "/mnt/usb",
                           "/run/media/u/CARD    [CARD]"};
        // tmpfs and squashfs are dropped wherever they are mounted, including under /media; the
        // vfat card survives without a label.
        QTest::newRow("memory and package image file systems never listed")
            << std::vector<VolumeRecord>{{"/run/user/1000", "", "tmpfs", false},
                                         {"/snap/core/1", "", "squashfs", false, true},
                                         {"/media/u/RAM", "", "tmpfs", false},
                                         {"/media/u/CAM", "", "vfat", false},
                                         {"/tmp", "", "tmpfs", false}}
            << QStringList{"/media/u/CAM"};
        // The ext4 record at /mnt/odd is dropped only through its fourth field being true. Local
        // types such as 9p and iso9660 are kept.
        QTest::newRow("network volumes never listed")
            << std::vector<VolumeRecord>{{"/mnt/nas", "NAS", "cifs", false},
                                         {"/mnt/home", "", "nfs4", false},
                                         {"/mnt/remote", "", "fuse.sshfs", false},
                                         {"/mnt/odd", "", "ext4", true},
                                         {"/mnt/cdrom", "DVD", "iso9660", false},
                                         {"/mnt/c", "", "9p", false}}
            << QStringList{"/mnt/c", "/mnt/cdrom    [DVD]"};
        // FUSE types backed by rclone, s3fs and gvfs are dropped; fuseblk and fuse.fusefat are
        // kept.
        QTest::newRow("network file systems through FUSE never listed, local FUSE ones are")
            << std::vector<VolumeRecord>{{"/mnt/drive", "", "fuse.rclone", false},
                                         {"/mnt/bucket", "", "fuse.s3fs", false},
                                         {"/run/user/1000/gvfs", "", "fuse.gvfsd-fuse", false},
                                         {"/media/u/NTFS", "DATA", "fuseblk", false},
                                         {"/media/u/CARD", "", "fuse.fusefat", false}}
            << QStringList{"/media/u/CARD", "/media/u/NTFS    [DATA]"};
        // An empty mount point or an empty file-system type removes the record, so nothing is
        // listed.
        QTest::newRow("records without a mount point or a file system")
            << std::vector<VolumeRecord>{{"", "X", "vfat", false}, {"/mnt/x", "X", "", false}}
            << QStringList{};
    }
    void VolumesListCardsWithTheMediaLast()
    {
        QFETCH(std::vector<VolumeRecord>, records);
        QFETCH(QStringList, texts);
        // ListVolumes is called directly, with no dialog involved.
        QCOMPARE(Texts(ListVolumes(records)), texts);
    }

    void DiskChoiceTakesTheMountPointOfTheLastVolume()
    {
        auto dialog = Open({{"/media/u/SD", "", "exfat", false}, {"/media/u/CAM", "CAM", "vfat", false}});
        auto* disks = Control<QComboBox>(*dialog, 1033);
        QCOMPARE(disks->count(), 2);
        // The records come in the order SD, CAM, and the combo starts on SD's mount point.
        QCOMPARE(disks->currentText(), QString("/media/u/SD"));
        // Control 1029 selects the disk kind, and control 1 is the button that accepts.
        Control<QRadioButton>(*dialog, 1029)->setChecked(true);
        Control<QPushButton>(*dialog, 1)->click();
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(dialog->SourceKind(), CMediaOpenDialog::kSourceDisk);
        // The returned path is the bare mount point, without the label shown in the combo.
        QCOMPARE(dialog->SourcePath(), QString("/media/u/SD"));

        // No volume: nothing to choose, so nothing to accept.
        dialog = Open();
        // With no volumes the combo has no current item.
        QCOMPARE(Control<QComboBox>(*dialog, 1033)->currentIndex(), -1);
        Control<QRadioButton>(*dialog, 1029)->setChecked(true);
        QVERIFY(!Control<QPushButton>(*dialog, 1)->isEnabled());
        // accept() is called directly, bypassing the disabled button. The result stays Rejected,
        // so the dialog refuses acceptance itself and not only through the button.
        dialog->accept();
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
    }

    // The first time on "File"; then on the kind of source chosen last. OK
    // takes only a kind with something chosen: an empty choice would
    // replace the loaded recordings with none.
    void OpensOnTheKindChosenLastWithTheRememberedFolderShown()
    {
        TempFolder remembered;
        // Written before Open so that the dialog finds the folder when it is built.
        settings->WriteString("UI", "Folder", remembered.Path());
        auto dialog = Open();
        QCOMPARE(dialog->windowTitle(), QString("Select a media"));
        // On a fresh settings file the dialog starts on control 1030, the file kind.
        QVERIFY(Control<QRadioButton>(*dialog, 1030)->isChecked());
        QCOMPARE(Control<QLineEdit>(*dialog, 1035)->text(), QString::fromStdString(remembered.Path()));
        // No file has been chosen, so OK is disabled and a direct accept is refused.
        QVERIFY(!Control<QPushButton>(*dialog, 1)->isEnabled());
        dialog->accept();
        QCOMPARE(dialog->result(), int(QDialog::Rejected));

        // The remembered folder counts without being picked again.
        Control<QRadioButton>(*dialog, 1031)->setChecked(true);
        QVERIFY(Control<QPushButton>(*dialog, 1)->isEnabled());
        dialog->accept();
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(dialog->SourceKind(), CMediaOpenDialog::kSourceFolder);
        QCOMPARE(dialog->SourcePath(), QString::fromStdString(remembered.Path()));

        // The previous dialog was accepted on the folder kind, so the next one opens on it.
        dialog = Open({{"/media/u/CAM", "CAM", "vfat", false}});
        QVERIFY(Control<QRadioButton>(*dialog, 1031)->isChecked());
        Control<QRadioButton>(*dialog, 1029)->setChecked(true);
        dialog->accept();
        // The accepted disk kind is stored. A new dialog with no volumes at all still opens on the
        // disk kind; it is a temporary that is destroyed at the end of the statement.
        QVERIFY(Control<QRadioButton>(*Open(), 1029)->isChecked());

        // A remembered folder that has gone since is not offered.
        std::filesystem::remove_all(remembered.Path());
        // The folder field stays empty once the remembered path no longer exists.
        QCOMPARE(Control<QLineEdit>(*Open(), 1035)->text(), QString());
    }

    void PickedFolderIsChosenAndRememberedEvenOnCancel()
    {
        TempFolder first;
        TempFolder picked;
        // The picker is expected to open in this stored folder.
        settings->WriteString("UI", "Folder", first.Path());
        auto dialog = Open();
        QString startedIn;
        // Armed before the click, because the click blocks until the picker closes.
        WhenModal<CFolderDialog>([&](CFolderDialog* picker) {
            startedIn = picker->directory().absolutePath();
            picker->setDirectory(QString::fromStdString(picked.Path()));
            static_cast<QDialog*>(picker)->accept();  // as the Choose button does
        });
        Control<QPushButton>(*dialog, 1037)->click();
        // The picker started in the remembered folder, not in the one about to be picked.
        QCOMPARE(startedIn, QString::fromStdString(first.Path()));
        QVERIFY(Control<QRadioButton>(*dialog, 1031)->isChecked());
        QCOMPARE(Control<QLineEdit>(*dialog, 1035)->text(), QString::fromStdString(picked.Path()));
        // The main dialog is cancelled, yet the picked folder has already been stored.
        dialog->reject();
        QCOMPARE(StoredFolder(), picked.Path());

        // Cancelling the picker changes nothing.
        dialog = Open();
        WhenModal<CFolderDialog>([](CFolderDialog* picker) { picker->reject(); });
        Control<QPushButton>(*dialog, 1037)->click();
        QVERIFY(Control<QRadioButton>(*dialog, 1030)->isChecked());
        QCOMPARE(Control<QLineEdit>(*dialog, 1035)->text(), QString::fromStdString(picked.Path()));
        // Cancelling the picker leaves the stored folder as it was.
        QCOMPARE(StoredFolder(), picked.Path());
    }

    void ChosenFileIsTakenAndSelected()
    {
        TempFolder card;
        const std::string path = card / "FILE0001.MOV";
        // One byte is enough for the file to exist when the picker accepts it.
        std::ofstream(path) << "x";
        auto dialog = Open();
        // Starts on the folder kind, to show that a cancelled file picker does not switch the
        // kind.
        Control<QRadioButton>(*dialog, 1031)->setChecked(true);
        WhenModal<QFileDialog>([](QFileDialog* files) { files->reject(); });
        Control<QPushButton>(*dialog, 1036)->click();
        QVERIFY(Control<QRadioButton>(*dialog, 1031)->isChecked());
        // Line edit 1034 holds the chosen file and stays empty after a cancel.
        QCOMPARE(Control<QLineEdit>(*dialog, 1034)->text(), QString());

        // Typed into the name field, as a user may; the dialog ignores
        // selectFile while that field has the focus.
        WhenModal<QFileDialog>([&](QFileDialog* files) {
            // The picker's name field is found by its Qt object name, and the file's full path is
            // typed into it.
            files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QString::fromStdString(path));
            static_cast<QDialog*>(files)->accept();
        });
        Control<QPushButton>(*dialog, 1036)->click();
        // Taking a file switches the dialog to the file kind, control 1030.
        QVERIFY(Control<QRadioButton>(*dialog, 1030)->isChecked());
        QCOMPARE(Control<QLineEdit>(*dialog, 1034)->text(), QString::fromStdString(path));
        dialog->accept();
        QCOMPARE(dialog->SourceKind(), CMediaOpenDialog::kSourceFile);
        QCOMPARE(dialog->SourcePath(), QString::fromStdString(path));
    }
};

QTEST_MAIN(CMediaOpenDialogTest)
#include "CMediaOpenDialogTest.moc"
