#include "AllocationTrap.h"
#include "HostedBundles.h"
#include "PluginHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// A long session through JUCE's hosting classes that does at once what hosts do over hours: blocks
// of every size, re-preparation at every common rate, release and prepare, float and double,
// bypass, automation, state saved and restored, and the editor opened and closed, all while audio
// runs on a thread of its own.
//
// Threads are used as a host uses them. This test's main thread is the message thread: it prepares
// and releases (with audio stopped, as a host stops its device first), saves and restores state,
// plays a user's gestures on the hosted parameters and opens and closes the editor, pumping the
// message loop in between. The audio thread plays automation with each block and processes.
namespace
{
using hosted_bundles::Bundle;
using hosted_bundles::bundles;
using hosted_bundles::formatName;

// Fixed, so that a failure reproduces; every failure message names it.
constexpr unsigned sessionSeed = 20250611u;

constexpr int numChannels = 2;
constexpr int largestBlock = 20000;
constexpr int preparationsPerRate = 2;
constexpr int minimumBlocksPerPreparation = 24;
constexpr int messageActionsPerPreparation = 14;

const double sampleRates[] = { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 };
const int announcedBlockSizes[] = { 64, 256, 512, 1024, 4096, 8192, 16384, largestBlock };

void pumpMessages (int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds); }

// The first of a kind of fault, described, and how often it happened.
struct Finding
{
    int count = 0;
    std::string first;

    template <typename Describe>
    void add (Describe&& describe)
    {
        if (count++ == 0)
            first = describe();
    }
};

// What the message thread does that the audio thread's checks must know of.
struct SessionEvents
{
    std::atomic<int> restores { 0 };       // odd while a state restore runs
    std::atomic<int> parameterEdits { 0 }; // each parameter edit and each restore on the message thread
    std::atomic<int> editorChanges { 0 };  // each opening and closing of the editor
    std::atomic<bool> editorOpen { false };
};

// One stretch of the session between two stops of the audio.
struct Preparation
{
    double sampleRate = 48000.0;
    int announcedBlockSize = 512;
    bool doublePrecision = false;
    bool releaseFirst = false;

    std::string describe() const
    {
        std::ostringstream text;
        text << sampleRate << " Hz, " << announcedBlockSize << "-sample blocks announced, "
             << (doublePrecision ? "double" : "float");
        return text.str();
    }
};

// Every rate, twice, in a shuffled order. A host changes the sample format only with the plug-in
// released, so precision switches at each release; a host that re-prepares at the same rate and
// size without a release in between re-prepares nothing, so that case always releases first.
std::vector<Preparation> planSession (std::mt19937& random, bool doubleSupported)
{
    std::vector<double> rates;

    for (int round = 0; round < preparationsPerRate; ++round)
    {
        std::vector<double> shuffled (std::begin (sampleRates), std::end (sampleRates));
        std::shuffle (shuffled.begin(), shuffled.end(), random);
        rates.insert (rates.end(), shuffled.begin(), shuffled.end());
    }

    std::vector<Preparation> plan;

    for (const auto rate : rates)
    {
        Preparation preparation;
        preparation.sampleRate = rate;
        preparation.announcedBlockSize = announcedBlockSizes[random() % std::size (announcedBlockSizes)];

        if (! plan.empty())
        {
            preparation.releaseFirst = random() % 2 == 0 || rate == plan.back().sampleRate;
            preparation.doublePrecision = plan.back().doublePrecision != (doubleSupported && preparation.releaseFirst);
        }

        plan.push_back (preparation);
    }

    return plan;
}

// The host's audio thread: fills each block, plays automation, processes, and checks the output.
class AudioSide
{
public:
    AudioSide (juce::AudioPluginInstance& pluginToUse, bool formatKeepsToAnnouncedBlockSize, bool latencyPublishedByRuns,
               const SessionEvents& sessionEvents)
        : plugin (pluginToUse)
        , keepsToAnnouncedBlockSize (formatKeepsToAnnouncedBlockSize)
        , latencyFromRuns (latencyPublishedByRuns)
        , events (sessionEvents)
        , random (sessionSeed + 1)
        , bypassParameter (plugin.getBypassParameter())
    {
        for (auto* parameter : plugin.getParameters())
            if (parameter != bypassParameter)
                automated.push_back (parameter);

        for (auto& channel : history)
            channel.assign (historyLength, 0.0);

        midi.ensureSize (4096);
    }

