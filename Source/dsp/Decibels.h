#pragma once

#include <cmath>

namespace vantrel
{
// The engine's decibel rule: 10^(dB / 20), and exact silence at or below a floor (-100 dB unless
// said otherwise). JUCE's own conversion multiplies by 0.05, which rounds differently from the
// division the chain's sound was fixed with.
inline double decibelsToGain (double decibels, double silenceAtOrBelowDb = -100.0) noexcept
{
    return decibels > silenceAtOrBelowDb ? std::pow (10.0, decibels / 20.0) : 0.0;
}
} // namespace vantrel
