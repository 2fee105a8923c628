/*
 * Checks, with no display attached, where an editor puts each child, how its controls are styled
 * and how they are bound to the processor's parameters. The constant tables give each knob's
 * caption, position, accent and optional anchor, the fixed bounds of the other children and the
 * five panel rectangles, and each test compares the built editor against them. Each test builds a
 * fresh processor and editor through LaidOutEditor. The layout tests compare exact scene bounds,
 * then check that controls stay inside panels and do not overlap, then check the single transform
 * applied on resize. The control tests check knob and switch styling and the link in both
 * directions between each control and its parameter.
 */
#include "EditorTestHelpers.h"
#include "JuceCompat.h"
#include "TestHelpers.h"
#include "lookandfeel/Palette.h"

#include <gtest/gtest.h>

#include <optional>

using namespace editor_helpers;

namespace
{
// An editor that knows no display keeps the scene at its own size: scene units are editor units.
struct LaidOutEditor
{
    // Fails at once if the editor starts at any other size, because every bounds table below is
    // written in scene units and would otherwise mismatch row by row.
    LaidOutEditor() { EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 560, 924)); }

    // Looks only at the editor's direct children and returns the first label whose text matches
    // exactly, so a caption nested inside another component is never found.
    juce::Label* caption (const juce::String& text) const
    {
        for (auto* child : editor->getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && label->getText() == text)
                return label;

        // A non-fatal failure plus nullptr lets the caller's ASSERT stop the test with this
        // caption already named.
        ADD_FAILURE() << "no caption " << text;
        return nullptr;
    }

    // Declared before the editor, so the processor is built first and destroyed last, outliving
    // the editor made from it.
    std::unique_ptr<VantrelSAudioProcessor> processor = std::make_unique<VantrelSAudioProcessor>();
    // The empty second argument gives the editor no displays, which is what keeps it at 560 x 924.
    std::unique_ptr<VantrelSAudioProcessorEditor> editor = makeEditor (*processor, {});
};

struct KnobRow
{
    const char* parameterId;
    const char* caption;
    // labelY is the caption's top. The slider starts 11 units lower because captions are 11 tall,
    // so GAIN has its label at (22, 81, 166, 11) and its slider at (67, 92, 76, 58), and both are
    // centred on x = 105.
    int labelX, sliderX, labelY, labelWidth;
    juce::uint32 accent;
    // Set only for knobs expected to carry an "anchorValue" property, holding the exact value
    // expected.
    std::optional<double> anchor;
};

// Nineteen knobs, eleven of which have anchors, the count the anchor test requires.
const KnobRow knobRows[] = {
    { "inputGain", "GAIN", 22, 67, 81, 166, vantrel::inputAccent.getARGB(), 0.0 },
    { "driveAmount", "DRIVE", 196, 241, 81, 167, vantrel::inputAccent.getARGB(), 0.0 },
    { "spread", "DEPTH", 371, 416, 81, 167, vantrel::inputAccent.getARGB(), {} },
    { "lowShelfFreq", "LOW FREQ", 9, 45, 201, 148, vantrel::lowAccent.getARGB(), 80.0 },
    { "lowShelfGain", "LOW GAIN", 402, 438, 201, 148, vantrel::lowAccent.getARGB(), 0.0 },
    { "lowMidFreq", "BODY FREQ", 9, 45, 271, 148, vantrel::lowMidAccent.getARGB(), 420.0 },
    { "lowMidGain", "BODY GAIN", 402, 438, 271, 148, vantrel::lowMidAccent.getARGB(), 0.0 },
    { "presenceFreq", "PRES FREQ", 9, 45, 341, 148, vantrel::highMidAccent.getARGB(), 2500.0 },
    { "presenceGain", "PRES GAIN", 402, 438, 341, 148, vantrel::highMidAccent.getARGB(), 0.0 },
    { "airFreq", "AIR FREQ", 9, 45, 411, 148, vantrel::highAccent.getARGB(), 12000.0 },
    { "airGain", "AIR GAIN", 402, 438, 411, 148, vantrel::highAccent.getARGB(), 0.0 },
    { "compThreshold", "THRESHOLD", 22, 111, 519, 254, vantrel::dynAccent.getARGB(), {} },
    { "gateThreshold", "GATE", 214, 242, 519, 132, vantrel::dynAccent.getARGB(), {} },
    { "compRatio", "RATIO", 284, 373, 519, 254, vantrel::dynAccent.getARGB(), {} },
    { "compAttack", "ATTACK", 22, 111, 603, 254, vantrel::dynAccent.getARGB(), {} },
    { "compRelease", "RELEASE", 284, 373, 603, 254, vantrel::dynAccent.getARGB(), {} },
    { "hpfFreq", "HPF", 22, 111, 711, 254, vantrel::filterAccent.getARGB(), {} },
    { "lpfFreq", "LPF", 284, 373, 711, 254, vantrel::filterAccent.getARGB(), {} },
    { "outputGain", "OUTPUT", 210, 242, 831, 140, vantrel::outputAccent.getARGB(), 0.0 },
};

