#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>

namespace vantrel
{
// The dry input of the last latency + block-size samples, in one circular store that processing
// writes and bypass reads, so that switching between the two keeps the output aligned with the
// latency the host was told. Audio thread, apart from prepare.
class DryHistory
{
public:
    void prepare (int numChannels, int length)
    {
        if (store.getNumChannels() != numChannels || store.getNumSamples() != length)
            store.setSize (numChannels, length);

        reset();
    }

    void reset() noexcept
    {
        store.clear();
        writePosition = 0;
    }

    int getNumChannels() const noexcept { return store.getNumChannels(); }

    // Records the first numChannels channels of a block that is about to be processed.
    template <typename SampleType>
    void record (const juce::AudioBuffer<SampleType>& buffer, int numChannels) noexcept
    {
        const auto length = store.getNumSamples();
        const auto channels = std::min ({ numChannels, store.getNumChannels(), buffer.getNumChannels() });

        if (channels <= 0 || length <= 0)
            return;

        const auto start = juce::jlimit (0, length - 1, writePosition);
        const auto numSamples = buffer.getNumSamples();

        // In runs up to the end of the store and on from its start, channel by channel.
        for (int channel = 0; channel < channels; ++channel)
        {
            const auto* source = buffer.getReadPointer (channel);
            auto* destination = store.getWritePointer (channel);
            auto position = start;

            for (int done = 0; done < numSamples;)
            {
                const auto run = std::min (numSamples - done, length - position);
                std::transform (source + done, source + done + run, destination + position,
                                [] (SampleType x) { return static_cast<double> (x); });
                done += run;
                position = (position + run) % length;
            }
        }

        writePosition = static_cast<int> ((static_cast<juce::int64> (start) + numSamples) % length);
    }

    // Bypass: replaces the block with the input of `latency` samples ago, recording the new input
    // in its place.
    template <typename SampleType>
    void delay (juce::AudioBuffer<SampleType>& buffer, int numChannels, int latency) noexcept
    {
        const auto channels = std::min ({ numChannels, store.getNumChannels(), buffer.getNumChannels() });
        const auto length = store.getNumSamples();

        if (channels < 1 || length < 2 || latency < 1)
            return;

        auto position = juce::jlimit (0, length - 1, writePosition);
        const auto delaySamples = std::min (latency, length - 1);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto readPosition = (position + length - delaySamples) % length;

            for (int channel = 0; channel < channels; ++channel)
            {
                const auto delayed = store.getSample (channel, readPosition);
                store.setSample (channel, position, static_cast<double> (buffer.getSample (channel, i)));
                buffer.setSample (channel, i, static_cast<SampleType> (delayed));
            }

            position = (position + 1) % length;
        }

        writePosition = position;
    }

private:
    juce::AudioBuffer<double> store;
    int writePosition = 0;
};
} // namespace vantrel
