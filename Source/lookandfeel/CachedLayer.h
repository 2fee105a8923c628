#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstddef>
#include <utility>

// Images of layers that cost much to paint and rarely change (the window's face, a display's frame
// and glass, a knob's body), kept with a key that names everything their pixels depend on, and
// painted again only when they are asked for with another key. Message thread only, like every
// painter that keeps one.
namespace vantrel
{
// The pixel size and resolution of a cached image.
struct LayerResolution
{
    int pixelWidth = 0, pixelHeight = 0;
    int scaleKey = 0; // pixels per unit, in steps of 1/256

    // An area of width x height units at imageScale pixels per unit, at least one pixel each way.
    static LayerResolution of (float width, float height, float imageScale) noexcept
    {
        return { juce::jmax (juce::roundToInt (width * imageScale), 1), juce::jmax (juce::roundToInt (height * imageScale), 1),
                 juce::roundToInt (256.0f * imageScale) };
    }

    bool operator== (const LayerResolution& other) const noexcept
    {
        return pixelWidth == other.pixelWidth && pixelHeight == other.pixelHeight && scaleKey == other.scaleKey;
    }

    bool operator!= (const LayerResolution& other) const noexcept { return ! operator== (other); }
};

// One cached image and the key it was painted for. Key is any type with operator==.
template <typename Key>
class CachedLayer
{
public:
    bool holds (const Key& key) const noexcept { return image.isValid() && currentKey == key; }

    // Paints the layer for `key` into a cleared image of pixelWidth x pixelHeight: `paint` gets a
    // context in units, scaled by imageScale.
    template <typename Paint>
    const juce::Image& render (const Key& key, int pixelWidth, int pixelHeight, float imageScale, Paint&& paint)
    {
        image = juce::Image (juce::Image::ARGB, pixelWidth, pixelHeight, true);
        currentKey = key;

        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (imageScale));
        paint (g);
        return image;
    }

    // The image for `key`, painted first (as by render) unless it is the one held.
    template <typename Paint>
    const juce::Image& get (const Key& key, int pixelWidth, int pixelHeight, float imageScale, Paint&& paint)
    {
        if (holds (key))
            return image;

        return render (key, pixelWidth, pixelHeight, imageScale, std::forward<Paint> (paint));
    }

    // For a key that is the layer's resolution and nothing else.
    template <typename Paint>
    const juce::Image& get (const LayerResolution& resolution, float imageScale, Paint&& paint)
    {
        return get (resolution, resolution.pixelWidth, resolution.pixelHeight, imageScale, std::forward<Paint> (paint));
    }

    void clear() noexcept
    {
        image = {};
        currentKey = {};
    }

    const juce::Image& getImage() const noexcept { return image; }

private:
    juce::Image image;
    Key currentKey {};
};

// A fixed number of cached layers with different keys, for a painter that keeps a layer per place
// or size. When every slot is taken, the layer painted longest ago makes room: first in, first
// out, since a hit does not make a layer younger.
template <typename Key, size_t capacity>
class CachedLayerSet
{
public:
    // The image for `key`: a held one, or one painted (as by CachedLayer::render) in the next slot.
    template <typename Paint>
    const juce::Image& get (const Key& key, int pixelWidth, int pixelHeight, float imageScale, Paint&& paint)
    {
        for (const auto& layer : layers)
        {
            if (layer.holds (key))
            {
                ++hits;
                return layer.getImage();
            }
        }

        ++misses;
        auto& layer = layers[nextSlot];
        nextSlot = (nextSlot + 1) % capacity;
        return layer.render (key, pixelWidth, pixelHeight, imageScale, std::forward<Paint> (paint));
    }

    int getHits() const noexcept { return hits; }
    int getMisses() const noexcept { return misses; }

    int getNumHeld() const noexcept
    {
        auto held = 0;

        for (const auto& layer : layers)
            held += layer.getImage().isValid() ? 1 : 0;

        return held;
    }

private:
    std::array<CachedLayer<Key>, capacity> layers;
    size_t nextSlot = 0;
    int hits = 0, misses = 0;
};

// Draws a cached image stretched over width x height units from the context's origin, resampled at
// high quality: the image holds the layer at the device's resolution, which may not be the context's.
inline void drawCachedImage (juce::Graphics& g, const juce::Image& image, float width, float height)
{
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImageTransformed (image, juce::AffineTransform::scale (width / static_cast<float> (image.getWidth()),
                                                                 height / static_cast<float> (image.getHeight())));
}
} // namespace vantrel
