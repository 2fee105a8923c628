#pragma once

#include "ParameterIds.h"
#include "lookandfeel/Palette.h"

#include <array>

// The four equaliser bands as the editor shows them, in band order. The EQ display draws a handle
// per row and the analyser model listens to each row's parameters.
struct EqBandDefinition
{
    const char* frequencyParameterId;
    const char* gainParameterId;
    const char* label;
    juce::Colour accent;
};

inline const std::array<EqBandDefinition, 4> eqBandDefinitions { {
    { ParameterIds::lowShelfFreq, ParameterIds::lowShelfGain, "LOW", vantrel::lowAccent },
    { ParameterIds::lowMidFreq, ParameterIds::lowMidGain, "BDY", vantrel::lowMidAccent },
    { ParameterIds::presenceFreq, ParameterIds::presenceGain, "PRS", vantrel::highMidAccent },
    { ParameterIds::airFreq, ParameterIds::airGain, "AIR", vantrel::highAccent },
} };

namespace vantrel
{
// The horizontal axis every display and the analyser share: 20 Hz to 20 kHz, skewed so that the
// middle of the axis is the geometric mean of its ends (about 632 Hz), which makes it logarithmic
// to the eye.
inline juce::NormalisableRange<float> makeDisplayFrequencyAxis() { return { 20.0f, 20000.0f, 0.0f, 0.19889383f, false }; }
} // namespace vantrel
