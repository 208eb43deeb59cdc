/*
 * Caches, per loaded card, what is read from the library's recordings: a place index, G-force
 * events and trip figures per group, and the group the map shows. Every public reader first calls
 * Refresh. Refresh hashes the file list and, when the hash differs from the last one, drops all
 * caches and counts the card number up. Callers hand that number back, so moments picked on an
 * older card's drawing are refused. ShowCurrentFile gives the playing file's event times to the
 * curve view and, when its group changed, gives the group's routes and event marks to the map.
 */
#include "library/CDriveExplorer.h"

#include "library/ICurveView.h"
#include "library/IMapView.h"
#include "library/CRecordingLibrary.h"

#include <algorithm>
#include <cmath>

namespace {

// Pressing "next" again right after a jump must reach the following event,
// and "previous" must not return to the one just jumped to.
constexpr std::int64_t kStepSlackMs = 1000;

// FNV-1a over what identifies the recordings of the library and their order.
std::uint64_t CardSignature(const std::vector<RecordingFile>& files)
{
    // The terminating null of each string is hashed too, so moving characters between root,
    // subfolder and name still changes the signature.
    std::uint64_t hash = 14695981039346656037ull;
    const auto add = [&](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i)
            hash = (hash ^ bytes[i]) * 1099511628211ull;
    };
    for (const RecordingFile& f : files) {
        for (const std::string* part : {&f.root, &f.subfolder, &f.name})
            add(part->c_str(), part->size() + 1);
        add(&f.info.startTime, sizeof f.info.startTime);
        add(&f.info.fileSize, sizeof f.info.fileSize);
    }
    return hash ^ files.size();
}

} // namespace

void CDriveExplorer::Refresh()
{
    const std::uint64_t signature = CardSignature(library.Files());
    if (signature == cardSignature)
        return;
    // Invalidate leaves card and cardSignature untouched; only this path counts the card up.
    Invalidate();
    cardSignature = signature;
    ++card;
}

int CDriveExplorer::Card()
{
    Refresh();
    return card;
}

void CDriveExplorer::Attach(IMapView* mapView, ICurveView* curveView)
{
    map = mapView;
    curve = curveView;
}

void CDriveExplorer::SetThresholds(const GForceThresholds& t, const GForceAxes& a)
{
    thresholds = t;
    axes = a;
    // Events depend on the thresholds and axes, so they must be read again; trip figures do not,
    // and they stay. Resetting shownGroup makes the next ShowCurrentFile redraw the map's event
    // marks.
    events.clear();
    shownGroup = -1;
}

void CDriveExplorer::Invalidate()
{
    index.Clear();
    indexBuilt = false;
    events.clear();
    figures.clear();
    shownGroup = -1;
}

const CPlaceIndex& CDriveExplorer::Index()
{
    Refresh();
    if (!indexBuilt) {
        index.Build(library.Files());
        indexBuilt = true;
    }
    return index;
}

std::vector<PlaceHit> CDriveExplorer::Near(double latitude, double longitude, double radiusM)
{
    return Index().Near(latitude, longitude, radiusM);
}

std::optional<FileMoment> CDriveExplorer::RoutePointMoment(int cardNumber, int file, int point, double fraction)
{
    if (cardNumber != Card())
        return std::nullopt;
    // Route point i is fix i of the file, the same numbering RouteOf draws.
    const std::span<const PlaceFix> fixes = Index().Fixes(file);
    if (point < 0 || static_cast<std::size_t>(point) >= fixes.size())
        return std::nullopt;
    const auto at = static_cast<std::size_t>(point);
    const std::int64_t from = fixes[at].ms;
    // The time between two fixes is interpolated: fixes at 4000 and 5000 ms with fraction 0.25
    // give 4250. The last point has no successor, so any fraction gives its own time.
    const std::int64_t to = at + 1 < fixes.size() ? fixes[at + 1].ms : from;
    const double share = std::clamp(fraction, 0.0, 1.0);
    return FileMoment{file, from + std::llround(static_cast<double>(to - from) * share)};
}

std::optional<FileMoment> CDriveExplorer::CardMoment(int cardNumber, int file, std::int64_t ms)
{
    if (cardNumber != Card() || file < 0 || static_cast<std::size_t>(file) >= library.Files().size() || ms < 0)
        return std::nullopt;
    return FileMoment{file, ms};
}

