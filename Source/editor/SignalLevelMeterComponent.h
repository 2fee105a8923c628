#pragma once

#include "editor/MeterFace.h"

#include <juce_gui_basics/juce_gui_basics.h>

class VantrelSAudioProcessor;

// The input ("IN") or output ("OUT") level meter: ten LEDs over -30...0 dB, 3 dB each, with a
// peak-hold marker. Its timer takes the processor's published level and peak, holds the peak for
// a moment and lets it fall, and runs at 60 Hz while anything is lit and at 15 Hz at rest. It
// repaints only when the shown values move by more than 0.1 dB, and then only the LEDs that change.
//
// Message thread only; the processor's meter values are atomics written by the audio thread.
class SignalLevelMeterComponent final : public juce::Component, public juce::Timer
{
public:
    SignalLevelMeterComponent (VantrelSAudioProcessor&, const juce::String& caption, bool isOutput);
    ~SignalLevelMeterComponent() override;

    void paint (juce::Graphics&) override;
    void timerCallback() override;

    // Switched by the editor while it shows. Activation starts the resting pace and takes a reading
    // at once; deactivation stops the timer and clears the meter.
    void setActive (bool shouldBeActive);
    bool isActive() const noexcept { return active; }

    float getShownLevelDb() const noexcept { return shownLevelDb; }
    float getHoldLevelDb() const noexcept { return holdLevelDb; }
    int getCurrentTimerHz() const noexcept { return currentTimerHz; }

    static constexpr float floorDb = -30.0f;
    static constexpr int holdTicksAfterPeak = 18;   // about 0.3 s at 60 Hz
    static constexpr float holdFallPerTick = 0.15f; // share of the gap to the level closed per tick

private:
    const vantrel::meter_face::StripStyle& stripStyle() const noexcept;

    VantrelSAudioProcessor& processor;
    juce::String caption;
    float shownLevelDb = floorDb;
    float holdLevelDb = floorDb;
    int holdTicks = 0;
    int currentTimerHz = 0;
    bool isOutput;
    bool active = false;
    vantrel::meter_face::ShownLeds shownLeds; // what the pixels show, as of the last repaint asked for

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SignalLevelMeterComponent)
};
