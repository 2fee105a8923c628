#include "PluginEditor.h"

#include "ParameterIds.h"
#include "editor/BrandLinkButton.h"
#include "editor/EqDisplayComponent.h"
#include "editor/FilterDisplayComponent.h"
#include "editor/GainReductionMeterComponent.h"
#include "editor/SharedSpectrumAnalyserModel.h"
#include "editor/SignalLevelMeterComponent.h"
#include "lookandfeel/PainterHelpers.h"
#include "lookandfeel/Palette.h"
#include "presets/PresetController.h"
#include "presets/PresetLibrary.h"

#include <algorithm>
#include <cmath>
#include <optional>

using namespace vantrel;
namespace geometry = vantrel::editor_geometry;

namespace
{
const char* const makerWebPage = "https://dunmarle.com";

// The section panels in scene units, in the order of editor_chrome::sectionTitles.
constexpr int sectionLayout[editor_chrome::numSections][4] = {
    { 10, 52, 540, 116 },  // input
    { 10, 172, 540, 314 }, // equaliser
    { 10, 490, 540, 188 }, // dynamics
    { 10, 682, 540, 116 }, // filters
    { 10, 802, 540, 112 }, // output
};

// Every knob slider has the same size; its caption sits in the 11 units above it.
constexpr int knobSliderWidth = 76;
constexpr int knobSliderHeight = 58;
constexpr int knobLabelHeight = 11;

// Knobs whose accent follows from their caption: the first word found picks it, so "THRESHOLD"
// counts as a dynamics control and "GAIN" (no word) as an input control.
juce::Colour accentForCaption (const juce::String& caption)
{
    struct Rule
    {
        const char* word;
        juce::Colour accent;
    };

    const Rule rules[] = {
        { "LOW", lowAccent },    { "BODY", lowMidAccent }, { "PRES", highMidAccent }, { "AIR", highAccent },
        { "HPF", filterAccent }, { "LPF", filterAccent },  { "OUT", outputAccent },   { "GATE", dynAccent },
        { "THRESH", dynAccent }, { "RATIO", dynAccent },   { "ATTACK", dynAccent },   { "RELEASE", dynAccent },
    };

    for (const auto& rule : rules)
        if (caption.contains (rule.word))
            return rule.accent;

    return inputAccent;
}

juce::Rectangle<int> sceneRect (const int (&r)[4]) { return { r[0], r[1], r[2], r[3] }; }
} // namespace

//==============================================================================
juce::AudioProcessorEditor* VantrelSAudioProcessor::createEditor() { return new VantrelSAudioProcessorEditor (*this); }

//==============================================================================
VantrelSAudioProcessorEditor::KnobControl::KnobControl (const juce::String& caption)
{
    label.setText (caption, juce::dontSendNotification);
}

//==============================================================================
VantrelSAudioProcessorEditor::VantrelSAudioProcessorEditor (VantrelSAudioProcessor& p)
    : VantrelSAudioProcessorEditor (p, nullptr)
{
}

VantrelSAudioProcessorEditor::VantrelSAudioProcessorEditor (VantrelSAudioProcessor& p, DisplayListSource displays)
    : VantrelSAudioProcessorEditor (p, std::move (displays), presets::PresetLibrary::getUserPresetFolder())
{
}

