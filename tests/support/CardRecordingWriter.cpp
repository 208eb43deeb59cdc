/*
 * Builds a minute-long MOV at its full size while writing only its two ends. Its opening is ftyp
 * and a hand-made mdat header, and the moov and telemetry boxes are written just past the 120 MiB
 * mdat body. The body is never written, so the file system can leave it as a hole.
 */
#include "support/CardRecordingWriter.h"

#include "support/MovWriter.h"
#include "support/TelemetryBytes.h"

#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace fixtures {

namespace {

// 120 << 20 is 125,829,120 bytes, so the mdat size field holds 8 + 125,829,120 = 125,829,128,
// which fits its 32-bit field.
constexpr std::uint64_t kVideoBytes = 120ull << 20;  // a minute of 1080p

// Writes at an absolute offset without moving through the bytes in between, which is what leaves
// the unwritten range sparse; any partial write throws.
void WriteAt(int fd, std::uint64_t offset, const Bytes& bytes)
{
    if (::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset)) != static_cast<ssize_t>(bytes.size()))
        throw std::runtime_error("short write");
}

} // namespace

void WriteCardRecording(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot create " + path);
    Bytes head = MovBytes({Ftyp()});
    // The mdat header is written by hand rather than as a Box so that its payload never has to
    // exist in memory; the size counts the 8 header bytes.
    PutBE(head, 8 + kVideoBytes, 4);
    PutText(head, "mdat");
    WriteAt(fd, 0, head);
    std::vector<GpsSample> records(600, Fix(2503.5, 12130.0, 60, 90));
    // Only the first of the 600 identical fixes carries a date.
    records[0] = Dated(records[0], 2012, 5, 6, 10, 20, 30);
    std::vector<GSensorSample> samples(600, GSensorSample{1, 2, 90});
    // The sample tables a real moov carries; the parser must step over them.
    const Box stbl = Container("stbl", {Stsd({SampleEntry("avc1", 1920, 1080)}), Leaf("stsz", Bytes(7200, 0)),
                                        Leaf("stco", Bytes(7200, 0))});
    const Box trak = Container("trak", {Leaf("tkhd", Bytes(84, 0)),
                                        Container("mdia", {Mdhd(600, 36000), Container("minf", {stbl})})});
    // The tail starts exactly where the declared mdat ends: the header length plus kVideoBytes.
    WriteAt(fd, head.size() + kVideoBytes,
            MovBytes({Moov({Leaf("mvhd", Bytes(100, 0)), trak, Container("trak", {Leaf("tkhd", Bytes(84, 0))})}),
                      GpsRateBox(10), GpsBox(GpsPayload(records)), GSensorRateBox(10),
                      GSensorBox(GSensorPayload(samples))}));
    ::close(fd);
}

} // namespace fixtures
