// The folder scan of a full card against its floor: a bare walk that makes
// only the system calls any scan of the card must make, with as little work
// as it can between them. The scan's cost over the floor is the library's
// own work per file (walk bookkeeping, names, parser, result records).
//
// Figures are CPU time of the process (user + system), so that a busy
// machine slows both alike; BM_ScanOverFloor runs the two in turns, so that
// the ratio compares runs made under the same load.
#include "CardFolders.h"

#include "support/CardRecordingWriter.h"
#include "support/ParseFile.h"
#include "support/TempFolder.h"

#include "library/ScanRecordings.h"
#include "media/CZel3gpParser.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace fixtures;

namespace {

// 2,000 recordings of realistic size in 20 folders: four top folders, each
// the top of a chain of five, as a camera that files by day and hour.
class CFloorCard {
public:
    static constexpr int kFiles = 2000;

    CFloorCard()
    {
        const std::vector<std::string> folders = MakeCardFolders(root.Path());
        for (int i = 0; i < kFiles; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "/FILE%04d.MOV", i);
            paths.push_back(root / folders[static_cast<std::size_t>(i % 20)] + name);
            WriteCardRecording(paths.back());
        }
    }

    TempFolder root;
    std::vector<std::string> paths;
};

CFloorCard& Card()
{
    static CFloorCard card;
    return card;
}

std::uint32_t Be32(const std::uint8_t* b)
{
    return static_cast<std::uint32_t>(b[0]) << 24 | static_cast<std::uint32_t>(b[1]) << 16 |
           static_cast<std::uint32_t>(b[2]) << 8 | b[3];
}

// The floor. Per folder: open, list, close. Per file: open, one status
// (size, read-only mark and regular-file check belong to the result), the
// reads that fetch the boxes a parse looks at, close. The reads go through a
// 4 KiB window as the parser's do, so that both fetch the same bytes in the
// same number of reads; nothing is decoded beyond the box headers that say
// where to read next.
class CFloorScan {
public:
    void Run(const std::string& root)
    {
        const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0)
            Folder(fd);
    }

    std::uint64_t files = 0;
    std::uint64_t reads = 0;

private:
    // Takes ownership of `fd`.
    void Folder(int fd)
    {
        DIR* dir = ::fdopendir(fd);
        if (!dir) {
            ::close(fd);
            return;
        }
        while (const dirent* d = ::readdir(dir)) {
            if (d->d_name[0] == '.')
                continue;
            if (d->d_type == DT_DIR) {
                const int child = ::openat(fd, d->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                if (child >= 0)
                    Folder(child);
            } else if (d->d_type == DT_REG) {
                File(fd, d->d_name);
            }
        }
        ::closedir(dir);
    }

    void File(int dirFd, const char* name)
    {
        file_ = ::openat(dirFd, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (file_ < 0)
            return;
        struct stat st {};
        if (::fstat(file_, &st) == 0 && S_ISREG(st.st_mode)) {
            length_ = static_cast<std::uint64_t>(st.st_size);
            windowLength_ = 0;
            WalkBoxes();
            ++files;
        }
        ::close(file_);
    }

    // The top-level boxes and the children of "moov": the first child's
    // window also holds the track headers that give duration and picture
    // size; a rate box and the first GPS record are read for their values.
    void WalkBoxes()
    {
        std::uint64_t p = 0;
        while (p < length_ && Fetch(p, 8)) {
            const std::uint8_t* header = window_ + (p - windowStart_);
            const std::uint64_t size = Be32(header);
            if (size < 8)
                return;
            const std::uint64_t payload = p + 8;
            if (std::equal(header + 4, header + 8, "moov")) {
                p = payload;
                continue;
            }
            if (std::equal(header + 4, header + 8, "gps0"))
                Fetch(payload, 32);
            else if (std::equal(header + 4, header + 8, "gpsa") || std::equal(header + 4, header + 8, "gsea"))
                Fetch(payload, 4);
            p += size;
        }
    }

    // Makes bytes [offset, offset + count) available in the window.
    bool Fetch(std::uint64_t offset, std::uint64_t count)
    {
        if (offset >= windowStart_ && offset + count <= windowStart_ + windowLength_)
            return true;
        const ssize_t n = ::pread(file_, window_, sizeof window_, static_cast<off_t>(offset));
        ++reads;
        windowStart_ = offset;
        windowLength_ = n > 0 ? static_cast<std::uint64_t>(n) : 0;
        return windowLength_ >= count;
    }

    int file_ = -1;
    std::uint64_t length_ = 0;
    std::uint8_t window_[4096];
    std::uint64_t windowStart_ = 0;
    std::uint64_t windowLength_ = 0;
};

double CpuSeconds()
{
    timespec t {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void Floor(benchmark::State& state, CFloorScan& floor)
{
    floor.Run(Card().root.Path());
    if (floor.files != CFloorCard::kFiles)
        state.SkipWithError("the floor did not reach every recording");
}

void Scan(benchmark::State& state)
{
    const ScanResult result = ScanRecordings(Card().root.Path(), {}, {}, {});
    if (result.files.size() != CFloorCard::kFiles ||
        std::any_of(result.files.begin(), result.files.end(), [](const RecordingFile& f) { return f.damaged; }))
        state.SkipWithError("a recording did not scan");
}

// System reads the parser makes per recording of the card.
double ParserReadsPerFile()
{
    std::uint64_t reads = 0;
    for (const std::string& path : Card().paths) {
        VideoFileInfo info;
        CZel3gpParser parser;
        parser.SetInfoTarget(&info);
        parser.Parse(path);
        reads += parser.SystemReads();
    }
    return static_cast<double>(reads) / CFloorCard::kFiles;
}

void BM_ScanFloor(benchmark::State& state)
{
    Card();
    CFloorScan floor;
    for (auto _ : state) {
        floor = {};
        Floor(state, floor);
    }
    state.counters["reads/file"] = static_cast<double>(floor.reads) / CFloorCard::kFiles;
    state.counters["cpu/file"] = benchmark::Counter(static_cast<double>(state.iterations() * CFloorCard::kFiles),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ScanRecordings(benchmark::State& state)
{
    UseTimeZone("UTC");
    Card();
    for (auto _ : state)
        Scan(state);
    state.counters["reads/file"] = ParserReadsPerFile();
    state.counters["cpu/file"] = benchmark::Counter(static_cast<double>(state.iterations() * CFloorCard::kFiles),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The two in turns; "ratio" is the scan's CPU time over the floor's.
void BM_ScanOverFloor(benchmark::State& state)
{
    UseTimeZone("UTC");
    Card();
    double floorSeconds = 0;
    double scanSeconds = 0;
    for (auto _ : state) {
        CFloorScan floor;
        const double start = CpuSeconds();
        Floor(state, floor);
        const double between = CpuSeconds();
        Scan(state);
        scanSeconds += CpuSeconds() - between;
        floorSeconds += between - start;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["floor_ms"] = floorSeconds / n * 1e3;
    state.counters["scan_ms"] = scanSeconds / n * 1e3;
    state.counters["ratio"] = scanSeconds / floorSeconds;
}

} // namespace

BENCHMARK(BM_ScanFloor)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_ScanRecordings)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_ScanOverFloor)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(2.0);