    // On the message thread, with the audio stopped: the plug-in was just prepared, which empties
    // its delay lines.
    void startPreparation (const Preparation& newPreparation, int latencyOnMessageThread)
    {
        preparation = newPreparation;
        knownLatency = latencyOnMessageThread;

        for (auto& channel : history)
            std::fill (channel.begin(), channel.end(), 0.0);

        historyPosition = 0;
        ++preparationIndex;
    }

    // The audio thread's loop for one preparation: at least a number of blocks, and on until the
    // message thread has done its share.
    void run (int minimumBlocks, std::atomic<bool>& warmedUp, const std::atomic<bool>& messageSideDone)
    {
        editsAtRecentBlockStarts.fill (events.parameterEdits.load());
        editorChangesBefore = events.editorChanges.load();

        if (preparation.doublePrecision)
            measureFrameworkHeapUse (doubleBlock);
        else
            measureFrameworkHeapUse (floatBlock);

        warmedUp = true;

        for (int block = 0; block < minimumBlocks || ! messageSideDone.load(); ++block)
        {
            if (preparation.doublePrecision)
                processOneBlock (doubleBlock);
            else
                processOneBlock (floatBlock);
        }
    }

    Finding allocations, nonFinite, subnormal, bypassMisaligned;

    // Heap use of JUCE's own layers that depends on the block, explained in processOneBlock.
    Finding wrapperGrowth, attachmentNotices;
    int blocks = 0, doubleBlocks = 0, bypassedBlocks = 0, bypassBlocksChecked = 0, oversizeBlocks = 0;
    int editorBlocksWithoutChanges = 0, editorBlocksWithChanges = 0;
    long long samples = 0;

    // Heap events of an empty block on this thread: the first call's (one-time costs) and then
    // every call's, which is what the framework's own layers spend per call.
    std::vector<size_t> firstCallEvents, perCallEvents;

private:
    // JUCE's layers between host and plug-in may use the heap on every call whatever the block
    // holds (JUCE 7.0.5's VST3 wrapper copies each input bus's channel map, a vector, on every
    // call), and on a thread's first calls: the C library's thread-local storage for a loaded
    // library (JUCE's VST3 wrapper touches a thread_local when it applies a parameter change)
    // and host buffers sized on first use. A block of no samples runs those layers while the
    // plug-in's processing returns at once. A first empty call with a parameter change takes the
    // one-time costs, a second one measures the cost of every call; every real block must then
    // cost exactly as many heap events as an empty one, so that any allocation in the plug-in's
    // own processing still shows.
    template <typename SampleType>
    void measureFrameworkHeapUse (juce::AudioBuffer<SampleType>& storage)
    {
        const auto emptyCall = [&] (juce::AudioProcessorParameter* changed)
        {
            juce::AudioBuffer<SampleType> empty (storage.getArrayOfWritePointers(), numChannels, 0);
            const auto before = AllocationTrap::eventCount();
            {
                const AllocationTrap::Scope trap;

                if (changed != nullptr)
                    changed->setValue (changed->getValue() < 0.5f ? 0.75f : 0.25f);

                const juce::ScopedLock callbackLock (plugin.getCallbackLock());
                plugin.processBlock (empty, midi);
            }
            return AllocationTrap::eventCount() - before;
        };

        firstCallEvents.push_back (emptyCall (automated[random() % automated.size()]));
        frameworkEventsPerCall = emptyCall (nullptr);
        perCallEvents.push_back (frameworkEventsPerCall);
        lastRunLength = 0;
    }

