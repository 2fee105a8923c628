#include "editor/SignalLevelMeterComponent.h"

#include "PluginProcessor.h"

namespace
{
// Anything above this counts as lit: the meter then keeps the fast pace.
constexpr float busyAboveDb = -29.5f;

// A hold this close to the floor is put on it, so a resting meter settles instead of creeping.
constexpr float snapToFloorBelowDb = -29.9f;

constexpr float repaintStepDb = 0.1f;

// The two meters differ only in the grain of their LEDs.
constexpr LedMeterComponent::StripStyle inputStyle { 7.0f, 9.5f, 14.0f, 17.0f, 301, 4.0f, 14.0f };
constexpr LedMeterComponent::StripStyle outputStyle { 7.0f, 9.5f, 14.0f, 17.0f, 401, 4.0f, 14.0f };
} // namespace

SignalLevelMeterComponent::SignalLevelMeterComponent (VantrelSAudioProcessor& p, const juce::String& captionText, bool output)
    : LedMeterComponent (captionText, output ? outputStyle : inputStyle,
                         { floorDb, holdTicksAfterPeak, holdFallPerTick, repaintStepDb })
    , processor (p)
    , isOutput (output)
{
}

SignalLevelMeterComponent::~SignalLevelMeterComponent() = default;

float SignalLevelMeterComponent::takeReading()
{
    auto& meter = isOutput ? processor.outputMeter : processor.inputMeter;
    const auto current = meter.levelDb.load();
    const auto peak = meter.peakDb.exchange (-160.0f);
    return juce::jlimit (floorDb, 0.0f, juce::jmax (peak, current));
}

void SignalLevelMeterComponent::settleNearRest (float&, float& hold) const
{
    if (hold < snapToFloorBelowDb)
        hold = floorDb;
}

bool SignalLevelMeterComponent::isBusy (float shown, float hold) const { return hold > busyAboveDb || shown > busyAboveDb; }

// 3 dB per LED, from the floor up to 0 dB.
float SignalLevelMeterComponent::ledUnitsFor (float levelDb) const
{
    if (levelDb < floorDb)
        return 0.0f;

    return (juce::jmin (levelDb, 0.0f) - floorDb) * 10.0f / -floorDb;
}
