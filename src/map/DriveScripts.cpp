/*
 * Builds the page calls that carry text: drive_texts with the user's translations, and nearby_show
 * with one line per recording that passed near a place. Every text value passes through JSON so it
 * reaches the page script as a literal.
 */
#include "map/DriveScripts.h"

#include "library/TimeText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Values go into the page as JSON, so a file name with quotes or a
// translation with a backslash stays text.
QString Json(const QJsonValue& value)
{
    // Wrapping in an array lets a bare string or number be written; mid strips the brackets, so
    // ["a\"b"] becomes "a\"b".
    const QJsonArray wrapped{value};
    const QString array = QString::fromUtf8(QJsonDocument(wrapped).toJson(QJsonDocument::Compact));
    return array.mid(1, array.size() - 2);
}

// Same six decimals as the presenter's route points.
QString Coordinate(double degrees) { return QString::number(degrees, 'f', 6); }

} // namespace

QString DriveTextsScript(const DrivePageTexts& texts)
{
    const QJsonObject object{{"title", texts.title},
                             {"radius", texts.radius},
                             {"none", texts.none},
                             {"hint", texts.hint},
                             {"follow", texts.follow},
                             {"kinds", QJsonArray::fromStringList(texts.kinds)}};
    return QStringLiteral("drive_texts(%1)").arg(Json(object));
}

QString NearbyScript(double latitude, double longitude, double radiusM, int card, const std::vector<PlaceHit>& hits,
                     const std::vector<RecordingFile>& files)
{
    QJsonArray items;
    for (const PlaceHit& hit : hits) {
        // A hit whose file index is outside `files` has no name to show and is left out.
        if (hit.file < 0 || static_cast<std::size_t>(hit.file) >= files.size())
            continue;
        const QString when =
            QString::fromStdString(LocalTimeText(hit.startTime + hit.ms / 1000, "%Y-%m-%d %H:%M:%S"));
        const QString text = QStringLiteral("%1   %2   %3 m")
                                 .arg(when, QString::fromStdString(files[static_cast<std::size_t>(hit.file)].name))
                                 .arg(qRound(hit.distanceM));
        // card and file go back to playAt when the line is double-clicked; ms goes out as a JSON
        // number.
        items.append(QJsonObject{{"card", card}, {"file", hit.file}, {"ms", static_cast<double>(hit.ms)}, {"text", text}});
    }
    // The radius keeps up to ten significant digits: 1500 gives "1500", 0.25 gives "0.25".
    return QStringLiteral("nearby_show(%1,%2,%3,%4)")
        .arg(Coordinate(latitude), Coordinate(longitude), QString::number(radiusM, 'g', 10), Json(items));
}