    template <typename SampleType>
    void processOneBlock (juce::AudioBuffer<SampleType>& storage)
    {
        const auto numSamples = chooseBlockSize();
        fillInput (numSamples);

        // Bypass switches on and off in runs of a few blocks.
        if (random() % 6 == 0)
            bypassed = ! bypassed;

        std::array<std::pair<juce::AudioProcessorParameter*, float>, 3> automation {};
        const auto numAutomated = random() % 3 == 0 ? 1 + random() % automation.size() : 0;

        for (size_t i = 0; i < numAutomated; ++i)
            automation[i] = { automated[random() % automated.size()], nextAutomationValue() };

        for (int channel = 0; channel < numChannels; ++channel)
            for (int i = 0; i < numSamples; ++i)
                storage.setSample (channel, i, static_cast<SampleType> (input.getSample (channel, i)));

        juce::AudioBuffer<SampleType> io (storage.getArrayOfWritePointers(), numChannels, numSamples);

        // JUCE 7.0.5's LV2 wrapper resizes its own block buffer to each block's length, keeping the
        // content: AudioBuffer::setSize then allocates anew whenever a block is longer than the one
        // before, even within the size the host announced.
        const auto wrapperRegrows = ! keepsToAnnouncedBlockSize && numSamples > lastRunLength;
        lastRunLength = numSamples;

        const auto latency = latencyFromRuns ? plugin.getLatencySamples() : knownLatency;
        const auto restoresBefore = events.restores.load();
        const auto editsAtStart = events.parameterEdits.load();
        const auto editorChangesAtStart = events.editorChanges.load();
        const auto editorOpenAtStart = events.editorOpen.load();
        const auto eventsBefore = AllocationTrap::eventCount();

        {
            const AllocationTrap::Scope trap;

            // Automation lanes play on the audio thread, just before the block they belong to.
            for (size_t i = 0; i < numAutomated; ++i)
                automation[i].first->setValue (automation[i].second);

            // A host bypasses through the plug-in's bypass parameter where there is one, as
            // JUCE's own graph does, and asks for processBlockBypassed. JUCE's VST3 host sets its
            // bypass parameter from that call itself; JUCE's LV2 host runs the plug-in as usual
            // from that call, so without the parameter (the "enabled" port) nothing is bypassed.
            if (bypassParameter != nullptr)
                bypassParameter->setValue (bypassed ? 1.0f : 0.0f);

            const juce::ScopedLock callbackLock (plugin.getCallbackLock());

            if (bypassed)
                plugin.processBlockBypassed (io, midi);
            else
                plugin.processBlock (io, midi);
        }

        const auto heapEvents = AllocationTrap::eventCount() - eventsBefore;
        const auto restoreOverlapped = events.restores.load() != restoresBefore || restoresBefore % 2 != 0;

        // While the editor shows, JUCE's parameter attachments (the knobs' and switches') answer a
        // parameter change that arrives on the audio thread with AsyncUpdater::triggerAsyncUpdate.
        // Both of JUCE's wrappers apply host parameter changes on the audio thread, and JUCE
        // 7.0.5's Linux message queue gives its storage back whenever it empties, so such a post
        // allocates. A host edit from the message thread reaches the plug-in with one of the next
        // blocks, so the window reaches back over the last few blocks' starts.
        const auto editorMayShow =
            editorOpenAtStart || events.editorOpen.load() || events.editorChanges.load() != editorChangesBefore;
        const auto parametersMayChange =
            numAutomated > 0 || events.parameterEdits.load() != editsAtRecentBlockStarts[recentBlock];
        editsAtRecentBlockStarts[recentBlock] = editsAtStart;
        recentBlock = (recentBlock + 1) % editsAtRecentBlockStarts.size();
        editorChangesBefore = editorChangesAtStart;

        if (editorMayShow)
            ++(parametersMayChange ? editorBlocksWithChanges : editorBlocksWithoutChanges);

        if (heapEvents != frameworkEventsPerCall)
        {
            auto& finding = heapEvents < frameworkEventsPerCall    ? allocations
                            : wrapperRegrows                       ? wrapperGrowth
                            : editorMayShow && parametersMayChange ? attachmentNotices
                                                                   : allocations;
            finding.add (
                [&]
                {
                    return describeBlock (numSamples) + ": " + std::to_string (heapEvents)
                           + " heap events where an empty block has " + std::to_string (frameworkEventsPerCall);
                });
        }

        checkOutput (io);

        // A state restore carries the host's bypass switch too; while one runs alongside a block,
        // that block may be processed although the host asked for bypass. The next block sets
        // the switch again.
        if (bypassed && latency > 0 && ! restoreOverlapped)
            checkBypassAlignment (io, latency);

        recordHistory (numSamples);

        ++blocks;
        samples += numSamples;
        doubleBlocks += preparation.doublePrecision ? 1 : 0;
        bypassedBlocks += bypassed ? 1 : 0;
        oversizeBlocks += numSamples > preparation.announcedBlockSize ? 1 : 0;
    }