VantrelSAudioProcessorEditor::VantrelSAudioProcessorEditor (VantrelSAudioProcessor& p, DisplayListSource displays,
                                                            const juce::File& presetFolderToUse)
    : juce::AudioProcessorEditor (p)
    , audioProcessor (p)
    , displayListSource (std::move (displays))
{
    setLookAndFeel (&lookAndFeel);

    analyserModel = std::make_unique<SharedSpectrumAnalyserModel> (audioProcessor);
    analyserModel->onUpdate = [this]
    {
        if (eqDisplay != nullptr)
            eqDisplay->repaint();

        if (filterDisplay != nullptr)
            filterDisplay->repaint();
    };

    eqDisplay = std::make_unique<EqDisplayComponent> (audioProcessor, analyserModel.get());
    filterDisplay = std::make_unique<FilterDisplayComponent> (audioProcessor, analyserModel.get());
    gainReductionMeter = std::make_unique<GainReductionMeterComponent> (audioProcessor);
    inputLevelMeter = std::make_unique<SignalLevelMeterComponent> (audioProcessor, "IN", false);
    outputLevelMeter = std::make_unique<SignalLevelMeterComponent> (audioProcessor, "OUT", true);

    // None of them covers its bounds (the wells have rounded corners and the captions sit on the
    // metal), so the face must be painted behind them. Marked opaque, they would leave holes in it
    // whenever the scene is shown at exactly its own size: the children are then untransformed,
    // and the framework skips painting a parent under an untransformed opaque child.
    const std::pair<juce::Component*, const char*> timedChildren[] = {
        { eqDisplay.get(), "eqDisplay" },
        { filterDisplay.get(), "filterDisplay" },
        { gainReductionMeter.get(), "gainReductionMeter" },
        { inputLevelMeter.get(), "inputLevelMeter" },
        { outputLevelMeter.get(), "outputLevelMeter" },
    };

    for (const auto& [child, id] : timedChildren)
    {
        child->setOpaque (false);
        child->setComponentID (id);
        addAndMakeVisible (child);
    }

    // Knob, parameter, and the accent and anchor of those that do not take them from their caption.
    struct KnobSetup
    {
        KnobControl VantrelSAudioProcessorEditor::*knob;
        const char* parameterId;
        std::optional<juce::Colour> accent;
        std::optional<double> anchor; // the value the knob's arc starts from
    };

    const KnobSetup knobSetups[] = {
        { &VantrelSAudioProcessorEditor::inputGainKnob, ParameterIds::inputGain, {}, 0.0 },
        { &VantrelSAudioProcessorEditor::driveKnob, ParameterIds::driveAmount, {}, 0.0 },
        { &VantrelSAudioProcessorEditor::spreadKnob, ParameterIds::spread, {}, {} },
        { &VantrelSAudioProcessorEditor::lowShelfFreqKnob, ParameterIds::lowShelfFreq, lowAccent, 80.0 },
        { &VantrelSAudioProcessorEditor::lowShelfGainKnob, ParameterIds::lowShelfGain, lowAccent, 0.0 },
        { &VantrelSAudioProcessorEditor::lowMidFreqKnob, ParameterIds::lowMidFreq, lowMidAccent, 420.0 },
        { &VantrelSAudioProcessorEditor::lowMidGainKnob, ParameterIds::lowMidGain, lowMidAccent, 0.0 },
        { &VantrelSAudioProcessorEditor::presenceFreqKnob, ParameterIds::presenceFreq, highMidAccent, 2500.0 },
        { &VantrelSAudioProcessorEditor::presenceGainKnob, ParameterIds::presenceGain, highMidAccent, 0.0 },
        { &VantrelSAudioProcessorEditor::airFreqKnob, ParameterIds::airFreq, highAccent, 12000.0 },
        { &VantrelSAudioProcessorEditor::airGainKnob, ParameterIds::airGain, highAccent, 0.0 },
        { &VantrelSAudioProcessorEditor::gateThresholdKnob, ParameterIds::gateThreshold, {}, {} },
        { &VantrelSAudioProcessorEditor::compThresholdKnob, ParameterIds::compThreshold, {}, {} },
        { &VantrelSAudioProcessorEditor::compRatioKnob, ParameterIds::compRatio, {}, {} },
        { &VantrelSAudioProcessorEditor::compAttackKnob, ParameterIds::compAttack, {}, {} },
        { &VantrelSAudioProcessorEditor::compReleaseKnob, ParameterIds::compRelease, {}, {} },
        { &VantrelSAudioProcessorEditor::hpfFreqKnob, ParameterIds::hpfFreq, filterAccent, {} },
        { &VantrelSAudioProcessorEditor::lpfFreqKnob, ParameterIds::lpfFreq, filterAccent, {} },
        { &VantrelSAudioProcessorEditor::outputGainKnob, ParameterIds::outputGain, outputAccent, 0.0 },
    };

    for (const auto& setup : knobSetups)
    {
        auto& knob = this->*setup.knob;
        configureSlider (knob);
        knob.slider.setComponentID (setup.parameterId);
        addAndMakeVisible (knob.slider);
        addAndMakeVisible (knob.label);
    }

    struct ToggleSetup
    {
        juce::ToggleButton& button;
        const char* parameterId;
        juce::Colour tick;
    };

    const ToggleSetup toggleSetups[] = {
        { driveToggle, ParameterIds::driveEnabled, inputAccent },
        { gateToggle, ParameterIds::gateEnabled, dynAccent },
        { hpfToggle, ParameterIds::hpfEnabled, filterAccent },
        { lpfToggle, ParameterIds::lpfEnabled, filterAccent },
    };

    for (const auto& setup : toggleSetups)
    {
        setup.button.setButtonText ("IN");
        setup.button.setLookAndFeel (&lookAndFeel);
    }

    for (const auto& setup : toggleSetups)
        setup.button.setColour (juce::ToggleButton::tickColourId, setup.tick);

    for (const auto& setup : toggleSetups)
    {
        setup.button.setComponentID (setup.parameterId);
        addAndMakeVisible (setup.button);
    }

    // The preset button shows the metal behind it and only opens and closes the menu.
    presetButton.setClickingTogglesState (false);
    presetButton.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    presetButton.setColour (juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
    presetButton.setColour (juce::TextButton::textColourOffId, textColour);
    presetButton.setColour (juce::TextButton::textColourOnId, textColour);
    presetButton.setComponentID ("presetButton");
    addAndMakeVisible (presetButton);

    brandLink = std::make_unique<BrandLinkButton>();
    brandLink->setWantsKeyboardFocus (false);
    brandLink->setRepaintsOnMouseActivity (true);
    brandLink->setMouseCursor (juce::MouseCursor::PointingHandCursor);
    brandLink->onClick = [] { juce::ignoreUnused (juce::URL (makerWebPage).launchInDefaultBrowser()); };
    brandLink->setComponentID ("brandLink");
    addAndMakeVisible (*brandLink);

    for (const auto& setup : knobSetups)
        attachSlider (setup.parameterId, this->*setup.knob);

    for (const auto& setup : knobSetups)
        if (setup.anchor.has_value())
            (this->*setup.knob).slider.getProperties().set ("anchorValue", *setup.anchor);

    // The value boxes read the accent from their slider, so this also colours them.
    for (const auto& setup : knobSetups)
    {
        auto& knob = this->*setup.knob;
        knob.slider.setColour (juce::Slider::thumbColourId, setup.accent.value_or (accentForCaption (knob.label.getText())));
    }

    for (const auto& setup : toggleSetups)
        if (audioProcessor.parameters.getParameter (setup.parameterId) != nullptr)
            buttonAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
                audioProcessor.parameters, setup.parameterId, setup.button));

    presets = std::make_unique<PresetController> (audioProcessor, presetFolderToUse, *this, presetButton, lookAndFeel);

    presets->getMenu().setComponentID ("presetMenu");
    addChildComponent (presets->getMenu());
    presets->getDeletePrompt().setComponentID ("deleteConfirm");
    addChildComponent (presets->getDeletePrompt());

    setOpaque (true);
    setResizable (false, false);

    // The whole window is kept as one image at the device scale, and only the areas whose
    // components asked for a repaint are painted again: a host's full repaint is then one blit,
    // where painting every knob, value box and caption afresh costs several milliseconds.
    setBufferedToImage (true);

    // Start at the scene's own size, so that a window that cannot be fitted (no display is known)
    // is still laid out.
    setSize (sceneWidthUnits, sceneHeightUnits);

    syncEditorSizeToDisplayFit (true);
    updateAnalyserActiveState();
    updateGainReductionMeterActiveState();
}

