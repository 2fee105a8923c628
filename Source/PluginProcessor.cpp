#include "PluginProcessor.h"

#include "ParameterIds.h"
#include "ParameterState.h"
#include "ParameterText.h"
#include "PluginEditor.h"
#include "XmlInput.h"
#include "dsp/Compressor.h"
#include "dsp/Decibels.h"
#include "dsp/FastMath.h"
#include "dsp/Gate.h"
#include "dsp/LevelMeter.h"
#include "dsp/OversamplerFactory.h"

#include <algorithm>
#include <cmath>

namespace
{
using Snapshot = VantrelSAudioProcessor::ParameterSnapshot;

// The snapshot fields and the parameters they copy, in parameter order.
struct NumberField
{
    const char* id;
    double Snapshot::*field;
};

struct SwitchField
{
    const char* id;
    bool Snapshot::*field;
};

constexpr std::array<NumberField, 19> numberFields { {
    { ParameterIds::inputGain, &Snapshot::inputGain },
    { ParameterIds::driveAmount, &Snapshot::driveAmount },
    { ParameterIds::spread, &Snapshot::spread },
    { ParameterIds::lowShelfFreq, &Snapshot::lowShelfFreq },
    { ParameterIds::lowShelfGain, &Snapshot::lowShelfGain },
    { ParameterIds::lowMidFreq, &Snapshot::lowMidFreq },
    { ParameterIds::lowMidGain, &Snapshot::lowMidGain },
    { ParameterIds::presenceFreq, &Snapshot::presenceFreq },
    { ParameterIds::presenceGain, &Snapshot::presenceGain },
    { ParameterIds::airFreq, &Snapshot::airFreq },
    { ParameterIds::airGain, &Snapshot::airGain },
    { ParameterIds::gateThreshold, &Snapshot::gateThreshold },
    { ParameterIds::compThreshold, &Snapshot::compThreshold },
    { ParameterIds::compRatio, &Snapshot::compRatio },
    { ParameterIds::compAttack, &Snapshot::compAttack },
    { ParameterIds::compRelease, &Snapshot::compRelease },
    { ParameterIds::hpfFreq, &Snapshot::hpfFreq },
    { ParameterIds::lpfFreq, &Snapshot::lpfFreq },
    { ParameterIds::outputGain, &Snapshot::outputGain },
} };

constexpr std::array<SwitchField, 4> switchFields { {
    { ParameterIds::driveEnabled, &Snapshot::driveEnabled },
    { ParameterIds::gateEnabled, &Snapshot::gateEnabled },
    { ParameterIds::hpfEnabled, &Snapshot::hpfEnabled },
    { ParameterIds::lpfEnabled, &Snapshot::lpfEnabled },
} };

constexpr double snapshotTolerance = 1.0e-9;
constexpr int minimumPreparedBlockSize = 8192;

bool differs (double a, double b) noexcept { return std::abs (a - b) > snapshotTolerance; }

// Filters are unstable at and above half the sample rate, which the upper frequency ranges
// cross at rates below 40 kHz.
double clampBelowNyquist (double frequency, double sampleRate) noexcept { return std::min (frequency, 0.499 * sampleRate); }

using TextFunction = juce::String (*) (float);

std::unique_ptr<juce::AudioParameterFloat> makeFloat (const char* id, const char* name, juce::NormalisableRange<float> range,
                                                      float defaultValue, TextFunction toText)
{
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id }, name, range, defaultValue,
                                                        juce::AudioParameterFloatAttributes().withStringFromValueFunction (
                                                            [toText] (float value, int) { return toText (value); }));
}

std::unique_ptr<juce::AudioParameterFloat> makeLinear (const char* id, const char* name, float min, float max, float defaultValue,
                                                       TextFunction toText)
{
    return makeFloat (id, name, { min, max, 0.01f }, defaultValue, toText);
}

// Frequencies sweep with the middle of the control at the geometric mean of the range.
std::unique_ptr<juce::AudioParameterFloat> makeFrequency (const char* id, const char* name, float min, float max,
                                                          float defaultValue)
{
    juce::NormalisableRange<float> range { min, max };
    range.setSkewForCentre (std::sqrt (min * max));
    return makeFloat (id, name, range, defaultValue, ParameterText::frequencyToString);
}

