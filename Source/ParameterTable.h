#pragma once

#include "ParameterIds.h"
#include "ParameterText.h"

#include <juce_core/juce_core.h>

#include <array>
#include <memory>
#include <optional>
#include <string_view>

namespace juce
{
class RangedAudioParameter;
}

namespace vantrel
{
// The per-block copy of every parameter value; a block never sees a parameter change halfway.
// Numbers in their plain units (dB, Hz, %, ms, the n of n:1), switches as on or off.
struct ParameterSnapshot
{
    double inputGain = 0.0;
    bool driveEnabled = false;
    double driveAmount = 0.0;
    double spread = 100.0;
    double lowShelfFreq = 80.0;
    double lowShelfGain = 0.0;
    double lowMidFreq = 420.0;
    double lowMidGain = 0.0;
    double presenceFreq = 2500.0;
    double presenceGain = 0.0;
    double airFreq = 12000.0;
    double airGain = 0.0;
    double gateThreshold = 0.0;
    bool gateEnabled = false;
    double compThreshold = 0.0;
    double compRatio = 4.0;
    double compAttack = 20.0;
    double compRelease = 120.0;
    bool hpfEnabled = false;
    double hpfFreq = 20.0;
    bool lpfEnabled = false;
    double lpfFreq = 20000.0;
    double outputGain = 0.0;
};

// How a control travels over its parameter's range.
enum class ParameterScale
{
    linear,    // in steps of 0.01
    frequency, // continuous, the middle of the travel at the geometric mean of the range
    toggle     // a switch, off by default
};

// A parameter: what hosts see of it and the snapshot field the audio thread copies it into.
struct ParameterDefinition
{
    const char* id;
    const char* name;
    ParameterScale scale;
    float minimum, maximum, defaultValue;
    juce::String (*toText) (float);                         // null for a switch, which shows the framework's on/off texts
    std::optional<float> (*fromText) (const juce::String&); // the value of a typed text; null for a switch
    double ParameterSnapshot::*number;                      // the field of a number...
    bool ParameterSnapshot::*toggle;                        // ...or of a switch

    constexpr bool isToggle() const noexcept { return scale == ParameterScale::toggle; }

    juce::NormalisableRange<float> makeRange() const;
    // The host's parameter. A number's text entry reads typed texts through fromText; a text that
    // is not a value leaves the parameter as it is.
    std::unique_ptr<juce::RangedAudioParameter> createParameter() const;

