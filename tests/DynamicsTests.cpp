/*
 * Tests the dynamics code: the gate, the compressor and the level meter. Each is driven with
 * constant, stepped or seeded-noise input, and the results are compared with values worked out by
 * hand. The gate tests follow GateChannelState one sample at a time through gateTrace, so that
 * opening, hold and fade can be checked at exact indices. The compressor tests go through
 * runConstant, which sends a two-channel block of opposite-signed constant levels to
 * runCompressor. The last test checks that the multichannel Gate, fed 1000-sample pieces, gives
 * exactly what runGate gives on each whole channel alone.
 */
#include "dsp/Ballistics.h"
#include "dsp/Compressor.h"
#include "dsp/Gate.h"
#include "dsp/LevelMeter.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace vantrel;

namespace
{
// Converts decibels to linear gain, for example -30 dB gives 10^-1.5, about 0.0316.
double dbToGain (double db) { return std::pow (10.0, db / 20.0); }

// Runs the gate one sample at a time so that its state can be followed.
std::vector<GateChannelState> gateTrace (GateChannelState& state, const std::vector<double>& input, const GateSettings& settings)
{
    std::vector<GateChannelState> trace;

    for (auto x : input)
    {
        // The output goes to the local copy x and is dropped, so only the state is kept; trace[i]
        // is the state after input[i].
        runGate (state, &x, 1, settings);
        trace.push_back (state);
    }

    return trace;
}

double runConstant (CompressorSettings settings, double level, size_t numSamples, double& gainDb, double& meterDb, double& peak,
                    double* lastOutput = nullptr)
{
    // The right channel holds the negated level, so a detector that uses magnitude sees the same
    // level on both channels.
    std::vector<double> left (numSamples, level), right (numSamples, -level);
    double* channels[] = { left.data(), right.data() };
    juce::dsp::AudioBlock<double> block (channels, 2, numSamples);
    const auto result = runCompressor (block, settings, gainDb, meterDb, peak);

    // Only the left channel's last sample is reported, after the gain has had the whole block to
    // settle.
    if (lastOutput != nullptr)
        *lastOutput = left.back();

    return result;
}
} // namespace

TEST (Gate, OpensHoldsThenClosesWithItsHysteresis)
{
    const auto rate = 48000.0;
    const auto settings = GateSettings::make (-40.0, rate);
    // 45 ms at 48 kHz is 2160 samples, and the close threshold sits 4 dB under the -40 dB open
    // threshold.
    EXPECT_EQ (settings.holdSamples, 2160);
    EXPECT_NEAR (settings.closeThreshold, dbToGain (-44.0), 1.0e-12);

    // A steady -30 dB tone, then silence.
    const auto tone = dbToGain (-30.0);
    std::vector<double> input (4800, tone);
    // Samples 0 to 4799 carry the tone and samples 4800 to 29999 are zero.
    input.resize (30000, 0.0);

    GateChannelState state;
    const auto trace = gateTrace (state, input, settings);

    EXPECT_TRUE (trace[4799].open);
    EXPECT_NEAR (trace[4799].gain, 1.0, 1.0e-6);

    // The envelope falls from the tone's level with the release factor; the gate stays open
    // while it is above -44 dB, then for the hold time, then fades with the closing factor.
    size_t belowClose = 4800;

    // Finds the first silent sample whose envelope has dropped under the close threshold.
    while (trace[belowClose].envelope >= settings.closeThreshold)
        ++belowClose;

    // Each silent sample multiplies the envelope by envelopeRelease, so it takes
    // ceil(log(close/start)/log(release)) samples to fall under the threshold. Sample 4800 already
    // holds one step, hence the -1, and the tolerance of one covers rounding at the boundary.
    const auto expectedBelow = 4800
                               + static_cast<size_t> (std::ceil (std::log (settings.closeThreshold / trace[4799].envelope)
                                                                 / std::log (settings.envelopeRelease)))
                               - 1;
    EXPECT_NEAR (static_cast<double> (belowClose), static_cast<double> (expectedBelow), 1.0);

    // The hold counts from the first sample under the threshold, so the gate is still open at
    // closesAt - 1 and shut at closesAt.
    const auto closesAt = belowClose + static_cast<size_t> (settings.holdSamples);
    EXPECT_TRUE (trace[closesAt - 1].open);
    EXPECT_NEAR (trace[closesAt - 1].gain, 1.0, 1.0e-6);
    EXPECT_FALSE (trace[closesAt].open);

    const auto fadeStart = trace[closesAt - 1].gain;
    // While closing, the gain is multiplied by gainClosing on each sample, so after 100 samples it
    // is fadeStart times gainClosing^100.
    EXPECT_NEAR (trace[closesAt].gain, fadeStart * settings.gainClosing, 1.0e-12);
    EXPECT_NEAR (trace[closesAt + 99].gain, fadeStart * std::pow (settings.gainClosing, 100.0), 1.0e-12);
}

