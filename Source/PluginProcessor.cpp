#include "PluginProcessor.h"

#include "ParameterState.h"
#include "XmlInput.h"
#include "dsp/BlockPeak.h"

#include <algorithm>

namespace
{
// Typical host blocks run in one pass without preparing again.
constexpr int minimumPreparedBlockSize = 8192;

// The chain works a block in pieces this long, so that the oversampled signal between the stages
// stays in the processor's first-level cache; every stage comes out as if it had run the whole
// block at once.
constexpr int pieceSize = 128;

template <typename Function>
void forEachPiece (juce::dsp::AudioBlock<double>& block, Function&& function)
{
    for (size_t start = 0; start < block.getNumSamples(); start += pieceSize)
    {
        auto piece = block.getSubBlock (start, std::min<size_t> (pieceSize, block.getNumSamples() - start));
        function (piece);
    }
}

bool isSilent (const juce::dsp::AudioBlock<double>& block) noexcept
{
    for (size_t channel = 0; channel < block.getNumChannels(); ++channel)
    {
        const auto* samples = block.getChannelPointer (channel);

        if (! std::all_of (samples, samples + block.getNumSamples(), [] (double x) { return x == 0.0; }))
            return false;
    }

    return true;
}

// Makes the output channels match the bus layout: a mono input feeds both sides of a stereo
// output, and outputs without an input are silent.
template <typename SampleType>
void preparePassthroughLayout (juce::AudioBuffer<SampleType>& buffer, int numInputs, int numOutputs)
{
    const auto limit = std::min (buffer.getNumChannels(), numOutputs);

    if (numInputs == 1 && numOutputs >= 2 && buffer.getNumChannels() >= 2)
    {
        buffer.copyFrom (1, 0, buffer, 0, 0, buffer.getNumSamples());

        for (int channel = 2; channel < limit; ++channel)
            buffer.clear (channel, 0, buffer.getNumSamples());

        return;
    }

    for (int channel = numInputs; channel < limit; ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());
}
} // namespace

//==============================================================================
VantrelSAudioProcessor::VantrelSAudioProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , parameters (*this, nullptr, stateTypeName, createParameterLayout())
{
    for (size_t i = 0; i < vantrel::numParameters; ++i)
        rawParameterValues[i] = parameters.getRawParameterValue (vantrel::parameterTable[i].id);
}

VantrelSAudioProcessor::~VantrelSAudioProcessor()
{
    shuttingDown = true;
    releaseChain();
}

juce::AudioProcessorValueTreeState::ParameterLayout VantrelSAudioProcessor::createParameterLayout()
{
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> layout;

    for (const auto& row : vantrel::parameterTable)
        layout.push_back (row.createParameter());

    return { layout.begin(), layout.end() };
}

//==============================================================================
const juce::String VantrelSAudioProcessor::getName() const { return "Vantrel S"; }
bool VantrelSAudioProcessor::supportsDoublePrecisionProcessing() const { return true; }
double VantrelSAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool VantrelSAudioProcessor::acceptsMidi() const { return false; }
bool VantrelSAudioProcessor::producesMidi() const { return false; }
bool VantrelSAudioProcessor::isMidiEffect() const { return false; }
bool VantrelSAudioProcessor::hasEditor() const { return true; }
int VantrelSAudioProcessor::getNumPrograms() { return 1; }
int VantrelSAudioProcessor::getCurrentProgram() { return 0; }
void VantrelSAudioProcessor::setCurrentProgram (int) {}
const juce::String VantrelSAudioProcessor::getProgramName (int) { return {}; }
void VantrelSAudioProcessor::changeProgramName (int, const juce::String&) {}

bool VantrelSAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto input = layouts.getMainInputChannelSet();
    const auto output = layouts.getMainOutputChannelSet();

    if (output != mono && output != stereo)
        return false;

    if (input != mono && input != stereo)
        return false;

    return ! (input == stereo && output == mono);
}

