// The knob renderer of VantrelLookAndFeel: static layers cached per knob, grain textures cached
// per size and turned with the pointer, hover rings and pointer drawn live.

#include "lookandfeel/VantrelLookAndFeel.h"

#include "lookandfeel/PainterHelpers.h"
#include "lookandfeel/SurfacePainters.h"
#include "lookandfeel/WidgetGeometry.h"

#include <cmath>

using namespace vantrel;
using namespace vantrel::painter_helpers;

// Everything about one knob's placement that its layers depend on, in the slider's coordinates.
struct VantrelLookAndFeel::KnobGeometry
{
    // The slider's size sets the size of the cached base image and is part of that image's cache
    // key.
    int componentWidth = 0, componentHeight = 0;
    // left and top are the knob square's corner, snapped to device pixels.
    float left = 0.0f, top = 0.0f;
    float diameter = 0.0f;
    juce::Point<float> centre;
    juce::Point<float> sceneOrigin;
    float shade = 0.0f;      // 0 at the lit upper left of the scene, 1 toward the lower right
    float imageScale = 1.0f; // device pixels per unit of the cached images, 1...3

    // The squares of the knob's three rings, outside in: the bezel it sits in, its body and its cap.
    juce::Rectangle<float> bezel() const noexcept { return square ({ left - 1.2f, top - 1.2f }, diameter + 2.4f); }
    // With diameter 40 at (3, 3): the bezel is at (1.8, 1.8) with side 42.4, the body at (3.1,
    // 3.1) with side 39.8, and the cap at (4.9, 4.9) with side 36.2.
    juce::Rectangle<float> body() const noexcept { return square ({ left + 0.1f, top + 0.1f }, diameter - 0.2f); }
    juce::Rectangle<float> cap() const noexcept
    {
        const auto outer = body();
        return square (outer.getTopLeft() + juce::Point<float> (1.8f, 1.8f), outer.getWidth() - 3.6f);
    }

private:
    // Negative sides clamp to zero, so a knob area too small for the insets gives empty squares
    // instead of inverted ones.
    static juce::Rectangle<float> square (juce::Point<float> corner, float side) noexcept
    {
        return { corner.x, corner.y, juce::jmax (side, 0.0f), juce::jmax (side, 0.0f) };
    }
};

namespace
{
// A dark shade anchored to the scene, not to the ellipse: the gradient runs from a fixed scene
// point to the scene's far corner, so each knob shows the part of it that falls on its own
// position.
void drawGlossShade (juce::Graphics& g, juce::Rectangle<float> area, juce::Point<float> origin, float strength)
{
    // Zero or negative strength draws nothing.
    if (strength <= 0.0f)
        return;

    // The gradient stays transparent up to 0.48 and then darkens through stops at 0.68 and 0.84 to
    // the end colour.
    juce::ColourGradient gloss (juce::Colours::transparentBlack, origin + juce::Point<float> (78.4f, 92.4f),
                                withAlphaF (juce::Colours::black, juce::jmin (strength, 1.0f)),
                                origin + juce::Point<float> (sceneWidth, sceneHeight), false);
    gloss.addColour (0.48, juce::Colours::transparentBlack);
    gloss.addColour (0.68, withAlphaF (juce::Colours::black, 0.32f * strength));
    gloss.addColour (0.84, withAlphaF (juce::Colours::black, 0.72f * strength));
    g.setGradientFill (gloss);
    g.fillEllipse (area);
}
} // namespace

//==============================================================================
bool VantrelLookAndFeel::KnobBaseKey::operator== (const KnobBaseKey& other) const noexcept
{
    // Each field that changes the base image must be compared here; one left out would let a stale
    // image be reused.
    return componentWidth == other.componentWidth && componentHeight == other.componentHeight && x == other.x && y == other.y
           && width == other.width && height == other.height && scaleKey == other.scaleKey && originXKey == other.originXKey
           && originYKey == other.originYKey && thumbColour == other.thumbColour;
}

