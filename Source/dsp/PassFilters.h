#pragma once

#include "dsp/StageUpdate.h"
#include "dsp/StereoFilters.h"

#include <juce_dsp/juce_dsp.h>

namespace vantrel
{
// The switchable 24 dB/octave Linkwitz-Riley high- and low-pass filters at the host's rate. A
// switched-off filter is simply not run: its state stays frozen until it is switched on again.
// Cutoffs follow their parameters whether or not the filter is on. A block may be processed in
// pieces; endBlock() then finishes it as if it had been processed whole. Audio thread, apart from
// prepare.
class PassFilters
{
public:
    void prepare (double sampleRate);
    void reset() noexcept;
    void update (const StageUpdate& update);
    void process (juce::dsp::AudioBlock<double>& block, const ParameterSnapshot& snapshot) noexcept;
    void endBlock() noexcept;

    // Every filter that runs has come to rest.
    bool isAtRest (const ParameterSnapshot& snapshot) const noexcept;

private:
    StereoLinkwitzRiley highPass, lowPass;
    bool highPassRan = false, lowPassRan = false;
    double sampleRate = 44100.0;
};
} // namespace vantrel