std::unique_ptr<juce::AudioParameterBool> makeSwitch (const char* id, const char* name)
{
    return std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id }, name, false);
}

// Makes the output channels match the bus layout: a mono input feeds both sides of a stereo
// output, and outputs without an input are silent.
// The largest magnitude in a block. A NaN never wins the comparison, so it is passed over.
double peakMagnitude (const juce::dsp::AudioBlock<double>& block) noexcept
{
    double peak = 0.0;

    for (size_t channel = 0; channel < block.getNumChannels(); ++channel)
    {
        const auto* samples = block.getChannelPointer (channel);

        for (size_t i = 0; i < block.getNumSamples(); ++i)
            peak = std::max (peak, std::abs (samples[i]));
    }

    return peak;
}

// Raises a value that a reader takes by exchange, never lowering it, so that no peak between
// two reads is lost.
void raiseToAtLeast (std::atomic<float>& value, float candidate) noexcept
{
    auto current = value.load();

    while (candidate > current && ! value.compare_exchange_weak (current, candidate))
    {
    }
}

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
void VantrelSAudioProcessor::LevelMeterState::reset() noexcept
{
    smoothedDb = -160.0;
    levelDb = -160.0f;
    peakDb = -160.0f;
}

//==============================================================================
VantrelSAudioProcessor::VantrelSAudioProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , parameters (*this, nullptr, stateTypeName, createParameterLayout())
{
    for (size_t i = 0; i < numberFields.size(); ++i)
        rawValues.numbers[i] = parameters.getRawParameterValue (numberFields[i].id);

    for (size_t i = 0; i < switchFields.size(); ++i)
        rawValues.switches[i] = parameters.getRawParameterValue (switchFields[i].id);
}

VantrelSAudioProcessor::~VantrelSAudioProcessor()
{
    shuttingDown = true;
    releaseChain();
}

