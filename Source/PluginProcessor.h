#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include "dsp/Gate.h"

#include <array>
#include <atomic>
#include <memory>
#include <vector>

class VantrelSAudioProcessor final : public juce::AudioProcessor
{
public:
    // The per-block copy of every parameter value; a block never sees a parameter change halfway.
    struct ParameterSnapshot
    {
        double inputGain = 0.0;
        bool driveEnabled = false;
        double driveAmount = 0.0;
        double spread = 100.0;
        double lowShelfFreq = 80.0;
        double lowShelfGain = 0.0;
        double lowMidFreq = 420.0;
        double lowMidGain = 0.0;
        double presenceFreq = 2500.0;
        double presenceGain = 0.0;
        double airFreq = 12000.0;
        double airGain = 0.0;
        double gateThreshold = 0.0;
        bool gateEnabled = false;
        double compThreshold = 0.0;
        double compRatio = 4.0;
        double compAttack = 20.0;
        double compRelease = 120.0;
        bool hpfEnabled = false;
        double hpfFreq = 20.0;
        bool lpfEnabled = false;
        double lpfFreq = 20000.0;
        double outputGain = 0.0;
    };

    // A level meter handed from the audio thread to the editor, in dB from -160.
    struct LevelMeterState
    {
        double smoothedDb = -160.0;             // audio thread only
        std::atomic<float> levelDb { -160.0f }; // published level
        std::atomic<float> peakDb { -160.0f };  // raised by the audio thread, taken by the editor

        void reset() noexcept;
    };

    using GateChannelState = vantrel::GateChannelState;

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

    juce::AudioProcessorEditor* createEditor() override;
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

    // The state tree's type, and the root tag of the host state.
    static constexpr const char* stateTypeName = "PARAMETERS";

    // Message thread and host threads: the parameter tree and the state properties.
    juce::AudioProcessorValueTreeState parameters;

    // Held by everything that reads or replaces the state tree itself (host state calls, which
    // some hosts make from threads of their own, and the preset library on the message thread),
    // so that one never meets the other half done. Never taken on the audio thread.
    juce::CriticalSection stateLock;

private:
    // Raw parameter values, looked up once so that the audio thread never searches by ID.
    struct RawParameterValues
    {
        std::array<std::atomic<float>*, 19> numbers {};
        std::array<std::atomic<float>*, 4> switches {};
    };

    template <typename SampleType>
    void processHostBlock (juce::AudioBuffer<SampleType>& buffer);
    template <typename SampleType>
    void processHostBlockBypassed (juce::AudioBuffer<SampleType>& buffer);
    template <typename SampleType>
    void captureDryInput (const juce::AudioBuffer<SampleType>& buffer, int numChannels);

    bool processInternalBlock (juce::AudioBuffer<double>& buffer);
    void updateFromSnapshot (const ParameterSnapshot& snapshot);
    void jumpSmoothersTo (const ParameterSnapshot& snapshot);
    void updateEq (const ParameterSnapshot& snapshot, bool force);
    void setPassFilterCutoffs (const ParameterSnapshot& snapshot, bool force);
    void resetProcessorHistory();
    void resetChainState();
    bool silenceNonFiniteSamples (juce::dsp::AudioBlock<double>& block);
    void releaseChain();

    void applyInputAndDrive (juce::dsp::AudioBlock<double>& block, bool driveEnabled);
    void applySpread (juce::dsp::AudioBlock<double>& block);
    void applyEq (const juce::dsp::ProcessContextReplacing<double>& context, const ParameterSnapshot& snapshot);
    void processGate (juce::dsp::AudioBlock<double>& block, const ParameterSnapshot& snapshot);
    double processCompressor (juce::dsp::AudioBlock<double>& block, const ParameterSnapshot& snapshot,
                              double& peakMeterReduction);
    double applyOutputGain (juce::dsp::AudioBlock<double>& block);
    void publishLevelMeter (LevelMeterState& meter, double peak, int numSamples);
    void publishGainReduction (double reductionDb, double peakReductionDb);
    void pushAnalyserSamples (const juce::AudioBuffer<double>& source, int numSamples);

    using EqBand = juce::dsp::ProcessorDuplicator<juce::dsp::IIR::Filter<double>, juce::dsp::IIR::Coefficients<double>>;
    using Smoother = juce::SmoothedValue<double, juce::ValueSmoothingTypes::Linear>;

    RawParameterValues rawValues;

    // Audio thread (and prepareToPlay while no block runs): the chain and its history.
    EqBand lowShelfFilter, lowMidFilter, presenceFilter, airFilter;
    juce::dsp::LinkwitzRileyFilter<double> highPassFilter, lowPassFilter;
    Smoother inputGainSmoother, driveSmoother, outputGainSmoother, spreadSmoother;
    std::unique_ptr<juce::dsp::Oversampling<double>> driveOversampler, dynamicsOversampler;
    juce::AudioBuffer<double> conversionBuffer;
    juce::AudioBuffer<double> spreadDelayBuffer;
    juce::AudioBuffer<double> dryDelayBuffer;
    juce::AudioBuffer<double> analyserCopyBuffer;
    std::vector<GateChannelState> gateChannelStates;
    int spreadDelayWritePosition = 0;
    int dryDelayWritePosition = 0;
    int spreadDelaySamples = 1;
    int preparedBlockSize = 0;
    ParameterSnapshot lastSnapshot;
    bool hasLastSnapshot = false;

public:
    // Hand-off to the editor and between threads.
    std::atomic<double> publishedSampleRate { 44100.0 };

private:
    double baseSampleRate = 44100.0;
    double driveSampleRate = 44100.0;
    double dynamicsSampleRate = 44100.0;

public:
    std::atomic<bool> prepared { false };
    std::atomic<bool> shuttingDown { false };
    std::atomic<bool> analyserActive { false }; // written by the editor while the analyser shows

private:
    std::atomic<bool> snapSmoothersPending { false }; // set by a state restore, taken by the next block
    std::atomic<int> reportedLatencySamples { 0 };
    double compressorGainDb = 0.0;
    double compressorMeterDb = 0.0;

public:
    std::atomic<float> gainReductionDb { 0.0f };
    std::atomic<float> gainReductionPeakDb { 0.0f }; // raised by the audio thread, taken by the editor
    LevelMeterState inputMeter, outputMeter;

private:
    bool gateSeeded = false;
    juce::CriticalSection processingLock; // serialises preparation against release and destruction

public:
    static constexpr int analyserFifoSize = 32768;
    juce::AbstractFifo analyserFifo { analyserFifoSize };
    std::vector<float> analyserBuffer = std::vector<float> (static_cast<size_t> (analyserFifoSize), 0.0f);

    int getReportedLatencySamples() const noexcept { return reportedLatencySamples.load(); }
    int getPreparedBlockSize() const noexcept { return preparedBlockSize; }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantrelSAudioProcessor)
};