    // Tiny blocks, any size, and sizes at the limit. VST3 forbids blocks longer than the size
    // announced in setupProcessing, and JUCE's VST3 wrapper copies each block into buffers of that
    // size without a bound check, so a VST3 host keeps to it; an LV2 host is sent up to the largest
    // size whatever it announced.
    int chooseBlockSize()
    {
        const auto limit = keepsToAnnouncedBlockSize ? preparation.announcedBlockSize : largestBlock;

        switch (random() % 4)
        {
            case 0:
                return 1 + static_cast<int> (random() % static_cast<unsigned> (std::min (limit, 64)));
            case 1:
                return std::max (1, limit - static_cast<int> (random() % 100));
            default:
                return 1 + static_cast<int> (random() % static_cast<unsigned> (limit));
        }
    }

    // Loud noise (up to 6 dB over full scale), full-scale square waves, DC and silence. Every value
    // is a float, so that both sample formats carry it exactly.
    void fillInput (int numSamples)
    {
        const auto style = random() % 5;
        const float levels[] = { 0.05f, 0.5f, 1.0f, 2.0f };
        const auto level = levels[random() % std::size (levels)];
        const auto period = 2 + static_cast<int> (random() % 400);
        std::uniform_real_distribution<float> noise (-level, level);

        for (int channel = 0; channel < numChannels; ++channel)
        {
            for (int i = 0; i < numSamples; ++i)
            {
                float value = 0.0f;

                switch (style)
                {
                    case 0:
                    case 1:
                        value = noise (random);
                        break;
                    case 2:
                        value = ((squarePhase + i) / (period / 2)) % 2 == 0 ? 1.0f : -1.0f;
                        break;
                    case 3:
                        value = channel == 0 ? level : -0.5f * level;
                        break;
                    default:
                        break;
                }

                input.setSample (channel, i, static_cast<double> (value));
            }
        }

        squarePhase = (squarePhase + numSamples) % (1 << 24);
    }

    float nextAutomationValue()
    {
        // The ends of every range come up often.
        switch (random() % 4)
        {
            case 0:
                return 0.0f;
            case 1:
                return 1.0f;
            default:
                return std::uniform_real_distribution<float> (0.0f, 1.0f) (random);
        }
    }

    template <typename SampleType>
    void checkOutput (const juce::AudioBuffer<SampleType>& io)
    {
        for (int channel = 0; channel < numChannels; ++channel)
        {
            for (int i = 0; i < io.getNumSamples(); ++i)
            {
                const auto value = io.getSample (channel, i);

                if (! std::isfinite (value))
                    nonFinite.add ([&] { return describeSample (io.getNumSamples(), channel, i, static_cast<double> (value)); });
                else if (std::fpclassify (value) == FP_SUBNORMAL)
                    subnormal.add ([&] { return describeSample (io.getNumSamples(), channel, i, static_cast<double> (value)); });
            }
        }
    }

    // Bypassed output is the input delayed by the reported latency, exactly, continuing from the
    // input of the blocks before.
    template <typename SampleType>
    void checkBypassAlignment (const juce::AudioBuffer<SampleType>& io, int latency)
    {
        ++bypassBlocksChecked;

        for (int channel = 0; channel < numChannels; ++channel)
        {
            const auto& past = history[static_cast<size_t> (channel)];

            for (int i = 0; i < io.getNumSamples(); ++i)
            {
                const auto expected =
                    i >= latency ? input.getSample (channel, i - latency)
                                 : past[(historyPosition + historyLength - static_cast<size_t> (latency - i)) % historyLength];
                const auto actual = static_cast<double> (io.getSample (channel, i));

                if (actual != expected)
                {
                    bypassMisaligned.add (
                        [&]
                        {
                            return describeSample (io.getNumSamples(), channel, i, actual) + ", expected "
                                   + std::to_string (expected) + " with a latency of " + std::to_string (latency);
                        });
                    return;
                }
            }
        }
    }

