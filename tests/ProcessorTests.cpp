/*
 * Checks the processor as a host sees it: the identity and capabilities it reports, the bus
 * layouts it accepts, how prepareToPlay replaces the rate and block size it is given, the latency
 * it reports, that audio passes unchanged while unprepared, and the level of a mono-to-mono
 * render. Most tests build a processor through the shared helpers and drive it in the host's
 * order: set parameters, prepare, then process.
 */
#include "ParameterIds.h"
#include "TestHelpers.h"

using namespace testing_helpers;

// With its default layout the processor must report double-precision support, no tail, no MIDI in
// either direction, a single program with an empty name and two channels each way.
TEST (Processor, AnswersTheHostWithItsIdentity)
{
    VantrelSAudioProcessor processor;
    EXPECT_EQ (processor.getName(), juce::String ("Vantrel S"));
    EXPECT_TRUE (processor.supportsDoublePrecisionProcessing());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_TRUE (processor.getProgramName (0).isEmpty());
    EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
}

TEST (Processor, AcceptsExactlyThreeChannelLayouts)
{
    using Set = juce::AudioChannelSet;

    struct Case
    {
        Set input, output;
        bool accepted;
    };

    // Only mono to mono, mono to stereo and stereo to stereo pass; a disabled bus on either side,
    // stereo folded to mono, or any set wider than stereo is refused.
    const Case cases[] = {
        { Set::mono(), Set::mono(), true },
        { Set::mono(), Set::stereo(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::stereo(), Set::mono(), false },
        { Set::disabled(), Set::stereo(), false },
        { Set::stereo(), Set::disabled(), false },
        { Set::createLCR(), Set::stereo(), false },
        { Set::stereo(), Set::create5point1(), false },
        { Set::quadraphonic(), Set::quadraphonic(), false },
    };

    VantrelSAudioProcessor processor;

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        // The streamed descriptions name the failing pair of channel sets in the test output.
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.accepted)
            << c.input.getDescription() << " -> " << c.output.getDescription();
    }
}

TEST (Processor, PreparesForAtLeast8192SamplesAndAValidRate)
{
    struct Case
    {
        double rate;
        int blockSize;
        double expectedRate;
        int expectedBlockSize;
    };

    // A rate of zero or below is replaced by 44100 and a block below 8192 is raised to 8192: (0,
    // 512) prepares as (44100, 8192), while 16384 is kept.
    const Case cases[] = { { 0.0, 512, 44100.0, 8192 },
                           { -48000.0, 64, 44100.0, 8192 },
                           { 48000.0, 16384, 48000.0, 16384 },
                           { 96000.0, 8192, 96000.0, 8192 } };

    for (const auto& c : cases)
    {
        VantrelSAudioProcessor processor;
        processor.prepareToPlay (c.rate, c.blockSize);
        EXPECT_TRUE (processor.prepared.load());
        EXPECT_EQ (processor.publishedSampleRate.load(), c.expectedRate);
        EXPECT_EQ (processor.getPreparedBlockSize(), c.expectedBlockSize);
    }
}

TEST (Processor, ReportsTheOversamplersLatencyAfterEveryPrepare)
{
    VantrelSAudioProcessor processor;
    EXPECT_EQ (processor.getLatencySamples(), 0);

    // At each rate, including one as low as 22050, the latency the host reads through
    // getLatencySamples must be positive and equal the processor's own getReportedLatencySamples.
    for (const auto rate : { 44100.0, 96000.0, 22050.0 })
    {
        processor.prepareToPlay (rate, 512);
        const auto latency = processor.getLatencySamples();
        EXPECT_GT (latency, 0);
        EXPECT_EQ (latency, processor.getReportedLatencySamples());
    }
}

TEST (Processor, PassesAudioThroughWhenNotPrepared)
{
    for (const auto& layout : acceptedLayouts)
    {
        SCOPED_TRACE (layout.name);
        auto processor = makeProcessor (layout);
        // An output gain of -12 dB would change every sample if the chain ran, so an unchanged
        // buffer shows that processing was skipped.
        setParameter (*processor, ParameterIds::outputGain, -12.0f);

        const auto input = makeNoise<float> (2, 1024);
        auto expected = input;

        // The layout fix-up still applies: a mono input feeds both outputs.
        if (layout.input.size() == 1 && layout.output.size() == 2)
            expected.copyFrom (1, 0, expected, 0, 0, expected.getNumSamples());

        auto beforePrepare = input;
        process (*processor, beforePrepare);
        EXPECT_TRUE (buffersEqual (beforePrepare, expected));

        processor->prepareToPlay (48000.0, 512);
        // Prepare then release must return to the unprepared state, with the prepared block size
        // reset to 0.
        processor->releaseResources();
        EXPECT_FALSE (processor->prepared.load());
        EXPECT_EQ (processor->getPreparedBlockSize(), 0);

        auto afterRelease = input;
        process (*processor, afterRelease);
        EXPECT_TRUE (buffersEqual (afterRelease, expected));

        auto bypassedAfterRelease = input;
        // The third argument selects the bypassed path, which must pass audio the same way.
        process (*processor, bypassedAfterRelease, true);
        EXPECT_TRUE (buffersEqual (bypassedAfterRelease, expected));
    }
}

TEST (Processor, SetsUpOneChannelForAMonoOutput)
{
    auto processor = makeProcessor (acceptedLayouts[0]);
    setParameter (*processor, ParameterIds::outputGain, -6.0f);
    processor->prepareToPlay (48000.0, 512);
    // acceptedLayouts[0] is the mono-to-mono layout, confirmed here by its single output channel.
    ASSERT_EQ (processor->getTotalNumOutputChannels(), 1);

    // A 1 kHz sine at half scale comes out 6 dB lower once the oversampling filters have filled.
    juce::AudioBuffer<double> buffer (1, 8192);

    for (int i = 0; i < buffer.getNumSamples(); ++i)
        buffer.setSample (0, i, 0.5 * std::sin (juce::MathConstants<double>::twoPi * 1000.0 * i / 48000.0));

    process (*processor, buffer);

    for (int i = 0; i < buffer.getNumSamples(); ++i)
        ASSERT_TRUE (std::isfinite (buffer.getSample (0, i))) << i;

    // The peak is taken over the 6144 samples from 2048 to the buffer's end, past the filters'
    // start-up; the expected value is 0.5 in dB, about -6.02, minus 6, within 0.02 dB.
    EXPECT_NEAR (juce::Decibels::gainToDecibels (buffer.getMagnitude (0, 2048, 6144)), juce::Decibels::gainToDecibels (0.5) - 6.0,
                 0.02);
}
