#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// A mounted volume as the system reports it.
struct VolumeRecord {
    QString mountPoint;
    QString label;
    QByteArray fileSystemType;
    // The volume lives on another machine (a "host:/path" or "//host/share" device).
    bool isNetwork = false;
    // The system says its disk can be taken out (a card reader, a USB stick).
    bool isRemovable = false;
};

// One entry of the media source dialog's disk choice.
struct VolumeEntry {
    // "mount point    [label]", or the mount point alone for an unlabelled volume.
    QString text;
    QString mountPoint;
};

// The volumes a recording card can be on: those on a removable disk and
// those the user mounted (below /media, /run/media, /mnt or the home
// folder). The system's own volumes ("/", /boot, /var, ...) are left out, as
// a scan of them finds no card and takes minutes; so are network volumes,
// memory and package-image file systems and records without a mount point
// or a known file system. Those below /media, /run/media and /mnt come
// last, each group sorted by mount point; the last entry is the one the
// dialog offers.
std::vector<VolumeEntry> ListVolumes(std::vector<VolumeRecord> records);

// The ready, mounted volumes whose mount point is a folder (files mounted
// over files, as containers do, are not disks).
std::vector<VolumeRecord> MountedVolumeRecords();
