#include "editor/EqDisplayComponent.h"

#include "EqBandDefinitions.h"
#include "JuceCompat.h"
#include "PluginProcessor.h"
#include "dsp/Equaliser.h"
#include "editor/FrequencyAxis.h"
#include "editor/SharedSpectrumAnalyserModel.h"
#include "lookandfeel/Palette.h"
#include "lookandfeel/SurfacePainters.h"

#include <cmath>

namespace
{
constexpr float plotInsetX = 8.0f;
constexpr float plotInsetY = 7.0f;
constexpr float spectrumFloorDb = SharedSpectrumAnalyserModel::floorDb;

// Below 44.1 kHz the curve is drawn as at 44.1 kHz, like the analyser's bins.
double displayRateFor (double sampleRate) { return juce::jmax (sampleRate, 44100.0); }

float plainValueOf (const juce::RangedAudioParameter* parameter)
{
    return parameter != nullptr ? parameter->convertFrom0to1 (parameter->getValue()) : 0.0f;
}

float gainToY (float gainDb, juce::Rectangle<float> plot)
{
    return plot.getY() + (EqDisplayComponent::rangeDb - gainDb) * plot.getHeight() / (2.0f * EqDisplayComponent::rangeDb);
}

float spectrumLevelToY (float levelDb, juce::Rectangle<float> plot)
{
    const auto level = juce::jmax (juce::jmin (levelDb, 0.0f), spectrumFloorDb);
    return plot.getBottom() - (level - spectrumFloorDb) * plot.getHeight() / -spectrumFloorDb;
}

// The integer clip the plot is drawn in; the cached frame uses the same one.
juce::Rectangle<int> plotClip (juce::Rectangle<float> plot)
{
    return { 8, 7, juce::roundToInt (plot.getWidth()), juce::roundToInt (plot.getHeight()) };
}

// A smooth line through 512 points: quadratic segments through the midpoints between them.
template <typename PointAt>
juce::Path makeSmoothPath (int numPoints, PointAt pointAt)
{
    juce::Path path;
    path.preallocateSpace (3 * 4 * numPoints);
    path.startNewSubPath (pointAt (0));

    for (int k = 1; k < numPoints - 1; ++k)
    {
        const auto p = pointAt (k);
        const auto next = pointAt (k + 1);
        path.quadraticTo (p, (p + next) * 0.5f);
    }

    path.lineTo (pointAt (numPoints - 1));
    return path;
}

void fillToZeroLine (juce::Graphics& g, const juce::Path& curve, juce::Rectangle<float> plot, juce::Colour colour)
{
    auto area = curve;
    area.lineTo (plot.getRight(), plot.getCentreY());
    area.lineTo (plot.getX(), plot.getCentreY());
    area.closeSubPath();
    g.setColour (colour);
    g.fillPath (area);
}

juce::PathStrokeType strokeOf (float thickness)
{
    return { thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
}
} // namespace

namespace vantrel
{
void drawGlassOverlay (juce::Graphics& g, juce::Rectangle<float> plotArea, juce::Point<float> sceneOrigin,
                       const juce::Component& component)
{
    const auto w = plotArea.getWidth();
    const auto h = plotArea.getHeight();
    const auto px = 1.0f / juce::jmax (getDeviceScale (component), 1.0f);
    const auto left = plotInsetX;
    const auto top = plotInsetY;

    // Shade across the whole scene, so the displays' slices of it line up.
    {
        juce::ColourGradient shade (textColour.withAlpha ((juce::uint8) 0x08), sceneOrigin.x - 24.0f, sceneOrigin.y - 20.0f,
                                    juce::Colours::black.withAlpha ((juce::uint8) 0x34), sceneOrigin.x + sceneWidth,
                                    sceneOrigin.y + sceneHeight, false);
        shade.addColour (0.34, juce::Colours::transparentBlack);
        shade.addColour (0.78, juce::Colours::black.withAlpha ((juce::uint8) 0x14));
        g.setGradientFill (shade);
        g.fillRoundedRectangle ({ left, top, w, h }, 2.0f);
    }

    // Bloom from the upper left, where the light comes from.
    {
        juce::ColourGradient bloom (textColour.withAlpha ((juce::uint8) 0x1F), left - 0.2f * w, top - 0.25f * h,
                                    textColour.withAlpha ((juce::uint8) 0x00), left + 0.55f * w, top + 0.46f * h, true);
        g.setGradientFill (bloom);
        g.fillEllipse (left - 0.535f * w, top - 0.39f * h, 1.35f * w, 1.1f * h);
    }

    struct Glint
    {
        float y0, d, a, b, c;
        juce::uint8 wideAlpha;
        float wideThickness;
        juce::uint8 fineAlpha;
    };

    const Glint glints[] = {
        { top + 0.16f * h, 2.52f, 0.13f, 0.06f, 0.035f, 0x06, 5.0f, 0x08 },
        { top + 0.34f * h, 0.9f, 0.112f, 0.075f, 0.025f, 0x05, 4.0f, 0x06 },
        { top + 0.52f * h, 0.0f, 0.094f, 0.09f, 0.015f, 0x04, 3.0f, 0x05 },
    };

    for (const auto& glint : glints)
    {
        juce::Path path;
        path.startNewSubPath (0.0f, glint.y0 + glint.d);
        path.cubicTo (left + 0.24f * w, glint.y0 - glint.a * h, left + 0.58f * w, glint.y0 + glint.b * h, w + 16.0f,
                      glint.y0 - glint.c * h);
        g.setColour (textColour.withAlpha (glint.wideAlpha));
        g.strokePath (path, strokeOf (glint.wideThickness));
        g.setColour (textColour.withAlpha (glint.fineAlpha));
        g.strokePath (path, strokeOf (px));
    }

    // Specks of dust and scratches from a fixed hash sequence: the same every paint.
    juce::uint32 state = 0x6AF705ABu;

    for (int i = 0; i < 28; ++i)
    {
        const juce::uint32 m = (state ^ (state >> 13)) * 1274126177u;
        const juce::uint32 n = m ^ (m >> 16);
        const auto x = left + static_cast<float> (n & 255u) / 255.0f * w;
        const auto y = top + static_cast<float> ((n >> 8) & 255u) / 255.0f * h;
        const auto length = static_cast<float> ((m >> 16) & 31u) * 0.22f + 1.0f;
        const auto strength = static_cast<float> ((m >> 21) & 15u) * 0.0014f + 0.01f;
        g.setColour ((n & 1u) != 0 ? textColour.withAlpha (strength) : juce::Colours::black.withAlpha (1.4f * strength));
        g.drawLine (x, y, x + length, y + 0.18f * length, px);
        state += 0xA581E850u;
    }

    drawFineNoise (g, { left + 1.0f, top + 1.0f, juce::jmax (w - 2.0f, 0.0f), juce::jmax (h - 2.0f, 0.0f) }, 0.018f, 3, 907,
                   false);

    // Lit top and left edges, shaded bottom and right: the glass sits in the recess.
    g.setColour (textColour.withAlpha ((juce::uint8) 0x57));
    g.drawLine (left, top + px, w + left, top + px, px);
    g.drawLine (left + px, top, left + px, top + h, px);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0xA3));
    g.drawLine (left, top + h - px, w + left, top + h - px, px);
    g.drawLine (w + left - px, top, w + left - px, top + h, px);
}
void CachedGlassOverlay::draw (juce::Graphics& g, juce::Rectangle<float> plotArea, const juce::Component& component,
                               float imageScale)
{
    const auto width = static_cast<float> (component.getWidth());
    const auto height = static_cast<float> (component.getHeight());
    const Key key { LayerResolution::of (width, height, imageScale), getSceneOrigin (component) };

    const auto& image = layer.get (key, key.resolution.pixelWidth, key.resolution.pixelHeight, imageScale,
                                   [&] (juce::Graphics& glass)
                                   {
                                       glass.reduceClipRegion (plotClip (plotArea));
                                       drawGlassOverlay (glass, plotArea, key.sceneOrigin, component);
                                   });

    drawCachedImage (g, image, width, height);
}
} // namespace vantrel

