/*
 * Computes where a rotary slider's pointer sits, centring an optional anchor value on the arc, and
 * the fixed sizes and boxes for alert buttons, popup menu items and the file browser and its rows.
 * All of these are plain functions of their arguments. The layout functions clamp widths and
 * heights at zero, so a tiny component gets empty boxes rather than negative ones.
 */
#include "lookandfeel/WidgetGeometry.h"

#include <cmath>

namespace vantrel
{
float anchoredPointerProportion (juce::Slider& slider, float sliderPos)
{
    const auto anchor = static_cast<double> (slider.getProperties().getWithDefault ("anchorValue", 0.0));
    const auto range = slider.getRange();

    // sliderPos is returned unchanged when the anchor is not finite, the range is empty or
    // inverted, or the anchor is not strictly inside the range.
    if (! std::isfinite (anchor) || ! (range.getStart() < range.getEnd())
        || ! (range.getStart() < anchor && anchor < range.getEnd()))
        return sliderPos;

    // The anchor goes through the slider's own value-to-proportion mapping, so any skew applies to
    // it as well.
    const auto a = slider.valueToProportionOfLength (anchor);

    // An anchor at the very ends would stretch one half of the arc over almost nothing.
    if (! (0.001 < a && a < 0.999))
        return sliderPos;

    const auto pos = static_cast<double> (sliderPos);

    // For example, a linear range 0 to 10 with anchor 2 gives a = 0.2. A sliderPos of 0.1 maps to
    // 0.25, and a sliderPos of 0.6 maps to 0.5 + 0.4 × 0.5 / 0.8 = 0.75.
    if (a >= pos)
        return static_cast<float> (pos * 0.5 / a);

    return static_cast<float> (0.5 + (pos - a) * 0.5 / (1.0 - a));
}

float anchoredPointerAngle (juce::Slider& slider, float sliderPos, float rotaryStartAngle, float rotaryEndAngle)
{
    return rotaryStartAngle + anchoredPointerProportion (slider, sliderPos) * (rotaryEndAngle - rotaryStartAngle);
}

// The text width counts as at least 54, plus 30 of padding. "OK" measuring 20 gives 84.
int alertButtonWidthForText (float textWidth) { return juce::jmax (juce::roundToInt (textWidth), 54) + 30; }

// The text width counts as at least 104, plus 46 of padding, so every item is at least 150 wide.
int idealPopupMenuItemWidth (float textWidth) { return juce::jmax (juce::roundToInt (textWidth), 104) + 46; }

FileBrowserLayout layoutFileBrowser (int width, int height, bool hasPathBoxAndGoUpButton, bool hasPreview)
{
    FileBrowserLayout layout;
    juce::Rectangle<int> area (10, 8, juce::jmax (width - 20, 0), juce::jmax (height - 16, 0));

    // The top row is taken even without a path box, so the list starts at the same height either
    // way.
    auto topRow = area.removeFromTop (juce::jmin (26, area.getHeight()));

    if (hasPathBoxAndGoUpButton)
    {
        layout.placesTopRow = true;
        layout.goUpButton = topRow.removeFromRight (juce::jmin (34, topRow.getWidth()));
        topRow.removeFromRight (6);
        layout.pathBox = topRow;
    }

    area.removeFromTop (6);

    if (hasPreview)
    {
        // The preview takes a quarter of the width, at least 120 but never more than the area. An
        // area of 580 gives 145, and an area of 280 gives 120.
        const auto previewWidth = juce::jmin (juce::jmax (area.getWidth() / 4, 120), area.getWidth());
        layout.preview = area.removeFromRight (previewWidth);
        area.removeFromRight (8);
    }

    const auto bottomRow = area.removeFromBottom (juce::jmin (30, area.getHeight()));
    layout.fileList = area;

    // The browser puts its "file:" label to the left of the name editor; 52 units leave it room.
    layout.filenameBox = { bottomRow.getX() + 52, bottomRow.getY(), juce::jmax (area.getWidth() - 52, 0), bottomRow.getHeight() };
    return layout;
}

FileRowLayout layoutFileBrowserRow (int width, int height, bool isDirectory)
{
    FileRowLayout row;
    const auto plateWidth = juce::jmax (width - 4, 0);
    const auto plateHeight = juce::jmax (height - 2, 0);
    row.plate = { 2, 1, plateWidth, plateHeight };

    const auto iconColumn = juce::jmin (plateWidth, 28);
    row.iconBox = { 5, 4, juce::jmax (iconColumn - 6, 0), juce::jmax (height - 2, 6) - 6 };

    const auto x0 = iconColumn + 2;
    const auto available = plateWidth - iconColumn;

    // Directories and rows 440 wide or narrower show only the name.
    if (isDirectory || width <= 440)
    {
        row.name = { x0, 1, available, plateHeight };
        return row;
    }

    // For example, a row 600 wide gives available 568, name 348, size 84 and date 136, with the
    // name starting at x 30.
    const auto nameWidth = juce::jmin (juce::roundToInt (0.58 * width), available);
    const auto rest = available - nameWidth;
    const auto sizeWidth = juce::jmin (juce::roundToInt (0.14 * width), rest);

    row.showsDetails = true;
    row.name = { x0, 1, nameWidth, plateHeight };
    row.size = { x0 + nameWidth, 1, sizeWidth, plateHeight };
    row.date = { x0 + nameWidth + sizeWidth, 1, rest - sizeWidth, plateHeight };
    return row;
}
} // namespace vantrel
