#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The sizes and layouts the look and feel computes, as plain functions of their inputs.
namespace vantrel
{
// The proportion 0...1 at which a rotary slider's pointer is drawn. A slider whose "anchorValue"
// property lies strictly inside its range has the anchor at the middle of the arc: the part of the
// range below it fills the first half, the part above it the second. Without the property the
// anchor is 0.
float anchoredPointerProportion (juce::Slider& slider, float sliderPos);

// The pointer angle for a rotary slider drawn between the two angles (radians, 0 straight up,
// clockwise).
float anchoredPointerAngle (juce::Slider& slider, float sliderPos, float rotaryStartAngle, float rotaryEndAngle);

// An alert-window button for a text measuring textWidth units in the alert font.
int alertButtonWidthForText (float textWidth);

// A popup menu item for a text measuring textWidth units in the menu font.
int idealPopupMenuItemWidth (float textWidth);

// Where the file browser's children go, for a browser of the given size.
struct FileBrowserLayout
{
    juce::Rectangle<int> pathBox, goUpButton, preview, fileList, filenameBox;
    bool placesTopRow = false; // the path box and go-up button are placed only when both exist
};

FileBrowserLayout layoutFileBrowser (int width, int height, bool hasPathBoxAndGoUpButton, bool hasPreview);

// The boxes of one row of the file browser's list.
struct FileRowLayout
{
    juce::Rectangle<int> plate;      // the row's plate, also the selection highlight
    juce::Rectangle<int> iconBox;    // where an icon image is fitted
    juce::Rectangle<int> name;       // the file name
    juce::Rectangle<int> size, date; // empty unless the row shows the detail columns
    bool showsDetails = false;
};

FileRowLayout layoutFileBrowserRow (int width, int height, bool isDirectory);
} // namespace vantrel
