/*
 * Checks the plug-in's parameters from several sides. It checks how the ParameterText formatters
 * turn values into display strings around the points where rounding, units or wording change. It
 * checks that the processor publishes twenty-three automatable parameters in a fixed order, with
 * their IDs, names, defaults and default texts, and that each frequency range is skewed so its
 * midpoint is the geometric mean of its ends. It also checks that readParameterSnapshot copies
 * each parameter into its own field of ParameterSnapshot and reads a switch whose raw value is
 * exactly one half as off. Values are set and read through the TestHelpers functions.
 */
#include "ParameterIds.h"
#include "ParameterText.h"
#include "TestHelpers.h"

using namespace testing_helpers;

namespace
{
// One formatting case: a formatter, the value handed to it and the exact text it must return.
struct TextCase
{
    // A plain function pointer, so one table can mix all five formatters.
    juce::String (*toText) (float);
    float value;
    const char* expected;
};

// Built from explicit UTF-8 bytes, so the expected text does not depend on how the source file is
// encoded.
const juce::String infinityRatio = juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x9e:1"));
} // namespace

TEST (ParameterText, FormatsValuesAtTheirEdges)
{
    using namespace ParameterText;

    // The cases straddle each change of format. -0.04 and -0.049 both give "0.0 dB" with no minus
    // sign. 999.6 Hz rounds to "1000 Hz" yet stays in Hz, while 9999 Hz gives "10.00 kHz" and
    // 10000 Hz gives "10.0 kHz", so the decimals follow the unrounded value. Spread reads "Mono"
    // below 1 and "Stereo" from 99.6 to 100.4, and 100.5 gives "100 %".
    const TextCase cases[] = {
        { decibelsToString, 6.0f, "6.0 dB" },
        { decibelsToString, -0.04f, "0.0 dB" },
        { decibelsToString, -0.049f, "0.0 dB" },
        { decibelsToString, -18.0f, "-18.0 dB" },
        { decibelsToString, 0.05f, "0.1 dB" },
        { frequencyToString, 80.0f, "80 Hz" },
        { frequencyToString, 420.0f, "420 Hz" },
        { frequencyToString, 999.6f, "1000 Hz" },
        { frequencyToString, 2500.0f, "2.50 kHz" },
        { frequencyToString, 9999.0f, "10.00 kHz" },
        { frequencyToString, 10000.0f, "10.0 kHz" },
        { frequencyToString, 12000.0f, "12.0 kHz" },
        { frequencyToString, 20000.0f, "20.0 kHz" },
        { millisecondsToString, 0.0f, "0.00 ms" },
        { millisecondsToString, 5.0f, "5.00 ms" },
        { millisecondsToString, 20.0f, "20.0 ms" },
        { millisecondsToString, 120.0f, "120.0 ms" },
        { millisecondsToString, 1000.0f, "1.00 s" },
        { ratioToString, 4.0f, "4.00:1" },
        { ratioToString, 9.999f, "10.00:1" },
        { ratioToString, 12.0f, "12.0:1" },
        { ratioToString, 20.49f, "20.5:1" },
        { spreadToString, 0.99f, "Mono" },
        { spreadToString, 1.0f, "1 %" },
        { spreadToString, 1.2f, "1 %" },
        { spreadToString, 99.6f, "Stereo" },
        { spreadToString, 100.4f, "Stereo" },
        { spreadToString, 100.5f, "100 %" },
        { spreadToString, 101.5f, "102 %" },
        { spreadToString, 150.0f, "150 %" },
        { spreadToString, 199.6f, "200 %" },
    };

    // The value is printed on failure, since several rows share a formatter.
    for (const auto& c : cases)
        EXPECT_EQ (c.toText (c.value), juce::String (c.expected)) << "value " << c.value;

    // From 20.5 up, unlike 20.49, a ratio is shown as infinityRatio.
    for (const auto ratio : { 20.5f, 21.0f })
        EXPECT_EQ (ratioToString (ratio), infinityRatio) << "ratio " << ratio;
}

