#pragma once

#include "export/ExportRequest.h"
#include "support/TempFolder.h"

#include <string>
#include <vector>

// A small card made with the ffmpeg command line: three recordings of 4 s
// each, front (DCIM/MOVIEF, H.264 + AAC) and rear (DCIM/MOVIER, H.264 with
// B-frames, whose decode order differs from their display order, + PCM, running 0.2 s past the picture as camera sound does), 320 x 180 at
// 10 frames a second with a key frame every second,
// started at 10:00:00, 10:00:04 and 10:00:08 on the camera's clock (TZ
// Europe/Berlin). Each carries the camera's telemetry: one GPS record a
// second whose speed tells where it is (10 x recording + second: 0..3,
// 10..13, 20..23 km/h), and ten G-sensor samples a second: small ones but
// for one knock of 1.1 g at 6 s, the group's only G-force event.
class ExportCard {
public:
    static constexpr int kRecordings = 3;
    static constexpr std::int64_t kRecordingMs = 4000;
    static constexpr std::int64_t kKeyFrameMs = 1000;

    ExportCard();
    const std::string& Root() const { return folder.Path(); }
    // Makes a recording's front picture 160 x 90, as after a change of the camera's settings.
    void ShrinkFront(int recording);
    std::string FrontPath(int recording) const;
    std::string RearPath(int recording) const;
    // The group's recordings as the export takes them, read from the card.
    std::vector<ExportRecording> Recordings() const;

private:
    fixtures::TempFolder folder;
};

// Speed stored in the GPS record at a group time (whole seconds).
inline int SpeedAt(std::int64_t groupMs)
{
    return static_cast<int>(groupMs / ExportCard::kRecordingMs * 10 + groupMs % ExportCard::kRecordingMs / 1000);
}

// The media tools' view of a file.
double ProbeDurationSeconds(const std::string& path);
double ProbeVideoSeconds(const std::string& path);
// A lossless clip of [fromMs, toMs) starts at the key frame at or before
// the start and ends with the frame that shows the end (with B-frames a few
// more follow): its length is the range's within one key-frame interval.
void ExpectClipLength(const std::string& path, std::int64_t fromMs, std::int64_t toMs);
std::string ProbeStreamTypes(const std::string& path);  // "video,audio"
// What `ffmpeg -v error` says while decoding the whole file; empty when clean.
std::string DecodeErrors(const std::string& path);
// Runs a shell command and gives its standard output.
std::string CommandOutput(const std::string& command);
