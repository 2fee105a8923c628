#include "Compressor.h"

#include "Ballistics.h"

#include <algorithm>
#include <cmath>

namespace vantrel
{
CompressorSettings CompressorSettings::make (double thresholdDb, double ratio, double attackMs, double releaseMs,
                                             double sampleRate) noexcept
{
    CompressorSettings s;
    s.active = thresholdDb < -0.05 && ratio > 1.01;

    if (! s.active)
        return s;

    const auto rate = std::max (sampleRate, 1.0);
    const auto attack = std::max (attackMs, 0.0);
    const auto release = std::max (releaseMs, 0.0);

    s.thresholdDb = thresholdDb;
    s.slope = ratio < 20.5 ? 1.0 - 1.0 / std::max (ratio, 1.0) : 1.0;

    // The applied gain never moves faster than 0.35 ms / 2 ms so it cannot distort; the meter
    // may jump instantly.
    s.gainAttack = smoothingFactor (std::max (attack, 0.35), rate);
    s.gainRelease = smoothingFactor (std::max (release, 2.0), rate);
    s.meterAttack = attack > 0.0 ? smoothingFactor (attack, rate) : 0.0;
    s.meterRelease = smoothingFactor (std::max (release, 20.0), rate);
    return s;
}

double runCompressor (juce::dsp::AudioBlock<double>& block, const CompressorSettings& settings, double& gainDb,
                      double& meterDb, double& peakMeterDb) noexcept
{
    peakMeterDb = 0.0;

    if (! settings.active)
    {
        gainDb = 0.0;
        meterDb = 0.0;
        return 0.0;
    }

    const auto numChannels = block.getNumChannels();
    const auto numSamples = block.getNumSamples();

    for (size_t i = 0; i < numSamples; ++i)
    {
        double peak = 0.0;

        for (size_t channel = 0; channel < numChannels; ++channel)
            peak = std::max (peak, std::abs (block.getChannelPointer (channel)[i]));

        const auto levelDb = std::max (20.0 * std::log10 (std::max (peak, 1.0e-12)), -160.0);
        const auto target = std::max (levelDb - settings.thresholdDb, 0.0) * settings.slope;

        gainDb = smoothTowards (gainDb, target, settings.gainAttack, settings.gainRelease);
        meterDb = smoothTowards (meterDb, target, settings.meterAttack, settings.meterRelease);
        peakMeterDb = std::max (peakMeterDb, meterDb);

        const auto gain = gainDb < 100.0 ? std::pow (10.0, -gainDb / 20.0) : 0.0;

        for (size_t channel = 0; channel < numChannels; ++channel)
            block.getChannelPointer (channel)[i] *= gain;
    }

    return meterDb;
}
} // namespace vantrel
