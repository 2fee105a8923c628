#include "editor/PlotDisplayComponent.h"

#include "JuceCompat.h"
#include "editor/FrequencyAxis.h"
#include "lookandfeel/PainterHelpers.h"
#include "lookandfeel/Palette.h"
#include "lookandfeel/SurfacePainters.h"

#include <cmath>
#include <limits>

using namespace vantrel;

namespace
{
constexpr float spectrumFloorDb = SharedSpectrumAnalyserModel::floorDb;

// The plot on whole units: the clip everything in it is drawn in, the cached layers included.
juce::Rectangle<int> plotClip (juce::Rectangle<float> plotArea) { return plotArea.toNearestInt(); }

// A smooth line through the points: quadratic segments through the midpoints between them.
juce::Path makeSmoothPath (const std::array<juce::Point<float>, SharedSpectrumAnalyserModel::numDisplayLevels>& points)
{
    juce::Path path;
    path.preallocateSpace (3 * 4 * static_cast<int> (points.size()));
    path.startNewSubPath (points.front());

    for (size_t k = 1; k + 1 < points.size(); ++k)
        path.quadraticTo (points[k], (points[k] + points[k + 1]) * 0.5f);

    path.lineTo (points.back());
    return path;
}

// A glint: a faint curve across the glass, once wide and once a device pixel thin.
struct Glint
{
    float baseY;                                        // where the curve runs
    float startDrop;                                    // of its start at the left edge, in units
    float firstControlRise, secondControlDrop, endRise; // of its controls and end, in plot heights
    juce::uint8 wideAlpha;
    float wideThickness;
    juce::uint8 fineAlpha;
};

// The glass sheen over the plot, the last thing a display paints. The scene origin anchors its
// shade to the whole window, so that neighbouring displays show matching slices.
void drawGlass (juce::Graphics& g, juce::Rectangle<float> plotArea, juce::Point<float> sceneOrigin, float deviceScale)
{
    const auto plotWidth = plotArea.getWidth();
    const auto plotHeight = plotArea.getHeight();
    const auto hairline = devicePixelWidth (deviceScale);
    const auto left = plotArea.getX();
    const auto top = plotArea.getY();

    // Shade across the whole scene, so the displays' slices of it line up.
    {
        juce::ColourGradient shade (textColour.withAlpha (juce::uint8 { 0x08 }), sceneOrigin.x - 24.0f, sceneOrigin.y - 20.0f,
                                    juce::Colours::black.withAlpha (juce::uint8 { 0x34 }), sceneOrigin.x + sceneWidth,
                                    sceneOrigin.y + sceneHeight, false);
        shade.addColour (0.34, juce::Colours::transparentBlack);
        shade.addColour (0.78, juce::Colours::black.withAlpha (juce::uint8 { 0x14 }));
        g.setGradientFill (shade);
        g.fillRoundedRectangle ({ left, top, plotWidth, plotHeight }, 2.0f);
    }

    // Bloom from the upper left, where the light comes from.
    {
        juce::ColourGradient bloom (textColour.withAlpha (juce::uint8 { 0x1F }), left - 0.2f * plotWidth,
                                    top - 0.25f * plotHeight, textColour.withAlpha (juce::uint8 { 0x00 }),
                                    left + 0.55f * plotWidth, top + 0.46f * plotHeight, true);
        g.setGradientFill (bloom);
        g.fillEllipse (left - 0.535f * plotWidth, top - 0.39f * plotHeight, 1.35f * plotWidth, 1.1f * plotHeight);
    }

    const Glint glints[] = {
        { top + 0.16f * plotHeight, 2.52f, 0.13f, 0.06f, 0.035f, 0x06, 5.0f, 0x08 },
        { top + 0.34f * plotHeight, 0.9f, 0.112f, 0.075f, 0.025f, 0x05, 4.0f, 0x06 },
        { top + 0.52f * plotHeight, 0.0f, 0.094f, 0.09f, 0.015f, 0x04, 3.0f, 0x05 },
    };

    for (const auto& glint : glints)
    {
        juce::Path path;
        path.startNewSubPath (0.0f, glint.baseY + glint.startDrop);
        path.cubicTo (left + 0.24f * plotWidth, glint.baseY - glint.firstControlRise * plotHeight, left + 0.58f * plotWidth,
                      glint.baseY + glint.secondControlDrop * plotHeight, plotWidth + 16.0f,
                      glint.baseY - glint.endRise * plotHeight);
        g.setColour (textColour.withAlpha (glint.wideAlpha));
        g.strokePath (path, painter_helpers::roundedStroke (glint.wideThickness));
        g.setColour (textColour.withAlpha (glint.fineAlpha));
        g.strokePath (path, painter_helpers::roundedStroke (hairline));
    }

    // Specks of dust and scratches from a fixed hash sequence: the same every paint.
    juce::uint32 state = 0x6AF705ABu;

    for (int i = 0; i < 28; ++i)
    {
        const juce::uint32 mixed = (state ^ (state >> 13)) * 1274126177u;
        const juce::uint32 hash = mixed ^ (mixed >> 16);
        const auto x = left + static_cast<float> (hash & 255u) / 255.0f * plotWidth;
        const auto y = top + static_cast<float> ((hash >> 8) & 255u) / 255.0f * plotHeight;
        const auto length = static_cast<float> ((mixed >> 16) & 31u) * 0.22f + 1.0f;
        const auto strength = static_cast<float> ((mixed >> 21) & 15u) * 0.0014f + 0.01f;
        g.setColour ((hash & 1u) != 0 ? textColour.withAlpha (strength) : juce::Colours::black.withAlpha (1.4f * strength));
        g.drawLine (x, y, x + length, y + 0.18f * length, hairline);
        state += 0xA581E850u;
    }

    drawFineNoise (g, { left + 1.0f, top + 1.0f, juce::jmax (plotWidth - 2.0f, 0.0f), juce::jmax (plotHeight - 2.0f, 0.0f) },
                   0.018f, 3, 907, false);

    // Lit top and left edges, shaded bottom and right: the glass sits in the recess.
    g.setColour (textColour.withAlpha (juce::uint8 { 0x57 }));
    g.drawLine (left, top + hairline, plotWidth + left, top + hairline, hairline);
    g.drawLine (left + hairline, top, left + hairline, top + plotHeight, hairline);
    g.setColour (juce::Colours::black.withAlpha (juce::uint8 { 0xA3 }));
    g.drawLine (left, top + plotHeight - hairline, plotWidth + left, top + plotHeight - hairline, hairline);
    g.drawLine (plotWidth + left - hairline, top, plotWidth + left - hairline, top + plotHeight, hairline);
}
} // namespace

