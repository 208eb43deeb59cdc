#include "export/ComposeVideo.h"

// Stands in until the composing code lands, so the engine links and its
// callers see a clear refusal.
bool ComposeVideo(const ComposeJob&, const ComposeProgress&, std::stop_token, std::string& error)
{
    error = "the composed video is not built yet";
    return false;
}
