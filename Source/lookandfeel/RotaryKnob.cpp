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
    int componentWidth = 0, componentHeight = 0;
    float left = 0.0f, top = 0.0f;
    float diameter = 0.0f;
    juce::Point<float> centre;
    juce::Point<float> sceneOrigin;
    float shade = 0.0f;      // 0 at the lit upper left of the scene, 1 toward the lower right
    float imageScale = 1.0f; // device pixels per unit of the cached images, 1...3

    juce::Point<float> bezelCorner() const noexcept { return { left - 1.2f, top - 1.2f }; }
    float bezelDiameter() const noexcept { return juce::jmax (diameter + 2.4f, 0.0f); }
    juce::Point<float> bodyCorner() const noexcept { return { left + 0.1f, top + 0.1f }; }
    float bodyDiameter() const noexcept { return juce::jmax (diameter - 0.2f, 0.0f); }
    juce::Point<float> capCorner() const noexcept { return bodyCorner() + juce::Point<float> (1.8f, 1.8f); }
    float capDiameter() const noexcept { return juce::jmax (bodyDiameter() - 3.6f, 0.0f); }
};

namespace
{
using KnobBox = juce::Rectangle<float>;

// The square with corner `corner + (inset, inset)` and side `diameter - 2 inset`.
KnobBox box (juce::Point<float> corner, float inset, float diameter)
{
    const auto side = juce::jmax (diameter - 2.0f * inset, 0.0f);
    return { corner.x + inset, corner.y + inset, side, side };
}

float clamp01 (float v) { return juce::jlimit (0.0f, 1.0f, v); }

void drawGlossShade (juce::Graphics& g, KnobBox area, juce::Point<float> origin, float strength)
{
    if (strength <= 0.0f)
        return;

    auto gloss = linearGradient (origin + juce::Point<float> (78.4f, 92.4f), juce::Colours::transparentBlack,
                                 origin + juce::Point<float> (sceneWidth, sceneHeight),
                                 withAlphaF (juce::Colours::black, juce::jmin (strength, 1.0f)));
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
    return componentWidth == other.componentWidth && componentHeight == other.componentHeight && x == other.x && y == other.y
           && width == other.width && height == other.height && scaleKey == other.scaleKey && originXKey == other.originXKey
           && originYKey == other.originYKey && thumbColour == other.thumbColour;
}

bool VantrelLookAndFeel::KnobTextureKey::operator== (const KnobTextureKey& other) const noexcept
{
    return resolution == other.resolution && seed == other.seed && strengthKey == other.strengthKey;
}

VantrelLookAndFeel::CacheStatistics VantrelLookAndFeel::getCacheStatistics() const noexcept
{
    return { baseLayers.getHits(),    baseLayers.getMisses(),    baseLayers.getNumHeld(),
             textureLayers.getHits(), textureLayers.getMisses(), textureLayers.getNumHeld() };
}

//==============================================================================
void VantrelLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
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

    const auto d0 = static_cast<float> (juce::jmin (width, height));
    k.left = snapToDevicePixel (static_cast<float> (x) + static_cast<float> (width) * 0.5f - d0 * 0.5f + 3.0f, deviceScale);
    k.top = snapToDevicePixel (static_cast<float> (y) + static_cast<float> (height) * 0.5f - d0 * 0.5f + 3.0f, deviceScale);
    k.diameter = juce::jmax (d0 - 6.0f, 0.0f);
    k.centre = { k.left + k.diameter * 0.5f, k.top + k.diameter * 0.5f };
    k.sceneOrigin = getSceneOrigin (slider);
    k.imageScale = cachedImageScale (deviceScale);

    // Knobs further right and lower in the scene get darker, longer shadows.
    const auto across = clamp01 ((k.centre.x - k.sceneOrigin.x) / sceneWidth);
    const auto down = clamp01 ((k.centre.y - k.sceneOrigin.y) / sceneHeight);
    k.shade = smoothstep (juce::jlimit (0.0f, 1.0f, (0.4f * across + 0.6f * down - 0.18f) / 0.56f));

    const auto angle = anchoredPointerAngle (slider, sliderPos, rotaryStartAngle, rotaryEndAngle);

