#include "ParameterIds.h"
#include "TestHelpers.h"

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

using namespace testing_helpers;
namespace ids = ParameterIds;

namespace
{
const char* precisionName (size_t sampleSize) { return sampleSize == sizeof (float) ? "float" : "double"; }

// The first sample that is not finite, is subnormal, or lies beyond the bound; empty if none.
template <typename SampleType>
std::string firstBadSample (const juce::AudioBuffer<SampleType>& buffer, double bound = std::numeric_limits<double>::max())
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto value = buffer.getSample (channel, i);

            if (! std::isfinite (value) || std::fpclassify (value) == FP_SUBNORMAL
                || std::abs (static_cast<double> (value)) > bound)
            {
                std::ostringstream text;
                text << "channel " << channel << ", sample " << i << ": " << static_cast<double> (value);
                return text.str();
            }
        }
    }

    return {};
}

// Every stage switched on and doing something. The gate is optional: closed, it hides the tails
// of every stage before it.
void switchEverythingOn (VantrelSAudioProcessor& processor, bool gate)
{
    const std::pair<const char*, float> settings[] = {
        { ids::inputGain, 6.0f },       { ids::driveEnabled, 1.0f },    { ids::driveAmount, 12.0f },
        { ids::spread, 160.0f },        { ids::lowShelfGain, 6.0f },    { ids::lowMidGain, -4.0f },
        { ids::presenceGain, 5.0f },    { ids::airGain, 8.0f },         { ids::gateEnabled, gate ? 1.0f : 0.0f },
        { ids::gateThreshold, -50.0f }, { ids::compThreshold, -30.0f }, { ids::compRatio, 8.0f },
        { ids::compAttack, 1.0f },      { ids::compRelease, 300.0f },   { ids::hpfEnabled, 1.0f },
        { ids::hpfFreq, 30.0f },        { ids::lpfEnabled, 1.0f },      { ids::lpfFreq, 15000.0f },
        { ids::outputGain, 6.0f },
    };

    for (const auto& [id, value] : settings)
        setParameter (processor, id, value);
}

//==============================================================================
// Every parameter at the ends of its range, at every common rate.

const double allRates[] = { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 };

// A parameter at one end of its range, on the host's normalised scale.
struct End
{
    const char* id;
    float normalised;
};

constexpr float bottom = 0.0f, top = 1.0f, defaults = -1.0f;

struct Corner
{
    const char* name;
    float everyOther; // where the parameters not listed sit: bottom, top, or their defaults
    std::vector<End> ends;
};

const Corner corners[] = {
    { "EveryMinimum", bottom, {} },
    { "EveryMinimumSwitchesOn",
      bottom,
      { { ids::driveEnabled, top }, { ids::gateEnabled, top }, { ids::hpfEnabled, top }, { ids::lpfEnabled, top } } },
    { "EveryMaximum", top, {} },
    { "EveryMaximumDriveOff", top, { { ids::driveEnabled, bottom } } },
    { "HottestDriveIntoHardestCompressor",
      defaults,
      { { ids::inputGain, top },
        { ids::driveEnabled, top },
        { ids::driveAmount, top },
        { ids::spread, top },
        { ids::compThreshold, bottom },
        { ids::compRatio, top },
        { ids::compAttack, bottom },
        { ids::compRelease, bottom },
        { ids::gateEnabled, top },
        { ids::gateThreshold, bottom },
        { ids::hpfEnabled, top },
        { ids::hpfFreq, bottom },
        { ids::lpfEnabled, top },
        { ids::lpfFreq, top },
        { ids::outputGain, top } } },
    { "FiltersCrossedAtTheFarEnds",
      defaults,
      { { ids::inputGain, top },
        { ids::hpfEnabled, top },
        { ids::hpfFreq, top },
        { ids::lpfEnabled, top },
        { ids::lpfFreq, bottom },
        { ids::lowShelfFreq, bottom },
        { ids::lowShelfGain, top },
        { ids::airFreq, top },
        { ids::airGain, top },
        { ids::compThreshold, bottom },
        { ids::compAttack, bottom },
        { ids::compRelease, bottom },
        { ids::outputGain, top } } },
    { "EveryBoostAtTheBottomOfItsBand",
      defaults,
      { { ids::inputGain, top },
        { ids::spread, top },
        { ids::lowShelfFreq, bottom },
        { ids::lowShelfGain, top },
        { ids::lowMidFreq, bottom },
        { ids::lowMidGain, top },
        { ids::presenceFreq, bottom },
        { ids::presenceGain, top },
        { ids::airFreq, bottom },
        { ids::airGain, top },
        { ids::outputGain, top } } },
};

