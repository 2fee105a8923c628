#pragma once

#include "dsp/StereoPair.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <vector>

namespace vantrel
{
// Oversampling by 2^numStages through cascaded polyphase IIR half-band filters: the filters JUCE's
// dsp::Oversampling designs for filterHalfBandPolyphaseIIR at maximum quality with whole-sample
// latency, run with the same operations in the same order, so that its output is JUCE's to the
// bit. It is faster because both channels share one register and every stage's all-pass states
// stay in registers, and it can tell when it has come to rest.
//
// JUCE snaps the all-pass states within 1e-8 of zero to zero at the end of every up- and
// down-sampling call. Here that is snapToZero(), so that a block can be worked in pieces and
// still come out as JUCE would have processed it whole. Audio thread, apart from prepare.
class PolyphaseOversampler
{
public:
    static constexpr int maxStages = 3;

    // One or two channels, 1 to 3 stages, and the longest block processSamplesUp will be given.
    void prepare (int numChannels, int numStages, int maxBlockSize);
    void reset() noexcept;

    int getFactor() const noexcept { return 1 << static_cast<int> (stages.size()); }
    int getLatencySamples() const noexcept { return latencySamples; }

    // Up-samples the block into the oversampler's own buffer and returns that.
    juce::dsp::AudioBlock<double> processSamplesUp (const juce::dsp::AudioBlock<const double>& block) noexcept;

    // Down-samples the oversampled buffer (as processSamplesUp left it, or processed in place) into
    // the block, which has the length processSamplesUp was last given.
    void processSamplesDown (juce::dsp::AudioBlock<double>& block) noexcept;

    // What JUCE's oversampler does at the end of each call; see above.
    void snapToZero() noexcept;

    // True when every state is exactly zero: silence in then gives silence out and changes nothing.
    bool isAtRest() const noexcept;

    static constexpr int maxCoefficients = 8;

    // The up-sampling path's states: kept before up-sampling a block only to look at it, and put
    // back afterwards, so that the block can then be up-sampled for real.
    using UpStates = std::array<std::array<StereoPair, maxCoefficients>, maxStages>;
    UpStates getUpStates() const noexcept;
    void setUpStates (const UpStates&) noexcept;

private:
    // One all-pass cascade pair (the direct and the delayed path) and its states.
    struct Cascade
    {
        std::array<double, maxCoefficients> coefficients {};
        std::array<StereoPair, maxCoefficients> states {};
        int numCoefficients = 0;
        int numDirect = 0; // the first numDirect coefficients are the direct path's
    };

    struct Stage
    {
        Cascade up, down;
        StereoPair downDelay = StereoPair::zero(); // the delayed path's previous output
    };

    // JUCE's whole-sample latency comes from a first-order Thiran all-pass delay of a fraction of a
    // sample at the base rate, after down-sampling.
    struct FractionalDelay
    {
        bool active = false;
        int whole = 0; // 0 or 1 samples before the interpolation
        double alpha = 0.0;
        double fraction = 0.0;
        StereoPair previous = StereoPair::zero(), beforePrevious = StereoPair::zero(), output = StereoPair::zero();

        StereoPair process (StereoPair input) noexcept;
    };

    std::vector<Stage> stages;
    FractionalDelay fractionalDelay;
    int numChannels = 0;
    int latencySamples = 0;
    int lastBlockSize = 0;

    // The oversampled signal between stages, both channels side by side, and at the top rate one
    // channel after the other for the stages that work on it.
    std::vector<StereoPair> scratchA, scratchB;
    juce::AudioBuffer<double> oversampled;
};
} // namespace vantrel
