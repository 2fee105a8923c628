#include "ParameterText.h"

#include <cmath>
#include <initializer_list>
#include <limits>

namespace ParameterText
{
namespace
{
struct Unit
{
    const char* text; // lower case
    double factor;    // to the unit the value is kept in
};

const juce::String infinitySign { juce::CharPointer_UTF8 ("\xe2\x88\x9e") };
const juce::String minusSign { juce::CharPointer_UTF8 ("\xe2\x88\x92") };

// A number with an optional sign and one decimal point or comma, at the start of the text; the
// rest of the text is left in `rest`. Nothing when the text does not start with a digit (after the
// sign and the point).
std::optional<double> readLeadingNumber (const juce::String& text, juce::String& rest)
{
    auto t = text.replace (minusSign, "-");
    auto index = 0;
    const auto length = t.length();
    juce::String number;

    if (index < length && (t[index] == '-' || t[index] == '+'))
        number << t[index++];

    auto digits = 0;
    auto seenPoint = false;

    for (; index < length; ++index)
    {
        const auto c = t[index];

        if (juce::CharacterFunctions::isDigit (c))
        {
            number << c;
            ++digits;
        }
        else if ((c == '.' || c == ',') && ! seenPoint)
        {
            number << '.';
            seenPoint = true;
        }
        else
        {
            break;
        }
    }

    if (digits == 0)
        return std::nullopt;

    rest = t.substring (index).trim();
    return number.getDoubleValue();
}

// A number followed by one of the units or by nothing, which stands for `bareFactor`.
std::optional<float> readValue (const juce::String& text, std::initializer_list<Unit> units, double bareFactor = 1.0)
{
    juce::String rest;
    const auto number = readLeadingNumber (text.trim(), rest);

    if (! number)
        return std::nullopt;

    if (rest.isEmpty())
        return static_cast<float> (*number * bareFactor);

    for (const auto& unit : units)
        if (rest.equalsIgnoreCase (unit.text))
            return static_cast<float> (*number * unit.factor);

    return std::nullopt;
}

bool isInfinity (const juce::String& text)
{
    return text == infinitySign || text.equalsIgnoreCase ("inf") || text.equalsIgnoreCase ("infinity");
}
} // namespace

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

//==============================================================================
std::optional<float> decibelsFromString (const juce::String& text) { return readValue (text, { { "db", 1.0 } }); }

std::optional<float> frequencyFromString (const juce::String& text)
{
    return readValue (text, { { "hz", 1.0 }, { "khz", 1000.0 }, { "k", 1000.0 } });
}

std::optional<float> millisecondsFromString (const juce::String& text)
{
    return readValue (text, { { "ms", 1.0 }, { "s", 1000.0 }, { "sec", 1000.0 } });
}

std::optional<float> ratioFromString (const juce::String& text)
{
    // "n:1" as shown, or just n; ":1" may have spaces around its colon.
    auto t = text.trim();

    if (t.endsWith ("1") && t.dropLastCharacters (1).trimEnd().endsWith (":"))
        t = t.dropLastCharacters (1).trimEnd().dropLastCharacters (1).trimEnd();

    if (isInfinity (t))
        return std::numeric_limits<float>::infinity();

    return readValue (t, {});
}

std::optional<float> spreadFromString (const juce::String& text)
{
    const auto t = text.trim();

    if (t.equalsIgnoreCase ("mono"))
        return 0.0f;

    if (t.equalsIgnoreCase ("stereo"))
        return 100.0f;

    return readValue (t, { { "%", 1.0 } });
}
} // namespace ParameterText
