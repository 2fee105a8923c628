#include "EditorTestHelpers.h"
#include "PluginProcessor.h"
#include "editor/GainReductionMeterComponent.h"
#include "editor/PhotorealLedStrip.h"
#include "editor/SignalLevelMeterComponent.h"
#include "lookandfeel/Palette.h"
#include "lookandfeel/RenderHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{
// One meter seen through what both kinds share: feed the processor's published values, tick,
// read what is shown.
struct MeterProbe
{
    virtual ~MeterProbe() = default;
    virtual void publish (float current, float peak) = 0; // as the audio thread would
    virtual float takenPeakResetValue() const = 0;        // what the meter leaves in the peak
    virtual float publishedPeak() const = 0;
    virtual juce::Component& component() = 0;
    virtual juce::Timer& timer() = 0;
    virtual void setActive (bool) = 0;
    virtual float shown() const = 0;
    virtual float hold() const = 0;
    virtual int hz() const = 0;

    void tick (float current, float peak)
    {
        publish (current, peak);
        timer().timerCallback();
    }
};

struct LevelProbe final : MeterProbe
{
    LevelProbe() { meter.setActive (true); }

    void publish (float current, float peak) override
    {
        processor.inputMeter.levelDb = current;
        processor.inputMeter.peakDb = peak;
    }

    float takenPeakResetValue() const override { return -160.0f; }
    float publishedPeak() const override { return processor.inputMeter.peakDb.load(); }
    juce::Component& component() override { return meter; }
    juce::Timer& timer() override { return meter; }
    void setActive (bool active) override { meter.setActive (active); }
    float shown() const override { return meter.getShownLevelDb(); }
    float hold() const override { return meter.getHoldLevelDb(); }
    int hz() const override { return meter.getCurrentTimerHz(); }

    VantrelSAudioProcessor processor;
    SignalLevelMeterComponent meter { processor, "IN", false };
};

struct ReductionProbe final : MeterProbe
{
    ReductionProbe() { meter.setActive (true); }

    void publish (float current, float peak) override
    {
        processor.gainReductionDb = current;
        processor.gainReductionPeakDb = peak;
    }

    float takenPeakResetValue() const override { return 0.0f; }
    float publishedPeak() const override { return processor.gainReductionPeakDb.load(); }
    juce::Component& component() override { return meter; }
    juce::Timer& timer() override { return meter; }
    void setActive (bool active) override { meter.setActive (active); }
    float shown() const override { return meter.getShownReductionDb(); }
    float hold() const override { return meter.getHoldReductionDb(); }
    int hz() const override { return meter.getCurrentTimerHz(); }

    VantrelSAudioProcessor processor;
    GainReductionMeterComponent meter { processor };
};

struct BallisticsCase
{
    const char* name;
    std::function<std::unique_ptr<MeterProbe>()> make;
    float peak, rest; // one block's peak, then the value at rest
    int holdTicks;
    float fall; // share of the gap closed per tick once the hold is over
};

void PrintTo (const BallisticsCase& row, std::ostream* os) { editor_helpers::printCaseName (row, os); }

class MeterBallistics : public ::testing::TestWithParam<BallisticsCase>
{
};

TEST_P (MeterBallistics, APeakIsShownAtOnceHeldThenFallsByAShareOfTheGapPerTick)
{
    const auto& c = GetParam();
    const auto probe = c.make();
    EXPECT_EQ (probe->hz(), 15);

    probe->tick (c.rest, c.peak);
    EXPECT_FLOAT_EQ (probe->shown(), c.peak);
    EXPECT_FLOAT_EQ (probe->hold(), c.peak);
    EXPECT_FLOAT_EQ (probe->publishedPeak(), probe->takenPeakResetValue()); // taken, not just read
    EXPECT_EQ (probe->hz(), 60);
    EXPECT_EQ (probe->timer().getTimerInterval(), 16);

    // Silence (or no reduction) from now on: the shown value drops at once, the hold stays.
    for (int tick = 1; tick <= c.holdTicks; ++tick)
    {
        probe->tick (c.rest, probe->takenPeakResetValue());
        ASSERT_FLOAT_EQ (probe->hold(), c.peak) << "tick " << tick;
        ASSERT_FLOAT_EQ (probe->shown(), c.rest);
    }

    auto expected = c.peak;

    for (int fallTick = 1; fallTick <= 3; ++fallTick)
    {
        probe->tick (c.rest, probe->takenPeakResetValue());
        expected += (c.rest - expected) * c.fall;
        EXPECT_NEAR (probe->hold(), expected, 1.0e-4f) << "falling tick " << fallTick;
    }

    // In the end the hold rests exactly on the floor and the meter slows down.
    for (int tick = 0; tick < 200 && probe->hold() != c.rest; ++tick)
        probe->tick (c.rest, probe->takenPeakResetValue());

    EXPECT_EQ (probe->hold(), c.rest);
    EXPECT_EQ (probe->hz(), 15);
    EXPECT_EQ (probe->timer().getTimerInterval(), 66);
}

