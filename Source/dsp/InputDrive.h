#pragma once

#include "dsp/StageUpdate.h"

#include <juce_dsp/juce_dsp.h>

#include <memory>

namespace vantrel
{
// The first stage: input gain and the optional saturation ("drive"), both at four times the
// host's rate so that the saturation's harmonics do not alias. Audio thread, apart from prepare.
class InputDrive
{
public:
    void prepare (double sampleRate, int maxBlockSize, int numChannels);
    void reset() noexcept;
    void update (const StageUpdate& update);

    // Up-samples the block, applies gain and drive, and down-samples into the block again.
    void process (juce::dsp::AudioBlock<double>& block, bool driveEnabled) noexcept;

    bool isPrepared() const noexcept { return oversampler != nullptr; }
    int getLatencySamples() const noexcept;

private:
    void applyGainAndDrive (juce::dsp::AudioBlock<double>& block, bool driveEnabled) noexcept;

    std::unique_ptr<juce::dsp::Oversampling<double>> oversampler;
    LinearSmoother gainSmoother, driveSmoother; // advance once per oversampled sample
};
} // namespace vantrel