TEST (ParameterLayout, HasTheTwentyThreeParametersInOrderWithTheirDefaults)
{
    struct Expected
    {
        const char* id;
        const char* name;
        float defaultValue;
        const char* defaultText;
    };

    // Row i is checked against parameter i, so this table also fixes the order.
    const Expected expected[] = {
        { ParameterIds::inputGain, "Input Gain", 0.0f, "0.0 dB" },
        { ParameterIds::driveEnabled, "Drive Enabled", 0.0f, "Off" },
        { ParameterIds::driveAmount, "Drive Amount", 0.0f, "0.0 dB" },
        { ParameterIds::spread, "Spread", 100.0f, "Stereo" },
        { ParameterIds::lowShelfFreq, "Low Shelf Freq", 80.0f, "80 Hz" },
        { ParameterIds::lowShelfGain, "Low Shelf Gain", 0.0f, "0.0 dB" },
        { ParameterIds::lowMidFreq, "Low Mid Freq", 420.0f, "420 Hz" },
        { ParameterIds::lowMidGain, "Low Mid Gain", 0.0f, "0.0 dB" },
        { ParameterIds::presenceFreq, "Presence Freq", 2500.0f, "2.50 kHz" },
        { ParameterIds::presenceGain, "Presence Gain", 0.0f, "0.0 dB" },
        { ParameterIds::airFreq, "Air Freq", 12000.0f, "12.0 kHz" },
        { ParameterIds::airGain, "Air Gain", 0.0f, "0.0 dB" },
        { ParameterIds::gateThreshold, "Gate Threshold", 0.0f, "0.0 dB" },
        { ParameterIds::gateEnabled, "Gate Enabled", 0.0f, "Off" },
        { ParameterIds::compThreshold, "Comp Threshold", 0.0f, "0.0 dB" },
        { ParameterIds::compRatio, "Comp Ratio", 4.0f, "4.00:1" },
        { ParameterIds::compAttack, "Comp Attack", 20.0f, "20.0 ms" },
        { ParameterIds::compRelease, "Comp Release", 120.0f, "120.0 ms" },
        { ParameterIds::hpfEnabled, "HPF Enabled", 0.0f, "Off" },
        { ParameterIds::hpfFreq, "HPF Freq", 20.0f, "20 Hz" },
        { ParameterIds::lpfEnabled, "LPF Enabled", 0.0f, "Off" },
        { ParameterIds::lpfFreq, "LPF Freq", 20000.0f, "20.0 kHz" },
        { ParameterIds::outputGain, "Output Gain", 0.0f, "0.0 dB" },
    };

    VantrelSAudioProcessor processor;
    const auto& parameters = processor.getParameters();
    // Asserted before the loop, because expected is indexed by the parameter index and more
    // parameters would read past the table.
    ASSERT_EQ (parameters.size(), 23);

    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto& e = expected[i];
        // Every parameter must be ranged, since the checks need its ID, range and text.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterID(), juce::String (e.id));
        // A length of 100 asks for the name without shortening.
        EXPECT_EQ (p->getName (100), juce::String (e.name));
        // The default is checked both through the range and as the live value the processor
        // reports, so a range that maps the default elsewhere shows.
        EXPECT_FLOAT_EQ (p->convertFrom0to1 (p->getDefaultValue()), e.defaultValue) << e.id;
        EXPECT_FLOAT_EQ (getParameter (processor, e.id), e.defaultValue) << e.id;
        // The text of the current value at its default; the switches read "Off".
        EXPECT_EQ (p->getCurrentValueAsText(), juce::String (e.defaultText)) << e.id;
        EXPECT_TRUE (p->isAutomatable()) << e.id;
    }
}

TEST (ParameterLayout, FrequencyControlsCentreOnTheGeometricMean)
{
    VantrelSAudioProcessor processor;

    // Each centre is the geometric mean of the range's ends, e.g. 20 to 200 Hz gives sqrt (4000),
    // about 63.2 Hz.
    const std::pair<const char*, float> centres[] = {
        { ParameterIds::lowShelfFreq, std::sqrt (20.0f * 200.0f) },    { ParameterIds::lowMidFreq, std::sqrt (200.0f * 1000.0f) },
        { ParameterIds::presenceFreq, std::sqrt (1000.0f * 8000.0f) }, { ParameterIds::airFreq, std::sqrt (8000.0f * 20000.0f) },
        { ParameterIds::hpfFreq, std::sqrt (20.0f * 20000.0f) },       { ParameterIds::lpfFreq, std::sqrt (20.0f * 20000.0f) },
    };

    for (const auto& [id, centre] : centres)
        EXPECT_NEAR (parameter (processor, id).convertFrom0to1 (0.5f), centre, centre * 1.0e-4f) << id;

    // An absolute figure as well: sqrt (20 x 20000) is about 632.46, within 0.1 of 632.5, so a
    // wrongly computed centre above would not pass unnoticed.
    EXPECT_NEAR (parameter (processor, ParameterIds::hpfFreq).convertFrom0to1 (0.5f), 632.5f, 0.1f);
}

