/*
 * Turns the export command's words into an ExportArguments and converts its time texts into
 * milliseconds from a group's start. ParseExportArguments takes the first word that does not start
 * with '-' as PATH and hands every other word to ParseOption. ParseOption may consume the
 * following word as a value by advancing the shared index.
 */
#include "cli/ExportArguments.h"

#include "media/LocalTime.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

bool ParseOption(const Arguments& args, std::size_t& i, ExportArguments& out)
{
    const std::string& a = args[i];
    // Flags without a value are checked first; any other option fails when it is the last word.
    const bool hasValue = i + 1 < args.size();
    if (a == "--lossless")
        out.lossless = true;
    else if (a == "--overwrite")
        out.overwrite = true;
    else if (!hasValue)
        return false;
    else if (a == "--from")
        out.from = args[++i];
    else if (a == "--to")
        out.to = args[++i];
    else if (a == "-o")
        out.out = args[++i];
    else if (a == "--event") {
        const std::string& n = args[++i];
        const auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), out.event);
        // The whole text must be a number above zero, so "2x" and "0" are refused.
        return ec == std::errc() && end == n.data() + n.size() && out.event > 0;
    } else if (a == "--compose") {
        const std::string& layout = args[++i];
        if (layout == "pip")
            out.compose = ComposeLayout::PictureInPicture;
        else if (layout == "side")
            out.compose = ComposeLayout::SideBySide;
        else
            return false;
    } else
        return false;
    return true;
}

} // namespace

std::optional<ExportArguments> ParseExportArguments(const Arguments& args)
{
    ExportArguments out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A second bare word goes to ParseOption, which rejects it as unexpected.
        if (!args[i].starts_with('-') && out.path.empty())
            out.path = args[i];
        else if (!ParseOption(args, i, out)) {
            std::fprintf(stderr, "tavrel-cli: export: unexpected or incomplete argument %s\n", args[i].c_str());
            return std::nullopt;
        }
    }
    // --event stands in for both --from and --to; if they are given too, they later override the
    // event's window.
    if (out.path.empty() || (out.event == 0 && (out.from.empty() || out.to.empty()))) {
        std::fputs("tavrel-cli: export: PATH and --from and --to (or --event) are needed\n", stderr);
        return std::nullopt;
    }
    return out;
}

std::optional<std::int64_t> GroupTimeMs(const std::string& text, std::int64_t groupStart)
{
    double seconds = 0;
    // Plain seconds are tried first: "12.5" gives 12 500 ms, rounded to the nearest millisecond.
    if (const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
        ec == std::errc() && end == text.data() + text.size() && std::isfinite(seconds))
        return static_cast<std::int64_t>(std::llround(seconds * 1000));
    int hour = 0, minute = 0, second = 0;
    char extra = 0;
    // A clock time needs a known group start. Exactly three fields must match, so trailing text
    // such as "10:01:30x" fills extra and is refused.
    if (groupStart == 0 || std::sscanf(text.c_str(), "%d:%d:%d%c", &hour, &minute, &second, &extra) != 3)
        return std::nullopt;
    LocalDateTime t = EpochToLocalTime(groupStart);
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    if (!t.InRange())
        return std::nullopt;
    const auto epoch = LocalTimeToEpoch(t);
    if (!epoch)
        return std::nullopt;
    // A clock time before the start lands on the next day. With a 23:50:00 start, 00:10:00 gives
    // -85 200 000 ms; adding a day gives 1 200 000 ms.
    const std::int64_t ms = (*epoch - groupStart) * 1000;
    return ms < 0 ? ms + 86'400'000 : ms;
}
