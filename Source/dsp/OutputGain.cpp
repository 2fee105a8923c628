/*
 * OutputGain.cpp: Applies the output gain to a block and returns the block's largest magnitude
 * after the gain. When the dB ramp has settled, the gain is a single multiply; while it is
 * ramping, it is applied sample by sample. A separate scan replaces non-finite samples with zero.
 */
#include "dsp/OutputGain.h"

#include "dsp/BlockPeak.h"
#include "dsp/Decibels.h"

#include <algorithm>
#include <cmath>

namespace vantrel
{
double OutputGain::process (juce::dsp::AudioBlock<double>& block) noexcept
{
    if (! smoother.isSmoothing())
    {
        const auto gain = decibelsToGain (smoother.getTargetValue());

        // At unity gain the multiply is skipped, so the samples pass through bit-exact.
        if (gain != 1.0)
            block.multiplyBy (gain);

        return peakMagnitude (block);
    }

    double peak = 0.0;

    for (size_t i = 0; i < block.getNumSamples(); ++i)
    {
        // The ramp takes one step per sample, shared by all channels, so the channels stay matched
        // in level.
        const auto gain = decibelsToGain (smoother.getNextValue());

        for (size_t channel = 0; channel < block.getNumChannels(); ++channel)
        {
            auto* samples = block.getChannelPointer (channel);
            samples[i] *= gain;
            peak = std::max (peak, std::abs (samples[i]));
        }
    }

    return peak;
}

bool OutputGain::silenceNonFiniteSamples (juce::dsp::AudioBlock<double>& block) noexcept
{
    bool found = false;

    for (size_t channel = 0; channel < block.getNumChannels(); ++channel)
    {
        auto* samples = block.getChannelPointer (channel);

        for (size_t i = 0; i < block.getNumSamples(); ++i)
        {
            // The scan continues past the first bad value so that every one in the block is
            // cleared.
            if (! std::isfinite (samples[i]))
            {
                samples[i] = 0.0;
                found = true;
            }
        }
    }

    return found;
}
} // namespace vantrel
