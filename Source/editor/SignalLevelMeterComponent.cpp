#include "editor/SignalLevelMeterComponent.h"

#include "PluginProcessor.h"
#include "editor/MeterFace.h"

#include <cmath>

namespace
{
// Anything above this counts as lit: the meter then keeps the fast pace.
constexpr float busyAboveDb = -29.5f;

// A hold this close to the floor is put on it, so a resting meter settles instead of creeping.
constexpr float snapToFloorBelowDb = -29.9f;

constexpr float repaintStepDb = 0.1f;

// LEDs lit for a level: 3 dB each, from the floor up to 0 dB.
float ledUnitsForLevel (float levelDb) noexcept
{
    if (levelDb < SignalLevelMeterComponent::floorDb)
        return 0.0f;

    return (juce::jmin (levelDb, 0.0f) - SignalLevelMeterComponent::floorDb) * 10.0f / -SignalLevelMeterComponent::floorDb;
}
} // namespace

SignalLevelMeterComponent::SignalLevelMeterComponent (VantrelSAudioProcessor& p, const juce::String& captionText, bool output)
    : processor (p)
    , caption (captionText)
    , isOutput (output)
{
}

SignalLevelMeterComponent::~SignalLevelMeterComponent() { stopTimer(); }

void SignalLevelMeterComponent::setActive (bool shouldBeActive)
{
    if (active == shouldBeActive)
        return;

    active = shouldBeActive;

    if (active)
    {
        vantrel::meter_face::setTimerRate (*this, currentTimerHz, vantrel::meter_face::restingTimerHz);
        timerCallback();
        return;
    }

    stopTimer();
    shownLevelDb = floorDb;
    holdLevelDb = floorDb;
    holdTicks = 0;
    currentTimerHz = 0;
    shownLeds = {};
    repaint();
}

void SignalLevelMeterComponent::timerCallback()
{
    if (! active)
    {
        stopTimer();
        currentTimerHz = 0;
        return;
    }

    const auto previousShown = shownLevelDb;
    const auto previousHold = holdLevelDb;

    auto& meter = isOutput ? processor.outputMeter : processor.inputMeter;
    const auto current = meter.levelDb.load();
    // Taking the peak resets it, so every peak since the last tick is seen exactly once.
    const auto peak = meter.peakDb.exchange (-160.0f);

    shownLevelDb = juce::jlimit (floorDb, 0.0f, juce::jmax (peak, current));

    if (shownLevelDb >= holdLevelDb)
    {
        holdLevelDb = shownLevelDb;
        holdTicks = holdTicksAfterPeak;
    }
    else if (holdTicks > 0)
    {
        --holdTicks;
    }
    else
    {
        holdLevelDb += (shownLevelDb - holdLevelDb) * holdFallPerTick;
    }

    if (holdLevelDb < snapToFloorBelowDb)
        holdLevelDb = floorDb;

    const auto busy = holdLevelDb > busyAboveDb || shownLevelDb > busyAboveDb;
    vantrel::meter_face::setTimerRate (*this, currentTimerHz,
                                       busy ? vantrel::meter_face::busyTimerHz : vantrel::meter_face::restingTimerHz);

    if (std::abs (shownLevelDb - previousShown) > repaintStepDb || std::abs (holdLevelDb - previousHold) > repaintStepDb)
        vantrel::meter_face::showReading (*this, stripStyle(), shownLeds, ledUnitsForLevel (shownLevelDb),
                                          ledUnitsForLevel (holdLevelDb));
}

const vantrel::meter_face::StripStyle& SignalLevelMeterComponent::stripStyle() const noexcept
{
    static constexpr vantrel::meter_face::StripStyle inputStyle { 7.0f, 9.5f, 14.0f, 17.0f, 301, 4.0f, 14.0f };
    static constexpr vantrel::meter_face::StripStyle outputStyle { 7.0f, 9.5f, 14.0f, 17.0f, 401, 4.0f, 14.0f };
    return isOutput ? outputStyle : inputStyle;
}

void SignalLevelMeterComponent::paint (juce::Graphics& g)
{
    vantrel::meter_face::paint (g, *this, caption, stripStyle(), shownLeds.lit, shownLeds.hold);
}
