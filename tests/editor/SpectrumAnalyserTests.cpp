/*
 * Tests the shared spectrum analyser model against a processor whose analyser feed the tests fill
 * directly, driving the model's timer callback by hand. AnalyserRig owns the processor and model,
 * counts onUpdate calls and checks that every push fits in the feed. Sine supplies a tone whose
 * phase runs on across pushes. The tests cover the bin span table, the settled level of a
 * bin-centred sine, decay on silence, dropping stale samples after a stall, low rates treated as
 * 44.1 kHz, timer pace after a parameter change, ticks that allocate nothing, and reactivation.
 */
#include "AllocationTrap.h"
#include "EditorTestHelpers.h"
#include "PluginProcessor.h"
#include "editor/SharedSpectrumAnalyserModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
using Model = SharedSpectrumAnalyserModel;

// The model beside a processor whose feed the test writes itself, as the audio thread would.
struct AnalyserRig
{
    // Activation ticks once on an empty feed, so updates is reset afterwards and each test starts
    // from zero repaints.
    explicit AnalyserRig (double sampleRate = 48000.0)
    {
        processor.publishedSampleRate = sampleRate;
        processor.analyserFeed.setActive (true);
        model.onUpdate = [this] { ++updates; };
        model.setActive (true); // ticks once at once, with nothing to read
        updates = 0;
    }

    // Runs before the members are destroyed, so the model is stopped while the processor it reads
    // still exists.
    ~AnalyserRig() { model.setActive (false); }

    void push (const std::vector<float>& samples)
    {
        // Compares ready counts before and after, so a feed that accepts fewer samples fails the
        // test instead of quietly truncating the input.
        const auto before = processor.analyserFeed.getNumReady();
        testing_helpers::pushToAnalyser (processor.analyserFeed, samples);
        ASSERT_EQ (processor.analyserFeed.getNumReady() - before, static_cast<int> (samples.size())) << "the feed has no room";
    }

    // Calls the timer callback directly, so each test decides exactly when a frame is analysed.
    void tick() { model.timerCallback(); }

    float loudest() const
    {
        const auto& levels = model.getDisplayLevelsDb();
        return *std::max_element (levels.begin(), levels.end());
    }

    // max_element returns the first maximum, so ties resolve to the lowest index.
    int loudestIndex() const
    {
        const auto& levels = model.getDisplayLevelsDb();
        return static_cast<int> (std::max_element (levels.begin(), levels.end()) - levels.begin());
    }

    VantrelSAudioProcessor processor;
    // Declared after processor, so the model is built from an already constructed processor.
    Model model { processor };
    int updates = 0;
};

// A continuous sine, sample by sample, so consecutive pushes join without a step.
struct Sine
{
    // Radians per sample; for example, 3000 Hz at 48 kHz gives 2π/16, a period of 16 samples.
    Sine (double frequencyHz, double sampleRate)
        : increment (juce::MathConstants<double>::twoPi * frequencyHz / sampleRate)
    {
    }

    std::vector<float> next (int n)
    {
        std::vector<float> samples (static_cast<size_t> (n));

        // position persists between calls, so next(1024) followed by next(128) continues the
        // waveform without a jump.
        for (auto& s : samples)
            s = static_cast<float> (std::sin (increment * static_cast<double> (position++)));

        return samples;
    }

    double increment;
    juce::int64 position = 0;
};

// Frequency of display index i on the displays' axis.
float frequencyOfIndex (int i)
{
    // Maps display index 0 to 20 Hz and index 511 to 20 kHz.
    const juce::NormalisableRange<float> axis { 20.0f, 20000.0f, 0.0f, 0.19889383f, false };
    return axis.convertFrom0to1 (static_cast<float> (i) / 511.0f);
}

struct BinSpanCase
{
    const char* name;
    double sampleRate;
    int index;
    int first, last;
};

void PrintTo (const BinSpanCase& c, std::ostream* os) { editor_helpers::printCaseName (c, os); }

class AnalyserBinSpans : public ::testing::TestWithParam<BinSpanCase>
{
};

TEST_P (AnalyserBinSpans, MapsDisplayLevelsOntoBins)
{
    const auto& c = GetParam();
    const auto span = Model::getBinSpan (c.index, c.sampleRate);
    EXPECT_EQ (span.first, c.first);
    EXPECT_EQ (span.last, c.last);
}

