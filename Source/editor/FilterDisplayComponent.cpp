#include "editor/FilterDisplayComponent.h"

#include "JuceCompat.h"
#include "ParameterIds.h"
#include "PluginProcessor.h"
#include "editor/EqDisplayComponent.h"
#include "editor/FrequencyAxis.h"
#include "editor/SharedSpectrumAnalyserModel.h"
#include "lookandfeel/Palette.h"
#include "lookandfeel/SurfacePainters.h"

#include <cmath>

namespace
{
constexpr float plotInsetX = 8.0f;
constexpr float plotInsetY = 7.0f;
constexpr float stepWidth = 24.0f; // the drawn filter slope, in units
constexpr float spectrumFloorDb = SharedSpectrumAnalyserModel::floorDb;
const juce::Colour hpfNodeColour { 0xFFFF6C60 };

float plainValueOf (const juce::RangedAudioParameter* parameter)
{
    return parameter != nullptr ? parameter->convertFrom0to1 (parameter->getValue()) : 0.0f;
}

float levelToY (float db, juce::Rectangle<float> plot)
{
    return plot.getY() + (FilterDisplayComponent::rangeDb - db) * plot.getHeight() / (2.0f * FilterDisplayComponent::rangeDb);
}

float spectrumLevelToY (float levelDb, juce::Rectangle<float> plot)
{
    const auto level = juce::jmax (juce::jmin (levelDb, 0.0f), spectrumFloorDb);
    return plot.getBottom() - (level - spectrumFloorDb) * plot.getHeight() / -spectrumFloorDb;
}

juce::Rectangle<int> plotClip (juce::Rectangle<float> plot)
{
    return { 8, 7, juce::roundToInt (plot.getWidth()), juce::roundToInt (plot.getHeight()) };
}

// The smooth step from 0 to 1 across the 24 units centred on a node.
float smoothStep (float x, float nodeX)
{
    const auto u = juce::jlimit (0.0f, 1.0f, (x - (nodeX - 0.5f * stepWidth)) / stepWidth);
    return u * u * (3.0f - 2.0f * u);
}

float highPassContributionDb (float x, float nodeX)
{
    if (x <= nodeX - 0.5f * stepWidth)
        return -FilterDisplayComponent::rangeDb;

    if (x >= nodeX + 0.5f * stepWidth)
        return 0.0f;

    return smoothStep (x, nodeX) * FilterDisplayComponent::rangeDb - FilterDisplayComponent::rangeDb;
}

float lowPassContributionDb (float x, float nodeX)
{
    if (x <= nodeX - 0.5f * stepWidth)
        return 0.0f;

    if (x >= nodeX + 0.5f * stepWidth)
        return -FilterDisplayComponent::rangeDb;

    return -FilterDisplayComponent::rangeDb * smoothStep (x, nodeX);
}

juce::PathStrokeType strokeOf (float thickness)
{
    return { thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
}
} // namespace

bool FilterDisplayComponent::FilterNodeParameters::isOn() const { return enabled != nullptr && enabled->getValue() > 0.5f; }

FilterDisplayComponent::FilterDisplayComponent (VantrelSAudioProcessor& p, SharedSpectrumAnalyserModel* analyserModel)
    : processor (p)
    , analyser (analyserModel)
    , frequencyAxis (vantrel::makeDisplayFrequencyAxis())
{
    const auto fill = [this] (FilterNodeParameters& node, const char* frequencyId, const char* enabledId)
    {
        node.frequency = processor.parameters.getParameter (frequencyId);

        if (node.frequency != nullptr)
            node.frequencyRange = processor.parameters.getParameterRange (frequencyId);

        node.enabled = processor.parameters.getParameter (enabledId);
    };

    fill (hpfNode, ParameterIds::hpfFreq, ParameterIds::hpfEnabled);
    fill (lpfNode, ParameterIds::lpfFreq, ParameterIds::lpfEnabled);
}

FilterDisplayComponent::~FilterDisplayComponent() = default;

juce::Rectangle<float> FilterDisplayComponent::getPlotArea() const
{
    return { plotInsetX, plotInsetY, static_cast<float> (juce::jmax (getWidth() - 16, 0)),
             static_cast<float> (juce::jmax (getHeight() - 14, 0)) };
}

float FilterDisplayComponent::nodeX (float frequency) const
{
    // One unit less than the plot width, so a node at 20 kHz stays inside the plot.
    const auto t = juce::jlimit (0.0f, 1.0f, frequencyAxis.convertTo0to1 (frequency));
    return plotInsetX + (getPlotArea().getWidth() - 1.0f) * t;
}

juce::Point<float> FilterDisplayComponent::getNodePoint (const FilterNodeParameters& node) const
{
    return { nodeX (plainValueOf (node.frequency)), getPlotArea().getCentreY() };
}

int FilterDisplayComponent::findNodeAtPoint (juce::Point<float> position) const
{
    // The HPF is tested first, so it wins where the nodes overlap.
    for (const auto* node : { &hpfNode, &lpfNode })
    {
        const auto point = getNodePoint (*node);

        if (std::hypot (position.x - point.x, position.y - point.y) <= nodeHitRadius)
            return node == &hpfNode ? 0 : 1;
    }

    return -1;
}

float FilterDisplayComponent::curveAttenuationDb (float x) const
{
    auto attenuation = 0.0f;

    if (hpfNode.isOn())
        attenuation += highPassContributionDb (x, nodeX (plainValueOf (hpfNode.frequency)));

    if (lpfNode.isOn())
        attenuation += lowPassContributionDb (x, nodeX (plainValueOf (lpfNode.frequency)));

    return attenuation;
}

float FilterDisplayComponent::getFilterVisualAttenuationDb (float x, juce::Rectangle<float>) const
{
    return juce::jlimit (-rangeDb, 0.0f, curveAttenuationDb (x));
}

FilterDisplayComponent::FilterNodeParameters* FilterDisplayComponent::getNode (int index) noexcept
{
    return index == 0 ? &hpfNode : (index == 1 ? &lpfNode : nullptr);
}

void FilterDisplayComponent::updateDraggedNodeFromPosition (juce::Point<float> position)
{
    auto* node = getNode (draggedNode);

    if (node == nullptr || node->frequency == nullptr)
        return;

    const auto t = juce::jlimit (0.0f, 1.0f, (position.x - plotInsetX) / juce::jmax (getPlotArea().getWidth() - 1.0f, 1.0f));
    const auto& range = node->frequencyRange;
    const auto frequency = range.snapToLegalValue (juce::jlimit (range.start, range.end, frequencyAxis.convertFrom0to1 (t)));

    // Written even when unchanged, so the host sees every move of the gesture.
    node->frequency->setValueNotifyingHost (range.convertTo0to1 (frequency));
}

void FilterDisplayComponent::mouseMove (const juce::MouseEvent& e)
{
    const auto hit = findNodeAtPoint (e.position);

    if (hit != hoveredNode)
    {
        hoveredNode = hit;
        repaint();
    }

    setMouseCursor (hoveredNode >= 0 ? juce::MouseCursor::DraggingHandCursor : juce::MouseCursor::NormalCursor);

    if (hoveredNode >= 0 && analyser != nullptr)
        analyser->notifyInteraction();
}

void FilterDisplayComponent::mouseExit (const juce::MouseEvent&)
{
    if (hoveredNode >= 0)
    {
        hoveredNode = -1;
        repaint();
    }
}

void FilterDisplayComponent::mouseDown (const juce::MouseEvent& e)
{
    const auto hit = findNodeAtPoint (e.position);
    draggedNode = hoveredNode = hit;

    if (hit < 0)
        return;

    if (auto* node = getNode (hit); node != nullptr && node->frequency != nullptr)
        node->frequency->beginChangeGesture();

    updateDraggedNodeFromPosition (e.position);

    if (analyser != nullptr)
        analyser->notifyInteraction();

    repaint();
}

void FilterDisplayComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (draggedNode < 0)
        return;

