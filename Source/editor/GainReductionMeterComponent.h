#pragma once

#include "editor/LedMeterComponent.h"

class VantrelSAudioProcessor;

// The compressor's gain-reduction meter ("GR"): ten LEDs for 0...10 dB of reduction, 1 dB each
// (more lights them all), with a peak-hold marker. Reductions below 0.001 dB count as none.
class GainReductionMeterComponent final : public LedMeterComponent
{
public:
    explicit GainReductionMeterComponent (VantrelSAudioProcessor&);
    ~GainReductionMeterComponent() override;

    float getShownReductionDb() const noexcept { return getShownValue(); }
    float getHoldReductionDb() const noexcept { return getHoldValue(); }

    static constexpr int holdTicksAfterPeak = 20;
    static constexpr float holdFallPerTick = 0.18f;

private:
    float takeReading() override;
    void settleNearRest (float& shown, float& hold) const override;
    bool isBusy (float shown, float hold) const override;
    float ledUnitsFor (float reductionDb) const override;

    VantrelSAudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GainReductionMeterComponent)
};
