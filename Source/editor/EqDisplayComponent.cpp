#include "editor/EqDisplayComponent.h"

#include "lookandfeel/SurfacePainters.h"

EqDisplayComponent::EqDisplayComponent (VantrelSAudioProcessor& p, SharedSpectrumAnalyserModel* analyserModel)
    : processor (p)
    , analyser (analyserModel)
{
}

EqDisplayComponent::~EqDisplayComponent() = default;

void EqDisplayComponent::visibilityChanged() { repaint(); }

void EqDisplayComponent::paint (juce::Graphics& g) { vantrel::drawMetalInset (g, getLocalBounds().toFloat(), 6.5f, this); }