VantrelSAudioProcessorEditor::~VantrelSAudioProcessorEditor()
{
    tearingDown = true;
    updateAnalyserActiveState();
    updateGainReductionMeterActiveState();

    cancelPendingUpdate();
    presets->shutDown();

    brandLink->onClick = nullptr;

    sliderAttachments.clear();
    buttonAttachments.clear();

    for (auto* knob :
         { &inputGainKnob, &driveKnob, &spreadKnob, &lowShelfFreqKnob, &lowShelfGainKnob, &lowMidFreqKnob, &lowMidGainKnob,
           &presenceFreqKnob, &presenceGainKnob, &airFreqKnob, &airGainKnob, &gateThresholdKnob, &compThresholdKnob,
           &compRatioKnob, &compAttackKnob, &compReleaseKnob, &hpfFreqKnob, &lpfFreqKnob, &outputGainKnob })
        knob->slider.setLookAndFeel (nullptr);

    for (auto* toggle : { &driveToggle, &hpfToggle, &lpfToggle, &gateToggle })
        toggle->setLookAndFeel (nullptr);

    // Children first, the model they point to last.
    brandLink.reset();
    presets.reset();
    outputLevelMeter.reset();
    inputLevelMeter.reset();
    gainReductionMeter.reset();
    filterDisplay.reset();
    eqDisplay.reset();
    analyserModel.reset();

    setLookAndFeel (nullptr);
}