    void recordHistory (int numSamples)
    {
        const auto first = std::max (0, numSamples - static_cast<int> (historyLength));

        for (int i = first; i < numSamples; ++i)
        {
            for (int channel = 0; channel < numChannels; ++channel)
                history[static_cast<size_t> (channel)][historyPosition] = input.getSample (channel, i);

            historyPosition = (historyPosition + 1) % historyLength;
        }
    }

    std::string describeBlock (int numSamples) const
    {
        std::ostringstream text;
        text << "block " << blocks << " (" << numSamples << " samples, " << (bypassed ? "bypassed" : "processed")
             << ") of preparation " << preparationIndex << " (" << preparation.describe() << ")";
        return text.str();
    }

    std::string describeSample (int numSamples, int channel, int index, double value) const
    {
        std::ostringstream text;
        text << describeBlock (numSamples) << ", channel " << channel << ", sample " << index << ": " << value;
        return text.str();
    }

    static constexpr size_t historyLength = 1 << 16;

    juce::AudioPluginInstance& plugin;
    const bool keepsToAnnouncedBlockSize, latencyFromRuns;
    const SessionEvents& events;
    std::mt19937 random;
    juce::AudioProcessorParameter* bypassParameter;
    std::vector<juce::AudioProcessorParameter*> automated;

    juce::AudioBuffer<double> input { numChannels, largestBlock };
    juce::AudioBuffer<float> floatBlock { numChannels, largestBlock };
    juce::AudioBuffer<double> doubleBlock { numChannels, largestBlock };
    std::array<std::vector<double>, numChannels> history;
    size_t historyPosition = 0;
    juce::MidiBuffer midi;

    Preparation preparation;
    int preparationIndex = -1;
    int knownLatency = 0;
    int lastRunLength = 0;
    // The parameter edit count at the start of each of the last few blocks: on a busy machine a
    // host edit from the message thread can reach the plug-in a few short blocks after it was made.
    std::array<int, 8> editsAtRecentBlockStarts {};
    size_t recentBlock = 0;
    int editorChangesBefore = 0;
    int squarePhase = 0;
    size_t frameworkEventsPerCall = 0;
    bool bypassed = false;
};

// The host's message thread while audio runs: state, a user's gestures, the editor.
class MessageSide
{
public:
    MessageSide (juce::AudioPluginInstance& pluginToUse, SessionEvents& sessionEvents)
        : plugin (pluginToUse)
        , events (sessionEvents)
        , random (sessionSeed + 2)
    {
        for (auto* parameter : plugin.getParameters())
            if (parameter != plugin.getBypassParameter())
                parameters.push_back (parameter);
    }

    ~MessageSide() { closeEditor(); }

    void act()
    {
        switch (random() % 7)
        {
            case 0:
                saveState();
                break;
            case 1:
                restoreState();
                break;
            case 2:
            case 3:
                playGesture();
                break;
            case 4:
                toggleEditor();
                break;
            default:
                pumpMessages (1 + static_cast<int> (random() % 10));
                break;
        }
    }

    void closeEditor()
    {
        if (editor == nullptr)
            return;

        settleEditorWindows();
        editor->removeFromDesktop();
        settleEditorWindows();
        editor.reset();
        ++editorsClosed;
        events.editorOpen = false;
        ++events.editorChanges;
    }

    // JUCE 7.0.5's XEmbedComponent, which embeds a hosted editor's window on Linux, answers a
    // ConfigureNotify of the plug-in's window with MessageManager::callAsync capturing its own
    // `this`. Deleted before that call runs, it leaves a dangling call that crashes the host at
    // the next turn of the message loop. The embedding goes when the editor is deleted, and with
    // JUCE's LV2 host also when the plug-in is prepared again (it builds a new plug-in instance
    // and a new view for it). Before either, the window events already in and the calls they
    // posted are handled while the embedding still exists, as they would be in an idle host.
    // Events keep coming for a while after the editor opens (it fits itself to the display), later
    // on a loaded machine: the loop turns for a tenth of a second, each turn delivering what the
    // previous one posted.
    void settleEditorWindows() const
    {
        if (editor == nullptr)
            return;

        for (int turn = 0; turn < 10; ++turn)
        {
            flushAsyncCalls();
            pumpMessages (10);
        }

        flushAsyncCalls();
    }

