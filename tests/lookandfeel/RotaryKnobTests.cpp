/*
 * Tests how VantrelLookAndFeel caches rotary knobs, and the pointer-angle helpers. A knob's base
 * image is cached under a key of thumb colour, scene position, size and device scale. Its two
 * grain textures, body and cap, are cached by size alone. getCacheStatistics exposes hits, misses
 * and entry counts for both caches. The KnobTest fixture puts a 60-unit knob at (100, 200) in a
 * 560 x 924 editor. Tests that need empty caches create a local look and feel and hand the slider
 * back to the fixture's before it goes out of scope.
 */
#include "RenderHelpers.h"

#include "lookandfeel/Palette.h"
#include "lookandfeel/VantrelLookAndFeel.h"
#include "lookandfeel/WidgetGeometry.h"

#include <gtest/gtest.h>

#include <limits>

using namespace render_helpers;

namespace
{
// A 1.6π sweep whose midpoint, (1.2 + 2.8) / 2 · π = 2π, points straight up.
constexpr float startAngle = juce::MathConstants<float>::pi * 1.2f;
constexpr float endAngle = juce::MathConstants<float>::pi * 2.8f;

// One knob of the editor, 60 units square, somewhere in the scene.
class KnobTest : public ::testing::Test
{
protected:
    KnobTest()
    {
        editor.setBounds (0, 0, 560, 924);
        editor.addAndMakeVisible (slider);
        slider.setBounds (100, 200, 60, 60);
        slider.setRotaryParameters (startAngle, endAngle, true);
        slider.setRange (0.0, 10.0);
        // 2.5 of 0 to 10 is proportion 0.25, the sliderPos paintKnobHovered passes.
        slider.setValue (2.5, juce::dontSendNotification);
        slider.setColour (juce::Slider::thumbColourId, vantrel::lowAccent);
        slider.setLookAndFeel (&lookAndFeel);
    }

    // Detaches the slider from the look and feel explicitly when the fixture ends.
    ~KnobTest() override { slider.setLookAndFeel (nullptr); }

    juce::Image paintKnob()
    {
        return render (slider.getWidth(), slider.getHeight(), 1.0f, [this] (auto& g) { slider.paintEntireComponent (g, false); });
    }

    juce::Image paintKnobHovered()
    {
        return render (slider.getWidth(), slider.getHeight(), 1.0f,
                       [this] (auto& g)
                       {
                           // Draws at the slider's own origin and size with hover on, so the hover
                           // ring is added to the knob.
                           lookAndFeel.drawRotarySliderWithHover (g, 0, 0, slider.getWidth(), slider.getHeight(), 0.25f,
                                                                  startAngle, endAngle, slider, true);
                       });
    }

    VantrelLookAndFeel lookAndFeel; // outlives the components that use it
    juce::Component editor;
    juce::Slider slider { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };
};
} // namespace

//==============================================================================
TEST_F (KnobTest, AnUnchangedKnobIsDrawnFromTheCacheWithTheSamePixels)
{
    // The first paint misses the base cache once and renders both grain textures.
    const auto rendered = paintKnob();
    auto stats = lookAndFeel.getCacheStatistics();
    EXPECT_EQ (stats.baseMisses, 1);
    EXPECT_EQ (stats.baseHits, 0);
    EXPECT_EQ (stats.textureMisses, 2); // body and cap grain

    const auto cached = paintKnob();
    stats = lookAndFeel.getCacheStatistics();
    EXPECT_EQ (stats.baseMisses, 1);
    EXPECT_EQ (stats.baseHits, 1);
    EXPECT_EQ (stats.textureMisses, 2);
    EXPECT_EQ (stats.textureHits, 2);
    EXPECT_TRUE (samePixels (rendered, cached));

    // A look and feel that renders everything afresh paints exactly the same knob.
    VantrelLookAndFeel fresh;
    slider.setLookAndFeel (&fresh);
    EXPECT_TRUE (samePixels (rendered, paintKnob()));
    slider.setLookAndFeel (&lookAndFeel);
}