    KnobBaseKey key;
    key.componentWidth = k.componentWidth;
    key.componentHeight = k.componentHeight;
    key.x = x;
    key.y = y;
    key.width = width;
    key.height = height;
    key.scaleKey = juce::roundToInt (256.0f * k.imageScale);
    key.originXKey = juce::roundToInt (2.0f * k.sceneOrigin.x);
    key.originYKey = juce::roundToInt (2.0f * k.sceneOrigin.y);
    key.thumbColour = slider.findColour (juce::Slider::thumbColourId).getARGB();

    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    // Image blits take their opacity from the current colour, which the caller may have left translucent.
    g.setOpacity (1.0f);

    drawCachedImage (g,
                     baseLayers.get (key, juce::jmax (juce::roundToInt (static_cast<float> (k.componentWidth) * k.imageScale), 1),
                                     juce::jmax (juce::roundToInt (static_cast<float> (k.componentHeight) * k.imageScale), 1),
                                     k.imageScale, [&k] (juce::Graphics& layer) { paintKnobBase (layer, k); }),
                     static_cast<float> (k.componentWidth), static_cast<float> (k.componentHeight));

    const auto body = k.bodyCorner();
    const auto d3 = k.bodyDiameter();
    const auto cap = k.capCorner();
    const auto dc = k.capDiameter();

    drawRotatingTexture (g, k, box (body, 1.4f, d3), 0.118f, 57, angle);
    drawRotatingTexture (g, k, box (cap, 1.3f, dc), 0.138f, 83, angle);

    if (mouseOverOrDragging)
    {
        g.setColour (withAlpha (slider.findColour (juce::Slider::thumbColourId), 0x2E));
        g.drawEllipse (box (cap, 0.65f, dc), 1.15f);
        g.setColour (withAlpha (textColour, 0x1A));
        g.drawEllipse (box (body, 0.9f, d3), 0.85f);
    }

    // Angle 0 points straight up and angles grow clockwise.
    const juce::Point<float> direction (std::sin (angle), -std::cos (angle));
    juce::Path pointer;
    pointer.startNewSubPath (k.centre + direction * (0.25f * dc));
    pointer.lineTo (k.centre + direction * (0.47f * dc));

    const auto s = k.shade;
    const auto shadowDistance = 0.6f * s + 0.72f;
    g.setColour (withAlphaF (juce::Colours::black, 0.3f * s + 0.38f));
    g.strokePath (pointer, roundedStroke (3.2f),
                  juce::AffineTransform::translation (0.76f * shadowDistance, 1.08f * shadowDistance));
    g.setColour (withAlpha (textColour, 0xF2));
    g.strokePath (pointer, roundedStroke (2.0f));
}

