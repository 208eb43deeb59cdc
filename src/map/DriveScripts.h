#pragma once

#include "library/CPlaceIndex.h"
#include "media/RecordingFile.h"

#include <QString>
#include <QStringList>

#include <vector>

// The texts the map page shows for the drive, in the user's language.
struct DrivePageTexts {
    QString title;   // of the "recordings near here" popup
    QString radius;  // label of its radius field
    QString none;    // when nothing passed
    QString hint;    // how to play a listed recording
    QString follow;  // tooltip of the button that follows the vehicle again
    QStringList kinds;  // G-force event names by GForceEventKind
};

QString DriveTextsScript(const DrivePageTexts& texts);

// The popup listing the recordings that passed within radiusM of a place:
// one line each, "start of the pass   file name   distance". A double click
// on a line names the file with `card`, the card `files` belong to.
QString NearbyScript(double latitude, double longitude, double radiusM, int card, const std::vector<PlaceHit>& hits,
                     const std::vector<RecordingFile>& files);
