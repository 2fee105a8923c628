#include "dsp/Compressor.h"

#include "dsp/Ballistics.h"
#include "dsp/Decibels.h"
#include "dsp/FastMath.h"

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

double runCompressor (juce::dsp::AudioBlock<double>& block, const CompressorSettings& settings, double& gainDb, double& meterDb,
                      double& peakMeterDb) noexcept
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

    // Below this peak there is nothing to reduce.
    const auto thresholdDb = settings.thresholdDb;
    const auto thresholdGain = decibelsToGain (thresholdDb); // the threshold stops at -60 dB
    const auto slope = settings.slope;

    // The work runs in passes over short stretches so that the detector and the gain
    // computation vectorise; only the ballistics are sample by sample.
    constexpr size_t stretch = 256;
    double work[stretch];

    for (size_t start = 0; start < numSamples; start += stretch)
    {
        const auto n = std::min (stretch, numSamples - start);

        // One stereo-linked detector: the instantaneous peak over all channels.
        std::fill (work, work + n, 0.0);

        for (size_t channel = 0; channel < numChannels; ++channel)
        {
            const auto* samples = block.getChannelPointer (channel) + start;

            for (size_t i = 0; i < n; ++i)
                work[i] = std::max (work[i], std::abs (samples[i]));
        }

        // Hard knee: the reduction the level asks for, in dB.
        for (size_t i = 0; i < n; ++i)
        {
            const auto peak = work[i];
            const auto overDb = fastmath::gainToDecibels (peak) - thresholdDb;
            work[i] = peak > thresholdGain ? overDb * slope : 0.0;
        }

        // Locals, so that the recursion stays in registers.
        auto gain = gainDb, meter = meterDb, peak = peakMeterDb;

        for (size_t i = 0; i < n; ++i)
        {
            const auto target = work[i];
            gain = smoothTowards (gain, target, settings.gainAttack, settings.gainRelease);
            meter = smoothTowards (meter, target, settings.meterAttack, settings.meterRelease);
            peak = std::max (peak, meter);
            work[i] = gain;
        }

        gainDb = gain;
        meterDb = meter;
        peakMeterDb = peak;

        for (size_t i = 0; i < n; ++i)
        {
            const auto factor = fastmath::decibelsToGain (-work[i]);
            work[i] = work[i] < 100.0 ? factor : 0.0;
        }

        for (size_t channel = 0; channel < numChannels; ++channel)
        {
            auto* samples = block.getChannelPointer (channel) + start;

            for (size_t i = 0; i < n; ++i)
                samples[i] *= work[i];
        }
    }

    return meterDb;
}
} // namespace vantrel