//==============================================================================
bool PlotDisplayComponent::GlassKey::operator== (const GlassKey& other) const noexcept
{
    return resolution == other.resolution && sceneOrigin == other.sceneOrigin;
}

PlotDisplayComponent::PlotDisplayComponent (VantrelSAudioProcessor& p, SharedSpectrumAnalyserModel* analyserModel, float rangeDb,
                                            Grid plotGrid)
    : processor (p)
    , analyser (analyserModel)
    , frequencyAxis (makeDisplayFrequencyAxis())
    , plotRangeDb (rangeDb)
    , grid (std::move (plotGrid))
{
}

PlotDisplayComponent::~PlotDisplayComponent() = default;

juce::Rectangle<float> PlotDisplayComponent::getPlotArea() const
{
    return getLocalBounds().reduced (static_cast<int> (plotInsetX), static_cast<int> (plotInsetY)).toFloat();
}

float PlotDisplayComponent::levelToY (float levelDb, juce::Rectangle<float> plotArea) const noexcept
{
    return plotArea.getY() + (plotRangeDb - levelDb) * plotArea.getHeight() / (2.0f * plotRangeDb);
}

float PlotDisplayComponent::spectrumLevelToY (float levelDb, juce::Rectangle<float> plotArea) noexcept
{
    const auto level = juce::jmax (juce::jmin (levelDb, 0.0f), spectrumFloorDb);
    return plotArea.getBottom() - (level - spectrumFloorDb) * plotArea.getHeight() / -spectrumFloorDb;
}

float PlotDisplayComponent::getSpectrumLevelDb (int index) const noexcept
{
    return analyser != nullptr ? analyser->getDisplayLevelsDb()[static_cast<size_t> (index)] : spectrumFloorDb;
}

float PlotDisplayComponent::plainValueOf (const juce::RangedAudioParameter* parameter)
{
    return parameter != nullptr ? parameter->convertFrom0to1 (parameter->getValue()) : 0.0f;
}

//==============================================================================
void PlotDisplayComponent::notifyInteraction()
{
    if (analyser != nullptr)
        analyser->notifyInteraction();
}

void PlotDisplayComponent::mouseMove (const juce::MouseEvent& e)
{
    const auto hit = findHandleAt (e.position);

    if (hit != hoveredHandle)
    {
        hoveredHandle = hit;
        repaint();
    }

    setMouseCursor (hoveredHandle >= 0 ? juce::MouseCursor::DraggingHandCursor : juce::MouseCursor::NormalCursor);

    if (hoveredHandle >= 0)
        notifyInteraction();
}

