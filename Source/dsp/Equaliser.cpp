/*
 * Equaliser.cpp: Keeps one set of stored coefficients and one stereo filter per band. update()
 * recomputes a band's coefficients only when its frequency or gain moved, or when the update is
 * forced. process() runs only the bands whose gain is away from 0 dB and marks each one that ran,
 * so that endBlock() snaps those filters once per whole block rather than once per piece. Each
 * band's snapshot fields come from a table built at compile time from the parameter definitions.
 */
#include "dsp/Equaliser.h"

#include "dsp/Decibels.h"
#include "dsp/FilterFrequency.h"

namespace vantrel
{
namespace
{
struct BandFields
{
    double ParameterSnapshot::*frequency;
    double ParameterSnapshot::*gain;
};

// Looks up each band's frequency and gain parameter ids and turns them into pointers to members of
// the snapshot, so the audio thread does no lookups.
constexpr std::array<BandFields, eqBandDefinitions.size()> bandFields()
{
    std::array<BandFields, eqBandDefinitions.size()> fields {};

    for (size_t i = 0; i < eqBandDefinitions.size(); ++i)
        fields[i] = { findParameter (eqBandDefinitions[i].frequencyParameterId)->number,
                      findParameter (eqBandDefinitions[i].gainParameterId)->number };

    return fields;
}

// The snapshot fields of each band, looked up in the parameter table when the program is built.
constexpr auto fieldsOfBand = bandFields();
} // namespace

void Equaliser::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    // Clears the filter memories, which were built up at the old rate and would be wrong at the
    // new one.
    reset();
}

void Equaliser::reset() noexcept
{
    for (auto& filter : filters)
        filter.reset();

    ranInBlock.fill (false);
}

void Equaliser::update (const StageUpdate& update) noexcept
{
    for (size_t i = 0; i < eqBandDefinitions.size(); ++i)
    {
        const auto [frequency, gain] = fieldsOfBand[i];

        // An unchanged band keeps the coefficients it already has, so its filter sees no
        // discontinuity.
        if (! update.forced() && ! update.changed (frequency) && ! update.changed (gain))
            continue;

        // The framework's coefficients normalise into storage they reserved when they were made.
        coefficients[i] =
            makeCoefficients (eqBandDefinitions[i], sampleRate, clampBelowNyquist (update.snapshot.*frequency, sampleRate),
                              decibelsToGain (update.snapshot.*gain));
    }
}

void Equaliser::process (juce::dsp::AudioBlock<double>& block, const ParameterSnapshot& snapshot) noexcept
{
    const StereoLanes lanes (block);

    for (size_t i = 0; i < eqBandDefinitions.size(); ++i)
    {
        // A band within 0.001 dB of flat is skipped, and its filter memory stays as it was.
        if (runs (snapshot.*fieldsOfBand[i].gain))
        {
            filters[i].process (coefficients[i].getRawCoefficients(), lanes, block.getNumSamples());
            ranInBlock[i] = true;
        }
    }
}

void Equaliser::endBlock() noexcept
{
    // std::exchange clears the flag as it reads it, so the next block starts with no band marked.
    for (size_t i = 0; i < eqBandDefinitions.size(); ++i)
        if (std::exchange (ranInBlock[i], false))
            filters[i].snapToZero();
}

bool Equaliser::isAtRest (const ParameterSnapshot& snapshot) const noexcept
{
    // Bands that are not running are ignored, so leftover memory in a skipped filter never holds
    // the equaliser out of rest.
    for (size_t i = 0; i < eqBandDefinitions.size(); ++i)
        if (runs (snapshot.*fieldsOfBand[i].gain) && ! filters[i].isAtRest())
            return false;

    return true;
}
} // namespace vantrel
