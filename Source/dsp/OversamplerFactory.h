#pragma once

#include <juce_dsp/juce_dsp.h>

#include <memory>

namespace vantrel
{
// A polyphase IIR half-band oversampler with numStages x2 stages (2 gives 4x, 3 gives 8x),
// maximum quality and whole-sample latency, ready for blocks of up to maxBlockSize samples.
std::unique_ptr<juce::dsp::Oversampling<double>> createIirOversampler (int numChannels, int maxBlockSize, size_t numStages);
} // namespace vantrel