    updateDraggedNodeFromPosition (e.position);

    if (analyser != nullptr)
        analyser->notifyInteraction();

    repaint();
}

void FilterDisplayComponent::mouseUp (const juce::MouseEvent&)
{
    if (draggedNode < 0)
        return;

    if (auto* node = getNode (draggedNode); node != nullptr && node->frequency != nullptr)
        node->frequency->endChangeGesture();

    draggedNode = -1;

    if (analyser != nullptr)
        analyser->notifyInteraction();

    repaint();
}

void FilterDisplayComponent::visibilityChanged() { repaint(); }

void FilterDisplayComponent::drawFrameAndGrid (juce::Graphics& g) const
{
    vantrel::drawMetalInset (g, getLocalBounds().toFloat(), 6.5f, this);

    const auto plot = getPlotArea();
    g.reduceClipRegion (plotClip (plot));

    const auto deviceScale = juce::jmax (vantrel::getDeviceScale (*this), 1.0f);
    const auto px = 1.0f / deviceScale;

    const std::pair<float, bool> frequencies[] = { { 20.0f, true },     { 30.0f, false },    { 50.0f, false },
                                                   { 100.0f, false },   { 200.0f, true },    { 500.0f, false },
                                                   { 1000.0f, false },  { 2000.0f, true },   { 5000.0f, false },
                                                   { 10000.0f, false }, { 15000.0f, false }, { 20000.0f, true } };

    for (const auto& [frequency, major] : frequencies)
    {
        const auto x = vantrel::snapToDevicePixel (nodeX (frequency), deviceScale);
        g.setColour (vantrel::textColour.withAlpha ((juce::uint8) (major ? 0x5C : 0x29)));
        g.fillRect (x - px / 2.0f, plot.getY(), px, plot.getHeight());
    }

    for (const auto level : { 24.0f, 12.0f, 6.0f, 0.0f, -6.0f, -12.0f, -24.0f })
    {
        const auto y = vantrel::snapToDevicePixel (levelToY (level, plot), deviceScale);
        g.setColour (vantrel::textColour.withAlpha ((juce::uint8) (level == 0.0f ? 107 : 46)));
        g.fillRect (plot.getX(), y - px / 2.0f, plot.getWidth(), px);
    }
}

