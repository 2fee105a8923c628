/*
 * Runs buffers through the whole chain at 48 kHz and checks what each stage does to the audio.
 * Most tests run a Chain with the setting under test and a default Chain on the same input; the
 * difference between the outputs shows the effect of that stage alone. Others cover what happens
 * over time: filter state kept while a stage is off, the gate re-seeded when switched on, meters
 * read and reset, and the chain restarting after NaN or infinity. The last test checks that
 * skipping silence at rest changes neither output bytes nor meters, in every accepted layout and
 * in both precisions.
 */
#include "ParameterIds.h"
#include "TestHelpers.h"

using namespace testing_helpers;
namespace ids = ParameterIds;

namespace
{
// Used both to prepare each Chain and to generate sines, so a sine's frequency in Hz only matches
// the filters' corner frequencies because both use this rate.
constexpr double rate = 48000.0;

// Every channel carries the same sine, starting at phase zero.
juce::AudioBuffer<double> makeSine (int numChannels, int numSamples, double frequency, double amplitude)
{
    juce::AudioBuffer<double> buffer (numChannels, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, amplitude * std::sin (juce::MathConstants<double>::twoPi * frequency * i / rate));

    return buffer;
}

using Settings = std::vector<std::pair<const char*, float>>;

// A prepared stereo processor with the given settings; runs buffers through in 512-sample blocks.
struct Chain
{
    // Settings are applied before prepareToPlay, so they are already set when the chain starts.
    // The default layout is acceptedLayouts[2]; tests pass acceptedLayouts[1] when they need a
    // mono input.
    explicit Chain (const Settings& settings = {}, const ChannelLayout& layout = acceptedLayouts[2])
        : processor (makeProcessor (layout))
    {
        for (const auto& [id, value] : settings)
            setParameter (*processor, id, value);

        processor->prepareToPlay (rate, 512);
    }

    // The buffer is taken by value, so a caller's input stays unchanged and can be fed to a second
    // Chain for reference.
    juce::AudioBuffer<double> run (juce::AudioBuffer<double> buffer)
    {
        processInBlocks (*processor, buffer, 512);
        return buffer;
    }

    std::unique_ptr<VantrelSAudioProcessor> processor;
};

double rmsDb (const juce::AudioBuffer<double>& buffer, int channel, int from)
{
    // RMS from sample from to the end, so a start-up transient can be skipped; the -300 dB floor
    // keeps a silent channel finite.
    return juce::Decibels::gainToDecibels (buffer.getRMSLevel (channel, from, buffer.getNumSamples() - from), -300.0);
}

double maxDifference (const juce::AudioBuffer<double>& a, const juce::AudioBuffer<double>& b, int from = 0)
{
    double worst = 0.0;

    // Walks every channel and sample of a, so b must be at least as large.
    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        for (int i = from; i < a.getNumSamples(); ++i)
            worst = std::max (worst, std::abs (a.getSample (channel, i) - b.getSample (channel, i)));

    return worst;
}
} // namespace

TEST (Chain, InputGainIsAPureGainWithDriveOff)
{
    const auto input = makeNoise<double> (2, 8192);
    const auto reference = Chain().run (input);
    const auto quieter = Chain ({ { ids::inputGain, -18.0f } }).run (input);

    for (int i = 0; i < input.getNumSamples(); ++i)
        ASSERT_NEAR (quieter.getSample (0, i), reference.getSample (0, i) * std::pow (10.0, -0.9), 1.0e-12) << i;
}

