/*
 * Shows the equaliser's combined response over a spectrum and lets the user drag one handle per
 * band. The constructor binds each band to its frequency and gain parameters and their ranges.
 * Each paint builds a fresh EqResponseModel from the current parameter values with the audio
 * engine's own coefficient recipe, and both the spectrum preview and the curve are evaluated from
 * that model. Hit testing, dragging and label placement all work through getBandPoint, so handles,
 * labels and drag targets share one mapping from parameters to the plot. Dragging inverts that
 * mapping and writes values back snapped to their legal steps.
 */
#include "editor/EqDisplayComponent.h"

#include "EqBandDefinitions.h"
#include "PluginProcessor.h"
#include "dsp/Equaliser.h"
#include "lookandfeel/PainterHelpers.h"
#include "lookandfeel/Palette.h"

#include <cmath>

using vantrel::painter_helpers::roundedStroke;

namespace
{
// Spectrum levels within 1 dB of this floor are left untouched by the preview.
constexpr float spectrumFloorDb = SharedSpectrumAnalyserModel::floorDb;

// Below 44.1 kHz the curve is drawn as at 44.1 kHz, like the analyser's bins.
double displayRateFor (double sampleRate) { return juce::jmax (sampleRate, 44100.0); }

// Closes the curve along the plot's centre line, the zero of the symmetric ±rangeDb scale, so
// boosts fill above it and cuts fill below.
void fillToZeroLine (juce::Graphics& g, const juce::Path& curve, juce::Rectangle<float> plot, juce::Colour colour)
{
    // Works on a copy, so the caller can still stroke the unclosed curve afterwards.
    auto area = curve;
    area.lineTo (plot.getRight(), plot.getCentreY());
    area.lineTo (plot.getX(), plot.getCentreY());
    area.closeSubPath();
    g.setColour (colour);
    g.fillPath (area);
}

// Decades stand out; the steps between them are faint.
PlotDisplayComponent::Grid makeGrid()
{
    // Frequencies for the vertical lines (true marks the stronger decade lines), then the dB
    // levels for the horizontal lines.
    return { { { 20.0f, true },
               { 30.0f, false },
               { 50.0f, false },
               { 70.0f, false },
               { 100.0f, true },
               { 200.0f, false },
               { 300.0f, false },
               { 500.0f, false },
               { 1000.0f, true },
               { 2000.0f, false },
               { 3000.0f, false },
               { 5000.0f, false },
               { 10000.0f, true },
               { 15000.0f, false },
               { 20000.0f, true } },
             { 18.0f, 12.0f, 6.0f, 0.0f, -6.0f, -12.0f, -18.0f } };
}
} // namespace

//==============================================================================
float EqDisplayComponent::EqResponseModel::getGainDecibels (float frequency) const
{
    // Frequencies below 1 Hz are evaluated at 1 Hz.
    const auto clampedFrequency = static_cast<double> (juce::jmax (frequency, 1.0f));
    auto magnitude = 1.0;

    // The bands act in series, so their magnitudes multiply: two bands giving 2.0 each give 4.0,
    // about +12 dB.
    for (const auto& band : bands)
        magnitude *= band.getMagnitudeForFrequency (clampedFrequency, sampleRate);

    const auto gain = static_cast<float> (magnitude);
    // A magnitude of zero or less, or one below -rangeDb, is pinned to -rangeDb, and the result is
    // capped at +rangeDb, so the curve never leaves the scale.
    const auto decibels = gain > 0.0f ? juce::jmax (20.0f * std::log10 (gain), -rangeDb) : -rangeDb;
    return juce::jmin (decibels, rangeDb);
}

//==============================================================================
EqDisplayComponent::EqDisplayComponent (VantrelSAudioProcessor& p, SharedSpectrumAnalyserModel* analyserModel)
    : PlotDisplayComponent (p, analyserModel, rangeDb, makeGrid())
{
    // Rows of eqBandDefinitions match bands by index.
    for (size_t i = 0; i < bands.size(); ++i)
    {
        const auto& definition = vantrel::eqBandDefinitions[i];
        auto& band = bands[i];
        // A parameter that is not found leaves a null pointer; its range is then not fetched, and
        // dragHandleTo skips writing to it.
        band.frequency = processor.parameters.getParameter (definition.frequencyParameterId);
        band.gain = processor.parameters.getParameter (definition.gainParameterId);

        if (band.frequency != nullptr)
            band.frequencyRange = processor.parameters.getParameterRange (definition.frequencyParameterId);

        if (band.gain != nullptr)
            band.gainRange = processor.parameters.getParameterRange (definition.gainParameterId);
    }
}

EqDisplayComponent::~EqDisplayComponent() = default;