void FilterDisplayComponent::drawNode (juce::Graphics& g, juce::Rectangle<float> plotArea, const FilterNodeParameters& node,
                                       const juce::String& label, juce::Point<float> labelOffset, juce::Colour colour) const
{
    juce::ignoreUnused (plotArea);

    // A switched-off filter's node stays usable but dimmed.
    const auto on = node.isOn();
    const auto strength = on ? 1.0f : 0.45f;
    const auto haloAlpha = (juce::uint8) (on ? 61 : 31);
    const auto centre = getNodePoint (node);
    const auto circle = [centre] (float diameter) { return juce::Rectangle<float> (diameter, diameter).withCentre (centre); };

    const auto index = label == "HPF" ? 0 : (label == "LPF" ? 1 : -1);
    const auto highlighted = index >= 0 && (hoveredNode == index || draggedNode == index);

    if (highlighted)
    {
        g.setColour (colour.withAlpha (haloAlpha));
        g.fillEllipse (circle (25.0f));
    }

    g.setColour (colour.withAlpha ((highlighted ? 0.3f : 0.2f) * strength));
    g.fillEllipse (circle (18.0f));

    const auto coreAlpha = (juce::uint8) (on ? 255 : juce::roundToInt (strength * 255.0f));
    g.setColour (colour.withAlpha (coreAlpha));
    g.fillEllipse (circle (9.0f));

    g.setColour (vantrel::textColour.withAlpha (0.74f * strength));
    g.drawEllipse (circle (18.0f), 1.0f);

    g.setColour (vantrel::textColour.withAlpha (coreAlpha));
    g.setFont (vantrel::compat::makeFont (
        vantrel::compat::FontOptions (juce::Font::getDefaultSansSerifFontName(), 10.0f, juce::Font::bold)));
    g.drawFittedText (label, { juce::roundToInt (centre.x + labelOffset.x), juce::roundToInt (centre.y + labelOffset.y), 36, 12 },
                      juce::Justification::centredLeft, 1);
}

