#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

namespace vantrel
{
// A block peak in dB from -160; an infinite peak from a broken block reads as a very loud one
// rather than sticking the meter.
inline double peakToDecibels (double peak) noexcept
{
    return juce::jlimit (-160.0, 400.0, 20.0 * std::log10 (std::max (peak, 1.0e-12)));
}

// The meter's next level: it rises at once and falls exponentially. The fall's rate counts
// base-rate samples against the 8x oversampled rate, which makes its time constant 1.44 s.
inline double nextMeterLevelDb (double levelDb, double peakDb, int numSamples, double oversampledRate) noexcept
{
    auto next = peakDb;

    if (peakDb < levelDb)
        next = peakDb
               + (levelDb - peakDb)
                     * std::exp (-static_cast<double> (std::max (numSamples, 1)) / (0.18 * std::max (oversampledRate, 1.0)));

    return next < -159.999 ? -160.0 : next;
}
} // namespace vantrel
