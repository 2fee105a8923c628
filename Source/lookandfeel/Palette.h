#pragma once

#include "EqBandDefinitions.h"

#include <juce_graphics/juce_graphics.h>

// The fixed palette of the brushed-metal look. Every painter, the look and feel and the editor
// draw from these and from nothing else.
namespace vantrel
{
inline const juce::Colour canvasColour { 0xFF323435 };
inline const juce::Colour textColour { 0xFFEEF0EC };
inline const juce::Colour dimTextColour { 0xBDEEF0EC };

inline const juce::Colour inputAccent { 0xFF60DA80 };
// The equaliser bands' own colours.
inline const juce::Colour lowAccent { eqBandDefinitions[0].accentArgb };
inline const juce::Colour lowMidAccent { eqBandDefinitions[1].accentArgb };
inline const juce::Colour highMidAccent { eqBandDefinitions[2].accentArgb };
inline const juce::Colour highAccent { eqBandDefinitions[3].accentArgb };
inline const juce::Colour dynAccent { 0xFFFF963E };
inline const juce::Colour filterAccent { 0xFF44D4D6 };
inline const juce::Colour outputAccent { 0xFF9E2A36 };

inline const juce::Colour metalFaceTopColour { 0xFF424445 };
inline const juce::Colour metalFaceBottomColour { 0xFF222425 };
inline const juce::Colour metalPanelTopColour { 0xFF3A3C3D };
inline const juce::Colour metalPanelBottomColour { 0xFF252728 };
inline const juce::Colour metalInsetTopColour { 0xFF191B1C };
inline const juce::Colour metalInsetBottomColour { 0xFF2F3132 };
inline const juce::Colour brandHoverColour { 0xFF60EEE6 };
} // namespace vantrel
