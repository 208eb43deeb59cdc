#include "media/GpmfPayload.h"

#include "media/LittleEndian.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr double kStandardGravity = 9.80665;  // m/s² per g
constexpr double kMetresPerSecondToKmh = 3.6;
constexpr std::int64_t kMsPerDay = 86'400'000;
// 2000-01-01 00:00 UTC, the origin of the day count in "GPS9".
constexpr std::int64_t kEpoch2000Ms = 946'684'800'000;
// GPMF nests only a few levels deep (DEVC/STRM/item); anything deeper is
// damage, and the bound keeps a hostile payload from exhausting the stack.
constexpr int kMaxDepth = 8;

// One key-length-value item: a four-character key, a type character, the
// size of one sample and the number of samples, then the samples padded to
// four bytes.
struct Item {
    char key[4] = {};
    char type = 0;
    std::size_t sampleSize = 0;
    std::size_t repeat = 0;
    const std::uint8_t* data = nullptr;

    bool Is(const char (&k)[5]) const { return std::memcmp(key, k, 4) == 0; }
    std::size_t DataSize() const { return sampleSize * repeat; }
};

std::size_t Padded(std::size_t n) { return (n + 3) / 4 * 4; }

// Reads the items of a nest in order; stops at the first header or data
// that would overrun the nest.
class ItemWalk {
public:
    ItemWalk(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool Next(Item& item)
    {
        if (size_ - pos_ < 8)
            return false;
        const std::uint8_t* h = data_ + pos_;
        std::memcpy(item.key, h, 4);
        item.type = static_cast<char>(h[4]);
        item.sampleSize = h[5];
        item.repeat = ReadU16BE(h + 6);
        item.data = h + 8;
        if (item.DataSize() > size_ - pos_ - 8) {
            overran_ = true;
            return false;
        }
        // The last item of a nest may leave out its padding.
        pos_ += 8 + std::min(Padded(item.DataSize()), size_ - pos_ - 8);
        return true;
    }
    bool Overran() const { return overran_; }
    bool AtEnd() const { return size_ - pos_ < 8; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    bool overran_ = false;
};

// Bytes of one value of a GPMF type; 0 for types that are not numbers.
std::size_t ValueSize(char type)
{
    switch (type) {
    case 'b': case 'B': return 1;
    case 's': case 'S': return 2;
    case 'l': case 'L': case 'f': case 'q': return 4;
    case 'd': case 'j': case 'J': case 'Q': return 8;
    default: return 0;
    }
}

double ReadValue(char type, const std::uint8_t* p)
{
    switch (type) {
    case 'b': return static_cast<std::int8_t>(p[0]);
    case 'B': return p[0];
    case 's': return static_cast<std::int16_t>(ReadU16BE(p));
    case 'S': return ReadU16BE(p);
    case 'l': return static_cast<std::int32_t>(ReadU32BE(p));
    case 'L': return ReadU32BE(p);
    case 'f': return std::bit_cast<float>(ReadU32BE(p));
    case 'q': return static_cast<std::int32_t>(ReadU32BE(p)) / 65536.0;
    case 'd': return std::bit_cast<double>(ReadU64BE(p));
    case 'j': return static_cast<double>(static_cast<std::int64_t>(ReadU64BE(p)));
    case 'J': return static_cast<double>(ReadU64BE(p));
    case 'Q': return static_cast<double>(static_cast<std::int64_t>(ReadU64BE(p))) / 4294967296.0;
    default: return 0;
    }
}

// The layout of one sample: a type character per value. A plain item
// repeats its own type; a '?' item takes the stream's "TYPE".
bool SampleLayout(const Item& item, std::string_view structType, std::string& layout)
{
    layout.clear();
    if (item.type == '?') {
        std::size_t bytes = 0;
        for (const char t : structType) {
            if (ValueSize(t) == 0)
                return false;  // arrays, strings and nested types carry no readings we use
            bytes += ValueSize(t);
            layout += t;
        }
        return !layout.empty() && bytes == item.sampleSize;
    }
    const std::size_t valueSize = ValueSize(item.type);
    if (valueSize == 0 || item.sampleSize == 0 || item.sampleSize % valueSize != 0)
        return false;
    layout.assign(item.sampleSize / valueSize, item.type);
    return true;
}

// The readings of one item, sample by sample, each value divided by its scale.
class ScaledSamples {
public:
    // False when the scales cannot apply to the layout: one divisor for all
    // values, or one per value; a divisor of zero (or below) is damage.
    bool Init(const Item& item, std::string_view structType, const std::vector<double>& scales)
    {
        item_ = item;
        if (!SampleLayout(item, structType, layout_))
            return false;
        if (scales.size() != 1 && scales.size() != layout_.size())
            return false;
        for (const double s : scales) {
            if (!(s > 0) || !std::isfinite(s))
                return false;
        }
        scales_ = scales;
        return true;
    }
    std::size_t Count() const { return item_.repeat; }
    std::size_t Values() const { return layout_.size(); }
    // The values of sample `i`; false when one is not a finite number.
    bool Sample(std::size_t i, double* out) const
    {
        const std::uint8_t* p = item_.data + i * item_.sampleSize;
        for (std::size_t v = 0; v < layout_.size(); ++v) {
            out[v] = ReadValue(layout_[v], p) / scales_[scales_.size() == 1 ? 0 : v];
            if (!std::isfinite(out[v]))
                return false;
            p += ValueSize(layout_[v]);
        }
        return true;
    }

private:
    Item item_;
    std::string layout_;
    std::vector<double> scales_;
};

// "yymmddhhmmss.sss" in UTC (years 2000 to 2099), as ms since 1970.
std::optional<std::int64_t> ParseGpsuTime(const Item& item)
{
    if ((item.type != 'U' && item.type != 'c') || item.DataSize() < 16)
        return std::nullopt;
    const auto* t = reinterpret_cast<const char*>(item.data);
    int f[6];
    for (int i = 0; i < 6; ++i) {
        const char hi = t[2 * i];
        const char lo = t[2 * i + 1];
        if (hi < '0' || hi > '9' || lo < '0' || lo > '9')
            return std::nullopt;
        f[i] = (hi - '0') * 10 + (lo - '0');
    }
    int ms = 0;
    if (t[12] == '.') {
        for (int i = 13; i < 16; ++i) {
            if (t[i] < '0' || t[i] > '9')
                return std::nullopt;
            ms = ms * 10 + (t[i] - '0');
        }
    }
    using namespace std::chrono;
    const year_month_day date{year{2000 + f[0]}, month{static_cast<unsigned>(f[1])}, day{static_cast<unsigned>(f[2])}};
    if (!date.ok() || f[3] > 23 || f[4] > 59 || f[5] > 60)
        return std::nullopt;
    const std::int64_t days = sys_days{date}.time_since_epoch().count();
    return days * kMsPerDay + ((f[3] * 60 + f[4]) * 60 + f[5]) * 1000 + ms;
}

std::optional<std::int64_t> FirstInteger(const Item& item)
{
    const std::size_t size = ValueSize(item.type);
    if (size == 0 || item.DataSize() < size || item.type == 'f' || item.type == 'd')
        return std::nullopt;
    // An unsigned 64-bit value may lie beyond what the result can hold.
    const double value = ReadValue(item.type, item.data);
    constexpr double kLimit = 0x1p63;
    if (!(value >= -kLimit && value < kLimit))
        return std::nullopt;
    return static_cast<std::int64_t>(value);
}

// The position of sample `i` of `count` spread over the payload.
std::int64_t SampleTime(const GpmfPayloadTime& time, std::size_t i, std::size_t count)
{
    return time.startMs + time.durationMs * static_cast<std::int64_t>(i) / static_cast<std::int64_t>(count);
}

// What a stream says about its GPS readings wherever it says it: the
// receiver's time of the payload's first fix ("GPSU") and its fix ("GPSF").
struct GpsContext {
    std::optional<std::int64_t> utcMs;
    std::optional<std::int64_t> fixMode;
};

GpsContext ReadGpsContext(const std::uint8_t* data, std::size_t size)
{
    GpsContext context;
    ItemWalk walk(data, size);
    for (Item item; walk.Next(item);) {
        if (item.Is("GPSU"))
            context.utcMs = ParseGpsuTime(item);
        else if (item.Is("GPSF"))
            context.fixMode = FirstInteger(item);
    }
    return context;
}

// Accelerometer axes as stored: "ORIN" names them in order, a lower-case
// letter for an axis that points the other way ("YxZ": Y, -X, Z). Without
// it the order of the first cameras that wrote the stream holds: Z, X, Y.
struct AxisOrder {
    int axis[3] = {2, 0, 1};
    double sign[3] = {1, 1, 1};

    bool Parse(const Item& item)
    {
        if (item.type != 'c' || item.DataSize() < 3)
            return false;
        AxisOrder order;
        bool seen[3] = {};
        for (int i = 0; i < 3; ++i) {
            const char c = static_cast<char>(item.data[i]);
            const int a = c >= 'X' && c <= 'Z' ? c - 'X' : c >= 'x' && c <= 'z' ? c - 'x' : -1;
            if (a < 0 || seen[a])
                return false;
            seen[a] = true;
            order.axis[i] = a;
            order.sign[i] = c >= 'x' ? -1 : 1;
        }
        *this = order;
        return true;
    }
};

// Both GPS layouts start with latitude, longitude, altitude and 2D speed.
void SetPosition(GpsFix& fix, const double* v)
{
    fix.latitude = v[0];
    fix.longitude = v[1];
    fix.altitude = v[2];
    fix.speedKmh = v[3] * kMetresPerSecondToKmh;
}

void AppendGps5(const ScaledSamples& samples, const GpsContext& context, const GpmfPayloadTime& time,
                std::vector<GpsFix>& out)
{
    if (samples.Values() != 5)
        return;
    // Without "GPSF" a position of exactly 0, 0 is the receiver's empty record.
    const std::int64_t firstMs = SampleTime(time, 0, samples.Count());
    double v[5];
    for (std::size_t i = 0; i < samples.Count(); ++i) {
        if (!samples.Sample(i, v))
            continue;
        GpsFix fix;
        fix.timeMs = SampleTime(time, i, samples.Count());
        if (context.utcMs)
            fix.utcMs = *context.utcMs + (fix.timeMs - firstMs);
        fix.fix = context.fixMode ? *context.fixMode >= 2 : (v[0] != 0 || v[1] != 0);
        if (fix.fix)
            SetPosition(fix, v);
        out.push_back(fix);
    }
}

// lat, lon, alt, 2D speed, 3D speed, days since 2000, seconds since
// midnight, dilution of precision, fix: each fix carries its own time.
void AppendGps9(const ScaledSamples& samples, const GpmfPayloadTime& time, std::vector<GpsFix>& out)
{
    if (samples.Values() != 9)
        return;
    double v[9];
    for (std::size_t i = 0; i < samples.Count(); ++i) {
        if (!samples.Sample(i, v))
            continue;
        GpsFix fix;
        fix.timeMs = SampleTime(time, i, samples.Count());
        // A day count beyond a few centuries is no date.
        if (v[5] >= 0 && v[5] < 100'000 && v[6] >= 0 && v[6] <= 86'401)
            fix.utcMs = kEpoch2000Ms + static_cast<std::int64_t>(v[5]) * kMsPerDay + std::llround(v[6] * 1000);
        fix.fix = v[8] >= 2;
        if (fix.fix)
            SetPosition(fix, v);
        out.push_back(fix);
    }
}

void AppendAccl(const ScaledSamples& samples, const AxisOrder& order, const GpmfPayloadTime& time,
                std::vector<Acceleration>& out)
{
    if (samples.Values() != 3)
        return;
    double v[3];
    for (std::size_t i = 0; i < samples.Count(); ++i) {
        if (!samples.Sample(i, v))
            continue;
        double g[3] = {};
        for (int c = 0; c < 3; ++c)
            g[order.axis[c]] = order.sign[c] * v[c] / kStandardGravity;
        out.push_back({SampleTime(time, i, samples.Count()), g[0], g[1], g[2]});
    }
}

struct StreamReadings {
    std::vector<GpsFix> gps5;
    std::vector<GpsFix> gps9;
    std::vector<Acceleration> accelerations;
};

// One "STRM": its properties ("SCAL", "TYPE", "ORIN") apply to the items
// that follow them in the stream.
bool DecodeStream(const std::uint8_t* data, std::size_t size, const GpmfPayloadTime& time, StreamReadings& out)
{
    const GpsContext context = ReadGpsContext(data, size);
    std::vector<double> scales{1.0};
    std::string structType;
    AxisOrder order;
    ItemWalk walk(data, size);
    for (Item item; walk.Next(item);) {
        if (item.Is("SCAL")) {
            scales.clear();
            const std::size_t valueSize = ValueSize(item.type);
            for (std::size_t i = 0; valueSize != 0 && i < item.DataSize() / valueSize; ++i)
                scales.push_back(ReadValue(item.type, item.data + i * valueSize));
        } else if (item.Is("TYPE")) {
            structType.assign(reinterpret_cast<const char*>(item.data), item.DataSize());
            structType.resize(std::strlen(structType.c_str()));  // may end in NUL padding
        } else if (item.Is("ORIN")) {
            order.Parse(item);
        } else if (item.Is("GPS5") || item.Is("GPS9") || item.Is("ACCL")) {
            ScaledSamples samples;
            if (item.repeat == 0 || !samples.Init(item, structType, scales))
                continue;
            if (item.Is("GPS5"))
                AppendGps5(samples, context, time, out.gps5);
            else if (item.Is("GPS9"))
                AppendGps9(samples, time, out.gps9);
            else
                AppendAccl(samples, order, time, out.accelerations);
        }
    }
    return !walk.Overran();
}

bool DecodeNest(const std::uint8_t* data, std::size_t size, const GpmfPayloadTime& time, int depth,
                StreamReadings& out)
{
    if (depth > kMaxDepth)
        return false;
    bool whole = true;
    ItemWalk walk(data, size);
    for (Item item; walk.Next(item);) {
        if (item.type != 0)
            continue;
        if (item.Is("STRM"))
            whole = DecodeStream(item.data, item.DataSize(), time, out) && whole;
        else
            whole = DecodeNest(item.data, item.DataSize(), time, depth + 1, out) && whole;
    }
    return whole && !walk.Overran();
}

} // namespace

bool DecodeGpmfPayload(const std::uint8_t* data, std::size_t size, const GpmfPayloadTime& time, GpmfReadings& out)
{
    StreamReadings readings;
    const bool whole = DecodeNest(data, size, time, 0, readings);
    // Cameras that write both GPS streams write the same fixes twice; the
    // newer one carries each fix's own time and fix.
    const std::vector<GpsFix>& fixes = readings.gps9.empty() ? readings.gps5 : readings.gps9;
    out.fixes.insert(out.fixes.end(), fixes.begin(), fixes.end());
    out.accelerations.insert(out.accelerations.end(), readings.accelerations.begin(), readings.accelerations.end());
    return whole;
}
