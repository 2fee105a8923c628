#pragma once

#include <juce_core/juce_core.h>

// The texts hosts and the editor show for parameter values. Each ignores the maximum length
// a host may pass, like every text of the plug-in.
namespace ParameterText
{
juce::String decibelsToString (float decibels);
juce::String frequencyToString (float hertz);
juce::String millisecondsToString (float milliseconds);
juce::String ratioToString (float ratio);
juce::String spreadToString (float percent);
} // namespace ParameterText
