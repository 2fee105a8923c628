/*
 * Paints the ten-LED strip and supplies the helpers the meter face uses to repaint it in part.
 * StripGeometry places the LEDs both for painting and for paintedArea, so a partial repaint covers
 * exactly what painting an LED touches. changedLeds combines brightness, which follows how far the
 * lit count reaches into each LED, with holdLedIndex to find which LEDs look different between two
 * readings. Each LED is painted as a socket shadow, an optional glow, a body blended from dim to
 * full colour, a light wash, grain, a highlight, the hold marker and an outline.
 */
#include "editor/PhotorealLedStrip.h"

#include "lookandfeel/PainterHelpers.h"
#include "lookandfeel/Palette.h"
#include "lookandfeel/SurfacePainters.h"

#include <cmath>

namespace vantrel
{
using namespace painter_helpers;

namespace
{
// Where the LEDs of a strip sit: the strip is centred in its area, the LEDs share its width.
struct StripGeometry
{
    StripGeometry (juce::Rectangle<float> area, float gap, float maxLedHeight) noexcept
    {
        constexpr auto count = static_cast<float> (led_strip::numLeds);
        // Example: width 100 and gap 2 give (100 - 18) / 10 = 8.2 per LED and a pitch of 10.2. A
        // 1-unit floor keeps LEDs visible in a narrow area.
        const auto ledWidth = juce::jmax ((area.getWidth() - (count - 1.0f) * gap) / count, 1.0f);
        ledHeight = juce::jmin (area.getHeight(), maxLedHeight);
        // A 10-unit LED gets 0.28 × 10 = 2.8, and the corner is kept within 2.1…4.2.
        corner = juce::jlimit (2.1f, 4.2f, 0.28f * ledHeight);
        pitch = ledWidth + gap;

        const auto stripWidth = count * ledWidth + (count - 1.0f) * gap;
        // stripWidth equals the area's width unless the 1-unit floor widened the LEDs. Example:
        // width 5 and gap 2 give a 28-unit strip starting 11.5 units left of the area, overflowing
        // both sides equally.
        x0 = area.getX() + area.getWidth() * 0.5f - stripWidth * 0.5f;
        y0 = area.getY() + area.getHeight() * 0.5f - ledHeight * 0.5f + 0.15f;
        bodyWidth = juce::jmax (ledWidth - 0.3f, 0.0f);
        // The 0.15 added to y0 and to ledLeft, with the 0.3 taken off the body, keeps each body
        // centred in its slot.
        bodyHeight = juce::jmax (ledHeight - 0.3f, 0.0f);
    }

    float ledLeft (int index) const noexcept { return x0 + static_cast<float> (index) * pitch + 0.15f; }

    float ledHeight, corner, pitch, x0, y0, bodyWidth, bodyHeight;
};

// Green for the first four LEDs, amber for the next three, red for the last three.
juce::Colour ledColour (int index) noexcept
{
    if (index < 4)
        return juce::Colour (0xFFDCEC70);

    return index < 7 ? juce::Colour (0xFFFFA62A) : juce::Colour (0xFFFF4426);
}
} // namespace

namespace led_strip
{
float brightness (float litUnits, int index) noexcept
{
    const auto lit = juce::jlimit (0.0f, static_cast<float> (numLeds), litUnits);
    const auto fill = juce::jlimit (0.0f, 1.0f, lit - static_cast<float> (index));
    // Example for litUnits 3.25: LED 2 gets 1, LED 3 gets sqrt(0.25) = 0.5, and LED 4 gets 0. At
    // 3.01, sqrt(0.01) = 0.1 is raised to 0.24.
    return fill > 0.0f ? juce::jmax (std::sqrt (fill), 0.24f) : 0.0f;
}

int holdLedIndex (float holdUnits) noexcept
{
    const auto hold = juce::jlimit (0.0f, static_cast<float> (numLeds), holdUnits);

    if (! (hold > 0.001f))
        return -1;

    // Example: a hold of 3.2 rounds up to 4 and marks LED 3. A hold of exactly 3.0 marks LED 2,
    // the last LED it fills.
    return juce::jmin (static_cast<int> (std::ceil (hold)), numLeds) - 1;
}

juce::Rectangle<float> paintedArea (juce::Rectangle<float> stripArea, int index, float gap, float maxLedHeight) noexcept
{
    const StripGeometry strip (stripArea, gap, maxLedHeight);
    // These offsets reproduce the glow rectangle drawn below. Its right edge is -1.1922 + 3.0 =
    // 1.8078 past the body, and its bottom is -0.7626 + 2.4 = 1.6374 below the body.
    const auto left = strip.ledLeft (index) - 1.1922f;                    // the glow
    const auto right = strip.ledLeft (index) + strip.bodyWidth + 1.8078f; // the glow
    const auto top = strip.y0 - 2.0f;                                     // the hold marker
    const auto bottom = strip.y0 + strip.bodyHeight + 1.6374f;            // the glow
    return juce::Rectangle<float>::leftTopRightBottom (left, top, right, bottom).expanded (1.0f);
}

juce::Range<int> changedLeds (float litBefore, float holdBefore, float litAfter, float holdAfter) noexcept
{
    // A default Range is empty, so the first included range replaces it.
    juce::Range<int> changed;

    auto include = [&changed] (int first, int end)
    {
        const juce::Range<int> leds (juce::jlimit (0, numLeds, first), juce::jlimit (0, numLeds, end));

        if (! leds.isEmpty())
            changed = changed.isEmpty() ? leds : changed.getUnionWith (leds);
    };

    // An LED's glow depends on how far the lit count reaches into it.
    const auto low = juce::jlimit (0.0f, static_cast<float> (numLeds), juce::jmin (litBefore, litAfter));
    const auto high = juce::jlimit (0.0f, static_cast<float> (numLeds), juce::jmax (litBefore, litAfter));

    if (low < high)
        include (static_cast<int> (std::floor (low)), static_cast<int> (std::ceil (high)));

    const auto holdBeforeLed = holdLedIndex (holdBefore);
    const auto holdAfterLed = holdLedIndex (holdAfter);

    // Both the old and the new hold LED are included: the first to erase the marker, the second to
    // draw it.
    if (holdBeforeLed != holdAfterLed)
    {
        for (const auto led : { holdBeforeLed, holdAfterLed })
            if (led >= 0)
                include (led, led + 1);
    }

    return changed;
}
} // namespace led_strip

void drawPhotorealLedStrip (juce::Graphics& g, const juce::Component* component, juce::Rectangle<float> area, float litUnits,
                            float holdUnits, int seed, float gap, float maxLedHeight)
{
    // A strip area clamped to zero by its insets draws nothing.
    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f)
        return;