TEST_P (MeterBallistics, DeactivationStopsTheTimerAndClearsTheMeter)
{
    const auto& c = GetParam();
    const auto probe = c.make();
    probe->tick (c.rest, c.peak);
    ASSERT_TRUE (probe->timer().isTimerRunning());

    probe->setActive (false);
    EXPECT_FALSE (probe->timer().isTimerRunning());
    EXPECT_EQ (probe->hz(), 0);
    EXPECT_EQ (probe->shown(), c.rest);
    EXPECT_EQ (probe->hold(), c.rest);

    // Active again, it resumes at rest with one reading.
    probe->publish (c.rest, c.peak);
    probe->setActive (true);
    EXPECT_EQ (probe->shown(), c.peak);
    EXPECT_EQ (probe->hz(), 60);
}

INSTANTIATE_TEST_SUITE_P (Meters, MeterBallistics,
                          ::testing::Values (BallisticsCase { "Level", [] { return std::make_unique<LevelProbe>(); }, -6.0f,
                                                              -30.0f, 18, 0.15f },
                                             BallisticsCase { "GainReduction", [] { return std::make_unique<ReductionProbe>(); },
                                                              6.0f, 0.0f, 20, 0.18f }),
                          editor_helpers::caseName<BallisticsCase>);

//==============================================================================
struct LevelCase
{
    const char* name;
    float level, peak;
    float expectedShown, expectedHold;
    int expectedHz;
};

void PrintTo (const LevelCase& row, std::ostream* os) { editor_helpers::printCaseName (row, os); }

class LevelMeterReading : public ::testing::TestWithParam<LevelCase>
{
};

TEST_P (LevelMeterReading, ShowsTheLouderOfLevelAndPeakWithinTheScale)
{
    const auto& c = GetParam();
    LevelProbe probe;

    probe.tick (c.level, c.peak);
    EXPECT_FLOAT_EQ (probe.shown(), c.expectedShown);
    EXPECT_FLOAT_EQ (probe.hold(), c.expectedHold);
    EXPECT_EQ (probe.hz(), c.expectedHz);
}

INSTANTIATE_TEST_SUITE_P (Meters, LevelMeterReading,
                          ::testing::Values (
                              // A hold below -29.9 dB rests on the floor at once; the meter stays slow below -29.5 dB.
                              LevelCase { "JustAboveTheFloor", -29.95f, -160.0f, -29.95f, -30.0f, 15 },
                              LevelCase { "JustBusy", -29.4f, -160.0f, -29.4f, -29.4f, 60 },
                              LevelCase { "PeakAboveLevel", -40.0f, -12.0f, -12.0f, -12.0f, 60 },
                              LevelCase { "LevelAbovePeak", -3.0f, -160.0f, -3.0f, -3.0f, 60 },
                              LevelCase { "OverFullScale", 4.0f, 7.5f, 0.0f, 0.0f, 60 },
                              LevelCase { "Silence", -160.0f, -160.0f, -30.0f, -30.0f, 15 }),
                          editor_helpers::caseName<LevelCase>);

TEST (Meters, TheOutputMeterReadsTheOutputLevel)
{
    VantrelSAudioProcessor processor;
    SignalLevelMeterComponent meter { processor, "OUT", true };
    processor.inputMeter.levelDb = -3.0f;
    processor.outputMeter.levelDb = -12.0f;

    meter.setActive (true);
    EXPECT_FLOAT_EQ (meter.getShownLevelDb(), -12.0f);
}