juce::AudioProcessorValueTreeState::ParameterLayout VantrelSAudioProcessor::createParameterLayout()
{
    using namespace ParameterIds;
    using namespace ParameterText;

    std::vector<std::unique_ptr<juce::RangedAudioParameter>> layout;
    layout.push_back (makeLinear (inputGain, "Input Gain", -18.0f, 24.0f, 0.0f, decibelsToString));
    layout.push_back (makeSwitch (driveEnabled, "Drive Enabled"));
    layout.push_back (makeLinear (driveAmount, "Drive Amount", 0.0f, 24.0f, 0.0f, decibelsToString));
    layout.push_back (makeLinear (spread, "Spread", 0.0f, 200.0f, 100.0f, spreadToString));
    layout.push_back (makeFrequency (lowShelfFreq, "Low Shelf Freq", 20.0f, 200.0f, 80.0f));
    layout.push_back (makeLinear (lowShelfGain, "Low Shelf Gain", -18.0f, 18.0f, 0.0f, decibelsToString));
    layout.push_back (makeFrequency (lowMidFreq, "Low Mid Freq", 200.0f, 1000.0f, 420.0f));
    layout.push_back (makeLinear (lowMidGain, "Low Mid Gain", -18.0f, 18.0f, 0.0f, decibelsToString));
    layout.push_back (makeFrequency (presenceFreq, "Presence Freq", 1000.0f, 8000.0f, 2500.0f));
    layout.push_back (makeLinear (presenceGain, "Presence Gain", -18.0f, 18.0f, 0.0f, decibelsToString));
    layout.push_back (makeFrequency (airFreq, "Air Freq", 8000.0f, 20000.0f, 12000.0f));
    layout.push_back (makeLinear (airGain, "Air Gain", -18.0f, 18.0f, 0.0f, decibelsToString));
    layout.push_back (makeLinear (gateThreshold, "Gate Threshold", -80.0f, 0.0f, 0.0f, decibelsToString));
    layout.push_back (makeSwitch (gateEnabled, "Gate Enabled"));
    layout.push_back (makeLinear (compThreshold, "Comp Threshold", -60.0f, 0.0f, 0.0f, decibelsToString));
    layout.push_back (makeLinear (compRatio, "Comp Ratio", 1.0f, 21.0f, 4.0f, ratioToString));
    layout.push_back (makeLinear (compAttack, "Comp Attack", 0.0f, 100.0f, 20.0f, millisecondsToString));
    layout.push_back (makeLinear (compRelease, "Comp Release", 0.0f, 1000.0f, 120.0f, millisecondsToString));
    layout.push_back (makeSwitch (hpfEnabled, "HPF Enabled"));
    layout.push_back (makeFrequency (hpfFreq, "HPF Freq", 20.0f, 20000.0f, 20.0f));
    layout.push_back (makeSwitch (lpfEnabled, "LPF Enabled"));
    layout.push_back (makeFrequency (lpfFreq, "LPF Freq", 20.0f, 20000.0f, 20000.0f));
    layout.push_back (makeLinear (outputGain, "Output Gain", -18.0f, 18.0f, 0.0f, decibelsToString));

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

juce::AudioProcessorEditor* VantrelSAudioProcessor::createEditor() { return new VantrelSAudioProcessorEditor (*this); }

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

    driveOversampler = vantrel::createIirOversampler (numChannels, chunkSize, 2);
    dynamicsOversampler = vantrel::createIirOversampler (numChannels, chunkSize, 3);

    const auto latency =
        std::max (0, juce::roundToInt (driveOversampler->getLatencyInSamples() + dynamicsOversampler->getLatencyInSamples()));
    reportedLatencySamples = latency;
    setLatencySamples (latency);

    baseSampleRate = rate;
    driveSampleRate = rate * static_cast<double> (driveOversampler->getOversamplingFactor());
    dynamicsSampleRate = rate * static_cast<double> (dynamicsOversampler->getOversamplingFactor());

    const juce::dsp::ProcessSpec spec { rate, static_cast<juce::uint32> (chunkSize), static_cast<juce::uint32> (numChannels) };

    for (auto* band : { &lowShelfFilter, &lowMidFilter, &presenceFilter, &airFilter })
        band->prepare (spec);

    highPassFilter.prepare (spec);
    highPassFilter.setType (juce::dsp::LinkwitzRileyFilterType::highpass);
    highPassFilter.reset();
    lowPassFilter.prepare (spec);
    lowPassFilter.setType (juce::dsp::LinkwitzRileyFilterType::lowpass);
    lowPassFilter.reset();

    inputGainSmoother.reset (driveSampleRate, 0.04);
    driveSmoother.reset (driveSampleRate, 0.04);
    outputGainSmoother.reset (rate, 0.04);
    spreadSmoother.reset (rate, 0.05);

    spreadDelaySamples = std::max (1, static_cast<int> (std::round (0.006 * rate)));

    const auto resize = [] (juce::AudioBuffer<double>& buffer, int channels, int samples)
    {
        if (buffer.getNumChannels() != channels || buffer.getNumSamples() != samples)
            buffer.setSize (channels, samples);
    };

    resize (conversionBuffer, numChannels, chunkSize);
    resize (spreadDelayBuffer, 1, std::max (static_cast<int> (std::ceil (0.02 * rate)) + 2, chunkSize + 1));
    resize (dryDelayBuffer, numChannels, latency + chunkSize + 1);
    resize (analyserCopyBuffer, numChannels, chunkSize);
    gateChannelStates.resize (static_cast<size_t> (numChannels));

    spreadDelayBuffer.clear();
    dryDelayBuffer.clear();
    analyserCopyBuffer.clear();
    spreadDelayWritePosition = 0;
    dryDelayWritePosition = 0;
    compressorGainDb = 0.0;
    compressorMeterDb = 0.0;
    gainReductionDb = 0.0f;
    gainReductionPeakDb = 0.0f;
    inputMeter.reset();
    outputMeter.reset();

    hasLastSnapshot = false;
    const auto snapshot = readParameterSnapshot();
    jumpSmoothersTo (snapshot);
    updateEq (snapshot, true);
    setPassFilterCutoffs (snapshot, true);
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

    dryDelayBuffer.clear();
    analyserCopyBuffer.clear();
    dryDelayWritePosition = 0;

    gainReductionDb = 0.0f;
    gainReductionPeakDb = 0.0f;
    inputMeter.reset();
    outputMeter.reset();

    analyserFifo.reset();
    std::fill (analyserBuffer.begin(), analyserBuffer.end(), 0.0f);
}

