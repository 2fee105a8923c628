#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the level and gain-reduction meters share: their face (a recessed well holding the LED
// strip, with the caption stamped underneath) and the way their timers change pace.
namespace vantrel::meter_face
{
inline constexpr int restingTimerHz = 15;
inline constexpr int busyTimerHz = 60;

// Where the strip sits in the well and how its LEDs look.
struct StripStyle
{
    float left, top;         // from the component's top-left
    float widthInset;        // strip width = component width - widthInset
    float heightInset;       // strip height = well height - heightInset
    int seed;                // grain of the LED bodies
    float gap, maxLedHeight; // between LEDs; cap on their height
};

void paint (juce::Graphics& g, const juce::Component& meter, const juce::String& caption, const StripStyle& style, float litUnits,
            float holdUnits);

// What the meter's pixels show, in LEDs. It changes only when the meter asks for a repaint, so
// that every repaint, whole or partial, draws the same reading, and a partial one can start from
// what is on screen.
struct ShownLeds
{
    float lit = 0.0f, hold = 0.0f;
};

// Shows a new reading: repaints only the LEDs that look different from what is shown (a lit
// meter moves one or two a frame; the well and the caption stay as they are).
void showReading (juce::Component& meter, const StripStyle& style, ShownLeds& shown, float litUnits, float holdUnits);

// Restarts the timer only when the pace really changes, so a steady meter keeps its phase.
inline void setTimerRate (juce::Timer& timer, int& currentTimerHz, int wantedHz)
{
    if (currentTimerHz == wantedHz)
        return;

    timer.startTimerHz (wantedHz);
    currentTimerHz = wantedHz;
}
} // namespace vantrel::meter_face