TEST (Meters, TheGainReductionMeterNeverShowsLessThanNothingAndSnapsTinyValuesToZero)
{
    ReductionProbe probe;

    probe.tick (-2.0f, 0.0f);
    EXPECT_EQ (probe.shown(), 0.0f);

    probe.tick (0.0005f, 0.0f);
    EXPECT_EQ (probe.shown(), 0.0f);
    EXPECT_EQ (probe.hold(), 0.0f);
    EXPECT_EQ (probe.hz(), 15);

    // More than the strip shows is kept as it is; the strip lights all ten LEDs for it.
    probe.tick (12.0f, 12.0f);
    EXPECT_FLOAT_EQ (probe.shown(), 12.0f);
    EXPECT_FLOAT_EQ (probe.hold(), 12.0f);
}
//==============================================================================
TEST (Meters, OnlyTheLedsThatLookDifferentAreRepainted)
{
    struct Case
    {
        float litBefore, holdBefore, litAfter, holdAfter;
        juce::Range<int> expected;
    };

    const Case cases[] = {
        { 2.5f, 3.0f, 2.5f, 3.0f, {} },          // nothing moved
        { 2.0f, 4.0f, 3.5f, 4.0f, { 2, 4 } },    // LED 2 fills, LED 3 half
        { 7.3f, 8.0f, 7.2f, 8.0f, { 7, 8 } },    // within one LED
        { 0.0f, 5.0f, 0.0f, 5.5f, { 4, 6 } },    // the hold marker moves from LED 4 to LED 5
        { 0.0f, 9.0f, 0.0f, 2.0f, { 1, 9 } },    // ...or far: both ends and what lies between
        { 0.0f, 0.0f, 10.0f, 10.0f, { 0, 10 } }, // everything lights up
        { 12.0f, 12.0f, 10.5f, 11.0f, {} },      // beyond the strip nothing changes
        { 0.0f, 0.0f, 0.0f, 0.0005f, {} },       // a hold this small shows no marker
    };

    for (const auto& c : cases)
        EXPECT_EQ (vantrel::led_strip::changedLeds (c.litBefore, c.holdBefore, c.litAfter, c.holdAfter), c.expected)
            << c.litBefore << "/" << c.holdBefore << " -> " << c.litAfter << "/" << c.holdAfter;
}

// A meter repaints only part of itself; a window that keeps its image must still end up showing
// exactly what painting the meter afresh shows, whatever the readings did in between.
TEST_P (MeterBallistics, PartialRepaintsLeaveNoStalePixels)
{
    const auto& c = GetParam();
    const auto probe = c.make();
    auto& meter = probe->component();

    // A window that keeps its image, as the editor does, with the meter on its metal.
    struct KeptWindow final : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (vantrel::canvasColour); }
    };

    juce::Component window;
    KeptWindow keptWindow;
    window.setSize (150, 48);
    keptWindow.setBounds (window.getLocalBounds());
    keptWindow.setOpaque (false);
    keptWindow.setBufferedToImage (true);
    window.addAndMakeVisible (keptWindow);
    meter.setBounds (keptWindow.getLocalBounds());
    keptWindow.addAndMakeVisible (meter);

    auto paintKept = [&]
    { return render_helpers::render (150, 48, 2.0f, [&] (juce::Graphics& g) { window.paintEntireComponent (g, false); }); };

    paintKept();

    // Rises, a held peak, falls, a jump past the strip's end and a drop to rest; then a creep in
    // steps smaller than a repaint is worth, across LED edges, while the hold sinks slowly.
    const float span = c.peak - c.rest;
    std::vector<float> readings { 0.2f, 0.55f, 0.5f, 0.9f, 0.3f, 1.4f, 0.0f, 0.75f, 0.1f };

    for (int step = 0; step < 80; ++step)
        readings.push_back (0.62f + 0.0015f * static_cast<float> (step % 40));

    for (const auto reading : readings)
    {
        probe->tick (c.rest + span * reading, probe->takenPeakResetValue());
        paintKept();
    }

    const auto fresh =
        render_helpers::render (150, 48, 2.0f, [&] (juce::Graphics& g) { keptWindow.paintEntireComponent (g, false); });
    // A stale LED or hold marker is off by a hundred levels and more. A few levels is how much
    // the framework's antialiasing of gradients differs along the edge of a clip.
    EXPECT_LE (render_helpers::maxChannelDifference (paintKept(), fresh, fresh.getBounds()), 8);

    keptWindow.removeChildComponent (&meter);
}
} // namespace