//==============================================================================
float EqDisplayComponent::EqResponseModel::getGainDecibels (float frequency) const
{
    const auto f = static_cast<double> (juce::jmax (frequency, 1.0f));
    auto magnitude = 1.0;

    for (const auto& band : bands)
        magnitude *= band.getMagnitudeForFrequency (f, sampleRate);

    const auto m = static_cast<float> (magnitude);
    const auto db = m > 0.0f ? juce::jmax (20.0f * std::log10 (m), -rangeDb) : -rangeDb;
    return juce::jmin (db, rangeDb);
}

//==============================================================================
EqDisplayComponent::EqDisplayComponent (VantrelSAudioProcessor& p, SharedSpectrumAnalyserModel* analyserModel)
    : processor (p)
    , analyser (analyserModel)
    , frequencyAxis (vantrel::makeDisplayFrequencyAxis())
{
    for (size_t i = 0; i < bands.size(); ++i)
    {
        const auto& definition = vantrel::eqBandDefinitions[i];
        auto& band = bands[i];
        band.frequency = processor.parameters.getParameter (definition.frequencyParameterId);
        band.gain = processor.parameters.getParameter (definition.gainParameterId);

        if (band.frequency != nullptr)
            band.frequencyRange = processor.parameters.getParameterRange (definition.frequencyParameterId);

        if (band.gain != nullptr)
            band.gainRange = processor.parameters.getParameterRange (definition.gainParameterId);
    }
}

