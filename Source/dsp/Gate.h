#pragma once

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

void runGate (GateChannelState& state, double* samples, size_t numSamples, const GateSettings& settings) noexcept;

// The noise gate of one or two channels, each with its own detector (no stereo link). It seeds
// itself from the peak of the first block it runs on after being switched on or reset.
class Gate
{
public:
    void prepare (int numChannels) noexcept;
    void reset() noexcept;

    // A block with the gate switched off: the next block it runs on seeds it again.
    void skipBlock() noexcept { seeded = false; }

    void process (juce::dsp::AudioBlock<double>& block, double thresholdDb, double baseSampleRate) noexcept;

private:
    std::array<GateChannelState, 2> channels {};
    size_t numChannels = 0;
    bool seeded = false;
};
} // namespace vantrel
