#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A knob's value box: the value in a recessed well outlined in the knob's accent. Typing a value
// opens a text editor that sits inside the same well, with no box of its own, and starts with the
// old value selected so that the user types over it.
class InlineSliderValueLabel : public juce::Label
{
public:
    InlineSliderValueLabel();
    ~InlineSliderValueLabel() override;

    void paint (juce::Graphics&) override;

protected:
    juce::TextEditor* createEditorComponent() override;
    void editorShown (juce::TextEditor*) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InlineSliderValueLabel)
};
