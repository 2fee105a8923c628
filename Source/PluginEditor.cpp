#include "PluginEditor.h"

#include "ParameterIds.h"
#include "ParameterTable.h"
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

#include <cmath>
#include <iterator>
#include <string_view>

using namespace vantrel;
namespace geometry = vantrel::editor_geometry;

namespace
{
const char* const makerWebPage = "https://dunmarle.com";

// Every knob slider has the same size; its caption sits in the 11 units above it.
constexpr int knobSliderWidth = 76;
constexpr int knobSliderHeight = 58;
constexpr int knobCaptionHeight = 11;

// Whether the ID names a parameter of the table, and a switch or a number as asked.
constexpr bool namesParameter (const char* id, bool asSwitch)
{
    const auto* parameter = findParameter (id);
    return parameter != nullptr && parameter->isToggle() == asSwitch;
}

template <typename Row, size_t numRows>
constexpr bool allNameParameters (const Row (&rows)[numRows], bool asSwitches)
{
    for (const auto& row : rows)
        if (! namesParameter (row.parameterId, asSwitches))
            return false;

    return true;
}

template <typename Row, size_t numRows>
constexpr int countNaming (const Row (&rows)[numRows], std::string_view id)
{
    auto count = 0;

    for (const auto& row : rows)
        count += id == row.parameterId ? 1 : 0;

    return count;
}

// Whether every parameter of the table is named by exactly one of the knob and toggle rows.
template <typename KnobRows, typename ToggleRows>
constexpr bool everyParameterNamedOnce (const KnobRows& knobs, const ToggleRows& toggles)
{
    for (const auto& parameter : parameterTable)
        if (countNaming (knobs, parameter.id) + countNaming (toggles, parameter.id) != 1)
            return false;

    return true;
}
} // namespace

//==============================================================================
// The window's layout on the scene, in scene units, and the one place it is written down: the
// section panels, a row per knob and per switch with its parameter, and the place of every other
// part of the window. Rows come in the order their controls are made and stacked.
struct VantrelSAudioProcessorEditor::SceneLayout
{
    using Editor = VantrelSAudioProcessorEditor;

    struct Area
    {
        int x, y, width, height;

        juce::Rectangle<int> toRectangle() const noexcept { return { x, y, width, height }; }
    };

    struct KnobRow
    {
        KnobControl Editor::*knob;
        const char* parameterId; // a number parameter
        const char* caption;
        const juce::Colour* accent; // of its arc and of its value box
        bool anchoredAtDefault;     // the knob's arc starts from the parameter's default, not from its minimum
        int captionX, sliderX, captionY, captionWidth;
    };

    struct ToggleRow
    {
        juce::ToggleButton Editor::*toggle;
        const char* parameterId; // a switch
        const juce::Colour* tick;
        Area area;
    };

    struct PartRow
    {
        juce::Component& (*part) (Editor&);
        const char* componentId;
        Area area;
    };

    // In the order of editor_chrome::sectionTitles.
    static constexpr Area sections[] = {
        { 10, 52, 540, 116 },  // input
        { 10, 172, 540, 314 }, // equaliser
        { 10, 490, 540, 188 }, // dynamics
        { 10, 682, 540, 116 }, // filters
        { 10, 802, 540, 112 }, // output
    };

    static constexpr KnobRow knobs[] = {
        { &Editor::inputGainKnob, ParameterIds::inputGain, "GAIN", &inputAccent, true, 22, 67, 81, 166 },
        { &Editor::driveKnob, ParameterIds::driveAmount, "DRIVE", &inputAccent, true, 196, 241, 81, 167 },
        { &Editor::spreadKnob, ParameterIds::spread, "DEPTH", &inputAccent, false, 371, 416, 81, 167 },
        { &Editor::lowShelfFreqKnob, ParameterIds::lowShelfFreq, "LOW FREQ", &lowAccent, true, 9, 45, 201, 148 },
        { &Editor::lowShelfGainKnob, ParameterIds::lowShelfGain, "LOW GAIN", &lowAccent, true, 402, 438, 201, 148 },
        { &Editor::lowMidFreqKnob, ParameterIds::lowMidFreq, "BODY FREQ", &lowMidAccent, true, 9, 45, 271, 148 },
        { &Editor::lowMidGainKnob, ParameterIds::lowMidGain, "BODY GAIN", &lowMidAccent, true, 402, 438, 271, 148 },
        { &Editor::presenceFreqKnob, ParameterIds::presenceFreq, "PRES FREQ", &highMidAccent, true, 9, 45, 341, 148 },
        { &Editor::presenceGainKnob, ParameterIds::presenceGain, "PRES GAIN", &highMidAccent, true, 402, 438, 341, 148 },
        { &Editor::airFreqKnob, ParameterIds::airFreq, "AIR FREQ", &highAccent, true, 9, 45, 411, 148 },
        { &Editor::airGainKnob, ParameterIds::airGain, "AIR GAIN", &highAccent, true, 402, 438, 411, 148 },
        { &Editor::gateThresholdKnob, ParameterIds::gateThreshold, "GATE", &dynAccent, false, 214, 242, 519, 132 },
        { &Editor::compThresholdKnob, ParameterIds::compThreshold, "THRESHOLD", &dynAccent, false, 22, 111, 519, 254 },
        { &Editor::compRatioKnob, ParameterIds::compRatio, "RATIO", &dynAccent, false, 284, 373, 519, 254 },
        { &Editor::compAttackKnob, ParameterIds::compAttack, "ATTACK", &dynAccent, false, 22, 111, 603, 254 },
        { &Editor::compReleaseKnob, ParameterIds::compRelease, "RELEASE", &dynAccent, false, 284, 373, 603, 254 },
        { &Editor::hpfFreqKnob, ParameterIds::hpfFreq, "HPF", &filterAccent, false, 22, 111, 711, 254 },
        { &Editor::lpfFreqKnob, ParameterIds::lpfFreq, "LPF", &filterAccent, false, 284, 373, 711, 254 },
        { &Editor::outputGainKnob, ParameterIds::outputGain, "OUTPUT", &outputAccent, true, 210, 242, 831, 140 },
    };

