#pragma once

#include "EqBandDefinitions.h"
#include "dsp/StageUpdate.h"
#include "dsp/StereoFilters.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

namespace vantrel
{
// The four-band equaliser at the host's rate. Coefficients are worked out on the audio thread at
// the start of a block, only for bands whose parameters moved, into storage kept from the start,
// so nothing is allocated and no filter loses its state. A block may be processed in pieces;
// endBlock() then finishes it as if it had been processed whole. Audio thread, apart from prepare.
class Equaliser
{
public:
    void prepare (double sampleRate);
    void reset() noexcept;
    void update (const StageUpdate& update) noexcept;

    // A band at (nearly) 0 dB is not run at all, so a flat equaliser is bit-exact and free; a skipped
    // band keeps its filter memory for when it is turned up again.
    void process (juce::dsp::AudioBlock<double>& block, const ParameterSnapshot& snapshot) noexcept;
    void endBlock() noexcept;

    // Every band that runs has come to rest.
    bool isAtRest (const ParameterSnapshot& snapshot) const noexcept;

    // A band's coefficients (b0, b1, b2, a0, a1, a2) for a gain factor, as the engine filters with
    // them and the equaliser display draws them.
    template <typename Float>
    static std::array<Float, 6> makeCoefficients (const EqBandDefinition& band, double sampleRate, Float frequency,
                                                  Float gainFactor)
    {
        using Recipes = juce::dsp::IIR::ArrayCoefficients<Float>;
        const auto q = static_cast<Float> (band.q);

        switch (band.shape)
        {
            case EqBandShape::lowShelf:
                return Recipes::makeLowShelf (sampleRate, frequency, q, gainFactor);
            case EqBandShape::peak:
                return Recipes::makePeakFilter (sampleRate, frequency, q, gainFactor);
            case EqBandShape::highShelf:
                break;
        }

        return Recipes::makeHighShelf (sampleRate, frequency, q, gainFactor);
    }

private:
    static bool runs (double gainDb) noexcept { return std::abs (gainDb) > 0.001; }

    std::array<juce::dsp::IIR::Coefficients<double>, eqBandDefinitions.size()> coefficients;
    std::array<StereoBiquad, eqBandDefinitions.size()> filters;
    std::array<bool, eqBandDefinitions.size()> ranInBlock {};
    double sampleRate = 44100.0;
};
} // namespace vantrel
