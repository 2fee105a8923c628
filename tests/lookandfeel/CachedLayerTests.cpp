/*
 * Tests the cached-layer types and the scene helpers. CachedLayer repaints only when it is asked
 * for a key it does not hold, or after it has been cleared. LayerResolution::of turns a size in
 * units and a scale into whole pixels plus a scale key. CachedLayerSet holds a fixed number of
 * layers and replaces the one inserted first. snapToDevicePixel, cachedImageScale and
 * devicePixelWidth map positions and sizes onto the device pixel grid. Each test builds its own
 * cache, so the hit, miss and paint counts start from zero.
 */
#include "lookandfeel/CachedLayer.h"
#include "lookandfeel/Scene.h"

#include <gtest/gtest.h>

using vantrel::CachedLayer;
using vantrel::LayerResolution;

namespace
{
// A layer that fills one unit square at its origin, counting how often it is painted.
struct CountingPaint
{
    // A reference, so every copy of the functor handed to get adds to the same counter in the
    // test.
    int& count;

    void operator() (juce::Graphics& g) const
    {
        ++count;
        g.setColour (juce::Colours::white);
        // One unit square at the origin; at an image scale of 2 it covers device pixels 0 and 1 on
        // each axis.
        g.fillRect (0, 0, 1, 1);
    }
};
} // namespace

// The layer holds a single key: asking for 8 drops 7, and clear forgets even the current key.
TEST (CachedLayer, PaintsAgainOnlyForAnotherKeyOrAfterClearing)
{
    CachedLayer<int> layer;
    auto paints = 0;

    EXPECT_FALSE (layer.holds (7));
    // The int-keyed form takes a size of 4 x 3 and a scale of 1 besides the key; the second
    // identical call must come from the cache.
    layer.get (7, 4, 3, 1.0f, CountingPaint { paints });
    layer.get (7, 4, 3, 1.0f, CountingPaint { paints });
    EXPECT_EQ (paints, 1);
    EXPECT_TRUE (layer.holds (7));

    layer.get (8, 4, 3, 1.0f, CountingPaint { paints });
    EXPECT_EQ (paints, 2) << "another key";
    EXPECT_FALSE (layer.holds (7));

    layer.clear();
    EXPECT_FALSE (layer.holds (8));
    layer.get (8, 4, 3, 1.0f, CountingPaint { paints });
    EXPECT_EQ (paints, 3) << "after clearing, even the same key";
}

TEST (CachedLayer, PaintsInUnitsIntoAClearedImageOfTheAskedSize)
{
    CachedLayer<LayerResolution> layer;
    auto paints = 0;
    // 5 x 4 units at scale 2 gives a 10 x 8 pixel image with scale key 2 * 256 = 512.
    const auto resolution = LayerResolution::of (5.0f, 4.0f, 2.0f);
    const auto& image = layer.get (resolution, 2.0f, CountingPaint { paints });

    ASSERT_EQ (image.getWidth(), 10);
    ASSERT_EQ (image.getHeight(), 8);

    // The unit square covers 2 x 2 pixels at two pixels per unit; the rest stays transparent.
    EXPECT_EQ (image.getPixelAt (1, 1).getARGB(), juce::Colours::white.getARGB());
    // The neighbours just right of and below the 2 x 2 square, and the far corner, prove the image
    // started out cleared.
    EXPECT_EQ (image.getPixelAt (2, 1).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (1, 2).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (9, 7).getAlpha(), 0);
}

