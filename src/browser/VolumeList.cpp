#include "browser/VolumeList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

bool IsOneOf(const QByteArray& type, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(), [&](const char* name) { return type == name; });
}

// File systems that reach another machine, whatever their device reads. 9p
// is not one of them: Windows drives, card readers included, reach a Linux
// beside them that way. FUSE mounts report "fuse.<program>"; the programs
// named here reach servers and clouds, while other FUSE file systems (NTFS
// and exFAT drivers, fusefat, archives) read local disks and stay listed.
bool IsNetworkFileSystem(const QByteArray& type)
{
    if (type.startsWith("fuse.")) {
        return IsOneOf(type.mid(5), {"sshfs", "rclone", "s3fs", "gcsfuse", "goofys", "mountpoint-s3", "blobfuse",
                                     "blobfuse2", "curlftpfs", "httpfs", "httpdirfs", "davfs", "smbnetfs", "afpfs",
                                     "ceph-fuse", "glusterfs", "juicefs", "mfs", "gvfsd-fuse", "kio-fuse",
                                     "onedriver", "google-drive-ocamlfuse", "s3backer", "seaweedfs"});
    }
    return IsOneOf(type, {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "ceph", "glusterfs", "davfs"});
}

// Memory file systems (/run, /tmp) and read-only images (snap packages) are
// the system's plumbing, never a card; listing them would bury the disks.
bool IsSystemFileSystem(const QByteArray& type)
{
    return IsOneOf(type, {"tmpfs", "ramfs", "devtmpfs", "squashfs"});
}

// Where the system mounts disks that are put in: a card reader's volume
// lands below one of these.
bool IsMediaMountPoint(const QString& mountPoint)
{
    return mountPoint.startsWith(QStringLiteral("/media/")) || mountPoint.startsWith(QStringLiteral("/run/media/")) ||
           mountPoint.startsWith(QStringLiteral("/mnt/"));
}

// A folder the user mounted something on: where disks that are put in land,
// or a folder of the user's own.
bool IsUserMountPoint(const QString& mountPoint)
{
    return IsMediaMountPoint(mountPoint) || mountPoint.startsWith(QDir::homePath() + '/');
}

bool IsListed(const VolumeRecord& record)
{
    return !record.isNetwork && !record.mountPoint.isEmpty() && !record.fileSystemType.isEmpty() &&
           !IsNetworkFileSystem(record.fileSystemType) && !IsSystemFileSystem(record.fileSystemType) &&
           (record.isRemovable || IsUserMountPoint(record.mountPoint));
}

bool IsRemoteDevice(const QByteArray& device)
{
    return device.startsWith("//") || (device.contains(":/") && !device.startsWith('/'));
}

// The kernel marks disks that can be taken out; a partition asks its disk.
bool IsRemovableDevice(const QByteArray& device)
{
    const QString node = QFileInfo(QString::fromLocal8Bit(device)).canonicalFilePath();
    if (!node.startsWith(QStringLiteral("/dev/")))
        return false;
    const QString block = QFileInfo(QStringLiteral("/sys/class/block/") + node.mid(5)).canonicalFilePath();
    if (block.isEmpty())
        return false;
    const QString disk = QFile::exists(block + QStringLiteral("/partition")) ? QFileInfo(block).path() : block;
    QFile removable(disk + QStringLiteral("/removable"));
    return removable.open(QIODevice::ReadOnly) && removable.read(1) == "1";
}

} // namespace

std::vector<VolumeEntry> ListVolumes(std::vector<VolumeRecord> records)
{
    std::erase_if(records, [](const VolumeRecord& record) { return !IsListed(record); });
    // The media ones last, each group by mount point, so that the last entry,
    // the one offered, is a card that was put in.
    std::sort(records.begin(), records.end(), [](const VolumeRecord& a, const VolumeRecord& b) {
        return std::pair(IsMediaMountPoint(a.mountPoint), a.mountPoint) <
               std::pair(IsMediaMountPoint(b.mountPoint), b.mountPoint);
    });
    std::vector<VolumeEntry> entries;
    for (const VolumeRecord& record : records) {
        const QString text = record.label.isEmpty()
                                 ? record.mountPoint
                                 : record.mountPoint + QStringLiteral("    [") + record.label + ']';
        entries.push_back({text, record.mountPoint});
    }
    return entries;
}

std::vector<VolumeRecord> MountedVolumeRecords()
{
    std::vector<VolumeRecord> records;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady() || !QFileInfo(volume.rootPath()).isDir())
            continue;
        records.push_back({volume.rootPath(), volume.name(), volume.fileSystemType(), IsRemoteDevice(volume.device()),
                           IsRemovableDevice(volume.device())});
    }
    return records;
}