TEST (Gate, SeedsFromTheBlockPeak)
{
    const auto settings = GateSettings::make (-40.0, 48000.0);

    GateChannelState loud;
    // A peak of 0.5, about -6 dB, is above -40 dB, so the gate starts open at full gain with the
    // full hold ahead of it.
    seedGate (loud, 0.5, settings);
    EXPECT_TRUE (loud.open);
    EXPECT_EQ (loud.gain, 1.0);
    EXPECT_EQ (loud.holdSamplesLeft, settings.holdSamples);

    GateChannelState silent;
    seedGate (silent, 0.0, settings);
    EXPECT_FALSE (silent.open);
    EXPECT_EQ (silent.gain, 0.0);

    // A seeded-open gate passes a loud block untouched from its first sample.
    std::vector<double> samples (64, 0.5);
    // The gain is already 1, so the block passes unchanged from its first sample with no fade-in.
    runGate (loud, samples.data(), samples.size(), settings);
    EXPECT_EQ (samples.front(), 0.5);
    EXPECT_EQ (samples.back(), 0.5);
}

TEST (Gate, HoldsForFortyFiveMillisecondsOfTheHostRateRoundedToEven)
{
    // 45 ms at 44.1 kHz is 1984.5 samples: rounding takes the half-way value to the even 1984.
    for (const auto& [rate, hold] :
         { std::pair { 44100.0, 1984 }, std::pair { 48000.0, 2160 }, std::pair { 96000.0, 4320 }, std::pair { 22050.0, 992 } })
        EXPECT_EQ (GateSettings::make (-40.0, rate).holdSamples, hold) << rate;
}

TEST (Gate, ThresholdsAtMinusTwoHundredDecibelsAreSilence)
{
    // An 8 Hz rate shrinks the hold to one sample, and the close threshold, 4 dB under -196, comes
    // out as exactly zero.
    const auto settings = GateSettings::make (-196.0, 8.0);
    EXPECT_GT (settings.openThreshold, 0.0);
    EXPECT_EQ (settings.closeThreshold, 0.0);
    EXPECT_EQ (settings.holdSamples, 1);
}

TEST (Compressor, StaysInactiveNearItsNeutralSettings)
{
    for (const auto& [threshold, ratio] : { std::pair { -0.04, 4.0 }, std::pair { -20.0, 1.005 } })
    {
        // With a 0.9 input (about -0.9 dB), the -0.04 dB threshold is never crossed, and a 1.005
        // ratio counts as neutral. Both cases must clear the nonzero starting state and leave the
        // audio untouched.
        const auto settings = CompressorSettings::make (threshold, ratio, 10.0, 100.0, 384000.0);
        double gainDb = 5.0, meterDb = 5.0, peak = 1.0, last = 0.0;
        EXPECT_EQ (runConstant (settings, 0.9, 256, gainDb, meterDb, peak, &last), 0.0);
        EXPECT_EQ (gainDb, 0.0);
        EXPECT_EQ (meterDb, 0.0);
        EXPECT_EQ (peak, 0.0);
        EXPECT_EQ (last, 0.9);
    }
}

TEST (Compressor, ReducesByTheRatioAboveTheThreshold)
{
    // -8 dB against a -20 dB threshold at 4:1 asks for (-8 + 20) * 0.75 = 9 dB of reduction.
    const auto settings = CompressorSettings::make (-20.0, 4.0, 1.0, 50.0, 384000.0);
    double gainDb = 0.0, meterDb = 0.0, peak = 0.0, last = 0.0;
    // 384000 samples is one second at this rate, long enough to settle, so the output is -8 - 9 =
    // -17 dB.
    const auto meter = runConstant (settings, dbToGain (-8.0), 384000, gainDb, meterDb, peak, &last);

    EXPECT_NEAR (gainDb, 9.0, 1.0e-6);
    EXPECT_NEAR (meter, 9.0, 1.0e-6);
    EXPECT_NEAR (peak, 9.0, 1.0e-6);
    EXPECT_NEAR (juce::Decibels::gainToDecibels (last), -17.0, 1.0e-5);
}

