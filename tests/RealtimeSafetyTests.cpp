/*
 * Checks that processing makes no heap allocation on the audio thread, using an allocation trap
 * that records events while a Scope object is alive. runTrappedSession prepares a processor for
 * one layout and sample type, then runs 60 blocks with random sizes, random automation, occasional
 * NaN input and random bypass, while another thread keeps saving state; the trap must record
 * nothing. A second test shows the trap does register ordinary allocations, so a zero count means
 * something.
 */
#include "AllocationTrap.h"
#include "TestHelpers.h"

#include <thread>

using namespace testing_helpers;

namespace
{
template <typename SampleType>
void runTrappedSession (const ChannelLayout& layout, unsigned seed)
{
    auto processor = makeProcessor (layout);
    processor->prepareToPlay (48000.0, 512);
    // Even seeds run with the analyser feed on and odd ones with it off, so across sessions both
    // paths are exercised.
    processor->analyserFeed.setActive ((seed % 2) == 0);

    std::mt19937 random (seed);
    // Sizes up to 20000 exceed the 8192 samples the processor is prepared for, so blocks larger
    // than the prepared size are exercised too.
    std::uniform_int_distribution<int> blockSizes (1, 20000);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);

    const auto& parameters = processor->getParameters();
    const auto numChannels = std::max (layout.input.size(), layout.output.size());
    auto source = makeNoise<SampleType> (numChannels, 20000, seed);
    juce::AudioBuffer<SampleType> buffer (numChannels, 20000);
    juce::MidiBuffer midi;

    // Hosts save state from other threads while audio runs.
    std::atomic<bool> done { false };
    std::thread stateSaver (
        [&]
        {
            while (! done.load())
            {
                juce::MemoryBlock state;
                processor->getStateInformation (state);
                std::this_thread::yield();
            }
        });

    // Cleared here so that allocations from construction, prepare, the saver thread's start and
    // earlier sessions are not counted.
    AllocationTrap::clear();

    for (int block = 0; block < 60; ++block)
    {
        const auto numSamples = blockSizes (random);
        buffer.setSize (numChannels, numSamples, false, false, true);

        for (int channel = 0; channel < numChannels; ++channel)
            buffer.copyFrom (channel, 0, source, channel, 0, numSamples);

        // A broken host block now and then: the chain's recovery must not allocate either.
        if (block % 20 == 7)
            buffer.setSample (0, numSamples / 2, std::numeric_limits<SampleType>::quiet_NaN());

        // Automation arrives on the audio thread, as hosts deliver it with each block.
        const AllocationTrap::Scope trap;

        // Every few blocks everything moves at once: all bands and cutoffs are rebuilt.
        if (block % 8 == 0)
        {
            for (auto* parameter : parameters)
                parameter->setValueNotifyingHost (unit (random));
        }
        else
        {
            for (int change = 0; change < 4; ++change)
            {
                auto* parameter = parameters[static_cast<int> (random() % static_cast<unsigned> (parameters.size()))];
                parameter->setValueNotifyingHost (unit (random));
            }
        }

        // Refers to the existing channel data as a host's own buffer would, with exactly this
        // block's sample count.
        juce::AudioBuffer<SampleType> hostBlock (buffer.getArrayOfWritePointers(), numChannels, numSamples);

        if (random() % 5 == 0)
            processor->processBlockBypassed (hostBlock, midi);
        else
            processor->processBlock (hostBlock, midi);
    }

    done = true;
    stateSaver.join();

    EXPECT_EQ (AllocationTrap::eventCount(), 0u)
        << "heap activity on the audio thread (" << layout.name << "); run with VANTREL_TRAP_BACKTRACE=1 to see where";
}
} // namespace

TEST (RealtimeSafety, ProcessingNeverTouchesTheHeap)
{
    // Each session gets its own seed, 11, 12, 13 and so on, giving different block sizes,
    // automation and noise.
    unsigned seed = 11;

    for (const auto& layout : acceptedLayouts)
    {
        runTrappedSession<float> (layout, seed++);
        runTrappedSession<double> (layout, seed++);
    }
}

TEST (RealtimeSafety, TheTrapSeesAllocations)
{
    AllocationTrap::clear();
    {
        const AllocationTrap::Scope trap;
        auto vector = std::make_unique<std::vector<int>> (100);
        juce::HeapBlock<float> block (64);
    }
    // make_unique allocates the vector object, the vector allocates its 100 ints, and HeapBlock
    // allocates 64 floats: at least three events.
    EXPECT_GE (AllocationTrap::eventCount(), 3u);
}
