/*
 * Checks how the processor's block driver handles host blocks, parameter ramps, bypass and a mono
 * input. Most ramp tests use two processors fed the same noise, a tested one and a reference one
 * left at its defaults, and read the per-sample gain of one over the other in dB. Output gain is
 * the last stage, so that ratio shows the ramp directly. Tests that change a parameter after
 * prepare first process some audio, so the change happens mid-stream. Input gain and drive are
 * measured instead on a steady constant, at their oversampled rate.
 */
#include "ParameterIds.h"
#include "TestHelpers.h"

using namespace testing_helpers;

namespace
{
// The output gain is the last stage, so a processor at a different output gain differs from a
// reference processor exactly by that gain, sample by sample.
template <typename SampleType>
std::vector<double> gainRatioInDb (const juce::AudioBuffer<SampleType>& processed, const juce::AudioBuffer<SampleType>& reference)
{
    std::vector<double> ratios;

    for (int i = 0; i < processed.getNumSamples(); ++i)
    {
        const auto r = static_cast<double> (reference.getSample (0, i));
        // Only channel 0 is compared. Samples where the reference is at or below 1e-3 in magnitude
        // become NaN rather than a ratio, because dividing by a near-zero value would magnify
        // rounding into large dB errors. The -1000 dB floor turns a processed zero into a finite
        // number instead of minus infinity.
        ratios.push_back (std::abs (r) > 1.0e-3
                              ? juce::Decibels::gainToDecibels (static_cast<double> (processed.getSample (0, i)) / r, -1000.0)
                              : std::numeric_limits<double>::quiet_NaN());
    }

    return ratios;
}

struct ProcessorPair
{
    // Both processors are built but not prepared, so a test can set a parameter on either before
    // prepare() and have it in place from the first sample.
    std::unique_ptr<VantrelSAudioProcessor> tested = makeProcessor(), reference = makeProcessor();

    void prepare (double rate)
    {
        tested->prepareToPlay (rate, 512);
        reference->prepareToPlay (rate, 512);
    }

    // Both process the same noise; returns the per-sample gain of tested over reference in dB.
    std::vector<double> processNoise (int numSamples, unsigned seed)
    {
        auto a = makeNoise<double> (2, numSamples, seed);
        // A copy of the same noise, so the only difference between the two outputs comes from the
        // two processors; each buffer is overwritten in place with its processor's output.
        auto b = a;
        process (*tested, a);
        process (*reference, b);
        return gainRatioInDb (a, b);
    }
};

// Samples where the reference was too quiet to divide by are skipped.
template <typename ExpectedDb>
void expectGains (const std::vector<double>& ratios, size_t from, size_t to, ExpectedDb expectedAt)
{
    for (size_t i = from; i < to; ++i)
    {
        // NaN marks a sample whose reference was too quiet to divide by.
        if (std::isnan (ratios[i]))
            continue;

        // ASSERT stops at the first failing sample, so one bad ramp reports a single index rather
        // than thousands; the tolerance is 1e-6 dB.
        ASSERT_NEAR (ratios[i], expectedAt (i), 1.0e-6) << "sample " << i;
    }
}

void expectAllNear (const std::vector<double>& ratios, size_t from, size_t to, double expected)
{
    expectGains (ratios, from, to, [expected] (size_t) { return expected; });
}
} // namespace

TEST (BlockDriver, ProcessesLongBlocksInPreparedSizeChunks)
{
    // Prepared for 8192, a 20000-sample host block runs as 8192 + 8192 + 3616 and matches the
    // same audio streamed in smaller blocks.
    auto whole = makeProcessor();
    auto streamed = makeProcessor();

    for (auto* p : { whole.get(), streamed.get() })
    {
        p->prepareToPlay (48000.0, 512);
        setParameter (*p, ParameterIds::outputGain, -6.0f);
        // Although prepared for 512, the processor reports a prepared size of 8192; the split into
        // 8192 + 8192 + 3616 described above depends on that value.
        ASSERT_EQ (p->getPreparedBlockSize(), 8192);
    }

    const auto input = makeNoise<float> (2, 20000);
    auto a = input;
    auto b = input;
    process (*whole, a);
    // Streaming in 1000-sample blocks crosses the chunk boundaries at different places than the
    // whole 20000-sample block does, so equal outputs show the chunking leaves no trace.
    processInBlocks (*streamed, b, 1000);

    EXPECT_TRUE (buffersEqual (a, b));

    const auto latency = whole->getLatencySamples();
    // Output is compared from the latency on against the input without delay; 0.501 is 10^(-6/20),
    // the -6 dB output gain as a linear factor.
    EXPECT_NEAR (a.getRMSLevel (0, latency, 20000 - latency),
                 static_cast<double> (input.getRMSLevel (0, 0, 20000 - latency)) * 0.501, 0.01);
}