TEST (Compressor, AnInfiniteRatioHoldsTheLevelAtTheThreshold)
{
    const auto settings = CompressorSettings::make (-20.0, 21.0, 1.0, 50.0, 384000.0);
    // A ratio of 21 gives a slope of 1, so the whole excess is removed and -3 dB in comes out at
    // -20 dB.
    EXPECT_EQ (settings.slope, 1.0);

    double gainDb = 0.0, meterDb = 0.0, peak = 0.0, last = 0.0;
    runConstant (settings, dbToGain (-3.0), 384000, gainDb, meterDb, peak, &last);
    EXPECT_NEAR (juce::Decibels::gainToDecibels (last), -20.0, 1.0e-5);
}

TEST (Compressor, ZeroAttackMovesTheMeterAtOnceButNotTheGain)
{
    const auto rate = 384000.0;
    const auto settings = CompressorSettings::make (-20.0, 4.0, 0.0, 50.0, rate);
    // A zero attack time gives the meter a factor of 0, which is an instant jump, while the gain
    // keeps a nonzero attack factor.
    EXPECT_EQ (settings.meterAttack, 0.0);
    EXPECT_NEAR (settings.gainAttack, smoothingFactor (0.35, rate), 1.0e-15);

    double gainDb = 0.0, meterDb = 0.0, peak = 0.0;
    // After one sample the meter holds the full 9 dB target, and the gain has moved only the
    // fraction 1 - gainAttack of the way.
    runConstant (settings, dbToGain (-8.0), 1, gainDb, meterDb, peak);
    EXPECT_NEAR (meterDb, 9.0, 1.0e-9);
    EXPECT_NEAR (gainDb, 9.0 * (1.0 - settings.gainAttack), 1.0e-9);
}

TEST (LevelMeter, RisesAtOnceAndFallsWithItsTimeConstant)
{
    // After 0 dB, a silent 512-sample block at 48 kHz (meter rate 8x) leaves about -1.18 dB.
    EXPECT_NEAR (nextMeterLevelDb (0.0, peakToDecibels (0.0), 512, 384000.0), -1.18, 0.01);
    // A higher reading replaces the old level at once.
    EXPECT_EQ (nextMeterLevelDb (-60.0, -6.0, 512, 384000.0), -6.0);
    // A fall that lands within a hair of the floor ends exactly at -160.
    EXPECT_EQ (nextMeterLevelDb (-159.9995, -160.0, 512, 384000.0), -160.0);

    EXPECT_EQ (peakToDecibels (0.0), -160.0);
    EXPECT_NEAR (peakToDecibels (0.5), -6.0206, 1.0e-4);
    // An infinite peak is capped at 400 dB.
    EXPECT_EQ (peakToDecibels (std::numeric_limits<double>::infinity()), 400.0);
}

TEST (Gate, BothChannelsAtOnceGiveExactlyWhatEachGivesAlone)
{
    // Bursts at different levels and times on each channel, so that the two lanes open, hold and
    // close at different moments.
    const auto settings = GateSettings::make (-36.0, 48000.0);
    std::vector<double> left (60000), right (60000);
    // The fixed seed makes the bursts the same on every run.
    std::mt19937 random (11);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);

    for (size_t i = 0; i < left.size(); ++i)
    {
        // Left switches between 0.3 and 0.004 every 7000 samples, and right is 0.002 for one
        // 11000-sample stretch in three and 0.5 otherwise.
        left[i] = noise (random) * ((i / 7000) % 2 == 0 ? 0.3 : 0.004);
        right[i] = noise (random) * ((i / 11000) % 3 == 0 ? 0.002 : 0.5);
    }

    std::array<GateChannelState, 2> alone {};
    auto expectedLeft = left, expectedRight = right;
    runGate (alone[0], expectedLeft.data(), expectedLeft.size(), settings);
    runGate (alone[1], expectedRight.data(), expectedRight.size(), settings);

    Gate gate;
    gate.prepare (2);
    // Both lanes are seeded from silent peaks; equality below shows this start behaves like the
    // default-constructed states in alone.
    gate.seed ({ 0.0, 0.0 }, settings);
    double* channels[] = { left.data(), right.data() };

    // In pieces, as the chain runs it.
    for (size_t start = 0; start < left.size(); start += 1000)
    {
        // Each piece covers samples start to start+999 of both channels, so state has to carry
        // across all 60 calls.
        juce::dsp::AudioBlock<double> piece (channels, 2, start, 1000);
        gate.process (piece, settings);
    }

    // The comparison is exact, with no tolerance.
    EXPECT_EQ (left, expectedLeft);
    EXPECT_EQ (right, expectedRight);
}
