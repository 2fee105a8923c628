#include "ParameterIds.h"
#include "PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <random>

namespace
{
void setParameter (VantrelSAudioProcessor& processor, const char* id, float value)
{
    auto* p = processor.parameters.getParameter (id);
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}

juce::AudioBuffer<float> makeNoise (int numChannels, int numSamples, float amplitude)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    std::mt19937 random (1);
    std::uniform_real_distribution<float> distribution (-amplitude, amplitude);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, distribution (random));

    return buffer;
}

// Stereo blocks at 48 kHz through the whole chain; reports the cost per second of audio.
void processStereo (benchmark::State& state, bool everythingOn, float amplitude)
{
    const auto blockSize = static_cast<int> (state.range (0));
    VantrelSAudioProcessor processor;

    if (everythingOn)
    {
        setParameter (processor, ParameterIds::driveEnabled, 1.0f);
        setParameter (processor, ParameterIds::driveAmount, 12.0f);
        setParameter (processor, ParameterIds::spread, 150.0f);
        setParameter (processor, ParameterIds::lowShelfGain, 3.0f);
        setParameter (processor, ParameterIds::lowMidGain, -2.0f);
        setParameter (processor, ParameterIds::presenceGain, 4.0f);
        setParameter (processor, ParameterIds::airGain, 2.0f);
        setParameter (processor, ParameterIds::hpfEnabled, 1.0f);
        setParameter (processor, ParameterIds::hpfFreq, 80.0f);
        setParameter (processor, ParameterIds::lpfEnabled, 1.0f);
        setParameter (processor, ParameterIds::lpfFreq, 16000.0f);
        setParameter (processor, ParameterIds::gateEnabled, 1.0f);
        setParameter (processor, ParameterIds::gateThreshold, -60.0f);
        setParameter (processor, ParameterIds::compThreshold, -20.0f);
    }

    processor.prepareToPlay (48000.0, blockSize);
    const auto source = makeNoise (2, blockSize, amplitude);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        buffer.makeCopyOf (source, true);
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
    state.counters["realtime_x"] = benchmark::Counter (static_cast<double> (state.iterations() * blockSize) / 48000.0,
                                                       benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK_CAPTURE (processStereo, defaults_noise, false, 0.5f)->Arg (64)->Arg (512)->Arg (4096);
BENCHMARK_CAPTURE (processStereo, all_stages_noise, true, 0.5f)->Arg (512);
BENCHMARK_CAPTURE (processStereo, all_stages_silence, true, 0.0f)->Arg (512);