// Clears what the signal itself leaves behind in the chain: filter and oversampler memories,
// the spread delay line, the dynamics' envelopes.
void VantrelSAudioProcessor::resetChainState()
{
    if (driveOversampler != nullptr)
        driveOversampler->reset();

    if (dynamicsOversampler != nullptr)
        dynamicsOversampler->reset();

    for (auto* band : { &lowShelfFilter, &lowMidFilter, &presenceFilter, &airFilter })
        band->reset();

    highPassFilter.reset();
    lowPassFilter.reset();

    spreadDelayBuffer.clear();
    spreadDelayWritePosition = 0;

    compressorGainDb = 0.0;
    compressorMeterDb = 0.0;

    std::fill (gateChannelStates.begin(), gateChannelStates.end(), GateChannelState {});
    gateSeeded = false;
}

//==============================================================================
VantrelSAudioProcessor::ParameterSnapshot VantrelSAudioProcessor::readParameterSnapshot() const
{
    ParameterSnapshot snapshot;

    for (size_t i = 0; i < numberFields.size(); ++i)
        snapshot.*(numberFields[i].field) = static_cast<double> (rawValues.numbers[i]->load());

    for (size_t i = 0; i < switchFields.size(); ++i)
        snapshot.*(switchFields[i].field) = rawValues.switches[i]->load() > 0.5f;

    return snapshot;
}

void VantrelSAudioProcessor::jumpSmoothersTo (const ParameterSnapshot& snapshot)
{
    inputGainSmoother.setCurrentAndTargetValue (snapshot.inputGain);
    driveSmoother.setCurrentAndTargetValue (snapshot.driveAmount);
    outputGainSmoother.setCurrentAndTargetValue (snapshot.outputGain);
    spreadSmoother.setCurrentAndTargetValue (snapshot.spread);
}

void VantrelSAudioProcessor::updateFromSnapshot (const ParameterSnapshot& snapshot)
{
    if (snapSmoothersPending.exchange (false))
    {
        // A restored state takes effect at once instead of gliding to the new values.
        jumpSmoothersTo (snapshot);
        updateEq (snapshot, true);
        setPassFilterCutoffs (snapshot, true);
    }
    else
    {
        const auto changed = [this] (double ParameterSnapshot::*field, const ParameterSnapshot& s)
        { return ! hasLastSnapshot || differs (s.*field, lastSnapshot.*field); };

        if (changed (&ParameterSnapshot::inputGain, snapshot))
            inputGainSmoother.setTargetValue (snapshot.inputGain);

        if (changed (&ParameterSnapshot::driveAmount, snapshot))
            driveSmoother.setTargetValue (snapshot.driveAmount);

        if (changed (&ParameterSnapshot::outputGain, snapshot))
            outputGainSmoother.setTargetValue (snapshot.outputGain);

        if (changed (&ParameterSnapshot::spread, snapshot))
            spreadSmoother.setTargetValue (snapshot.spread);

        updateEq (snapshot, ! hasLastSnapshot);
        setPassFilterCutoffs (snapshot, ! hasLastSnapshot);
    }

    lastSnapshot = snapshot;
    hasLastSnapshot = true;
}

