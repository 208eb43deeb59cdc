/*
 * Connects the drive explorer in m_drive to the map view and the G-sensor chart, and turns map
 * clicks, shortcut keys and menu entries into playback jumps. Each jump asks m_drive for a
 * FileMoment and calls PlayFileFrom with its file and time only when one comes back. The map may
 * be absent: every map use checks m_map, and the explorer is then attached with a null presenter.
 * GroupToolTip builds the rich-text tip that the group list shows for each row.
 */
#include "app/CMainWindow.h"

#include "browser/CGroupListWidget.h"
#include "instruments/CGSensorChart.h"
#include "instruments/CSpeedLabel.h"
#include "instruments/InstrumentText.h"
#include "library/GForceAxisSettings.h"
#include "library/GForceThresholdSettings.h"
#include "map/DriveScripts.h"
#include "settings/CIniFile.h"
#include "settings/ResourceIds.h"
#include "settingsdialog/LocalizedText.h"

#include <QKeySequence>
#include <QMenu>
#include <QShortcut>

namespace {

constexpr double kKmPerMile = 1.609344;

// Next and previous G-force event of the group.
const QKeySequence kNextEventKey(Qt::CTRL | Qt::Key_Right);
const QKeySequence kPreviousEventKey(Qt::CTRL | Qt::Key_Left);

// Whole seconds only; the remainder is dropped. Hours are unpadded, minutes and seconds two
// digits: 3,725,400 ms gives 3725 s, shown as "1:02:05".
QString DurationText(std::int64_t ms)
{
    const std::int64_t seconds = ms / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

void CMainWindow::AttachDriveExplorer()
{
    m_drive.Attach(m_map ? &m_map->Presenter() : nullptr, m_gsensor);
    const CIniFile ini(m_settings.Path());
    // Thresholds and axes are read from the settings file here, once, when the explorer is
    // attached.
    m_drive.SetThresholds(ReadGForceThresholds(ini), ReadGForceAxes(ini));
    if (m_map) {
        connect(&m_map->Bridge(), &CMapBridge::RouteClicked, this, &CMainWindow::OnRouteClicked);
        connect(&m_map->Bridge(), &CMapBridge::PlaceClicked, this, &CMainWindow::OnPlaceClicked);
        // The page gives a card, a file and a time; when CardMoment returns nothing, nothing
        // plays.
        connect(&m_map->Bridge(), &CMapBridge::PlayRequested, this, [this](int card, int file, qint64 ms) {
            if (const std::optional<FileMoment> moment = m_drive.CardMoment(card, file, ms))
                m_playback->PlayFileFrom(moment->file, moment->ms);
        });
    }
    auto* next = new QShortcut(kNextEventKey, this);
    connect(next, &QShortcut::activated, this, [this] { StepEvent(true); });
    auto* previous = new QShortcut(kPreviousEventKey, this);
    connect(previous, &QShortcut::activated, this, [this] { StepEvent(false); });
    // The list calls back with a group index and shows the returned text as that row's tip.
    m_groupList->SetRowToolTip([this](int group) { return GroupToolTip(group); });
}

// The map draws again by itself what it shows; the texts, which may be in
// another language by now, are renewed first so that the new page gets them.
void CMainWindow::LoadMapPage()
{
    if (!m_map)
        return;
    SendDriveTexts();
    m_map->LoadPage(m_mapChoice);
}

void CMainWindow::SendDriveTexts()
{
    if (!m_map)
        return;
    const auto text = [this](unsigned id) { return LocalizedText(id, m_settings); };
    const DrivePageTexts texts{text(IDS_NEAR_TITLE), text(IDS_NEAR_RADIUS), text(IDS_NEAR_NONE), text(IDS_NEAR_HINT),
                               text(IDS_MAP_FOLLOW),
                               QStringList{text(IDS_EVENT_BRAKING), text(IDS_EVENT_ACCELERATION),
                                           text(IDS_EVENT_CORNERING), text(IDS_EVENT_BUMP),
                                           text(IDS_EVENT_IMPACT)}};
    m_map->Presenter().ShowTexts(texts);
}

void CMainWindow::OnRouteClicked(int card, int file, int point, double fraction)
{
    if (const std::optional<FileMoment> moment = m_drive.RoutePointMoment(card, file, point, fraction))
        m_playback->PlayFileFrom(moment->file, moment->ms);
}

void CMainWindow::OnPlaceClicked(double latitude, double longitude, double radiusM)
{
    if (!m_map)
        return;
    const std::vector<PlaceHit> hits = m_drive.Near(latitude, longitude, radiusM);
    m_map->Presenter().ShowNearby(latitude, longitude, radiusM, m_drive.Card(), hits, m_library.Files());
}

void CMainWindow::StepEvent(bool forward)
{
    // A negative current file means nothing is playing, so there is no event to step from.
    const int file = m_library.CurrentFile();
    if (file < 0)
        return;
    // The step starts from the playing time within the current file; at the last or first event
    // StepEvent may return nothing, and playback stays put.
    if (const std::optional<FileMoment> moment = m_drive.StepEvent(file, m_playback->PlayingMs(), forward))
        m_playback->PlayFileFrom(moment->file, moment->ms);
}

void CMainWindow::AddEventStepActions(QMenu& menu)
{
    // Same condition as StepEvent, so the entries appear only when they can act; they show the
    // same keys as the shortcuts.
    if (m_library.CurrentFile() < 0)
        return;
    menu.addSeparator();
    menu.addAction(LocalizedText(IDS_NEXT_EVENT, m_settings), kNextEventKey, this, [this] { StepEvent(true); });
    menu.addAction(LocalizedText(IDS_PREVIOUS_EVENT, m_settings), kPreviousEventKey, this,
                   [this] { StepEvent(false); });
}

// In the unit the speed read-out shows, its speeds converted by its rule so
// that the top speed reads as the read-out did.
QString CMainWindow::GroupToolTip(int group)
{
    const TripFigures& trip = m_drive.GroupFigures(group);
    const bool metric = m_speed->IsMetric();
    const QString speedUnit = QString::fromStdString(SpeedUnitText(metric));
    // Distances are kept in km; for miles they are divided, so 16.09344 km reads "10.0 mi".
    const QString distance = metric ? QStringLiteral("%1 km").arg(trip.distanceKm, 0, 'f', 1)
                                    : QStringLiteral("%1 mi").arg(trip.distanceKm / kKmPerMile, 0, 'f', 1);
    // The top speed is cut to whole km/h before SpeedText converts it, and the padding is trimmed.
    const QString topSpeed =
        QString::fromStdString(SpeedText(static_cast<unsigned>(trip.topSpeedKmh), metric)).trimmed();
    const double averageSpeed = SpeedInUnit(trip.averageSpeedKmh, metric);
    const auto line = [this](unsigned id, const QString& value) {
        // Only the label is escaped; the values are numbers and units built here.
        return QStringLiteral("<b>%1</b>: %2").arg(LocalizedText(id, m_settings).toHtmlEscaped(), value);
    };
    return QStringList{line(IDS_TRIP_DISTANCE, distance),
                       line(IDS_TRIP_DRIVING_TIME, DurationText(trip.drivingMs)),
                       line(IDS_TRIP_TOP_SPEED, QStringLiteral("%1 %2").arg(topSpeed, speedUnit)),
                       line(IDS_TRIP_AVERAGE_SPEED, QStringLiteral("%1 %2").arg(averageSpeed, 0, 'f', 0).arg(speedUnit))}
        .join(QStringLiteral("<br>"));
}
