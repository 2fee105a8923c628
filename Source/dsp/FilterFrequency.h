#pragma once

#include <algorithm>

namespace vantrel
{
// Filters are unstable at and above half the sample rate, which the upper frequency ranges
// cross at rates below 40 kHz.
inline double clampBelowNyquist (double frequency, double sampleRate) noexcept
{
    return std::min (frequency, 0.499 * sampleRate);
}
} // namespace vantrel
