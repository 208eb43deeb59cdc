// Probing a card of Novatek recordings: 2,000 one-minute recordings shaped as
// the cameras write them (a 120 MB "mdat" with one 32 KiB freeGPS block per
// second, then "moov"), sparse so that the disk holds only what is read.
// Compare reads/file with BM_ProbeCard (the same card of the first family):
// the index costs at most one read more. Without an index the blocks are
// searched for: the cost depends on where the first one lies, and a file
// without any pays the whole bounded search.
#include "ProbeFiles.h"

#include "support/MovWriter.h"
#include "support/NovatekWriter.h"
#include "support/TempFolder.h"

#include "media/CZel3gpParser.h"
#include "media/ReadTelemetry.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

using namespace fixtures;

namespace {

constexpr int kFiles = 2000;
// Only a block's values are written; its padding stays a hole.
constexpr std::size_t kBlockBytesWritten = 512;

void WriteAt(int fd, std::uint64_t offset, const Bytes& bytes)
{
    if (::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset)) != static_cast<ssize_t>(bytes.size()))
        throw std::runtime_error("short write");
}

struct Shape {
    std::uint64_t bytesPerSecond = 2ull << 20;  // 1080p; blocks lie this far apart
    bool index = true;
    std::uint64_t firstBlock = 0;  // bytes of video before the first block
    int seconds = 60;
    bool blocks = true;            // false: a recording without telemetry
};

// ftyp, "mdat" with the blocks, then "moov" as a real one: the sample
// tables of the video track, and the index when the camera writes one.
void WriteRecording(const std::string& path, const Shape& shape)
{
    const int fd = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
    Bytes head = MovBytes({Ftyp()});
    const std::uint64_t videoBytes = shape.bytesPerSecond * static_cast<std::uint64_t>(shape.seconds);
    // An hour needs the 64-bit size field.
    const bool large = videoBytes + 8 > UINT32_MAX;
    PutBE(head, large ? 1 : videoBytes + 8, 4);
    PutText(head, "mdat");
    if (large)
        PutBE(head, videoBytes + 16, 8);
    WriteAt(fd, 0, head);
    Bytes index;
    PutBE(index, 0, 4);
    PutBE(index, static_cast<std::uint64_t>(shape.seconds), 4);
    NovatekPoint point;
    point.latitude = 48.1;
    point.longitude = 11.5;
    point.speedKmh = 80;
    for (int s = 0; shape.blocks && s < shape.seconds; ++s) {
        const std::uint64_t at = (head.size() + shape.firstBlock + static_cast<std::uint64_t>(s) * shape.bytesPerSecond + 0x7fff) / 0x8000 * 0x8000;
        point.minute = s / 60;
        point.second = s % 60;
        Bytes block = NovatekBlock(shape.index ? NovatekLayout::Classic : NovatekLayout::ClassicFound, point);
        block.resize(kBlockBytesWritten);
        WriteAt(fd, at, block);
        PutBE(index, at, 4);
        PutBE(index, kNovatekBlockSize, 4);
    }
    const Box stbl = Container("stbl", {Stsd({SampleEntry("avc1", 1920, 1080)}), Leaf("stsz", Bytes(7200, 0)),
                                        Leaf("stco", Bytes(7200, 0))});
    const Box trak = Container("trak", {Leaf("tkhd", Bytes(84, 0)),
                                        Container("mdia", {Mdhd(600, 600u * static_cast<unsigned>(shape.seconds)),
                                                           Container("minf", {stbl})})});
    std::vector<Box> moov = {Leaf("mvhd", Bytes(100, 0)), trak, Container("trak", {Leaf("tkhd", Bytes(84, 0))})};
    if (shape.index && shape.blocks)
        moov.push_back(Leaf("gps ", index));
    WriteAt(fd, head.size() + videoBytes, MovBytes({Moov(moov)}));
    ::close(fd);
}

std::vector<std::string> WriteCard(const TempFolder& card, const Shape& shape, int files)
{
    std::vector<std::string> paths;
    for (int i = 0; i < files; ++i) {
        paths.push_back(card / ("2021_0612_1430" + std::to_string(1000 + i) + "_F.MP4"));
        WriteRecording(paths.back(), shape);
    }
    return paths;
}

void ProbeCard(benchmark::State& state, const Shape& shape, TelemetryFamily expected)
{
    TempFolder card;
    const std::vector<std::string> paths = WriteCard(card, shape, kFiles);
    ProbeFiles(state, paths, expected);
}

void BM_ProbeNovatekCardIndexed(benchmark::State& state) { ProbeCard(state, Shape{}, TelemetryFamily::Novatek); }

// Without an index, the first block 0, 1024 or 2000 KiB into "mdat" (the
// search ends at 2 MiB).
void BM_ProbeNovatekCardSearched(benchmark::State& state)
{
    Shape shape;
    shape.index = false;
    shape.firstBlock = static_cast<std::uint64_t>(state.range(0)) << 10;
    ProbeCard(state, shape, TelemetryFamily::Novatek);
}

// A recording with no telemetry at all pays the whole bounded search.
void BM_ProbePlainMp4Card(benchmark::State& state)
{
    Shape shape;
    shape.blocks = false;
    ProbeCard(state, shape, TelemetryFamily::None);
}

// The track of an hour of recording, read as the player reads it when the
// recording opens: through the index, and searched for. At 1 MiB a second,
// so that an hour stays below the 4 GiB the index's 32-bit offsets reach.
void BM_DecodeNovatekHour(benchmark::State& state)
{
    TempFolder folder;
    Shape shape;
    shape.seconds = 3600;
    shape.bytesPerSecond = 1ull << 20;
    shape.index = state.range(0) != 0;
    const std::string path = WriteCard(folder, shape, 1).front();
    VideoFileInfo info;
    CZel3gpParser parser;
    parser.SetInfoTarget(&info);
    if (parser.Parse(path) != 0 || info.family != TelemetryFamily::Novatek)
        state.SkipWithError("the recording did not parse");
    std::size_t fixes = 0;
    for (auto _ : state) {
        const Telemetry t = ReadTelemetry(path, info);
        fixes = t.fixes.size();
        benchmark::DoNotOptimize(t);
    }
    state.counters["fixes"] = static_cast<double>(fixes);
    if (fixes != 3600)
        state.SkipWithError("not every second was decoded");
}

} // namespace

BENCHMARK(BM_ProbeNovatekCardIndexed)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_ProbeNovatekCardSearched)->Arg(0)->Arg(1024)->Arg(2000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_ProbePlainMp4Card)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_DecodeNovatekHour)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