TEST (ParameterSnapshot, EveryFieldCopiesItsOwnParameter)
{
    using S = VantrelSAudioProcessor::ParameterSnapshot;
    namespace ids = ParameterIds;

    // Written out here rather than taken from the parameter table, so that a swapped row there shows.
    const std::pair<const char*, double S::*> numbers[] = {
        { ids::inputGain, &S::inputGain },
        { ids::driveAmount, &S::driveAmount },
        { ids::spread, &S::spread },
        { ids::lowShelfFreq, &S::lowShelfFreq },
        { ids::lowShelfGain, &S::lowShelfGain },
        { ids::lowMidFreq, &S::lowMidFreq },
        { ids::lowMidGain, &S::lowMidGain },
        { ids::presenceFreq, &S::presenceFreq },
        { ids::presenceGain, &S::presenceGain },
        { ids::airFreq, &S::airFreq },
        { ids::airGain, &S::airGain },
        { ids::gateThreshold, &S::gateThreshold },
        { ids::compThreshold, &S::compThreshold },
        { ids::compRatio, &S::compRatio },
        { ids::compAttack, &S::compAttack },
        { ids::compRelease, &S::compRelease },
        { ids::hpfFreq, &S::hpfFreq },
        { ids::lpfFreq, &S::lpfFreq },
        { ids::outputGain, &S::outputGain },
    };

    // The four switches, which the snapshot holds as bools.
    const std::pair<const char*, bool S::*> switches[] = {
        { ids::driveEnabled, &S::driveEnabled },
        { ids::gateEnabled, &S::gateEnabled },
        { ids::hpfEnabled, &S::hpfEnabled },
        { ids::lpfEnabled, &S::lpfEnabled },
    };

    // 19 numbers and 4 switches must make up every parameter, so one left out of both tables fails
    // here.
    ASSERT_EQ (std::size (numbers) + std::size (switches), VantrelSAudioProcessor().getParameters().size());

    // Every number at a value of its own, distinct from every other's, within its range.
    VantrelSAudioProcessor processor;
    // Each number's value as the parameter holds it after its range has converted and possibly
    // snapped it.
    std::vector<float> values;

    for (size_t i = 0; i < std::size (numbers); ++i)
    {
        auto& p = parameter (processor, numbers[i].first);
        // Normalised values 0.05 + 0.045 x i run from 0.05 for the first to 0.86 for the
        // nineteenth, all distinct and inside 0 to 1.
        p.setValueNotifyingHost (0.05f + 0.045f * static_cast<float> (i));
        // Read back rather than computed, so any snapping by the range is in the expected value
        // and the comparison below can be exact.
        values.push_back (p.convertFrom0to1 (p.getValue()));
    }

    const auto snapshot = processor.readParameterSnapshot();

    for (size_t i = 0; i < std::size (numbers); ++i)
        EXPECT_EQ (snapshot.*numbers[i].second, static_cast<double> (values[i])) << numbers[i].first;

    // Each switch on alone.
    for (const auto& [id, field] : switches)
    {
        // All four switches are set each time, one on and the others off.
        for (const auto& [otherId, other] : switches)
            setParameter (processor, otherId, otherId == id ? 1.0f : 0.0f);

        const auto switched = processor.readParameterSnapshot();

        // A field that read another switch's parameter would be true in the wrong round.
        for (const auto& [otherId, other] : switches)
            EXPECT_EQ (switched.*other, otherId == id) << id << " on, " << otherId;
    }
}

TEST (ParameterSnapshot, ReadsEveryValueAndSwitchesAboveOneHalf)
{
    VantrelSAudioProcessor processor;
    setParameter (processor, ParameterIds::compRatio, 8.0f);
    setParameter (processor, ParameterIds::lpfFreq, 5000.0f);
    setParameter (processor, ParameterIds::gateEnabled, 1.0f);

    auto snapshot = processor.readParameterSnapshot();
    EXPECT_DOUBLE_EQ (snapshot.compRatio, 8.0);
    // Compared with a tolerance of 0.01 Hz, unlike compRatio.
    EXPECT_NEAR (snapshot.lpfFreq, 5000.0, 0.01);
    EXPECT_TRUE (snapshot.gateEnabled);
    EXPECT_FALSE (snapshot.hpfEnabled);
    // Spread is never set here, so it must read its default of 100.
    EXPECT_DOUBLE_EQ (snapshot.spread, 100.0);

    // A raw value of exactly one half reads as off.
    processor.parameters.getRawParameterValue (ParameterIds::driveEnabled)->store (0.5f);
    // The raw value is stored directly, bypassing the parameter, so the snapshot is fed exactly
    // 0.5, which must read as off.
    EXPECT_FALSE (processor.readParameterSnapshot().driveEnabled);
}
