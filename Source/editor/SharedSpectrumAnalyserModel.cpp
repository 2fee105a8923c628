#include "editor/SharedSpectrumAnalyserModel.h"

#include "EqBandDefinitions.h"
#include "ParameterIds.h"
#include "PluginProcessor.h"
#include "editor/FrequencyAxis.h"

#include <cmath>

namespace
{
// The equaliser bands' parameters, then the pass filters': their changes light up the displays.
std::array<const char*, 12> watchedParameterIds()
{
    std::array<const char*, 12> ids {};
    size_t n = 0;

    for (const auto& band : vantrel::eqBandDefinitions)
    {
        ids[n++] = band.frequencyParameterId;
        ids[n++] = band.gainParameterId;
    }

    ids[n++] = ParameterIds::hpfFreq;
    ids[n++] = ParameterIds::hpfEnabled;
    ids[n++] = ParameterIds::lpfFreq;
    ids[n] = ParameterIds::lpfEnabled;
    return ids;
}

// Below 44.1 kHz the plug-in still draws as at 44.1 kHz; the axis reaches 20 kHz either way.
double analysisRateFor (double sampleRate) { return juce::jmax (sampleRate, 44100.0); }

// Levels are drawn relative to an FFT magnitude of 1024, the window's sum: a full-scale sine at a
// bin centre reads about -6 dB before the peak weighting.
constexpr float referenceOffsetDb = 60.205997f;
constexpr float riseFactor = 0.86f;
constexpr float fallFactor = 0.48f;
constexpr float motionThreshold = 0.00015f;
} // namespace

SharedSpectrumAnalyserModel::SharedSpectrumAnalyserModel (VantrelSAudioProcessor& p)
    : processor (&p)
    , frequencyAxis (vantrel::makeDisplayFrequencyAxis())
{
    displayLevelsDb.fill (floorDb);
    smoothedLevelsDb.fill (floorDb);

    const auto ids = watchedParameterIds();

    for (size_t i = 0; i < ids.size(); ++i)
    {
        watched[i] = processor->parameters.getParameter (ids[i]);

        if (watched[i] != nullptr)
        {
            lastValues[i] = watched[i]->getValue();
            watched[i]->addListener (this);
        }
    }
}

SharedSpectrumAnalyserModel::~SharedSpectrumAnalyserModel()
{
    for (auto* parameter : watched)
        if (parameter != nullptr)
            parameter->removeListener (this);

    stopTimer();
}

void SharedSpectrumAnalyserModel::parameterValueChanged (int parameterIndex, float newValue)
{
    for (size_t i = 0; i < watched.size(); ++i)
    {
        if (watched[i] == nullptr || watched[i]->getParameterIndex() != parameterIndex)
            continue;

        if (lastValues[i].exchange (newValue) != newValue)
            parametersChanged.store (true);

        return;
    }
}

void SharedSpectrumAnalyserModel::notifyInteraction()
{
    interactionRequest.exchange (highlightTicks);

    if (active && currentTimerHz != busyTimerHz)
    {
        startTimerHz (busyTimerHz);
        currentTimerHz = busyTimerHz;
    }
}

void SharedSpectrumAnalyserModel::setActive (bool shouldBeActive)
{
    if (active == shouldBeActive)
        return;

    active = shouldBeActive;

    if (active)
    {
        if (currentTimerHz != idleTimerHz)
            startTimerHz (idleTimerHz);

        currentTimerHz = idleTimerHz;
        timerCallback();
        return;
    }

    stopTimer();
    currentTimerHz = 0;
}

SharedSpectrumAnalyserModel::BinSpan SharedSpectrumAnalyserModel::getBinSpan (int index, double sampleRate)
{
    static const auto axis = vantrel::makeDisplayFrequencyAxis();
    const auto rate = static_cast<float> (analysisRateFor (sampleRate));
    const auto frequency = axis.convertFrom0to1 (static_cast<float> (index) / static_cast<float> (numDisplayLevels - 1));
    const auto bin = juce::jlimit (0.0f, static_cast<float> (numBins), frequency * static_cast<float> (fftSize) / rate);

    // Wider spans at the top, where one display level covers several bins, so that no bin between
    // two levels goes unseen.
    const auto centre = juce::jlimit (1, numBins, static_cast<int> (std::round (bin)));
    const auto halfWidth = juce::jlimit (1, 10, static_cast<int> (std::ceil (0.01f * bin)));
    const auto first = juce::jmax (centre - halfWidth, 1);
    const auto last = juce::jmax (juce::jmin (centre + halfWidth, numBins), first);
    return { first, last };
}

void SharedSpectrumAnalyserModel::updateBinSpans (double analysisRate)
{
    if (analysisRate == binSpansRate)
        return;

    for (int i = 0; i < numDisplayLevels; ++i)
        binSpans[static_cast<size_t> (i)] = getBinSpan (i, analysisRate);

    binSpansRate = analysisRate;
}

