#include "editor/EditorGeometry.h"

#include <cmath>

namespace vantrel::editor_geometry
{
namespace
{
// Whole units inside an area that may be fractional. JUCE rounds a rectangle only outwards
// (getSmallestIntegerContainer); an area too small to hold a whole unit becomes empty here.
juce::Rectangle<int> wholeUnitsInside (juce::Rectangle<double> r) noexcept
{
    const auto left = static_cast<int> (std::ceil (r.getX()));
    const auto top = static_cast<int> (std::ceil (r.getY()));
    const auto right = static_cast<int> (std::floor (r.getRight()));
    const auto bottom = static_cast<int> (std::floor (r.getBottom()));
    return { left, top, juce::jmax (right - left, 0), juce::jmax (bottom - top, 0) };
}

// A host window that holds the editor (its bounds contain the editor's, give or take 2 units of
// rounding) is sized from the editor, not the other way round: the standalone application's
// window, for one, is the editor plus a notification bar and grows and shrinks with it.
bool holdsEditor (juce::Rectangle<int> ancestor, juce::Rectangle<int> editor) noexcept
{
    return ancestor.expanded (2).contains (editor);
}
} // namespace

float sceneScaleForSize (int width, int height, float storedScale) noexcept
{
    if (width < 1 || height < 1)
        return storedScale;

    const auto fit = juce::jmin (static_cast<float> (width) / sceneWidth, static_cast<float> (height) / sceneHeight);
    return juce::jlimit (minimumInterfaceScale, maximumInterfaceScale, fit);
}

float fitScaleForSafeBounds (juce::Rectangle<int> safeBounds) noexcept
{
    if (safeBounds.isEmpty())
        return 1.0f;

    const auto fit = juce::jmin (static_cast<float> (safeBounds.getWidth()) / sceneWidth,
                                 static_cast<float> (safeBounds.getHeight()) / sceneHeight);
    return juce::jlimit (minimumInterfaceScale, maximumInterfaceScale, fitFraction * fit);
}

juce::Point<int> editorSizeForScale (float sceneScale) noexcept
{
    return { juce::roundToInt (sceneWidth * sceneScale), juce::roundToInt (sceneHeight * sceneScale) };
}

juce::Point<float> interfaceOrigin (int width, int height, float sceneScale, float deviceScale) noexcept
{
    const auto x = (static_cast<float> (width) - sceneWidth * sceneScale) * 0.5f;
    const auto y = (static_cast<float> (height) - sceneHeight * sceneScale) * 0.5f;
    return { snapToDevicePixel (x, deviceScale), snapToDevicePixel (y, deviceScale) };
}

float cacheImageScale (float hostScaleFactor, float sceneScale, float deviceScale) noexcept
{
    const auto host = juce::jlimit (1.0f, 3.0f, hostScaleFactor);
    return cachedImageScale (host * sceneScale * deviceScale);
}

//==============================================================================
DisplayList desktopDisplays()
{
    const auto& displays = juce::Desktop::getInstance().getDisplays().displays;
    return { displays.begin(), displays.end() };
}

const juce::Displays::Display* findDisplayForArea (const DisplayList& displays, juce::Rectangle<int> area) noexcept
{
    const juce::Displays::Display* found = nullptr;
    auto largest = -1;

    for (const auto& display : displays)
    {
        const auto overlap = display.totalArea.getIntersection (area);
        const auto size = overlap.getWidth() * overlap.getHeight();

        if (size >= largest)
        {
            largest = size;
            found = &display;
        }
    }

    return found;
}

const juce::Displays::Display* findMainDisplay (const DisplayList& displays) noexcept
{
    for (const auto& display : displays)
        if (display.isMain)
            return &display;

    return nullptr;
}

juce::Rectangle<int> usableDisplayArea (const juce::Displays::Display& display) noexcept
{
    const auto userArea = display.userArea.toDouble();

    if (userArea.getWidth() <= 0.0 || userArea.getHeight() <= 0.0)
        return {};

    auto area = display.keyboardInsets.subtractedFrom (display.safeAreaInsets.subtractedFrom (wholeUnitsInside (userArea)));

    // Insets that swallow the whole display are not believed.
    if (area.getWidth() < 1 || area.getHeight() < 1)
        area = userArea.getSmallestIntegerContainer();

    const auto total = display.totalArea.toDouble();
    const auto pixelWidth = std::round (total.getWidth() * display.scale);
    const auto pixelHeight = std::round (total.getHeight() * display.scale);

    if (pixelWidth > 0.0 && pixelHeight > 0.0 && display.scale > 0.0)
    {
        area.setWidth (juce::jmin (area.getWidth(), juce::roundToInt (pixelWidth / display.scale)));
        area.setHeight (juce::jmin (area.getHeight(), juce::roundToInt (pixelHeight / display.scale)));
    }

    return area;
}

juce::Rectangle<int> safeEditorBounds (const DisplayList& displays, juce::Rectangle<int> editorScreenBounds,
                                       const std::vector<juce::Rectangle<int>>& ancestorScreenBounds)
{
    const juce::Displays::Display* display = nullptr;

    if (! editorScreenBounds.isEmpty())
        display = findDisplayForArea (displays, editorScreenBounds);

    if (display == nullptr && ! ancestorScreenBounds.empty())
        display = findDisplayForArea (displays, ancestorScreenBounds.front());

    if (display == nullptr)
        display = findMainDisplay (displays);

    if (display == nullptr)
        return {};

    auto area = usableDisplayArea (*display);

    if (area.isEmpty())
        return {};

    // What the host windows that hold the editor add around it (title and tool bars, borders).
    juce::Point<int> hostExtras;

    for (const auto& ancestor : ancestorScreenBounds)
    {
        if (ancestor.isEmpty())
            continue;

        // Cutting the area to a window that holds the editor would feed back on itself: the window
        // shrinks with the editor, and the next fit would shrink the editor again. Such a window
        // only has to fit on the display with everything it adds.
        if (! editorScreenBounds.isEmpty() && holdsEditor (ancestor, editorScreenBounds))
        {
            hostExtras.x = juce::jmax (hostExtras.x, ancestor.getWidth() - editorScreenBounds.getWidth());
            hostExtras.y = juce::jmax (hostExtras.y, ancestor.getHeight() - editorScreenBounds.getHeight());
            continue;
        }

        const auto inside = area.getIntersection (ancestor);

        if (! inside.isEmpty())
            area = inside;
    }

    const auto marginX = juce::jmin (juce::jmax (area.getWidth() / 8, 0), 32);
    const auto marginTop = juce::jmin (juce::jmax (area.getHeight() / 8, 0), 48);
    const auto marginBottom = juce::jmin (juce::jmax (area.getHeight() / 8, 0), 64);

    auto withinMargins = juce::BorderSize<int> (marginTop, marginX, marginBottom, marginX).subtractedFrom (area);

    if (withinMargins.isEmpty())
        return area;

    // The margins leave room for a host's bars; only what they add beyond it is taken off.
    withinMargins.setWidth (juce::jlimit (1, withinMargins.getWidth(), area.getWidth() - hostExtras.x));
    withinMargins.setHeight (juce::jlimit (1, withinMargins.getHeight(), area.getHeight() - hostExtras.y));
    return withinMargins;
}
} // namespace vantrel::editor_geometry
