/*
 * Checks the fast exp, log and tanh against the standard library over dense sweeps. It then checks
 * that a drive curve and the whole compressor, both built on them, stay within 1e-7 of versions
 * written with the exact functions. worstError walks evenly spaced points across a range and
 * returns the largest absolute or relative error.
 */
#include "dsp/Ballistics.h"
#include "dsp/Compressor.h"
#include "dsp/FastMath.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace fm = vantrel::fastmath;

namespace
{
// Dense sweeps over each function's working range, with the worst error seen.
template <typename Fast, typename Exact>
double worstError (double from, double to, int steps, Fast fast, Exact exact, bool relative)
{
    double worst = 0.0;

    for (int i = 0; i <= steps; ++i)
    {
        // Gives steps + 1 points, including both ends.
        const auto x = from + (to - from) * i / steps;
        const auto reference = exact (x);
        const auto error = std::abs (fast (x) - reference);
        // Relative error is used where values span many orders of magnitude.
        worst = std::max (worst, relative ? error / std::abs (reference) : error);
    }

    return worst;
}
} // namespace

TEST (FastMath, MatchesTheLibraryFunctions)
{
    // Covers nearly the whole range where exp stays finite and nonzero, so only relative error
    // means anything here.
    EXPECT_LT (worstError (
                   -708.0, 709.0, 200000, fm::exp, [] (double x) { return std::exp (x); }, true),
               1.0e-14);
    // log crosses zero at 1, so this lower range uses absolute error, and the range above 4 uses
    // relative error.
    EXPECT_LT (worstError (
                   1.0e-12, 4.0, 200000, fm::log, [] (double x) { return std::log (x); }, false),
               1.0e-14);
    EXPECT_LT (worstError (
                   4.0, 1.0e12, 200000, fm::log, [] (double x) { return std::log (x); }, true),
               1.0e-14);
    EXPECT_LT (worstError (
                   -40.0, 40.0, 400000, fm::tanh, [] (double x) { return std::tanh (x); }, false),
               1.0e-14);
    // Large inputs saturate to exactly ±1.
    EXPECT_EQ (fm::tanh (1.0e6), 1.0);
    EXPECT_EQ (fm::tanh (-1.0e6), -1.0);
    // Inputs below -708 are clamped to -708 instead of underflowing.
    EXPECT_EQ (fm::exp (-1000.0), fm::exp (-708.0));
}

TEST (FastMath, DriveCurveStaysWithinTenToTheMinusSevenOfTheExactOne)
{
    for (const auto amount : { 0.0, 6.5, 24.0 })
    {
        // Dividing by tanh(k) scales the curve so that ±1 maps to ±1 for every amount.
        const auto k = 1.0 + 0.09 * amount;
        const auto fast = [k] (double x) { return fm::tanh (k * x) / std::tanh (k); };
        const auto exact = [k] (double x) { return std::tanh (k * x) / std::tanh (k); };
        EXPECT_LT (worstError (-4.0, 4.0, 100000, fast, exact, false), 1.0e-7) << amount;
    }
}

TEST (FastMath, CompressorStaysWithinTenToTheMinusSevenOfTheExactOne)
{
    // The straightforward form of the same compressor, with the C library's functions.
    const auto exactCompressor = [] (std::vector<double>& left, std::vector<double>& right, const vantrel::CompressorSettings& s)
    {
        double gainDb = 0.0, meterDb = 0.0;

        for (size_t i = 0; i < left.size(); ++i)
        {
            // The louder channel sets the level, floored at 1e-12 in gain and at -160 dB.
            const auto peak = std::max (std::abs (left[i]), std::abs (right[i]));
            const auto levelDb = std::max (20.0 * std::log10 (std::max (peak, 1.0e-12)), -160.0);
            // The target reduction is the excess over the threshold times the slope, and zero
            // below the threshold.
            const auto target = std::max (levelDb - s.thresholdDb, 0.0) * s.slope;
            gainDb = vantrel::smoothTowards (gainDb, target, s.gainAttack, s.gainRelease);
            meterDb = vantrel::smoothTowards (meterDb, target, s.meterAttack, s.meterRelease);
            // Beyond 100 dB of reduction the gain is taken as exactly zero.
            const auto gain = gainDb < 100.0 ? std::pow (10.0, -gainDb / 20.0) : 0.0;
            left[i] *= gain;
            right[i] *= gain;
        }

        return meterDb;
    };

    std::mt19937 random (7);
    std::uniform_real_distribution<double> fullScale (-1.0, 1.0);

    for (const auto& [threshold, ratio] : { std::pair { -20.0, 4.0 }, std::pair { -60.0, 21.0 }, std::pair { -6.0, 1.5 } })
    {
        // Zero attack lets the meter jump straight to each target, while the gain still smooths.
        const auto settings = vantrel::CompressorSettings::make (threshold, ratio, 0.0, 30.0, 384000.0);
        std::vector<double> left (20000), right (20000);

        for (size_t i = 0; i < left.size(); ++i)
        {
            // Bursts and gaps, so the gain both attacks and releases.
            const auto envelope = (i / 2000) % 2 == 0 ? 1.0 : 0.01;
            left[i] = fullScale (random) * envelope;
            right[i] = fullScale (random) * envelope;
        }

        auto exactLeft = left, exactRight = right;
        const auto exactMeter = exactCompressor (exactLeft, exactRight, settings);

        double* channels[] = { left.data(), right.data() };
        juce::dsp::AudioBlock<double> block (channels, 2, left.size());
        double gainDb = 0.0, meterDb = 0.0, peak = 0.0;
        const auto meter = vantrel::runCompressor (block, settings, gainDb, meterDb, peak);

        // runCompressor's return value is compared with the exact form's final meter reading.
        EXPECT_NEAR (meter, exactMeter, 1.0e-7);

        for (size_t i = 0; i < left.size(); ++i)
        {
            ASSERT_NEAR (left[i], exactLeft[i], 1.0e-7) << threshold << " dB, sample " << i;
            ASSERT_NEAR (right[i], exactRight[i], 1.0e-7) << threshold << " dB, sample " << i;
        }
    }
}
