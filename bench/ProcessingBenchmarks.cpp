// What the strip costs, at 48 kHz, against a floor measured in the same run: JUCE's two
// oversamplers (4x and 8x, stereo, double) up- and down-sampling with nothing in between, the
// `juceOversamplers` case. The machines are noisy, so the figures that count are the ratios to that
// floor; scripts/benchmark.sh prints them.
#include "JuceReferenceOversampler.h"
#include "ParameterIds.h"
#include "PluginProcessor.h"

#include "dsp/PolyphaseOversampler.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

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
juce::AudioBuffer<SampleType> makeNoise (int numChannels, int numSamples, double amplitude)
{
    juce::AudioBuffer<SampleType> buffer (numChannels, numSamples);
    std::mt19937 random (1);
    std::uniform_real_distribution<double> distribution (-amplitude, amplitude);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, static_cast<SampleType> (distribution (random)));

    return buffer;
}

// Nanoseconds per sample frame, and the share of one core that real-time 48 kHz audio takes.
void reportCost (benchmark::State& state, double framesPerIteration)
{
    const auto frames = static_cast<double> (state.iterations()) * framesPerIteration;
    using benchmark::Counter;
    state.counters["ns_per_sample"] = Counter (frames * 1.0e-9, Counter::kIsRate | Counter::kInvert);
    state.counters["core_pct"] = Counter (frames / sampleRate / 100.0, Counter::kIsRate | Counter::kInvert);
}

enum class Setup
{
    defaults,
    everythingOn
};

