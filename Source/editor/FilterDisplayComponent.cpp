/*
 * Draws the filter section's plot and turns node drags into cutoff changes. The constructor looks
 * up each node's frequency and switch parameters; every placement then goes through nodeX, which
 * maps a frequency onto the shared axis over one unit less than the plot width, so hit-testing,
 * labels, darkened bands, the curve and the lowered spectrum all agree on where a node sits.
 * curveAttenuationDb sums one smooth step per switched-on filter and feeds both the drawn curve
 * and the spectrum's lowering. paintPlot layers spectrum, removed bands, curve and then nodes, so
 * the nodes stay on top.
 */
#include "editor/FilterDisplayComponent.h"

#include "ParameterIds.h"
#include "PluginProcessor.h"
#include "lookandfeel/PainterHelpers.h"
#include "lookandfeel/Palette.h"
#include "lookandfeel/Scene.h"

#include <cmath>

namespace
{
constexpr float stepWidth = 24.0f; // the drawn filter slope, in units
constexpr float spectrumFloorDb = SharedSpectrumAnalyserModel::floorDb;

// How each node is drawn, in node order.
struct NodeStyle
{
    const char* label;
    bool labelOnTheLeft; // the low-pass label is written on the left, towards the band it passes
    juce::Colour colour;
};

// Built once on first use and indexed by highPassNode and lowPassNode, so its order must match
// theirs.
const std::array<NodeStyle, 2>& nodeStyles()
{
    static const std::array<NodeStyle, 2> styles { { { "HPF", false, juce::Colour (0xFFFF6C60) },
                                                     { "LPF", true, vantrel::filterAccent } } };
    return styles;
}

// The smooth step from 0 to 1 across the 24 units centred on a node.
float smoothStep (float x, float nodeX)
{
    // u runs 0 to 1 across the window; the cubic has zero slope at both ends. Example: node at x
    // 100 gives the window 88 to 112; x 94 gives u 0.25 and 0.25 * 0.25 * 2.5 = 0.15625.
    const auto u = juce::jlimit (0.0f, 1.0f, (x - (nodeX - 0.5f * stepWidth)) / stepWidth);
    return u * u * (3.0f - 2.0f * u);
}

// Full cut left of the window, none right of it; at the node itself the smooth step is 0.5, so the
// curve passes through -12 dB.
float highPassContributionDb (float x, float nodeX)
{
    if (x <= nodeX - 0.5f * stepWidth)
        return -FilterDisplayComponent::rangeDb;

    if (x >= nodeX + 0.5f * stepWidth)
        return 0.0f;

    return smoothStep (x, nodeX) * FilterDisplayComponent::rangeDb - FilterDisplayComponent::rangeDb;
}

// The mirror of the high-pass step: none left of the window, full cut right of it, and -12 dB at
// the node.
float lowPassContributionDb (float x, float nodeX)
{
    if (x <= nodeX - 0.5f * stepWidth)
        return 0.0f;

    if (x >= nodeX + 0.5f * stepWidth)
        return -FilterDisplayComponent::rangeDb;

    return -FilterDisplayComponent::rangeDb * smoothStep (x, nodeX);
}

// The grid's major lines mark the axis's ends and two points between.
PlotDisplayComponent::Grid makeGrid()
{
    // The first list holds frequency lines with a flag for the major ones (20, 200, 2000 and 20000
    // Hz); the second holds the dB lines.
    return { { { 20.0f, true },
               { 30.0f, false },
               { 50.0f, false },
               { 100.0f, false },
               { 200.0f, true },
               { 500.0f, false },
               { 1000.0f, false },
               { 2000.0f, true },
               { 5000.0f, false },
               { 10000.0f, false },
               { 15000.0f, false },
               { 20000.0f, true } },
             { 24.0f, 12.0f, 6.0f, 0.0f, -6.0f, -12.0f, -24.0f } };
}
} // namespace

// A missing switch parameter counts as off; on means its normalised value is above one half.
bool FilterDisplayComponent::FilterNodeParameters::isOn() const { return enabled != nullptr && enabled->getValue() > 0.5f; }

