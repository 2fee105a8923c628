#pragma once

#include "PluginProcessor.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_helpers
{
struct ChannelLayout
{
    const char* name;
    juce::AudioChannelSet input, output;
};

inline const std::array<ChannelLayout, 3> acceptedLayouts { {
    { "MonoToMono", juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono() },
    { "MonoToStereo", juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo() },
    { "StereoToStereo", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo() },
} };

inline std::unique_ptr<VantrelSAudioProcessor> makeProcessor (const ChannelLayout& layout = acceptedLayouts[2])
{
    auto processor = std::make_unique<VantrelSAudioProcessor>();
    juce::AudioProcessor::BusesLayout buses;
    buses.inputBuses.add (layout.input);
    buses.outputBuses.add (layout.output);
    EXPECT_TRUE (processor->setBusesLayout (buses)) << layout.name;
    return processor;
}

// A folder of its own for each test, removed with everything in it.
class ScratchFolder
{
public:
    // A unique name: CTest may run several test processes at once, and a folder that another one
    // happened to pick as well would be deleted under its feet.
    ScratchFolder()
        : folder (
            juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("vantrel-test-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
    }

    ~ScratchFolder() { folder.deleteRecursively(); }

    const juce::File& getFolder() const noexcept { return folder; }
    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

    // Hidden files too: a temporary file left behind would be one.
    juce::StringArray fileNames() const
    {
        juce::StringArray names;

        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
            names.add (entry.getFile().getFileName());

        names.sort (false);
        return names;
    }

private:
    juce::File folder;

    JUCE_DECLARE_NON_COPYABLE (ScratchFolder)
};

inline juce::MemoryBlock contentOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

struct PresetValue
{
    const char* id;
    float value;
};

// A preset as older versions saved it: the bare XML document. The tags and the "plugin"
// attribute (nullptr leaves it out) can be changed to make presets that must be refused.
inline juce::String plainXmlPreset (std::initializer_list<PresetValue> values, const juce::String& rootTag = "DUNMARLE_PRESET",
                                    const char* plugin = "VANTREL_S", const juce::String& stateTag = "PARAMETERS")
{
    auto text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + rootTag;

    if (plugin != nullptr)
        text << " plugin=\"" << plugin << "\"";

    text << " name=\"Old\">\n  <" << stateTag << ">\n";

    for (const auto& value : values)
        text << "    <PARAM id=\"" << value.id << "\" value=\"" << juce::String (value.value) << "\"/>\n";

    return text + "  </" + stateTag + ">\n</" + rootTag + ">\n";
}

// Elements nested `depth` levels deep: "<a><a>...</a></a>".
inline juce::String nestedElements (int depth)
{
    juce::MemoryOutputStream text;

    for (int i = 0; i < depth; ++i)
        text << "<a>";

    for (int i = 0; i < depth; ++i)
        text << "</a>";

    return text.toString();
}

// Runs `work` on a thread whose stack is as small as some hosts give theirs, and waits for it.
inline void runOnSmallStack (std::function<void()> work, size_t stackBytes = 512 * 1024)
{
    struct Worker : juce::Thread
    {
        Worker (std::function<void()> w, size_t bytes)
            : juce::Thread ("small stack", bytes)
            , job (std::move (w))
        {
        }

        void run() override { job(); }

        std::function<void()> job;
    };

    Worker worker (std::move (work), stackBytes);
    ASSERT_TRUE (worker.startThread());
    worker.waitForThreadToExit (-1);
}

inline juce::RangedAudioParameter& parameter (VantrelSAudioProcessor& processor, const char* id)
{
    auto* p = processor.parameters.getParameter (id);
    EXPECT_NE (p, nullptr) << id;
    return *p;
}

// Sets a parameter to a plain (denormalised) value, as a host or the editor would.
inline void setParameter (VantrelSAudioProcessor& processor, const char* id, float value)
{
    auto& p = parameter (processor, id);
    p.setValueNotifyingHost (p.convertTo0to1 (value));
}

inline float getParameter (VantrelSAudioProcessor& processor, const char* id)
{
    return processor.parameters.getRawParameterValue (id)->load();
}

inline std::vector<float> allValues (VantrelSAudioProcessor& processor)
{
    std::vector<float> values;

    for (auto* p : processor.getParameters())
        values.push_back (dynamic_cast<juce::RangedAudioParameter&> (*p).convertFrom0to1 (p->getValue()));

    return values;
}

// Moves every parameter away from its default, to a value on its grid.
inline void setEveryParameter (VantrelSAudioProcessor& processor)
{
    for (auto* p : processor.getParameters())
    {
        auto& ranged = dynamic_cast<juce::RangedAudioParameter&> (*p);
        p->setValueNotifyingHost (ranged.convertTo0to1 (ranged.convertFrom0to1 (p->getDefaultValue() < 0.5f ? 0.73f : 0.21f)));
    }
}

// Writes samples into the analyser feed, as the audio thread does (a block of one channel).
inline void pushToAnalyser (vantrel::AnalyserFeed& feed, const std::vector<float>& samples)
{
    std::vector<double> values (samples.begin(), samples.end());
    auto* channel = values.data();
    feed.push (juce::dsp::AudioBlock<const double> (&channel, 1, values.size()));
}

// Reproducible noise in [-amplitude, amplitude] on every channel.
template <typename SampleType>
juce::AudioBuffer<SampleType> makeNoise (int numChannels, int numSamples, unsigned seed = 1, double amplitude = 0.5)
{
    juce::AudioBuffer<SampleType> buffer (numChannels, numSamples);
    std::mt19937 random (seed);
    std::uniform_real_distribution<double> distribution (-amplitude, amplitude);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, static_cast<SampleType> (distribution (random)));

    return buffer;
}

template <typename SampleType>
void process (VantrelSAudioProcessor& processor, juce::AudioBuffer<SampleType>& buffer, bool bypassed = false)
{
    juce::MidiBuffer midi;

    if (bypassed)
        processor.processBlockBypassed (buffer, midi);
    else
        processor.processBlock (buffer, midi);
}

// Processes a long buffer in consecutive host blocks of the given size.
template <typename SampleType>
void processInBlocks (VantrelSAudioProcessor& processor, juce::AudioBuffer<SampleType>& buffer, int blockSize)
{
    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        const auto length = std::min (blockSize, buffer.getNumSamples() - start);
        juce::AudioBuffer<SampleType> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length);
        process (processor, block);
    }
}

template <typename SampleType>
bool buffersEqual (const juce::AudioBuffer<SampleType>& a, const juce::AudioBuffer<SampleType>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;

    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (a.getSample (channel, i) != b.getSample (channel, i))
                return false;

    return true;
}

// A named pipe at `file` that nothing writes to: opening it for reading the ordinary way waits for
// a writer for ever.
inline bool makeNamedPipe (const juce::File& file) { return ::mkfifo (file.getFullPathName().toRawUTF8(), 0600) == 0; }

// Runs `work` on a thread and waits for it a generous while. Work that is still blocked then on
// one of the named pipes `pipes` (opening or reading it) is released by a writer that opens and
// closes each pipe, so that a fault fails the test instead of hanging it. True when the work
// finished in time.
inline bool finishesWithoutAWriter (const juce::Array<juce::File>& pipes, std::function<void()> work)
{
    juce::WaitableEvent done (true);
    std::thread worker (
        [&work, &done]
        {
            work();
            done.signal();
        });

    const auto finished = done.wait (20000);

    while (! done.wait (100))
        for (const auto& pipe : pipes)
            if (const auto writer = ::open (pipe.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK); writer >= 0)
                ::close (writer);

    worker.join();
    return finished;
}
} // namespace testing_helpers