EqDisplayComponent::EqResponseModel EqDisplayComponent::createEqResponseModel() const
{
    EqResponseModel model;
    // The rate is read once, so every band's coefficients use the same rate.
    model.sampleRate = displayRateFor (processor.publishedSampleRate.load());

    // The audio engine's recipes and Q values, so the curve is what the signal gets.
    for (size_t i = 0; i < bands.size(); ++i)
        model.bands[i] = vantrel::Equaliser::makeCoefficients (vantrel::eqBandDefinitions[i], model.sampleRate,
                                                               plainValueOf (bands[i].frequency),
                                                               juce::Decibels::decibelsToGain (plainValueOf (bands[i].gain)));

    return model;
}

// Maps through the shared skewed axis: 20 Hz at the left edge, 20 kHz at the right and about 632
// Hz in the middle.
float EqDisplayComponent::frequencyToX (float frequency, juce::Rectangle<float> plotArea) const
{
    return plotArea.getX() + plotArea.getWidth() * frequencyAxis.convertTo0to1 (frequency);
}

juce::Point<float> EqDisplayComponent::getBandPoint (size_t band, juce::Rectangle<float> plotArea) const
{
    const auto& parameters = bands[band];
    // x comes from the band's frequency; y comes from its own gain in dB on the level scale.
    return { frequencyToX (plainValueOf (parameters.frequency), plotArea), levelToY (plainValueOf (parameters.gain), plotArea) };
}

juce::Path EqDisplayComponent::computeEqResponsePath (juce::Rectangle<float> plotArea) const
{
    juce::Path path;
    const auto model = createEqResponseModel();
    // One point per whole unit of plot width; a plot less than half a unit wide gives an empty
    // path.
    const auto numPoints = juce::roundToInt (plotArea.getWidth());

    if (numPoints < 1)
        return path;

    path.preallocateSpace (3 * numPoints);

    for (int i = 0; i < numPoints; ++i)
    {
        // The proportion stops at (width - 1) / width, so with a width of 400 the last point lies
        // one step short of 20 kHz.
        const auto proportion = static_cast<float> (i) / juce::jmax (plotArea.getWidth(), 1.0f);
        const auto frequency = juce::jmax (frequencyAxis.convertFrom0to1 (proportion), 1.0f);
        const juce::Point<float> point { plotInsetX + static_cast<float> (i),
                                         levelToY (model.getGainDecibels (frequency), plotArea) };

        if (i == 0)
            path.startNewSubPath (point);
        else
            path.lineTo (point);
    }

    return path;
}

// The largest absolute band gain as a share of rangeDb, clamped to 0...1; with rangeDb 18, a -9 dB
// cut gives 0.5.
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

    // The glow needs a hover, a drag or a fading highlight.
    const auto worked = getHoveredBand() >= 0 || getDraggedBand() >= 0;
    // 72 or more highlight frames give a full fade, and 36 give half.
    const auto fade = juce::jlimit (0.0f, 1.0f, static_cast<float> (analyser->getHighlightFrames()) / 72.0f);
    const auto activity = analyser->getActivityLevel();

    // Only a bent curve over a live signal has an effect worth previewing.
    if (! (worked || fade > 0.0f) || activity <= 0.01f || getLargestBandGainFraction() <= 0.005f)
        return 0.0f;

    // A hover or a drag gives at least 0.88; otherwise the fading highlight alone sets the
    // interaction.
    const auto interaction = juce::jmax (worked ? 0.88f : 0.0f, fade);
    // Activity just above 0.01 gives 0.48 and full activity gives 1.0, with a straight line
    // between; activity 0.505 gives 0.74.
    const auto signal = 0.48f + 0.52f * (juce::jmin (activity, 1.0f) - 0.01f) / 0.99f;
    return juce::jlimit (0.0f, 1.0f, signal * interaction);
}

//==============================================================================
int EqDisplayComponent::findHandleAt (juce::Point<float> position) const
{
    // The plot area is computed once, so every handle is tested against the same mapping.
    const auto plot = getPlotArea();

    // In band order, so where handles overlap the lower band is the one picked.
    for (size_t i = 0; i < bands.size(); ++i)
    {
        const auto point = getBandPoint (i, plot);

        // A handle is hit within a circle of handleHitRadius around its centre.
        if (std::hypot (position.x - point.x, position.y - point.y) <= handleHitRadius)
            return static_cast<int> (i);
    }

    // -1 means there is no handle under the point.
    return -1;
}

std::array<juce::RangedAudioParameter*, 2> EqDisplayComponent::getHandleParameters (int band) const
{
    // Expects a band index from 0 to bands.size() - 1, as findHandleAt returns one.
    const auto& parameters = bands[static_cast<size_t> (band)];
    return { parameters.frequency, parameters.gain };
}

