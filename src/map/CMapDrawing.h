#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// What the map shows, kept as the calls that drew it. A page load starts
// empty, and the routes and marks come from different owners (the playing
// recording's track, the drive around it), so the map view keeps the
// picture itself and draws it again on every new page.
//
// Kept: the page's texts, the drive (its routes, event marks and playing
// file since the last drive_clear), the planned route since the last
// path_delete, the driven route since the last pathdrived_delete and the
// vehicle where it was last moved (emptying the driven route leaves it
// there). Anything else (a popup, a view) belongs to the page it was made on.
class CMapDrawing {
public:
    void Record(std::string_view call);

    // The calls that draw the kept picture on an empty page, in an order the
    // page takes: texts before the marks that show them, the routes last.
    void ForEachCall(const std::function<void(std::string_view)>& draw) const;

private:
    std::string texts;
    std::vector<std::string> drive;
    std::string eventMarks;
    std::string currentFile;
    std::vector<std::string> planned;
    std::vector<std::string> driven;
    std::string vehicle;
};
