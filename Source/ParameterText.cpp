#include "ParameterText.h"

#include <cmath>

namespace ParameterText
{
juce::String decibelsToString (float decibels)
{
    // Values that would print as "-0.0" show as a clean zero.
    const auto shown = std::abs (decibels) < 0.05f ? 0.0f : decibels;
    return juce::String (static_cast<double> (shown), 1) + " dB";
}

juce::String frequencyToString (float hertz)
{
    // The unit and the number of decimals are chosen from the unrounded value.
    if (hertz >= 1000.0f)
        return juce::String (static_cast<double> (hertz) / 1000.0, hertz < 10000.0f ? 2 : 1) + " kHz";

    return juce::String (juce::roundToInt (hertz)) + " Hz";
}

juce::String millisecondsToString (float milliseconds)
{
    if (milliseconds >= 1000.0f)
        return juce::String (static_cast<double> (milliseconds) / 1000.0, 2) + " s";

    return juce::String (static_cast<double> (milliseconds), milliseconds < 10.0f ? 2 : 1) + " ms";
}

juce::String ratioToString (float ratio)
{
    // From 20.5 up the compressor treats the ratio as infinite.
    if (ratio >= 20.5f)
        return juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x9e:1"));

    return juce::String (static_cast<double> (ratio), ratio < 10.0f ? 2 : 1) + ":1";
}

juce::String spreadToString (float percent)
{
    if (percent < 1.0f)
        return "Mono";

    if (std::abs (percent - 100.0f) < 0.5f)
        return "Stereo";

    return juce::String (juce::roundToInt (percent)) + " %";
}
} // namespace ParameterText