EqDisplayComponent::~EqDisplayComponent() = default;

juce::Rectangle<float> EqDisplayComponent::getPlotArea() const
{
    return { plotInsetX, plotInsetY, static_cast<float> (juce::jmax (getWidth() - 16, 0)),
             static_cast<float> (juce::jmax (getHeight() - 14, 0)) };
}

EqDisplayComponent::EqResponseModel EqDisplayComponent::createEqResponseModel() const
{
    EqResponseModel model;
    model.sampleRate = displayRateFor (processor.publishedSampleRate.load());

    // The audio engine's recipes and Q values, so the curve is what the signal gets.
    for (size_t i = 0; i < bands.size(); ++i)
        model.bands[i] = vantrel::Equaliser::makeCoefficients (vantrel::eqBandDefinitions[i], model.sampleRate,
                                                               plainValueOf (bands[i].frequency),
                                                               juce::Decibels::decibelsToGain (plainValueOf (bands[i].gain)));

    return model;
}

juce::Point<float> EqDisplayComponent::getBandPoint (size_t band, juce::Rectangle<float> plotArea) const
{
    const auto& parameters = bands[band];
    return { plotArea.getX() + plotArea.getWidth() * frequencyAxis.convertTo0to1 (plainValueOf (parameters.frequency)),
             plotArea.getY() + (rangeDb - plainValueOf (parameters.gain)) * plotArea.getHeight() / (2.0f * rangeDb) };
}

juce::Path EqDisplayComponent::computeEqResponsePath (juce::Rectangle<float> plotArea) const
{
    juce::Path path;
    const auto model = createEqResponseModel();
    const auto numPoints = juce::roundToInt (plotArea.getWidth());

    if (numPoints < 1)
        return path;

    path.preallocateSpace (3 * numPoints);

    for (int i = 0; i < numPoints; ++i)
    {
        const auto t = static_cast<float> (i) / juce::jmax (plotArea.getWidth(), 1.0f);
        const auto frequency = juce::jmax (frequencyAxis.convertFrom0to1 (t), 1.0f);
        const juce::Point<float> point { plotInsetX + static_cast<float> (i),
                                         gainToY (model.getGainDecibels (frequency), plotArea) };

        if (i == 0)
            path.startNewSubPath (point);
        else
            path.lineTo (point);
    }

    return path;
}

float EqDisplayComponent::getLargestBandGainFraction() const
{
    auto largest = 0.0f;

    for (const auto& band : bands)
        largest = juce::jmax (largest, std::abs (plainValueOf (band.gain)));

    return juce::jlimit (0.0f, 1.0f, largest / rangeDb);
}

