/*
 * Holds one G-sensor reading as three signed bytes and converts between that byte form and g.
 */
#pragma once

#include <cstddef>
#include <cstdint>

// One stored three-axis G-sensor sample: three signed bytes, 1/90 g each.
struct GSensorSample {
    static constexpr std::size_t kSize = 3;
    static constexpr double kUnitsPerG = 90.0;

    std::int8_t x = 0;
    std::int8_t y = 0;
    std::int8_t z = 0;

    // Reads kSize bytes, as Encode writes them; the caller must supply at least that many.
    static GSensorSample Decode(const std::uint8_t* bytes)
    {
        return {static_cast<std::int8_t>(bytes[0]), static_cast<std::int8_t>(bytes[1]),
                static_cast<std::int8_t>(bytes[2])};
    }
    void Encode(std::uint8_t* bytes) const
    {
        bytes[0] = static_cast<std::uint8_t>(x);
        bytes[1] = static_cast<std::uint8_t>(y);
        bytes[2] = static_cast<std::uint8_t>(z);
    }
    // A stored 45 is 0.5 g; the byte's range spans about -1.42 to 1.41 g.
    static double ToG(std::int8_t value) { return value / kUnitsPerG; }
};