bool VantrelLookAndFeel::KnobTextureKey::operator== (const KnobTextureKey& other) const noexcept
{
    // strengthKey holds the strength in steps of 1/10000, so strengths that differ by less than
    // that share one texture.
    return resolution == other.resolution && seed == other.seed && strengthKey == other.strengthKey;
}

VantrelLookAndFeel::CacheStatistics VantrelLookAndFeel::getCacheStatistics() const noexcept
{
    // Hits, misses and the number of held images, for the base cache first and then the texture
    // cache.
    return { baseLayers.getHits(),    baseLayers.getMisses(),    baseLayers.getNumHeld(),
             textureLayers.getHits(), textureLayers.getMisses(), textureLayers.getNumHeld() };
}

//==============================================================================
void VantrelLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    // The hover state is read from the slider here; other callers can pass their own flag to
    // drawRotarySliderWithHover.
    drawRotarySliderWithHover (g, x, y, width, height, sliderPos, rotaryStartAngle, rotaryEndAngle, slider,
                               slider.isMouseOverOrDragging());
}

void VantrelLookAndFeel::drawRotarySliderWithHover (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                                    float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider,
                                                    bool mouseOverOrDragging)
{
    const auto deviceScale = getDeviceScale (slider);

    KnobGeometry k;
    k.componentWidth = slider.getWidth();
    k.componentHeight = slider.getHeight();

    // The knob is centred in the area and inset by 3 units: for a 60 by 50 area at (0, 0), d0 is
    // 50, left is 30 - 25 + 3 = 8, top is 25 - 25 + 3 = 3, and the diameter is 44, before
    // snapping.
    const auto d0 = static_cast<float> (juce::jmin (width, height));
    k.left = snapToDevicePixel (static_cast<float> (x) + static_cast<float> (width) * 0.5f - d0 * 0.5f + 3.0f, deviceScale);
    k.top = snapToDevicePixel (static_cast<float> (y) + static_cast<float> (height) * 0.5f - d0 * 0.5f + 3.0f, deviceScale);
    k.diameter = juce::jmax (d0 - 6.0f, 0.0f);
    k.centre = { k.left + k.diameter * 0.5f, k.top + k.diameter * 0.5f };
    k.sceneOrigin = getSceneOrigin (slider);
    k.imageScale = cachedImageScale (deviceScale);

    // Knobs further right and lower in the scene get darker, longer shadows.
    const auto across = juce::jlimit (0.0f, 1.0f, (k.centre.x - k.sceneOrigin.x) / sceneWidth);
    const auto down = juce::jlimit (0.0f, 1.0f, (k.centre.y - k.sceneOrigin.y) / sceneHeight);
    // The mix weights height over width, and the 0.18 offset and 0.56 divisor map it from
    // 0.18...0.74 onto 0...1: with across and down both 0.5 it gives (0.5 - 0.18) / 0.56 ≈ 0.571,
    // which smoothstep turns into ≈ 0.606.
    k.shade = smoothstep (juce::jlimit (0.0f, 1.0f, (0.4f * across + 0.6f * down - 0.18f) / 0.56f));

    // The same angle turns the pointer and both grain textures.
    const auto angle = anchoredPointerAngle (slider, sliderPos, rotaryStartAngle, rotaryEndAngle);

    // The key holds everything the cached base layer depends on; the angle and the hover state are
    // left out because those parts are drawn live on top.
    KnobBaseKey key;
    key.componentWidth = k.componentWidth;
    key.componentHeight = k.componentHeight;
    key.x = x;
    key.y = y;
    key.width = width;
    key.height = height;
    // The scale is stored in steps of 1/256 and the origin in half units, so tiny float
    // differences produce the same key.
    key.scaleKey = juce::roundToInt (256.0f * k.imageScale);
    key.originXKey = juce::roundToInt (2.0f * k.sceneOrigin.x);
    key.originYKey = juce::roundToInt (2.0f * k.sceneOrigin.y);
    // A change to the slider's thumb colour gives a new key.
    key.thumbColour = slider.findColour (juce::Slider::thumbColourId).getARGB();

    // The cached images are made at imageScale times the component size and drawn back at
    // component size, so the resampling quality shows.
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    // Image blits take their opacity from the current colour, which the caller may have left translucent.
    g.setOpacity (1.0f);

    // Image sizes clamp to at least one pixel, so a slider of zero size still asks for a valid
    // image.
    drawCachedImage (g,
                     baseLayers.get (key, juce::jmax (juce::roundToInt (static_cast<float> (k.componentWidth) * k.imageScale), 1),
                                     juce::jmax (juce::roundToInt (static_cast<float> (k.componentHeight) * k.imageScale), 1),
                                     k.imageScale, [&k] (juce::Graphics& layer) { paintKnobBase (layer, k); }),
                     static_cast<float> (k.componentWidth), static_cast<float> (k.componentHeight));

    const auto body = k.body();
    const auto cap = k.cap();

    // Body and cap get different seeds and strengths, so they have separate cached textures; both
    // turn by the pointer angle.
    drawRotatingTexture (g, k, body.reduced (1.4f), 0.118f, 57, angle);
    drawRotatingTexture (g, k, cap.reduced (1.3f), 0.138f, 83, angle);

    // The hover rings are drawn live, so hovering never changes the base key.
    if (mouseOverOrDragging)
    {
        g.setColour (slider.findColour (juce::Slider::thumbColourId).withAlpha (juce::uint8 { 0x2E }));
        g.drawEllipse (cap.reduced (0.65f), 1.15f);
        g.setColour (textColour.withAlpha (juce::uint8 { 0x1A }));
        g.drawEllipse (body.reduced (0.9f), 0.85f);
    }

    // Angle 0 points straight up and angles grow clockwise.
    const juce::Point<float> direction (std::sin (angle), -std::cos (angle));
    juce::Path pointer;
    // The pointer runs from 25% to 47% of the cap's width out from the centre: with a 36.2 cap,
    // from about 9.05 to 17.01 units.
    pointer.startNewSubPath (k.centre + direction * (0.25f * cap.getWidth()));
    pointer.lineTo (k.centre + direction * (0.47f * cap.getWidth()));

    // The pointer's shadow falls down and to the right, further and darker as shade grows: offset
    // (0.55, 0.78) at alpha 0.38 at shade 0, and (1.0, 1.43) at alpha 0.68 at shade 1.
    const auto shadowDistance = 0.6f * k.shade + 0.72f;
    g.setColour (withAlphaF (juce::Colours::black, 0.3f * k.shade + 0.38f));
    g.strokePath (pointer, roundedStroke (3.2f),
                  juce::AffineTransform::translation (0.76f * shadowDistance, 1.08f * shadowDistance));
    g.setColour (textColour.withAlpha (juce::uint8 { 0xF2 }));
    // The pointer is 2.0 wide against its shadow's 3.2, so the offset shadow shows along its edge.
    g.strokePath (pointer, roundedStroke (2.0f));
}

