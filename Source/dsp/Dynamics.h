#pragma once

#include "dsp/Compressor.h"
#include "dsp/Gate.h"
#include "dsp/StageUpdate.h"

#include <juce_dsp/juce_dsp.h>

#include <memory>

namespace vantrel
{
// The dynamics section: the noise gate followed by the stereo-linked compressor, both at eight
// times the host's rate. Audio thread, apart from prepare.
class Dynamics
{
public:
    void prepare (double sampleRate, int maxBlockSize, int numChannels);
    void reset() noexcept;

    // Up-samples the block, gates (when switched on) and compresses it, and down-samples into the
    // block again. Returns what the gain-reduction meter shows.
    GainReduction process (juce::dsp::AudioBlock<double>& block, const ParameterSnapshot& snapshot) noexcept;

    bool isPrepared() const noexcept { return oversampler != nullptr; }
    int getLatencySamples() const noexcept;
    double getOversampledRate() const noexcept { return oversampledRate; }

private:
    std::unique_ptr<juce::dsp::Oversampling<double>> oversampler;
    Gate gate;
    Compressor compressor;
    double baseRate = 44100.0;        // the gate's constants count at this rate
    double oversampledRate = 44100.0; // the compressor's at this one
};
} // namespace vantrel
