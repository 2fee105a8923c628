/*
 * Narrows or widens the stereo image by a smoothed percentage, rebuilding each sample from its mid
 * and side parts. prepare sizes a delay line of about 20 ms at the host's rate, and the delay line
 * adds a delayed copy of the mid signal to the side signal only above 100 %. beginBlock fixes for
 * the whole block whether processing is skipped, and isAtRest keeps a cached result of its scan of
 * the delay line.
 */
#include "dsp/Spread.h"

#include <algorithm>
#include <cmath>

namespace vantrel
{
void Spread::prepare (double sampleRate)
{
    smoother.reset (sampleRate, 0.05);
    // The delay is at least one sample; at 48000 Hz it is 288 samples.
    delaySamples = std::max (1, static_cast<int> (std::round (0.006 * sampleRate)));
    // The two extra slots keep the line longer than the delay; at 48000 Hz the line holds 962
    // samples.
    delayLine.assign (static_cast<size_t> (std::ceil (0.02 * sampleRate)) + 2, 0.0);
    writePosition = 0;
}

void Spread::reset() noexcept
{
    std::fill (delayLine.begin(), delayLine.end(), 0.0);
    writePosition = 0;
    delayKnownSilent = true;
}

bool Spread::isAtRest() const noexcept
{
    if (smoother.isSmoothing())
        return false;

    // Up to 100 % the delay is neither heard nor written.
    if (smoother.getTargetValue() <= 100.0)
        return true;

    // The line is scanned only after process has run since the last scan, and the result is cached
    // in the mutable flag.
    if (! delayKnownSilent)
        delayKnownSilent = std::all_of (delayLine.begin(), delayLine.end(), [] (double x) { return x == 0.0; });

    return delayKnownSilent;
}

void Spread::process (juce::dsp::AudioBlock<double>& block) noexcept
{
    if (identityInBlock)
        return;

    // Any processing may write into the line, so the cached silence no longer holds.
    delayKnownSilent = false;

    auto* left = block.getChannelPointer (0);
    auto* right = block.getNumChannels() >= 2 ? block.getChannelPointer (1) : nullptr;
    auto* delay = delayLine.data();
    const auto delayLength = static_cast<int> (delayLine.size());

    for (size_t i = 0; i < block.getNumSamples(); ++i)
    {
        // For example, 150 % gives width 1.5, sideGain 1 and extra 0.5. At 50 % the side is halved
        // and extra is 0.
        const auto width = juce::jlimit (0.0, 2.0, smoother.getNextValue() / 100.0);
        const auto sideGain = std::min (width, 1.0);
        const auto extra = std::min (std::max (width - 1.0, 0.0), 1.0);

        const auto l = left[i];
        const auto r = right != nullptr ? right[i] : l;
        const auto mid = (l + r) * 0.5;
        auto side = (l - r) * 0.5 * sideGain;

        // The delay line only runs while it is heard, so below 100 % it keeps what it held.
        if (extra > 0.0)
        {
            delay[writePosition] = mid;
            // The current mid is written first, then the value delaySamples behind it is read,
            // with the index wrapping around the ring.
            const auto delayed = delay[(writePosition + delayLength - delaySamples) % delayLength];
            writePosition = (writePosition + 1) % delayLength;
            side += delayed * 0.5 * extra;
        }

        left[i] = mid + side;

        if (right != nullptr)
            right[i] = mid - side;
    }
}
} // namespace vantrel