//==============================================================================
void VantrelLookAndFeel::paintKnobBase (juce::Graphics& g, const KnobGeometry& k)
{
    const auto shade = k.shade;
    const auto origin = k.sceneOrigin;
    const auto bezel = k.bezel();
    const auto body = k.body();
    const auto cap = k.cap();

    // Drop shadow: the widest, faintest ring first.
    {
        // Strength, offset and ring count all grow with shade: at shade 0 there are 5 rings, base
        // alpha 0.105 and distance 3.1; at shade 1 there are 8 rings, 0.365 and 5.9.
        const auto baseAlpha = 0.26f * shade + 0.105f;
        const auto distance = 2.8f * shade + 3.1f;
        const juce::Point<float> offset (0.76f * distance, 1.08f * distance);
        const juce::Point<float> corner (k.left + 0.3f, k.top + 0.3f);
        const auto innerDiameter = juce::jmax (k.diameter - 0.6f, 0.0f);
        const auto rings = juce::jlimit (5, 8, juce::roundToInt (3.0f * shade + 5.0f));

        // Ring i reaches 1.45 × i units beyond the knob and has fade 1 - (i - 1) / rings, so the
        // outermost ring (fade 1 / rings) is faintest and ring 1 is at full strength; the
        // overlapping fills build up toward the knob.
        for (auto i = rings; i >= 1; --i)
        {
            const auto spread = 1.45f * static_cast<float> (i);
            const auto side = juce::jmax (2.0f * spread + innerDiameter, 0.0f);
            const auto fade = 1.0f - static_cast<float> (i - 1) / static_cast<float> (rings);
            g.setColour (withAlphaF (juce::Colours::black, fade * baseAlpha * 0.62f));
            g.fillEllipse (corner.x - spread + offset.x, corner.y - spread + offset.y, side, side);
        }
    }

    // Bezel: catch light, well, wash, grain, rim and rim lighting.
    const auto catchLightSide = juce::jmax (bezel.getWidth() - 4.0f, 0.0f);
    g.setColour (textColour.withAlpha (juce::uint8 { 0x0E }));
    g.fillEllipse (bezel.getX() + 1.0f, bezel.getY() + 0.7f, catchLightSide, catchLightSide);

    // The well runs from the lighter inset colour at its top-left to a darker one at its
    // bottom-right.
    g.setGradientFill (juce::ColourGradient (metalInsetBottomColour.darker (0.1f), bezel.getTopLeft(),
                                             metalInsetTopColour.darker (0.44f), bezel.getBottomRight(), false));
    g.fillEllipse (bezel);
    drawSceneEllipseLightWash (g, bezel.reduced (0.6f), origin, 0.044f, 0.06f);
    // The bezel's grain does not turn, so it is baked into the cached layer, unlike the body and
    // cap grains.
    drawSurfaceTexture (g, bezel.reduced (1.0f), 0.125f, 2, 41, true);
    g.setColour (juce::Colours::black.withAlpha (juce::uint8 { 0xD1 }));
    g.drawEllipse (bezel, 1.0f);
    drawDirectionalEllipseLighting (g, bezel.reduced (1.2f));

    // Body.
    juce::ColourGradient bodyFill (metalPanelTopColour.brighter (0.13f), { body.getX() + 0.26f * body.getWidth(), body.getY() },
                                   metalInsetTopColour.darker (0.52f), body.getBottomRight(), false);
    // The stops carry the body from a lit band, which starts a quarter of the way across its top,
    // down to near-black at its lower right.
    bodyFill.addColour (0.34, metalPanelBottomColour.brighter (0.01f));
    bodyFill.addColour (0.72, metalPanelBottomColour.darker (0.18f));
    bodyFill.addColour (1.0, metalInsetTopColour.darker (0.58f));
    g.setGradientFill (bodyFill);
    g.fillEllipse (body);
    drawSceneEllipseLightWash (g, body.reduced (0.6f), origin, 0.066f, 0.09f);
    // The gloss strength grows from 0.02 at shade 0 to 0.125 at shade 1.
    drawGlossShade (g, body.reduced (0.7f), origin, 0.105f * shade + 0.02f);
    g.setColour (juce::Colours::black.withAlpha (juce::uint8 { 0xD1 }));
    g.drawEllipse (body, 1.0f);
    drawDirectionalEllipseLighting (g, body.reduced (0.8f));

    // Cap: its shadow on the body, a dark ring, then the cap itself.
    const auto capDiameter = cap.getWidth();

    {
        // The cap's shadow on the body is a disc 2.4 units wider than the cap, offset by (0.58,
        // 0.82) at alpha 0.4 at shade 0 and by (0.76, 1.08) at alpha 0.72 at shade 1.
        const auto drop = 0.24f * shade + 0.76f;
        const auto side = juce::jmax (capDiameter + 2.4f, 0.0f);
        g.setColour (withAlphaF (juce::Colours::black, 0.32f * shade + 0.4f));
        g.fillEllipse (cap.getX() - 1.2f + 0.76f * drop, cap.getY() - 1.2f + 1.08f * drop, side, side);
    }

    // A dark ring 1 unit outside the cap, on top of its shadow.
    g.setColour (juce::Colours::black.withAlpha (juce::uint8 { 0xB8 }));
    g.drawEllipse (cap.getX() - 1.0f, cap.getY() - 1.0f, juce::jmax (capDiameter + 2.0f, 0.0f),
                   juce::jmax (capDiameter + 2.0f, 0.0f), 1.0f);

    // The cap's light starts 30% across and 18% down the cap, further in than the body's.
    juce::ColourGradient capFill (metalPanelTopColour.brighter (0.24f),
                                  { cap.getX() + 0.3f * capDiameter, cap.getY() + 0.18f * capDiameter },
                                  metalInsetTopColour.darker (0.36f), cap.getBottomRight(), false);
    capFill.addColour (0.26, metalPanelTopColour.brighter (0.12f));
    capFill.addColour (0.68, metalPanelBottomColour.darker (0.18f));
    capFill.addColour (1.0, metalInsetTopColour.darker (0.46f));
    g.setGradientFill (capFill);
    g.fillEllipse (cap);
    drawSceneEllipseLightWash (g, cap.reduced (0.5f), origin, 0.08f, 0.108f);
    // The cap's gloss strength grows from 0.026 at shade 0 to 0.168 at shade 1.
    drawGlossShade (g, cap.reduced (0.45f), origin, 0.142f * shade + 0.026f);

    g.setColour (textColour.withAlpha (juce::uint8 { 0x05 }));
    g.fillEllipse (cap.getX() + 0.14f * capDiameter, cap.getY() + 0.16f * capDiameter, 0.4f * capDiameter, 0.24f * capDiameter);
    g.setColour (textColour.withAlpha (juce::uint8 { 0x09 }));
    g.drawEllipse (cap.reduced (1.0f), 0.45f);
    g.setColour (juce::Colours::black.withAlpha (juce::uint8 { 0x75 }));
    g.drawEllipse (cap, 0.72f);
    drawDirectionalEllipseLighting (g, cap.reduced (1.2f));
}

