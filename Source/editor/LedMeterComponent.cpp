/*
 * A timer-driven LED meter whose subclasses supply the reading, how values settle near rest, when
 * the meter counts as busy, and how many LED units a value lights. setActive starts the timer at
 * the resting rate and reads at once; each tick takes a reading, updates a peak hold that waits
 * holdTicksAfterPeak ticks and then eases towards the reading, picks the busy or resting rate, and
 * repaints only the LEDs that changed. Deactivating stops the timer and returns every value to the
 * rest value.
 */
#include "editor/LedMeterComponent.h"

#include "editor/PhotorealLedStrip.h"
#include "lookandfeel/PainterHelpers.h"
#include "lookandfeel/Palette.h"
#include "lookandfeel/SurfacePainters.h"

#include <cmath>

namespace
{
// The caption is at most 13 units tall, or the whole meter when it is shorter.
int captionHeight (const juce::Component& meter) noexcept { return juce::jmin (meter.getHeight(), 13); }

float wellHeight (const juce::Component& meter) noexcept
{
    // The well takes what the caption leaves, minus 2 units, and never goes negative.
    return static_cast<float> (juce::jmax (meter.getHeight() - captionHeight (meter) - 2, 0));
}
} // namespace

LedMeterComponent::LedMeterComponent (const juce::String& captionText, const StripStyle& stripStyle,
                                      const Ballistics& meterBallistics)
    : caption (captionText)
    , style (stripStyle)
    , ballistics (meterBallistics)
    , shownValue (meterBallistics.restValue)
    , holdValue (meterBallistics.restValue)
{
}

LedMeterComponent::~LedMeterComponent() { stopTimer(); }

void LedMeterComponent::setActive (bool shouldBeActive)
{
    // Repeated calls with the same state do nothing, so the timer is not restarted.
    if (active == shouldBeActive)
        return;

    active = shouldBeActive;

    if (active)
    {
        setTimerRate (restingTimerHz);
        // Reading at once means an activated meter shows its value without waiting for the first
        // tick.
        timerCallback();
        return;
    }

    stopTimer();
    shownValue = ballistics.restValue;
    holdValue = ballistics.restValue;
    holdTicks = 0;
    // Zeroing the remembered rate makes the next setTimerRate restart the timer.
    currentTimerHz = 0;
    shownLitUnits = 0.0f;
    shownHoldUnits = 0.0f;
    repaint();
}

void LedMeterComponent::timerCallback()
{
    // Stops a tick that arrives after deactivation from reading or repainting.
    if (! active)
    {
        stopTimer();
        currentTimerHz = 0;
        return;
    }

    const auto previousShown = shownValue;
    const auto previousHold = holdValue;

    shownValue = takeReading();

    if (shownValue >= holdValue)
    {
        holdValue = shownValue;
        holdTicks = ballistics.holdTicksAfterPeak;
    }
    else if (holdTicks > 0)
    {
        --holdTicks;
    }
    else
    {
        // Example with 20 hold ticks and 0.18 fall per tick: a hold of 6 stays for 20 ticks after
        // the peak, then with the reading at 0 drops to 4.92, then about 4.03, closing 18% of the
        // gap each tick.
        holdValue += (shownValue - holdValue) * ballistics.holdFallPerTick;
    }

    settleNearRest (shownValue, holdValue);
    setTimerRate (isBusy (shownValue, holdValue) ? busyTimerHz : restingTimerHz);

    // A repaint is asked for only when the shown or hold value moved by more than repaintStep.
    if (std::abs (shownValue - previousShown) > ballistics.repaintStep
        || std::abs (holdValue - previousHold) > ballistics.repaintStep)
        showReading (ledUnitsFor (shownValue), ledUnitsFor (holdValue));
}

// Restarts the timer only when the pace really changes, so a steady meter keeps its phase.
void LedMeterComponent::setTimerRate (int wantedHz)
{
    if (currentTimerHz == wantedHz)
        return;

    startTimerHz (wantedHz);
    currentTimerHz = wantedHz;
}

juce::Rectangle<float> LedMeterComponent::getStripArea() const noexcept
{
    return { style.left, style.top, juce::jmax (static_cast<float> (getWidth()) - style.widthInset, 0.0f),
             juce::jmax (wellHeight (*this) - style.heightInset, 0.0f) };
}

// A lit meter moves one or two LEDs a frame; the well and the caption stay as they are.
void LedMeterComponent::showReading (float litUnits, float holdUnits)
{
    const auto changed = vantrel::led_strip::changedLeds (shownLitUnits, shownHoldUnits, litUnits, holdUnits);
    shownLitUnits = litUnits;
    shownHoldUnits = holdUnits;

    if (changed.isEmpty())
        return;

    const auto strip = getStripArea();
    // The repaint spans from the first to the last changed LED, so a one-LED move repaints one
    // LED's area.
    const auto first = vantrel::led_strip::paintedArea (strip, changed.getStart(), style.gap, style.maxLedHeight);
    const auto last = vantrel::led_strip::paintedArea (strip, changed.getEnd() - 1, style.gap, style.maxLedHeight);
    repaint (first.getUnion (last).getSmallestIntegerContainer());
}

void LedMeterComponent::paint (juce::Graphics& g)
{
    using namespace vantrel;

    const auto width = getWidth();
    const auto height = getHeight();

    // The well, the LED strip and the caption are drawn in that order, the caption below the well.
    drawMetalInset (g, { 0.0f, 1.0f, static_cast<float> (width), wellHeight (*this) }, 5.0f, this);
    drawPhotorealLedStrip (g, this, getStripArea(), shownLitUnits, shownHoldUnits, style.seed, style.gap, style.maxLedHeight);
    drawEmbossedText (g, caption, { 0, height - captionHeight (*this), width, captionHeight (*this) },
                      painter_helpers::sansSerif (9.5f, juce::Font::bold), juce::Justification::centred, textColour);
}
