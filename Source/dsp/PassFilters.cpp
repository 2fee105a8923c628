#include "dsp/PassFilters.h"

#include "dsp/FilterFrequency.h"

namespace vantrel
{
void PassFilters::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;

    highPass.prepare (spec);
    highPass.setType (juce::dsp::LinkwitzRileyFilterType::highpass);
    highPass.reset();
    lowPass.prepare (spec);
    lowPass.setType (juce::dsp::LinkwitzRileyFilterType::lowpass);
    lowPass.reset();
}

void PassFilters::reset() noexcept
{
    highPass.reset();
    lowPass.reset();
}

void PassFilters::update (const StageUpdate& update)
{
    if (update.forced() || update.changed (&ParameterSnapshot::hpfFreq))
        highPass.setCutoffFrequency (clampBelowNyquist (update.snapshot.hpfFreq, sampleRate));

    if (update.forced() || update.changed (&ParameterSnapshot::lpfFreq))
        lowPass.setCutoffFrequency (clampBelowNyquist (update.snapshot.lpfFreq, sampleRate));
}

void PassFilters::process (const juce::dsp::ProcessContextReplacing<double>& context, const ParameterSnapshot& snapshot) noexcept
{
    if (snapshot.hpfEnabled)
        highPass.process (context);

    if (snapshot.lpfEnabled)
        lowPass.process (context);
}
} // namespace vantrel
