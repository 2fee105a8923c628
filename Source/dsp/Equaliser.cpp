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

void Equaliser::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;

    for (auto& filter : filters)
        filter.prepare (spec);
}

void Equaliser::reset() noexcept
{
    for (auto& filter : filters)
        filter.reset();
}

void Equaliser::update (const StageUpdate& update) noexcept
{
    for (size_t i = 0; i < eqBandDefinitions.size(); ++i)
    {
        const auto [frequency, gain] = fieldsOfBand[i];

        if (! update.forced() && ! update.changed (frequency) && ! update.changed (gain))
            continue;

        // The array recipes compute in place, and assigning them to the band's shared coefficients
        // keeps their storage and the filters' state.
        *filters[i].state =
            makeCoefficients (eqBandDefinitions[i], sampleRate, clampBelowNyquist (update.snapshot.*frequency, sampleRate),
                              decibelsToGain (update.snapshot.*gain));
    }
}

void Equaliser::process (const juce::dsp::ProcessContextReplacing<double>& context, const ParameterSnapshot& snapshot) noexcept
{
    for (size_t i = 0; i < eqBandDefinitions.size(); ++i)
        if (std::abs (snapshot.*fieldsOfBand[i].gain) > 0.001)
            filters[i].process (context);
}
} // namespace vantrel