void FilterDisplayComponent::paint (juce::Graphics& g)
{
    const auto deviceScale = vantrel::getDeviceScale (*this);
    const auto imageScale = vantrel::cachedImageScale (deviceScale);
    const auto componentWidth = static_cast<float> (getWidth());
    const auto componentHeight = static_cast<float> (getHeight());
    vantrel::drawCachedImage (g,
                              frameAndGrid.get (vantrel::LayerResolution::of (componentWidth, componentHeight, imageScale),
                                                imageScale, [this] (juce::Graphics& layer) { drawFrameAndGrid (layer); }),
                              componentWidth, componentHeight);

    const auto plot = getPlotArea();
    const auto pw = plot.getWidth();
    const auto ph = plot.getHeight();
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (plotClip (plot));

    // Spectrum, pressed towards the floor where a filter removes it.
    {
        constexpr int numPoints = SharedSpectrumAnalyserModel::numDisplayLevels;
        const auto* levels = analyser != nullptr ? analyser->getDisplayLevelsDb().data() : nullptr;
        std::array<juce::Point<float>, numPoints> points;

        for (int k = 0; k < numPoints; ++k)
        {
            const auto x =
                plotInsetX + (pw - 1.0f) * juce::jmin (static_cast<float> (k) / static_cast<float> (numPoints - 1), 1.0f);
            auto s = levels != nullptr ? levels[k] : spectrumFloorDb;

            if (s > spectrumFloorDb + 1.0f)
            {
                if (const auto m = getFilterVisualAttenuationDb (x, plot); m < -0.001f)
                {
                    const auto c = s + 0.9f * m;
                    const auto w = std::pow (juce::jmin (m / -rangeDb, 1.0f), 0.78f);
                    s = juce::jlimit (spectrumFloorDb, 0.0f, juce::jmin (c + (spectrumFloorDb - c) * w, c));
                }
            }

            points[static_cast<size_t> (k)] = { x, spectrumLevelToY (s, plot) };
        }

        juce::Path line;
        line.preallocateSpace (3 * 4 * numPoints);
        line.startNewSubPath (points[0]);

        for (size_t k = 1; k + 1 < points.size(); ++k)
            line.quadraticTo (points[k], (points[k] + points[k + 1]) * 0.5f);

        line.lineTo (points.back());

        auto area = line;
        area.lineTo (points.back().x, plot.getBottom());
        area.lineTo (plot.getX(), plot.getBottom());
        area.closeSubPath();
        g.setColour (vantrel::filterAccent.withAlpha ((juce::uint8) 0x3D));
        g.fillPath (area);
        g.setColour (vantrel::textColour.withAlpha ((juce::uint8) 0xDB));
        g.strokePath (line, strokeOf (1.1f));
    }

    // The bands the filters remove, darkened.
    const auto px = 1.0f / juce::jmax (deviceScale, 1.0f);
    const auto drawRemovedBand = [&] (float left, float width)
    {
        if (width <= 0.5f || ph <= 0.5f)
            return;

        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x33));
        g.fillRect (left, plotInsetY, width, ph);
        g.setColour (vantrel::filterAccent.withAlpha ((juce::uint8) 0x15));
        g.drawRect (left + 0.5f, plotInsetY + 0.5f, juce::jmax (width - 1.0f, 0.0f), juce::jmax (ph - 1.0f, 0.0f), px);
    };

    const auto clampToPlot = [&] (float x) { return x < plotInsetX ? plotInsetX : juce::jmin (x, plotInsetX + pw); };

    if (hpfNode.isOn())
        drawRemovedBand (plotInsetX, juce::jmax (clampToPlot (getNodePoint (hpfNode).x) - plotInsetX, 0.0f));

    if (lpfNode.isOn())
    {
        const auto left = clampToPlot (getNodePoint (lpfNode).x);
        drawRemovedBand (left, juce::jmax (plotInsetX + pw - left, 0.0f));
    }

    // The stylised filter curve.
    if (hpfNode.isOn() || lpfNode.isOn())
    {
        const auto numPoints = juce::roundToInt (pw);
        const auto n = numPoints >= 2 ? numPoints : 1;
        juce::Path curve;
        curve.preallocateSpace (3 * n + 12);

        for (int k = 0; k < n; ++k)
        {
            const auto x =
                k == 0 ? plotInsetX
                       : plotInsetX + (pw - 1.0f) * juce::jmin (static_cast<float> (k) / static_cast<float> (n - 1), 1.0f);
            const auto a = curveAttenuationDb (x);
            const juce::Point<float> point { x, a < -rangeDb ? plot.getBottom() : levelToY (a, plot) };

            if (k == 0)
                curve.startNewSubPath (point);
            else
                curve.lineTo (point);
        }

        auto area = curve;
        area.lineTo (plotInsetX + pw, plot.getCentreY());
        area.lineTo (plotInsetX, plot.getCentreY());
        area.closeSubPath();
        g.setColour (vantrel::filterAccent.withAlpha ((juce::uint8) 0x33));
        g.fillPath (area);
        g.setColour (vantrel::textColour.withAlpha ((juce::uint8) 0xEB));
        g.strokePath (curve, strokeOf (2.1f));
    }

    drawNode (g, plot, hpfNode, "HPF", { 7.0f, -16.0f }, hpfNodeColour);
    drawNode (g, plot, lpfNode, "LPF", { -31.0f, -16.0f }, vantrel::filterAccent);

    glass.draw (g, plot, *this, imageScale);
}
