/*
 * Keeps the map's picture as the page calls that drew it, sorted by the function name before the
 * first parenthesis. Record replaces or extends the kept calls of each kind, and ForEachCall
 * replays them on a fresh page.
 */
#include "map/CMapDrawing.h"

namespace {

// A call with no parenthesis yields an empty name, which matches no kind, so Record ignores it.
std::string_view FunctionName(std::string_view call)
{
    const std::size_t open = call.find('(');
    return open == std::string_view::npos ? std::string_view() : call.substr(0, open);
}

} // namespace

void CMapDrawing::Record(std::string_view call)
{
    const std::string_view name = FunctionName(call);
    if (name == "drive_texts") {
        texts = call;
    } else if (name == "drive_clear") {
        // Kept as the drive's first call: it names the card the routes belong to.
        drive.assign(1, std::string(call));
        eventMarks.clear();
        currentFile.clear();
    } else if (name == "drive_route") {
        drive.emplace_back(call);
    } else if (name == "event_marks") {
        eventMarks = call;
    } else if (name == "drive_current") {
        currentFile = call;
    } else if (name == "path_delete") {
        planned.clear();
    } else if (name == "path_plot") {
        planned.emplace_back(call);
    } else if (name == "pathdrived_delete") {
        driven.clear();
    } else if (name == "pathdrived_plot") {
        driven.emplace_back(call);
    } else if (name == "movpos") {
        // A move both adds its point to the driven route and becomes the vehicle's place; a later
        // pathdrived_delete empties the route but leaves the vehicle.
        driven.emplace_back(call);
        vehicle = call;
    }
}

void CMapDrawing::ForEachCall(const std::function<void(std::string_view)>& draw) const
{
    if (!texts.empty())
        draw(texts);
    for (const std::string& call : drive)
        draw(call);
    for (const std::string* call : {&eventMarks, &currentFile})
        if (!call->empty())
            draw(*call);
    for (const std::string& call : planned)
        draw(call);
    // The vehicle moves with the point it adds to the driven route, which
    // is then drawn anew.
    if (!vehicle.empty()) {
        draw(vehicle);
        // The replayed move adds a point that this delete removes, so the driven route is rebuilt
        // only from the kept calls, this move among them.
        draw("pathdrived_delete()");
    }
    for (const std::string& call : driven)
        draw(call);
}
