#pragma once

#include "dsp/Compressor.h"
#include "dsp/Gate.h"
#include "dsp/PolyphaseOversampler.h"
#include "dsp/StageUpdate.h"

#include <juce_dsp/juce_dsp.h>

namespace vantrel
{
// The dynamics section: the noise gate followed by the stereo-linked compressor, both at eight
// times the host's rate. A block is processed in pieces between beginBlock() and endBlock(), and
// comes out as if it had been processed whole. Audio thread, apart from prepare.
class Dynamics
{
public:
    // maxPieceSize: the longest piece process() is given.
    void prepare (double sampleRate, int maxPieceSize, int numChannels);
    void reset() noexcept;

    // Takes the block's settings. A gate switched on since the last block seeds itself from the
    // peaks of the block's whole oversampled signal, which it looks ahead at here.
    void beginBlock (const juce::dsp::AudioBlock<double>& block, const ParameterSnapshot& snapshot) noexcept;

    // Up-samples the piece, gates (when switched on) and compresses it, and down-samples into the
    // piece again.
    void process (juce::dsp::AudioBlock<double>& piece) noexcept;

    // What the gain-reduction meter shows for the block.
    GainReduction endBlock() noexcept;

    bool isAtRest (const ParameterSnapshot& snapshot) const noexcept;

    // What a silent block at rest changes: a gate that is off is seeded again when it comes on.
    void passSilence (const ParameterSnapshot& snapshot) noexcept
    {
        if (! snapshot.gateEnabled)
            gate.skipBlock();
    }
    int getLatencySamples() const noexcept { return oversampler.getLatencySamples(); }
    double getOversampledRate() const noexcept { return oversampledRate; }

private:
    PolyphaseOversampler oversampler;
    Gate gate;
    Compressor compressor;
    int maxPieceSize = 0;
    double baseRate = 44100.0;        // the gate's constants count at this rate
    double oversampledRate = 44100.0; // the compressor's at this one

    // The block's settings and the reduction so far.
    bool gateInBlock = false;
    GateSettings gateSettings;
    CompressorSettings compressorSettings;
    GainReduction reduction;
};
} // namespace vantrel
