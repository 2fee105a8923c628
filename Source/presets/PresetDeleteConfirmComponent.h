#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The window's confirmation overlay for deleting a preset: it dims the whole window and shows a
// card with a title, a message and the buttons "Cancel" and "Delete". A click on the dimmed area
// around the card cancels. The preset controller sets the texts and both callbacks before it
// shows the overlay, and clears the callbacks when it closes its transient windows.
//
// Message thread only.
class PresetDeleteConfirmComponent final : public juce::Component
{
public:
    PresetDeleteConfirmComponent();
    ~PresetDeleteConfirmComponent() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Label titleLabel, messageLabel;
    juce::TextButton cancelButton, deleteButton;
    std::function<void()> onConfirm, onCancel;

private:
    juce::Rectangle<int> getCardBounds() const noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetDeleteConfirmComponent)
};
