/*
 * Runs a switchable stereo Linkwitz-Riley high-pass and then low-pass over a block, using each
 * filter's own state and cutoff. prepare stores the rate that update needs for the cutoffs, so
 * prepare must come first. process may be called for several pieces of one block, and endBlock is
 * called once after them.
 */
#include "dsp/PassFilters.h"

#include "dsp/FilterFrequency.h"

#include <utility>

namespace vantrel
{
void PassFilters::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    highPass.setType (StereoLinkwitzRiley::Type::highPass);
    lowPass.setType (StereoLinkwitzRiley::Type::lowPass);
    reset();
}

void PassFilters::reset() noexcept
{
    highPass.reset();
    lowPass.reset();
    highPassRan = lowPassRan = false;
}

void PassFilters::update (const StageUpdate& update)
{
    // Each cutoff is retuned whenever its value changes, even while its filter is off, so
    // switching a filter on needs no extra update.
    if (update.forced() || update.changed (&ParameterSnapshot::hpfFreq))
        highPass.setCutoff (clampBelowNyquist (update.snapshot.hpfFreq, sampleRate), sampleRate);

    if (update.forced() || update.changed (&ParameterSnapshot::lpfFreq))
        lowPass.setCutoff (clampBelowNyquist (update.snapshot.lpfFreq, sampleRate), sampleRate);
}

void PassFilters::process (juce::dsp::AudioBlock<double>& block, const ParameterSnapshot& snapshot) noexcept
{
    const StereoLanes lanes (block);

    if (snapshot.hpfEnabled)
    {
        highPass.process (lanes, block.getNumSamples());
        // This flag records that the filter ran in this block, so that endBlock snaps only the
        // filters that ran.
        highPassRan = true;
    }

    if (snapshot.lpfEnabled)
    {
        lowPass.process (lanes, block.getNumSamples());
        lowPassRan = true;
    }
}

void PassFilters::endBlock() noexcept
{
    // std::exchange clears the flag as it reads it, so the next block starts unmarked.
    if (std::exchange (highPassRan, false))
        highPass.snapToZero();

    if (std::exchange (lowPassRan, false))
        lowPass.snapToZero();
}

bool PassFilters::isAtRest (const ParameterSnapshot& snapshot) const noexcept
{
    return (! snapshot.hpfEnabled || highPass.isAtRest()) && (! snapshot.lpfEnabled || lowPass.isAtRest());
}
} // namespace vantrel