// Value and hover are not part of the key: after one miss, the turned and hovered paints both hit,
// yet their pixels differ from the first.
TEST_F (KnobTest, ValueAndHoverChangesNeverTouchTheCache)
{
    const auto before = paintKnob();
    slider.setValue (7.5, juce::dontSendNotification);
    const auto turned = paintKnob();
    const auto hovered = paintKnobHovered();

    const auto stats = lookAndFeel.getCacheStatistics();
    EXPECT_EQ (stats.baseMisses, 1);
    EXPECT_EQ (stats.baseHits, 2);
    EXPECT_EQ (stats.textureMisses, 2);
    EXPECT_FALSE (samePixels (before, turned));
    EXPECT_FALSE (samePixels (before, hovered));
}

// Each change gets a fresh look and feel, with the bounds, colour and transform reset, then paints
// before and after the change. Two misses and two entries mean the change made a new key and the
// old entry was kept.
TEST_F (KnobTest, EveryPartOfTheKeyMakesANewEntry)
{
    struct Change
    {
        const char* what;
        std::function<void (juce::Component& editor, juce::Slider& slider)> apply;
    };

    const Change changes[] = {
        { "thumb colour",
          [] (juce::Component&, juce::Slider& knob) { knob.setColour (juce::Slider::thumbColourId, vantrel::highAccent); } },
        { "scene position", [] (juce::Component&, juce::Slider& knob) { knob.setTopLeftPosition (101, 200); } },
        { "size", [] (juce::Component&, juce::Slider& knob) { knob.setSize (64, 60); } },
        { "device scale",
          [] (juce::Component& scene, juce::Slider&) { scene.setTransform (juce::AffineTransform::scale (2.0f)); } },
    };

    for (const auto& change : changes)
    {
        VantrelLookAndFeel lf;
        slider.setLookAndFeel (&lf);
        slider.setBounds (100, 200, 60, 60);
        slider.setColour (juce::Slider::thumbColourId, vantrel::lowAccent);
        editor.setTransform ({});

        paintKnob();
        change.apply (editor, slider);
        paintKnob();

        EXPECT_EQ (lf.getCacheStatistics().baseMisses, 2) << change.what;
        EXPECT_EQ (lf.getCacheStatistics().baseEntries, 2) << change.what;
        // Hands the slider back to the fixture's look and feel before lf is destroyed at the end
        // of the iteration.
        slider.setLookAndFeel (&lookAndFeel);
    }
}

// The thumb colour is part of the key, so this misses, but without hover the colour does not show
// in the base pixels.
TEST_F (KnobTest, AChangedThumbColourShowsOnlyInTheHoverRing)
{
    const auto before = paintKnob();
    slider.setColour (juce::Slider::thumbColourId, vantrel::highAccent);
    const auto after = paintKnob();

    EXPECT_EQ (lookAndFeel.getCacheStatistics().baseMisses, 2);
    EXPECT_EQ (lookAndFeel.getCacheStatistics().textureMisses, 2); // grain does not depend on colour
    EXPECT_TRUE (samePixels (before, after));
}