TEST (Chain, DriveIsNormalisedToFullScale)
{
    // Amount 0: full scale stays full scale, a quiet sine rises by 1/tanh(1), about 2.4 dB.
    const auto loud = makeSine (2, 16384, 1000.0, 1.0);
    const auto quiet = makeSine (2, 16384, 1000.0, 0.01);
    const Settings driven { { ids::driveEnabled, 1.0f } };

    const auto loudOut = Chain (driven).run (loud);
    // Magnitude is read from sample 4096 on, past any start-up transient; a 1.0 peak must stay
    // within 0.02 of 1.0.
    EXPECT_NEAR (loudOut.getMagnitude (0, 4096, 8192), 1.0, 0.02);

    const auto quietGain = rmsDb (Chain (driven).run (quiet), 0, 4096) - rmsDb (Chain().run (quiet), 0, 4096);
    // 1 / tanh(1) is about 1.313, which is the 2.37 dB the quiet sine should gain relative to the
    // undriven chain.
    EXPECT_NEAR (quietGain, juce::Decibels::gainToDecibels (1.0 / std::tanh (1.0)), 0.02);

    // Amount 24: k = 3.16, so 0.5 maps to tanh(1.58) / tanh(3.16).
    juce::AudioBuffer<double> constant (2, 8192);
    for (int channel = 0; channel < 2; ++channel)
        juce::FloatVectorOperations::fill (constant.getWritePointer (channel), 0.5, 8192);

    const auto shaped = Chain ({ { ids::driveEnabled, 1.0f }, { ids::driveAmount, 24.0f } }).run (constant);
    // The last sample of a constant is read, after the chain has settled; 1.58 is half of k = 3.16
    // because the input is 0.5.
    EXPECT_NEAR (shaped.getSample (0, 8191), std::tanh (1.58) / std::tanh (3.16), 1.0e-6);
}

TEST (Chain, EqAndPassFiltersHitTheirMarks)
{
    struct Case
    {
        const char* name;
        Settings settings;
        double frequency, expectedDb;
    };

    const Case cases[] = {
        { "presence +6 dB at 2.5 kHz", { { ids::presenceGain, 6.0f } }, 2500.0, 6.0 },
        { "low-mid -8 dB at 420 Hz", { { ids::lowMidGain, -8.0f } }, 420.0, -8.0 },
        { "low shelf -12 dB far below", { { ids::lowShelfGain, -12.0f }, { ids::lowShelfFreq, 200.0f } }, 30.0, -12.0 },
        { "low shelf half its gain at its corner",
          { { ids::lowShelfGain, -12.0f }, { ids::lowShelfFreq, 150.0f } },
          150.0,
          -6.0 },
        { "air shelf half its gain at its corner", { { ids::airGain, 9.0f }, { ids::airFreq, 10000.0f } }, 10000.0, 4.5 },
        { "air shelf +9 dB far above", { { ids::airGain, 9.0f }, { ids::airFreq, 8000.0f } }, 20000.0, 9.0 },
        { "high-pass -6 dB at its cutoff", { { ids::hpfEnabled, 1.0f }, { ids::hpfFreq, 1000.0f } }, 1000.0, -6.02 },
        { "low-pass -6 dB at its cutoff", { { ids::lpfEnabled, 1.0f }, { ids::lpfFreq, 1000.0f } }, 1000.0, -6.02 },
    };

    for (const auto& c : cases)
    {
        const auto input = makeSine (2, 48000, c.frequency, 0.25);
        // RMS of channel 1 from sample 24000 (half a second in), so filter transients are
        // excluded; the 0.1 dB tolerance applies to every case.
        const auto gain = rmsDb (Chain (c.settings).run (input), 1, 24000) - rmsDb (Chain().run (input), 1, 24000);
        EXPECT_NEAR (gain, c.expectedDb, 0.1) << c.name;
    }
}

TEST (Chain, SkipsBandsAtZeroGainBitExactly)
{
    const auto input = makeNoise<double> (2, 4096);
    const auto reference = Chain().run (input);

    for (const auto& [gainDb, skipped] : { std::pair { 0.0005f, true }, std::pair { 0.002f, false } })
    {
        Chain chain;
        // The value is stored straight into the raw parameter value. The two values bracket the
        // threshold below which a band counts as off: 0.0005 dB must give output equal to the
        // band-less reference, while 0.002 dB must not.
        chain.processor->parameters.getRawParameterValue (ids::presenceGain)->store (gainDb);
        const auto output = chain.run (input);
        EXPECT_EQ (buffersEqual (output, reference), skipped) << gainDb;
    }
}