// deleteConfirm spans the whole scene, so it is left out of the panel and overlap checks below.
const std::pair<const char*, juce::Rectangle<int>> otherChildren[] = {
    { "presetButton", { 382, 10, 156, 24 } },        { "brandLink", { 190, 11, 180, 18 } },
    { "driveEnabled", { 260, 151, 38, 14 } },        { "eqDisplay", { 155, 205, 249, 273 } },
    { "gainReductionMeter", { 225, 625, 110, 37 } }, { "gateEnabled", { 261, 598, 38, 14 } },
    { "filterDisplay", { 195, 715, 170, 75 } },      { "hpfEnabled", { 130, 781, 38, 14 } },
    { "lpfEnabled", { 392, 781, 38, 14 } },          { "inputLevelMeter", { 39, 849, 150, 48 } },
    { "outputLevelMeter", { 371, 849, 150, 48 } },   { "deleteConfirm", { 0, 0, 560, 924 } },
    { "presetMenu", { 306, 40, 232, 10 } }, // no rows until it opens
};

// The five panels do not overlap vertically (52-168, 172-486, 490-678, 682-798, 802-914), so at
// most one can hold a given area. Their order must match getSectionBounds, because the two are
// compared element by element.
const juce::Rectangle<int> sections[] = {
    { 10, 52, 540, 116 }, { 10, 172, 540, 314 }, { 10, 490, 540, 188 }, { 10, 682, 540, 116 }, { 10, 802, 540, 112 },
};

// Where a caption's text is drawn: centred in its label, as wide as the text in the label's font.
juce::Rectangle<float> captionTextBounds (const juce::Label& label)
{
    // Takes the smaller of the measured text width and the label width, so an overlong caption
    // counts only as wide as its label.
    const auto width =
        juce::jmin (vantrel::compat::stringWidth (label.getFont(), label.getText()), static_cast<float> (label.getWidth()));
    return label.getBounds().toFloat().withSizeKeepingCentre (width, label.getFont().getHeight());
}

// Returns the first panel that wholly contains the area, or nullptr when none does, which includes
// an area that straddles two panels.
const juce::Rectangle<int>* sectionHolding (juce::Rectangle<float> area)
{
    for (const auto& section : sections)
        if (section.toFloat().contains (area))
            return &section;

    return nullptr;
}

//==============================================================================
TEST (EditorLayout, EveryChildSitsWhereTheSceneLayoutPutsIt)
{
    const LaidOutEditor e;

    for (const auto& row : knobRows)
    {
        SCOPED_TRACE (row.caption);
        auto* slider = findChild<juce::Slider> (*e.editor, row.parameterId);
        auto* label = e.caption (row.caption);
        ASSERT_NE (slider, nullptr);
        ASSERT_NE (label, nullptr);

        EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (row.labelX, row.labelY, row.labelWidth, 11));
        // Every knob has the same 76 x 58 size; only its position differs by row.
        EXPECT_EQ (slider->getBounds(), juce::Rectangle<int> (row.sliderX, row.labelY + 11, 76, 58));
    }

    for (const auto& [id, bounds] : otherChildren)
    {
        auto* child = findChild<juce::Component> (*e.editor, id);
        ASSERT_NE (child, nullptr);
        EXPECT_EQ (child->getBounds(), bounds) << id;
    }

    const auto& sectionBounds = e.editor->getSectionBounds();
    // The four-iterator form also fails when the counts differ, so a missing or extra panel is
    // caught.
    EXPECT_TRUE (std::equal (sectionBounds.begin(), sectionBounds.end(), std::begin (sections), std::end (sections)));
}

