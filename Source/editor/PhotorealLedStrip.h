#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantrel
{
// The ten-LED bar of the level and gain-reduction meters. `litUnits` and `holdUnits` count LEDs
// (0...10): a fractional part lights the next LED partly, and the hold marker sits over the LED
// that holds the hold value. The component, when given, supplies the scene origin for the lighting.
void drawPhotorealLedStrip (juce::Graphics& g, const juce::Component* component, juce::Rectangle<float> area, float litUnits,
                            float holdUnits, int seed, float gap, float maxLedHeight);

namespace led_strip
{
inline constexpr int numLeds = 10;

// How brightly LED `index` glows for a lit count: 0 when dark, otherwise at least 0.24, so that a
// barely lit LED is still seen to be lit.
float brightness (float litUnits, int index) noexcept;

// The LED that carries the hold marker, or -1 for none.
int holdLedIndex (float holdUnits) noexcept;

// Everything LED `index` of a strip paints (glow, socket shadow and hold marker included), grown
// by a unit for the edges' antialiasing.
juce::Rectangle<float> paintedArea (juce::Rectangle<float> stripArea, int index, float gap, float maxLedHeight) noexcept;

// The LEDs that look different after a reading moved from one lit and hold count to another, as a
// range of indices; empty when none does.
juce::Range<int> changedLeds (float litBefore, float holdBefore, float litAfter, float holdAfter) noexcept;
} // namespace led_strip
} // namespace vantrel
