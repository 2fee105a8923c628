#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <functional>

class VantrelSAudioProcessor;

// The editor's one spectrum analyser, shared by the equaliser and filter displays. Its timer takes
// the post-equaliser samples the audio thread publishes, analyses the newest 1024 of them with a
// Hann-windowed FFT every 128 samples, and maps the bins onto 512 smoothed levels along the
// displays' logarithmic frequency axis.
//
// It also paces the displays: 30 Hz while nothing happens, 60 Hz while samples arrive, a display is
// worked or an equaliser or filter parameter changes; only ticks with news run `onUpdate`.
//
// Threads: everything runs on the message thread except parameterValueChanged, which may come from
// any thread (hosts automate on the audio thread) and only compares and sets atomics. Nothing is
// allocated after construction. It listens to the parameters themselves rather than through the
// parameter tree, whose listener lists in JUCE 8 allocate on the first notification after a listener
// joins: that would happen on the audio thread.
class SharedSpectrumAnalyserModel final : public juce::Timer, private juce::AudioProcessorParameter::Listener
{
public:
    explicit SharedSpectrumAnalyserModel (VantrelSAudioProcessor&);
    ~SharedSpectrumAnalyserModel() override;

    void timerCallback() override;
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int, bool) override {}

    // Called by the displays on hover, press, drag and release: keeps the fast pace and the
    // highlight for a while.
    void notifyInteraction();

    // Switched by the editor while it shows. Activation starts the idle pace and ticks once at
    // once; deactivation stops the timer (the levels stay as they are).
    void setActive (bool shouldBeActive);
    bool isActive() const noexcept { return active; }
    int getCurrentTimerHz() const noexcept { return currentTimerHz; }

    static constexpr int fftOrder = 10;
    static constexpr int fftSize = 1 << fftOrder;
    static constexpr int hopSize = 128; // seven-eighths overlap
    static constexpr int numBins = fftSize / 2;
    static constexpr int numDisplayLevels = 512;
    static constexpr float floorDb = -72.0f;
    static constexpr int highlightTicks = 72; // about 1.2 s at 60 Hz
    static constexpr int idleTicksBeforeSlowing = 90;
    static constexpr int idleTimerHz = 30;
    static constexpr int busyTimerHz = 60;
    static constexpr int maximumSamplesPerTick = 8192;

    // The FFT bins, inclusive, whose magnitudes make display level `index` at the given rate.
    // Rates below 44.1 kHz are taken as 44.1 kHz, like the EQ display's curve does.
    struct BinSpan
    {
        int first = 1, last = 1;
    };

    static BinSpan getBinSpan (int index, double sampleRate);

    // What the displays draw (message thread): levels in dB on the displays' frequency axis, the
    // ticks left of the highlight after an interaction or change, and how loud the spectrum is.
    const std::array<float, numDisplayLevels>& getDisplayLevelsDb() const noexcept { return displayLevelsDb; }
    int getHighlightFrames() const noexcept { return highlightFrames; }
    float getActivityLevel() const noexcept { return activityLevel; }

    // Run at the end of every tick with news; the editor repaints the displays from it.
    std::function<void()> onUpdate;

private:
    bool readNewSamples();
    void collectSamples (int numSamples);
    bool analyseFrame(); // true when the levels moved visibly
    void updateBinSpans (double analysisRate);

    VantrelSAudioProcessor* processor;
    juce::NormalisableRange<float> frequencyAxis;
    juce::dsp::FFT fft { fftOrder };
    juce::dsp::WindowingFunction<float> window { static_cast<size_t> (fftSize), juce::dsp::WindowingFunction<float>::hann, true };
    std::array<float, fftSize> sampleFifo {};
    std::array<float, 2 * fftSize> fftData {};
    std::array<float, numDisplayLevels> normalisedLevels {};
    std::array<float, numDisplayLevels> displayLevelsDb;
    std::array<float, numDisplayLevels> smoothedLevelsDb;
    std::array<float, maximumSamplesPerTick> readBuffer {};

    // The bin spans depend only on the rate, so they are worked out again only when it changes.
    std::array<BinSpan, numDisplayLevels> binSpans {};
    double binSpansRate = 0.0;

    // The watched parameters with the values last seen, so that a value sent again unchanged is no news.
    static constexpr size_t numWatched = 12;
    std::array<juce::AudioProcessorParameter*, numWatched> watched {};
    std::array<std::atomic<float>, numWatched> lastValues {};

    std::atomic<bool> parametersChanged { false }; // set on any thread, taken by the tick
    std::atomic<int> interactionRequest { 0 };     // set by the displays, taken by the tick
    int sampleFifoIndex = 0;
    bool fftFrameReady = false;
    int currentTimerHz = 0;
    int idleTicks = 0;
    int highlightFrames = 0;
    float activityLevel = 0.0f;
    bool active = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SharedSpectrumAnalyserModel)
};