void applyCorner (VantrelSAudioProcessor& processor, const Corner& corner)
{
    if (corner.everyOther != defaults)
        for (auto* p : processor.getParameters())
            p->setValueNotifyingHost (corner.everyOther);

    for (const auto& end : corner.ends)
        parameter (processor, end.id).setValueNotifyingHost (end.normalised);
}

enum class Signal
{
    loudNoise,
    fullScaleSquare,
    dc,
    silence
};

const char* nameOf (Signal signal)
{
    switch (signal)
    {
        case Signal::loudNoise:
            return "loud noise";
        case Signal::fullScaleSquare:
            return "full-scale square";
        case Signal::dc:
            return "DC";
        case Signal::silence:
            return "silence";
    }

    return "";
}

template <typename SampleType>
juce::AudioBuffer<SampleType> makeSignal (Signal signal, int numSamples, double sampleRate)
{
    // Full-scale noise; the other signals overwrite it.
    auto buffer = makeNoise<SampleType> (2, numSamples, 7, 1.0);

    for (int channel = 0; channel < 2; ++channel)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            // Opposite signs on the two sides make the side signal full scale too.
            const auto sign = channel == 0 ? SampleType (1) : SampleType (-1);
            const auto squareHigh = static_cast<long long> (std::floor (200.0 * i / sampleRate)) % 2 == 0; // 100 Hz

            switch (signal)
            {
                case Signal::loudNoise:
                    break;
                case Signal::fullScaleSquare:
                    buffer.setSample (channel, i, squareHigh ? sign : -sign);
                    break;
                case Signal::dc:
                    buffer.setSample (channel, i, sign);
                    break;
                case Signal::silence:
                    buffer.setSample (channel, i, SampleType (0));
                    break;
            }
        }
    }

    return buffer;
}

// The largest steady gain the chain can apply to a full-scale input is about +84 dB: +24 dB of
// input gain, +3.5 dB from the spread (the side at full width plus half the delayed mid, 1.5x),
// two equaliser bands boosting the same frequency by +18 dB each (a shelf meets the peak next to
// it, or the two peaks meet at 1 kHz), a little more from the shelf skirts, and +18 dB of output
// gain: about 15000. Ten times that leaves room for the overshoot of the filters on square waves
// and steps. A stage that went unstable crosses it within milliseconds, long before its output
// would turn into infinities (which the chain silences).
constexpr double outputBound = 1.5e5;

struct ExtremeCase
{
    const Corner* corner;
    double sampleRate;
};

std::string extremeCaseName (const ::testing::TestParamInfo<ExtremeCase>& info)
{
    return std::string (info.param.corner->name) + "At" + std::to_string (static_cast<int> (info.param.sampleRate));
}

[[maybe_unused]] void PrintTo (const ExtremeCase& c, std::ostream* os)
{
    *os << c.corner->name << " at " << c.sampleRate << " Hz";
}

std::vector<ExtremeCase> extremeCases()
{
    std::vector<ExtremeCase> cases;

    for (const auto& corner : corners)
        for (const auto rate : allRates)
            cases.push_back ({ &corner, rate });

    return cases;
}

class ExtremeSettings : public ::testing::TestWithParam<ExtremeCase>
{
protected:
    // A fresh processor takes each signal in turn, 150 ms of each, in 512-sample blocks.
    template <typename SampleType>
    void runEverySignal()
    {
        const auto& [corner, rate] = GetParam();
        auto processor = makeProcessor();
        applyCorner (*processor, *corner);
        processor->prepareToPlay (rate, 512);

        const auto length = static_cast<int> (0.15 * rate);

        for (const auto signal : { Signal::loudNoise, Signal::fullScaleSquare, Signal::dc, Signal::silence })
        {
            auto buffer = makeSignal<SampleType> (signal, length, rate);
            processInBlocks (*processor, buffer, 512);

            const auto bad = firstBadSample (buffer, outputBound);
            EXPECT_TRUE (bad.empty()) << nameOf (signal) << " in " << precisionName (sizeof (SampleType)) << ": " << bad;

            // Nothing keeps ringing on its own: silence after the loud signals dies away.
            if (signal == Signal::silence)
            {
                const auto third = length / 3;

                for (int channel = 0; channel < 2; ++channel)
                    EXPECT_LE (buffer.getMagnitude (channel, 2 * third, third), buffer.getMagnitude (channel, 0, third))
                        << precisionName (sizeof (SampleType)) << ", channel " << channel;
            }
        }
    }
};
} // namespace