TEST_F (KnobTest, TheSixtyFifthKeyReplacesTheFirstEvenIfItWasJustUsed)
{
    auto scratch = juce::Image (juce::Image::ARGB, 200, 60, true);
    juce::Graphics g (scratch);

    // The bounds passed to drawRotarySlider are part of the key, so each x is a distinct knob.
    const auto drawAt = [&] (int x)
    { lookAndFeel.drawRotarySliderWithHover (g, x, 0, 40, 40, 0.5f, startAngle, endAngle, slider, false); };

    // Each x gives a distinct key, so this fills the cache exactly to baseCacheSize entries.
    for (int x = 0; x < VantrelLookAndFeel::baseCacheSize; ++x)
        drawAt (x);

    drawAt (0); // a hit does not refresh the entry
    EXPECT_EQ (lookAndFeel.getCacheStatistics().baseHits, 1);

    drawAt (VantrelLookAndFeel::baseCacheSize); // 65th key
    auto stats = lookAndFeel.getCacheStatistics();
    // One more miss, but the entry count stays at capacity, so one entry was replaced.
    EXPECT_EQ (stats.baseMisses, VantrelLookAndFeel::baseCacheSize + 1);
    EXPECT_EQ (stats.baseEntries, VantrelLookAndFeel::baseCacheSize);

    drawAt (1); // the second key survived
    EXPECT_EQ (lookAndFeel.getCacheStatistics().baseHits, 2);

    drawAt (0); // the first did not
    stats = lookAndFeel.getCacheStatistics();
    // Key 0 misses again and is re-inserted, replacing the next oldest entry.
    EXPECT_EQ (stats.baseMisses, VantrelLookAndFeel::baseCacheSize + 2);
    EXPECT_EQ (stats.baseHits, 2);

    // All these knobs have one size, so they share one pair of grain textures.
    EXPECT_EQ (stats.textureMisses, 2);
    EXPECT_EQ (stats.textureEntries, 2);
}

// Sizes 1, 3 and 5 at scales 1 and 2 must paint only inside the knob's bounds rounded out to
// device pixels. For example, size 3 at (20, 20) and scale 2 is allowed (40, 40, 6, 6).
TEST_F (KnobTest, KnobsSmallerThanSixUnitsCollapseWithoutFailingOrSpilling)
{
    for (const auto size : { 1, 3, 5 })
    {
        VantrelLookAndFeel lf;
        juce::Component parent;
        juce::Slider tiny (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        parent.setBounds (0, 0, 40, 40);
        parent.addAndMakeVisible (tiny);
        tiny.setBounds (20, 20, size, size);
        tiny.setLookAndFeel (&lf);
        tiny.setRotaryParameters (startAngle, endAngle, true);

        for (const auto scale : { 1.0f, 2.0f })
        {
            const auto image = render (40, 40, scale, [&] (auto& g) { parent.paintEntireComponent (g, false); });
            const auto allowed = (tiny.getBounds().toFloat() * scale).getSmallestIntegerContainer();
            EXPECT_EQ (paintedBounds (image).getUnion (allowed), allowed) << "size " << size << " scale " << scale;
        }

        // Rendering at graphics scales 1 and 2 left a single base entry for each tiny knob.
        EXPECT_EQ (lf.getCacheStatistics().baseEntries, 1) << "size " << size;
        tiny.setLookAndFeel (nullptr);
    }

    // Zero and negative bounds straight from a caller: the cached image is still at least 1 x 1.
    auto scratch = juce::Image (juce::Image::ARGB, 10, 10, true);
    juce::Graphics g (scratch);
    // A zero size and a negative size each make their own entry without failing.
    lookAndFeel.drawRotarySliderWithHover (g, 0, 0, 0, 0, 0.5f, startAngle, endAngle, slider, true);
    lookAndFeel.drawRotarySliderWithHover (g, 0, 0, -8, -3, 0.5f, startAngle, endAngle, slider, false);
    EXPECT_EQ (lookAndFeel.getCacheStatistics().baseEntries, 2);
}

//==============================================================================
TEST (KnobPointer, AnAnchorInsideTheRangeSitsAtTheMiddleOfTheArc)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto inf = std::numeric_limits<double>::infinity();

    struct Case
    {
        const char* what;
        double minimum, maximum;
        juce::var anchor; // void: no property
        float sliderPos, expected;
    };

    // With the anchor at proportion a inside the range, 0..a maps to 0..0.5 and a..1 to 0.5..1.
    // For -12 to 36 with no property, 0 is at a = 0.25, and 0.625 maps to 0.5 + 0.375 / 0.75 * 0.5
    // = 0.75. An anchor at or outside an end, non-finite, or at proportion 0.001 or 0.999 leaves
    // the position unchanged, while 0.002 and 0.998 still count as inside.
    const Case cases[] = {
        { "no property, 0 inside the range", -12.0, 36.0, {}, 0.125f, 0.25f },
        { "no property, 0 inside the range", -12.0, 36.0, {}, 0.25f, 0.5f },
        { "no property, 0 inside the range", -12.0, 36.0, {}, 0.625f, 0.75f },
        { "no property, 0 at the start", 0.0, 10.0, {}, 0.3f, 0.3f },
        { "anchor in range", 0.0, 10.0, 2.0, 0.0f, 0.0f },
        { "anchor in range", 0.0, 10.0, 2.0, 0.1f, 0.25f },
        { "anchor in range", 0.0, 10.0, 2.0, 0.2f, 0.5f },
        { "anchor in range", 0.0, 10.0, 2.0, 0.6f, 0.75f },
        { "anchor in range", 0.0, 10.0, 2.0, 1.0f, 1.0f },
        { "anchor at the start", 0.0, 10.0, 0.0, 0.3f, 0.3f },
        { "anchor at the end", 0.0, 10.0, 10.0, 0.3f, 0.3f },
        { "anchor below the range", 0.0, 10.0, -5.0, 0.3f, 0.3f },
        { "anchor above the range", 0.0, 10.0, 15.0, 0.3f, 0.3f },
        { "anchor not a number", -10.0, 10.0, nan, 0.3f, 0.3f },
        { "anchor infinite", -10.0, 10.0, inf, 0.3f, 0.3f },
        { "anchor proportion 0.001", 0.0, 1000.0, 1.0, 0.3f, 0.3f },
        { "anchor proportion 0.999", 0.0, 1000.0, 999.0, 0.3f, 0.3f },
        { "anchor proportion 0.002", 0.0, 1000.0, 2.0, 0.002f, 0.5f },
        { "anchor proportion 0.998", 0.0, 1000.0, 998.0, 0.998f, 0.5f },
    };

    for (const auto& c : cases)
    {
        juce::Slider slider;
        slider.setRange (c.minimum, c.maximum);

        if (! c.anchor.isVoid())
            slider.getProperties().set ("anchorValue", c.anchor);

        EXPECT_NEAR (vantrel::anchoredPointerProportion (slider, c.sliderPos), c.expected, 1.0e-5f)
            << c.what << " at " << c.sliderPos;
    }
}