void VantrelSAudioProcessor::updateEq (const ParameterSnapshot& snapshot, bool force)
{
    using Recipes = juce::dsp::IIR::ArrayCoefficients<double>;
    using Recipe = std::array<double, 6> (*) (double, double, double, double);

    struct Band
    {
        EqBand& filter;
        double ParameterSnapshot::*frequency;
        double ParameterSnapshot::*gain;
        Recipe recipe;
        double q;
    };

    const Band bands[] = {
        { lowShelfFilter, &ParameterSnapshot::lowShelfFreq, &ParameterSnapshot::lowShelfGain, Recipes::makeLowShelf, 0.7071 },
        { lowMidFilter, &ParameterSnapshot::lowMidFreq, &ParameterSnapshot::lowMidGain, Recipes::makePeakFilter, 1.0 },
        { presenceFilter, &ParameterSnapshot::presenceFreq, &ParameterSnapshot::presenceGain, Recipes::makePeakFilter, 1.0 },
        { airFilter, &ParameterSnapshot::airFreq, &ParameterSnapshot::airGain, Recipes::makeHighShelf, 0.7071 },
    };

    for (const auto& band : bands)
    {
        const auto due = force || differs (snapshot.*band.frequency, lastSnapshot.*band.frequency)
                         || differs (snapshot.*band.gain, lastSnapshot.*band.gain);

        if (! due)
            continue;

        // The array recipes compute in place, and copying into the band's shared coefficients
        // keeps their storage and the filters' state: nothing is allocated or reset.
        *band.filter.state = band.recipe (baseSampleRate, clampBelowNyquist (snapshot.*band.frequency, baseSampleRate), band.q,
                                          vantrel::decibelsToGain (snapshot.*band.gain));
    }
}

void VantrelSAudioProcessor::setPassFilterCutoffs (const ParameterSnapshot& snapshot, bool force)
{
    if (force || differs (snapshot.hpfFreq, lastSnapshot.hpfFreq))
        highPassFilter.setCutoffFrequency (clampBelowNyquist (snapshot.hpfFreq, baseSampleRate));

    if (force || differs (snapshot.lpfFreq, lastSnapshot.lpfFreq))
        lowPassFilter.setCutoffFrequency (clampBelowNyquist (snapshot.lpfFreq, baseSampleRate));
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
    const auto numChannels = isDouble ? std::min ({ dryDelayBuffer.getNumChannels(), numOutputs, buffer.getNumChannels() })
                                      : std::min (conversionBuffer.getNumChannels(), buffer.getNumChannels());

    if (numChannels < 1)
        return;

    captureDryInput (buffer, numChannels);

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

// Records the dry input in the circular store that bypass reads, so that switching between
// processing and bypass keeps the output aligned with the reported latency.
template <typename SampleType>
void VantrelSAudioProcessor::captureDryInput (const juce::AudioBuffer<SampleType>& buffer, int numChannels)
{
    const auto length = dryDelayBuffer.getNumSamples();
    const auto channels = std::min ({ numChannels, dryDelayBuffer.getNumChannels(), buffer.getNumChannels() });

    if (channels <= 0 || length <= 0)
        return;

    auto position = juce::jlimit (0, length - 1, dryDelayWritePosition);

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        for (int channel = 0; channel < channels; ++channel)
            dryDelayBuffer.setSample (channel, position, static_cast<double> (buffer.getSample (channel, i)));

        position = (position + 1) % length;
    }

    dryDelayWritePosition = position;
}

template <typename SampleType>
void VantrelSAudioProcessor::processHostBlockBypassed (juce::AudioBuffer<SampleType>& buffer)
{
    const juce::ScopedNoDenormals noDenormals;
    const auto numOutputs = getTotalNumOutputChannels();
    preparePassthroughLayout (buffer, getTotalNumInputChannels(), numOutputs);

    const auto latency = reportedLatencySamples.load();

    if (buffer.getNumSamples() <= 0 || buffer.getNumChannels() <= 0 || numOutputs <= 0 || ! prepared.load() || shuttingDown.load()
        || latency <= 0)
        return;

    const auto channels = std::min ({ numOutputs, dryDelayBuffer.getNumChannels(), buffer.getNumChannels() });
    const auto length = dryDelayBuffer.getNumSamples();

    if (channels < 1 || length < 2)
        return;

    auto position = juce::jlimit (0, length - 1, dryDelayWritePosition);
    const auto delay = std::min (latency, length - 1);

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const auto readPosition = (position + length - delay) % length;

        for (int channel = 0; channel < channels; ++channel)
        {
            const auto delayed = dryDelayBuffer.getSample (channel, readPosition);
            dryDelayBuffer.setSample (channel, position, static_cast<double> (buffer.getSample (channel, i)));
            buffer.setSample (channel, i, static_cast<SampleType> (delayed));
        }

        position = (position + 1) % length;
    }

    dryDelayWritePosition = position;
}