// The 22.05 kHz row expects the same span as the 44.1 kHz row, matching the rule that lower rates
// are analysed as 44.1 kHz.
INSTANTIATE_TEST_SUITE_P (Table, AnalyserBinSpans,
                          ::testing::Values (BinSpanCase { "lowestAt48k", 48000.0, 0, 1, 2 },
                                             BinSpanCase { "highestAt48k", 48000.0, 511, 422, 432 },
                                             // 20 kHz at 44.1 kHz: bin 464.4, half-width 5.
                                             BinSpanCase { "highestAt44k1", 44100.0, 511, 459, 469 },
                                             BinSpanCase { "highestAt22k05AsAt44k1", 22050.0, 511, 459, 469 }),
                          editor_helpers::caseName<BinSpanCase>);

TEST (SpectrumAnalyser, BinCentredFullScaleSineSettlesNearMinusNinePointOneDb)
{
    AnalyserRig rig;
    // Each 1024-point bin is 46.875 Hz wide, so bin 100 sits at 4687.5 Hz.
    const auto binHz = 48000.0 / 1024.0;
    Sine sine (100.0 * binHz, 48000.0); // exactly bin 100
    // One full frame first, then forty hops of 128 samples, each followed by a tick, let the
    // smoothed level settle.
    rig.push (sine.next (1024));

    for (int i = 0; i < 40; ++i)
    {
        rig.tick();
        rig.push (sine.next (128));
    }

    // Peak 512 with the normalised Hann window, weighted by 0.7, relative to 1024.
    const auto expected = 20.0f * std::log10 (0.7f * 512.0f) - 60.205997f;
    // 0.7 × 512 = 358.4, and 20·log10 of that is about 51.09; subtracting 60.206 (20·log10 1024)
    // gives -9.12.
    EXPECT_NEAR (expected, -9.12f, 0.01f);
    EXPECT_NEAR (rig.loudest(), expected, 0.02f);
    // The 2% tolerance, about 94 Hz, absorbs the coarse spacing of display indices.
    EXPECT_NEAR (frequencyOfIndex (rig.loudestIndex()), 100.0 * binHz, 0.02 * 100.0 * binHz);
    EXPECT_GT (rig.model.getActivityLevel(), 0.99f);
}

TEST (SpectrumAnalyser, SilenceFallsByFortyEightHundredthsPerFrameAndFreezesWithoutFeed)
{
    AnalyserRig rig;
    Sine sine (3000.0, 48000.0);
    rig.push (sine.next (1024));

    for (int i = 0; i < 30; ++i)
    {
        rig.tick();
        rig.push (sine.next (128));
    }

    // Consumes the last hop pushed, so before holds the settled display.
    rig.tick();
    const auto before = rig.model.getDisplayLevelsDb();

    // Eight hops of silence: the one frame analysed this tick is silent throughout.
    rig.push (std::vector<float> (1024, 0.0f));
    rig.tick();
    const auto afterOne = rig.model.getDisplayLevelsDb();

    rig.push (std::vector<float> (128, 0.0f));
    rig.tick();
    const auto afterTwo = rig.model.getDisplayLevelsDb();

    for (size_t i = 0; i < before.size(); ++i)
    {
        // Each silent frame moves a level 48% of the way to -72 dB; for example, -20 becomes
        // -44.96 and then -57.94.
        const auto once = before[i] + (-72.0f - before[i]) * 0.48f;
        ASSERT_NEAR (afterOne[i], once, 1.0e-3f) << "index " << i;
        ASSERT_NEAR (afterTwo[i], once + (-72.0f - once) * 0.48f, 1.0e-3f) << "index " << i;
    }

    // No samples, no frame: the levels stay where they are.
    for (int i = 0; i < 5; ++i)
        rig.tick();

    EXPECT_EQ (rig.model.getDisplayLevelsDb(), afterTwo);
    // Without a shown tone, levels already at the floor would match the decay trivially.
    EXPECT_GT (rig.loudest(), -60.0f) << "the tone had not been shown";
}

