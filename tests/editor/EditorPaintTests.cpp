/*
 * Checks the LED meter strip and the editor's background chrome, both through their pure functions
 * and through rendered pixels. Tables pin down led_strip::brightness and holdLedIndex. renderStrip
 * draws the strip on the canvas colour, and differingPixels and meanLuminance locate the hold
 * marker and measure how brightly each LED glows. The chrome tests map section titles to accents.
 * They also render the editor at device scales 1 and 2 and require its cached painting to match a
 * direct one within one channel level.
 */
#include "EditorTestHelpers.h"
#include "editor/EditorChrome.h"
#include "editor/PhotorealLedStrip.h"
#include "lookandfeel/Palette.h"
#include "lookandfeel/RenderHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vantrel;

namespace
{
// One table row: how much of the strip is lit, counted in LEDs, an LED index, and the brightness
// that LED should have.
struct BrightnessCase
{
    float lit;
    int led;
    float expected;
};

class LedBrightness : public ::testing::TestWithParam<BrightnessCase>
{
};

TEST_P (LedBrightness, FollowsTheSquareRootOfTheLitShareButNeverGlowsBelowAQuarter)
{
    const auto& c = GetParam();
    EXPECT_NEAR (led_strip::brightness (c.lit, c.led), c.expected, 1.0e-6f) << "lit " << c.lit << ", LED " << c.led;
}

// With 2.5 lit, LEDs 0 and 1 are full and LED 2 holds a share of 0.5, so it glows at sqrt(0.5) ≈
// 0.707. LED 3 and later stay dark. A lit value of 12, past the ten LEDs, still gives LED 9 at
// full, and a negative value lights nothing.
INSTANTIATE_TEST_SUITE_P (LedStrip, LedBrightness,
                          ::testing::Values (BrightnessCase { 2.5f, 0, 1.0f }, BrightnessCase { 2.5f, 1, 1.0f },
                                             BrightnessCase { 2.5f, 2, std::sqrt (0.5f) }, BrightnessCase { 2.5f, 3, 0.0f },
                                             BrightnessCase { 2.5f, 9, 0.0f }, BrightnessCase { 0.01f, 0, 0.24f },
                                             BrightnessCase { 12.0f, 9, 1.0f }, BrightnessCase { -1.0f, 0, 0.0f }));

TEST (LedStrip, TheHoldMarkerSitsOnTheLedHoldingTheValueAndNowhereBelowAThousandth)
{
    // The marker goes on the LED whose span holds the value: 2.5 and 3.0 both fall in LED 2, and
    // 9.01 up to 12 fall in the last LED, 9. A result of -1 means no marker, which is the case for
    // holds of 0.001 and below.
    const std::pair<float, int> cases[] = {
        { 10.0f, 9 },   { 12.0f, 9 },   { 9.01f, 9 }, { 3.0f, 2 },   { 2.5f, 2 },
        { 0.0011f, 0 }, { 0.001f, -1 }, { 0.0f, -1 }, { -4.0f, -1 },
    };

    for (const auto& [hold, led] : cases)
        EXPECT_EQ (led_strip::holdLedIndex (hold), led) << "hold " << hold;
}

//==============================================================================
// The strip as the level meters draw it, 200 x 20 units: LEDs 16.4 wide every 20.4 units.
juce::Image renderStrip (float lit, float hold)
{
    return render_helpers::render (
        200, 20, 1.0f,
        [&] (juce::Graphics& g)
        {
            g.fillAll (canvasColour);
            drawPhotorealLedStrip (g, nullptr, { 0.0f, 0.0f, 200.0f, 20.0f }, lit, hold, 301, 4.0f, 14.0f);
        });
}

// Returns the bounding box of every pixel where the two images differ, or an empty box when they
// match. It walks a's size, so b must be at least as large.
juce::Rectangle<int> differingPixels (const juce::Image& a, const juce::Image& b)
{
    juce::Rectangle<int> bounds;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                bounds = bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : bounds.getUnion ({ x, y, 1, 1 });

    return bounds;
}

// Averages perceived brightness over the area. The area must be non-empty and lie inside the
// image, because the sum is divided by its pixel count.
float meanLuminance (const juce::Image& image, juce::Rectangle<int> area)
{
    auto sum = 0.0f;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            sum += image.getPixelAt (x, y).getPerceivedBrightness();

    return sum / static_cast<float> (area.getWidth() * area.getHeight());
}

TEST (LedStrip, AHoldOfTenMarksTheLastLedAndAHoldOfAThousandthMarksNone)
{
    const auto none = renderStrip (0.0f, 0.0f);

    EXPECT_TRUE (render_helpers::samePixels (none, renderStrip (0.0f, 0.001f)));

    // The marker is drawn above LED 9 alone, which starts at 9 x 20.4 + 0.15 = 183.75.
    const auto marked = differingPixels (none, renderStrip (0.0f, 10.0f));
    ASSERT_FALSE (marked.isEmpty());
    EXPECT_GE (marked.getX(), 183);
    EXPECT_LT (marked.getY(), 4); // over the top edge of the LED

    // A hold of 2.5 marks LED 2, which starts at 2 x 20.4 = 40.8. Any change must therefore lie
    // between x 40 and x 60.
    const auto third = differingPixels (none, renderStrip (0.0f, 2.5f));
    ASSERT_FALSE (third.isEmpty());
    EXPECT_GE (third.getX(), 40);
    EXPECT_LE (third.getRight(), 2 * 20 + 20);
}

TEST (LedStrip, APartlyLitLedGlowsBetweenALitAndADarkOne)
{
    const auto image = renderStrip (2.5f, 0.0f);

    // The lower halves of the LED bodies, below their lenses.
    auto body = [] (int led) { return juce::Rectangle<int> (juce::roundToInt (static_cast<float> (led) * 20.4f) + 4, 11, 9, 4); };

    // With 2.5 lit, LED 1 is full, LED 2 half lit and LED 3 dark. body(2) is the 9 x 4 box
    // starting at round(2 x 20.4) + 4 = 45, rows 11 to 14.
    const auto full = meanLuminance (image, body (1));
    const auto partial = meanLuminance (image, body (2));
    const auto dark = meanLuminance (image, body (3));

    EXPECT_GT (full, partial + 0.02f);
    EXPECT_GT (partial, dark + 0.05f);
}

//==============================================================================
TEST (EditorChrome, EachSectionTakesTheAccentOfTheFirstWordItsTitleHolds)
{
    // SIDECHAIN and the empty title both fall back to the input accent, the same one INPUT gets.
    const std::pair<const char*, juce::Colour> cases[] = {
        { "INPUT", inputAccent },       { "EQUALIZER", highMidAccent }, { "DYNAMICS", dynAccent },    { "FILTERS", filterAccent },
        { "Low Filter", filterAccent }, { "OUTPUT", outputAccent },     { "SIDECHAIN", inputAccent }, { "", inputAccent },
    };

    for (const auto& [title, accent] : cases)
        EXPECT_EQ (editor_chrome::sectionAccent (title), accent) << title;
}

// The face is rendered once into an image and blitted afterwards; that must not move or blur it.
TEST (EditorChrome, TheCachedFaceLandsExactlyWhereADirectPaintWould)
{
    VantrelSAudioProcessor processor;

    // Each scale gets a fresh stage and editor, so the cached face is built for that scale's
    // device pixels.
    for (const auto deviceScale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (deviceScale);
        juce::Component stage;
        stage.setTransform (juce::AffineTransform::scale (deviceScale));
        const auto editor = editor_helpers::makeEditor (processor, {});
        stage.addAndMakeVisible (*editor);

        // cached goes through the editor's own paint. direct draws the background from the same
        // section bounds straight onto the canvas colour.
        const auto cached = render_helpers::render (560, 924, deviceScale, [&] (juce::Graphics& g) { editor->paint (g); });
        const auto direct = render_helpers::render (560, 924, deviceScale,
                                                    [&] (juce::Graphics& g)
                                                    {
                                                        g.fillAll (canvasColour);
                                                        editor_chrome::drawBackground (g, editor->getSectionBounds());
                                                    });

        EXPECT_LE (render_helpers::maxChannelDifference (cached, direct, cached.getBounds()), 1);

        // A second paint reuses the image and gives the same picture.
        const auto again = render_helpers::render (560, 924, deviceScale, [&] (juce::Graphics& g) { editor->paint (g); });
        EXPECT_TRUE (render_helpers::samePixels (cached, again));
    }
}
// The window is kept as one image; showing that image must look exactly like painting afresh.
TEST (EditorChrome, TheKeptWindowImageShowsExactlyWhatAFreshPaintWould)
{
    VantrelSAudioProcessor processor;

    for (const auto deviceScale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (deviceScale);
        juce::Component window, stage;
        // The window is sized in device pixels and the stage is scaled up to fill it, so the
        // editor's 560 x 924 units cover it at either scale.
        window.setSize (juce::roundToInt (560.0f * deviceScale), juce::roundToInt (924.0f * deviceScale));
        stage.setBounds (0, 0, 560, 924);
        stage.setTransform (juce::AffineTransform::scale (deviceScale));
        window.addAndMakeVisible (stage);
        const auto editor = editor_helpers::makeEditor (processor, {});
        stage.addAndMakeVisible (*editor);

        const auto kept = render_helpers::render (560, 924, deviceScale,
                                                  [&] (juce::Graphics& g)
                                                  {
                                                      // Undoing the device scale maps the window's
                                                      // device-sized coordinates back onto the 560 x 924
                                                      // render, which itself draws at deviceScale.
                                                      g.addTransform (juce::AffineTransform::scale (1.0f / deviceScale));
                                                      window.paintEntireComponent (g, false);
                                                  });
        const auto fresh =
            render_helpers::render (560, 924, deviceScale, [&] (juce::Graphics& g) { editor->paintEntireComponent (g, false); });

        EXPECT_LE (render_helpers::maxChannelDifference (kept, fresh, kept.getBounds()), 1);
    }
}
} // namespace
