#pragma once

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>

namespace vantrel
{
// The largest magnitude in a block. A NaN never wins the comparison, so it is passed over.
inline double peakMagnitude (const juce::dsp::AudioBlock<double>& block) noexcept
{
    double peak = 0.0;

    for (size_t channel = 0; channel < block.getNumChannels(); ++channel)
    {
        const auto* samples = block.getChannelPointer (channel);

        for (size_t i = 0; i < block.getNumSamples(); ++i)
            peak = std::max (peak, std::abs (samples[i]));
    }

    return peak;
}
} // namespace vantrel