FilterDisplayComponent::FilterDisplayComponent (VantrelSAudioProcessor& p, SharedSpectrumAnalyserModel* analyserModel)
    : PlotDisplayComponent (p, analyserModel, rangeDb, makeGrid())
{
    // The range is read only when the frequency parameter exists; a missing one leaves the pointer
    // null, which dragHandleTo checks before writing.
    const auto fill = [this] (FilterNodeParameters& node, const char* frequencyId, const char* enabledId)
    {
        node.frequency = processor.parameters.getParameter (frequencyId);

        if (node.frequency != nullptr)
            node.frequencyRange = processor.parameters.getParameterRange (frequencyId);

        node.enabled = processor.parameters.getParameter (enabledId);
    };

    fill (nodes[highPassNode], ParameterIds::hpfFreq, ParameterIds::hpfEnabled);
    fill (nodes[lowPassNode], ParameterIds::lpfFreq, ParameterIds::lpfEnabled);
}

FilterDisplayComponent::~FilterDisplayComponent() = default;

float FilterDisplayComponent::nodeX (float frequency) const
{
    // One unit less than the plot width, so a node at 20 kHz stays inside the plot.
    const auto proportion = juce::jlimit (0.0f, 1.0f, frequencyAxis.convertTo0to1 (frequency));
    // The clamp keeps a frequency outside the axis on the plot's edges. Example: a plot 301 units
    // wide and a frequency at the axis middle (about 632 Hz) gives plotInsetX + 150.
    return plotInsetX + (getPlotArea().getWidth() - 1.0f) * proportion;
}

// The given rectangle is ignored; nodeX measures from the current plot area.
float FilterDisplayComponent::frequencyToX (float frequency, juce::Rectangle<float>) const { return nodeX (frequency); }

juce::Point<float> FilterDisplayComponent::getNodePoint (const FilterNodeParameters& node) const
{
    return { nodeX (plainValueOf (node.frequency)), getPlotArea().getCentreY() };
}

int FilterDisplayComponent::findNodeAtPoint (juce::Point<float> position) const
{
    // The high-pass is tested first, so it wins where both hit circles overlap.
    for (const auto index : { highPassNode, lowPassNode })
    {
        const auto point = getNodePoint (nodes[static_cast<size_t> (index)]);

        if (std::hypot (position.x - point.x, position.y - point.y) <= handleHitRadius)
            return index;
    }

    return -1;
}

int FilterDisplayComponent::findHandleAt (juce::Point<float> position) const { return findNodeAtPoint (position); }

// When both filters are on and their steps overlap the sum can reach -48 dB; callers clamp it or
// pin it to the plot's bottom.
float FilterDisplayComponent::curveAttenuationDb (float x) const
{
    auto attenuation = 0.0f;
    const auto& highPass = nodes[highPassNode];
    const auto& lowPass = nodes[lowPassNode];

    if (highPass.isOn())
        attenuation += highPassContributionDb (x, nodeX (plainValueOf (highPass.frequency)));

    if (lowPass.isOn())
        attenuation += lowPassContributionDb (x, nodeX (plainValueOf (lowPass.frequency)));

    return attenuation;
}

float FilterDisplayComponent::getFilterVisualAttenuationDb (float x, juce::Rectangle<float>) const
{
    return juce::jlimit (-rangeDb, 0.0f, curveAttenuationDb (x));
}

std::array<juce::RangedAudioParameter*, 2> FilterDisplayComponent::getHandleParameters (int node) const
{
    // Nodes move only horizontally, so the second, vertical parameter slot stays empty.
    return { nodes[static_cast<size_t> (node)].frequency, nullptr };
}

void FilterDisplayComponent::dragHandleTo (int nodeIndex, juce::Point<float> position)
{
    auto& node = nodes[static_cast<size_t> (nodeIndex)];

    if (node.frequency == nullptr)
        return;

    // The inverse of nodeX; the divisor is held at 1 or more so a plot under two units wide cannot
    // divide by zero.
    const auto proportion =
        juce::jlimit (0.0f, 1.0f, (position.x - plotInsetX) / juce::jmax (getPlotArea().getWidth() - 1.0f, 1.0f));
    const auto& range = node.frequencyRange;
    // The axis spans 20 Hz to 20 kHz, so the result is clamped into the parameter's own range and
    // snapped to a legal value before writing.
    const auto frequency =
        range.snapToLegalValue (juce::jlimit (range.start, range.end, frequencyAxis.convertFrom0to1 (proportion)));

    // Written even when unchanged, so the host sees every move of the gesture; a move that has not
    // left the node's place keeps its frequency exactly.
    const auto unmoved = std::abs (position.x - getNodePoint (node).x) < samePlaceTolerance;
    // Without this, rounding through the axis and the snap could nudge the cutoff on a click that
    // never moved.
    node.frequency->setValueNotifyingHost (unmoved ? node.frequency->getValue() : range.convertTo0to1 (frequency));
}

