/*
 * OversamplerFactory.cpp: Builds a JUCE polyphase IIR half-band oversampler with numStages
 * doubling stages, so the factor is 2^numStages. It is sized for maxBlockSize and reset before it
 * is returned.
 */
#include "OversamplerFactory.h"

namespace vantrel
{
std::unique_ptr<juce::dsp::Oversampling<double>> createIirOversampler (int numChannels, int maxBlockSize, size_t numStages)
{
    using Oversampling = juce::dsp::Oversampling<double>;

    auto oversampler = std::make_unique<Oversampling> (static_cast<size_t> (numChannels), numStages,
                                                       Oversampling::filterHalfBandPolyphaseIIR, true, true);
    oversampler->initProcessing (static_cast<size_t> (maxBlockSize));
    // Integer latency lets the delay be reported to the host in whole samples.
    oversampler->setUsingIntegerLatency (true);
    oversampler->reset();
    return oversampler;
}
} // namespace vantrel
