#pragma once

#include "dsp/PolyphaseOversampler.h"
#include "dsp/StageUpdate.h"

#include <juce_dsp/juce_dsp.h>

namespace vantrel
{
// The first stage: input gain and the optional saturation ("drive"), both at four times the
// host's rate so that the saturation's harmonics do not alias. A block may be processed in pieces
// between beginBlock() and endBlock(), and comes out as if it had been processed whole. Audio
// thread, apart from prepare.
class InputDrive
{
public:
    // maxPieceSize: the longest piece process() is given.
    void prepare (double sampleRate, int maxPieceSize, int numChannels);
    void reset() noexcept;
    void update (const StageUpdate& update);

    void beginBlock() noexcept;

    // Up-samples the piece, applies gain and drive, and down-samples into the piece again.
    void process (juce::dsp::AudioBlock<double>& piece, bool driveEnabled) noexcept;

    void endBlock() noexcept { oversampler.snapToZero(); }

    bool isAtRest() const noexcept
    {
        return ! gainSmoother.isSmoothing() && ! driveSmoother.isSmoothing() && oversampler.isAtRest();
    }
    int getLatencySamples() const noexcept { return oversampler.getLatencySamples(); }

private:
    void applyGainAndDrive (juce::dsp::AudioBlock<double>& block, bool driveEnabled) noexcept;

    PolyphaseOversampler oversampler;
    LinearSmoother gainSmoother, driveSmoother; // advance once per oversampled sample
    bool settledInBlock = true;                 // whether both ramps had arrived when the block began
};
} // namespace vantrel
