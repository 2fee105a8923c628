#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <atomic>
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

// Raises a value that a reader takes by exchange, never lowering it, so that no peak between
// two reads is lost.
inline void raiseToAtLeast (std::atomic<float>& value, float candidate) noexcept
{
    auto current = value.load();

    while (candidate > current && ! value.compare_exchange_weak (current, candidate))
    {
    }
}

// A level meter handed from the audio thread to the editor, in dB from -160.
struct LevelMeterState
{
    double smoothedDb = -160.0;             // audio thread only
    std::atomic<float> levelDb { -160.0f }; // published level
    std::atomic<float> peakDb { -160.0f };  // raised by the audio thread, taken by the editor

    void reset() noexcept
    {
        smoothedDb = -160.0;
        levelDb = -160.0f;
        peakDb = -160.0f;
    }

    // Audio thread: a block's peak, its length at the host's rate, and the rate the fall counts at.
    void publish (double peak, int numSamples, double oversampledRate) noexcept
    {
        const auto blockPeakDb = peakToDecibels (peak);
        smoothedDb = nextMeterLevelDb (smoothedDb, blockPeakDb, numSamples, oversampledRate);
        levelDb.store (static_cast<float> (smoothedDb));
        raiseToAtLeast (peakDb, static_cast<float> (blockPeakDb));
    }

    // Editor: the largest block peak since the last call.
    float takePeakDb() noexcept { return peakDb.exchange (-160.0f); }
};
} // namespace vantrel
