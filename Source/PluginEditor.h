#pragma once

#include "PluginProcessor.h"
#include "editor/EditorChrome.h"
#include "editor/EditorGeometry.h"
#include "lookandfeel/CachedLayer.h"
#include "lookandfeel/VantrelLookAndFeel.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class BrandLinkButton;
class EqDisplayComponent;
class FilterDisplayComponent;
class GainReductionMeterComponent;
class PresetController;
class SharedSpectrumAnalyserModel;
class SignalLevelMeterComponent;

// The plug-in's window. It builds the knobs, switches, displays and meters, attaches them to the
// processor's parameters, lays them out on the 560 x 924 scene and shows that scene scaled to fit
// the display, and paints the metal face behind them. It observes the processor; the processor
// knows nothing of it, apart from the flag that switches the analyser feed on while it shows.
//
// Message thread only, like every member here.
class VantrelSAudioProcessorEditor final : public juce::AudioProcessorEditor, private juce::AsyncUpdater
{
public:
    // Where the editor learns which displays exist; the desktop's by default. Another source lets
    // the window's sizing be tried against displays that are not there.
    using DisplayListSource = std::function<vantrel::editor_geometry::DisplayList()>;

    // The plug-in's own editor keeps its presets in the user's preset folder. The other forms take
    // the displays and the preset folder from the caller, so that a window can be tried out (and
    // tested) without the user's desktop or presets.
    explicit VantrelSAudioProcessorEditor (VantrelSAudioProcessor&);
    VantrelSAudioProcessorEditor (VantrelSAudioProcessor&, DisplayListSource);
    VantrelSAudioProcessorEditor (VantrelSAudioProcessor&, DisplayListSource, const juce::File& presetFolder);
    ~VantrelSAudioProcessorEditor() override;

    void mouseDown (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    void moved() override;
    void setScaleFactor (float newScale) override;
    void handleAsyncUpdate() override;

    // Starts the analyser model while the editor shows and stops it otherwise; tells the processor
    // whether to feed it.
    void updateAnalyserActiveState();

    // The same for the three meters.
    void updateGainReductionMeterActiveState();

    // Closes everything temporary: the preset menu, the delete prompt, the save dialog and any
    // warning. Safe to re-enter (a closing window may call back); the inner call does nothing.
    void closeTransientWindows();

    // Whether the "Save Preset" dialog is open.
    bool isSaveDialogOpen() const noexcept;

    // Fits the window to the display. Without `force` a window that already fits is left alone,
    // unless the display or host scale changed or a fit is due after the window was hidden.
    void syncEditorSizeToDisplayFit (bool force);

    // The screen area the window may fill; empty when no display is known.
    juce::Rectangle<int> getSafeEditorAvailableBounds() const;

    // Where the scene's top-left corner lies in the editor.
    juce::Point<float> getInterfaceOrigin() const;

    // The section panels in scene units, in the order of editor_chrome::sectionTitles.
    const std::array<juce::Rectangle<int>, vantrel::editor_chrome::numSections>& getSectionBounds() const noexcept
    {
        return sectionRectangles;
    }

private:
    // A knob: a rotary slider with its caption. Not a component of its own; the editor adds both parts.
    struct KnobControl
    {
        juce::Slider slider;
        juce::Label label;
    };

    // Where every part of the window goes, and which parameter each control is attached to.
    struct SceneLayout;

    void configureSlider (KnobControl&);
    void attachSlider (const juce::String& parameterID, juce::Slider&);
    float getCurrentSceneScale() const noexcept;
    float getCacheImageScale() const;
    void clearImageCaches();
    void placeCachedImage (juce::Graphics&, const juce::Image&) const;
    void drawStaticEditorChrome (juce::Graphics&) const;

    VantrelSAudioProcessor& audioProcessor;
    VantrelLookAndFeel lookAndFeel;

    KnobControl inputGainKnob;
    KnobControl driveKnob;
    KnobControl spreadKnob;
    KnobControl lowShelfFreqKnob;
    KnobControl lowShelfGainKnob;
    KnobControl lowMidFreqKnob;
    KnobControl lowMidGainKnob;
    KnobControl presenceFreqKnob;
    KnobControl presenceGainKnob;
    KnobControl airFreqKnob;
    KnobControl airGainKnob;
    KnobControl gateThresholdKnob;
    KnobControl compThresholdKnob;
    KnobControl compRatioKnob;
    KnobControl compAttackKnob;
    KnobControl compReleaseKnob;
    KnobControl hpfFreqKnob;
    KnobControl lpfFreqKnob;
    KnobControl outputGainKnob;

    juce::ToggleButton driveToggle, hpfToggle, lpfToggle, gateToggle;
    juce::TextButton presetButton;
    std::unique_ptr<BrandLinkButton> brandLink;

    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> sliderAttachments;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> buttonAttachments;

    std::unique_ptr<SharedSpectrumAnalyserModel> analyserModel;
    std::unique_ptr<EqDisplayComponent> eqDisplay;
    std::unique_ptr<FilterDisplayComponent> filterDisplay;
    std::unique_ptr<GainReductionMeterComponent> gainReductionMeter;
    std::unique_ptr<SignalLevelMeterComponent> inputLevelMeter, outputLevelMeter;

    // Sizing: the scene scale last applied, the host's scale factor limited to 0.5...4, whether a
    // fit is due even if the window is not too large, and what the last fit saw.
    float interfaceScale = 1.0f;
    float hostScaleFactor = 1.0f;
    bool sizeSyncPending = true;
    std::array<juce::Rectangle<int>, vantrel::editor_chrome::numSections> sectionRectangles;
    juce::Rectangle<int> lastSafeBounds;
    float lastHostScaleFactor = 1.0f;

    bool tearingDown = false; // set first thing in the destructor, never cleared

    // The static face and the overlay over the children, rendered at the device scale.
    vantrel::CachedLayer<vantrel::LayerResolution> backgroundLayer, overlayLayer;

    // The preset button's menu, the save dialog, the delete prompt and the warnings.
    std::unique_ptr<PresetController> presets;

    DisplayListSource displayListSource;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantrelSAudioProcessorEditor)
};