std::vector<PlotDisplayComponent::LabelRequest> FilterDisplayComponent::getLabelRequests() const
{
    std::vector<LabelRequest> requests;

    // Requests go in node order, the same order paintPlot uses to pick each node's label place.
    for (const auto index : { highPassNode, lowPassNode })
    {
        const auto& style = nodeStyles()[static_cast<size_t> (index)];
        requests.push_back (labelBeside (getNodePoint (nodes[static_cast<size_t> (index)]), style.label, style.labelOnTheLeft));
    }

    return requests;
}

juce::Point<float> FilterDisplayComponent::getHandlePoint (int nodeIndex) const
{
    return getNodePoint (nodes[static_cast<size_t> (nodeIndex)]);
}

//==============================================================================
// The spectrum, pressed towards the floor where a filter removes it.
void FilterDisplayComponent::drawSpectrum (juce::Graphics& g, juce::Rectangle<float> plot) const
{
    constexpr int numPoints = SharedSpectrumAnalyserModel::numDisplayLevels;
    const auto plotWidth = plot.getWidth();
    SpectrumPoints points;

    for (int k = 0; k < numPoints; ++k)
    {
        // Analyser levels are spread evenly over one unit less than the plot width, matching where
        // nodeX puts the axis ends.
        const auto x =
            plotInsetX + (plotWidth - 1.0f) * juce::jmin (static_cast<float> (k) / static_cast<float> (numPoints - 1), 1.0f);
        auto levelDb = getSpectrumLevelDb (k);

        // Levels within 1 dB of the floor are left as they are.
        if (levelDb > spectrumFloorDb + 1.0f)
        {
            if (const auto attenuationDb = getFilterVisualAttenuationDb (x, plot); attenuationDb < -0.001f)
            {
                // Deep in a removed band the level sinks most of the way to the floor.
                const auto loweredDb = levelDb + 0.9f * attenuationDb;
                // Depth eases the level towards the floor. Example: at -24 dB depth is 1 and the
                // level lands on the floor; at -12 dB depth is 0.5 raised to 0.78, about 0.58, so
                // a level first lowered by 10.8 dB then moves 58% of the rest of the way down. The
                // jmin never lets the pull raise a level already below the floor, and jlimit then
                // clamps it there.
                const auto depth = std::pow (juce::jmin (attenuationDb / -rangeDb, 1.0f), 0.78f);
                levelDb = juce::jlimit (spectrumFloorDb, 0.0f,
                                        juce::jmin (loweredDb + (spectrumFloorDb - loweredDb) * depth, loweredDb));
            }
        }

        points[static_cast<size_t> (k)] = { x, spectrumLevelToY (levelDb, plot) };
    }

    PlotDisplayComponent::drawSpectrum (g, plot, points, 1.1f);
}

// The bands the switched-on filters remove, darkened.
void FilterDisplayComponent::drawRemovedBands (juce::Graphics& g, juce::Rectangle<float> plot, float deviceScale) const
{
    // The high-pass darkens from the plot's left edge to its node, the low-pass from its node to
    // the right edge; when the nodes cross, both bands are drawn and the overlap comes out darker.
    const auto plotWidth = plot.getWidth();
    const auto plotHeight = plot.getHeight();
    const auto hairline = vantrel::devicePixelWidth (deviceScale);

    const auto drawRemovedBand = [&] (float left, float bandWidth)
    {
        // Bands under half a unit wide or a plot under half a unit tall are skipped.
        if (bandWidth <= 0.5f || plotHeight <= 0.5f)
            return;

        g.setColour (juce::Colours::black.withAlpha (juce::uint8 { 0x33 }));
        g.fillRect (left, plotInsetY, bandWidth, plotHeight);
        g.setColour (vantrel::filterAccent.withAlpha (juce::uint8 { 0x15 }));
        // Inset by half a unit so the hairline outline lies inside the darkened band.
        g.drawRect (left + 0.5f, plotInsetY + 0.5f, juce::jmax (bandWidth - 1.0f, 0.0f), juce::jmax (plotHeight - 1.0f, 0.0f),
                    hairline);
    };

    const auto clampToPlot = [&] (float x) { return x < plotInsetX ? plotInsetX : juce::jmin (x, plotInsetX + plotWidth); };
    const auto& highPass = nodes[highPassNode];
    const auto& lowPass = nodes[lowPassNode];

    if (highPass.isOn())
        drawRemovedBand (plotInsetX, juce::jmax (clampToPlot (getNodePoint (highPass).x) - plotInsetX, 0.0f));

    if (lowPass.isOn())
    {
        const auto left = clampToPlot (getNodePoint (lowPass).x);
        drawRemovedBand (left, juce::jmax (plotInsetX + plotWidth - left, 0.0f));
    }
}

