#include "editor/SharedSpectrumAnalyserModel.h"

#include "ParameterIds.h"
#include "PluginProcessor.h"

namespace
{
// The parameters whose changes light up the displays: the equaliser bands and the pass filters.
constexpr const char* watchedParameterIds[] = {
    ParameterIds::lowShelfFreq, ParameterIds::lowShelfGain, ParameterIds::lowMidFreq, ParameterIds::lowMidGain,
    ParameterIds::presenceFreq, ParameterIds::presenceGain, ParameterIds::airFreq,    ParameterIds::airGain,
    ParameterIds::hpfFreq,      ParameterIds::hpfEnabled,   ParameterIds::lpfFreq,    ParameterIds::lpfEnabled,
};
} // namespace

SharedSpectrumAnalyserModel::SharedSpectrumAnalyserModel (VantrelSAudioProcessor& p)
    : processor (&p)
{
    displayLevelsDb.fill (floorDb);

    for (const auto* id : watchedParameterIds)
        processor->parameters.addParameterListener (id, this);
}

SharedSpectrumAnalyserModel::~SharedSpectrumAnalyserModel()
{
    for (const auto* id : watchedParameterIds)
        processor->parameters.removeParameterListener (id, this);

    stopTimer();
}

void SharedSpectrumAnalyserModel::parameterChanged (const juce::String&, float) { parametersChanged.store (true); }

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

bool SharedSpectrumAnalyserModel::readNewSamples()
{
    if (processor->shuttingDown.load() || ! processor->prepared.load())
        return false;

    auto& fifo = processor->analyserFifo;
    const auto ready = fifo.getNumReady();

    if (ready <= 0)
        return false;

    // After a stall only the newest samples matter; the oldest are dropped unread.
    if (ready > maximumSamplesPerTick)
    {
        int start1, size1, start2, size2;
        fifo.prepareToRead (ready - maximumSamplesPerTick, start1, size1, start2, size2);
        fifo.finishedRead (size1 + size2);
    }

    int start1, size1, start2, size2;
    fifo.prepareToRead (maximumSamplesPerTick, start1, size1, start2, size2);

    const auto* source = processor->analyserBuffer.data();
    std::copy (source + start1, source + start1 + size1, readBuffer.begin());
    std::copy (source + start2, source + start2 + size2, readBuffer.begin() + size1);
    fifo.finishedRead (size1 + size2);

    return size1 + size2 > 0;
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
    const auto changed = parametersChanged.exchange (false);
    const auto request = interactionRequest.exchange (0);

    if (request > 0 || changed)
        highlightFrames = juce::jmax (highlightFrames, request > 0 ? request : highlightTicks);

    auto busy = newSamples || changed || request > 0;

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