TEST_P (ExtremeSettings, KeepEveryOutputSampleFiniteNormalAndBounded)
{
    runEverySignal<float>();
    runEverySignal<double>();
}

INSTANTIATE_TEST_SUITE_P (Corners, ExtremeSettings, ::testing::ValuesIn (extremeCases()), extremeCaseName);

//==============================================================================
// Non-finite samples from the host, with every stage on, in both precisions.

namespace
{
enum class Poison
{
    nan,
    positiveInfinity,
    negativeInfinity
};

enum class Arrival
{
    firstSampleAfterPrepare, // the very first sample the chain ever sees
    middleOfALoudRun,        // one sample, after a second of full-scale noise
    runAcrossABlockBoundary, // the last 100 samples of one block and the first 100 of the next
};

struct NonFiniteCase
{
    const char* name;
    Poison poison;
    Arrival arrival;
};

const NonFiniteCase nonFiniteCases[] = {
    { "NanFirst", Poison::nan, Arrival::firstSampleAfterPrepare },
    { "PlusInfinityFirst", Poison::positiveInfinity, Arrival::firstSampleAfterPrepare },
    { "MinusInfinityFirst", Poison::negativeInfinity, Arrival::firstSampleAfterPrepare },
    { "NanInALoudRun", Poison::nan, Arrival::middleOfALoudRun },
    { "PlusInfinityInALoudRun", Poison::positiveInfinity, Arrival::middleOfALoudRun },
    { "MinusInfinityInALoudRun", Poison::negativeInfinity, Arrival::middleOfALoudRun },
    { "NanAcrossBlocks", Poison::nan, Arrival::runAcrossABlockBoundary },
    { "MinusInfinityAcrossBlocks", Poison::negativeInfinity, Arrival::runAcrossABlockBoundary },
};

std::string nonFiniteCaseName (const ::testing::TestParamInfo<NonFiniteCase>& info) { return info.param.name; }

[[maybe_unused]] void PrintTo (const NonFiniteCase& c, std::ostream* os) { *os << c.name; }

template <typename SampleType>
SampleType poisonValue (Poison poison)
{
    switch (poison)
    {
        case Poison::nan:
            return std::numeric_limits<SampleType>::quiet_NaN();
        case Poison::positiveInfinity:
            return std::numeric_limits<SampleType>::infinity();
        case Poison::negativeInfinity:
            return -std::numeric_limits<SampleType>::infinity();
    }

    return SampleType (0);
}

class NonFiniteInput : public ::testing::TestWithParam<NonFiniteCase>
{
protected:
    static constexpr int blockSize = 512;

    static std::unique_ptr<VantrelSAudioProcessor> makeBusyProcessor()
    {
        auto processor = makeProcessor();
        switchEverythingOn (*processor, true);
        processor->prepareToPlay (48000.0, blockSize);
        return processor;
    }

