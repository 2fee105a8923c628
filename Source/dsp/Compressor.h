#pragma once

#include <juce_dsp/juce_dsp.h>

namespace vantrel
{
class GateSteps;

// The compressor's constants for one block at the oversampled rate it runs at.
struct CompressorSettings
{
    bool active = false;
    double thresholdDb = 0.0;
    double slope = 0.0; // dB of reduction per dB over the threshold; 1 is an infinite ratio
    double gainAttack = 0.0, gainRelease = 0.0;
    double meterAttack = 0.0, meterRelease = 0.0;

    static CompressorSettings make (double thresholdDb, double ratio, double attackMs, double releaseMs,
                                    double sampleRate) noexcept;
};

// A hard-knee, stereo-linked peak compressor. gainDb is the smoothed reduction that is applied,
// meterDb the same target with the meter's ballistics (both dB, positive = reduction).
// Returns meterDb after the block; peakMeterDb receives the largest meterDb of the block.
double runCompressor (juce::dsp::AudioBlock<double>& block, const CompressorSettings& settings, double& gainDb, double& meterDb,
                      double& peakMeterDb) noexcept;

// The gain-reduction meter's reading for a block: the reduction at its end and the largest during
// it, both in dB (positive = reduction).
struct GainReduction
{
    double db = 0.0;
    double peakDb = 0.0;
};

// The compressor with its two smoothed reductions. An inactive block (threshold or ratio neutral)
// clears them, so that switching it on again starts from no reduction.
class Compressor
{
public:
    void reset() noexcept
    {
        gainDb = 0.0;
        meterDb = 0.0;
    }

    // Compresses the block; when a gate is given, it gates the block first (in the same pass).
    GainReduction process (juce::dsp::AudioBlock<double>& block, const CompressorSettings& settings,
                           GateSteps* gate = nullptr) noexcept;

    // No reduction is left to fall back from: silence in leaves it as it is.
    bool isAtRest() const noexcept { return gainDb == 0.0 && meterDb == 0.0; }

private:
    double gainDb = 0.0;  // applied
    double meterDb = 0.0; // shown
};
} // namespace vantrel
