#pragma once

#include "dsp/StageUpdate.h"

#include <juce_dsp/juce_dsp.h>

#include <vector>

namespace vantrel
{
// Stereo spread at the host's rate: 0 % narrows to mono, 100 % leaves the signal as it is, and
// beyond 100 % a copy of the mid signal, delayed by about 6 ms, widens the side signal. On one
// channel only the widening acts. A block may be processed in pieces between beginBlock() and the
// next beginBlock(). Audio thread, apart from prepare.
class Spread
{
public:
    void prepare (double sampleRate);
    void reset() noexcept;
    void update (const StageUpdate& update) { update.follow (smoother, &ParameterSnapshot::spread); }

    // At a settled 100 % the stage is the identity for the whole block. (The mid and side arithmetic
    // can differ from the identity by one ulp, so a block keeps what it began with.)
    void beginBlock() noexcept { identityInBlock = ! smoother.isSmoothing() && smoother.getTargetValue() == 100.0; }
    void process (juce::dsp::AudioBlock<double>& piece) noexcept;

    bool isPrepared() const noexcept { return static_cast<int> (delayLine.size()) > delaySamples; }

    // Silence in gives silence out and changes nothing: no ramp runs, and the widening delay, if
    // it is heard, holds only silence.
    bool isAtRest() const noexcept;

private:
    LinearSmoother smoother; // percent
    std::vector<double> delayLine;
    int writePosition = 0;
    int delaySamples = 1;
    bool identityInBlock = true;
    mutable bool delayKnownSilent = true; // the delay line was seen to hold only zeros since it last ran
};
} // namespace vantrel
