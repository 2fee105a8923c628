#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class SharedSpectrumAnalyserModel;
class VantrelSAudioProcessor;

// The framed plot above the equaliser knobs. So far it draws its recessed frame only; the response
// curve, the band handles and the spectrum of the shared analyser are to be drawn into it.
//
// Message thread only. The analyser model belongs to the editor, which keeps it alive for as long
// as this display exists.
class EqDisplayComponent final : public juce::Component
{
public:
    EqDisplayComponent (VantrelSAudioProcessor&, SharedSpectrumAnalyserModel*);
    ~EqDisplayComponent() override;

    void visibilityChanged() override;
    void paint (juce::Graphics&) override;

    SharedSpectrumAnalyserModel* getAnalyserModel() const noexcept { return analyser; }

private:
    VantrelSAudioProcessor& processor;
    SharedSpectrumAnalyserModel* analyser; // not owned

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EqDisplayComponent)
};