    static constexpr ToggleRow toggles[] = {
        { &Editor::driveToggle, ParameterIds::driveEnabled, &inputAccent, { 260, 151, 38, 14 } },
        { &Editor::gateToggle, ParameterIds::gateEnabled, &dynAccent, { 261, 598, 38, 14 } },
        { &Editor::hpfToggle, ParameterIds::hpfEnabled, &filterAccent, { 130, 781, 38, 14 } },
        { &Editor::lpfToggle, ParameterIds::lpfEnabled, &filterAccent, { 392, 781, 38, 14 } },
    };

    // The displays and meters, made and stacked before the controls.
    static constexpr PartRow instruments[] = {
        { [] (Editor& e) -> juce::Component& { return *e.eqDisplay; }, "eqDisplay", { 155, 205, 249, 273 } },
        { [] (Editor& e) -> juce::Component& { return *e.filterDisplay; }, "filterDisplay", { 195, 715, 170, 75 } },
        { [] (Editor& e) -> juce::Component& { return *e.gainReductionMeter; }, "gainReductionMeter", { 225, 625, 110, 37 } },
        { [] (Editor& e) -> juce::Component& { return *e.inputLevelMeter; }, "inputLevelMeter", { 39, 849, 150, 48 } },
        { [] (Editor& e) -> juce::Component& { return *e.outputLevelMeter; }, "outputLevelMeter", { 371, 849, 150, 48 } },
    };

    // The header's parts, stacked after the controls.
    static constexpr PartRow header[] = {
        { [] (Editor& e) -> juce::Component& { return e.presetButton; }, "presetButton", { 382, 10, 156, 24 } },
        { [] (Editor& e) -> juce::Component& { return *e.brandLink; }, "brandLink", { 190, 11, 180, 18 } },
    };

    // The preset menu (as tall as its rows) and the delete prompt, hidden until used and stacked
    // over everything else.
    static constexpr int asTallAsItsRows = -1;

    static constexpr PartRow presetOverlays[] = {
        { [] (Editor& e) -> juce::Component& { return e.presets->getMenu(); }, "presetMenu", { 306, 40, 232, asTallAsItsRows } },
        { [] (Editor& e) -> juce::Component& { return e.presets->getDeletePrompt(); },
          "deleteConfirm",
          { 0, 0, sceneWidthUnits, sceneHeightUnits } },
    };

    static_assert (allNameParameters (knobs, false), "a knob turns a number parameter");
    static_assert (allNameParameters (toggles, true), "a toggle flips a switch parameter");
    static_assert (everyParameterNamedOnce (knobs, toggles), "every parameter has exactly one control in the window");
    static_assert (std::size (sections) == editor_chrome::numSections, "a rectangle for every section panel");
};

