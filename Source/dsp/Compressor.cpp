#include "dsp/Compressor.h"

#include "dsp/Ballistics.h"
#include "dsp/Decibels.h"
#include "dsp/FastMath.h"
#include "dsp/Gate.h"
#include "dsp/VectorClones.h"

#include <algorithm>
#include <cmath>
#include <optional>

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

namespace
{
// The compressor's work runs in passes over stretches short enough to stay in the cache, so that
// the detector and the gain computation vectorise; only the ballistics go sample by sample.
constexpr size_t stretchLength = 256;

// The two smoothed reductions, the applied one and the meter's, with the meter's peak.
struct ReductionBallistics
{
    double gain, meter, peak;
    double gainAttack, gainRelease, meterAttack, meterRelease;

    double step (double target) noexcept
    {
        gain = smoothTowards (gain, target, gainAttack, gainRelease);
        meter = smoothTowards (meter, target, meterAttack, meterRelease);
        peak = std::max (peak, meter);
        return gain;
    }
};

// The reduction each sample asks for, in dB: one stereo-linked detector (the instantaneous peak
// over the channels) through a hard knee.
// Written once for one channel and once for two, so that each loop vectorises.
template <bool stereo>
VANTREL_ALWAYS_INLINE void computeTargets (const double* left, const double* right, size_t n, const CompressorSettings& settings,
                                           double thresholdGain, double* work) noexcept
{
    const auto thresholdDb = settings.thresholdDb, slope = settings.slope;

    for (size_t i = 0; i < n; ++i)
    {
        auto peak = std::max (0.0, std::abs (left[i]));

        if constexpr (stereo)
            peak = std::max (peak, std::abs (right[i]));

        const auto overDb = fastmath::gainToDecibels (peak) - thresholdDb;
        work[i] = peak > thresholdGain ? overDb * slope : 0.0;
    }
}

template <bool stereo>
VANTREL_ALWAYS_INLINE void applyReduction (double* left, double* right, size_t n, const double* reductionDb) noexcept
{
    for (size_t i = 0; i < n; ++i)
    {
        const auto factor = fastmath::decibelsToGain (-reductionDb[i]);
        const auto gain = reductionDb[i] < 100.0 ? factor : 0.0;
        left[i] *= gain;

        if constexpr (stereo)
            right[i] *= gain;
    }
}

VANTREL_VECTOR_CLONES void computeTargetsMono (const double* left, size_t n, const CompressorSettings& settings,
                                               double thresholdGain, double* work) noexcept
{
    computeTargets<false> (left, nullptr, n, settings, thresholdGain, work);
}

VANTREL_VECTOR_CLONES void computeTargetsStereo (const double* left, const double* right, size_t n,
                                                 const CompressorSettings& settings, double thresholdGain, double* work) noexcept
{
    computeTargets<true> (left, right, n, settings, thresholdGain, work);
}

VANTREL_VECTOR_CLONES void applyReductionMono (double* left, size_t n, const double* reductionDb) noexcept
{
    applyReduction<false> (left, nullptr, n, reductionDb);
}

VANTREL_VECTOR_CLONES void applyReductionStereo (double* left, double* right, size_t n, const double* reductionDb) noexcept
{
    applyReduction<true> (left, right, n, reductionDb);
}

// Gates (when a gate is given) and compresses the block. The gate runs one stretch ahead of the
// compressor's ballistics, in the same loop, so that the two recursions overlap.
double gateAndCompress (juce::dsp::AudioBlock<double>& block, const CompressorSettings& settings, double& gainDb, double& meterDb,
                        double& peakMeterDb, GateSteps* gateToRun) noexcept
{
    // A copy of the gate's state whose address nothing else knows, so that it stays in registers
    // while the samples are written.
    std::optional<GateSteps> localGate;

    if (gateToRun != nullptr)
        localGate.emplace (*gateToRun);

    auto* gate = localGate ? &*localGate : nullptr;
    const auto finishGate = [&]
    {
        if (gateToRun != nullptr)
            *gateToRun = *localGate;
    };
    peakMeterDb = 0.0;
    auto* left = block.getChannelPointer (0);
    auto* right = block.getNumChannels() > 1 ? block.getChannelPointer (1) : nullptr;
    const auto numSamples = block.getNumSamples();

    const auto gateStretch = [&] (size_t start, size_t length)
    {
        for (size_t i = start; i < start + length; ++i)
        {
            const auto gated = gate->step (StereoPair::of (left[i], right != nullptr ? right[i] : 0.0));
            left[i] = gated.left();

            if (right != nullptr)
                right[i] = gated.right();
        }
    };

    if (! settings.active)
    {
        if (gate != nullptr)
            gateStretch (0, numSamples);

        finishGate();
        gainDb = 0.0;
        meterDb = 0.0;
        return 0.0;
    }

    // Below this peak there is nothing to reduce.
    const auto thresholdGain = decibelsToGain (settings.thresholdDb); // the threshold stops at -60 dB
    ReductionBallistics ballistics {
        gainDb, meterDb, 0.0, settings.gainAttack, settings.gainRelease, settings.meterAttack, settings.meterRelease
    };
    double work[stretchLength];

    if (gate != nullptr)
        gateStretch (0, std::min (stretchLength, numSamples));

    for (size_t start = 0; start < numSamples; start += stretchLength)
    {
        const auto n = std::min (stretchLength, numSamples - start);
        if (right != nullptr)
            computeTargetsStereo (left + start, right + start, n, settings, thresholdGain, work);
        else
            computeTargetsMono (left + start, n, settings, thresholdGain, work);

        const auto next = start + stretchLength;
        const auto nextLength = gate != nullptr && next < numSamples ? std::min (stretchLength, numSamples - next) : 0;

        for (size_t i = 0; i < nextLength; ++i)
        {
            work[i] = ballistics.step (work[i]);
            const auto at = next + i;
            const auto gated = gate->step (StereoPair::of (left[at], right != nullptr ? right[at] : 0.0));
            left[at] = gated.left();

            if (right != nullptr)
                right[at] = gated.right();
        }

        for (size_t i = nextLength; i < n; ++i)
            work[i] = ballistics.step (work[i]);

        if (right != nullptr)
            applyReductionStereo (left + start, right + start, n, work);
        else
            applyReductionMono (left + start, n, work);
    }

    finishGate();
    gainDb = ballistics.gain;
    meterDb = ballistics.meter;
    peakMeterDb = ballistics.peak;
    return meterDb;
}
} // namespace

double runCompressor (juce::dsp::AudioBlock<double>& block, const CompressorSettings& settings, double& gainDb, double& meterDb,
                      double& peakMeterDb) noexcept
{
    return gateAndCompress (block, settings, gainDb, meterDb, peakMeterDb, nullptr);
}

GainReduction Compressor::process (juce::dsp::AudioBlock<double>& block, const CompressorSettings& settings,
                                   GateSteps* gate) noexcept
{
    GainReduction reduction;
    reduction.db = gateAndCompress (block, settings, gainDb, meterDb, reduction.peakDb, gate);
    return reduction;
}
} // namespace vantrel
