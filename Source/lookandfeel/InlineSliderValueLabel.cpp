/*
 * Draws a slider's value label and builds the text editor it opens for typing. While the label is
 * being edited and has the isSliderValue property, paint first lays a metal inset under the
 * editor, then hands the rest to the look and feel's drawLabel. createEditorComponent clears the
 * editor's own background, outlines, border and menu so that inset shows through. editorShown then
 * selects all the text.
 */
#include "lookandfeel/InlineSliderValueLabel.h"

#include "lookandfeel/PainterHelpers.h"
#include "lookandfeel/SurfacePainters.h"

InlineSliderValueLabel::InlineSliderValueLabel() = default;
InlineSliderValueLabel::~InlineSliderValueLabel() = default;

void InlineSliderValueLabel::paint (juce::Graphics& g)
{
    // While editing, the look and feel draws nothing; the well still has to show behind the editor.
    if (isBeingEdited() && static_cast<bool> (getProperties().getWithDefault ("isSliderValue", false)))
    {
        const auto width = static_cast<float> (getWidth());
        const auto height = static_cast<float> (getHeight());
        // The inset starts half a unit in from the left and is one unit narrower; jmax keeps a
        // label of zero size from giving a negative width.
        vantrel::drawMetalInset (g, { 0.5f, 0.0f, juce::jmax (width - 1.0f, 0.0f), juce::jmax (height, 0.0f) }, 4.0f, this);
    }

    getLookAndFeel().drawLabel (g, *this);
}

juce::TextEditor* InlineSliderValueLabel::createEditorComponent()
{
    // The base class builds the editor; every call below only restyles it.
    auto* textEditor = juce::Label::createEditorComponent();

    textEditor->applyFontToAllText (vantrel::compat::makeFont (vantrel::painter_helpers::sansSerif (11.5f, juce::Font::plain)));
    textEditor->setJustification (juce::Justification::centred);
    textEditor->setBorder ({ 0, 0, 0, 0 });
    textEditor->setIndents (0, 0);
    textEditor->setPopupMenuEnabled (false);

    textEditor->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    textEditor->setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    textEditor->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    textEditor->setColour (juce::TextEditor::shadowColourId, juce::Colours::transparentBlack);
    textEditor->setColour (juce::TextEditor::textColourId, vantrel::textColour);
    textEditor->setColour (juce::CaretComponent::caretColourId, vantrel::textColour);
    return textEditor;
}

void InlineSliderValueLabel::editorShown (juce::TextEditor* textEditor)
{
    // The base class handles the editor first; the selection is applied after that.
    juce::Label::editorShown (textEditor);

    if (textEditor != nullptr)
        textEditor->selectAll();
}