//==============================================================================
juce::AudioProcessorEditor* VantrelSAudioProcessor::createEditor() { return new VantrelSAudioProcessorEditor (*this); }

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
    for (const auto& row : SceneLayout::instruments)
    {
        auto& instrument = row.part (*this);
        instrument.setOpaque (false);
        instrument.setComponentID (row.componentId);
        addAndMakeVisible (instrument);
    }

    for (const auto& row : SceneLayout::knobs)
    {
        auto& knob = this->*row.knob;
        knob.label.setText (row.caption, juce::dontSendNotification);
        configureSlider (knob);
        knob.slider.setComponentID (row.parameterId);
        addAndMakeVisible (knob.slider);
        addAndMakeVisible (knob.label);
    }

    for (const auto& row : SceneLayout::toggles)
    {
        auto& toggle = this->*row.toggle;
        toggle.setButtonText ("IN");
        toggle.setLookAndFeel (&lookAndFeel);
        toggle.setColour (juce::ToggleButton::tickColourId, *row.tick);
        toggle.setComponentID (row.parameterId);
        addAndMakeVisible (toggle);
    }

    // The preset button shows the metal behind it and only opens and closes the menu.
    presetButton.setClickingTogglesState (false);
    presetButton.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    presetButton.setColour (juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
    presetButton.setColour (juce::TextButton::textColourOffId, textColour);
    presetButton.setColour (juce::TextButton::textColourOnId, textColour);

    brandLink = std::make_unique<BrandLinkButton>();
    brandLink->setWantsKeyboardFocus (false);
    brandLink->setRepaintsOnMouseActivity (true);
    brandLink->setMouseCursor (juce::MouseCursor::PointingHandCursor);
    brandLink->onClick = [] { juce::ignoreUnused (juce::URL (makerWebPage).launchInDefaultBrowser()); };

    for (const auto& row : SceneLayout::header)
    {
        auto& part = row.part (*this);
        part.setComponentID (row.componentId);
        addAndMakeVisible (part);
    }

    for (const auto& row : SceneLayout::knobs)
    {
        auto& slider = (this->*row.knob).slider;
        attachSlider (row.parameterId, slider);

        if (row.anchoredAtDefault)
            slider.getProperties().set ("anchorValue", static_cast<double> (findParameter (row.parameterId)->defaultValue));

        // The value box reads the accent from its slider, so this also colours it.
        slider.setColour (juce::Slider::thumbColourId, *row.accent);
    }

    for (const auto& row : SceneLayout::toggles)
        if (audioProcessor.parameters.getParameter (row.parameterId) != nullptr)
            buttonAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
                audioProcessor.parameters, row.parameterId, this->*row.toggle));

    presets = std::make_unique<PresetController> (audioProcessor, presetFolderToUse, *this, presetButton, lookAndFeel);

    for (const auto& row : SceneLayout::presetOverlays)
    {
        auto& overlay = row.part (*this);
        overlay.setComponentID (row.componentId);
        addChildComponent (overlay);
    }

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

    for (const auto& row : SceneLayout::knobs)
        (this->*row.knob).slider.setLookAndFeel (nullptr);

    for (const auto& row : SceneLayout::toggles)
        (this->*row.toggle).setLookAndFeel (nullptr);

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

void VantrelSAudioProcessorEditor::attachSlider (const juce::String& parameterID, juce::Slider& slider)
{
    // An unknown ID leaves the knob unbound rather than failing.
    if (audioProcessor.parameters.getParameter (parameterID) == nullptr)
        return;

    sliderAttachments.push_back (
        std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (audioProcessor.parameters, parameterID, slider));
}

//==============================================================================
void VantrelSAudioProcessorEditor::mouseDown (const juce::MouseEvent& event)
{
    const auto scale = juce::jmax (getCurrentSceneScale(), 0.001f);
    const auto scenePosition = (event.position - getInterfaceOrigin()) / scale;
    presets->windowClicked ({ juce::roundToInt (scenePosition.x), juce::roundToInt (scenePosition.y) });
}

// Escape closes the delete prompt or the preset menu, whichever control has the keyboard focus.
bool VantrelSAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    return key == juce::KeyPress (juce::KeyPress::escapeKey) && presets->escapePressed();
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
        sectionRectangles[i] = SceneLayout::sections[i].toRectangle();

    // Every position is in scene units; the transform below does all the scaling.
    std::vector<juce::Component*> sceneChildren;

    const auto place = [&sceneChildren] (juce::Component& child, juce::Rectangle<int> area)
    {
        child.setBounds (area);
        sceneChildren.push_back (&child);
    };

    for (const auto& row : SceneLayout::knobs)
    {
        auto& knob = this->*row.knob;
        place (knob.label, { row.captionX, row.captionY, row.captionWidth, knobCaptionHeight });
        place (knob.slider, { row.sliderX, row.captionY + knobCaptionHeight, knobSliderWidth, knobSliderHeight });
    }

    for (const auto& row : SceneLayout::toggles)
        place (this->*row.toggle, row.area.toRectangle());

    for (const auto& row : SceneLayout::instruments)
        place (row.part (*this), row.area.toRectangle());

    for (const auto& row : SceneLayout::header)
        place (row.part (*this), row.area.toRectangle());

    for (const auto& row : SceneLayout::presetOverlays)
    {
        auto area = row.area.toRectangle();

        // Never past the window's bottom edge (less a margin of 8): the rows scroll in a shorter
        // menu instead.
        if (row.area.height == SceneLayout::asTallAsItsRows)
            area.setHeight (juce::jmin (PresetMenuComponent::getHeightForItems (presets->getMenu().getItems()),
                                        sceneHeightUnits - area.getY() - 8));

        place (row.part (*this), area);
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