void EqDisplayComponent::dragHandleTo (int draggedBand, juce::Point<float> position)
{
    auto& band = bands[static_cast<size_t> (draggedBand)];
    const auto plot = getPlotArea();

    // x is measured from plotInsetX and clamped to 0...1, so a drag past either edge pins the
    // frequency to 20 Hz or 20 kHz before the parameter's own range clamps it.
    const auto proportion = juce::jlimit (0.0f, 1.0f, (position.x - plotInsetX) / juce::jmax (plot.getWidth(), 0.0f));
    // Clamped to the parameter's range first, then snapped to its legal steps.
    const auto frequency = band.frequencyRange.snapToLegalValue (
        juce::jlimit (band.frequencyRange.start, band.frequencyRange.end, frequencyAxis.convertFrom0to1 (proportion)));

    const auto bottom = plot.getBottom();
    const auto y = juce::jlimit (plotInsetY, bottom, position.y);
    // Inverts the linear level scale: y at the bottom gives -rangeDb, y at plotInsetY gives
    // +rangeDb, and halfway between gives 0 dB.
    const auto gainDb = (y - bottom) * 2.0f * rangeDb / (plotInsetY - bottom) - rangeDb;
    const auto gain = band.gainRange.snapToLegalValue (juce::jlimit (band.gainRange.start, band.gainRange.end, gainDb));

    // Both are written every time, so the host sees one consistent point per move; an axis the
    // point has not left keeps its value exactly, not its value taken through the screen and back.
    const auto current = getBandPoint (static_cast<size_t> (draggedBand), plot);

    // Within samePlaceTolerance of the handle's current x, the stored normalised value is written
    // back unchanged.
    if (band.frequency != nullptr)
        band.frequency->setValueNotifyingHost (std::abs (position.x - current.x) < samePlaceTolerance
                                                   ? band.frequency->getValue()
                                                   : band.frequencyRange.convertTo0to1 (frequency));

    // The same rule applies on the gain axis: if y has not moved beyond the tolerance, the stored
    // value is kept.
    if (band.gain != nullptr)
        band.gain->setValueNotifyingHost (
            std::abs (position.y - current.y) < samePlaceTolerance ? band.gain->getValue() : band.gainRange.convertTo0to1 (gain));
}

juce::Point<float> EqDisplayComponent::getHandlePoint (int band) const
{
    return getBandPoint (static_cast<size_t> (band), getPlotArea());
}

std::vector<PlotDisplayComponent::LabelRequest> EqDisplayComponent::getLabelRequests() const
{
    // One label per band, placed beside its handle.
    std::vector<LabelRequest> requests;

    for (size_t i = 0; i < bands.size(); ++i)
        requests.push_back (labelBeside (getBandPoint (i, getPlotArea()), vantrel::eqBandDefinitions[i].label, false));

    return requests;
}

//==============================================================================
void EqDisplayComponent::drawSpectrum (juce::Graphics& g, juce::Rectangle<float> plot, const EqResponseModel& model,
                                       float emphasis) const
{
    // One point per analyser display level, spread evenly across the width: k = 0 at the left
    // edge, numPoints - 1 at the right.
    constexpr int numPoints = SharedSpectrumAnalyserModel::numDisplayLevels;

    // The spectrum previews the equaliser: boosts lift it, cuts press it towards the floor, as far
    // as the display is being worked (emphasis).
    SpectrumPoints points;

    for (int k = 0; k < numPoints; ++k)
    {
        const auto proportion = static_cast<float> (k) / static_cast<float> (numPoints - 1);
        auto levelDb = getSpectrumLevelDb (k);

        // With no emphasis, or a level within 1 dB of the floor, the point stays as the analyser
        // gave it.
        if (emphasis > 0.0f && levelDb > spectrumFloorDb + 1.0f)
        {
            const auto curveGainDb = model.getGainDecibels (frequencyAxis.convertFrom0to1 (proportion));

            if (curveGainDb < -0.001f)
            {
                // A deep cut pulls the level most of the way to the floor, a shallow one barely.
                const auto cutDepth = std::pow (juce::jmin (curveGainDb / -rangeDb, 1.0f), 0.72f);
                // A cut first lowers the level by 1.45 times the cut, then cutDepth pulls it
                // towards the floor; a cut of the full rangeDb at full emphasis lands exactly on
                // the floor, and jmin keeps the result no higher than the lowered level.
                const auto loweredDb = levelDb + 1.45f * curveGainDb * emphasis;
                levelDb = juce::jlimit (spectrumFloorDb, 0.0f,
                                        juce::jmin (loweredDb + (spectrumFloorDb - loweredDb) * cutDepth * emphasis, loweredDb));
            }
            else
            {
                // A boost lifts the level by 0.58 times the curve's gain at full emphasis, so +10
                // dB lifts it 5.8 dB, up to 0 dB.
                levelDb = juce::jlimit (spectrumFloorDb, 0.0f, levelDb + 0.58f * curveGainDb * emphasis);
            }
        }

        // y uses the spectrum's level scale, not the equaliser's gain scale.
        points[static_cast<size_t> (k)] = { plot.getX() + plot.getWidth() * proportion, spectrumLevelToY (levelDb, plot) };
    }

    PlotDisplayComponent::drawSpectrum (g, plot, points, 1.25f);
}

