#pragma once

#include "lookandfeel/Scene.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// How the editor's scene (its design canvas, see Scene.h) is fitted to a display and placed inside
// the window. Plain functions of plain values, so that every rule can be checked without a display.
namespace vantrel::editor_geometry
{
inline constexpr float minimumInterfaceScale = 0.42f;
inline constexpr float maximumInterfaceScale = 1.35f;

// The share of the safe area the editor may fill: a window that exactly fits looks cramped.
inline constexpr float fitFraction = 0.975f;

// The scale at which the scene is shown in a window of the given size; a window with no area keeps
// the scale it had.
float sceneScaleForSize (int width, int height, float storedScale) noexcept;

// The scale that fits the scene into the safe bounds; 1 when they are empty.
float fitScaleForSafeBounds (juce::Rectangle<int> safeBounds) noexcept;

// The window size that shows the scene at the given scale.
juce::Point<int> editorSizeForScale (float sceneScale) noexcept;

// Where the scene's top-left corner lies in a window of the given size: centred, and on a whole
// device pixel so that the cached images and the children land on the pixel grid.
juce::Point<float> interfaceOrigin (int width, int height, float sceneScale, float deviceScale) noexcept;

// The resolution of the editor's cached images, relative to the scene: the device scale a host or
// display asks for, limited to 1...3.
float cacheImageScale (float hostScaleFactor, float sceneScale, float deviceScale) noexcept;

//==============================================================================
using DisplayList = std::vector<juce::Displays::Display>;

// The desktop's displays, as the framework reports them; empty without a display.
DisplayList desktopDisplays();

// The display that holds the largest part of the area, as juce::Displays::getDisplayForRect picks
// it (the later one wins a tie); null for an empty list.
const juce::Displays::Display* findDisplayForArea (const DisplayList& displays, juce::Rectangle<int> area) noexcept;

// The main display, or null.
const juce::Displays::Display* findMainDisplay (const DisplayList& displays) noexcept;

// The part of a display a window may use: its user area in whole units, less the safe-area and
// keyboard insets (unless they leave nothing), no larger than the display's pixels allow. Empty
// for a display without a user area.
juce::Rectangle<int> usableDisplayArea (const juce::Displays::Display& display) noexcept;

// The screen area the editor may fill: the usable area of the display under the editor (or under
// its parent, or the main display), cut down to every ancestor window that does not hold the
// editor, less margins. An ancestor that holds the editor (contains it) never cuts the area, as it
// is sized from the editor: only what it adds around the editor, where that is more than the
// margins, is taken off. So the same display and the same host windows give the same area whatever
// size the editor had. `ancestorScreenBounds` runs from the editor's parent upwards. Empty when no
// display is known.
juce::Rectangle<int> safeEditorBounds (const DisplayList& displays, juce::Rectangle<int> editorScreenBounds,
                                       const std::vector<juce::Rectangle<int>>& ancestorScreenBounds);
} // namespace vantrel::editor_geometry