// The stylised curve of the switched-on filters, one point per unit.
void FilterDisplayComponent::drawFilterCurve (juce::Graphics& g, juce::Rectangle<float> plot) const
{
    if (! nodes[highPassNode].isOn() && ! nodes[lowPassNode].isOn())
        return;

    const auto plotWidth = plot.getWidth();
    // One point per unit, at least one; with a single point only the k == 0 branch runs, so
    // numPoints - 1 is never used as a divisor.
    const auto numPoints = juce::jmax (juce::roundToInt (plotWidth), 1);
    juce::Path curve;
    curve.preallocateSpace (3 * numPoints + 12);

    for (int k = 0; k < numPoints; ++k)
    {
        const auto x =
            k == 0 ? plotInsetX
                   : plotInsetX
                         + (plotWidth - 1.0f) * juce::jmin (static_cast<float> (k) / static_cast<float> (numPoints - 1), 1.0f);
        const auto attenuationDb = curveAttenuationDb (x);
        // Overlapping cuts below -rangeDb are pinned to the plot's bottom instead of being passed
        // to levelToY.
        const juce::Point<float> point { x, attenuationDb < -rangeDb ? plot.getBottom() : levelToY (attenuationDb, plot) };

        if (k == 0)
            curve.startNewSubPath (point);
        else
            curve.lineTo (point);
    }

    // A copy of the curve closed along the centre line fills the space between the curve and 0 dB;
    // the open curve is stroked over it.
    auto area = curve;
    area.lineTo (plotInsetX + plotWidth, plot.getCentreY());
    area.lineTo (plotInsetX, plot.getCentreY());
    area.closeSubPath();
    g.setColour (vantrel::filterAccent.withAlpha (juce::uint8 { 0x33 }));
    g.fillPath (area);
    g.setColour (vantrel::textColour.withAlpha (juce::uint8 { 0xEB }));
    g.strokePath (curve, vantrel::painter_helpers::roundedStroke (2.1f));
}

void FilterDisplayComponent::drawNode (juce::Graphics& g, int index, juce::Rectangle<float> labelPlace) const
{
    const auto& node = nodes[static_cast<size_t> (index)];
    const auto& style = nodeStyles()[static_cast<size_t> (index)];

    // A switched-off filter's node stays usable but dimmed.
    const auto on = node.isOn();
    // A switched-off node is drawn at 45% strength: its core alpha becomes round(0.45 * 255) = 115
    // instead of 255 and its halo 31 instead of 61.
    const auto strength = on ? 1.0f : 0.45f;
    const auto haloAlpha = on ? juce::uint8 { 61 } : juce::uint8 { 31 };
    const auto centre = getNodePoint (node);
    const auto circle = [centre] (float diameter) { return juce::Rectangle<float> (diameter, diameter).withCentre (centre); };
    const auto highlighted = getHoveredNode() == index || getDraggedNode() == index;

    // The 25-unit halo appears only while the node is hovered or dragged; the 18-unit disc, 9-unit
    // core and ring are always drawn.
    if (highlighted)
    {
        g.setColour (style.colour.withAlpha (haloAlpha));
        g.fillEllipse (circle (25.0f));
    }

    g.setColour (style.colour.withAlpha ((highlighted ? 0.3f : 0.2f) * strength));
    g.fillEllipse (circle (18.0f));

    const auto coreAlpha = static_cast<juce::uint8> (on ? 255 : juce::roundToInt (strength * 255.0f));
    g.setColour (style.colour.withAlpha (coreAlpha));
    g.fillEllipse (circle (9.0f));

    g.setColour (vantrel::textColour.withAlpha (0.74f * strength));
    g.drawEllipse (circle (18.0f), 1.0f);

    g.setColour (vantrel::textColour.withAlpha (coreAlpha));
    drawHandleLabel (g, style.label, labelPlace);
}

void FilterDisplayComponent::paintPlot (juce::Graphics& g, juce::Rectangle<float> plot, float deviceScale) const
{
    // The order sets the layering: spectrum first, then the darkened bands, the curve, and the
    // nodes last.
    drawSpectrum (g, plot);
    drawRemovedBands (g, plot, deviceScale);
    drawFilterCurve (g, plot);

    const auto labels = getHandleLabelBounds();

    for (const auto index : { highPassNode, lowPassNode })
        drawNode (g, index, labels[static_cast<size_t> (index)]);
}
