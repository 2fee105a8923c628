#pragma once

#include "editor/PlotDisplayComponent.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

// The framed plot above the equaliser knobs: the summed response of the four bands on the
// logarithmic axis (20 Hz to 20 kHz, +-18 dB), the shared analyser's spectrum under it, and one
// draggable handle per band. Dragging a handle sets its band's frequency (horizontally) and gain
// (vertically) inside one host change gesture.
//
// The curve comes from the parameter values through the same filter recipes the audio engine uses;
// the display never reads the engine's filters.
class EqDisplayComponent final : public PlotDisplayComponent
{
public:
    EqDisplayComponent (VantrelSAudioProcessor&, SharedSpectrumAnalyserModel*);
    ~EqDisplayComponent() override;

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

    // Where band `band`'s handle sits in the given plot area.
    juce::Point<float> getBandPoint (size_t band, juce::Rectangle<float> plotArea) const;

    // The response curve, one point per unit of the plot's width.
    juce::Path computeEqResponsePath (juce::Rectangle<float> plotArea) const;

    // How strongly the glow around the curve is drawn now, 0 when it is not drawn: only while the
    // display is worked or just after a change, with signal in the analyser and a band not flat.
    float getGlowIntensity() const;

    int getHoveredBand() const noexcept { return getHoveredHandle(); }
    int getDraggedBand() const noexcept { return getDraggedHandle(); }

    static constexpr float rangeDb = 18.0f;

private:
    float frequencyToX (float frequency, juce::Rectangle<float> plotArea) const override;
    int findHandleAt (juce::Point<float>) const override;
    std::array<juce::RangedAudioParameter*, 2> getHandleParameters (int band) const override;
    juce::Point<float> getHandlePoint (int band) const override;
    std::vector<LabelRequest> getLabelRequests() const override;
    void dragHandleTo (int band, juce::Point<float>) override;
    void paintPlot (juce::Graphics&, juce::Rectangle<float> plotArea, float deviceScale) const override;

    void drawSpectrum (juce::Graphics&, juce::Rectangle<float> plotArea, const EqResponseModel&, float emphasis) const;
    void drawHandles (juce::Graphics&, juce::Rectangle<float> plotArea) const;
    float getLargestBandGainFraction() const;

    std::array<BandParameters, 4> bands;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EqDisplayComponent)
};