void PlotDisplayComponent::mouseExit (const juce::MouseEvent&)
{
    if (hoveredHandle >= 0)
    {
        hoveredHandle = -1;
        repaint();
    }
}

void PlotDisplayComponent::mouseDown (const juce::MouseEvent& e)
{
    const auto hit = findHandleAt (e.position);
    hoveredHandle = draggedHandle = hit;

    if (hit < 0)
        return;

    // The handle stays where it is under the pointer: a press is no request to move it.
    grabOffset = getHandlePoint (hit) - e.position;

    for (auto* parameter : getHandleParameters (hit))
        if (parameter != nullptr)
            parameter->beginChangeGesture();

    // Every parameter of the gesture is written at its start, unchanged, so that the host sees one
    // consistent point from the first event on.
    for (auto* parameter : getHandleParameters (hit))
        if (parameter != nullptr)
            parameter->setValueNotifyingHost (parameter->getValue());

    notifyInteraction();
    repaint();
}

void PlotDisplayComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (draggedHandle < 0)
        return;

    dragHandleTo (draggedHandle, e.position + grabOffset);
    notifyInteraction();
    repaint();
}

void PlotDisplayComponent::mouseUp (const juce::MouseEvent&)
{
    if (draggedHandle < 0)
        return;

    for (auto* parameter : getHandleParameters (draggedHandle))
        if (parameter != nullptr)
            parameter->endChangeGesture();

    draggedHandle = -1;
    notifyInteraction();
    repaint();
}

void PlotDisplayComponent::mouseDoubleClick (const juce::MouseEvent& e)
{
    const auto hit = findHandleAt (e.position);

    if (hit < 0)
        return;

    // The second press of a double click has already begun the handle's gesture (the framework
    // sends it before this); the reset is written inside it, and a drag that follows goes on from
    // the handle's new place with the pointer where it is.
    const auto inGesture = hit == draggedHandle;

    for (auto* parameter : getHandleParameters (hit))
    {
        if (parameter == nullptr)
            continue;

        if (! inGesture)
            parameter->beginChangeGesture();

        parameter->setValueNotifyingHost (parameter->getDefaultValue());

        if (! inGesture)
            parameter->endChangeGesture();
    }

    if (inGesture)
        grabOffset = getHandlePoint (hit) - e.position;

    notifyInteraction();
    repaint();
}

void PlotDisplayComponent::visibilityChanged() { repaint(); }

//==============================================================================
namespace
{
juce::Font handleLabelFont()
{
    return vantrel::compat::makeFont (
        vantrel::compat::FontOptions (juce::Font::getDefaultSansSerifFontName(), 10.0f, juce::Font::bold));
}

float overlapArea (juce::Rectangle<float> a, juce::Rectangle<float> b)
{
    const auto common = a.getIntersection (b);
    return common.getWidth() * common.getHeight();
}
} // namespace

PlotDisplayComponent::LabelRequest PlotDisplayComponent::labelBeside (juce::Point<float> handle, const juce::String& text,
                                                                      bool writtenOnTheLeft)
{
    // Whole units, as the text is written; as wide as the text, which starts at the left edge.
    const auto width = vantrel::compat::stringWidth (handleLabelFont(), text);
    const auto top = static_cast<float> (juce::roundToInt (handle.y - 16.0f));
    const juce::Rectangle<float> right { static_cast<float> (juce::roundToInt (handle.x + 7.0f)), top, width, 12.0f };
    const juce::Rectangle<float> left { static_cast<float> (juce::roundToInt (handle.x - 31.0f)), top, width, 12.0f };
    return { handle, writtenOnTheLeft ? left : right, writtenOnTheLeft ? right : left };
}

void PlotDisplayComponent::drawHandleLabel (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> place)
{
    g.setFont (handleLabelFont());
    g.drawFittedText (text, { juce::roundToInt (place.getX()), juce::roundToInt (place.getY()), 36, 12 },
                      juce::Justification::centredLeft, 1);
}

