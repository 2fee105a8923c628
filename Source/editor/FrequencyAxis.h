#pragma once

#include <juce_core/juce_core.h>

namespace vantrel
{
// The horizontal axis every display and the analyser share: 20 Hz to 20 kHz, skewed so that the
// middle of the axis is the geometric mean of its ends (about 632 Hz), which makes it logarithmic
// to the eye.
inline juce::NormalisableRange<float> makeDisplayFrequencyAxis() { return { 20.0f, 20000.0f, 0.0f, 0.19889383f, false }; }
} // namespace vantrel