TEST (CachedLayer, AResolutionIsAtLeastOnePixelAndKeysTheScaleIn256ths)
{
    struct Case
    {
        float width, height, imageScale;
        int pixelWidth, pixelHeight, scaleKey;
    };

    // Pixels are size times scale, rounded: 57 * 1.25 = 71.25 gives 71. Each side is at least 1,
    // so a zero or 0.2 size still gets one pixel. The key is scale * 256, rounded: 1.0019 * 256 =
    // 256.49 gives 256.
    const Case cases[] = {
        { 560.0f, 924.0f, 1.0f, 560, 924, 256 }, { 560.0f, 924.0f, 1.5f, 840, 1386, 384 },
        { 76.0f, 57.0f, 1.25f, 95, 71, 320 },    { 0.0f, 0.0f, 2.0f, 1, 1, 512 },
        { 0.2f, 10.0f, 1.0f, 1, 10, 256 },       { 249.0f, 273.0f, 3.0f, 747, 819, 768 },
        { 10.0f, 10.0f, 1.0019f, 10, 10, 256 }, // a scale that rounds to the same key
    };

    for (const auto& c : cases)
    {
        const auto resolution = LayerResolution::of (c.width, c.height, c.imageScale);
        EXPECT_EQ (resolution.pixelWidth, c.pixelWidth) << c.width << " x " << c.imageScale;
        EXPECT_EQ (resolution.pixelHeight, c.pixelHeight) << c.height << " x " << c.imageScale;
        EXPECT_EQ (resolution.scaleKey, c.scaleKey) << c.imageScale;
    }

    EXPECT_NE (LayerResolution::of (10.0f, 10.0f, 1.0f), LayerResolution::of (10.0f, 11.0f, 1.0f));
    // 1.004 * 256 = 257.02 rounds to 257, so the key differs from 256 even though the pixels are
    // the same.
    EXPECT_NE (LayerResolution::of (10.0f, 10.0f, 1.0f), LayerResolution::of (10.0f, 10.0f, 1.004f))
        << "the same pixels at another scale are another layer";
}

// With room for two: 1 and 2 miss, 1 hits, and 3 misses and evicts 1 as the first inserted. Then 2
// hits, giving 2 hits, and 1 misses again, giving 4 misses. There is one paint per miss.
TEST (CachedLayer, ASetKeepsOneLayerPerKeyAndReplacesTheOldestFirst)
{
    vantrel::CachedLayerSet<int, 2> set;
    auto paints = 0;
    const auto get = [&] (int key) -> const juce::Image& { return set.get (key, 2, 2, 1.0f, CountingPaint { paints }); };

    const auto* first = &get (1);
    get (2);
    EXPECT_EQ (&get (1), first) << "a held key gives back its own image";
    EXPECT_EQ (set.getNumHeld(), 2);

    get (3); // replaces key 1, the oldest, although it was used last
    get (2);
    EXPECT_EQ (set.getHits(), 2);
    get (1);
    EXPECT_EQ (set.getMisses(), 4);
    EXPECT_EQ (paints, 4);
}

// The position is scaled, rounded half away from zero and scaled back. For example, 7.1 * 1.5 =
// 10.65 rounds to 11, and 11 / 1.5 = 7.3333. Scales below 1 snap to whole units.
TEST (Scene, PositionsSnapToTheNearestDevicePixelHalvesAwayFromZero)
{
    struct Case
    {
        float position, deviceScale, snapped;
    };

    const Case cases[] = {
        { 10.2f, 1.0f, 10.0f },    { 10.5f, 1.0f, 11.0f }, { -10.5f, 1.0f, -11.0f },
        { 10.3f, 2.0f, 10.5f },    { 10.2f, 2.0f, 10.0f }, { 10.2f, 0.5f, 10.0f }, // below one pixel per unit: the unit grid
        { 7.1f, 1.5f, 7.333333f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (vantrel::snapToDevicePixel (c.position, c.deviceScale), c.snapped, 1.0e-5f)
            << c.position << " at " << c.deviceScale;
}

// The image scale is the device scale clamped to [1, 3]. The pixel width is 1 / device scale
// capped at 1, and it uses the unclamped scale: at 4 it is 0.25, not 1/3.
TEST (Scene, CachedImagesTakeOneToThreePixelsPerUnitAndAPixelIsAUnitAtMost)
{
    struct Case
    {
        float deviceScale, imageScale, pixelWidth;
    };

    const Case cases[] = {
        { 0.5f, 1.0f, 1.0f },        { 1.0f, 1.0f, 1.0f },  { 1.75f, 1.75f, 1.0f / 1.75f },
        { 3.0f, 3.0f, 1.0f / 3.0f }, { 4.0f, 3.0f, 0.25f },
    };

    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ (vantrel::cachedImageScale (c.deviceScale), c.imageScale) << c.deviceScale;
        EXPECT_FLOAT_EQ (vantrel::devicePixelWidth (c.deviceScale), c.pixelWidth) << c.deviceScale;
    }
}