//==============================================================================
void VantrelLookAndFeel::paintKnobBase (juce::Graphics& g, const KnobGeometry& k)
{
    const auto s = k.shade;
    const auto o = k.sceneOrigin;
    const auto d = k.diameter;
    const auto bezel = k.bezelCorner();
    const auto d2 = k.bezelDiameter();
    const auto body = k.bodyCorner();
    const auto d3 = k.bodyDiameter();
    const auto cap = k.capCorner();
    const auto dc = k.capDiameter();

    // Drop shadow: the widest, faintest ring first.
    {
        const auto baseAlpha = 0.26f * s + 0.105f;
        const auto distance = 2.8f * s + 3.1f;
        const juce::Point<float> offset (0.76f * distance, 1.08f * distance);
        const juce::Point<float> corner (k.left + 0.3f, k.top + 0.3f);
        const auto innerDiameter = juce::jmax (d - 0.6f, 0.0f);
        const auto rings = juce::jlimit (5, 8, juce::roundToInt (3.0f * s + 5.0f));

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
    g.setColour (withAlpha (textColour, 0x0E));
    g.fillEllipse (bezel.x + 1.0f, bezel.y + 0.7f, juce::jmax (d2 - 4.0f, 0.0f), juce::jmax (d2 - 4.0f, 0.0f));

    g.setGradientFill (linearGradient (bezel, metalInsetBottomColour.darker (0.1f), bezel + juce::Point<float> (d2, d2),
                                       metalInsetTopColour.darker (0.44f)));
    g.fillEllipse (box (bezel, 0.0f, d2));
    drawSceneEllipseLightWash (g, box (bezel, 0.6f, d2), o, 0.044f, 0.06f);
    drawSurfaceTexture (g, box (bezel, 1.0f, d2), 0.125f, 2, 41, true);
    g.setColour (withAlpha (juce::Colours::black, 0xD1));
    g.drawEllipse (box (bezel, 0.0f, d2), 1.0f);
    drawDirectionalEllipseLighting (g, box (bezel, 1.2f, d2));

    // Body.
    auto bodyFill = linearGradient ({ body.x + 0.26f * d3, body.y }, metalPanelTopColour.brighter (0.13f),
                                    { body.x + d3, body.y + d3 }, metalInsetTopColour.darker (0.52f));
    bodyFill.addColour (0.34, metalPanelBottomColour.brighter (0.01f));
    bodyFill.addColour (0.72, metalPanelBottomColour.darker (0.18f));
    bodyFill.addColour (1.0, metalInsetTopColour.darker (0.58f));
    g.setGradientFill (bodyFill);
    g.fillEllipse (box (body, 0.0f, d3));
    drawSceneEllipseLightWash (g, box (body, 0.6f, d3), o, 0.066f, 0.09f);
    drawGlossShade (g, box (body, 0.7f, d3), o, 0.105f * s + 0.02f);
    g.setColour (withAlpha (juce::Colours::black, 0xD1));
    g.drawEllipse (box (body, 0.0f, d3), 1.0f);
    drawDirectionalEllipseLighting (g, box (body, 0.8f, d3));

    // Cap: its shadow on the body, a dark ring, then the cap itself.
    {
        const auto drop = 0.24f * s + 0.76f;
        const auto side = juce::jmax (dc + 2.4f, 0.0f);
        g.setColour (withAlphaF (juce::Colours::black, 0.32f * s + 0.4f));
        g.fillEllipse (cap.x - 1.2f + 0.76f * drop, cap.y - 1.2f + 1.08f * drop, side, side);
    }

    g.setColour (withAlpha (juce::Colours::black, 0xB8));
    g.drawEllipse (cap.x - 1.0f, cap.y - 1.0f, juce::jmax (dc + 2.0f, 0.0f), juce::jmax (dc + 2.0f, 0.0f), 1.0f);

    auto capFill = linearGradient ({ cap.x + 0.3f * dc, cap.y + 0.18f * dc }, metalPanelTopColour.brighter (0.24f),
                                   { cap.x + dc, cap.y + dc }, metalInsetTopColour.darker (0.36f));
    capFill.addColour (0.26, metalPanelTopColour.brighter (0.12f));
    capFill.addColour (0.68, metalPanelBottomColour.darker (0.18f));
    capFill.addColour (1.0, metalInsetTopColour.darker (0.46f));
    g.setGradientFill (capFill);
    g.fillEllipse (box (cap, 0.0f, dc));
    drawSceneEllipseLightWash (g, box (cap, 0.5f, dc), o, 0.08f, 0.108f);
    drawGlossShade (g, box (cap, 0.45f, dc), o, 0.142f * s + 0.026f);

    g.setColour (withAlpha (textColour, 0x05));
    g.fillEllipse (cap.x + 0.14f * dc, cap.y + 0.16f * dc, 0.4f * dc, 0.24f * dc);
    g.setColour (withAlpha (textColour, 0x09));
    g.drawEllipse (box (cap, 1.0f, dc), 0.45f);
    g.setColour (withAlpha (juce::Colours::black, 0x75));
    g.drawEllipse (box (cap, 0.0f, dc), 0.72f);
    drawDirectionalEllipseLighting (g, box (cap, 1.2f, dc));
}

void VantrelLookAndFeel::drawRotatingTexture (juce::Graphics& g, const KnobGeometry& k, juce::Rectangle<float> area,
                                              float strength, int seed, float angle)
{
    const KnobTextureKey key { LayerResolution::of (area.getWidth(), area.getHeight(), k.imageScale), seed,
                               juce::roundToInt (10000.0f * strength) };

    const auto& texture = textureLayers.get (
        key, key.resolution.pixelWidth, key.resolution.pixelHeight, k.imageScale,
        [&] (juce::Graphics& layer) {
            drawSurfaceTexture (layer, { 0.0f, 0.0f, area.getWidth(), area.getHeight() }, strength, 2, seed, true);
        });

    const juce::Graphics::ScopedSaveState saved (g);
    juce::Path ellipse;
    ellipse.addEllipse (area);
    g.reduceClipRegion (ellipse);
    g.addTransform (juce::AffineTransform::rotation (angle, k.centre.x, k.centre.y));
    g.drawImageTransformed (texture, juce::AffineTransform::scale (area.getWidth() / static_cast<float> (texture.getWidth()),
                                                                   area.getHeight() / static_cast<float> (texture.getHeight()))
                                         .translated (area.getX(), area.getY()));
}