TEST (Chain, ASwitchedOffHighPassKeepsItsStateFrozen)
{
    // Re-enabled after a pause, the filter continues from where it stopped, so its output
    // differs from a filter that starts from silence and the two then converge.
    const auto input = makeNoise<double> (2, 1536);

    Chain paused ({ { ids::hpfEnabled, 1.0f }, { ids::hpfFreq, 200.0f } });
    // The fresh chain keeps its high-pass off through the first two runs, so its filter starts the
    // third run from silence.
    Chain fresh ({ { ids::hpfFreq, 200.0f } });

    auto first = juce::AudioBuffer<double> (input);
    process (*paused.processor, first);
    process (*fresh.processor, first);

    // Switched off between the first and second runs, so the paused filter keeps the state it had
    // at the end of the first run.
    setParameter (*paused.processor, ids::hpfEnabled, 0.0f);
    auto second = input;
    auto secondFresh = input;
    process (*paused.processor, second);
    process (*fresh.processor, secondFresh);

    setParameter (*paused.processor, ids::hpfEnabled, 1.0f);
    setParameter (*fresh.processor, ids::hpfEnabled, 1.0f);
    auto third = makeNoise<double> (2, 48000, 9);
    auto thirdFresh = third;
    process (*paused.processor, third);
    process (*fresh.processor, thirdFresh);

    // Early in the third run the two outputs differ by more than 1e-3; from sample 24000 on they
    // agree within 1e-9, since both filters have by then forgotten where they started.
    EXPECT_GT (maxDifference (third, thirdFresh), 1.0e-3);
    EXPECT_LT (maxDifference (third, thirdFresh, 24000), 1.0e-9);
}

TEST (Chain, SpreadNarrowsAndWidens)
{
    const auto input = makeNoise<double> (2, 8192);

    // 0 %: both sides carry the mid signal.
    juce::AudioBuffer<double> mid (2, 8192);
    for (int i = 0; i < 8192; ++i)
        for (int channel = 0; channel < 2; ++channel)
            mid.setSample (channel, i, 0.5 * (input.getSample (0, i) + input.getSample (1, i)));

    const auto mono = Chain ({ { ids::spread, 0.0f } }).run (input);
    // Spread 0 must equal a default chain fed the mid signal on both sides, to 1e-12.
    EXPECT_LT (maxDifference (mono, Chain().run (mid)), 1.0e-12);

    // 100 % leaves a stereo signal as it is.
    EXPECT_TRUE (buffersEqual (Chain ({ { ids::spread, 100.0f } }).run (input), Chain().run (input)));

    // 200 % on a mono source: left and right are the mid plus and minus half a copy of it
    // delayed by 6 ms (288 samples at 48 kHz).
    const auto layout = acceptedLayouts[1];
    juce::AudioBuffer<double> monoIn (2, 8192);
    monoIn.copyFrom (0, 0, input, 0, 0, 8192);
    monoIn.clear (1, 0, 8192);

    const auto wide = Chain ({ { ids::spread, 200.0f } }, layout).run (monoIn);
    const auto plain = Chain ({}, layout).run (monoIn);

    for (int i = 0; i < 8192; ++i)
    {
        // 288 samples is 0.006 s * 48000; before that the delayed copy is zero, so both sides
        // equal the plain mid.
        const auto delayed = i >= 288 ? plain.getSample (0, i - 288) : 0.0;
        ASSERT_NEAR (wide.getSample (0, i), plain.getSample (0, i) + 0.5 * delayed, 1.0e-12) << i;
        ASSERT_NEAR (wide.getSample (1, i), plain.getSample (0, i) - 0.5 * delayed, 1.0e-12) << i;
    }
}

