/*
 * Relates a component to the scene and to the device's pixels. The scene origin comes from walking
 * up to the topmost ancestor. The snapping, pixel-width and cached-image helpers all take the
 * scale that getDeviceScale reports.
 */
#include "lookandfeel/Scene.h"

#include <cmath>

namespace vantrel
{
juce::Point<float> getSceneOrigin (const juce::Component& component)
{
    const juce::Component* top = &component;

    while (auto* parent = top->getParentComponent())
        top = parent;

    return component.getLocalPoint (top, juce::Point<int>()).toFloat();
}

float getDeviceScale (const juce::Component& component)
{
    const auto* peer = component.getPeer();
    const auto platformScale = peer != nullptr ? static_cast<float> (peer->getPlatformScaleFactor())
                                               : juce::Desktop::getInstance().getGlobalScaleFactor();
    return juce::Component::getApproximateScaleFactorForComponent (&component) * platformScale;
}

float snapToDevicePixel (float position, float deviceScale) noexcept
{
    // A scale of 2.5 turns 3.3 into round(8.25) = 8, then 8 / 2.5 = 3.2. A scale of 0.5 is raised
    // to 1, so 3.3 snaps to 3.
    const auto pixelsPerUnit = juce::jmax (deviceScale, 1.0f);
    return std::round (position * pixelsPerUnit) / pixelsPerUnit;
}

float devicePixelWidth (float deviceScale) noexcept { return 1.0f / juce::jmax (deviceScale, 1.0f); }

float cachedImageScale (float deviceScale) noexcept { return juce::jlimit (1.0f, 3.0f, deviceScale); }
} // namespace vantrel