float EqDisplayComponent::getGlowIntensity() const
{
    if (analyser == nullptr)
        return 0.0f;

    const auto worked = hoveredBand >= 0 || draggedBand >= 0;
    const auto fade = juce::jlimit (0.0f, 1.0f, static_cast<float> (analyser->getHighlightFrames()) / 72.0f);
    const auto activity = analyser->getActivityLevel();

    // Only a bent curve over a live signal has an effect worth previewing.
    if (! (worked || fade > 0.0f) || activity <= 0.01f || getLargestBandGainFraction() <= 0.005f)
        return 0.0f;

    const auto interaction = juce::jmax (worked ? 0.88f : 0.0f, fade);
    const auto signal = 0.48f + 0.52f * (juce::jmin (activity, 1.0f) - 0.01f) / 0.99f;
    return juce::jlimit (0.0f, 1.0f, signal * interaction);
}

int EqDisplayComponent::findBandAtPoint (juce::Point<float> position) const
{
    const auto plot = getPlotArea();

    // In band order, so where handles overlap the lower band is the one picked.
    for (size_t i = 0; i < bands.size(); ++i)
    {
        const auto point = getBandPoint (i, plot);

        if (std::hypot (position.x - point.x, position.y - point.y) <= handleHitRadius)
            return static_cast<int> (i);
    }

    return -1;
}

void EqDisplayComponent::updateDraggedBandFromPosition (juce::Point<float> position)
{
    if (draggedBand < 0)
        return;

    auto& band = bands[static_cast<size_t> (draggedBand)];
    const auto plot = getPlotArea();

    const auto t = juce::jlimit (0.0f, 1.0f, (position.x - plotInsetX) / juce::jmax (plot.getWidth(), 0.0f));
    const auto frequency = band.frequencyRange.snapToLegalValue (
        juce::jlimit (band.frequencyRange.start, band.frequencyRange.end, frequencyAxis.convertFrom0to1 (t)));

    const auto bottom = plot.getBottom();
    const auto y = juce::jlimit (plotInsetY, bottom, position.y);
    const auto gainDb = (y - bottom) * 2.0f * rangeDb / (plotInsetY - bottom) - rangeDb;
    const auto gain = band.gainRange.snapToLegalValue (juce::jlimit (band.gainRange.start, band.gainRange.end, gainDb));

    // Both are written every time, so the host sees one consistent point per move.
    if (band.frequency != nullptr)
        band.frequency->setValueNotifyingHost (band.frequencyRange.convertTo0to1 (frequency));

    if (band.gain != nullptr)
        band.gain->setValueNotifyingHost (band.gainRange.convertTo0to1 (gain));
}

void EqDisplayComponent::mouseMove (const juce::MouseEvent& e)
{
    const auto hit = findBandAtPoint (e.position);

    if (hit != hoveredBand)
    {
        hoveredBand = hit;
        repaint();
    }

    setMouseCursor (hoveredBand >= 0 ? juce::MouseCursor::DraggingHandCursor : juce::MouseCursor::NormalCursor);

    if (hoveredBand >= 0 && analyser != nullptr)
        analyser->notifyInteraction();
}

void EqDisplayComponent::mouseExit (const juce::MouseEvent&)
{
    if (hoveredBand >= 0)
    {
        hoveredBand = -1;
        repaint();
    }
}

void EqDisplayComponent::mouseDown (const juce::MouseEvent& e)
{
    const auto hit = findBandAtPoint (e.position);
    hoveredBand = draggedBand = hit;

    if (hit < 0)
        return;

    auto& band = bands[static_cast<size_t> (hit)];

    if (band.frequency != nullptr)
        band.frequency->beginChangeGesture();

    if (band.gain != nullptr)
        band.gain->beginChangeGesture();

    updateDraggedBandFromPosition (e.position);

    if (analyser != nullptr)
        analyser->notifyInteraction();

    repaint();
}

void EqDisplayComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (draggedBand < 0)
        return;

    updateDraggedBandFromPosition (e.position);

    if (analyser != nullptr)
        analyser->notifyInteraction();

    repaint();
}

void EqDisplayComponent::mouseUp (const juce::MouseEvent&)
{
    if (draggedBand < 0)
        return;

    auto& band = bands[static_cast<size_t> (draggedBand)];

    if (band.frequency != nullptr)
        band.frequency->endChangeGesture();

    if (band.gain != nullptr)
        band.gain->endChangeGesture();

    draggedBand = -1;

    if (analyser != nullptr)
        analyser->notifyInteraction();

    repaint();
}

