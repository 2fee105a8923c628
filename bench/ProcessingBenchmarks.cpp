#include "ParameterIds.h"
#include "PluginProcessor.h"
#include "dsp/OversamplerFactory.h"

#include <benchmark/benchmark.h>

#include <random>

namespace
{
constexpr double sampleRate = 48000.0;

void setParameter (VantrelSAudioProcessor& processor, const char* id, float value)
{
    auto* p = processor.parameters.getParameter (id);
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}

template <typename SampleType>
juce::AudioBuffer<SampleType> makeNoise (int numSamples, double amplitude)
{
    juce::AudioBuffer<SampleType> buffer (2, numSamples);
    std::mt19937 random (1);
    std::uniform_real_distribution<double> distribution (-amplitude, amplitude);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, static_cast<SampleType> (distribution (random)));

    return buffer;
}

// Nanoseconds per sample frame, and the share of one core that real-time 48 kHz audio takes.
void reportCost (benchmark::State& state, int blockSize)
{
    const auto frames = static_cast<double> (state.iterations()) * blockSize;
    using benchmark::Counter;
    state.counters["ns_per_sample"] = Counter (frames * 1.0e-9, Counter::kIsRate | Counter::kInvert);
    state.counters["core_pct"] = Counter (frames / sampleRate / 100.0, Counter::kIsRate | Counter::kInvert);
}

enum class Setup
{
    defaults,
    everythingOn
};

template <typename SampleType>
void processStereo (benchmark::State& state, Setup setup, double amplitude)
{
    const auto blockSize = static_cast<int> (state.range (0));
    VantrelSAudioProcessor processor;

    if (setup == Setup::everythingOn)
    {
        using namespace ParameterIds;
        const std::pair<const char*, float> settings[] = {
            { driveEnabled, 1.0f },    { driveAmount, 12.0f },    { spread, 150.0f },    { lowShelfGain, 3.0f },
            { lowMidGain, -2.0f },     { presenceGain, 4.0f },    { airGain, 2.0f },     { hpfEnabled, 1.0f },
            { hpfFreq, 80.0f },        { lpfEnabled, 1.0f },      { lpfFreq, 16000.0f }, { gateEnabled, 1.0f },
            { gateThreshold, -60.0f }, { compThreshold, -20.0f }, { compRatio, 4.0f },
        };

        for (const auto& [id, value] : settings)
            setParameter (processor, id, value);
    }

    processor.setProcessingPrecision (std::is_same_v<SampleType, double> ? juce::AudioProcessor::doublePrecision
                                                                         : juce::AudioProcessor::singlePrecision);
    processor.prepareToPlay (sampleRate, blockSize);
    const auto source = makeNoise<SampleType> (blockSize, amplitude);
    juce::AudioBuffer<SampleType> buffer (2, blockSize);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        buffer.makeCopyOf (source, true);
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    reportCost (state, blockSize);
}

void processFloat (benchmark::State& state, Setup setup, double amplitude) { processStereo<float> (state, setup, amplitude); }
void processDouble (benchmark::State& state, Setup setup, double amplitude) { processStereo<double> (state, setup, amplitude); }

// The floor the design sets: both oversamplers up and down with nothing in between.
void oversamplingFloor (benchmark::State& state)
{
    const auto blockSize = static_cast<int> (state.range (0));
    auto drive = vantrel::createIirOversampler (2, blockSize, 2);
    auto dynamics = vantrel::createIirOversampler (2, blockSize, 3);
    auto buffer = makeNoise<double> (blockSize, 0.5);
    juce::dsp::AudioBlock<double> block (buffer);

    for (auto _ : state)
    {
        drive->processSamplesUp (block);
        drive->processSamplesDown (block);
        dynamics->processSamplesUp (block);
        dynamics->processSamplesDown (block);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    reportCost (state, blockSize);
}
} // namespace

BENCHMARK (oversamplingFloor)->Arg (256)->Arg (512);
BENCHMARK_CAPTURE (processFloat, defaults_float, Setup::defaults, 0.5)->Arg (256)->Arg (512);
BENCHMARK_CAPTURE (processDouble, defaults_double, Setup::defaults, 0.5)->Arg (256)->Arg (512);
BENCHMARK_CAPTURE (processFloat, everything_on_float, Setup::everythingOn, 0.5)->Arg (256)->Arg (512);
BENCHMARK_CAPTURE (processDouble, everything_on_double, Setup::everythingOn, 0.5)->Arg (256)->Arg (512);
BENCHMARK_CAPTURE (processDouble, everything_on_silence, Setup::everythingOn, 0.0)->Arg (512);