void applySetup (VantrelSAudioProcessor& processor, Setup setup)
{
    if (setup != Setup::everythingOn)
        return;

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

std::unique_ptr<VantrelSAudioProcessor> makeProcessor (Setup setup, int numChannels, bool doublePrecision, int blockSize)
{
    auto processor = std::make_unique<VantrelSAudioProcessor>();
    const auto layout = numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout buses;
    buses.inputBuses.add (layout);
    buses.outputBuses.add (layout);
    processor->setBusesLayout (buses);
    applySetup (*processor, setup);
    processor->setProcessingPrecision (doublePrecision ? juce::AudioProcessor::doublePrecision
                                                       : juce::AudioProcessor::singlePrecision);
    processor->prepareToPlay (sampleRate, blockSize);
    return processor;
}

template <typename SampleType>
void process (benchmark::State& state, Setup setup, double amplitude, int numChannels)
{
    const auto blockSize = static_cast<int> (state.range (0));
    auto processor = makeProcessor (setup, numChannels, std::is_same_v<SampleType, double>, blockSize);
    const auto source = makeNoise<SampleType> (numChannels, blockSize, amplitude);
    juce::AudioBuffer<SampleType> buffer (numChannels, blockSize);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        buffer.makeCopyOf (source, true);
        processor->processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    reportCost (state, blockSize);
}

void stereoFloat (benchmark::State& state, Setup setup) { process<float> (state, setup, 0.5, 2); }
void stereoDouble (benchmark::State& state, Setup setup) { process<double> (state, setup, 0.5, 2); }
void monoDouble (benchmark::State& state, Setup setup) { process<double> (state, setup, 0.5, 1); }

// Digital silence once the chain has come to rest after music: minutes of silence first, so that
// every filter, delay and envelope has decayed to exactly zero.
void silenceAtRest (benchmark::State& state)
{
    const auto blockSize = static_cast<int> (state.range (0));
    auto processor = makeProcessor (Setup::everythingOn, 2, true, blockSize);
    auto music = makeNoise<double> (2, blockSize, 0.5);
    juce::AudioBuffer<double> buffer (2, blockSize);
    juce::MidiBuffer midi;

    for (int block = 0; block < 100; ++block)
    {
        buffer.makeCopyOf (music, true);
        processor->processBlock (buffer, midi);
    }

    for (int block = 0; block < 180 * 48000 / blockSize; ++block)
    {
        buffer.clear();
        processor->processBlock (buffer, midi);
    }

    for (auto _ : state)
    {
        buffer.clear();
        processor->processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    reportCost (state, blockSize);
}

// A session's worth of instances, each with its own block, processed in turn as a host does: the
// cost per instance, with each finding the cache as the others left it.
void sessionOfInstances (benchmark::State& state)
{
    const auto blockSize = static_cast<int> (state.range (0));
    constexpr int numInstances = 64;
    std::vector<std::unique_ptr<VantrelSAudioProcessor>> instances;
    std::vector<juce::AudioBuffer<double>> sources, buffers;

    for (int i = 0; i < numInstances; ++i)
    {
        instances.push_back (makeProcessor (Setup::everythingOn, 2, true, blockSize));
        sources.push_back (makeNoise<double> (2, blockSize, 0.5));
        buffers.emplace_back (2, blockSize);
    }

    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        for (size_t i = 0; i < instances.size(); ++i)
        {
            buffers[i].makeCopyOf (sources[i], true);
            instances[i]->processBlock (buffers[i], midi);
            benchmark::DoNotOptimize (buffers[i].getReadPointer (0));
        }
    }

    reportCost (state, static_cast<double> (blockSize) * numInstances);
}

// The floor: JUCE's two oversamplers, built as the strip's used to be (maximum quality, whole-sample
// latency), up and down with nothing in between.
void juceOversamplers (benchmark::State& state)
{
    const auto blockSize = static_cast<int> (state.range (0));
    auto drive = createJuceReferenceOversampler (2, blockSize, 2);
    auto dynamics = createJuceReferenceOversampler (2, blockSize, 3);
    auto buffer = makeNoise<double> (2, blockSize, 0.5);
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

// The same work through the strip's own oversampler, in the pieces the chain uses.
void ownOversamplers (benchmark::State& state)
{
    const auto blockSize = static_cast<int> (state.range (0));
    constexpr int pieceSize = 128;
    vantrel::PolyphaseOversampler drive, dynamics;
    drive.prepare (2, 2, pieceSize);
    dynamics.prepare (2, 3, pieceSize);
    auto buffer = makeNoise<double> (2, blockSize, 0.5);
    juce::dsp::AudioBlock<double> block (buffer);

    for (auto _ : state)
    {
        for (auto* oversampler : { &drive, &dynamics })
        {
            for (size_t start = 0; start < block.getNumSamples(); start += pieceSize)
            {
                auto piece = block.getSubBlock (start, std::min<size_t> (pieceSize, block.getNumSamples() - start));
                oversampler->processSamplesUp (piece);
                oversampler->processSamplesDown (piece);
            }

            oversampler->snapToZero();
        }

        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    reportCost (state, blockSize);
}

BENCHMARK (ownOversamplers)->Arg (512);

// The heap one prepared instance holds, at 48 kHz with 512-sample blocks.
void instanceMemory (benchmark::State& state)
{
    // Small blocks come from the heap's arenas, large ones are mapped on their own.
    const auto heapInUse = []
    {
        const auto info = mallinfo2();
        return info.uordblks + info.hblkhd;
    };

    const auto before = heapInUse();
    auto processor = makeProcessor (Setup::everythingOn, 2, true, 512);
    const auto after = heapInUse();

    for (auto _ : state)
        benchmark::DoNotOptimize (processor.get());

    state.counters["bytes"] = static_cast<double> (after - before);
}
} // namespace

BENCHMARK (juceOversamplers)->Arg (256)->Arg (512);
BENCHMARK_CAPTURE (stereoFloat, defaults_float, Setup::defaults)->Arg (512);
BENCHMARK_CAPTURE (stereoDouble, defaults_double, Setup::defaults)->Arg (256)->Arg (512);
BENCHMARK_CAPTURE (stereoFloat, everything_on_float, Setup::everythingOn)->Arg (512);
BENCHMARK_CAPTURE (stereoDouble, everything_on_double, Setup::everythingOn)->Arg (256)->Arg (512);
BENCHMARK_CAPTURE (monoDouble, everything_on_mono, Setup::everythingOn)->Arg (512);
BENCHMARK (silenceAtRest)->Arg (512);
BENCHMARK (sessionOfInstances)->Arg (512);
BENCHMARK (instanceMemory)->Iterations (1);