//==============================================================================
bool VantrelSAudioProcessor::processInternalBlock (juce::AudioBuffer<double>& buffer)
{
    const auto numOutputs = getTotalNumOutputChannels();
    const auto numSamples = buffer.getNumSamples();

    if (! prepared.load() || shuttingDown.load() || driveOversampler == nullptr || dynamicsOversampler == nullptr
        || preparedBlockSize <= 0 || numSamples > preparedBlockSize)
        return false;

    // The snapshot is recorded even for a block that is refused below.
    const auto snapshot = readParameterSnapshot();
    updateFromSnapshot (snapshot);

    const auto numChannels = std::min (numOutputs >= 2 ? 2 : 1, buffer.getNumChannels());

    if (buffer.getNumChannels() <= 0 || spreadDelayBuffer.getNumSamples() <= spreadDelaySamples
        || analyserCopyBuffer.getNumChannels() < numChannels || analyserCopyBuffer.getNumSamples() < numSamples)
        return false;

    juce::dsp::AudioBlock<double> block (buffer.getArrayOfWritePointers(), static_cast<size_t> (numChannels),
                                         static_cast<size_t> (numSamples));

    {
        auto upsampled = driveOversampler->processSamplesUp (block);
        applyInputAndDrive (upsampled, snapshot.driveEnabled);
        driveOversampler->processSamplesDown (block);
    }

    publishLevelMeter (inputMeter, peakMagnitude (block), numSamples);
    applySpread (block);

    juce::dsp::ProcessContextReplacing<double> context (block);
    applyEq (context, snapshot);

    if (analyserActive.load())
    {
        const auto copyChannels = std::min (numChannels, analyserCopyBuffer.getNumChannels());

        for (int channel = 0; channel < copyChannels; ++channel)
            analyserCopyBuffer.copyFrom (channel, 0, buffer, channel, 0, numSamples);

        pushAnalyserSamples (analyserCopyBuffer, numSamples);
    }

    if (snapshot.hpfEnabled)
        highPassFilter.process (context);

    if (snapshot.lpfEnabled)
        lowPassFilter.process (context);

    {
        auto upsampled = dynamicsOversampler->processSamplesUp (block);

        if (snapshot.gateEnabled)
            processGate (upsampled, snapshot);
        else
            gateSeeded = false;

        double peakReduction = 0.0;
        const auto reduction = processCompressor (upsampled, snapshot, peakReduction);
        publishGainReduction (reduction, peakReduction);
        dynamicsOversampler->processSamplesDown (block);
    }

    auto outputPeak = applyOutputGain (block);

    // A NaN or infinity, from the host or from a filter it poisoned, would otherwise stay in the
    // chain's memories for good: silence those samples and start the chain afresh.
    if (silenceNonFiniteSamples (block))
    {
        resetChainState();
        outputPeak = peakMagnitude (block);
    }

    publishLevelMeter (outputMeter, outputPeak, numSamples);
    return true;
}

// A band at (nearly) 0 dB is not run at all, so a flat equaliser is bit-exact and free; a skipped
// band keeps its filter memory for when it is turned up again.
void VantrelSAudioProcessor::applyEq (const juce::dsp::ProcessContextReplacing<double>& context,
                                      const ParameterSnapshot& snapshot)
{
    const std::pair<EqBand*, double> bands[] = { { &lowShelfFilter, snapshot.lowShelfGain },
                                                 { &lowMidFilter, snapshot.lowMidGain },
                                                 { &presenceFilter, snapshot.presenceGain },
                                                 { &airFilter, snapshot.airGain } };

    for (const auto& [band, gainDb] : bands)
        if (std::abs (gainDb) > 0.001)
            band->process (context);
}