TEST (BlockDriver, OutputGainRampsLinearlyInDecibels)
{
    ProcessorPair pair;
    pair.prepare (48000.0);
    // Warm-up with the gain unchanged, so the change below lands after prepare and is ramped
    // rather than applied at once.
    pair.processNoise (1024, 1);

    setParameter (*pair.tested, ParameterIds::outputGain, -18.0f);
    const auto ratios = pair.processNoise (4096, 2);

    // 0.04 s at 48 kHz: 1920 steps from 0 to -18 dB.
    expectGains (ratios, 0, 1920, [] (size_t i) { return -18.0 * static_cast<double> (i + 1) / 1920.0; });

    expectAllNear (ratios, 1920, ratios.size(), -18.0);
}

// The input gain and drive ramps run at four times the host's rate: 0.04 s is 7680 of their steps
// at 48 kHz, which is 1920 samples of the host's. Measured on a constant, which the oversampling
// passes unchanged once it has settled.
TEST (BlockDriver, InputGainAndDriveRampOverFortyMillisecondsAtTheOversampledRate)
{
    struct Case
    {
        const char* name;
        const char* id;
        float from, to;
        bool drive;
        // For example, for input gain at -6 dB this gives 0.5 * 0.501 = 0.2506.
        std::function<double (double)> output; // for the parameter's value, of an input of 0.5
    };

    const auto driven = [] (double amount)
    {
        // At amount 24, k = 1 + 0.09 * 24 = 3.16. Dividing by tanh(k) keeps full scale at full
        // scale, so 0.5 maps to tanh(1.58) / tanh(3.16).
        const auto k = 1.0 + 0.09 * amount;
        return std::tanh (k * 0.5) / std::tanh (k);
    };

    const Case cases[] = {
        { "input gain", ParameterIds::inputGain, 0.0f, -12.0f, false,
          [] (double db) { return 0.5 * std::pow (10.0, db / 20.0); } },
        { "drive amount", ParameterIds::driveAmount, 0.0f, 24.0f, true, driven },
    };

    for (const auto& c : cases)
    {
        auto processor = makeProcessor();
        setParameter (*processor, ParameterIds::driveEnabled, c.drive ? 1.0f : 0.0f);
        // The starting value is set before prepare, so the processor begins there without a ramp.
        setParameter (*processor, c.id, c.from);
        processor->prepareToPlay (48000.0, 512);
        const auto latency = processor->getLatencySamples();

        juce::AudioBuffer<double> settle (2, 4096);
        // Only channel 0 carries the constant 0.5; channel 1 stays at zero.
        settle.clear();
        juce::FloatVectorOperations::fill (settle.getWritePointer (0), 0.5, 4096);
        processInBlocks (*processor, settle, 512);
        ASSERT_NEAR (settle.getSample (0, 4095), c.output (c.from), 1.0e-9) << c.name;

        setParameter (*processor, c.id, c.to);
        juce::AudioBuffer<double> ramp (2, 4096);
        ramp.clear();
        juce::FloatVectorOperations::fill (ramp.getWritePointer (0), 0.5, 4096);
        processInBlocks (*processor, ramp, 512);

        // Half-way the parameter is half-way; soon after 1920 samples it has arrived.
        const auto middle = c.output (static_cast<double> (c.from + c.to) / 2.0);
        // This is the output for the half-way parameter value, not half-way between the two
        // outputs; for drive these differ because the curve is not linear. The tolerance is 1% of
        // the whole change.
        EXPECT_NEAR (ramp.getSample (0, latency + 960), middle, 0.01 * std::abs (c.output (c.to) - c.output (c.from))) << c.name;
        // The extra 256 samples give the oversampling filters time to settle after the ramp ends;
        // then the output must match to 1e-5.
        EXPECT_NEAR (ramp.getSample (0, latency + 1920 + 256), c.output (c.to), 1.0e-5) << c.name;
        // 64 samples before the 1920-sample mark the output must still be more than 1e-4 away from
        // its target, so the ramp cannot be shorter than 40 ms.
        EXPECT_GT (std::abs (ramp.getSample (0, latency + 1920 - 64) - c.output (c.to)), 1.0e-4) << c.name << " arrived early";
    }
}

TEST (BlockDriver, OutputGainStartsOnItsValueAfterPrepare)
{
    ProcessorPair pair;
    // Set before prepare, so the first sample already has -18 dB with no ramp.
    setParameter (*pair.tested, ParameterIds::outputGain, -18.0f);
    pair.prepare (48000.0);

    const auto ratios = pair.processNoise (2048, 3);
    expectAllNear (ratios, 0, ratios.size(), -18.0);
}