//==============================================================================
void VantrelSAudioProcessorEditor::configureSlider (KnobControl& knob)
{
    auto& slider = knob.slider;
    slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    slider.setRotaryParameters (juce::MathConstants<float>::pi * 1.2f, juce::MathConstants<float>::pi * 2.8f, true);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 68, 13);
    slider.setTextBoxIsEditable (true);
    slider.setMouseDragSensitivity (150);
    slider.setVelocityBasedMode (false);
    slider.setColour (juce::Slider::textBoxTextColourId, textColour);
    slider.setLookAndFeel (&lookAndFeel);

    auto& label = knob.label;
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, textColour);
    label.setFont (compat::makeFont (painter_helpers::sansSerif (10.5f, juce::Font::bold)));
}

void VantrelSAudioProcessorEditor::attachSlider (const juce::String& parameterID, KnobControl& knob)
{
    // An unknown ID leaves the knob unbound rather than failing.
    if (audioProcessor.parameters.getParameter (parameterID) == nullptr)
        return;

    sliderAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
        audioProcessor.parameters, parameterID, knob.slider));
}

//==============================================================================
void VantrelSAudioProcessorEditor::mouseDown (const juce::MouseEvent& event)
{
    const auto scale = juce::jmax (getCurrentSceneScale(), 0.001f);
    const auto scenePosition = (event.position - getInterfaceOrigin()) / scale;
    presets->windowClicked ({ juce::roundToInt (scenePosition.x), juce::roundToInt (scenePosition.y) });
}

//==============================================================================
void VantrelSAudioProcessorEditor::updateAnalyserActiveState()
{
    const auto active = ! tearingDown && isShowing();
    audioProcessor.analyserFeed.setActive (active);

    if (analyserModel != nullptr && analyserModel->isActive() != active)
        analyserModel->setActive (active);
}

void VantrelSAudioProcessorEditor::updateGainReductionMeterActiveState()
{
    // Once tearing down, the meters are stopped whatever the window shows.
    const auto active = ! tearingDown && isShowing();

    if (gainReductionMeter != nullptr && gainReductionMeter->isActive() != active)
        gainReductionMeter->setActive (active);

    for (auto* meter : { inputLevelMeter.get(), outputLevelMeter.get() })
        if (meter != nullptr && meter->isActive() != active)
            meter->setActive (active);
}

void VantrelSAudioProcessorEditor::handleAsyncUpdate()
{
    updateAnalyserActiveState();
    updateGainReductionMeterActiveState();

    if (! tearingDown && isShowing())
        syncEditorSizeToDisplayFit (false);
}

void VantrelSAudioProcessorEditor::closeTransientWindows()
{
    if (presets != nullptr)
        presets->closeTransientWindows();
}

bool VantrelSAudioProcessorEditor::isSaveDialogOpen() const noexcept { return presets != nullptr && presets->isSaveDialogOpen(); }

//==============================================================================
void VantrelSAudioProcessorEditor::visibilityChanged()
{
    updateAnalyserActiveState();
    updateGainReductionMeterActiveState();

    if (isShowing())
    {
        syncEditorSizeToDisplayFit (false);
        return;
    }

    // Fit again when the window comes back, even if it would not have to shrink.
    sizeSyncPending = true;
    closeTransientWindows();
}

void VantrelSAudioProcessorEditor::parentHierarchyChanged() { visibilityChanged(); }

void VantrelSAudioProcessorEditor::moved()
{
    if (isShowing())
        syncEditorSizeToDisplayFit (false);
    else
        sizeSyncPending = true;
}

void VantrelSAudioProcessorEditor::setScaleFactor (float newScale)
{
    if (! std::isfinite (newScale) || newScale <= 0.0f)
        return;

    // The host's factor only asks for a new fit; the window's own transform stays at 1, because the
    // scene is scaled by the children's transforms.
    hostScaleFactor = juce::jlimit (0.5f, 4.0f, newScale);
    sizeSyncPending = true;
    juce::AudioProcessorEditor::setScaleFactor (1.0f);
    syncEditorSizeToDisplayFit (true);
    triggerAsyncUpdate();
    clearImageCaches();
    repaint();
}