//==============================================================================
void VantrelSAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    const juce::ScopedLock lock (processingLock);
    prepared = false;

    const auto rate = sampleRate > 0.0 ? sampleRate : 44100.0;
    const auto chunkSize = std::max (maximumExpectedSamplesPerBlock, minimumPreparedBlockSize);
    const auto numChannels = getTotalNumOutputChannels() >= 2 ? 2 : 1;

    publishedSampleRate = rate;
    preparedBlockSize = chunkSize;

    inputDrive.prepare (rate, pieceSize, numChannels);
    dynamics.prepare (rate, pieceSize, numChannels);

    const auto latency = std::max (0, inputDrive.getLatencySamples() + dynamics.getLatencySamples());
    reportedLatencySamples = latency;
    setLatencySamples (latency);

    spread.prepare (rate);
    equaliser.prepare (rate);
    passFilters.prepare (rate);
    outputGain.prepare (rate);
    dryHistory.prepare (numChannels, latency + chunkSize + 1);

    if (conversionBuffer.getNumChannels() != numChannels || conversionBuffer.getNumSamples() != chunkSize)
        conversionBuffer.setSize (numChannels, chunkSize);

    // Everything starts on the current values, without ramps.
    const auto snapshot = readParameterSnapshot();
    updateStages ({ snapshot, nullptr, true });
    lastSnapshot = snapshot;
    hasLastSnapshot = true;

    resetProcessorHistory();

    snapSmoothersPending = false;
    prepared = true;
}

void VantrelSAudioProcessor::releaseResources() { releaseChain(); }

// Release and destruction never wait for a preparation in progress: they stop the chain at once
// and clear its history only when the lock is free.
void VantrelSAudioProcessor::releaseChain()
{
    prepared = false;
    gainReductionDb = 0.0f;
    gainReductionPeakDb = 0.0f;

    const juce::ScopedTryLock lock (processingLock);

    if (! lock.isLocked())
        return;

    preparedBlockSize = 0;
    resetProcessorHistory();
    hasLastSnapshot = false;
}

void VantrelSAudioProcessor::resetProcessorHistory()
{
    resetChainState();
    dryHistory.reset();

    gainReductionDb = 0.0f;
    gainReductionPeakDb = 0.0f;
    inputMeter.reset();
    outputMeter.reset();
    analyserFeed.requestReset();
}

// Clears what the signal itself leaves behind in the chain: filter and oversampler memories,
// the spread delay line, the dynamics' envelopes.
void VantrelSAudioProcessor::resetChainState() noexcept
{
    inputDrive.reset();
    spread.reset();
    equaliser.reset();
    passFilters.reset();
    dynamics.reset();
}

//==============================================================================
VantrelSAudioProcessor::ParameterSnapshot VantrelSAudioProcessor::readParameterSnapshot() const
{
    ParameterSnapshot snapshot;

    for (size_t i = 0; i < vantrel::numParameters; ++i)
        vantrel::parameterTable[i].copyInto (snapshot, rawParameterValues[i]->load());

    return snapshot;
}

void VantrelSAudioProcessor::updateStages (const vantrel::StageUpdate& update)
{
    inputDrive.update (update);
    spread.update (update);
    equaliser.update (update);
    passFilters.update (update);
    outputGain.update (update);
}

void VantrelSAudioProcessor::updateFromSnapshot (const ParameterSnapshot& snapshot)
{
    // A restored state takes effect at once instead of gliding to the new values.
    updateStages ({ snapshot, hasLastSnapshot ? &lastSnapshot : nullptr, snapSmoothersPending.exchange (false) });
    lastSnapshot = snapshot;
    hasLastSnapshot = true;
}

//==============================================================================
void VantrelSAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) { processHostBlock (buffer); }

void VantrelSAudioProcessor::processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&) { processHostBlock (buffer); }

void VantrelSAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processHostBlockBypassed (buffer);
}

