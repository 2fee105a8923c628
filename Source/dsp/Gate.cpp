/*
 * Gate.cpp: Derives the gate's constants for a block from the threshold and the base rate, seeds
 * each channel from its block peak, and runs the samples through GateSteps. GateSteps copies each
 * channel's state in when it is constructed, steps that local copy sample by sample, and writes it
 * back in store(). Gate::process and runGate both take this path, so store() must come after the
 * last step or the block's state changes are lost. The seeded flag keeps isClosedAndSettled()
 * false until a seed has happened.
 */
#include "dsp/Gate.h"

#include "dsp/Ballistics.h"
#include "dsp/Decibels.h"
#include "dsp/StereoFilters.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

namespace vantrel
{
GateSettings GateSettings::make (double thresholdDb, double baseSampleRate) noexcept
{
    // The rate is floored at 1 so that the smoothing factors and the hold are never derived from a
    // zero or negative rate.
    const auto rate = std::max (baseSampleRate, 1.0);
    // The 45 ms hold in samples: at 48 kHz, 45 × 48000 × 0.001 = 2160.
    const auto hold = juce::roundToInt (45.0 * rate * 0.001);

    GateSettings s;
    s.openThreshold = decibelsToGain (thresholdDb, -200.0);
    // Closing 4 dB below the opening threshold gives hysteresis, so a level that hovers near the
    // threshold does not chatter.
    s.closeThreshold = decibelsToGain (thresholdDb - 4.0, -200.0);
    // A hold that rounds to 0 or 1, or is negative, becomes 1.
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
    // A peak at or above the opening threshold starts the channel fully open with a full hold; any
    // other peak starts it shut at zero gain.
    state.open = blockPeak >= settings.openThreshold;
    state.gain = state.open ? 1.0 : 0.0;
    state.holdSamplesLeft = state.open ? settings.holdSamples : 0;
}

void runGate (GateChannelState& state, double* samples, size_t numSamples, const GateSettings& settings) noexcept
{
    GateSteps steps (&state, 1, settings);

    for (size_t i = 0; i < numSamples; ++i)
        samples[i] = steps.step (StereoPair::of (samples[i], 0.0)).left();

    steps.store();
}

void Gate::prepare (int numChannelsToUse) noexcept
{
    // Clamped to the range 0 to 2, the number of channel states.
    numChannels = std::min (static_cast<size_t> (std::max (numChannelsToUse, 0)), channels.size());
    reset();
}

void Gate::reset() noexcept
{
    channels.fill ({});
    seeded = false;
}

void Gate::seed (const std::array<double, 2>& blockPeaks, const GateSettings& settings) noexcept
{
    for (size_t channel = 0; channel < numChannels; ++channel)
        seedGate (channels[channel], blockPeaks[channel], settings);

    seeded = true;
}

GateSteps::GateSteps (GateChannelState* channelsToUse, size_t numChannelsToUse, const GateSettings& settingsToUse) noexcept
    : channels (channelsToUse)
    , numChannels (numChannelsToUse)
    , settings (settingsToUse)
{
    for (size_t channel = 0; channel < 2; ++channel)
    {
        // A lane past numChannels starts from zeroed state; store() never writes it back.
        const auto state = channel < numChannels ? channels[channel] : GateChannelState {};
        states[channel] = { state.envelope, state.gain, state.holdSamplesLeft, state.open };
    }
}

void GateSteps::store() noexcept
{
    for (size_t channel = 0; channel < numChannels; ++channel)
        channels[channel] = { states[channel].envelope, states[channel].gain, states[channel].hold, states[channel].open };
}

void Gate::process (juce::dsp::AudioBlock<double>& block, const GateSettings& settings) noexcept
{
    // With no channels to gate, the state is left untouched.
    const auto n = std::min (numChannels, block.getNumChannels());

    if (n == 0)
        return;

    const StereoLanes samples (block);
    GateSteps gate (channels.data(), n, settings);

    for (size_t i = 0; i < block.getNumSamples(); ++i)
        samples.store (i, gate.step (samples.load (i)));

    gate.store();
}

bool Gate::isClosedAndSettled() const noexcept
{
    if (! seeded)
        return false;

    for (size_t channel = 0; channel < numChannels; ++channel)
    {
        const auto& state = channels[channel];

        // The test is for exact zero. Gain snaps to 0 once the gate is closed and below 1e-9, but
        // the envelope has to reach 0.0 on its own.
        if (state.open || state.gain != 0.0 || state.envelope != 0.0)
            return false;
    }

    return true;
}
} // namespace vantrel