void VantrelSAudioProcessorEditor::syncEditorSizeToDisplayFit (bool force)
{
    if (tearingDown)
        return;

    const auto safeBounds = getSafeEditorAvailableBounds();

    if (safeBounds.getWidth() <= 0 || safeBounds.getHeight() <= 0)
    {
        sizeSyncPending = true;
        return;
    }

    if (safeBounds != lastSafeBounds || force || std::abs (hostScaleFactor - lastHostScaleFactor) > 0.001f)
        sizeSyncPending = true;

    const auto fit = geometry::fitScaleForSafeBounds (safeBounds);

    // A window that fits is never enlarged without a reason.
    if (force || sizeSyncPending || getCurrentSceneScale() > fit)
    {
        const auto scale = juce::jmin (fit, geometry::fitScaleForSafeBounds (getSafeEditorAvailableBounds()));
        interfaceScale = scale;
        const auto target = geometry::editorSizeForScale (scale);

        if (getWidth() == target.x && getHeight() == target.y)
        {
            resized();
            repaint();
        }
        else
        {
            setBounds (getX(), getY(), target.x, target.y);
        }
    }

    lastSafeBounds = safeBounds;
    lastHostScaleFactor = hostScaleFactor;
    sizeSyncPending = ! isShowing();
}

juce::Rectangle<int> VantrelSAudioProcessorEditor::getSafeEditorAvailableBounds() const
{
    std::vector<juce::Rectangle<int>> ancestors;

    for (auto* parent = getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
        ancestors.push_back (parent->getScreenBounds());

    return geometry::safeEditorBounds (displayListSource ? displayListSource() : geometry::desktopDisplays(), getScreenBounds(),
                                       ancestors);
}

float VantrelSAudioProcessorEditor::getCurrentSceneScale() const noexcept
{
    return geometry::sceneScaleForSize (getWidth(), getHeight(), interfaceScale);
}

juce::Point<float> VantrelSAudioProcessorEditor::getInterfaceOrigin() const
{
    return geometry::interfaceOrigin (getWidth(), getHeight(), getCurrentSceneScale(), vantrel::getDeviceScale (*this));
}

void VantrelSAudioProcessorEditor::resized()
{
    interfaceScale = getCurrentSceneScale();
    clearImageCaches();

    for (size_t i = 0; i < sectionRectangles.size(); ++i)
        sectionRectangles[i] = sceneRect (sectionLayout[i]);

    // Every position is in scene units; the transform below does all the scaling.
    struct KnobPlacement
    {
        KnobControl VantrelSAudioProcessorEditor::*knob;
        int labelX, sliderX, labelY, labelWidth;
    };

    static constexpr KnobPlacement knobPlacements[] = {
        { &VantrelSAudioProcessorEditor::inputGainKnob, 22, 67, 81, 166 },
        { &VantrelSAudioProcessorEditor::driveKnob, 196, 241, 81, 167 },
        { &VantrelSAudioProcessorEditor::spreadKnob, 371, 416, 81, 167 },
        { &VantrelSAudioProcessorEditor::lowShelfFreqKnob, 9, 45, 201, 148 },
        { &VantrelSAudioProcessorEditor::lowShelfGainKnob, 402, 438, 201, 148 },
        { &VantrelSAudioProcessorEditor::lowMidFreqKnob, 9, 45, 271, 148 },
        { &VantrelSAudioProcessorEditor::lowMidGainKnob, 402, 438, 271, 148 },
        { &VantrelSAudioProcessorEditor::presenceFreqKnob, 9, 45, 341, 148 },
        { &VantrelSAudioProcessorEditor::presenceGainKnob, 402, 438, 341, 148 },
        { &VantrelSAudioProcessorEditor::airFreqKnob, 9, 45, 411, 148 },
        { &VantrelSAudioProcessorEditor::airGainKnob, 402, 438, 411, 148 },
        { &VantrelSAudioProcessorEditor::compThresholdKnob, 22, 111, 519, 254 },
        { &VantrelSAudioProcessorEditor::gateThresholdKnob, 214, 242, 519, 132 },
        { &VantrelSAudioProcessorEditor::compRatioKnob, 284, 373, 519, 254 },
        { &VantrelSAudioProcessorEditor::compAttackKnob, 22, 111, 603, 254 },
        { &VantrelSAudioProcessorEditor::compReleaseKnob, 284, 373, 603, 254 },
        { &VantrelSAudioProcessorEditor::hpfFreqKnob, 22, 111, 711, 254 },
        { &VantrelSAudioProcessorEditor::lpfFreqKnob, 284, 373, 711, 254 },
        { &VantrelSAudioProcessorEditor::outputGainKnob, 210, 242, 831, 140 },
    };

    std::vector<juce::Component*> sceneChildren;

    for (const auto& placement : knobPlacements)
    {
        auto& knob = this->*placement.knob;
        knob.label.setBounds (placement.labelX, placement.labelY, placement.labelWidth, knobLabelHeight);
        knob.slider.setBounds (placement.sliderX, placement.labelY + knobLabelHeight, knobSliderWidth, knobSliderHeight);
        sceneChildren.push_back (&knob.label);
        sceneChildren.push_back (&knob.slider);
    }

    const std::pair<juce::Component*, juce::Rectangle<int>> placements[] = {
        { &presetButton, { 382, 10, 156, 24 } },
        { brandLink.get(), { 190, 11, 180, 18 } },
        { &driveToggle, { 260, 151, 38, 14 } },
        { eqDisplay.get(), { 155, 205, 249, 273 } },
        { gainReductionMeter.get(), { 225, 625, 110, 37 } },
        { &gateToggle, { 261, 598, 38, 14 } },
        { filterDisplay.get(), { 195, 715, 170, 75 } },
        { &hpfToggle, { 130, 781, 38, 14 } },
        { &lpfToggle, { 392, 781, 38, 14 } },
        { inputLevelMeter.get(), { 39, 849, 150, 48 } },
        { outputLevelMeter.get(), { 371, 849, 150, 48 } },
        { &presets->getMenu(), { 306, 40, 232, PresetMenuComponent::getHeightForItems (presets->getMenu().getItems()) } },
        { &presets->getDeletePrompt(), { 0, 0, sceneWidthUnits, sceneHeightUnits } },
    };

    for (const auto& [child, bounds] : placements)
    {
        child->setBounds (bounds);
        sceneChildren.push_back (child);
    }

    // The menu and the prompt lie over everything else.
    presets->getMenu().toFront (false);
    presets->getDeletePrompt().toFront (false);

    const auto scale = interfaceScale;
    const auto origin = getInterfaceOrigin();
    const juce::AffineTransform sceneTransform (scale, 0.0f, origin.x, 0.0f, scale, origin.y);

    for (auto* child : sceneChildren)
        child->setTransform (sceneTransform);
}

//==============================================================================
float VantrelSAudioProcessorEditor::getCacheImageScale() const
{
    return geometry::cacheImageScale (hostScaleFactor, getCurrentSceneScale(), vantrel::getDeviceScale (*this));
}

void VantrelSAudioProcessorEditor::clearImageCaches()
{
    backgroundLayer.clear();
    overlayLayer.clear();
}

void VantrelSAudioProcessorEditor::placeCachedImage (juce::Graphics& g, const juce::Image& image) const
{
    const auto scale = getCurrentSceneScale();
    const auto origin = getInterfaceOrigin();

    const juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform (scale, 0.0f, origin.x, 0.0f, scale, origin.y));
    drawCachedImage (g, image, sceneWidth, sceneHeight);
}

void VantrelSAudioProcessorEditor::paint (juce::Graphics& g)
{
    // Also covers any part of a forced larger window outside the scene.
    g.fillAll (canvasColour);

    const auto imageScale = getCacheImageScale();
    placeCachedImage (g, backgroundLayer.get (LayerResolution::of (sceneWidth, sceneHeight, imageScale), imageScale,
                                              [this] (juce::Graphics& layer) { drawStaticEditorChrome (layer); }));
}

void VantrelSAudioProcessorEditor::paintOverChildren (juce::Graphics& g)
{
    const auto imageScale = getCacheImageScale();
    placeCachedImage (g, overlayLayer.get (LayerResolution::of (sceneWidth, sceneHeight, imageScale), imageScale,
                                           [] (juce::Graphics& layer) { editor_chrome::drawOverlay (layer); }));
}

void VantrelSAudioProcessorEditor::drawStaticEditorChrome (juce::Graphics& g) const
{
    editor_chrome::drawBackground (g, sectionRectangles);
}
