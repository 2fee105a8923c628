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

// Repaints only the LEDs that look different after the reading moved; the well and the caption
// stay as they are, and a lit meter moves one or two LEDs a frame.
void repaintChangedLeds (juce::Component& meter, const StripStyle& style, float litBefore, float holdBefore, float litAfter,
                         float holdAfter);

// Restarts the timer only when the pace really changes, so a steady meter keeps its phase.
inline void setTimerRate (juce::Timer& timer, int& currentTimerHz, int wantedHz)
{
    if (currentTimerHz == wantedHz)
        return;

    timer.startTimerHz (wantedHz);
    currentTimerHz = wantedHz;
}
} // namespace vantrel::meter_face