int CDriveExplorer::GroupOf(int file) const
{
    const std::vector<GroupMember>& members = library.Members();
    if (file < 0 || static_cast<std::size_t>(file) >= members.size())
        return -1;
    return members[static_cast<std::size_t>(file)].group;
}

const std::vector<DriveEvent>& CDriveExplorer::GroupEvents(int group)
{
    Refresh();
    // The entry is created on the first request, even for an unknown group, which then stays
    // empty; later calls return it without reading again. References into the map stay valid until
    // Invalidate or SetThresholds clears it.
    auto [it, added] = events.try_emplace(group);
    if (!added || group < 0 || static_cast<std::size_t>(group) >= library.Groups().size())
        return it->second;
    const RecordingGroup& g = library.Groups()[static_cast<std::size_t>(group)];
    for (int file = g.firstFile; file < g.firstFile + g.fileCount; ++file) {
        const RecordingFile& recording = library.Files()[static_cast<std::size_t>(file)];
        for (const PlacedGForceEvent& p : RecordingGForceEvents(recording, thresholds, axes))
            it->second.push_back({file, p});
    }
    return it->second;
}

const TripFigures& CDriveExplorer::GroupFigures(int group)
{
    Refresh();
    auto [it, added] = figures.try_emplace(group);
    if (added && group >= 0 && static_cast<std::size_t>(group) < library.Groups().size()) {
        const RecordingGroup& g = library.Groups()[static_cast<std::size_t>(group)];
        it->second = GroupTripFigures(library.Files(), g.firstFile, g.fileCount);
    }
    return it->second;
}

std::optional<FileMoment> CDriveExplorer::StepEvent(int file, std::int64_t ms, bool forward)
{
    const std::vector<DriveEvent>& all = GroupEvents(GroupOf(file));
    // Playback starts kEventLeadMs before the event, but never before the recording's start.
    const auto startOf = [](const DriveEvent& e) {
        return FileMoment{e.file, std::max<std::int64_t>(e.placed.event.ms - kEventLeadMs, 0)};
    };
    // Events are in file order and, within a file, in time order.
    const auto after = [&](const FileMoment& m) {
        // At ms 10000 going forward, an event starting at 12000 is taken because it lies beyond
        // 11000. Pressed again at 12000, that same start is not beyond 13000, so the following
        // event is chosen; going back from 12000, it is not below 11000 and is skipped.
        return m.file > file || (m.file == file && m.ms > ms + kStepSlackMs);
    };
    const auto before = [&](const FileMoment& m) {
        return m.file < file || (m.file == file && m.ms < ms - kStepSlackMs);
    };
    if (forward) {
        for (const DriveEvent& e : all)
            if (after(startOf(e)))
                return startOf(e);
    } else {
        for (auto e = all.rbegin(); e != all.rend(); ++e)
            if (before(startOf(*e)))
                return startOf(*e);
    }
    return std::nullopt;
}

void CDriveExplorer::ShowCurrentFile()
{
    Refresh();
    const int file = library.CurrentFile();
    const int group = GroupOf(file);
    if (group < 0)
        return;
    if (curve) {
        std::vector<int> times;
        for (const DriveEvent& e : GroupEvents(group))
            if (e.file == file)
                times.push_back(static_cast<int>(e.placed.event.ms));
        curve->SetEventMarks(times);
    }
    if (!map)
        return;
    if (group != shownGroup)
        DrawGroup(group);
    map->MarkPlayingFile(file);
}

void CDriveExplorer::DrawGroup(int group)
{
    // Set before drawing, so ShowCurrentFile redraws only when the playing file's group differs.
    shownGroup = group;
    const RecordingGroup& g = library.Groups()[static_cast<std::size_t>(group)];
    std::vector<FileRoute> routes;
    for (int file = g.firstFile; file < g.firstFile + g.fileCount; ++file)
        routes.push_back(RouteOf(file));
    // The card number goes with the routes so that a later click can be checked against Card().
    map->ShowDrive(card, routes);

    std::vector<EventMark> marks;
    for (const DriveEvent& e : GroupEvents(group))
        if (e.placed.position)
            marks.push_back({*e.placed.position, e.placed.event.kind});
    map->ShowEventMarks(marks);
}

FileRoute CDriveExplorer::RouteOf(int file)
{
    FileRoute route{file, {}};
    for (const PlaceFix& f : Index().Fixes(file))
        route.points.push_back({f.LatitudeDegrees(), f.LongitudeDegrees()});
    return route;
}
