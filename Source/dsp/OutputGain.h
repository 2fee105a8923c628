#pragma once

#include "dsp/StageUpdate.h"

#include <juce_dsp/juce_dsp.h>

namespace vantrel
{
// The last stage: the output gain, ramped in dB at the host's rate. Audio thread, apart from prepare.
class OutputGain
{
public:
    void prepare (double sampleRate) { smoother.reset (sampleRate, 0.04); }
    void update (const StageUpdate& update) { update.follow (smoother, &ParameterSnapshot::outputGain); }

    // Returns the largest magnitude of the output.
    double process (juce::dsp::AudioBlock<double>& block) noexcept;

    bool isAtRest() const noexcept { return ! smoother.isSmoothing(); }

    // Sets every NaN or infinity in the block to 0; true when there was one. Such a value, from the
    // host or from a filter it poisoned, would otherwise stay in the chain's memories for good.
    static bool silenceNonFiniteSamples (juce::dsp::AudioBlock<double>& block) noexcept;

private:
    LinearSmoother smoother; // dB
};
} // namespace vantrel