void VantrelLookAndFeel::drawRotatingTexture (juce::Graphics& g, const KnobGeometry& k, juce::Rectangle<float> area,
                                              float strength, int seed, float angle)
{
    // The key is built from the area's size and the image scale but not its position, so
    // equal-sized knobs at the same scale share a texture.
    const KnobTextureKey key { LayerResolution::of (area.getWidth(), area.getHeight(), k.imageScale), seed,
                               juce::roundToInt (10000.0f * strength) };

    // The texture is painted at the origin in the area's size; placement and rotation are applied
    // only when it is drawn, so one image serves every angle.
    const auto& texture = textureLayers.get (
        key, key.resolution.pixelWidth, key.resolution.pixelHeight, k.imageScale,
        [&] (juce::Graphics& layer) {
            drawSurfaceTexture (layer, { 0.0f, 0.0f, area.getWidth(), area.getHeight() }, strength, 2, seed, true);
        });

    // The clip and the rotation are undone when saved goes out of scope, so later drawing is
    // unaffected.
    const juce::Graphics::ScopedSaveState saved (g);
    juce::Path ellipse;
    ellipse.addEllipse (area);
    // The clip is set before the rotation, so it stays a fixed ellipse and the turning square
    // image never shows its corners.
    g.reduceClipRegion (ellipse);
    g.addTransform (juce::AffineTransform::rotation (angle, k.centre.x, k.centre.y));
    // The scale maps the texture's pixels back to the area's units and the translation moves it to
    // the area's corner; the rotation added above then turns it about the knob's centre.
    g.drawImageTransformed (texture, juce::AffineTransform::scale (area.getWidth() / static_cast<float> (texture.getWidth()),
                                                                   area.getHeight() / static_cast<float> (texture.getHeight()))
                                         .translated (area.getX(), area.getY()));
}