// Returns the largest magnitude of the output.
double VantrelSAudioProcessor::applyOutputGain (juce::dsp::AudioBlock<double>& block)
{
    if (! outputGainSmoother.isSmoothing())
    {
        const auto gain = vantrel::decibelsToGain (outputGainSmoother.getTargetValue());

        if (gain != 1.0)
            block.multiplyBy (gain);

        return peakMagnitude (block);
    }

    double peak = 0.0;

    for (size_t i = 0; i < block.getNumSamples(); ++i)
    {
        const auto gain = vantrel::decibelsToGain (outputGainSmoother.getNextValue());

        for (size_t channel = 0; channel < block.getNumChannels(); ++channel)
        {
            auto* samples = block.getChannelPointer (channel);
            samples[i] *= gain;
            peak = std::max (peak, std::abs (samples[i]));
        }
    }

    return peak;
}

bool VantrelSAudioProcessor::silenceNonFiniteSamples (juce::dsp::AudioBlock<double>& block)
{
    bool found = false;

    for (size_t channel = 0; channel < block.getNumChannels(); ++channel)
    {
        auto* samples = block.getChannelPointer (channel);

        for (size_t i = 0; i < block.getNumSamples(); ++i)
        {
            if (! std::isfinite (samples[i]))
            {
                samples[i] = 0.0;
                found = true;
            }
        }
    }

    return found;
}

//==============================================================================
void VantrelSAudioProcessor::applyInputAndDrive (juce::dsp::AudioBlock<double>& block, bool driveEnabled)
{
    const auto numChannels = std::min<size_t> (block.getNumChannels(), 2);
    const auto numSamples = block.getNumSamples();

    // Drive is normalised so that full scale stays at full scale for every amount.
    const auto driveFactor = [] (double amount) { return 1.0 + 0.09 * std::max (amount, 0.0); };

    if (! inputGainSmoother.isSmoothing() && ! driveSmoother.isSmoothing())
    {
        // Settled ramps return their target for every sample: one gain and one curve for the block.
        const auto gain = vantrel::decibelsToGain (inputGainSmoother.getTargetValue());
        const auto k = driveFactor (driveSmoother.getTargetValue());
        const auto scale = gain * k;
        const auto normalise = 1.0 / std::tanh (k);

        for (size_t channel = 0; channel < numChannels; ++channel)
        {
            auto* samples = block.getChannelPointer (channel);

            if (driveEnabled)
            {
                for (size_t i = 0; i < numSamples; ++i)
                    samples[i] = vantrel::fastmath::tanh (samples[i] * scale) * normalise;
            }
            else if (gain != 1.0)
            {
                juce::FloatVectorOperations::multiply (samples, gain, static_cast<int> (numSamples));
            }
        }

        return;
    }

    auto* left = block.getChannelPointer (0);
    auto* right = numChannels >= 2 ? block.getChannelPointer (1) : nullptr;

    for (size_t i = 0; i < numSamples; ++i)
    {
        // Both ramps advance once per oversampled sample, whether or not drive is on.
        const auto gain = vantrel::decibelsToGain (inputGainSmoother.getNextValue());
        const auto k = driveFactor (driveSmoother.getNextValue());

        auto l = left[i] * gain;
        auto r = right != nullptr ? right[i] * gain : 0.0;

        if (driveEnabled)
        {
            const auto normalise = 1.0 / std::tanh (k);
            l = vantrel::fastmath::tanh (k * l) * normalise;
            r = vantrel::fastmath::tanh (k * r) * normalise;
        }

        left[i] = l;

        if (right != nullptr)
            right[i] = r;
    }
}