TEST (Chain, GateReseedsEachTimeItIsSwitchedOn)
{
    // Threshold -20 dB; the 0.5 sine (about -6 dB) is above it and the 0.01 sine (-40 dB) below.
    Chain chain ({ { ids::gateEnabled, 1.0f }, { ids::gateThreshold, -20.0f } });
    auto& processor = *chain.processor;

    // A loud block: seeded open, so the start is not faded in.
    const auto loud = makeSine (2, 512, 500.0, 0.5);
    auto loudOut = loud;
    process (processor, loudOut);
    auto reference = loud;
    Chain open;
    process (*open.processor, reference);
    // A default Chain, with its gate off, is the reference for an open gate; matching it within
    // 1e-9 from the first sample shows the gate was not fading in.
    EXPECT_LT (maxDifference (loudOut, reference), 1.0e-9);

    // Off for a quiet block, then on again: re-seeded closed at once, where the open gate of the
    // loud block would have held and faded over several milliseconds.
    setParameter (processor, ids::gateEnabled, 0.0f);
    auto pause = makeSine (2, 512, 500.0, 0.01);
    process (processor, pause);

    setParameter (processor, ids::gateEnabled, 1.0f);
    auto quiet = makeSine (2, 512, 500.0, 0.01);
    process (processor, quiet);
    // Samples 64 to 511 must have an RMS below 1e-4 (-80 dB), so the gate has closed within 64
    // samples of being switched on.
    EXPECT_LT (quiet.getRMSLevel (0, 64, 448), 1.0e-4);
}

TEST (Chain, PublishesMetersAndGainReduction)
{
    // Zero attack, so the 0.8 sine is pulled down to its full reduction within the first block.
    Chain chain ({ { ids::compThreshold, -20.0f }, { ids::compRatio, 4.0f }, { ids::compAttack, 0.0f } });
    auto& processor = *chain.processor;

    auto loud = makeSine (2, 4096, 1000.0, 0.8);
    process (processor, loud);
    auto quiet = makeSine (2, 512, 1000.0, 0.01);
    process (processor, quiet);

    // exchange reads the peak and resets it, so the following load sees 0. The reduction must have
    // gone past 10 dB during the loud block.
    EXPECT_GT (processor.gainReductionPeakDb.exchange (0.0f), 10.0f);
    EXPECT_GE (processor.gainReductionDb.load(), 0.0f);
    EXPECT_EQ (processor.gainReductionPeakDb.load(), 0.0f);

    // The peak since the last read is the loud block's, although the quiet one came after.
    EXPECT_NEAR (processor.inputMeter.peakDb.exchange (-160.0f), juce::Decibels::gainToDecibels (0.8f), 0.2f);
    EXPECT_LT (processor.inputMeter.levelDb.load(), -1.0f);
    EXPECT_EQ (processor.inputMeter.peakDb.load(), -160.0f);
    EXPECT_GT (processor.outputMeter.peakDb.load(), -30.0f);
}

TEST (Chain, FeedsTheAnalyserOnlyWhileItShows)
{
    auto processor = makeProcessor();
    // Prepared for 40000 samples so the 40000-sample block below is handled as one block.
    processor->prepareToPlay (rate, 40000);

    auto hidden = makeNoise<double> (2, 4096);
    process (*processor, hidden);
    // While the analyser is not active, nothing is queued for it.
    EXPECT_EQ (processor->analyserFeed.getNumReady(), 0);

    // Silence, then noise from sample 20000: a 40000-sample block keeps its newest 32767 samples.
    processor->analyserFeed.setActive (true);
    auto block = makeNoise<double> (2, 40000, 3);
    block.clear (0, 20000);
    process (*processor, block);

    std::vector<float> samples (40000);
    // The feed keeps at most 32767 samples, so 7233 of the oldest are dropped and the noise, which
    // starts at sample 20000, starts at index 12767 of what is read back.
    ASSERT_EQ (processor->analyserFeed.readNewest (samples.data(), 40000), 32767);
    const auto dropped = 40000 - 32767;

    // Everything read before index 12767 comes from the cleared part, so its maximum must be
    // exactly 0.
    EXPECT_EQ (*std::max_element (samples.begin(), samples.begin() + (20000 - dropped)), 0.0f);
    EXPECT_GT (std::abs (samples[static_cast<size_t> (20000 - dropped + 100)]), 0.0f);
    EXPECT_GT (std::abs (samples[32766]), 0.0f);
}

