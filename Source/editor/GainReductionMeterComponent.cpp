#include "editor/GainReductionMeterComponent.h"

#include "PluginProcessor.h"
#include "editor/MeterFace.h"

#include <cmath>

namespace
{
// Reductions below this are shown as none, and count as rest.
constexpr float restBelowDb = 0.001f;

// One LED per dB; the strip itself stops at ten.
constexpr vantrel::meter_face::StripStyle stripStyle { 6.0f, 8.0f, 12.0f, 14.0f, 101, 3.0f, 8.0f };
} // namespace

GainReductionMeterComponent::GainReductionMeterComponent (VantrelSAudioProcessor& p)
    : processor (p)
{
}

GainReductionMeterComponent::~GainReductionMeterComponent() { stopTimer(); }

void GainReductionMeterComponent::setActive (bool shouldBeActive)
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
    shownReductionDb = 0.0f;
    holdReductionDb = 0.0f;
    holdTicks = 0;
    currentTimerHz = 0;
    shownLeds = {};
    repaint();
}

void GainReductionMeterComponent::timerCallback()
{
    if (! active)
    {
        stopTimer();
        currentTimerHz = 0;
        return;
    }

    const auto previousShown = shownReductionDb;
    const auto previousHold = holdReductionDb;

    const auto current = processor.gainReductionDb.load();
    // Taking the peak resets it, so every peak since the last tick is seen exactly once.
    const auto peak = processor.gainReductionPeakDb.exchange (0.0f);
    shownReductionDb = juce::jmax (current, peak, 0.0f);

    if (shownReductionDb >= holdReductionDb)
    {
        holdReductionDb = shownReductionDb;
        holdTicks = holdTicksAfterPeak;
    }
    else if (holdTicks > 0)
    {
        --holdTicks;
    }
    else
    {
        holdReductionDb += (shownReductionDb - holdReductionDb) * holdFallPerTick;
    }

    if (shownReductionDb < restBelowDb)
        shownReductionDb = 0.0f;

    if (holdReductionDb < restBelowDb)
        holdReductionDb = 0.0f;

    const auto busy = shownReductionDb > restBelowDb || holdReductionDb > restBelowDb;
    vantrel::meter_face::setTimerRate (*this, currentTimerHz,
                                       busy ? vantrel::meter_face::busyTimerHz : vantrel::meter_face::restingTimerHz);

    if (std::abs (shownReductionDb - previousShown) > restBelowDb || std::abs (holdReductionDb - previousHold) > restBelowDb)
        vantrel::meter_face::showReading (*this, stripStyle, shownLeds, shownReductionDb, holdReductionDb);
}

void GainReductionMeterComponent::paint (juce::Graphics& g)
{
    vantrel::meter_face::paint (g, *this, "GR", stripStyle, shownLeds.lit, shownLeds.hold);
}
