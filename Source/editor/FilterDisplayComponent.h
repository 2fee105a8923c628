#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class SharedSpectrumAnalyserModel;
class VantrelSAudioProcessor;

// The framed plot of the filter section. So far it draws its recessed frame only; the filter
// curve, the cutoff nodes and the spectrum of the shared analyser are to be drawn into it.
//
// Message thread only. The analyser model belongs to the editor, which keeps it alive for as long
// as this display exists.
class FilterDisplayComponent final : public juce::Component
{
public:
    FilterDisplayComponent (VantrelSAudioProcessor&, SharedSpectrumAnalyserModel*);
    ~FilterDisplayComponent() override;

    void visibilityChanged() override;
    void paint (juce::Graphics&) override;

    SharedSpectrumAnalyserModel* getAnalyserModel() const noexcept { return analyser; }

private:
    VantrelSAudioProcessor& processor;
    SharedSpectrumAnalyserModel* analyser; // not owned

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterDisplayComponent)
};
