#pragma once

#include "lookandfeel/VantrelLookAndFeel.h"

#include <functional>
#include <vector>

namespace gallery
{
// One PNG of the gallery: a fixed logical size, painted at any scale.
struct Sheet
{
    juce::String name;
    int width = 0, height = 0;

    // Paints the sheet into a Graphics whose image is width x height times the scale; the function
    // applies the scale itself so that components can render their caches at device resolution.
    std::function<void (juce::Graphics&, VantrelLookAndFeel&, float scale)> paint;
};

std::vector<Sheet> makeSheets();

// Renders one sheet at the given scale into a new ARGB image.
juce::Image renderSheet (const Sheet& sheet, VantrelLookAndFeel& lookAndFeel, float scale);
} // namespace gallery
