// Everything a host does at once: its audio thread plays, automates and bypasses, its message
// thread runs the window (meters, analyser, displays), opens and closes it and loads presets, a
// third thread saves and restores the state, and a fourth stops the audio now and then to release
// and prepare the plug-in again, all on one plug-in instance. Built for
// ThreadSanitizer; in other builds it checks the same outcome without the race detector.
#include "ParameterIds.h"
#include "PluginEditor.h"
#include "TestHelpers.h"
#include "editor/EditorTestHelpers.h"
#include "presets/PresetLibrary.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <random>
#include <thread>

using namespace testing_helpers;

namespace
{
constexpr int preparedBlockSize = 512;

// The audio thread: blocks of random sizes, automation now and then, bypass now and then. It holds
// `running` while it processes a block: a host never prepares a plug-in in the middle of one.
struct AudioThread
{
    VantrelSAudioProcessor& processor;
    std::mutex running;
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::atomic<bool> outputFinite { true };
    std::thread thread;

    explicit AudioThread (VantrelSAudioProcessor& p)
        : processor (p)
        , thread ([this] { run(); })
    {
    }

    ~AudioThread()
    {
        stop = true;
        thread.join();
    }

    void run()
    {
        std::mt19937 random (7);
        auto noise = makeNoise<float> (2, preparedBlockSize, 3);
        juce::AudioBuffer<float> buffer (2, preparedBlockSize);
        juce::MidiBuffer midi;
        auto& parameters = processor.getParameters();

        while (! stop)
        {
            const auto numSamples = std::uniform_int_distribution<int> (1, preparedBlockSize) (random);
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, numSamples);

            for (int channel = 0; channel < 2; ++channel)
                block.copyFrom (channel, 0, noise, channel, 0, numSamples);

            if (random() % 8 == 0)
            {
                auto* parameter = parameters[static_cast<int> (random() % static_cast<unsigned> (parameters.size()))];
                parameter->setValueNotifyingHost (std::uniform_real_distribution<float> (0.0f, 1.0f) (random));
            }

            {
                const std::lock_guard<std::mutex> lock (running);

                if (random() % 16 == 0)
                    processor.processBlockBypassed (block, midi);
                else
                    processor.processBlock (block, midi);
            }

            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < numSamples; ++i)
                    if (! std::isfinite (block.getSample (channel, i)))
                        outputFinite = false;

            ++blocks;
        }
    }
};

// The host's own state thread: saves, and restores what it saved earlier.
struct StateThread
{
    VantrelSAudioProcessor& processor;
    std::atomic<bool> stop { false };
    std::atomic<int> restores { 0 };
    std::thread thread;

    explicit StateThread (VantrelSAudioProcessor& p)
        : processor (p)
        , thread ([this] { run(); })
    {
    }

    ~StateThread()
    {
        stop = true;
        thread.join();
    }

    void run()
    {
        juce::MemoryBlock earlier;

        while (! stop)
        {
            juce::MemoryBlock saved;
            processor.getStateInformation (saved);

            if (! earlier.isEmpty())
            {
                processor.setStateInformation (earlier.getData(), static_cast<int> (earlier.getSize()));
                ++restores;
            }

            earlier = saved;
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    }
};

// A host thread that stops the audio now and then to release the plug-in and prepare it again, at
// another rate, while the window goes on reading what the audio thread published.
struct PreparationThread
{
    VantrelSAudioProcessor& processor;
    AudioThread& audio;
    std::atomic<bool> stop { false };
    std::atomic<int> preparations { 0 };
    std::thread thread;

    PreparationThread (VantrelSAudioProcessor& p, AudioThread& a)
        : processor (p)
        , audio (a)
        , thread ([this] { run(); })
    {
    }

    ~PreparationThread()
    {
        stop = true;
        thread.join();
    }

    void run()
    {
        while (! stop)
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (15));
            const std::lock_guard<std::mutex> lock (audio.running);