void VantrelSAudioProcessor::applySpread (juce::dsp::AudioBlock<double>& block)
{
    // At a settled 100 % the stage is the identity.
    if (! spreadSmoother.isSmoothing() && spreadSmoother.getTargetValue() == 100.0)
        return;

    auto* left = block.getChannelPointer (0);
    auto* right = block.getNumChannels() >= 2 ? block.getChannelPointer (1) : nullptr;
    auto* delay = spreadDelayBuffer.getWritePointer (0);
    const auto delayLength = spreadDelayBuffer.getNumSamples();

    for (size_t i = 0; i < block.getNumSamples(); ++i)
    {
        const auto width = juce::jlimit (0.0, 2.0, spreadSmoother.getNextValue() / 100.0);
        const auto sideGain = std::min (width, 1.0);
        const auto extra = std::min (std::max (width - 1.0, 0.0), 1.0);

        const auto l = left[i];
        const auto r = right != nullptr ? right[i] : l;
        const auto mid = (l + r) * 0.5;
        auto side = (l - r) * 0.5 * sideGain;

        // Beyond 100 % a copy of the mid signal, delayed by about 6 ms, widens the side signal.
        // The delay line only runs while it is heard.
        if (extra > 0.0)
        {
            delay[spreadDelayWritePosition] = mid;
            const auto delayed = delay[(spreadDelayWritePosition + delayLength - spreadDelaySamples) % delayLength];
            spreadDelayWritePosition = (spreadDelayWritePosition + 1) % delayLength;
            side += delayed * 0.5 * extra;
        }

        left[i] = mid + side;

        if (right != nullptr)
            right[i] = mid - side;
    }
}

void VantrelSAudioProcessor::processGate (juce::dsp::AudioBlock<double>& block, const ParameterSnapshot& snapshot)
{
    const auto numChannels = std::min (gateChannelStates.size(), block.getNumChannels());

    if (numChannels == 0 || block.getNumSamples() == 0)
        return;

    const auto settings = vantrel::GateSettings::make (snapshot.gateThreshold, baseSampleRate);

    if (! gateSeeded)
    {
        for (size_t channel = 0; channel < numChannels; ++channel)
            vantrel::seedGate (gateChannelStates[channel], peakMagnitude (block.getSingleChannelBlock (channel)), settings);

        gateSeeded = true;
    }

    for (size_t channel = 0; channel < numChannels; ++channel)
        vantrel::runGate (gateChannelStates[channel], block.getChannelPointer (channel), block.getNumSamples(), settings);
}

double VantrelSAudioProcessor::processCompressor (juce::dsp::AudioBlock<double>& block, const ParameterSnapshot& snapshot,
                                                  double& peakMeterReduction)
{
    const auto settings = vantrel::CompressorSettings::make (snapshot.compThreshold, snapshot.compRatio, snapshot.compAttack,
                                                             snapshot.compRelease, dynamicsSampleRate);
    return vantrel::runCompressor (block, settings, compressorGainDb, compressorMeterDb, peakMeterReduction);
}

void VantrelSAudioProcessor::publishLevelMeter (LevelMeterState& meter, double peak, int numSamples)
{
    const auto peakDb = vantrel::peakToDecibels (peak);
    meter.smoothedDb = vantrel::nextMeterLevelDb (meter.smoothedDb, peakDb, numSamples, dynamicsSampleRate);
    meter.levelDb.store (static_cast<float> (meter.smoothedDb));
    raiseToAtLeast (meter.peakDb, static_cast<float> (peakDb));
}

void VantrelSAudioProcessor::publishGainReduction (double reductionDb, double peakReductionDb)
{
    gainReductionDb.exchange (static_cast<float> (reductionDb));
    raiseToAtLeast (gainReductionPeakDb, static_cast<float> (peakReductionDb));
}

void VantrelSAudioProcessor::pushAnalyserSamples (const juce::AudioBuffer<double>& source, int numSamples)
{
    if (! analyserActive.load())
        return;

    const auto available = std::min (source.getNumSamples(), std::max (numSamples, 0));
    const auto numChannels = std::min (source.getNumChannels(), 2);
    const auto room = std::max (0, std::min (static_cast<int> (analyserBuffer.size()), analyserFifo.getTotalSize() - 1));
    const auto count = std::min ({ available, room, analyserFifo.getFreeSpace() });

    if (numChannels <= 0 || count <= 0)
        return;

    // When a block does not fit, its newest samples are the ones kept.
    const auto scope = analyserFifo.write (count);
    auto sourceIndex = available - count;
    const auto scale = 1.0 / numChannels;

    scope.forEach (
        [&] (int destinationIndex)
        {
            double sum = 0.0;

            for (int channel = 0; channel < numChannels; ++channel)
                sum += source.getSample (channel, sourceIndex);

            analyserBuffer[static_cast<size_t> (destinationIndex)] = static_cast<float> (sum * scale);
            ++sourceIndex;
        });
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
