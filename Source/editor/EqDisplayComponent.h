#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "lookandfeel/CachedLayer.h"

#include <array>

class SharedSpectrumAnalyserModel;
class VantrelSAudioProcessor;

namespace vantrel
{
// The glass sheen both displays lay over their plot area as the last thing they paint. The scene
// origin anchors its shade to the whole window, so neighbouring displays show matching slices.
void drawGlassOverlay (juce::Graphics&, juce::Rectangle<float> plotArea, juce::Point<float> sceneOrigin, const juce::Component&);

// The glass sheen of one display, rendered once per size, device scale and place in the scene and
// blitted afterwards: it never changes with the display's contents, and drawing its gradients and
// grain every frame would cost more than everything else a display paints.
class CachedGlassOverlay
{
public:
    void draw (juce::Graphics&, juce::Rectangle<float> plotArea, const juce::Component&, float imageScale);

private:
    struct Key
    {
        LayerResolution resolution;
        juce::Point<float> sceneOrigin;

        bool operator== (const Key& other) const noexcept
        {
            return resolution == other.resolution && sceneOrigin == other.sceneOrigin;
        }
    };

    CachedLayer<Key> layer;
};
} // namespace vantrel

// The framed plot above the equaliser knobs: the summed response of the four bands on a
// logarithmic axis (20 Hz to 20 kHz, +-18 dB), the shared analyser's spectrum under it, and one
// draggable handle per band. Dragging a handle sets its band's frequency (horizontally) and gain
// (vertically) inside one host change gesture.
//
// The curve comes from the parameter values through the same filter recipes the audio engine uses;
// the display never reads the engine's filters.
//
// Message thread only. The analyser model belongs to the editor, which keeps it alive for as long
// as this display exists.
class EqDisplayComponent final : public juce::Component
{
public:
    EqDisplayComponent (VantrelSAudioProcessor&, SharedSpectrumAnalyserModel*);
    ~EqDisplayComponent() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void visibilityChanged() override;
    void paint (juce::Graphics&) override;

    struct BandParameters
    {
        juce::RangedAudioParameter* frequency = nullptr;
        juce::RangedAudioParameter* gain = nullptr;
        juce::NormalisableRange<float> frequencyRange;
        juce::NormalisableRange<float> gainRange;
    };

    // The summed response of the four bands at the current parameter values, built for one use.
    struct EqResponseModel
    {
        std::array<juce::dsp::IIR::Coefficients<float>, 4> bands; // in band order
        double sampleRate = 44100.0;

        // In dB, limited to the display's +-18 dB.
        float getGainDecibels (float frequency) const;
    };

    EqResponseModel createEqResponseModel() const;

    // The plot area: the local bounds less the frame, 8 units at the sides and 7 at top and bottom.
    juce::Rectangle<float> getPlotArea() const;

    // Where band `band`'s handle sits in the given plot area.
    juce::Point<float> getBandPoint (size_t band, juce::Rectangle<float> plotArea) const;

    // The response curve, one point per unit of the plot's width.
    juce::Path computeEqResponsePath (juce::Rectangle<float> plotArea) const;

    // How strongly the glow around the curve is drawn now, 0 when it is not drawn: only while the
    // display is worked or just after a change, with signal in the analyser and a band not flat.
    float getGlowIntensity() const;

    int getHoveredBand() const noexcept { return hoveredBand; }
    int getDraggedBand() const noexcept { return draggedBand; }
    SharedSpectrumAnalyserModel* getAnalyserModel() const noexcept { return analyser; }

    static constexpr float handleHitRadius = 12.0f;
    static constexpr float rangeDb = 18.0f;

private:
    int findBandAtPoint (juce::Point<float>) const;
    void updateDraggedBandFromPosition (juce::Point<float>);
    void drawFrameAndGrid (juce::Graphics&) const;
    void drawSpectrum (juce::Graphics&, juce::Rectangle<float> plotArea, const EqResponseModel&, float emphasis) const;
    void drawHandles (juce::Graphics&, juce::Rectangle<float> plotArea) const;
    float getLargestBandGainFraction() const;

    VantrelSAudioProcessor& processor;
    SharedSpectrumAnalyserModel* analyser; // not owned
    std::array<BandParameters, 4> bands;
    juce::NormalisableRange<float> frequencyAxis;

    // The frame and grid, rendered once per size and device scale.
    vantrel::CachedLayer<vantrel::LayerResolution> frameAndGrid;
    vantrel::CachedGlassOverlay glass;

    int hoveredBand = -1;
    int draggedBand = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EqDisplayComponent)
};