TEST (Chain, StaysStableAtTheTopOfEveryRangeAtLowRates)
{
    // At these rates 20 kHz is above or near Nyquist (11025 Hz and 16000 Hz), so each frequency
    // setting is at the top of its range or past what the rate can represent.
    for (const auto lowRate : { 22050.0, 32000.0 })
    {
        auto processor = makeProcessor();
        const Settings top { { ids::lowShelfFreq, 200.0f }, { ids::lowShelfGain, 18.0f },   { ids::lowMidFreq, 1000.0f },
                             { ids::lowMidGain, -18.0f },   { ids::presenceFreq, 8000.0f }, { ids::presenceGain, 18.0f },
                             { ids::airFreq, 20000.0f },    { ids::airGain, 18.0f },        { ids::hpfEnabled, 1.0f },
                             { ids::hpfFreq, 20000.0f },    { ids::lpfEnabled, 1.0f },      { ids::lpfFreq, 20000.0f } };

        for (const auto& [id, value] : top)
            setParameter (*processor, id, value);

        processor->prepareToPlay (lowRate, 512);
        auto buffer = makeNoise<double> (2, static_cast<int> (lowRate) * 2);
        processInBlocks (*processor, buffer, 512);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (channel, i))) << lowRate << " Hz, sample " << i;

        // Besides every sample being finite, the peak of the second second must stay below 100;
        // that rules out a filter that is slowly blowing up.
        EXPECT_LT (buffer.getMagnitude (0, buffer.getNumSamples() / 2, buffer.getNumSamples() / 2), 100.0) << lowRate;
    }
}

TEST (Chain, RecoversFromNonFiniteInput)
{
    const Settings busy { { ids::presenceGain, 6.0f },
                          { ids::hpfEnabled, 1.0f },
                          { ids::gateEnabled, 1.0f },
                          { ids::gateThreshold, -60.0f },
                          { ids::compThreshold, -20.0f } };

    for (const auto poison : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
    {
        Chain poisoned (busy);
        Chain fresh (busy);

        auto warmUp = makeNoise<double> (2, 2048, 4);
        process (*poisoned.processor, warmUp);

        auto broken = makeNoise<double> (2, 512, 5);
        // A single bad sample, on channel 1 at sample 300 of the block.
        broken.setSample (1, 300, poison);
        process (*poisoned.processor, broken);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 512; ++i)
                ASSERT_TRUE (std::isfinite (broken.getSample (channel, i))) << i;

        // Finite output before the poisoned sample arrives is left as it was computed.
        EXPECT_GT (std::abs (broken.getSample (0, 100)), 0.0);

        // The chain starts afresh: the next block is what a newly prepared chain makes of it.
        auto next = makeNoise<double> (2, 512, 6);
        auto expected = next;
        process (*poisoned.processor, next);
        process (*fresh.processor, expected);
        // The fresh chain never saw the warm-up noise, so equal output means all the state the
        // warm-up left in the poisoned chain was cleared.
        EXPECT_TRUE (buffersEqual (next, expected));
        EXPECT_TRUE (std::isfinite (poisoned.processor->outputMeter.levelDb.load()));
    }
}