TEST (BlockDriver, OutputGainJumpsAfterAStateRestore)
{
    ProcessorPair pair;
    pair.prepare (48000.0);
    pair.processNoise (1024, 4);

    VantrelSAudioProcessor source;
    setParameter (source, ParameterIds::outputGain, -12.0f);
    juce::MemoryBlock state;
    source.getStateInformation (state);
    // A state restore sets the gain to -12 dB at once: every sample of the next block is at -12
    // dB, with no 1920-sample ramp.
    pair.tested->setStateInformation (state.getData(), static_cast<int> (state.getSize()));

    const auto ratios = pair.processNoise (2048, 5);
    expectAllNear (ratios, 0, ratios.size(), -12.0);
}

TEST (BlockDriver, SmallChangesDoNotRestartARamp)
{
    ProcessorPair pair;
    pair.prepare (48000.0);
    setParameter (*pair.tested, ParameterIds::outputGain, -6.0f);
    // 960 samples is half the 1920-sample ramp, so the gain has reached -3 dB.
    pair.processNoise (960, 6);

    // Half-way through the ramp the parameter is written again with the same value.
    setParameter (*pair.tested, ParameterIds::outputGain, -6.0f);
    const auto ratios = pair.processNoise (2048, 7);

    // The ramp continues where it was rather than restarting: sample 0 is -6 * 961 / 1920, about
    // -3.003 dB, and it arrives at 959.
    expectGains (ratios, 0, 960, [] (size_t i) { return -6.0 * static_cast<double> (960 + i + 1) / 1920.0; });

    expectAllNear (ratios, 960, ratios.size(), -6.0);
}

template <typename SampleType>
class Bypass : public ::testing::Test
{
};

using SampleTypes = ::testing::Types<float, double>;
// Every Bypass test runs once with float and once with double buffers.
TYPED_TEST_SUITE (Bypass, SampleTypes);

TYPED_TEST (Bypass, DelaysTheInputByTheReportedLatency)
{
    auto processor = makeProcessor();
    processor->prepareToPlay (44100.0, 512);
    const auto latency = processor->getLatencySamples();
    ASSERT_GT (latency, 0);

    const auto input = makeNoise<TypeParam> (2, 3000);
    auto output = input;

    for (int start = 0; start < output.getNumSamples(); start += 300)
    {
        // This buffer points into output's own channel data from start on, so each 300-sample
        // block is processed in place; 300 does not divide 512, so blocks do not line up with the
        // prepared size.
        juce::AudioBuffer<TypeParam> block (output.getArrayOfWritePointers(), 2, start, 300);
        process (*processor, block, true);
    }

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_EQ (output.getSample (channel, i), i < latency ? TypeParam (0) : input.getSample (channel, i - latency))
                << "channel " << channel << " sample " << i;
}

TYPED_TEST (Bypass, ContinuesTheDryHistoryThatProcessingRecorded)
{
    auto processor = makeProcessor();
    processor->prepareToPlay (48000.0, 512);
    const auto latency = processor->getLatencySamples();

    const auto input = makeNoise<TypeParam> (2, 4096);
    auto output = input;

    for (int start = 0; start < output.getNumSamples(); start += 512)
    {
        juce::AudioBuffer<TypeParam> block (output.getArrayOfWritePointers(), 2, start, 512);
        // The first four 512-sample blocks are processed and bypass starts at sample 2048.
        process (*processor, block, start >= 2048);
    }

    // From the switch on, the output is the input exactly `latency` samples earlier.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 2048; i < input.getNumSamples(); ++i)
            ASSERT_EQ (output.getSample (channel, i), input.getSample (channel, i - latency))
                << "channel " << channel << " sample " << i;
}

TEST (BlockDriver, MonoInputFeedsBothSidesOfAStereoOutputIdentically)
{
    auto processor = makeProcessor (acceptedLayouts[1]);
    processor->prepareToPlay (48000.0, 512);
    setParameter (*processor, ParameterIds::outputGain, 3.0f);

    auto buffer = makeNoise<float> (2, 4096);
    // Channel 1 is cleared, so any signal on the right side of the output must come from channel
    // 0; +3 dB is set after prepare, so the sides must also match while that change ramps.
    buffer.clear (1, 0, buffer.getNumSamples());
    processInBlocks (*processor, buffer, 512);

    for (int i = 0; i < buffer.getNumSamples(); ++i)
        ASSERT_EQ (buffer.getSample (0, i), buffer.getSample (1, i)) << "sample " << i;
}
