#pragma once

#include "JuceCompat.h"

#include <juce_graphics/juce_graphics.h>

#include <cmath>

// Small drawing helpers shared by the painters of the look and of the editor's own components.
namespace vantrel::painter_helpers
{
// The colour with a float alpha: 0 at or below 0, 255 at or above 1, otherwise rounded. Clamped
// here because the layer formulas can leave the range and JUCE asserts on that.
inline juce::Colour withAlphaF (juce::Colour colour, float alpha) noexcept
{
    return colour.withAlpha (std::isfinite (alpha) ? juce::jlimit (0.0f, 1.0f, alpha) : 0.0f);
}

// Every stroke of the look has curved joints and rounded ends.
inline juce::PathStrokeType roundedStroke (float thickness)
{
    return juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
}

// The fonts of the look are all the default sans-serif face.
inline compat::FontOptions sansSerif (float height, int styleFlags)
{
    return compat::FontOptions (juce::Font::getDefaultSansSerifFontName(), height, styleFlags);
}

// Stricter than ! Rectangle::isEmpty(): a size that is not a number has no area either.
inline bool hasArea (juce::Rectangle<float> area) noexcept { return area.getWidth() > 0.0f && area.getHeight() > 0.0f; }

inline float smoothstep (float t) noexcept { return t * t * (3.0f - 2.0f * t); }

// The integer mix behind every grain: wrap-around unsigned 32-bit arithmetic.
inline juce::uint32 mixHash (juce::uint32 h) noexcept
{
    auto m = (h ^ (h >> 13)) * 1274126177u;
    return m ^ (m >> 16);
}

// A rim or glint line that runs left to right or top to bottom along a surface's edge. On a surface
// too small for the line's corner insets its end falls before its start; drawing it backwards would
// paint beyond the surface, so it is left out.
inline void drawEdgeLine (juce::Graphics& g, float x1, float y1, float x2, float y2, float thickness)
{
    if (x2 < x1 || y2 < y1)
        return;

    g.drawLine (x1, y1, x2, y2, thickness);
}
} // namespace vantrel::painter_helpers
