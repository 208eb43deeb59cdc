/*
 * Gives C++ callers two FFmpeg helpers: error codes as text, and opening a file into a handle that
 * closes itself, with its stream info read and the path named in each error.
 */
#include "export/Ffmpeg.h"

std::string AvErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

InputFile OpenMediaInput(const std::string& path, std::string& error)
{
    AVFormatContext* raw = nullptr;
    if (const int rc = avformat_open_input(&raw, path.c_str(), nullptr, nullptr); rc < 0) {
        error = path + ": " + AvErrorText(rc);
        return {};
    }
    // The handle takes ownership before the stream probe, so a failed probe still closes the file
    // on return.
    InputFile input(raw);
    if (const int rc = avformat_find_stream_info(raw, nullptr); rc < 0) {
        error = path + ": " + AvErrorText(rc);
        return {};
    }
    return input;
}
