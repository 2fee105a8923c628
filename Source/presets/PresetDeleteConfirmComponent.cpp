/*
 * Lays out and draws the delete prompt as a full-size overlay with a fixed-size card at its
 * centre, and routes its two buttons and any press outside the card to the callbacks the
 * controller sets. The card's bounds come from one method that both painting and the press test
 * use, and the children are placed by the same centre, so they stay inside the card at any overlay
 * size.
 */
#include "presets/PresetDeleteConfirmComponent.h"

#include "lookandfeel/PainterHelpers.h"
#include "lookandfeel/Palette.h"
#include "lookandfeel/SurfacePainters.h"

using namespace vantrel;
using namespace vantrel::painter_helpers;

PresetDeleteConfirmComponent::PresetDeleteConfirmComponent()
{
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setFont (compat::makeFont (sansSerif (18.0f, juce::Font::bold)));
    titleLabel.setColour (juce::Label::textColourId, textColour);

    messageLabel.setJustificationType (juce::Justification::centred);
    messageLabel.setFont (compat::makeFont (sansSerif (13.0f, juce::Font::plain)));
    messageLabel.setColour (juce::Label::textColourId, textColour.withAlpha (juce::uint8 { 0xE0 }));

    cancelButton.setButtonText ("Cancel");
    deleteButton.setButtonText ("Delete");
    deleteButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xFF6C2A2A));
    deleteButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xFF863030));

    // The callbacks are looked up at click time: the preset controller replaces them for every prompt.
    cancelButton.onClick = [this]
    {
        if (onCancel)
            onCancel();
    };

    deleteButton.onClick = [this]
    {
        if (onConfirm)
            onConfirm();
    };

    addAndMakeVisible (titleLabel);
    addAndMakeVisible (messageLabel);
    addAndMakeVisible (cancelButton);
    addAndMakeVisible (deleteButton);
}

PresetDeleteConfirmComponent::~PresetDeleteConfirmComponent() = default;

juce::Rectangle<int> PresetDeleteConfirmComponent::getCardBounds() const noexcept
{
    const auto cx = getWidth() / 2;
    const auto cy = getHeight() / 2;
    // A 340 by 156 card centred on the overlay: a 600 by 400 overlay gives x 130, y 122.
    return { cx - 170, cy - 78, 340, 156 };
}

void PresetDeleteConfirmComponent::resized()
{
    const auto cx = getWidth() / 2;
    const auto cy = getHeight() / 2;

    // Inset 18 from the card's sides (170 − 152); the buttons sit 8 apart, the delete button's
    // right edge 18 inside the card's and both bottoms 14 above it.
    titleLabel.setBounds (cx - 152, cy - 64, 304, 26);
    messageLabel.setBounds (cx - 152, cy - 30, 304, 42);
    cancelButton.setBounds (cx - 52, cy + 34, 98, 30);
    deleteButton.setBounds (cx + 54, cy + 34, 98, 30);
}

void PresetDeleteConfirmComponent::mouseDown (const juce::MouseEvent& event)
{
    // A press on the card itself does nothing, and so does a press outside it once the callbacks
    // are cleared.
    if (! getCardBounds().contains (event.getPosition()) && onCancel)
        onCancel();
}

void PresetDeleteConfirmComponent::paint (juce::Graphics& g)
{
    g.fillAll (canvasColour.withAlpha (juce::uint8 { 0xEB }));
    drawMetalPanel (g, getCardBounds().toFloat(), highAccent, 7.0f, getSceneOrigin (*this));
}
