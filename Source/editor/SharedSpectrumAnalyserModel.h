#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>

class VantrelSAudioProcessor;

// The editor's one spectrum analyser, shared by the equaliser and filter displays. Its timer takes
// the post-equaliser samples the audio thread publishes and paces the displays: 30 Hz while
// nothing happens, 60 Hz while samples arrive, a display is worked or an equaliser or filter
// parameter changes; only ticks with news run `onUpdate`.
//
// So far the model consumes the sample feed without analysing it: the display levels stay at the
// floor. Threads: everything runs on the message thread except parameterChanged, which may come
// from any thread and only sets an atomic flag.
class SharedSpectrumAnalyserModel final : public juce::Timer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    explicit SharedSpectrumAnalyserModel (VantrelSAudioProcessor&);
    ~SharedSpectrumAnalyserModel() override;

    void timerCallback() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // Called by the displays on hover, press, drag and release: keeps the fast pace and the
    // highlight for a while.
    void notifyInteraction();

    // Switched by the editor while it shows. Activation starts the idle pace and ticks once at
    // once; deactivation stops the timer (the levels stay as they are).
    void setActive (bool shouldBeActive);
    bool isActive() const noexcept { return active; }
    int getCurrentTimerHz() const noexcept { return currentTimerHz; }

    static constexpr int numDisplayLevels = 512;
    static constexpr float floorDb = -72.0f;
    static constexpr int highlightTicks = 72; // about 1.2 s at 60 Hz
    static constexpr int idleTicksBeforeSlowing = 90;
    static constexpr int idleTimerHz = 30;
    static constexpr int busyTimerHz = 60;
    static constexpr int maximumSamplesPerTick = 8192;

    // What the displays draw (message thread): levels in dB on the displays' frequency axis, the
    // ticks left of the highlight after an interaction or change, and how loud the spectrum is.
    const std::array<float, numDisplayLevels>& getDisplayLevelsDb() const noexcept { return displayLevelsDb; }
    int getHighlightFrames() const noexcept { return highlightFrames; }
    float getActivityLevel() const noexcept { return activityLevel; }

private:
    bool readNewSamples();

    VantrelSAudioProcessor* processor;
    std::array<float, numDisplayLevels> displayLevelsDb; // message thread, like every plain member
    std::array<float, maximumSamplesPerTick> readBuffer {};

public:
    // Run at the end of every tick with news; the editor repaints the displays from it.
    std::function<void()> onUpdate;

private:
    std::atomic<bool> parametersChanged { false }; // set on any thread, taken by the tick
    std::atomic<int> interactionRequest { 0 };     // set by the displays, taken by the tick
    int currentTimerHz = 0;
    int idleTicks = 0;
    int highlightFrames = 0;
    float activityLevel = 0.0f;
    bool active = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SharedSpectrumAnalyserModel)
};