    // Runs the message loop until everything posted before this call has been delivered.
    static void flushAsyncCalls()
    {
        auto delivered = std::make_shared<std::atomic<bool>> (false);
        juce::MessageManager::callAsync ([delivered] { *delivered = true; });

        for (int wait = 0; wait < 1000 && ! delivered->load(); ++wait)
            pumpMessages (1);
    }

    int statesSaved = 0, statesRestored = 0, gestures = 0, editorsOpened = 0, editorsClosed = 0, editorsSized = 0;

private:
    void saveState()
    {
        juce::MemoryBlock state;
        plugin.getStateInformation (state);

        if (state.getSize() == 0)
            return;

        if (saved.size() == 4)
            saved.erase (saved.begin());

        saved.push_back (std::move (state));
        ++statesSaved;
    }

    void restoreState()
    {
        if (saved.empty())
            return saveState();

        const auto& state = saved[random() % saved.size()];

        // Odd while a restore runs; the audio thread compares the count around each block.
        ++events.restores;
        ++events.parameterEdits;
        plugin.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        ++events.restores;
        ++statesRestored;
        pumpMessages (2);
    }

    // A user drags one of the host's own controls for the plug-in.
    void playGesture()
    {
        auto* parameter = parameters[random() % parameters.size()];
        parameter->beginChangeGesture();

        for (int step = 0, steps = 2 + static_cast<int> (random() % 4); step < steps; ++step)
        {
            ++events.parameterEdits;
            parameter->setValueNotifyingHost (std::uniform_real_distribution<float> (0.0f, 1.0f) (random));
            pumpMessages (1 + static_cast<int> (random() % 4));
        }

        parameter->endChangeGesture();
        ++gestures;
    }

    // The hosted editor goes in a real window on the desktop (under Xvfb, with no window manager:
    // the test application absorbs the X errors that raises), stays a moment while audio runs,
    // and is deleted again.
    void toggleEditor()
    {
        if (editor != nullptr)
            return closeEditor();

        // JUCE's VST3 host answers hasEditor() by building the plug-in's editor and deleting it
        // again, so the editor exists from here on.
        events.editorOpen = true;
        ++events.editorChanges;

        if (plugin.hasEditor())
            editor.reset (plugin.createEditorIfNeeded());

        if (editor == nullptr)
        {
            events.editorOpen = false;
            ++events.editorChanges;
            return;
        }

        ++editorsOpened;
        editor->addToDesktop (0);
        editor->setVisible (true);
        pumpMessages (10 + static_cast<int> (random() % 30));

        // The host's window takes the size the plug-in's view asks for once it is attached.
        if (editor->getWidth() > 100 && editor->getHeight() > 100)
            ++editorsSized;
    }

    juce::AudioPluginInstance& plugin;
    SessionEvents& events;
    std::mt19937 random;
    std::vector<juce::AudioProcessorParameter*> parameters;
    std::vector<juce::MemoryBlock> saved;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

class HostStress : public ::testing::TestWithParam<Bundle>
{
};
} // namespace

