#include "EditorTestHelpers.h"
#include "ParameterIds.h"
#include "ParameterTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace editor_helpers;

namespace
{
// An editor in a real window, whose knobs' value boxes are typed into with real clicks and keys.
struct ValueBoxEditor
{
    ValueBoxEditor() { input = std::make_unique<PeerInput> (*editor); }

    juce::RangedAudioParameter& parameter (const char* id) const { return *processor.parameters.getParameter (id); }

    float value (const char* id) const { return parameter (id).convertFrom0to1 (parameter (id).getValue()); }

    void setValue (const char* id, float plainValue) const
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (plainValue));
    }

    juce::Label& valueBox (const char* id) const
    {
        auto* slider = findChild<juce::Slider> (*editor, id);

        for (auto* child : slider->getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return *label;

        ADD_FAILURE() << "no value box for " << id;
        throw std::runtime_error ("no value box");
    }

    // Types into a knob's value box as a user does: a click on the box opens it with the old text
    // selected, each key replaces or extends it, and Return enters it.
    void typeInto (const char* id, const juce::String& text) const
    {
        auto& box = valueBox (id);
        input->clickCentre (box);
        ASSERT_TRUE (box.isBeingEdited()) << id;
        ASSERT_TRUE (box.getCurrentTextEditor()->hasKeyboardFocus (false)) << id;

        input->type (text);
        input->press (juce::KeyPress (juce::KeyPress::returnKey));
        ASSERT_FALSE (box.isBeingEdited()) << id;
    }

    mutable VantrelSAudioProcessor processor;
    std::unique_ptr<VantrelSAudioProcessorEditor> editor = makeEditor (processor, {});
    DesktopWindow window { *editor };
    std::unique_ptr<PeerInput> input;
};

const auto unchanged = std::numeric_limits<float>::quiet_NaN();

struct TypedCase
{
    const char* name;
    const char* id;
    float before;
    const char* typed;
    float expected; // NaN: the value stays at `before`
};

void PrintTo (const TypedCase& row, std::ostream* os) { printCaseName (row, os); }

class TypedValue : public ::testing::TestWithParam<TypedCase>
{
};

TEST_P (TypedValue, MeansWhatItSays)
{
    ASSERT_TRUE (hasDisplay()) << "needs a display: run the tests under xvfb-run";
    const auto& c = GetParam();
    ValueBoxEditor e;
    e.setValue (c.id, c.before);

    e.typeInto (c.id, juce::String::fromUTF8 (c.typed));

    EXPECT_NEAR (e.value (c.id), std::isnan (c.expected) ? c.before : c.expected, 1.0e-3f * std::abs (c.before) + 1.0e-3f);
}

