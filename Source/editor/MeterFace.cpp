/*
 * Draws the shared meter face and repaints only what a new reading changes. paint lays the metal
 * well, the LED strip and the caption. showReading compares the new lit and hold counts with the
 * ShownLeds record, stores them, and repaints the union of the changed LEDs' painted areas. Both
 * take the strip's rectangle from the same helpers, so the repainted region lands exactly where
 * paint draws those LEDs.
 */
#include "editor/MeterFace.h"

#include "editor/PhotorealLedStrip.h"
#include "lookandfeel/PainterHelpers.h"
#include "lookandfeel/Palette.h"
#include "lookandfeel/SurfacePainters.h"

namespace vantrel::meter_face
{
namespace
{
// The caption is 13 units tall, or the whole height when the meter is shorter.
int captionHeight (const juce::Component& meter) noexcept { return juce::jmin (meter.getHeight(), 13); }

float wellHeight (const juce::Component& meter) noexcept
{
    // Example: a 40-unit meter gives a 13-unit caption and a 25-unit well. Drawn from y = 1, the
    // well ends at 26, one unit above the caption at 27.
    return static_cast<float> (juce::jmax (meter.getHeight() - captionHeight (meter) - 2, 0));
}

juce::Rectangle<float> stripArea (const juce::Component& meter, const StripStyle& style) noexcept
{
    // Insets larger than the well shrink the strip to zero width or height, and
    // drawPhotorealLedStrip then paints nothing.
    return { style.left, style.top, juce::jmax (static_cast<float> (meter.getWidth()) - style.widthInset, 0.0f),
             juce::jmax (wellHeight (meter) - style.heightInset, 0.0f) };
}
} // namespace

void paint (juce::Graphics& g, const juce::Component& meter, const juce::String& caption, const StripStyle& style, float litUnits,
            float holdUnits)
{
    const auto width = meter.getWidth();
    const auto height = meter.getHeight();

    drawMetalInset (g, { 0.0f, 1.0f, static_cast<float> (width), wellHeight (meter) }, 5.0f, &meter);
    drawPhotorealLedStrip (g, &meter, stripArea (meter, style), litUnits, holdUnits, style.seed, style.gap, style.maxLedHeight);
    drawEmbossedText (g, caption, { 0, height - captionHeight (meter), width, captionHeight (meter) },
                      painter_helpers::sansSerif (9.5f, juce::Font::bold), juce::Justification::centred, textColour);
}

void showReading (juce::Component& meter, const StripStyle& style, ShownLeds& shown, float litUnits, float holdUnits)
{
    const auto changed = led_strip::changedLeds (shown.lit, shown.hold, litUnits, holdUnits);
    // The record is updated even when no LED changes, so the next comparison starts from the
    // latest reading.
    shown = { litUnits, holdUnits };

    if (changed.isEmpty())
        return;

    const auto strip = stripArea (meter, style);
    const auto first = led_strip::paintedArea (strip, changed.getStart(), style.gap, style.maxLedHeight);
    const auto last = led_strip::paintedArea (strip, changed.getEnd() - 1, style.gap, style.maxLedHeight);
    // The changed range is contiguous, so the union of its first and last LEDs covers every LED
    // between them. The integer container rounds outward and keeps the antialiased edges.
    meter.repaint (first.getUnion (last).getSmallestIntegerContainer());
}
} // namespace vantrel::meter_face
