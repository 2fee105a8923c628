#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The scene: the 560 x 924 design canvas the editor lays every control out on, and on which every
// painter places its light and shade. Here is where the scene lies in a component, and how its
// units meet the pixels of the device the component is shown on.
namespace vantrel
{
inline constexpr int sceneWidthUnits = 560;
inline constexpr int sceneHeightUnits = 924;
inline constexpr float sceneWidth = static_cast<float> (sceneWidthUnits);
inline constexpr float sceneHeight = static_cast<float> (sceneHeightUnits);

// Where the scene's top-left corner lies in the component's own coordinates: the origin of its
// topmost ancestor, converted into the component's space.
juce::Point<float> getSceneOrigin (const juce::Component& component);

// Device pixels per unit of the component as it is shown now: its scale within its window times
// the platform's scale (the desktop's global scale while it has no window of its own).
float getDeviceScale (const juce::Component& component);

// The position moved onto the nearest device pixel edge, halves away from zero. Below one pixel
// per unit the grid is the unit grid, so a rule drawn there never lands between pixels.
float snapToDevicePixel (float position, float deviceScale) noexcept;

// The width of one device pixel in units, for rules a pixel thin; a unit below one pixel per unit.
float devicePixelWidth (float deviceScale) noexcept;

// The resolution, in pixels per unit, of an image a component keeps of a layer it paints: its
// device scale, limited to 1...3 (finer costs memory and rendering time and shows no difference).
float cachedImageScale (float deviceScale) noexcept;
} // namespace vantrel