            if (preparations % 3 == 0)
                processor.releaseResources();

            processor.prepareToPlay (preparations % 2 == 0 ? 44100.0 : 48000.0, preparedBlockSize);
            ++preparations;
        }
    }
};

// The message thread's part, one step per timer tick while the message loop runs.
class MessageThreadScript final : private juce::Timer
{
public:
    MessageThreadScript (VantrelSAudioProcessor& p, const juce::File& presetFolder, int numSteps)
        : processor (p)
        , library (p, presetFolder)
        , stepsLeft (numSteps)
    {
        // Presets of both forms to load while everything runs.
        setParameter (processor, ParameterIds::outputGain, -6.0f);
        library.savePresetToFile (presetFolder.getChildFile ("Quiet.v"), true);
        setParameter (processor, ParameterIds::driveAmount, 12.0f);
        library.savePresetToFile (presetFolder.getChildFile ("Driven.v"), true);
        legacyPreset = presetFolder.getChildFile ("Older.v");

        startTimer (5);
    }

    int steps = 0;
    int editorsOpened = 0;

private:
    void timerCallback() override
    {
        if (--stepsLeft < 0)
        {
            stopTimer();
            window.reset();
            editor.reset();
            juce::MessageManager::getInstance()->stopDispatchLoop();
            return;
        }

        switch (steps++ % 8)
        {
            case 0:
                // The old window goes first: the processor hands out its active editor again.
                window.reset();
                editor.reset();
                editor = editor_helpers::openHostedEditor (processor);
                window = std::make_unique<editor_helpers::DesktopWindow> (*editor);
                ++editorsOpened;
                break;
            case 1:
                library.loadPreset (library.getPresetEntries()[1].file);
                break;
            case 2:
                legacyPreset.replaceWithText (plainXmlPreset ({ { ParameterIds::lowMidGain, -4.5f } }));
                library.loadPreset (legacyPreset);
                break;
            case 3:
            {
                // A knob turned by the user.
                auto& gain = parameter (processor, ParameterIds::presenceGain);
                gain.beginChangeGesture();
                gain.setValueNotifyingHost (static_cast<float> (steps % 10) / 10.0f);
                gain.endChangeGesture();
                break;
            }
            case 4:
                library.loadPreset (library.getPresetEntries()[2].file);
                break;
            case 5:
                library.loadDefaultPreset();
                break;
            case 6:
                if (editor != nullptr)
                    editor->repaint();
                break;
            default:
                break;
        }
    }

    VantrelSAudioProcessor& processor;
    vantrel::presets::PresetLibrary library;
    juce::File legacyPreset;
    int stepsLeft;
    editor_helpers::HostedEditor editor;
    std::unique_ptr<editor_helpers::DesktopWindow> window;
};
} // namespace

TEST (Concurrency, AudioWindowPresetsAndStateCallsRunAtOnce)
{
    ASSERT_TRUE (editor_helpers::hasDisplay()) << "needs a display: run the tests under xvfb-run";

    ScratchFolder scratch;
    auto processor = makeProcessor();
    processor->setRateAndBufferSizeDetails (48000.0, preparedBlockSize);
    processor->prepareToPlay (48000.0, preparedBlockSize);

    MessageThreadScript script (*processor, scratch.file ("Presets"), 160);

    {
        AudioThread audio (*processor);
        StateThread state (*processor);
        PreparationThread preparation (*processor, audio);
        juce::MessageManager::getInstance()->runDispatchLoop();

        // Every thread took part while the others ran.
        EXPECT_GT (audio.blocks.load(), 0);
        EXPECT_GT (state.restores.load(), 0);
        EXPECT_GT (preparation.preparations.load(), 0);
        EXPECT_TRUE (audio.outputFinite.load());
    }

    EXPECT_GE (script.editorsOpened, 2);
    EXPECT_EQ (processor->getActiveEditor(), nullptr);
    EXPECT_FALSE (processor->analyserFeed.isActive());
    processor->releaseResources();
}