TEST_P (HostStress, SurvivesALongSessionOfEverythingAtOnce)
{
    SCOPED_TRACE ("session seed " + std::to_string (sessionSeed));
    const juce::String format (GetParam().format);
    const auto isVst3 = format == "VST3";

    juce::String error;
    auto plugin = vantrel::host::loadPlugin (format, juce::File (GetParam().path), 48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;

    const auto doubleSupported = plugin->supportsDoublePrecisionProcessing();

    std::mt19937 random (sessionSeed);
    const auto plan = planSession (random, doubleSupported);

    SessionEvents events;

    // JUCE's LV2 host learns the latency from the plug-in's latency port after each run, on the
    // audio thread; JUCE's VST3 host on the message thread, when preparing and asynchronously after.
    AudioSide audio (*plugin, isVst3, ! isVst3, events);
    MessageSide messages (*plugin, events);

    AllocationTrap::clear();

    for (const auto& preparation : plan)
    {
        messages.settleEditorWindows();

        if (preparation.releaseFirst)
            plugin->releaseResources();

        if (doubleSupported)
            plugin->setProcessingPrecision (preparation.doublePrecision ? juce::AudioProcessor::doublePrecision
                                                                        : juce::AudioProcessor::singlePrecision);

        plugin->prepareToPlay (preparation.sampleRate, preparation.announcedBlockSize);

        // Let asynchronous latency reports arrive.
        for (int wait = 0; wait < 100 && isVst3 && plugin->getLatencySamples() <= 0; ++wait)
            pumpMessages (10);

        pumpMessages (5);

        if (isVst3)
        {
            ASSERT_GT (plugin->getLatencySamples(), 0) << preparation.describe();
        }

        audio.startPreparation (preparation, plugin->getLatencySamples());

        std::atomic<bool> warmedUp { false }, messageSideDone { false };
        std::thread audioThread ([&] { audio.run (minimumBlocksPerPreparation, warmedUp, messageSideDone); });

        // The empty calls that measure the framework's heap use run undisturbed.
        while (! warmedUp.load())
            std::this_thread::yield();

        for (int action = 0; action < messageActionsPerPreparation; ++action)
            messages.act();

        messageSideDone = true;
        audioThread.join();
    }

    messages.closeEditor();
    plugin->releaseResources();
    pumpMessages (20);

    const auto report = [] (const Finding& finding)
    { return std::to_string (finding.count) + " times, first: " + finding.first; };

    EXPECT_EQ (audio.nonFinite.count, 0) << "non-finite output " << report (audio.nonFinite);
    EXPECT_EQ (audio.subnormal.count, 0) << "subnormal output " << report (audio.subnormal);
    EXPECT_EQ (audio.allocations.count, 0) << "heap activity on the audio thread " << report (audio.allocations)
                                           << "; run with VANTREL_TRAP_BACKTRACE=1 to see where";
    EXPECT_EQ (audio.bypassMisaligned.count, 0) << "bypass not aligned with the latency " << report (audio.bypassMisaligned);

    if (audio.wrapperGrowth.count > 0)
        std::cout << "[ note     ] JUCE's LV2 wrapper reallocated its block buffer " << report (audio.wrapperGrowth) << std::endl;

    if (audio.attachmentNotices.count > 0)
        std::cout << "[ note     ] heap use with the editor open and parameters changing " << report (audio.attachmentNotices)
                  << std::endl;

    std::cout << "[ session  ] " << format << ": " << plan.size() << " preparations, " << audio.blocks << " blocks ("
              << audio.doubleBlocks << " double, " << audio.bypassedBlocks << " bypassed, " << audio.bypassBlocksChecked
              << " bypass blocks checked, " << audio.oversizeBlocks << " beyond the announced size), " << audio.samples
              << " samples; " << messages.statesSaved << " states saved, " << messages.statesRestored << " restored, "
              << messages.gestures << " gestures, " << messages.editorsOpened << " editors opened (" << messages.editorsSized
              << " sized by the plug-in's view); with the editor open, " << audio.editorBlocksWithoutChanges
              << " blocks without parameter changes and " << audio.editorBlocksWithChanges << " with" << std::endl;

    const auto listOf = [] (const std::vector<size_t>& counts)
    {
        std::string text;

        for (const auto count : counts)
            text += " " + std::to_string (count);

        return text;
    };

    std::cout << "[ framework] heap events of an empty block on each new audio thread, first call:"
              << listOf (audio.firstCallEvents) << "; every call after:" << listOf (audio.perCallEvents) << std::endl;

    // The session did what it set out to do.
    EXPECT_GE (audio.bypassBlocksChecked, 20);
    EXPECT_GT (messages.statesRestored, 0);
    EXPECT_GT (messages.gestures, 0);
    EXPECT_GT (messages.editorsOpened, 0);
    EXPECT_GT (messages.editorsSized, 0);
    EXPECT_GT (audio.editorBlocksWithoutChanges, 0);
    EXPECT_EQ (messages.editorsOpened, messages.editorsClosed);

    if (doubleSupported)
    {
        EXPECT_GT (audio.doubleBlocks, 0);
    }

    if (! isVst3)
    {
        EXPECT_GT (audio.oversizeBlocks, 0);
    }
}

INSTANTIATE_TEST_SUITE_P (Bundles, HostStress, ::testing::ValuesIn (bundles), formatName);
