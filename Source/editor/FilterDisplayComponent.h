#pragma once

#include "editor/PlotDisplayComponent.h"

#include <array>

// The framed plot of the filter section: the shared analyser's spectrum on the EQ display's
// logarithmic axis, the band a switched-on pass filter removes darkened, a stylised filter curve,
// and two draggable nodes, the high-pass ("HPF") and the low-pass ("LPF"), whose horizontal
// position sets the cutoffs.
//
// The curve is a picture, not a response: each active filter is a smooth 24 dB step, 24 units wide,
// centred on its node. The display never switches the filters; the editor's toggles do.
class FilterDisplayComponent final : public PlotDisplayComponent
{
public:
    FilterDisplayComponent (VantrelSAudioProcessor&, SharedSpectrumAnalyserModel*);
    ~FilterDisplayComponent() override;

    struct FilterNodeParameters
    {
        juce::RangedAudioParameter* frequency = nullptr;
        juce::NormalisableRange<float> frequencyRange;
        juce::RangedAudioParameter* enabled = nullptr;

        bool isOn() const;
    };

    // The nodes, in the order they are hit-tested and drawn.
    static constexpr int highPassNode = 0;
    static constexpr int lowPassNode = 1;

    // Where a node sits: on the 0 dB line, at its frequency over one unit less than the plot width.
    juce::Point<float> getNodePoint (const FilterNodeParameters&) const;

    // highPassNode, lowPassNode or -1 for neither; where they overlap the high-pass wins.
    int findNodeAtPoint (juce::Point<float>) const;

    // The drawn attenuation at screen x, in dB from -24 to 0.
    float getFilterVisualAttenuationDb (float x, juce::Rectangle<float> plotArea) const;

    int getHoveredNode() const noexcept { return getHoveredHandle(); }
    int getDraggedNode() const noexcept { return getDraggedHandle(); }

    static constexpr float rangeDb = 24.0f;

private:
    float frequencyToX (float frequency, juce::Rectangle<float> plotArea) const override;
    int findHandleAt (juce::Point<float>) const override;
    std::array<juce::RangedAudioParameter*, 2> getHandleParameters (int node) const override;
    juce::Point<float> getHandlePoint (int node) const override;
    std::vector<LabelRequest> getLabelRequests() const override;
    void dragHandleTo (int node, juce::Point<float>) override;
    void paintPlot (juce::Graphics&, juce::Rectangle<float> plotArea, float deviceScale) const override;

    float nodeX (float frequency) const;
    float curveAttenuationDb (float x) const;
    void drawSpectrum (juce::Graphics&, juce::Rectangle<float> plotArea) const;
    void drawRemovedBands (juce::Graphics&, juce::Rectangle<float> plotArea, float deviceScale) const;
    void drawFilterCurve (juce::Graphics&, juce::Rectangle<float> plotArea) const;
    void drawNode (juce::Graphics&, int node, juce::Rectangle<float> labelPlace) const;

    std::array<FilterNodeParameters, 2> nodes; // highPassNode, lowPassNode

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterDisplayComponent)
};
