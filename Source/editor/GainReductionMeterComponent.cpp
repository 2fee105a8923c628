#include "editor/GainReductionMeterComponent.h"

#include "PluginProcessor.h"

namespace
{
// Reductions below this are shown as none, count as rest and are not worth a repaint.
constexpr float restBelowDb = 0.001f;

constexpr LedMeterComponent::StripStyle stripStyle { 6.0f, 8.0f, 12.0f, 14.0f, 101, 3.0f, 8.0f };
} // namespace

GainReductionMeterComponent::GainReductionMeterComponent (VantrelSAudioProcessor& p)
    : LedMeterComponent ("GR", stripStyle, { 0.0f, holdTicksAfterPeak, holdFallPerTick, restBelowDb })
    , processor (p)
{
}

GainReductionMeterComponent::~GainReductionMeterComponent() = default;

float GainReductionMeterComponent::takeReading()
{
    const auto current = processor.gainReductionDb.load();
    const auto peak = processor.gainReductionPeakDb.exchange (0.0f);
    return juce::jmax (current, peak, 0.0f);
}

void GainReductionMeterComponent::settleNearRest (float& shown, float& hold) const
{
    if (shown < restBelowDb)
        shown = 0.0f;

    if (hold < restBelowDb)
        hold = 0.0f;
}

bool GainReductionMeterComponent::isBusy (float shown, float hold) const { return shown > restBelowDb || hold > restBelowDb; }

// One LED per dB; the strip itself stops at ten.
float GainReductionMeterComponent::ledUnitsFor (float reductionDb) const { return reductionDb; }