    // The poisoned blocks come out finite, and the next block is exactly what a newly prepared
    // chain makes of it: nothing of the poison stays behind.
    template <typename SampleType>
    void run()
    {
        const auto& c = GetParam();
        SCOPED_TRACE (precisionName (sizeof (SampleType)));
        auto poisoned = makeBusyProcessor();
        const auto poison = poisonValue<SampleType> (c.poison);

        if (c.arrival == Arrival::middleOfALoudRun)
        {
            auto loud = makeNoise<SampleType> (2, 48000, 11, 1.0);
            processInBlocks (*poisoned, loud, blockSize);
        }

        std::vector<juce::AudioBuffer<SampleType>> broken;

        for (int b = 0; b < (c.arrival == Arrival::runAcrossABlockBoundary ? 2 : 1); ++b)
            broken.push_back (makeNoise<SampleType> (2, blockSize, 12u + static_cast<unsigned> (b), 1.0));

        switch (c.arrival)
        {
            case Arrival::firstSampleAfterPrepare:
                broken[0].setSample (0, 0, poison);
                break;
            case Arrival::middleOfALoudRun:
                broken[0].setSample (1, blockSize / 2, poison);
                break;
            case Arrival::runAcrossABlockBoundary:
                for (int i = 0; i < 100; ++i)
                {
                    broken[0].setSample (i % 2, blockSize - 1 - i, poison);
                    broken[1].setSample (i % 2, i, poison);
                }
                break;
        }

        for (auto& block : broken)
        {
            process (*poisoned, block);
            const auto bad = firstBadSample (block);
            EXPECT_TRUE (bad.empty()) << bad;
        }

        auto fresh = makeBusyProcessor();
        auto next = makeNoise<SampleType> (2, blockSize, 20, 1.0);
        auto expected = next;
        process (*poisoned, next);
        process (*fresh, expected);

        EXPECT_TRUE (firstBadSample (next).empty());
        EXPECT_TRUE (buffersEqual (next, expected));
        EXPECT_GT (next.getMagnitude (0, blockSize), SampleType (0));
        EXPECT_TRUE (std::isfinite (poisoned->outputMeter.levelDb.load()));
        EXPECT_TRUE (std::isfinite (poisoned->gainReductionDb.load()));
    }
};
} // namespace

TEST_P (NonFiniteInput, IsSilencedAndLeavesNothingBehind)
{
    run<float>();
    run<double>();
}

INSTANTIATE_TEST_SUITE_P (Arrivals, NonFiniteInput, ::testing::ValuesIn (nonFiniteCases), nonFiniteCaseName);

//==============================================================================
// Minutes of exact silence after a loud burst.

namespace
{
struct SilenceCase
{
    const char* name;
    bool doublePrecision;
    bool gate;
};

// Float output with the gate closing over everything; double output with the gate off, so that
// what reaches the output is the tails of the filters and oversamplers themselves.
const SilenceCase silenceCases[] = {
    { "FloatEverythingOn", false, true },
    { "DoubleEverythingButTheGate", true, false },
};

std::string silenceCaseName (const ::testing::TestParamInfo<SilenceCase>& info) { return info.param.name; }

[[maybe_unused]] void PrintTo (const SilenceCase& c, std::ostream* os) { *os << c.name; }

class MinutesOfSilence : public ::testing::TestWithParam<SilenceCase>
{
protected:
    template <typename SampleType>
    void run()
    {
        constexpr double rate = 48000.0;
        constexpr int blockSize = 512;
        constexpr int minutes = 3;

        auto processor = makeProcessor();
        switchEverythingOn (*processor, GetParam().gate);
        processor->prepareToPlay (rate, blockSize);
        processor->analyserFeed.setActive (true);

        auto burst = makeNoise<SampleType> (2, static_cast<int> (rate), 3, 1.0);
        processInBlocks (*processor, burst, blockSize);
        ASSERT_GT (burst.getMagnitude (0, burst.getNumSamples()), SampleType (0.1));

        // JUCE's filters and oversamplers snap their state to zero once it falls below 1e-8, so
        // silence in becomes exact silence out within a fraction of a second. From ten seconds on,
        // anything but zero would be a stage that keeps ringing or adds an offset of its own.
        const auto blocksToZero = static_cast<int> (10.0 * rate) / blockSize;
        const auto numBlocks = static_cast<int> (minutes * 60.0 * rate) / blockSize;
        juce::AudioBuffer<SampleType> block (2, blockSize);

        for (int b = 0; b < numBlocks; ++b)
        {
            block.clear();
            process (*processor, block);

            const auto bad = firstBadSample (block, b < blocksToZero ? std::numeric_limits<double>::max() : 0.0);
            ASSERT_TRUE (bad.empty()) << "block " << b << " (" << b * blockSize / rate << " s into the silence), " << bad;
        }

        // The meters have fallen to their floor and the compressor has let go.
        EXPECT_EQ (processor->outputMeter.levelDb.load(), -160.0f);
        EXPECT_EQ (processor->inputMeter.levelDb.load(), -160.0f);
        EXPECT_EQ (processor->gainReductionDb.load(), 0.0f);
    }
};
} // namespace

TEST_P (MinutesOfSilence, StayFiniteNormalAndDecayToExactZero)
{
    if (GetParam().doublePrecision)
        run<double>();
    else
        run<float>();
}

INSTANTIATE_TEST_SUITE_P (Precisions, MinutesOfSilence, ::testing::ValuesIn (silenceCases), silenceCaseName);
