#pragma once

#include <juce_dsp/juce_dsp.h>

#include <memory>

// JUCE's own oversampler, built as the strip's oversampling must behave: numStages x2 stages of
// polyphase IIR half-band filters (2 gives 4x, 3 gives 8x), maximum quality, whole-sample
// latency, for blocks of up to maxBlockSize samples. The tests hold the strip's oversampler to it.
inline std::unique_ptr<juce::dsp::Oversampling<double>> createJuceReferenceOversampler (int numChannels, int maxBlockSize,
                                                                                        size_t numStages)
{
    using Oversampling = juce::dsp::Oversampling<double>;
    auto oversampler = std::make_unique<Oversampling> (static_cast<size_t> (numChannels), numStages,
                                                       Oversampling::filterHalfBandPolyphaseIIR, true, true);
    oversampler->initProcessing (static_cast<size_t> (maxBlockSize));
    oversampler->setUsingIntegerLatency (true);
    oversampler->reset();
    return oversampler;
}