std::vector<juce::Rectangle<float>> PlotDisplayComponent::placeLabels (juce::Rectangle<float> plotArea,
                                                                       const std::vector<LabelRequest>& requests)
{
    // The handles' cores: a label over one hides where the handle is.
    std::vector<juce::Rectangle<float>> cores;

    for (const auto& request : requests)
        cores.push_back (juce::Rectangle<float> (9.0f, 9.0f).withCentre (request.handle));

    const auto room = plotArea.expanded (1.0f);
    std::vector<juce::Rectangle<float>> placed;

    for (size_t i = 0; i < requests.size(); ++i)
    {
        const auto& request = requests[i];

        // Below the handle: as far under its centre as the written place is over it.
        const auto below = [&request] (juce::Rectangle<float> r)
        { return r.withY (static_cast<float> (juce::roundToInt (2.0f * request.handle.y - r.getBottom()))); };

        const juce::Rectangle<float> candidates[] = { request.preferred, request.flipped, below (request.preferred),
                                                      below (request.flipped) };

        auto best = request.preferred;
        auto bestCost = std::numeric_limits<float>::max();

        for (const auto& candidate : candidates)
        {
            // Cut by the plot's edge or over another label a label is unreadable; over a handle it
            // only crowds it. A label may reach less than a unit past the edge: its last letter's
            // advance ends after the ink.
            auto cost = 100.0f * (candidate.getWidth() * candidate.getHeight() - overlapArea (candidate, room));

            for (const auto& other : placed)
                cost += 100.0f * overlapArea (candidate, other);

            for (size_t j = 0; j < cores.size(); ++j)
                if (j != i)
                    cost += overlapArea (candidate, cores[j]);

            // The first of places that differ by less than half a square unit wins (sums of
            // areas carry rounding), so the written one wherever nothing is in its way.
            if (cost < bestCost - 0.5f)
            {
                best = candidate;
                bestCost = cost;
            }
        }

        placed.push_back (best);
    }

    return placed;
}

std::vector<juce::Rectangle<float>> PlotDisplayComponent::getHandleLabelBounds() const
{
    return placeLabels (getPlotArea(), getLabelRequests());
}

//==============================================================================
void PlotDisplayComponent::drawFrameAndGrid (juce::Graphics& g) const
{
    drawMetalInset (g, getLocalBounds().toFloat(), 6.5f, this);

    const auto plot = getPlotArea();
    g.reduceClipRegion (plotClip (plot));

    // Rules one device pixel wide, on the device's pixel grid, so the cached grid stays crisp.
    const auto deviceScale = getDeviceScale (*this);
    const auto hairline = devicePixelWidth (deviceScale);

    for (const auto& [frequency, major] : grid.frequencies)
    {
        const auto x = snapToDevicePixel (frequencyToX (frequency, plot), deviceScale);
        g.setColour (textColour.withAlpha (major ? juce::uint8 { 0x5C } : juce::uint8 { 0x29 }));
        g.fillRect (x - hairline / 2.0f, plot.getY(), hairline, plot.getHeight());
    }

    for (const auto level : grid.levelsDb)
    {
        const auto y = snapToDevicePixel (levelToY (level, plot), deviceScale);
        g.setColour (textColour.withAlpha (level == 0.0f ? juce::uint8 { 107 } : juce::uint8 { 46 }));
        g.fillRect (plot.getX(), y - hairline / 2.0f, plot.getWidth(), hairline);
    }
}

void PlotDisplayComponent::drawSpectrum (juce::Graphics& g, juce::Rectangle<float> plotArea, const SpectrumPoints& points,
                                         float lineThickness) const
{
    const auto line = makeSmoothPath (points);

    auto area = line;
    area.lineTo (points.back().x, plotArea.getBottom());
    area.lineTo (plotArea.getX(), plotArea.getBottom());
    area.closeSubPath();
    g.setColour (filterAccent.withAlpha (juce::uint8 { 0x3D }));
    g.fillPath (area);

    g.setColour (textColour.withAlpha (juce::uint8 { 0xDB }));
    g.strokePath (line, painter_helpers::roundedStroke (lineThickness));
}

void PlotDisplayComponent::paint (juce::Graphics& g)
{
    const auto deviceScale = getDeviceScale (*this);
    const auto imageScale = cachedImageScale (deviceScale);
    const auto componentWidth = static_cast<float> (getWidth());
    const auto componentHeight = static_cast<float> (getHeight());
    const auto resolution = LayerResolution::of (componentWidth, componentHeight, imageScale);

    drawCachedImage (g, frameAndGrid.get (resolution, imageScale, [this] (juce::Graphics& layer) { drawFrameAndGrid (layer); }),
                     componentWidth, componentHeight);

    const auto plot = getPlotArea();
    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (plotClip (plot));

    paintPlot (g, plot, deviceScale);

    const GlassKey glassKey { resolution, getSceneOrigin (*this) };
    const auto& glassImage = glass.get (glassKey, resolution.pixelWidth, resolution.pixelHeight, imageScale,
                                        [&] (juce::Graphics& layer)
                                        {
                                            layer.reduceClipRegion (plotClip (plot));
                                            drawGlass (layer, plot, glassKey.sceneOrigin, deviceScale);
                                        });
    drawCachedImage (g, glassImage, componentWidth, componentHeight);
}
