/*
 * Hashes a file with FFmpeg's SHA-256 in 1 MiB reads and spells the 32-byte digest as lower-case
 * hex, two digits per byte with the high nibble first. Returns nullopt when the file cannot be
 * opened, the hasher cannot be made, or a read fails.
 */
#include "export/FileSha256.h"

extern "C" {
#include <libavutil/mem.h>
#include <libavutil/sha.h>
}

#include <fstream>
#include <memory>
#include <vector>

std::optional<std::string> FileSha256(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    const std::unique_ptr<AVSHA, decltype(&av_free)> sha(av_sha_alloc(), &av_free);
    if (!sha || av_sha_init(sha.get(), 256) < 0)
        return std::nullopt;
    std::vector<char> buffer(1 << 20);
    // The last read is short and ends the loop; gcount still gives its bytes, so they are hashed.
    // An empty file gives one zero-length update.
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        av_sha_update(sha.get(), reinterpret_cast<const std::uint8_t*>(buffer.data()),
                      static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad())
        return std::nullopt;
    std::uint8_t digest[32];
    av_sha_final(sha.get(), digest);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t b : digest) {
        text += kHex[b >> 4];
        text += kHex[b & 15];
    }
    return text;
}
