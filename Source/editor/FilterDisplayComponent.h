#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/EqDisplayComponent.h"

class SharedSpectrumAnalyserModel;
class VantrelSAudioProcessor;

// The framed plot of the filter section: the shared analyser's spectrum on the EQ display's
// logarithmic axis, the band a switched-on pass filter removes darkened, a stylised filter curve,
// and two draggable nodes, "HPF" and "LPF", whose horizontal position sets the cutoffs.
//
// The curve is a picture, not a response: each active filter is a smooth 24 dB step, 24 units wide,
// centred on its node. The display never switches the filters; the editor's toggles do.
//
// Message thread only. The analyser model belongs to the editor, which keeps it alive for as long
// as this display exists.
class FilterDisplayComponent final : public juce::Component
{
public:
    FilterDisplayComponent (VantrelSAudioProcessor&, SharedSpectrumAnalyserModel*);
    ~FilterDisplayComponent() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void visibilityChanged() override;
    void paint (juce::Graphics&) override;

    struct FilterNodeParameters
    {
        juce::RangedAudioParameter* frequency = nullptr;
        juce::NormalisableRange<float> frequencyRange;
        juce::RangedAudioParameter* enabled = nullptr;

        bool isOn() const;
    };

    // The plot area: the local bounds less the frame, 8 units at the sides and 7 at top and bottom.
    juce::Rectangle<float> getPlotArea() const;

    // Where a node sits: on the 0 dB line, at its frequency over one unit less than the plot width.
    juce::Point<float> getNodePoint (const FilterNodeParameters&) const;

    // 0 for the HPF node, 1 for the LPF node, -1 for neither; where they overlap the HPF wins.
    int findNodeAtPoint (juce::Point<float>) const;

    // The drawn attenuation at screen x, in dB from -24 to 0.
    float getFilterVisualAttenuationDb (float x, juce::Rectangle<float> plotArea) const;

    int getHoveredNode() const noexcept { return hoveredNode; }
    int getDraggedNode() const noexcept { return draggedNode; }
    SharedSpectrumAnalyserModel* getAnalyserModel() const noexcept { return analyser; }

    static constexpr float nodeHitRadius = 12.0f;
    static constexpr float rangeDb = 24.0f;

private:
    FilterNodeParameters* getNode (int index) noexcept;
    void updateDraggedNodeFromPosition (juce::Point<float>);
    void drawFrameAndGrid (juce::Graphics&) const;
    float nodeX (float frequency) const;
    float curveAttenuationDb (float x) const;
    void drawNode (juce::Graphics&, juce::Rectangle<float> plotArea, const FilterNodeParameters&, const juce::String& label,
                   juce::Point<float> labelOffset, juce::Colour colour) const;

    VantrelSAudioProcessor& processor;
    SharedSpectrumAnalyserModel* analyser; // not owned
    FilterNodeParameters hpfNode;
    FilterNodeParameters lpfNode;
    juce::NormalisableRange<float> frequencyAxis;

    // The frame and grid, rendered once per size and device scale.
    vantrel::CachedLayer<vantrel::LayerResolution> frameAndGrid;
    vantrel::CachedGlassOverlay glass;

    int hoveredNode = -1;
    int draggedNode = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterDisplayComponent)
};