void EqDisplayComponent::visibilityChanged() { repaint(); }

void EqDisplayComponent::drawFrameAndGrid (juce::Graphics& g) const
{
    vantrel::drawMetalInset (g, getLocalBounds().toFloat(), 6.5f, this);

    const auto plot = getPlotArea();
    g.reduceClipRegion (plotClip (plot));

    const auto deviceScale = juce::jmax (vantrel::getDeviceScale (*this), 1.0f);
    const auto px = 1.0f / deviceScale;

    // Decades stand out; the steps between them are faint.
    const std::pair<float, bool> frequencies[] = { { 20.0f, true },    { 30.0f, false },    { 50.0f, false },
                                                   { 70.0f, false },   { 100.0f, true },    { 200.0f, false },
                                                   { 300.0f, false },  { 500.0f, false },   { 1000.0f, true },
                                                   { 2000.0f, false }, { 3000.0f, false },  { 5000.0f, false },
                                                   { 10000.0f, true }, { 15000.0f, false }, { 20000.0f, true } };

    for (const auto& [frequency, major] : frequencies)
    {
        const auto x =
            vantrel::snapToDevicePixel (plot.getX() + plot.getWidth() * frequencyAxis.convertTo0to1 (frequency), deviceScale);
        g.setColour (vantrel::textColour.withAlpha ((juce::uint8) (major ? 0x5C : 0x29)));
        g.fillRect (x - px / 2.0f, plot.getY(), px, plot.getHeight());
    }

    for (const auto level : { 18.0f, 12.0f, 6.0f, 0.0f, -6.0f, -12.0f, -18.0f })
    {
        const auto y = vantrel::snapToDevicePixel (gainToY (level, plot), deviceScale);
        g.setColour (vantrel::textColour.withAlpha ((juce::uint8) (level == 0.0f ? 107 : 46)));
        g.fillRect (plot.getX(), y - px / 2.0f, plot.getWidth(), px);
    }
}

void EqDisplayComponent::drawSpectrum (juce::Graphics& g, juce::Rectangle<float> plot, const EqResponseModel& model,
                                       float emphasis) const
{
    constexpr int numPoints = SharedSpectrumAnalyserModel::numDisplayLevels;
    const auto* levels = analyser != nullptr ? analyser->getDisplayLevelsDb().data() : nullptr;

    // The spectrum previews the equaliser: boosts lift it, cuts press it towards the floor, as far
    // as the display is being worked (emphasis).
    std::array<juce::Point<float>, numPoints> points;

    for (int k = 0; k < numPoints; ++k)
    {
        const auto t = static_cast<float> (k) / static_cast<float> (numPoints - 1);
        auto s = levels != nullptr ? levels[k] : spectrumFloorDb;

        if (emphasis > 0.0f && s > spectrumFloorDb + 1.0f)
        {
            const auto q = model.getGainDecibels (frequencyAxis.convertFrom0to1 (t));

            if (q < -0.001f)
            {
                const auto w = std::pow (juce::jmin (q / -rangeDb, 1.0f), 0.72f);
                const auto c = s + 1.45f * q * emphasis;
                s = juce::jlimit (spectrumFloorDb, 0.0f, juce::jmin (c + (spectrumFloorDb - c) * w * emphasis, c));
            }
            else
            {
                s = juce::jlimit (spectrumFloorDb, 0.0f, s + 0.58f * q * emphasis);
            }
        }

        points[static_cast<size_t> (k)] = { plot.getX() + plot.getWidth() * t, spectrumLevelToY (s, plot) };
    }

    const auto line = makeSmoothPath (numPoints, [&points] (int k) { return points[static_cast<size_t> (k)]; });

    auto area = line;
    area.lineTo (points.back().x, plot.getBottom());
    area.lineTo (plot.getX(), plot.getBottom());
    area.closeSubPath();
    g.setColour (vantrel::filterAccent.withAlpha ((juce::uint8) 0x3D));
    g.fillPath (area);

    g.setColour (vantrel::textColour.withAlpha ((juce::uint8) 0xDB));
    g.strokePath (line, strokeOf (1.25f));
}

