#pragma once

#include <cmath>

namespace vantrel
{
// The engine's decibel rule: anything at or below -100 dB is exact silence.
inline double decibelsToGain (double decibels) noexcept { return decibels > -100.0 ? std::pow (10.0, decibels / 20.0) : 0.0; }
} // namespace vantrel
