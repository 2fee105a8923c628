#pragma once

#include "editor/MeterFace.h"

#include <juce_gui_basics/juce_gui_basics.h>

class VantrelSAudioProcessor;

// The compressor's gain-reduction meter ("GR"): ten LEDs for 0...10 dB of reduction, 1 dB each
// (more lights them all), with a peak-hold marker. Its timer works like the level meters': hold,
// fall, 60 Hz while lit and 15 Hz at rest, and a repaint only when a value moves.
//
// Message thread only; the processor's reduction values are atomics written by the audio thread.
class GainReductionMeterComponent final : public juce::Component, public juce::Timer
{
public:
    explicit GainReductionMeterComponent (VantrelSAudioProcessor&);
    ~GainReductionMeterComponent() override;

    void paint (juce::Graphics&) override;
    void timerCallback() override;

    // Switched by the editor while it shows, as for the level meters.
    void setActive (bool shouldBeActive);
    bool isActive() const noexcept { return active; }

    float getShownReductionDb() const noexcept { return shownReductionDb; }
    float getHoldReductionDb() const noexcept { return holdReductionDb; }
    int getCurrentTimerHz() const noexcept { return currentTimerHz; }

    static constexpr int holdTicksAfterPeak = 20;
    static constexpr float holdFallPerTick = 0.18f;

private:
    VantrelSAudioProcessor& processor;
    float shownReductionDb = 0.0f;
    float holdReductionDb = 0.0f;
    int holdTicks = 0;
    int currentTimerHz = 0;
    bool active = false;
    vantrel::meter_face::ShownLeds shownLeds; // what the pixels show, as of the last repaint asked for

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GainReductionMeterComponent)
};
