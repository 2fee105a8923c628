#include "dsp/Dynamics.h"

#include "dsp/OversamplerFactory.h"

namespace vantrel
{
void Dynamics::prepare (double sampleRate, int maxBlockSize, int numChannels)
{
    oversampler = createIirOversampler (numChannels, maxBlockSize, 3);
    baseRate = sampleRate;
    oversampledRate = sampleRate * static_cast<double> (oversampler->getOversamplingFactor());
    gate.prepare (numChannels);
    compressor.reset();
}

void Dynamics::reset() noexcept
{
    if (oversampler != nullptr)
        oversampler->reset();

    gate.reset();
    compressor.reset();
}

int Dynamics::getLatencySamples() const noexcept
{
    return oversampler != nullptr ? juce::roundToInt (oversampler->getLatencyInSamples()) : 0;
}

GainReduction Dynamics::process (juce::dsp::AudioBlock<double>& block, const ParameterSnapshot& snapshot) noexcept
{
    auto upsampled = oversampler->processSamplesUp (block);

    if (snapshot.gateEnabled)
        gate.process (upsampled, snapshot.gateThreshold, baseRate);
    else
        gate.skipBlock();

    const auto settings = CompressorSettings::make (snapshot.compThreshold, snapshot.compRatio, snapshot.compAttack,
                                                    snapshot.compRelease, oversampledRate);
    const auto reduction = compressor.process (upsampled, settings);

    oversampler->processSamplesDown (block);
    return reduction;
}
} // namespace vantrel