void EqDisplayComponent::drawHandles (juce::Graphics& g, juce::Rectangle<float> plot) const
{
    const auto labelFont = vantrel::compat::makeFont (
        vantrel::compat::FontOptions (juce::Font::getDefaultSansSerifFontName(), 10.0f, juce::Font::bold));

    for (size_t i = 0; i < bands.size(); ++i)
    {
        const auto centre = getBandPoint (i, plot);
        const auto accent = juce::Colour (vantrel::eqBandDefinitions[i].accentArgb);
        const auto index = static_cast<int> (i);
        const auto lit = index == hoveredBand || index == draggedBand;
        const auto circle = [centre] (float diameter) { return juce::Rectangle<float> (diameter, diameter).withCentre (centre); };

        if (lit)
        {
            g.setColour (accent.withAlpha ((juce::uint8) (index == draggedBand ? 0x4C : 0x33)));
            g.fillEllipse (circle (25.0f));
        }

        g.setColour (accent.withAlpha ((juce::uint8) (lit ? 0x4C : 0x38)));
        g.fillEllipse (circle (18.0f));
        g.setColour (accent);
        g.fillEllipse (circle (9.0f));
        g.setColour (vantrel::textColour.withAlpha ((juce::uint8) 0xBD));
        g.drawEllipse (circle (18.0f), 1.0f);

        g.setColour (vantrel::textColour);
        g.setFont (labelFont);
        g.drawFittedText (vantrel::eqBandDefinitions[i].label,
                          { juce::roundToInt (centre.x + 7.0f), juce::roundToInt (centre.y - 16.0f), 36, 12 },
                          juce::Justification::centredLeft, 1);
    }
}

void EqDisplayComponent::paint (juce::Graphics& g)
{
    const auto imageScale = vantrel::cachedImageScale (vantrel::getDeviceScale (*this));
    const auto componentWidth = static_cast<float> (getWidth());
    const auto componentHeight = static_cast<float> (getHeight());
    vantrel::drawCachedImage (g,
                              frameAndGrid.get (vantrel::LayerResolution::of (componentWidth, componentHeight, imageScale),
                                                imageScale, [this] (juce::Graphics& layer) { drawFrameAndGrid (layer); }),
                              componentWidth, componentHeight);

    const auto plot = getPlotArea();
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (plotClip (plot));

    const auto model = createEqResponseModel();
    const auto worked = hoveredBand >= 0 || draggedBand >= 0;
    const auto highlight = analyser != nullptr ? static_cast<float> (analyser->getHighlightFrames()) / 72.0f : 0.0f;
    const auto activity = analyser != nullptr ? analyser->getActivityLevel() : 0.0f;
    const auto emphasis = juce::jlimit (
        0.0f, 1.0f, juce::jmax (worked ? 1.0f : 0.0f, juce::jlimit (0.0f, 1.0f, highlight), activity > 0.01f ? 0.68f : 0.0f));

    drawSpectrum (g, plot, model, emphasis);

    if (const auto glow = getGlowIntensity(); glow > 0.0f)
    {
        const auto bend = getLargestBandGainFraction();
        const auto curve = computeEqResponsePath (plot);
        fillToZeroLine (g, curve, plot, vantrel::highMidAccent.withAlpha ((0.28f * bend + 0.16f) * glow));
        g.setColour (vantrel::filterAccent.withAlpha ((0.32f * bend + 0.18f) * glow));
        g.strokePath (curve, strokeOf (9.0f));
        g.setColour (vantrel::textColour.withAlpha ((0.22f * bend + 0.22f) * glow));
        g.strokePath (curve, strokeOf (3.4f));
    }

    const auto curve = computeEqResponsePath (plot);
    fillToZeroLine (g, curve, plot, vantrel::highMidAccent.withAlpha ((juce::uint8) 0x33));
    g.setColour (vantrel::textColour.withAlpha ((juce::uint8) 0xEB));
    g.strokePath (curve, strokeOf (2.25f));

    drawHandles (g, plot);
    glass.draw (g, plot, *this, imageScale);
}