void VantrelSAudioProcessor::processBlockBypassed (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&)
{
    processHostBlockBypassed (buffer);
}

template <typename SampleType>
void VantrelSAudioProcessor::processHostBlock (juce::AudioBuffer<SampleType>& buffer)
{
    const juce::ScopedNoDenormals noDenormals;
    const auto numOutputs = getTotalNumOutputChannels();
    preparePassthroughLayout (buffer, getTotalNumInputChannels(), numOutputs);

    const auto numSamples = buffer.getNumSamples();

    if (numOutputs <= 0 || numSamples <= 0 || buffer.getNumChannels() <= 0 || ! prepared.load() || shuttingDown.load()
        || preparedBlockSize <= 0)
        return;

    constexpr auto isDouble = std::is_same_v<SampleType, double>;

    // Single-precision blocks run through the double conversion buffer; double blocks in place.
    const auto numChannels = isDouble ? std::min ({ dryHistory.getNumChannels(), numOutputs, buffer.getNumChannels() })
                                      : std::min (conversionBuffer.getNumChannels(), buffer.getNumChannels());

    if (numChannels < 1)
        return;

    dryHistory.record (buffer, numChannels);

    for (int start = 0; start < numSamples;)
    {
        const auto chunkLength = std::min (numSamples - start, preparedBlockSize);

        if constexpr (isDouble)
        {
            juce::AudioBuffer<double> chunk (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, chunkLength);

            if (! processInternalBlock (chunk))
                return;
        }
        else
        {
            for (int channel = 0; channel < numChannels; ++channel)
            {
                const auto* source = buffer.getReadPointer (channel, start);
                auto* destination = conversionBuffer.getWritePointer (channel);
                std::transform (source, source + chunkLength, destination, [] (float x) { return static_cast<double> (x); });
            }

            juce::AudioBuffer<double> chunk (conversionBuffer.getArrayOfWritePointers(), numChannels, chunkLength);

            if (! processInternalBlock (chunk))
                return;

            for (int channel = 0; channel < numChannels; ++channel)
            {
                const auto* source = conversionBuffer.getReadPointer (channel);
                auto* destination = buffer.getWritePointer (channel, start);
                std::transform (source, source + chunkLength, destination, [] (double x) { return static_cast<float> (x); });
            }
        }

        start += chunkLength;
    }
}

template <typename SampleType>
void VantrelSAudioProcessor::processHostBlockBypassed (juce::AudioBuffer<SampleType>& buffer)
{
    const juce::ScopedNoDenormals noDenormals;
    const auto numOutputs = getTotalNumOutputChannels();
    preparePassthroughLayout (buffer, getTotalNumInputChannels(), numOutputs);

    if (buffer.getNumSamples() <= 0 || buffer.getNumChannels() <= 0 || numOutputs <= 0 || ! prepared.load()
        || shuttingDown.load())
        return;

    dryHistory.delay (buffer, numOutputs, reportedLatencySamples.load());
}

