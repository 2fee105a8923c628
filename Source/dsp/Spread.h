#pragma once

#include "dsp/StageUpdate.h"

#include <juce_dsp/juce_dsp.h>

#include <vector>

namespace vantrel
{
// Stereo spread at the host's rate: 0 % narrows to mono, 100 % leaves the signal as it is, and
// beyond 100 % a copy of the mid signal, delayed by about 6 ms, widens the side signal. On one
// channel only the widening acts. Audio thread, apart from prepare.
class Spread
{
public:
    void prepare (double sampleRate, int maxBlockSize);
    void reset() noexcept;
    void update (const StageUpdate& update) { update.follow (smoother, &ParameterSnapshot::spread); }
    void process (juce::dsp::AudioBlock<double>& block) noexcept;

    bool isPrepared() const noexcept { return static_cast<int> (delayLine.size()) > delaySamples; }

private:
    LinearSmoother smoother; // percent
    std::vector<double> delayLine;
    int writePosition = 0;
    int delaySamples = 1;
};
} // namespace vantrel
