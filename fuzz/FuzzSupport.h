// Shared pieces of the fuzz targets: a reader that turns fuzz bytes into values, and the check
// that stops the run on a broken invariant. Builds with libFuzzer and with the plain replay driver.
#pragma once

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string_view>

/// Stops at once, naming the broken invariant, so that libFuzzer keeps the input as a finding and
/// the corpus replay fails.
#define FUZZ_CHECK(condition)                                                                       \
    do {                                                                                            \
        if (!(condition)) {                                                                         \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition); \
            std::fflush(stderr);                                                                    \
            __builtin_trap();                                                                       \
        }                                                                                           \
    } while (false)

/// Reads values from the front of the fuzz bytes; once they run out, every value is 0. Each value
/// is read in one sequence of bytes, so the fuzzer and the replay driver decode alike.
class CFuzzBytes {
public:
    CFuzzBytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool Empty() const { return m_size == 0; }

    std::uint8_t Byte()
    {
        if (m_size == 0)
            return 0;
        const std::uint8_t byte = *m_data;
        ++m_data;
        --m_size;
        return byte;
    }

    /// The next sizeof(T) bytes as they are (zeros where the input ends).
    template <typename T>
    T Raw()
    {
        unsigned char bytes[sizeof(T)] = {};
        for (unsigned char& b : bytes)
            b = Byte();
        T value;
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }

    /// Any 32-bit integer, with the counts and slots that matter to the plan table made likely.
    std::int32_t Int32()
    {
        static constexpr std::int32_t kTable[] = {
            0, 1, -1, 2, 11, 12, 13, 120, 180, 240, 300, 358, 359, 360, 361, 362, 1000, -360, -361,
            std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min(),
            std::numeric_limits<std::int32_t>::max() - 1, std::numeric_limits<std::int32_t>::min() + 1,
        };
        switch (Byte() % 4) {
        case 0:
            return Raw<std::int32_t>();
        case 1:
            return static_cast<std::int8_t>(Byte());
        case 2:
            return kTable[Byte() % std::size(kTable)];
        default: {
            // -511 to 511: terms, slots and months around the table's size.
            const std::uint8_t signAndHigh = Byte();
            const int magnitude = Byte() + (signAndHigh & 1) * 256;
            return (signAndHigh & 2) ? -magnitude : magnitude;
        }
        }
    }

    /// Any double, NaNs and infinities included, with amounts and rates of real plans made likely.
    double Double()
    {
        static constexpr double kTable[] = {
            0.0, -0.0, 1.0, -1.0, 0.5, 3.0, 4.9, 6.0, 10.0, 12.0, 20.0, 30.0, 90.0, 100.0, 120.0,
            1200.0, -1200.0, -2400.0, 1e6, 1e-12, 1e-300, 5e-324, 1e300, DBL_MAX, -DBL_MAX,
            std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
            std::numeric_limits<double>::quiet_NaN(),
        };
        switch (Byte() % 4) {
        case 0:
            return Raw<double>();
        case 1:
            return Raw<std::int32_t>() / 100.0;
        case 2:
            return kTable[Byte() % std::size(kTable)];
        default:
            return Raw<std::int16_t>() / 10.0;
        }
    }

    /// What is left, as text.
    std::string_view Rest()
    {
        const std::string_view rest(reinterpret_cast<const char*>(m_data), m_size);
        m_data += m_size;
        m_size = 0;
        return rest;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
};

/// The same bits: NaNs equal themselves and 0.0 differs from -0.0.
inline bool SameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}
