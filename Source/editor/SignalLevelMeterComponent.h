#pragma once

#include "editor/LedMeterComponent.h"

class VantrelSAudioProcessor;

// The input ("IN") or output ("OUT") level meter: ten LEDs over -30...0 dB, 3 dB each, with a
// peak-hold marker. It shows the louder of the processor's published level and peak, and repaints
// when a value moves by more than 0.1 dB.
class SignalLevelMeterComponent final : public LedMeterComponent
{
public:
    SignalLevelMeterComponent (VantrelSAudioProcessor&, const juce::String& caption, bool isOutput);
    ~SignalLevelMeterComponent() override;

    float getShownLevelDb() const noexcept { return getShownValue(); }
    float getHoldLevelDb() const noexcept { return getHoldValue(); }

    static constexpr float floorDb = -30.0f;
    static constexpr int holdTicksAfterPeak = 18;   // about 0.3 s at 60 Hz
    static constexpr float holdFallPerTick = 0.15f; // share of the gap to the level closed per tick

private:
    float takeReading() override;
    void settleNearRest (float& shown, float& hold) const override;
    bool isBusy (float shown, float hold) const override;
    float ledUnitsFor (float levelDb) const override;

    VantrelSAudioProcessor& processor;
    const bool isOutput;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SignalLevelMeterComponent)
};