bool SharedSpectrumAnalyserModel::readNewSamples()
{
    // After a stall only the newest samples matter; the feed drops the older ones unread.
    const auto numRead = processor->analyserFeed.readNewest (readBuffer.data(), maximumSamplesPerTick);
    collectSamples (numRead);
    return numRead > 0;
}

void SharedSpectrumAnalyserModel::collectSamples (int numSamples)
{
    for (int i = 0; i < numSamples; ++i)
    {
        sampleFifo[static_cast<size_t> (sampleFifoIndex++)] = readBuffer[static_cast<size_t> (i)];

        if (sampleFifoIndex == fftSize)
        {
            // Only the last complete frame of a tick is analysed, so overwriting an unanalysed one
            // loses nothing that would be drawn.
            std::copy (sampleFifo.begin(), sampleFifo.end(), fftData.begin());
            fftFrameReady = true;
            std::copy (sampleFifo.begin() + hopSize, sampleFifo.end(), sampleFifo.begin());
            sampleFifoIndex = fftSize - hopSize;
        }
    }
}

bool SharedSpectrumAnalyserModel::analyseFrame()
{
    std::fill (fftData.begin() + fftSize, fftData.end(), 0.0f);
    window.multiplyWithWindowingTable (fftData.data(), static_cast<size_t> (fftSize));
    fft.performFrequencyOnlyForwardTransform (fftData.data(), true);

    updateBinSpans (analysisRateFor (processor->publishedSampleRate.load()));

    auto largestNorm = 0.0f;
    auto largestChange = 0.0f;

    for (size_t i = 0; i < static_cast<size_t> (numDisplayLevels); ++i)
    {
        const auto span = binSpans[i];
        auto peak = 0.0f;
        auto sum = 0.0f;

        for (int b = span.first; b <= span.last; ++b)
        {
            const auto magnitude = fftData[static_cast<size_t> (b)];
            peak = juce::jmax (peak, magnitude);
            sum += magnitude;
        }

        // A lone tone shows at its peak, a broad band at its mean, whichever is louder.
        const auto mean = sum / static_cast<float> (span.last - span.first + 1);
        const auto v = juce::jmax (0.7f * peak, mean);
        const auto db = v > 0.0f ? juce::jmax (20.0f * std::log10 (v), -100.0f) - referenceOffsetDb : -160.206f;
        const auto target = juce::jlimit (floorDb, 0.0f, db);

        const auto previous = smoothedLevelsDb[i];
        const auto level = previous + (target - previous) * (target > previous ? riseFactor : fallFactor);
        smoothedLevelsDb[i] = level;
        displayLevelsDb[i] = level;

        const auto norm = level < floorDb ? 0.0f : (juce::jmin (level, 0.0f) - floorDb) / -floorDb;
        const auto change = juce::jmax (std::abs (level - previous) / -floorDb, std::abs (norm - normalisedLevels[i]));
        normalisedLevels[i] = norm;

        largestNorm = juce::jmax (largestNorm, norm);
        largestChange = juce::jmax (largestChange, change);
    }

    // Quick to wake, slow to calm down, so the displays' signal emphasis does not flicker.
    const auto goal = juce::jlimit (0.0f, 1.0f, (largestNorm - 0.025f) / 0.16f);
    activityLevel += (goal - activityLevel) * (goal > activityLevel ? 0.70f : 0.18f);

    fftFrameReady = false;
    return largestChange > motionThreshold;
}

void SharedSpectrumAnalyserModel::timerCallback()
{
    if (! active)
    {
        stopTimer();
        currentTimerHz = 0;
        return;
    }

    const auto newSamples = readNewSamples();
    const auto motion = fftFrameReady && analyseFrame();
    const auto changed = parametersChanged.exchange (false);
    const auto request = interactionRequest.exchange (0);

    if (request > 0 || changed)
        highlightFrames = juce::jmax (highlightFrames, request > 0 ? request : highlightTicks);

    auto busy = newSamples || motion || changed || request > 0;

    if (highlightFrames > 0)
    {
        --highlightFrames;
        busy = true;
    }

    if (! busy)
    {
        // Stay quick for a while after the last news: a pause between phrases is not the end.
        if (idleTicks++ < idleTicksBeforeSlowing || currentTimerHz == idleTimerHz)
            return;

        startTimerHz (idleTimerHz);
        currentTimerHz = idleTimerHz;
        return;
    }

    idleTicks = 0;

    if (currentTimerHz != busyTimerHz)
    {
        startTimerHz (busyTimerHz);
        currentTimerHz = busyTimerHz;
    }

    if (onUpdate)
        onUpdate();
}
