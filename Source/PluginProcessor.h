#pragma once

#include "ParameterTable.h"
#include "dsp/AnalyserFeed.h"
#include "dsp/DryHistory.h"
#include "dsp/Dynamics.h"
#include "dsp/Equaliser.h"
#include "dsp/InputDrive.h"
#include "dsp/LevelMeter.h"
#include "dsp/OutputGain.h"
#include "dsp/PassFilters.h"
#include "dsp/Spread.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

// The plug-in's processor: its parameters, its lifecycle, the block driver that runs the chain of
// stages in Source/dsp, and the values it publishes for the window. It knows nothing of the window;
// the window reads what is published here.
class VantrelSAudioProcessor final : public juce::AudioProcessor
{
public:
    using ParameterSnapshot = vantrel::ParameterSnapshot;
    using LevelMeterState = vantrel::LevelMeterState;

    VantrelSAudioProcessor();
    ~VantrelSAudioProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;

    using AudioProcessor::processBlock;
    using AudioProcessor::processBlockBypassed;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlock (juce::AudioBuffer<double>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<double>&, juce::MidiBuffer&) override;

    bool supportsDoublePrecisionProcessing() const override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override; // defined beside the editor
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    ParameterSnapshot readParameterSnapshot() const;

    int getReportedLatencySamples() const noexcept { return reportedLatencySamples.load(); }

    // A silent block through a chain at rest is not run through it, since that gives silence and
    // changes nothing. Switched off only to prove exactly that, and to measure what it saves.
    void setSkippingSilenceAtRest (bool shouldSkip) noexcept { skipsSilenceAtRest = shouldSkip; }

    // Whether the chain has come to rest with the last block's settings (while no block runs).
    bool hasComeToRest() const noexcept { return hasLastSnapshot && isAtRest (lastSnapshot); }
    int getPreparedBlockSize() const noexcept { return preparedBlockSize; }

    // The state tree's type, and the root tag of the host state.
    static constexpr const char* stateTypeName = "PARAMETERS";

    // Message thread and host threads: the parameter tree and the state properties.
    juce::AudioProcessorValueTreeState parameters;

    // Held by everything that reads or replaces the state tree itself (host state calls, which
    // some hosts make from threads of their own, and the preset library on the message thread),
    // so that one never meets the other half done. Never taken on the audio thread.
    juce::CriticalSection stateLock;

    // Published for the window by the audio thread.
    std::atomic<double> publishedSampleRate { 44100.0 };
    std::atomic<bool> prepared { false };
    std::atomic<bool> shuttingDown { false };
    LevelMeterState inputMeter, outputMeter;         // after the input stage, after the output gain
    std::atomic<float> gainReductionDb { 0.0f };     // the compressor's meter reduction after the last block
    std::atomic<float> gainReductionPeakDb { 0.0f }; // raised by the audio thread, taken by the editor
    vantrel::AnalyserFeed analyserFeed;              // the editor switches it on while the analyser shows

private:
    template <typename SampleType>
    void processHostBlock (juce::AudioBuffer<SampleType>& buffer);
    template <typename SampleType>
    void processHostBlockBypassed (juce::AudioBuffer<SampleType>& buffer);

    bool processInternalBlock (juce::AudioBuffer<double>& buffer);
    bool isAtRest (const ParameterSnapshot& snapshot) const noexcept;
    void passSilence (juce::dsp::AudioBlock<double>& block, const ParameterSnapshot& snapshot) noexcept;
    void updateStages (const vantrel::StageUpdate& update);
    void updateFromSnapshot (const ParameterSnapshot& snapshot);
    void publishGainReduction (const vantrel::GainReduction& reduction) noexcept;
    void resetProcessorHistory();
    void resetChainState() noexcept;
    void releaseChain();

    // Looked up once, so that the audio thread never searches by ID; in the parameter table's order.
    std::array<std::atomic<float>*, vantrel::numParameters> rawParameterValues {};

    // Audio thread (and prepareToPlay while no block runs): the chain, in its order, and its history.
    vantrel::InputDrive inputDrive;
    vantrel::Spread spread;
    vantrel::Equaliser equaliser;
    vantrel::PassFilters passFilters;
    vantrel::Dynamics dynamics;
    vantrel::OutputGain outputGain;
    vantrel::DryHistory dryHistory;
    juce::AudioBuffer<double> conversionBuffer; // a single-precision block in double
    int preparedBlockSize = 0;                  // the largest chunk the chain takes; 0 = not prepared
    ParameterSnapshot lastSnapshot;
    bool hasLastSnapshot = false;
    bool skipsSilenceAtRest = true;

    std::atomic<bool> snapSmoothersPending { false }; // set by a state restore, taken by the next block
    std::atomic<int> reportedLatencySamples { 0 };
    juce::CriticalSection processingLock; // serialises preparation against release and destruction

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantrelSAudioProcessor)
};
