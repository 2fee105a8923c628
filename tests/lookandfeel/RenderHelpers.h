#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <functional>

// Offscreen rendering and pixel comparison for the look-and-feel tests.
namespace render_helpers
{
// Paints into a cleared ARGB image of (width x height) logical units at the given scale.
inline juce::Image render (int width, int height, float scale, const std::function<void (juce::Graphics&)>& paint)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt (static_cast<float> (width) * scale),
                       juce::roundToInt (static_cast<float> (height) * scale), true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    paint (g);
    return image;
}

inline juce::uint32 pixel (const juce::Image& image, int x, int y) { return image.getPixelAt (x, y).getARGB(); }

// True when both images have the same size and the same pixels inside `region` (device pixels).
inline bool samePixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> region)
{
    if (a.getBounds() != b.getBounds())
        return false;

    region = region.getIntersection (a.getBounds());

    for (int y = region.getY(); y < region.getBottom(); ++y)
        for (int x = region.getX(); x < region.getRight(); ++x)
            if (pixel (a, x, y) != pixel (b, x, y))
                return false;

    return true;
}

inline bool samePixels (const juce::Image& a, const juce::Image& b) { return samePixels (a, b, a.getBounds()); }

// The largest difference between the two images' stored (premultiplied) channel values in `region`.
inline int maxChannelDifference (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> region)
{
    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);
    region = region.getIntersection (a.getBounds()).getIntersection (b.getBounds());
    auto result = 0;

    for (int y = region.getY(); y < region.getBottom(); ++y)
        for (int x = region.getX(); x < region.getRight(); ++x)
            for (int channel = 0; channel < da.pixelStride; ++channel)
                result = juce::jmax (result, std::abs (static_cast<int> (da.getPixelPointer (x, y)[channel])
                                                       - static_cast<int> (db.getPixelPointer (x, y)[channel])));

    return result;
}

// The smallest rectangle holding every pixel that is not fully transparent; empty for a blank image.
inline juce::Rectangle<int> paintedBounds (const juce::Image& image)
{
    juce::Rectangle<int> bounds;
    auto found = false;

    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            if (image.getPixelAt (x, y).getAlpha() == 0)
                continue;

            const juce::Rectangle<int> p (x, y, 1, 1);
            bounds = found ? bounds.getUnion (p) : p;
            found = true;
        }
    }

    return bounds;
}

inline int maxAlpha (const juce::Image& image, juce::Rectangle<int> region)
{
    auto result = 0;
    region = region.getIntersection (image.getBounds());

    for (int y = region.getY(); y < region.getBottom(); ++y)
        for (int x = region.getX(); x < region.getRight(); ++x)
            result = juce::jmax (result, static_cast<int> (image.getPixelAt (x, y).getAlpha()));

    return result;
}
} // namespace render_helpers