//==============================================================================
// The chain, one stage after another: those at the host's rate and at four times it first, then
// the dynamics at eight times it and the output gain, each over the block in pieces.
bool VantrelSAudioProcessor::processInternalBlock (juce::AudioBuffer<double>& buffer)
{
    const auto numSamples = buffer.getNumSamples();

    if (! prepared.load() || shuttingDown.load() || preparedBlockSize <= 0 || numSamples > preparedBlockSize)
        return false;

    // The snapshot is recorded even for a block that is refused below.
    const auto snapshot = readParameterSnapshot();
    updateFromSnapshot (snapshot);

    const auto numChannels = std::min (getTotalNumOutputChannels() >= 2 ? 2 : 1, buffer.getNumChannels());

    if (numChannels <= 0 || ! spread.isPrepared())
        return false;

    juce::dsp::AudioBlock<double> block (buffer.getArrayOfWritePointers(), static_cast<size_t> (numChannels),
                                         static_cast<size_t> (numSamples));
    const auto meterRate = dynamics.getOversampledRate();

    if (skipsSilenceAtRest && isAtRest (snapshot) && isSilent (block))
    {
        passSilence (block, snapshot);
        return true;
    }

    inputDrive.beginBlock();
    spread.beginBlock();
    analyserFeed.beginBlock (numSamples);
    auto inputPeak = 0.0;

    forEachPiece (block,
                  [&] (juce::dsp::AudioBlock<double>& piece)
                  {
                      inputDrive.process (piece, snapshot.driveEnabled);
                      inputPeak = std::max (inputPeak, vantrel::peakMagnitude (piece));
                      spread.process (piece);
                      equaliser.process (piece, snapshot);
                      analyserFeed.pushPiece (piece);
                      passFilters.process (piece, snapshot);
                  });

    inputDrive.endBlock();
    equaliser.endBlock();
    passFilters.endBlock();
    inputMeter.publish (inputPeak, numSamples, meterRate);

    dynamics.beginBlock (block, snapshot);
    auto outputPeak = 0.0;

    forEachPiece (block,
                  [&] (juce::dsp::AudioBlock<double>& piece)
                  {
                      dynamics.process (piece);
                      outputPeak = std::max (outputPeak, outputGain.process (piece));
                  });

    publishGainReduction (dynamics.endBlock());

    // A NaN or infinity, from the host or from a filter it poisoned, would otherwise stay in the
    // chain's memories for good: silence those samples and start the chain afresh.
    if (vantrel::OutputGain::silenceNonFiniteSamples (block))
    {
        resetChainState();
        outputPeak = vantrel::peakMagnitude (block);
    }

    outputMeter.publish (outputPeak, numSamples, meterRate);
    return true;
}

// Whether silence through the chain gives silence and leaves every stage as it was: no ramp runs,
// and every filter, delay and envelope in use holds exactly zero.
bool VantrelSAudioProcessor::isAtRest (const ParameterSnapshot& snapshot) const noexcept
{
    return inputDrive.isAtRest() && spread.isAtRest() && equaliser.isAtRest (snapshot) && passFilters.isAtRest (snapshot)
           && dynamics.isAtRest (snapshot) && outputGain.isAtRest();
}

// A silent block through a chain at rest: the output is silence and only what is published moves
// on, as the chain itself would have had it.
void VantrelSAudioProcessor::passSilence (juce::dsp::AudioBlock<double>& block, const ParameterSnapshot& snapshot) noexcept
{
    const auto numSamples = static_cast<int> (block.getNumSamples());
    const auto meterRate = dynamics.getOversampledRate();

    block.clear();
    inputMeter.publish (0.0, numSamples, meterRate);
    analyserFeed.push (block);
    dynamics.passSilence (snapshot);
    publishGainReduction ({});
    outputMeter.publish (0.0, numSamples, meterRate);
}

void VantrelSAudioProcessor::publishGainReduction (const vantrel::GainReduction& reduction) noexcept
{
    gainReductionDb.exchange (static_cast<float> (reduction.db));
    vantrel::raiseToAtLeast (gainReductionPeakDb, static_cast<float> (reduction.peakDb));
}

//==============================================================================
void VantrelSAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto state = [this]
    {
        const juce::ScopedLock lock (stateLock);
        return parameters.copyState();
    }();

    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void VantrelSAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = vantrel::readStateXml (data, sizeInBytes);

    if (xml == nullptr || ! xml->hasTagName (stateTypeName))
        return;

    auto state = juce::ValueTree::fromXml (*xml);

    if (! state.isValid())
        return;

    vantrel::sanitiseParameterState (state);
    const juce::ScopedLock lock (stateLock);

    // Set on both sides of the replacement so that a block running in between leaves the
    // request pending for the first block that sees the new values.
    snapSmoothersPending = true;
    parameters.replaceState (state);
    snapSmoothersPending = true;
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new VantrelSAudioProcessor(); }
