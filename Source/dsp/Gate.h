#pragma once

#include "dsp/Ballistics.h"
#include "dsp/StereoPair.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cstddef>

namespace vantrel
{
struct GateChannelState
{
    double envelope = 0.0;   // detector level, linear amplitude
    double gain = 0.0;       // 0 (closed) to 1 (open)
    int holdSamplesLeft = 0; // samples the gate stays open after the envelope fell below the closing threshold
    bool open = false;
};

// The gate's constants for one block. They are derived from the base sample rate although the
// gate runs on the 8x oversampled signal, so its real-time constants are an eighth of the
// nominal ones (a 0.5 ms detector attack, a 5.6 ms hold, a 20 ms close).
struct GateSettings
{
    double openThreshold = 0.0;
    double closeThreshold = 0.0; // 4 dB below the opening threshold
    int holdSamples = 1;
    double envelopeAttack = 0.0;
    double envelopeRelease = 0.0;
    double gainOpening = 0.0;
    double gainClosing = 0.0;

    static GateSettings make (double thresholdDb, double baseSampleRate) noexcept;
};

// Starts a channel in the state its block's peak implies, instead of fading in from closed.
void seedGate (GateChannelState& state, double blockPeak, const GateSettings& settings) noexcept;

// One channel through the gate.
void runGate (GateChannelState& state, double* samples, size_t numSamples, const GateSettings& settings) noexcept;

// The gate's steps for one or two channels, sample by sample, with the state held locally between
// construction and store(). The two channels' recursions are independent, so the processor runs
// them side by side.
class GateSteps
{
public:
    GateSteps (GateChannelState* channels, size_t numChannels, const GateSettings& settings) noexcept;

    StereoPair step (StereoPair sample) noexcept
    {
        const auto left = stepChannel (states[0], sample.left());
        return StereoPair::of (left, numChannels > 1 ? stepChannel (states[1], sample.right()) : 0.0);
    }

    void store() noexcept;

private:
    struct ChannelState
    {
        double envelope, gain;
        int hold;
        bool open;
    };

    double stepChannel (ChannelState& state, double sample) const noexcept
    {
        const auto level = std::abs (sample);
        state.envelope = smoothTowards (state.envelope, level, settings.envelopeAttack, settings.envelopeRelease);

        if (state.open)
        {
            // Above the closing threshold the hold restarts; below it, it runs down, then closes.
            const auto aboveClose = state.envelope >= settings.closeThreshold;
            state.open = aboveClose || state.hold > 0;
            state.hold = aboveClose ? settings.holdSamples : state.hold - (state.hold > 0 ? 1 : 0);
        }
        else if (state.envelope >= settings.openThreshold)
        {
            state.open = true;
            state.hold = settings.holdSamples;
        }

        const auto target = state.open ? 1.0 : 0.0;
        state.gain = smoothTowards (state.gain, target, settings.gainOpening, settings.gainClosing);
        state.gain = (! state.open && state.gain < 1.0e-9) ? 0.0 : state.gain;
        return sample * state.gain;
    }

    GateChannelState* channels;
    size_t numChannels;
    GateSettings settings;
    ChannelState states[2];
};

// The noise gate of one or two channels, each with its own detector (no stereo link). It seeds
// itself from the peak of the first block it runs on after being switched on or reset.
class Gate
{
public:
    void prepare (int numChannels) noexcept;
    void reset() noexcept;

    // A block with the gate switched off: the next block it runs on seeds it again.
    void skipBlock() noexcept { seeded = false; }

    bool isSeeded() const noexcept { return seeded; }

    // Seeds each channel from the peak of its first block (its oversampled signal).
    void seed (const std::array<double, 2>& blockPeaks, const GateSettings& settings) noexcept;

    // Gates a block, or a piece of one, after the gate has been seeded.
    void process (juce::dsp::AudioBlock<double>& block, const GateSettings& settings) noexcept;

    // Seeded, closed and silent: silence in leaves it as it is.
    bool isClosedAndSettled() const noexcept;

    // For a caller that runs the steps itself, sample by sample.
    GateSteps lanes (const GateSettings& settings) noexcept { return { channels.data(), numChannels, settings }; }

private:
    std::array<GateChannelState, 2> channels {};
    size_t numChannels = 0;
    bool seeded = false;
};
} // namespace vantrel
