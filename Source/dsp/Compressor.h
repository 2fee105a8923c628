#pragma once

#include <juce_dsp/juce_dsp.h>

namespace vantrel
{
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
} // namespace vantrel
