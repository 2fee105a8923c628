/*
 * Checks, sample for sample, the strip's polyphase oversampler against JUCE's reference
 * oversampler built with the same number of stages. For one to three stages and one or two
 * channels, a 20000-sample signal is cut into blocks of random length and pushed up through both
 * oversamplers. Every up-sampled sample is compared, then bent by the same cubic shaper, and both
 * are brought down again in place, after which the two whole outputs must be equal. Factor and
 * latency are compared first. Afterwards, blocks of silence must bring the strip's oversampler to
 * rest.
 */
#include "JuceReferenceOversampler.h"
#include "dsp/PolyphaseOversampler.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
// Random blocks with silences, in which the filters' states decay until they snap to zero.
juce::AudioBuffer<double> makeSignal (int numChannels, int numSamples, unsigned seed)
{
    juce::AudioBuffer<double> signal (numChannels, numSamples);
    // Seeded, so every run sees the same signal; one generator serves both channels, so the
    // channels differ from each other.
    std::mt19937 random (seed);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            signal.setSample (channel, i, (i / 3000) % 3 == 2 ? 0.0 : noise (random));

    return signal;
}
} // namespace

// The oversampler runs JUCE's own filters with the same operations in the same order: fed the same
// signal, in blocks of every size, it must give exactly what JUCE's oversampler gives, up-sampled
// and down-sampled again, with something done to the oversampled signal in between.
TEST (PolyphaseOversampler, GivesExactlyWhatJucesOversamplerGives)
{
    for (const auto numStages : { 1, 2, 3 })
    {
        for (const auto numChannels : { 1, 2 })
        {
            // Both the capacity the oversamplers are prepared for and the upper bound of the
            // random block lengths below.
            const auto maxBlockSize = 700;
            auto reference = createJuceReferenceOversampler (numChannels, maxBlockSize, static_cast<size_t> (numStages));
            vantrel::PolyphaseOversampler oversampler;
            oversampler.prepare (numChannels, numStages, maxBlockSize);

            // With 1, 2 and 3 stages the reference reports factors of 2, 4 and 8.
            ASSERT_EQ (oversampler.getFactor(), static_cast<int> (reference->getOversamplingFactor()));
            ASSERT_EQ (oversampler.getLatencySamples(), juce::roundToInt (reference->getLatencyInSamples()));

            // Each combination gets its own signal: 3 stages and 2 channels give seed 32.
            const auto input = makeSignal (numChannels, 20000, static_cast<unsigned> (numStages * 10 + numChannels));
            // Both oversamplers process in place, so each needs its own copy of the input.
            auto expected = input, actual = input;
            // One length is drawn per block and used for both, so the two oversamplers always see
            // the same block boundaries.
            std::mt19937 random (3);
            const auto shape = [] (double x) { return x - 0.2 * x * x * x; };

            for (int start = 0; start < input.getNumSamples();)
            {
                // The last block is trimmed to end at the final sample, and the length is never
                // below 1, so the loop ends.
                const auto length =
                    std::min (std::uniform_int_distribution<int> (1, maxBlockSize) (random), input.getNumSamples() - start);
                // Each block is a view into the buffer from start, so down-sampling writes its
                // result back over the input samples.
                juce::dsp::AudioBlock<double> expectedBlock (expected.getArrayOfWritePointers(),
                                                             static_cast<size_t> (numChannels), static_cast<size_t> (start),
                                                             static_cast<size_t> (length));
                juce::dsp::AudioBlock<double> actualBlock (actual.getArrayOfWritePointers(), static_cast<size_t> (numChannels),
                                                           static_cast<size_t> (start), static_cast<size_t> (length));

                auto up = reference->processSamplesUp (expectedBlock);
                auto ourUp = oversampler.processSamplesUp (actualBlock);
                // The up-sampled block holds length times the factor samples; equal counts come
                // first, so the per-sample loop reads within both.
                ASSERT_EQ (ourUp.getNumSamples(), up.getNumSamples());

                for (size_t channel = 0; channel < static_cast<size_t> (numChannels); ++channel)
                {
                    for (size_t i = 0; i < up.getNumSamples(); ++i)
                    {
                        // Exact equality of doubles, not a tolerance: the same filters in the same
                        // order must give identical bits.
                        ASSERT_EQ (ourUp.getSample (static_cast<int> (channel), static_cast<int> (i)),
                                   up.getSample (static_cast<int> (channel), static_cast<int> (i)))
                            << numStages << " stages, " << numChannels << " channels, block at " << start << ", sample " << i;

                        // The same change on both sides, e.g. 0.5 becomes 0.5 - 0.025 = 0.475, so
                        // the down path is tested on something other than what the up path
                        // produced.
                        up.getChannelPointer (channel)[i] = shape (up.getChannelPointer (channel)[i]);
                        ourUp.getChannelPointer (channel)[i] = shape (ourUp.getChannelPointer (channel)[i]);
                    }
                }

                reference->processSamplesDown (expectedBlock);
                oversampler.processSamplesDown (actualBlock);
                // Called after every block; the exact comparison with the reference, which has no
                // such step, must still hold.
                oversampler.snapToZero();
                start += length;
            }

            for (int channel = 0; channel < numChannels; ++channel)
                for (int i = 0; i < input.getNumSamples(); ++i)
                    ASSERT_EQ (actual.getSample (channel, i), expected.getSample (channel, i))
                        << numStages << " stages, " << numChannels << " channels, sample " << i;

            // A long silence brings it to rest, where silence in changes nothing.
            juce::AudioBuffer<double> silence (numChannels, maxBlockSize);

            // At most 40 blocks of 700 silent samples; the loop stops as soon as the oversampler
            // reports rest.
            for (int block = 0; block < 40 && ! oversampler.isAtRest(); ++block)
            {
                // Down-sampling writes its output into silence, so it is cleared again before each
                // block to keep the input silent.
                silence.clear();
                juce::dsp::AudioBlock<double> quiet (silence);
                oversampler.processSamplesUp (quiet);
                oversampler.processSamplesDown (quiet);
                oversampler.snapToZero();
            }

            EXPECT_TRUE (oversampler.isAtRest()) << numStages << " stages, " << numChannels << " channels";
        }
    }
}
