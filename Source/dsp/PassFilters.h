#pragma once

#include "dsp/StageUpdate.h"

#include <juce_dsp/juce_dsp.h>

namespace vantrel
{
// The switchable 24 dB/octave Linkwitz-Riley high- and low-pass filters at the host's rate. A
// switched-off filter is simply not run: its state stays frozen until it is switched on again.
// Cutoffs follow their parameters whether or not the filter is on. Audio thread, apart from prepare.
class PassFilters
{
public:
    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;
    void update (const StageUpdate& update);
    void process (const juce::dsp::ProcessContextReplacing<double>& context, const ParameterSnapshot& snapshot) noexcept;

private:
    juce::dsp::LinkwitzRileyFilter<double> highPass, lowPass;
    double sampleRate = 44100.0;
};
} // namespace vantrel
