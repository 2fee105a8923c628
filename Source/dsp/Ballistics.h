#pragma once

#include <cmath>

namespace vantrel
{
// The per-sample factor of a one-pole smoother with the given time constant: each sample moves
// the value towards its target by (1 - factor) of the remaining distance. Ours, not JUCE's
// SmoothedValue: that one ramps over a fixed number of steps and has no separate rise and fall.
inline double smoothingFactor (double milliseconds, double sampleRate) noexcept
{
    return std::exp (-1.0 / (milliseconds * sampleRate * 0.001));
}

// One step of such a smoother, with separate factors for rising and falling values.
inline double smoothTowards (double value, double target, double risingFactor, double fallingFactor) noexcept
{
    return target + (value - target) * (target > value ? risingFactor : fallingFactor);
}
} // namespace vantrel