void EqDisplayComponent::drawHandles (juce::Graphics& g, juce::Rectangle<float> plot) const
{
    // labels[i] belongs to band i.
    const auto labels = getHandleLabelBounds();

    for (size_t i = 0; i < bands.size(); ++i)
    {
        const auto centre = getBandPoint (i, plot);
        const auto accent = juce::Colour (vantrel::eqBandDefinitions[i].accentArgb);
        const auto index = static_cast<int> (i);
        const auto dragged = index == getDraggedBand();
        const auto lit = index == getHoveredBand() || dragged;
        const auto circle = [centre] (float diameter) { return juce::Rectangle<float> (diameter, diameter).withCentre (centre); };

        // A hovered or dragged handle gets an extra 25-unit halo, slightly stronger while it is
        // being dragged.
        if (lit)
        {
            g.setColour (accent.withAlpha (dragged ? juce::uint8 { 0x4C } : juce::uint8 { 0x33 }));
            g.fillEllipse (circle (25.0f));
        }

        // Then the 18-unit ring, the 9-unit solid core and a light outline, all drawn over the
        // halo.
        g.setColour (accent.withAlpha (lit ? juce::uint8 { 0x4C } : juce::uint8 { 0x38 }));
        g.fillEllipse (circle (18.0f));
        g.setColour (accent);
        g.fillEllipse (circle (9.0f));
        g.setColour (vantrel::textColour.withAlpha (juce::uint8 { 0xBD }));
        g.drawEllipse (circle (18.0f), 1.0f);

        g.setColour (vantrel::textColour);
        drawHandleLabel (g, vantrel::eqBandDefinitions[i].label, labels[i]);
    }
}

// Layer order: the spectrum, then the optional glow, then the curve, with the handles last so they
// stay on top.
void EqDisplayComponent::paintPlot (juce::Graphics& g, juce::Rectangle<float> plot, float) const
{
    const auto model = createEqResponseModel();
    const auto worked = getHoveredBand() >= 0 || getDraggedBand() >= 0;
    const auto highlight = analyser != nullptr ? static_cast<float> (analyser->getHighlightFrames()) / 72.0f : 0.0f;
    const auto activity = analyser != nullptr ? analyser->getActivityLevel() : 0.0f;
    // Emphasis is the largest of three values: 1 during a hover or drag, the highlight fade, and
    // 0.68 while activity is above 0.01. An idle display with a live signal gets 0.68.
    const auto emphasis = juce::jlimit (
        0.0f, 1.0f, juce::jmax (worked ? 1.0f : 0.0f, juce::jlimit (0.0f, 1.0f, highlight), activity > 0.01f ? 0.68f : 0.0f));

    drawSpectrum (g, plot, model, emphasis);

    // The glow strokes are wider and are drawn first, so the crisp curve lands on top of them.
    if (const auto glow = getGlowIntensity(); glow > 0.0f)
    {
        const auto bend = getLargestBandGainFraction();
        const auto curve = computeEqResponsePath (plot);
        // The fill's alpha grows with the bend: 0.16 × glow for a flat curve, 0.44 × glow at full
        // bend.
        fillToZeroLine (g, curve, plot, vantrel::highMidAccent.withAlpha ((0.28f * bend + 0.16f) * glow));
        g.setColour (vantrel::filterAccent.withAlpha ((0.32f * bend + 0.18f) * glow));
        g.strokePath (curve, roundedStroke (9.0f));
        g.setColour (vantrel::textColour.withAlpha ((0.22f * bend + 0.22f) * glow));
        g.strokePath (curve, roundedStroke (3.4f));
    }

    // The plain curve and its fill are drawn on every paint, whether or not there is a glow.
    const auto curve = computeEqResponsePath (plot);
    fillToZeroLine (g, curve, plot, vantrel::highMidAccent.withAlpha (juce::uint8 { 0x33 }));
    g.setColour (vantrel::textColour.withAlpha (juce::uint8 { 0xEB }));
    g.strokePath (curve, roundedStroke (2.25f));

    drawHandles (g, plot);
}
