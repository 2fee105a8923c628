/*
 * Runs the gate and the compressor on each piece of a block at the oversampled rate. The call
 * order is prepare, then for each block beginBlock, process once for each piece, and endBlock.
 * beginBlock turns the snapshot into gate settings at the base rate and compressor settings at the
 * oversampled rate. When the gate is not yet seeded, beginBlock up-samples the whole block once to
 * find each channel's peak. process up-samples a piece, gates and compresses it in one pass, then
 * down-samples it back into place.
 */
#include "dsp/Dynamics.h"

#include "dsp/BlockPeak.h"

#include <algorithm>

namespace vantrel
{
void Dynamics::prepare (double sampleRate, int maxPieceSizeToUse, int numChannels)
{
    maxPieceSize = maxPieceSizeToUse;
    oversampler.prepare (numChannels, 3, maxPieceSize);
    baseRate = sampleRate;
    // The compressor's settings are made at this rate because it works on the up-sampled samples.
    oversampledRate = sampleRate * static_cast<double> (oversampler.getFactor());
    gate.prepare (numChannels);
    compressor.reset();
}

void Dynamics::reset() noexcept
{
    oversampler.reset();
    gate.reset();
    compressor.reset();
}

void Dynamics::beginBlock (const juce::dsp::AudioBlock<double>& block, const ParameterSnapshot& snapshot) noexcept
{
    gateInBlock = snapshot.gateEnabled;
    gateSettings = GateSettings::make (snapshot.gateThreshold, baseRate);
    compressorSettings = CompressorSettings::make (snapshot.compThreshold, snapshot.compRatio, snapshot.compAttack,
                                                   snapshot.compRelease, oversampledRate);
    // Cleared per block: the pieces fold their peaks into this.
    reduction = {};

    if (! gateInBlock)
    {
        gate.skipBlock();
        return;
    }

    if (gate.isSeeded())
        return;

    // Up-sample the whole block once only to find its peaks, then go back to where it started.
    const auto saved = oversampler.getUpStates();
    std::array<double, 2> peaks {};

    for (size_t start = 0; start < block.getNumSamples(); start += static_cast<size_t> (maxPieceSize))
    {
        const auto length = std::min (static_cast<size_t> (maxPieceSize), block.getNumSamples() - start);
        const auto upsampled = oversampler.processSamplesUp (block.getSubBlock (start, length));

        // Only the first two channels count, as peaks has two slots.
        for (size_t channel = 0; channel < std::min<size_t> (upsampled.getNumChannels(), peaks.size()); ++channel)
            peaks[channel] = std::max (peaks[channel], peakMagnitude (upsampled.getSingleChannelBlock (channel)));
    }

    oversampler.setUpStates (saved);
    gate.seed (peaks, gateSettings);
}

void Dynamics::process (juce::dsp::AudioBlock<double>& piece) noexcept
{
    auto upsampled = oversampler.processSamplesUp (piece);

    auto gateSteps = gate.lanes (gateSettings);
    const auto pieceReduction = compressor.process (upsampled, compressorSettings, gateInBlock ? &gateSteps : nullptr);

    if (gateInBlock)
        gateSteps.store();

    // Each piece's end reading replaces the last one, so after the block it is the reading at the
    // block's end.
    reduction.db = pieceReduction.db;
    reduction.peakDb = std::max (reduction.peakDb, pieceReduction.peakDb);
    oversampler.processSamplesDown (piece);
}

GainReduction Dynamics::endBlock() noexcept
{
    oversampler.snapToZero();
    return reduction;
}

bool Dynamics::isAtRest (const ParameterSnapshot& snapshot) const noexcept
{
    // The gate's state counts only while the gate is enabled.
    return oversampler.isAtRest() && (! snapshot.gateEnabled || gate.isClosedAndSettled()) && compressor.isAtRest();
}
} // namespace vantrel