// The anchor's proportion comes from valueToProportionOfLength, so it includes any skew. For -60
// to 6 with an anchor of -18 it is 42 / 66 ≈ 0.64, yet the pointer must still land at the sweep's
// midpoint, 2π.
TEST (KnobPointer, AKnobAtItsAnchorPointsStraightUpWithTheEditorsAngles)
{
    struct Case
    {
        double minimum, maximum, anchor, skewMidpoint;
    };

    const Case cases[] = { { -24.0, 24.0, 0.0, 0.0 },
                           { -60.0, 6.0, -18.0, 0.0 },
                           { 20.0, 20000.0, 1000.0, 300.0 },
                           { 1.0, 20.0, 19.5, 0.0 } };

    for (const auto& c : cases)
    {
        juce::Slider slider;
        slider.setRange (c.minimum, c.maximum);

        // Only the third case is skewed, with a midpoint of 300 in 20 to 20000.
        if (c.skewMidpoint > 0.0)
            slider.setSkewFactorFromMidPoint (c.skewMidpoint);

        slider.getProperties().set ("anchorValue", c.anchor);
        const auto atAnchor = static_cast<float> (slider.valueToProportionOfLength (c.anchor));
        const auto angle = vantrel::anchoredPointerAngle (slider, atAnchor, startAngle, endAngle);

        EXPECT_NEAR (angle, juce::MathConstants<float>::twoPi, 1.0e-5f) << "anchor " << c.anchor;
    }
}