// A silent block through a chain at rest is not run through it. That must change nothing: music with
// silences long enough for every envelope to come to rest, played with and without the skip, in
// both precisions and every layout, gives the same bytes and the same meters.
TEST (Chain, SkippingSilenceAtRestChangesNothing)
{
    // Quick releases, so that the envelopes come to rest within seconds.
    const Settings everythingOn { { ids::driveEnabled, 1.0f },    { ids::spread, 160.0f },    { ids::lowShelfGain, 4.0f },
                                  { ids::airGain, -3.0f },        { ids::hpfEnabled, 1.0f },  { ids::lpfEnabled, 1.0f },
                                  { ids::lpfFreq, 12000.0f },     { ids::gateEnabled, 1.0f }, { ids::gateThreshold, -50.0f },
                                  { ids::compThreshold, -24.0f }, { ids::compRelease, 0.0f }, { ids::outputGain, -3.0f } };

    const auto makeSession = [] (int numChannels)
    {
        // Music, 15 s of silence, music again, a short silence.
        const int lengths[] = { 24000, 15 * 48000, 12000, 9000 };
        // 24000 + 720000 + 12000 + 9000 = 765000 samples. That is not a multiple of 512, so the
        // last block is only 72 samples long.
        juce::AudioBuffer<double> session (numChannels, lengths[0] + lengths[1] + lengths[2] + lengths[3]);
        session.clear();
        const auto music = makeNoise<double> (numChannels, lengths[0], 8);

        for (int channel = 0; channel < numChannels; ++channel)
        {
            session.copyFrom (channel, 0, music, channel, 0, lengths[0]);
            // The second stretch of music reuses the first 12000 samples of the same noise.
            session.copyFrom (channel, lengths[0] + lengths[1], music, channel, 0, lengths[2]);
        }

        return session;
    };

    for (const auto& layout : acceptedLayouts)
    {
        for (const auto doublePrecision : { true, false })
        {
            std::vector<juce::MemoryBlock> outputs;
            std::vector<std::vector<float>> meters;
            // Set only by the skipping run, so that both matching outputs cannot pass just because
            // the chain never came to rest and nothing was skipped.
            bool cameToRest = false;

            // Skipping runs first; outputs[0] and meters[0] hold its results and index 1 holds the
            // non-skipping run.
            for (const auto skipping : { true, false })
            {
                auto processor = makeProcessor (layout);

                for (const auto& [id, value] : everythingOn)
                    setParameter (*processor, id, value);

                processor->prepareToPlay (rate, 512);
                processor->setSkippingSilenceAtRest (skipping);
                // The session has as many channels as the layout's input; the blocks below have
                // the output's channel count, and any extra output channel starts cleared.
                const auto session = makeSession (layout.input.size());
                juce::MemoryOutputStream output;
                std::vector<float> published;

                for (int start = 0; start < session.getNumSamples(); start += 512)
                {
                    const auto length = std::min (512, session.getNumSamples() - start);

                    if (doublePrecision)
                    {
                        juce::AudioBuffer<double> block (layout.output.size(), length);
                        block.clear();

                        for (int channel = 0; channel < layout.input.size(); ++channel)
                            block.copyFrom (channel, 0, session, channel, start, length);

                        process (*processor, block);

                        for (int channel = 0; channel < block.getNumChannels(); ++channel)
                            output.write (block.getReadPointer (channel), sizeof (double) * static_cast<size_t> (length));
                    }
                    else
                    {
                        juce::AudioBuffer<float> block (layout.output.size(), length);
                        block.clear();

                        for (int channel = 0; channel < layout.input.size(); ++channel)
                            for (int i = 0; i < length; ++i)
                                block.setSample (channel, i, static_cast<float> (session.getSample (channel, start + i)));

                        process (*processor, block);

                        for (int channel = 0; channel < block.getNumChannels(); ++channel)
                            output.write (block.getReadPointer (channel), sizeof (float) * static_cast<size_t> (length));
                    }

                    // Three meter values are recorded after every block and compared exactly, so a
                    // skipped block must publish what a processed one would.
                    published.push_back (processor->inputMeter.levelDb.load());
                    published.push_back (processor->outputMeter.levelDb.load());
                    published.push_back (processor->gainReductionDb.load());
                    cameToRest = cameToRest || (skipping && processor->hasComeToRest());
                }

                outputs.push_back (output.getMemoryBlock());
                meters.push_back (published);
            }

            EXPECT_TRUE (cameToRest) << layout.name << ": the chain never came to rest, so nothing was skipped";
            // MemoryBlock equality compares the raw bytes of every output channel, in order.
            EXPECT_TRUE (outputs[0] == outputs[1]) << layout.name << (doublePrecision ? ", double" : ", float");
            EXPECT_EQ (meters[0], meters[1]) << layout.name << (doublePrecision ? ", double" : ", float");
        }
    }
}