TEST (EditorLayout, KnobsAndCaptionsLieInsideTheirPanelsCentredAndApart)
{
    const LaidOutEditor e;
    // solids collects knobs and other controls, and texts collects the drawn caption areas; both
    // feed the pairwise overlap checks at the end.
    std::vector<std::pair<juce::String, juce::Rectangle<float>>> solids, texts;

    for (const auto& row : knobRows)
    {
        auto* slider = findChild<juce::Slider> (*e.editor, row.parameterId);
        auto* label = e.caption (row.caption);
        ASSERT_TRUE (slider != nullptr && label != nullptr);

        const auto knob = slider->getBounds().toFloat();
        const auto text = captionTextBounds (*label);
        // The panel is chosen from the knob, and the caption must then fit inside that same panel.
        const auto* section = sectionHolding (knob);

        ASSERT_NE (section, nullptr) << row.caption << " lies outside every panel";
        EXPECT_TRUE (section->toFloat().contains (text)) << row.caption << "'s caption leaves its panel";
        EXPECT_NEAR (label->getBounds().toFloat().getCentreX(), knob.getCentreX(), 0.5f) << row.caption;

        // Clear of the panel's title strip, the 25 units at its top.
        EXPECT_GE (text.getY(), static_cast<float> (section->getY() + 25)) << row.caption;

        solids.emplace_back (row.caption, knob);
        texts.emplace_back (row.caption, text);
    }

    // The preset button and brand link are left out because they sit at y 10-34, above the first
    // panel at 52.
    for (const auto* id : { "driveEnabled", "gateEnabled", "hpfEnabled", "lpfEnabled", "eqDisplay", "filterDisplay",
                            "gainReductionMeter", "inputLevelMeter", "outputLevelMeter" })
    {
        auto* child = findChild<juce::Component> (*e.editor, id);
        ASSERT_NE (child, nullptr);
        EXPECT_NE (sectionHolding (child->getBounds().toFloat()), nullptr) << id << " lies outside every panel";
        solids.emplace_back (id, child->getBounds().toFloat());
    }

    // Compares each pair once, naming both children in any failure.
    for (size_t i = 0; i < solids.size(); ++i)
        for (size_t j = i + 1; j < solids.size(); ++j)
            EXPECT_FALSE (solids[i].second.intersects (solids[j].second)) << solids[i].first << " overlaps " << solids[j].first;

    for (size_t i = 0; i < texts.size(); ++i)
    {
        for (size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE (texts[i].second.intersects (texts[j].second)) << texts[i].first << " overlaps " << texts[j].first;

        // Each caption is also checked against its own knob, so a caption's text must stay clear
        // of the slider just below it.
        for (const auto& [name, solid] : solids)
            EXPECT_FALSE (texts[i].second.intersects (solid)) << texts[i].first << "'s caption overlaps " << name;
    }
}

TEST (EditorLayout, EveryChildSharesTheSceneTransform)
{
    const LaidOutEditor e;

    // At the scene's own size the transform is the identity.
    for (auto* child : e.editor->getChildren())
        EXPECT_TRUE (child->getTransform().isIdentity());

    // 466 / 560 is about 0.8321 and 768 / 924 about 0.8312, so height gives the scale. The scene
    // is then 465.45 wide, and round((466 - 465.45) / 2) puts the origin at (0, 0).
    e.editor->setSize (466, 768);
    const auto scale = 768.0f / 924.0f; // the narrower side decides
    const auto origin = e.editor->getInterfaceOrigin();
    EXPECT_EQ (origin, juce::Point<float> (std::round ((466.0f - 560.0f * scale) / 2.0f), 0.0f));

    // A uniform scale on both axes with the origin as the translation.
    const juce::AffineTransform expected (scale, 0.0f, origin.x, 0.0f, scale, origin.y);

    // Every child gets the same transform, including hidden ones such as the preset menu and the
    // delete prompt.
    for (auto* child : e.editor->getChildren())
        EXPECT_EQ (child->getTransform(), expected) << child->getComponentID().toStdString();

    // The layout itself does not move: only the transform scales it.
    EXPECT_EQ (findChild<juce::Component> (*e.editor, "eqDisplay")->getBounds(), juce::Rectangle<int> (155, 205, 249, 273));
}

//==============================================================================
TEST (EditorControls, OnlyTheElevenAnchoredKnobsCarryAnAnchorAndEachKnobTakesItsSectionAccent)
{
    const LaidOutEditor e;
    auto anchored = 0;

    for (const auto& row : knobRows)
    {
        SCOPED_TRACE (row.caption);
        auto* slider = findChild<juce::Slider> (*e.editor, row.parameterId);
        ASSERT_NE (slider, nullptr);

        // A null pointer means the property is absent, and that absence must agree with the row
        // having no anchor.
        const auto* anchor = slider->getProperties().getVarPointer ("anchorValue");
        ASSERT_EQ (anchor != nullptr, row.anchor.has_value());

        if (anchor != nullptr)
        {
            EXPECT_TRUE (anchor->isDouble());
            // Compared exactly, since the expected anchor is stored and read back as a double.
            EXPECT_EQ (static_cast<double> (*anchor), *row.anchor);
            ++anchored;
        }

        // The thumb colour must equal the accent of the knob's section, compared as packed ARGB.
        EXPECT_EQ (slider->findColour (juce::Slider::thumbColourId).getARGB(), row.accent);
    }

    EXPECT_EQ (anchored, 11);
}

TEST (EditorControls, KnobsAreRotaryDragControlsBoundToTheirParameters)
{
    const LaidOutEditor e;

    for (const auto& row : knobRows)
    {
        SCOPED_TRACE (row.caption);
        auto* slider = findChild<juce::Slider> (*e.editor, row.parameterId);
        ASSERT_NE (slider, nullptr);

        EXPECT_EQ (slider->getSliderStyle(), juce::Slider::RotaryVerticalDrag);
        EXPECT_NEAR (slider->getRotaryParameters().startAngleRadians, 3.7699115f, 1.0e-6f);
        EXPECT_NEAR (slider->getRotaryParameters().endAngleRadians, 8.7964592f, 1.0e-6f);
        EXPECT_TRUE (slider->getRotaryParameters().stopAtEnd);
        EXPECT_EQ (slider->getTextBoxPosition(), juce::Slider::TextBoxBelow);
        EXPECT_EQ (slider->getTextBoxWidth(), 68);
        EXPECT_EQ (slider->getTextBoxHeight(), 13);
        EXPECT_TRUE (slider->isTextBoxEditable());
        EXPECT_FALSE (slider->getVelocityBasedMode());
        EXPECT_EQ (slider->getMouseDragSensitivity(), 150);

        // Bound: the knob follows its parameter, and the parameter its knob.
        auto& parameter = testing_helpers::parameter (*e.processor, row.parameterId);
        // The slider's limits must be the parameter's full range start and end.
        const auto range = parameter.getNormalisableRange();
        EXPECT_DOUBLE_EQ (slider->getMinimum(), range.start);
        EXPECT_DOUBLE_EQ (slider->getMaximum(), range.end);

        // A host-side change must reach the slider. The tolerance is 0.1% of the range span, so a
        // span of 1000 allows 1.
        parameter.setValueNotifyingHost (0.25f);
        EXPECT_NEAR (slider->getValue(), static_cast<double> (range.convertFrom0to1 (0.25f)),
                     1.0e-3 * static_cast<double> (range.end - range.start));

        // The synchronous notification runs the slider's listeners before the next line, so the
        // parameter can be read back straight away.
        slider->setValue (static_cast<double> (range.convertFrom0to1 (0.75f)), juce::sendNotificationSync);
        EXPECT_NEAR (parameter.getValue(), 0.75f, 1.0e-3f);
    }
}

TEST (EditorControls, TheFourSwitchesSayInTakeTheirAccentAndFollowTheirParameters)
{
    const LaidOutEditor e;

    // Each switch with its expected tick colour; HPF and LPF share the filter accent.
    const std::pair<const char*, juce::Colour> toggles[] = {
        { "driveEnabled", vantrel::inputAccent },
        { "gateEnabled", vantrel::dynAccent },
        { "hpfEnabled", vantrel::filterAccent },
        { "lpfEnabled", vantrel::filterAccent },
    };

    for (const auto& [id, tick] : toggles)
    {
        SCOPED_TRACE (id);
        auto* toggle = findChild<juce::ToggleButton> (*e.editor, id);
        ASSERT_NE (toggle, nullptr);

        EXPECT_EQ (toggle->getButtonText(), "IN");
        EXPECT_EQ (toggle->findColour (juce::ToggleButton::tickColourId), tick);

        // Setting 1 and then 0 tests both directions whatever the parameter's default is.
        testing_helpers::setParameter (*e.processor, id, 1.0f);
        EXPECT_TRUE (toggle->getToggleState());
        testing_helpers::setParameter (*e.processor, id, 0.0f);
        EXPECT_FALSE (toggle->getToggleState());
    }

    auto* presetButton = findChild<juce::TextButton> (*e.editor, "presetButton");
    ASSERT_NE (presetButton, nullptr);
    // The preset button shows the current preset's name and does not toggle when clicked.
    EXPECT_EQ (presetButton->getButtonText(), "Default");
    EXPECT_FALSE (presetButton->getClickingTogglesState());
}
} // namespace