    const auto origin = component != nullptr ? getSceneOrigin (*component) : juce::Point<float>();
    const StripGeometry strip (area, gap, maxLedHeight);
    const auto corner = strip.corner;
    const auto y0 = strip.y0;
    const auto bodyWidth = strip.bodyWidth;
    const auto bodyHeight = strip.bodyHeight;
    const auto holdLed = led_strip::holdLedIndex (holdUnits);

    for (int i = 0; i < led_strip::numLeds; ++i)
    {
        const auto ledLeft = strip.ledLeft (i);
        const auto brightness = led_strip::brightness (litUnits, i);
        const auto lit = brightness > 0.0f;
        const auto colour = ledColour (i);
        const juce::Rectangle<float> body (ledLeft, y0, bodyWidth, bodyHeight);

        g.setColour (juce::Colours::black.withAlpha (juce::uint8 { 0x8A }));
        // The shadow is filled first, offset down and right, so the body covers all of it but a
        // sliver.
        g.fillRoundedRectangle (body.translated (0.684f, 0.972f), corner);

        if (lit)
        {
            g.setColour (withAlphaF (colour, 0.1f + 0.24f * brightness));
            // This glow rectangle is the outer bound that paintedArea repeats.
            g.fillRoundedRectangle ({ ledLeft - 1.1922f, y0 - 0.7626f, bodyWidth + 3.0f, bodyHeight + 2.4f }, corner + 0.9f);
        }

        const auto dim = colour.darker (0.72f).withAlpha (1.0f).withMultipliedSaturation (0.52f);
        // Unlit LEDs have brightness 0, so they get the dim colour at alpha 0.36. Lit LEDs move
        // towards full colour and alpha together.
        g.setColour (withAlphaF (dim.interpolatedWith (colour, brightness), lit ? 0.36f + 0.64f * brightness : 0.36f));
        g.fillRoundedRectangle (body, corner);

        drawSceneRoundedLightWash (g, body, corner, origin, lit ? 0.012f + 0.018f * brightness : 0.012f,
                                   lit ? 0.034f - 0.012f * brightness : 0.034f);
        drawFineNoise (g,
                       { ledLeft + 0.5f, y0 + 0.5f, juce::jmax (bodyWidth - 1.0f, 0.0f), juce::jmax (bodyHeight - 1.0f, 0.0f) },
                       lit ? 0.05f + 0.07f * brightness : 0.05f, 2, seed + i, false);

        if (lit)
        {
            g.setGradientFill (juce::ColourGradient (withAlphaF (colour.brighter (0.7f), 0.18f + 0.34f * brightness),
                                                     { ledLeft, y0 }, colour.withAlpha (juce::uint8 { 0x05 }),
                                                     { ledLeft + bodyWidth, y0 + bodyHeight }, false));
            // The highlight covers only the top half of the body, fading towards the lower right.
            g.fillRoundedRectangle ({ ledLeft, y0, bodyWidth, bodyHeight * 0.5f }, corner - 0.1f);

            g.setColour (withAlphaF (textColour, 0.08f + 0.18f * brightness));
            g.fillRoundedRectangle ({ ledLeft - 0.2f, y0 - 0.2f, bodyWidth, 1.0f }, 0.5f);
        }

        if (i == holdLed)
        {
            g.setColour (textColour.withAlpha (juce::uint8 { 0x8A }));
            // The marker sits 2 units above the body, which is why paintedArea's top starts at y0
            // - 2.
            g.fillRoundedRectangle ({ ledLeft + 1.0f, y0 - 2.0f, juce::jmax (bodyWidth - 2.0f, 0.0f), 1.0f }, 0.5f);
        }

        g.setColour (withAlphaF (textColour, lit ? 0.08f + 0.24f * brightness : 0.08f));
        // The outline is stroked last, over the glow, highlight and marker, and brightens with the
        // LED.
        g.drawRoundedRectangle (body, corner, 0.65f);
    }
}
} // namespace vantrel
