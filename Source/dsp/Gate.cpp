#include "dsp/Gate.h"

#include "dsp/Ballistics.h"
#include "dsp/BlockPeak.h"
#include "dsp/Decibels.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

namespace vantrel
{
GateSettings GateSettings::make (double thresholdDb, double baseSampleRate) noexcept
{
    const auto rate = std::max (baseSampleRate, 1.0);
    const auto hold = juce::roundToInt (45.0 * rate * 0.001);

    GateSettings s;
    s.openThreshold = decibelsToGain (thresholdDb, -200.0);
    s.closeThreshold = decibelsToGain (thresholdDb - 4.0, -200.0);
    s.holdSamples = hold < 2 ? 1 : hold;
    s.envelopeAttack = smoothingFactor (4.0, rate);
    s.envelopeRelease = smoothingFactor (80.0, rate);
    s.gainOpening = smoothingFactor (6.0, rate);
    s.gainClosing = smoothingFactor (160.0, rate);
    return s;
}

void seedGate (GateChannelState& state, double blockPeak, const GateSettings& settings) noexcept
{
    state.envelope = blockPeak;
    state.open = blockPeak >= settings.openThreshold;
    state.gain = state.open ? 1.0 : 0.0;
    state.holdSamplesLeft = state.open ? settings.holdSamples : 0;
}

void runGate (GateChannelState& state, double* samples, size_t numSamples, const GateSettings& settings) noexcept
{
    auto envelope = state.envelope;
    auto gain = state.gain;
    auto hold = state.holdSamplesLeft;
    auto open = state.open;

    for (size_t i = 0; i < numSamples; ++i)
    {
        const auto level = std::abs (samples[i]);
        envelope = smoothTowards (envelope, level, settings.envelopeAttack, settings.envelopeRelease);

        if (open)
        {
            // Above the closing threshold the hold restarts; below it, it runs down, then closes.
            const auto aboveClose = envelope >= settings.closeThreshold;
            open = aboveClose || hold > 0;
            hold = aboveClose ? settings.holdSamples : hold - (hold > 0 ? 1 : 0);
        }
        else if (envelope >= settings.openThreshold)
        {
            open = true;
            hold = settings.holdSamples;
        }

        const auto target = open ? 1.0 : 0.0;
        gain = smoothTowards (gain, target, settings.gainOpening, settings.gainClosing);
        gain = (! open && gain < 1.0e-9) ? 0.0 : gain;
        samples[i] *= gain;
    }

    state.envelope = envelope;
    state.gain = gain;
    state.holdSamplesLeft = hold;
    state.open = open;
}

void Gate::prepare (int numChannelsToUse) noexcept
{
    numChannels = std::min (static_cast<size_t> (std::max (numChannelsToUse, 0)), channels.size());
    reset();
}

void Gate::reset() noexcept
{
    channels.fill ({});
    seeded = false;
}

void Gate::process (juce::dsp::AudioBlock<double>& block, double thresholdDb, double baseSampleRate) noexcept
{
    const auto n = std::min (numChannels, block.getNumChannels());

    if (n == 0 || block.getNumSamples() == 0)
        return;

    const auto settings = GateSettings::make (thresholdDb, baseSampleRate);

    if (! seeded)
    {
        for (size_t channel = 0; channel < n; ++channel)
            seedGate (channels[channel], peakMagnitude (block.getSingleChannelBlock (channel)), settings);

        seeded = true;
    }

    for (size_t channel = 0; channel < n; ++channel)
        runGate (channels[channel], block.getChannelPointer (channel), block.getNumSamples(), settings);
}
} // namespace vantrel
