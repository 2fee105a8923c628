#pragma once

#include "ParameterIds.h"

#include <juce_core/juce_core.h>

#include <array>

namespace vantrel
{
enum class EqBandShape
{
    lowShelf,
    peak,
    highShelf
};

// An equaliser band: its parameters, its filter, and how the window shows it.
struct EqBandDefinition
{
    const char* frequencyParameterId;
    const char* gainParameterId;
    EqBandShape shape;
    double q;
    const char* label;       // on the display's handle
    juce::uint32 accentArgb; // the band's colour in the window
};

// The four bands in processing order. The engine filters with them, the equaliser display draws
// their summed response and a handle each, and the analyser lights up when their parameters move.
inline constexpr std::array<EqBandDefinition, 4> eqBandDefinitions { {
    { ParameterIds::lowShelfFreq, ParameterIds::lowShelfGain, EqBandShape::lowShelf, 0.7071, "LOW", 0xFFFFB73E },
    { ParameterIds::lowMidFreq, ParameterIds::lowMidGain, EqBandShape::peak, 1.0, "BDY", 0xFF8DE270 },
    { ParameterIds::presenceFreq, ParameterIds::presenceGain, EqBandShape::peak, 1.0, "PRS", 0xFF5CB0FF },
    { ParameterIds::airFreq, ParameterIds::airGain, EqBandShape::highShelf, 0.7071, "AIR", 0xFFFF7A68 },
} };
} // namespace vantrel