TEST (SpectrumAnalyser, AfterAStallOnlyTheNewestSamplesAreAnalysed)
{
    AnalyserRig rig;
    Sine older (200.0, 48000.0);
    Sine newer (6000.0, 48000.0);
    // 16384 samples arrive before any tick; one tick must empty the feed yet show only the 6 kHz
    // tone.
    rig.push (older.next (8192));
    rig.push (newer.next (8192));

    rig.tick();

    EXPECT_EQ (rig.processor.analyserFeed.getNumReady(), 0) << "the oldest samples were not dropped";
    EXPECT_NEAR (frequencyOfIndex (rig.loudestIndex()), 6000.0f, 200.0f);
}

TEST (SpectrumAnalyser, RatesBelow44k1AreAnalysedAs44k1)
{
    AnalyserRig slow (32000.0), reference (44100.0), faster (48000.0);
    // All three rigs get the same 1000 Hz samples, so any difference comes only from the published
    // rate.
    const auto samples = Sine (1000.0, 32000.0).next (1024 + 128 * 10);

    for (auto* rig : { &slow, &reference, &faster })
    {
        rig->push (samples);
        rig->tick();
    }

    EXPECT_EQ (slow.model.getDisplayLevelsDb(), reference.model.getDisplayLevelsDb());
    EXPECT_NE (faster.model.getDisplayLevelsDb(), reference.model.getDisplayLevelsDb());
}

TEST (SpectrumAnalyser, AParameterChangeKeepsTheFastPaceForItsHighlightThenSlowsDown)
{
    AnalyserRig rig (48000.0);
    // 30 Hz is the idle pace.
    ASSERT_EQ (rig.model.getCurrentTimerHz(), 30);

    auto* hpfEnabled = rig.processor.parameters.getParameter ("hpfEnabled");
    hpfEnabled->setValueNotifyingHost (1.0f);

    // For 72 ticks after the change, every tick repaints at 60 Hz, and the highlight countdown
    // ends at zero.
    for (int tick = 1; tick <= 72; ++tick)
    {
        rig.tick();
        ASSERT_EQ (rig.updates, tick) << "busy tick " << tick << " did not repaint";
        ASSERT_EQ (rig.model.getCurrentTimerHz(), 60);
    }

    EXPECT_EQ (rig.model.getHighlightFrames(), 0);

    // Ninety further idle ticks keep 60 Hz without repainting; only the next tick drops back to 30
    // Hz.
    for (int tick = 1; tick <= 90; ++tick)
    {
        rig.tick();
        ASSERT_EQ (rig.model.getCurrentTimerHz(), 60) << "idle tick " << tick;
    }

    rig.tick();
    EXPECT_EQ (rig.model.getCurrentTimerHz(), 30);
    EXPECT_EQ (rig.updates, 72) << "an idle tick repainted";
}

TEST (SpectrumAnalyser, ATickAllocatesNothing)
{
    AnalyserRig rig (44100.0);
    Sine sine (440.0, 44100.0);
    rig.push (sine.next (4096));
    rig.tick(); // works out the bin spans for this rate
    // Keeps the callback out of the measurement, so the trap sees only the model's own work.
    rig.model.onUpdate = nullptr;

    // Sizes from one hop to many frames, the largest taking the path that drops older samples.
    for (const auto n : { 128, 800, 20000 })
    {
        rig.push (sine.next (n));
        // Cleared before the scope, so allocations made by push are not counted.
        AllocationTrap::clear();
        {
            const AllocationTrap::Scope trap;
            rig.tick();
        }
        EXPECT_EQ (AllocationTrap::eventCount(), 0u) << n << " samples";
    }
}

TEST (SpectrumAnalyser, ReactivationKeepsTheLevelsAndTicksAtOnce)
{
    AnalyserRig rig;
    Sine sine (1000.0, 48000.0);
    rig.push (sine.next (2048));
    rig.tick();
    const auto shown = rig.model.getDisplayLevelsDb();

    rig.model.setActive (false);
    // An inactive model reports a 0 Hz timer but keeps its levels.
    EXPECT_EQ (rig.model.getCurrentTimerHz(), 0);
    EXPECT_EQ (rig.model.getDisplayLevelsDb(), shown);

    rig.push (sine.next (128));
    // Activation ticks immediately, consuming the 128 samples pushed while inactive.
    rig.model.setActive (true);
    EXPECT_EQ (rig.processor.analyserFeed.getNumReady(), 0) << "activation did not tick";
    EXPECT_NE (rig.model.getDisplayLevelsDb(), shown);
}
} // namespace
