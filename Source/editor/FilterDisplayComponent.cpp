#include "editor/FilterDisplayComponent.h"

#include "lookandfeel/SurfacePainters.h"

FilterDisplayComponent::FilterDisplayComponent (VantrelSAudioProcessor& p, SharedSpectrumAnalyserModel* analyserModel)
    : processor (p)
    , analyser (analyserModel)
{
}

FilterDisplayComponent::~FilterDisplayComponent() = default;

void FilterDisplayComponent::visibilityChanged() { repaint(); }

void FilterDisplayComponent::paint (juce::Graphics& g) { vantrel::drawMetalInset (g, getLocalBounds().toFloat(), 6.5f, this); }
