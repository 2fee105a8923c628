#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the level and gain-reduction meters share. The face: a recessed well holding a ten-LED
// strip, with the caption stamped underneath. And the timer: each tick takes the processor's
// latest value and the peak since the last tick, shows the louder, holds the peak for a while
// and then lets the hold fall by a share of the gap per tick. It runs at 60 Hz while the meter
// shows anything and at 15 Hz at rest, and asks for a repaint only when a value moves by more
// than the meter's step, and then only of the LEDs that look different.
//
// Message thread only; the processor's meter values are atomics written by the audio thread.
class LedMeterComponent : public juce::Component, public juce::Timer
{
public:
    ~LedMeterComponent() override;

    void paint (juce::Graphics&) final;
    void timerCallback() final;

    // Switched by the editor while it shows. Activation starts the resting pace and takes a reading
    // at once; deactivation stops the timer and puts the meter at rest.
    void setActive (bool shouldBeActive);
    bool isActive() const noexcept { return active; }

    int getCurrentTimerHz() const noexcept { return currentTimerHz; }

    static constexpr int restingTimerHz = 15;
    static constexpr int busyTimerHz = 60;

    // Where the strip sits in the well and how its LEDs look.
    struct StripStyle
    {
        float left, top;         // from the component's top-left
        float widthInset;        // strip width = component width - widthInset
        float heightInset;       // strip height = well height - heightInset
        int seed;                // grain of the LED bodies
        float gap, maxLedHeight; // between LEDs; cap on their height
    };

    // How the shown value moves, in the meter's own unit.
    struct Ballistics
    {
        float restValue;        // shown when nothing is read, and after deactivation
        int holdTicksAfterPeak; // ticks a new peak is held before the hold falls
        float holdFallPerTick;  // share of the gap to the shown value the hold closes per tick
        float repaintStep;      // a smaller move of either value is not worth a repaint
    };

protected:
    LedMeterComponent (const juce::String& caption, const StripStyle&, const Ballistics&);

    float getShownValue() const noexcept { return shownValue; }
    float getHoldValue() const noexcept { return holdValue; }

private:
    // The value of this tick. Taking the processor's peak resets it, so every peak since the last
    // tick is seen exactly once.
    virtual float takeReading() = 0;

    // Puts values that are barely off rest onto it, after the hold has moved, so that a resting
    // meter settles instead of creeping.
    virtual void settleNearRest (float& shown, float& hold) const = 0;

    // Whether the meter shows anything worth the fast pace.
    virtual bool isBusy (float shown, float hold) const = 0;

    // How many LEDs (0...10, fractions light an LED partly) a value lights.
    virtual float ledUnitsFor (float value) const = 0;

    void setTimerRate (int wantedHz);
    void showReading (float litUnits, float holdUnits);
    juce::Rectangle<float> getStripArea() const noexcept;

    const juce::String caption;
    const StripStyle style;
    const Ballistics ballistics;

    float shownValue, holdValue;
    int holdTicks = 0;
    int currentTimerHz = 0;
    bool active = false;

    // What the pixels show, in LEDs. It changes only when the meter asks for a repaint, so that
    // every repaint, whole or partial, draws the same reading, and a partial one can start from
    // what is on screen.
    float shownLitUnits = 0.0f, shownHoldUnits = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LedMeterComponent)
};
