#include "dsp/InputDrive.h"

#include "dsp/Decibels.h"
#include "dsp/FastMath.h"
#include "dsp/VectorClones.h"

#include <algorithm>
#include <cmath>

namespace vantrel
{
namespace
{
// Drive is normalised so that full scale stays at full scale for every amount.
double driveFactor (double amount) noexcept { return 1.0 + 0.09 * std::max (amount, 0.0); }

VANTREL_VECTOR_CLONES void driveSamples (double* samples, size_t numSamples, double scale, double normalise) noexcept
{
    for (size_t i = 0; i < numSamples; ++i)
        samples[i] = fastmath::tanh (samples[i] * scale) * normalise;
}
} // namespace

void InputDrive::prepare (double sampleRate, int maxPieceSize, int numChannels)
{
    oversampler.prepare (numChannels, 2, maxPieceSize);

    const auto oversampledRate = sampleRate * static_cast<double> (oversampler.getFactor());
    gainSmoother.reset (oversampledRate, 0.04);
    driveSmoother.reset (oversampledRate, 0.04);
}

void InputDrive::reset() noexcept { oversampler.reset(); }

void InputDrive::update (const StageUpdate& update)
{
    update.follow (gainSmoother, &ParameterSnapshot::inputGain);
    update.follow (driveSmoother, &ParameterSnapshot::driveAmount);
}

// The two ways of applying gain and drive round differently, so a block keeps the one it began with.
void InputDrive::beginBlock() noexcept { settledInBlock = ! gainSmoother.isSmoothing() && ! driveSmoother.isSmoothing(); }

void InputDrive::process (juce::dsp::AudioBlock<double>& piece, bool driveEnabled) noexcept
{
    auto upsampled = oversampler.processSamplesUp (piece);
    applyGainAndDrive (upsampled, driveEnabled);
    oversampler.processSamplesDown (piece);
}

void InputDrive::applyGainAndDrive (juce::dsp::AudioBlock<double>& block, bool driveEnabled) noexcept
{
    const auto numChannels = std::min<size_t> (block.getNumChannels(), 2);
    const auto numSamples = block.getNumSamples();

    if (settledInBlock)
    {
        // Settled ramps return their target for every sample: one gain and one curve for the block.
        const auto gain = decibelsToGain (gainSmoother.getTargetValue());
        const auto k = driveFactor (driveSmoother.getTargetValue());
        const auto scale = gain * k;
        const auto normalise = 1.0 / std::tanh (k);

        for (size_t channel = 0; channel < numChannels; ++channel)
        {
            auto* samples = block.getChannelPointer (channel);

            if (driveEnabled)
                driveSamples (samples, numSamples, scale, normalise);
            else if (gain != 1.0)
            {
                juce::FloatVectorOperations::multiply (samples, gain, static_cast<int> (numSamples));
            }
        }

        return;
    }

    auto* left = block.getChannelPointer (0);
    auto* right = numChannels >= 2 ? block.getChannelPointer (1) : nullptr;

    for (size_t i = 0; i < numSamples; ++i)
    {
        // Both ramps advance once per oversampled sample, whether or not drive is on.
        const auto gain = decibelsToGain (gainSmoother.getNextValue());
        const auto k = driveFactor (driveSmoother.getNextValue());

        auto l = left[i] * gain;
        auto r = right != nullptr ? right[i] * gain : 0.0;

        if (driveEnabled)
        {
            const auto normalise = 1.0 / std::tanh (k);
            l = fastmath::tanh (k * l) * normalise;
            r = fastmath::tanh (k * r) * normalise;
        }

        left[i] = l;

        if (right != nullptr)
            right[i] = r;
    }
}
} // namespace vantrel