INSTANTIATE_TEST_SUITE_P (
    ValueEntry, TypedValue,
    ::testing::Values (TypedCase { "KilohertzWithTheUnitShown", ParameterIds::presenceFreq, 2500.0f, "3.2 kHz", 3200.0f },
                       TypedCase { "KilohertzAsK", ParameterIds::presenceFreq, 2500.0f, "3.2k", 3200.0f },
                       TypedCase { "KilohertzWithADecimalComma", ParameterIds::presenceFreq, 2500.0f, "3,2 kHz", 3200.0f },
                       TypedCase { "Hertz", ParameterIds::presenceFreq, 2500.0f, "3200 Hz", 3200.0f },
                       TypedCase { "HertzWithoutAUnit", ParameterIds::lowMidFreq, 420.0f, "650", 650.0f },
                       TypedCase { "HertzInCapitals", ParameterIds::hpfFreq, 20.0f, "120HZ", 120.0f },
                       TypedCase { "DecibelsWithTheUnit", ParameterIds::outputGain, 0.0f, "-6 dB", -6.0f },
                       TypedCase { "DecibelsWithoutAUnit", ParameterIds::outputGain, 0.0f, "-6", -6.0f },
                       TypedCase { "DecibelsWithASign", ParameterIds::lowShelfGain, 0.0f, "+3.5dB", 3.5f },
                       TypedCase { "Percent", ParameterIds::spread, 100.0f, "40 %", 40.0f },
                       TypedCase { "Mono", ParameterIds::spread, 100.0f, "Mono", 0.0f },
                       TypedCase { "Stereo", ParameterIds::spread, 40.0f, "stereo", 100.0f },
                       TypedCase { "RatioAsShown", ParameterIds::compRatio, 2.0f, "4:1", 4.0f },
                       TypedCase { "RatioAsANumber", ParameterIds::compRatio, 2.0f, "8", 8.0f },
                       TypedCase { "InfinitySign", ParameterIds::compRatio, 2.0f, "\xe2\x88\x9e", 21.0f },
                       TypedCase { "Inf", ParameterIds::compRatio, 2.0f, "inf", 21.0f },
                       TypedCase { "Seconds", ParameterIds::compRelease, 120.0f, "0.5 s", 500.0f },
                       TypedCase { "Milliseconds", ParameterIds::compAttack, 20.0f, "7.5ms", 7.5f },
                       TypedCase { "AboveTheRangeIsItsTop", ParameterIds::lowMidFreq, 420.0f, "3.2 kHz", 1000.0f },
                       TypedCase { "Letters", ParameterIds::lowMidFreq, 420.0f, "abc", unchanged },
                       TypedCase { "AnUnknownUnit", ParameterIds::presenceFreq, 2500.0f, "3.2 parsecs", unchanged },
                       TypedCase { "AWrongUnit", ParameterIds::outputGain, 2.0f, "6 Hz", unchanged },
                       TypedCase { "ANumberWithTextAfterIt", ParameterIds::compRatio, 2.0f, "4:1 please", unchanged },
                       TypedCase { "OnlyASign", ParameterIds::inputGain, 3.0f, "-", unchanged }),
    caseName<TypedCase>);

// Half a step of the last digit a value text shows, in the parameter's own unit: "2.50 kHz" shows
// 5 Hz steps. A word ("Mono", "Stereo", the infinite ratio) stands for one value; 0 then.
float halfLastDigit (const juce::String& text)
{
    const auto number = text.initialSectionContainingOnly ("-0123456789.");

    if (number.isEmpty())
        return 0.0f;

    const auto decimals = number.containsChar ('.') ? number.length() - number.indexOfChar ('.') - 1 : 0;
    const auto unitFactor = text.endsWith ("kHz") || text.endsWith (" s") ? 1000.0f : 1.0f;
    return 0.5f * std::pow (10.0f, static_cast<float> (-decimals)) * unitFactor;
}

// Every value text of every number parameter, typed back into its knob's value box (and handed to
// the parameter as a host's text entry does), gives the value it shows.
TEST (ValueEntry, EveryShownTextTypedBackGivesTheValueItShows)
{
    ASSERT_TRUE (hasDisplay()) << "needs a display: run the tests under xvfb-run";
    ValueBoxEditor e;
    constexpr int steps = 16;

    for (const auto& row : vantrel::parameterTable)
    {
        if (row.isToggle())
            continue;

        auto& parameter = e.parameter (row.id);

        for (int step = 0; step <= steps; ++step)
        {
            parameter.setValueNotifyingHost (static_cast<float> (step) / steps);
            const auto shownValue = e.value (row.id);
            const auto text = e.valueBox (row.id).getText();
            ASSERT_EQ (text, parameter.getCurrentValueAsText()) << row.id;

            // The words stand for exactly what they show.
            const auto expected = text == "Mono"                                              ? 0.0f
                                  : text == "Stereo"                                          ? 100.0f
                                  : text.startsWith (juce::String::fromUTF8 ("\xe2\x88\x9e")) ? 21.0f
                                                                                              : shownValue;
            const auto tolerance = halfLastDigit (text) + 1.0e-4f * std::abs (expected) + 1.0e-5f;
            SCOPED_TRACE (juce::String (row.id) + " shows \"" + text + "\"");

            EXPECT_NEAR (parameter.convertFrom0to1 (parameter.getValueForText (text)), expected, tolerance)
                << "a host's text entry";

            // Moved away first, so that only the typed text can bring it back.
            parameter.setValueNotifyingHost (step < steps / 2 ? 1.0f : 0.0f);
            e.typeInto (row.id, text);
            EXPECT_NEAR (e.value (row.id), expected, tolerance) << "typed into the value box";
        }
    }
}
} // namespace