    // The snapshot field's value as the raw parameter value reads.
    void copyInto (ParameterSnapshot& snapshot, float rawValue) const noexcept
    {
        if (isToggle())
            snapshot.*toggle = rawValue > 0.5f;
        else
            snapshot.*number = static_cast<double> (rawValue);
    }
};

namespace parameter_rows
{
using S = ParameterSnapshot;
using namespace ParameterText;
namespace ids = ParameterIds;

constexpr ParameterDefinition linear (const char* id, const char* name, float minimum, float maximum, float defaultValue,
                                      juce::String (*toText) (float), std::optional<float> (*fromText) (const juce::String&),
                                      double S::*field)
{
    return { id, name, ParameterScale::linear, minimum, maximum, defaultValue, toText, fromText, field, nullptr };
}

constexpr ParameterDefinition frequency (const char* id, const char* name, float minimum, float maximum, float defaultValue,
                                         double S::*field)
{
    return { id,    name,   ParameterScale::frequency, minimum, maximum, defaultValue, frequencyToString, frequencyFromString,
             field, nullptr };
}

constexpr ParameterDefinition toggle (const char* id, const char* name, bool S::*field)
{
    return { id, name, ParameterScale::toggle, 0.0f, 1.0f, 0.0f, nullptr, nullptr, nullptr, field };
}

// In the host's order.
inline constexpr std::array<ParameterDefinition, 23> table { {
    linear (ids::inputGain, "Input Gain", -18.0f, 24.0f, 0.0f, decibelsToString, decibelsFromString, &S::inputGain),
    toggle (ids::driveEnabled, "Drive Enabled", &S::driveEnabled),
    linear (ids::driveAmount, "Drive Amount", 0.0f, 24.0f, 0.0f, decibelsToString, decibelsFromString, &S::driveAmount),
    linear (ids::spread, "Spread", 0.0f, 200.0f, 100.0f, spreadToString, spreadFromString, &S::spread),
    frequency (ids::lowShelfFreq, "Low Shelf Freq", 20.0f, 200.0f, 80.0f, &S::lowShelfFreq),
    linear (ids::lowShelfGain, "Low Shelf Gain", -18.0f, 18.0f, 0.0f, decibelsToString, decibelsFromString, &S::lowShelfGain),
    frequency (ids::lowMidFreq, "Low Mid Freq", 200.0f, 1000.0f, 420.0f, &S::lowMidFreq),
    linear (ids::lowMidGain, "Low Mid Gain", -18.0f, 18.0f, 0.0f, decibelsToString, decibelsFromString, &S::lowMidGain),
    frequency (ids::presenceFreq, "Presence Freq", 1000.0f, 8000.0f, 2500.0f, &S::presenceFreq),
    linear (ids::presenceGain, "Presence Gain", -18.0f, 18.0f, 0.0f, decibelsToString, decibelsFromString, &S::presenceGain),
    frequency (ids::airFreq, "Air Freq", 8000.0f, 20000.0f, 12000.0f, &S::airFreq),
    linear (ids::airGain, "Air Gain", -18.0f, 18.0f, 0.0f, decibelsToString, decibelsFromString, &S::airGain),
    linear (ids::gateThreshold, "Gate Threshold", -80.0f, 0.0f, 0.0f, decibelsToString, decibelsFromString, &S::gateThreshold),
    toggle (ids::gateEnabled, "Gate Enabled", &S::gateEnabled),
    linear (ids::compThreshold, "Comp Threshold", -60.0f, 0.0f, 0.0f, decibelsToString, decibelsFromString, &S::compThreshold),
    linear (ids::compRatio, "Comp Ratio", 1.0f, 21.0f, 4.0f, ratioToString, ratioFromString, &S::compRatio),
    linear (ids::compAttack, "Comp Attack", 0.0f, 100.0f, 20.0f, millisecondsToString, millisecondsFromString, &S::compAttack),
    linear (ids::compRelease, "Comp Release", 0.0f, 1000.0f, 120.0f, millisecondsToString, millisecondsFromString,
            &S::compRelease),
    toggle (ids::hpfEnabled, "HPF Enabled", &S::hpfEnabled),
    frequency (ids::hpfFreq, "HPF Freq", 20.0f, 20000.0f, 20.0f, &S::hpfFreq),
    toggle (ids::lpfEnabled, "LPF Enabled", &S::lpfEnabled),
    frequency (ids::lpfFreq, "LPF Freq", 20.0f, 20000.0f, 20000.0f, &S::lpfFreq),
    linear (ids::outputGain, "Output Gain", -18.0f, 18.0f, 0.0f, decibelsToString, decibelsFromString, &S::outputGain),
} };
} // namespace parameter_rows

// Every parameter of the plug-in, one row each, in the host's order. The parameter layout, the
// audio thread's snapshot, the window's controls and the renderer's list all come from here.
inline constexpr const auto& parameterTable = parameter_rows::table;

inline constexpr size_t numParameters = parameterTable.size();

// The row of a parameter ID, or null. Usable at compile time, so other tables can be held to this one.
constexpr const ParameterDefinition* findParameter (std::string_view id) noexcept
{
    for (const auto& row : parameterTable)
        if (id == row.id)
            return &row;

    return nullptr;
}

// The index of a parameter ID in the table; numParameters when there is none.
constexpr size_t parameterIndex (std::string_view id) noexcept
{
    for (size_t i = 0; i < parameterTable.size(); ++i)
        if (id == parameterTable[i].id)
            return i;

    return parameterTable.size();
}
} // namespace vantrel
