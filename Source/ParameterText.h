#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The texts hosts and the editor show for parameter values. Each ignores the maximum length
// a host may pass, like every text of the plug-in.
namespace ParameterText
{
juce::String decibelsToString (float decibels);
juce::String frequencyToString (float hertz);
juce::String millisecondsToString (float milliseconds);
juce::String ratioToString (float ratio);
juce::String spreadToString (float percent);

// The values of typed texts: what the functions above show, and what a user types instead. A
// number may stand alone (in the unit shown) or carry a unit, in any letter case and with or
// without a space: "-6 dB" and "-6"; "3.2 kHz", "3.2k" and "3200 Hz"; "1.2 s" and "1200 ms";
// "4:1", "4" and, for the ratio, "inf" or the infinity sign (positive infinity); "40 %", "Mono" and
// "Stereo". A comma may stand for the decimal point. Nothing for a text that is not a value (an
// unknown unit, anything after the number, or no number at all); the caller then keeps the value
// it had. Values come back unlimited, for the caller to limit to its range.
std::optional<float> decibelsFromString (const juce::String&);
std::optional<float> frequencyFromString (const juce::String&);
std::optional<float> millisecondsFromString (const juce::String&);
std::optional<float> ratioFromString (const juce::String&);
std::optional<float> spreadFromString (const juce::String&);
} // namespace ParameterText
