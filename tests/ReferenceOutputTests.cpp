// Fingerprints of everything the plug-in produces, held against the values in
// tests/data/reference-digests.txt: the audio of a table of settings (every stage on and off,
// automation mid-stream, all three layouts, float and double, chunked and bypassed blocks, a state
// restore and a non-finite input), the meters and the analyser feed of each, renders of the demo
// clip, and the painted window. A change that is meant to keep the output must leave every
// fingerprint as it is; the digests were taken from the code before such changes.
//
// VANTREL_PRINT_DIGESTS=1 prints the lines of the data file for the build at hand instead of
// comparing (for a new framework version, a new typeface or a deliberate change of sound or look).

#include "JuceCompat.h"
#include "ParameterIds.h"
#include "Renderer.h"
#include "TestHelpers.h"
#include "editor/EditorTestHelpers.h"

#include <juce_cryptography/juce_cryptography.h>

#include <functional>
#include <map>

using namespace testing_helpers;
namespace ids = ParameterIds;

namespace
{
//==============================================================================
// The recorded digests by name. The audio is the same with every framework version; the window's
// pixels depend on the framework's text rendering and on the typeface the system resolves, so its
// names carry both.
class ReferenceDigests
{
public:
    // One instance, built on first use, so the data file is read once and shared by every test in
    // the run.
    static ReferenceDigests& get()
    {
        static ReferenceDigests digests;
        return digests;
    }

    // Only the exact value 1 switches to printing; unset or any other value compares.
    static bool printing() { return juce::SystemStats::getEnvironmentVariable ("VANTREL_PRINT_DIGESTS", {}) == "1"; }

    // Fails on a difference; false for a fingerprint that was never recorded.
    bool check (const juce::String& name, const juce::String& digest)
    {
        // In printing mode every fingerprint is written out as a ready-made data-file line and
        // counted as checked, so nothing fails or skips.
        if (printing())
        {
            std::cout << name << " " << digest << std::endl;
            return true;
        }

        const auto found = digests.find (name);

        // Returning false lets the caller skip rather than fail when a build has no recorded entry
        // under this name.
        if (found == digests.end())
            return false;

        EXPECT_EQ (digest, found->second) << name << " differs from its recorded fingerprint";
        return true;
    }

private:
    ReferenceDigests()
    {
        const auto file = juce::File (VANTREL_TEST_DATA_DIR).getChildFile ("reference-digests.txt");
        juce::StringArray lines;
        // A missing file loads as an empty string, leaving no digests, so every check then reports
        // an unrecorded fingerprint.
        lines.addLines (file.loadFileAsString());

        for (const auto& line : lines)
        {
            // Blank lines and lines starting with # are ignored; any other line splits at its last
            // space, so "a/b c d" gives the name "a/b c" and the digest "d".
            const auto trimmed = line.trim();

            if (trimmed.isEmpty() || trimmed.startsWithChar ('#'))
                continue;

            // "<name> <digest>": a name may hold spaces (a typeface's).
            digests[trimmed.upToLastOccurrenceOf (" ", false, false)] = trimmed.fromLastOccurrenceOf (" ", false, false);
        }
    }

    // Keyed by the full name; a name that appears twice keeps the digest of its later line.
    std::map<juce::String, juce::String> digests;
};

// GTEST_SKIP returns only from this helper, so a caller's later expectRecorded calls still run;
// the skip message carries the computed digest so it can be recorded.
void expectRecorded (const juce::String& name, const juce::String& digest)
{
    if (! ReferenceDigests::get().check (name, digest))
        GTEST_SKIP() << "no fingerprint is recorded for " << name << " with JUCE " << JUCE_MAJOR_VERSION << " (digest " << digest
                     << ")";
}

//==============================================================================
// The input: a fixed sequence of music-like material with exact silences, different on each
// channel, from a generator of our own so that every library gives the same samples.
class SignalGenerator
{
public:
    explicit SignalGenerator (std::uint32_t seed)
        : state (seed)
    {
    }

    double nextNoise() noexcept
    {
        // One step of a linear congruential generator; unsigned arithmetic wraps modulo 2^32, so
        // every platform yields the same sequence for a seed.
        state = state * 1664525u + 1013904223u;
        // The top 24 bits divided by 2^24 give a value in [0, 1), then mapped to [-1, 1); a
        // shifted state of 2^23 gives exactly 0.
        return static_cast<double> (state >> 8) / static_cast<double> (1u << 24) * 2.0 - 1.0;
    }

private:
    std::uint32_t state;
};

// Builds 0.1 s of noise and tone, 0.05 s of silence, a 0.15 s sweep, 0.1 s of very quiet noise,
// then decaying bursts to the end; times come from the sample index, so the segments fall at the
// same instants at every rate.
juce::AudioBuffer<double> makeTestSignal (int numChannels, int numSamples, double sampleRate)
{
    juce::AudioBuffer<double> buffer (numChannels, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
    {
        // Seeds 17, 118, 219 and so on, and tones of 220 Hz, 330 Hz and so on, per channel; the
        // generator restarts for each channel.
        SignalGenerator noise (17u + static_cast<std::uint32_t> (channel) * 101u);
        auto* samples = buffer.getWritePointer (channel);
        // Phase is accumulated rather than computed from t, so the rising frequency does not make
        // the waveform jump.
        double sweepPhase = 0.0;

        for (int i = 0; i < numSamples; ++i)
        {
            const auto t = static_cast<double> (i) / sampleRate;
            const auto n = noise.nextNoise();
            const auto tone = std::sin (juce::MathConstants<double>::twoPi * (220.0 + 110.0 * channel) * t);
            double value = 0.0;

            if (t < 0.1)
            {
                value = 0.25 * n + 0.3 * tone; // moderate music
            }
            else if (t < 0.15)
            {
                value = 0.0; // digital silence
            }
            else if (t < 0.3)
            {
                // A loud sweep across the band, for the compressor, the equaliser and the filters.
                const auto frequency = 40.0 * std::pow (400.0, (t - 0.15) / 0.15);
                // The frequency rises exponentially from 40 Hz at t = 0.15 s to 40 × 400 = 16000
                // Hz at t = 0.3 s; each sample adds its own phase increment.
                sweepPhase += juce::MathConstants<double>::twoPi * frequency / sampleRate;
                value = 0.85 * std::sin (sweepPhase) + 0.1 * n;
            }
            else if (t < 0.4)
            {
                value = 0.003 * n; // about -50 dB: the gate closes
            }
            else
            {
                // Drum-like bursts every 30 ms, decaying.
                const auto sinceHit = std::fmod (t - 0.4, 0.03);
                // sinceHit restarts every 30 ms; by the next hit the envelope is exp(-120 × 0.03)
                // ≈ 0.027, about 31 dB down.
                value = 0.9 * n * std::exp (-sinceHit * 120.0);
            }

            samples[i] = value;
        }
    }

    return buffer;
}

//==============================================================================
struct Setting
{
    const char* id;
    float value;
};

using Settings = std::vector<Setting>;

// What a host does between blocks.
struct HostEvent
{
    int block;                                           // before this block
    Settings settings;                                   // automation
    std::function<void (VantrelSAudioProcessor&)> other; // anything else (state restore, ...)
};

struct RenderCase
{
    const char* name;
    Settings settings;
    int layout = 2; // into acceptedLayouts
    bool doublePrecision = true;
    double sampleRate = 48000.0;
    // Block n uses blockSizes[n % size]; the largest, capped at 4096, is the block size passed to
    // prepareToPlay.
    std::vector<int> blockSizes { 512 }; // used in turn
    std::vector<HostEvent> events {};
    // The default {-1, -1} contains no block, so nothing is bypassed.
    std::pair<int, int> bypassedBlocks { -1, -1 }; // [first, last)
    // An index into the whole render, on channel 0; -1 leaves the input intact.
    int nonFiniteSample = -1;                      // an input sample made NaN
};

// Switches on drive, both filters and the gate and sets every other listed control, so all stages
// shape the audio together.
const Settings everythingOn {
    { ids::inputGain, 3.5f },       { ids::driveEnabled, 1.0f },    { ids::driveAmount, 9.0f },     { ids::spread, 150.0f },
    { ids::lowShelfFreq, 110.0f },  { ids::lowShelfGain, 4.5f },    { ids::lowMidFreq, 380.0f },    { ids::lowMidGain, -5.0f },
    { ids::presenceFreq, 3100.0f }, { ids::presenceGain, 3.0f },    { ids::airFreq, 14000.0f },     { ids::airGain, 2.5f },
    { ids::hpfEnabled, 1.0f },      { ids::hpfFreq, 70.0f },        { ids::lpfEnabled, 1.0f },      { ids::lpfFreq, 15000.0f },
    { ids::gateEnabled, 1.0f },     { ids::gateThreshold, -42.0f }, { ids::compThreshold, -24.0f }, { ids::compRatio, 5.0f },
    { ids::compAttack, 8.0f },      { ids::compRelease, 90.0f },    { ids::outputGain, -2.0f },
};

// New values including extremes (zero attack and release, ratio 21) and the gate switched off;
// used both as mid-stream automation and as the state restored from another processor.
const Settings automationMoves {
    { ids::inputGain, -6.0f },   { ids::driveAmount, 20.0f },    { ids::spread, 40.0f },         { ids::lowShelfGain, -7.0f },
    { ids::lowMidFreq, 700.0f }, { ids::presenceGain, -4.0f },   { ids::airFreq, 9000.0f },      { ids::hpfFreq, 180.0f },
    { ids::lpfFreq, 6000.0f },   { ids::gateThreshold, -30.0f }, { ids::compThreshold, -12.0f }, { ids::compRatio, 21.0f },
    { ids::compAttack, 0.0f },   { ids::compRelease, 0.0f },     { ids::outputGain, 6.0f },      { ids::gateEnabled, 0.0f },
};

std::vector<RenderCase> renderCases()
{
    // Sizes from 1 to 9000; 9000 exceeds both the 4096 passed to prepareToPlay and the 8192 the
    // processor raises that to.
    const std::vector<int> irregular { 1, 480, 37, 1024, 9000, 64, 2048, 13, 700 };

    // Aggregate initialisation fills fields in order: name and settings, then layout, precision,
    // sample rate and block sizes where given.
    std::vector<RenderCase> cases {
        { "Defaults", {} },
        { "InputGain", { { ids::inputGain, -9.0f } } },
        { "DriveAtZero", { { ids::driveEnabled, 1.0f } } },
        { "DriveFull", { { ids::driveEnabled, 1.0f }, { ids::driveAmount, 24.0f }, { ids::inputGain, 6.0f } } },
        { "SpreadMono", { { ids::spread, 0.0f } } },
        { "SpreadWide", { { ids::spread, 200.0f } } },
        { "LowShelf", { { ids::lowShelfGain, 9.0f }, { ids::lowShelfFreq, 150.0f } } },
        { "LowMid", { { ids::lowMidGain, -12.0f }, { ids::lowMidFreq, 250.0f } } },
        { "Presence", { { ids::presenceGain, 7.0f }, { ids::presenceFreq, 5000.0f } } },
        { "Air", { { ids::airGain, -8.0f }, { ids::airFreq, 10000.0f } } },
        { "HighPass", { { ids::hpfEnabled, 1.0f }, { ids::hpfFreq, 400.0f } } },
        { "LowPass", { { ids::lpfEnabled, 1.0f }, { ids::lpfFreq, 2000.0f } } },
        { "Gate", { { ids::gateEnabled, 1.0f }, { ids::gateThreshold, -35.0f } } },
        { "Compressor", { { ids::compThreshold, -30.0f }, { ids::compRatio, 8.0f }, { ids::compAttack, 2.0f } } },
        { "CompressorLimiting",
          { { ids::compThreshold, -18.0f }, { ids::compRatio, 21.0f }, { ids::compAttack, 0.0f }, { ids::compRelease, 0.0f } } },
        { "OutputGain", { { ids::outputGain, -18.0f } } },
        { "EverythingOn", everythingOn },
        { "EverythingOnFloat", everythingOn, 2, false },
        { "EverythingOnMonoToMono", everythingOn, 0 },
        { "EverythingOnMonoToMonoFloat", everythingOn, 0, false },
        { "EverythingOnMonoToStereo", everythingOn, 1 },
        { "EverythingOnMonoToStereoFloat", everythingOn, 1, false },
        { "EverythingOnAt44k", everythingOn, 2, true, 44100.0 },
        { "EverythingOnAt96kFloat", everythingOn, 2, false, 96000.0 },
        { "EverythingOnAt22kHighBands",
          { { ids::airGain, 6.0f },
            { ids::airFreq, 20000.0f },
            { ids::lpfEnabled, 1.0f },
            { ids::lpfFreq, 20000.0f },
            { ids::presenceGain, 4.0f },
            { ids::presenceFreq, 8000.0f } },
          2,
          true,
          22050.0 },
        { "IrregularBlocks", everythingOn, 2, true, 48000.0, irregular },
        { "IrregularBlocksFloat", everythingOn, 2, false, 48000.0, irregular },
    };

    // Automation between blocks: ramps start mid-stream, switches flip, and everything moves again
    // while the first ramps still run.
    const std::vector<HostEvent> automation {
        { 6, automationMoves, {} },
        { 9, { { ids::hpfEnabled, 0.0f }, { ids::lpfEnabled, 0.0f }, { ids::driveEnabled, 0.0f } }, {} },
        { 12,
          { { ids::inputGain, 12.0f },
            { ids::spread, 200.0f },
            { ids::outputGain, -12.0f },
            { ids::gateEnabled, 1.0f },
            { ids::hpfEnabled, 1.0f },
            { ids::driveEnabled, 1.0f } },
          {} },
        { 30, { { ids::compThreshold, 0.0f }, { ids::gateEnabled, 0.0f } }, {} },
        { 40, { { ids::compThreshold, -40.0f }, { ids::gateEnabled, 1.0f } }, {} },
    };

    // The same automation sequence runs on four combinations of layout and precision.
    for (const auto& [name, layout, doublePrecision] :
         { std::tuple { "Automation", 2, true }, std::tuple { "AutomationFloat", 2, false },
           std::tuple { "AutomationMonoToMono", 0, true }, std::tuple { "AutomationMonoToStereoFloat", 1, false } })
    {
        RenderCase c { name, everythingOn, layout, doublePrecision };
        c.events = automation;
        cases.push_back (c);
    }

    {
        // Blocks 10 to 24 are bypassed, and the output gain change before block 15 arrives while
        // bypass is on.
        RenderCase c { "BypassMidStream", everythingOn };
        c.bypassedBlocks = { 10, 25 };
        c.events = { { 15, { { ids::outputGain, 4.0f } }, {} } };
        cases.push_back (c);
    }

    {
        RenderCase c { "BypassMidStreamFloat", everythingOn, 1, false };
        c.bypassedBlocks = { 3, 8 };
        cases.push_back (c);
    }

    {
        // A host restores another state while audio runs: the next block takes it without ramps.
        RenderCase c { "StateRestoreMidStream", everythingOn };
        // Before block 20 the processor loads the state of a fresh default-layout processor
        // carrying automationMoves.
        c.events = { { 20,
                       {},
                       [] (VantrelSAudioProcessor& processor)
                       {
                           auto other = makeProcessor();

                           for (const auto& [id, value] : automationMoves)
                               setParameter (*other, id, value);

                           juce::MemoryBlock state;
                           other->getStateInformation (state);
                           processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
                       } } };
        cases.push_back (c);
    }

    {
        // A NaN in the input silences its block's broken samples and starts the chain afresh.
        RenderCase c { "NonFiniteInput", everythingOn };
        // With 512-sample blocks, sample 8000 lies in block 15 (samples 7680 to 8191), about 0.167
        // s in, inside the loud sweep.
        c.nonFiniteSample = 8000;
        cases.push_back (c);
    }

    {
        RenderCase c { "ReleasedAndPreparedAgain", everythingOn, 2, true, 48000.0, { 256 } };
        // Before block 30, after 7680 samples in 256-sample blocks, the processor is released and
        // prepared again with the same rate and size.
        c.events = { { 30,
                       {},
                       [] (VantrelSAudioProcessor& processor)
                       {
                           processor.releaseResources();
                           processor.prepareToPlay (48000.0, 256);
                       } } };
        cases.push_back (c);
    }

    return cases;
}

// Feeds the digest with the bytes of values as they are stored.
template <typename Value>
void add (juce::MemoryOutputStream& stream, const Value* values, size_t count)
{
    // The byte width follows Value, so a float and a double render of equal values give different
    // digests.
    stream.write (values, count * sizeof (Value));
}

juce::String digestOf (const juce::MemoryOutputStream& stream)
{
    return juce::SHA256 (stream.getData(), stream.getDataSize()).toHexString();
}

struct Fingerprints
{
    juce::String audio, meters, analyser;
};

template <typename SampleType>
Fingerprints renderFingerprints (const RenderCase& c)
{
    // c.layout indexes acceptedLayouts, and the processor is built for that layout.
    const auto& layout = acceptedLayouts[static_cast<size_t> (c.layout)];
    auto processor = makeProcessor (layout);

    for (const auto& [id, value] : c.settings)
        setParameter (*processor, id, value);

    const auto maxBlock = *std::max_element (c.blockSizes.begin(), c.blockSizes.end());
    // Prepared with the largest block used, capped at 4096, so the irregular cases still see
    // blocks above the size passed here.
    processor->prepareToPlay (c.sampleRate, std::min (maxBlock, 4096));
    // The feed must be active for readNewest below to return samples.
    processor->analyserFeed.setActive (true);

    // 0.6 s reaches into the final segment of the test signal: 28800 samples at 48 kHz, 13230 at
    // 22050 Hz.
    const auto numSamples = static_cast<int> (0.6 * c.sampleRate);
    const auto numOutputs = layout.output.size();
    const auto source = makeTestSignal (layout.input.size(), numSamples, c.sampleRate);

    // Sized for the outputs and cleared, then the inputs are copied into the first channels; for
    // mono to stereo the second channel starts silent and is left to the processor.
    juce::AudioBuffer<SampleType> output (numOutputs, numSamples);
    output.clear();

    for (int channel = 0; channel < layout.input.size(); ++channel)
        for (int i = 0; i < numSamples; ++i)
            output.setSample (channel, i, static_cast<SampleType> (source.getSample (channel, i)));

    // Set after conversion, so the NaN reaches the processor in its own sample type.
    if (c.nonFiniteSample >= 0)
        output.setSample (0, c.nonFiniteSample, std::numeric_limits<SampleType>::quiet_NaN());

    juce::MemoryOutputStream meters, analyser;
    std::vector<float> analyserSamples, fed (static_cast<size_t> (vantrel::AnalyserFeed::capacity));

    // Each block applies its host events, processes in place, then records the meters and drains
    // the analyser feed, in that order.
    for (int start = 0, block = 0; start < numSamples; ++block)
    {
        for (const auto& event : c.events)
        {
            if (event.block != block)
                continue;

            for (const auto& [id, value] : event.settings)
                setParameter (*processor, id, value);

            if (event.other)
                event.other (*processor);
        }

        // The last block is shortened to what remains: 28800 samples in 512-sample blocks give 56
        // full blocks and one of 128.
        const auto length = std::min (c.blockSizes[static_cast<size_t> (block) % c.blockSizes.size()], numSamples - start);
        // A view into output at offset start, so processing in place fills the whole render block
        // by block.
        juce::AudioBuffer<SampleType> view (output.getArrayOfWritePointers(), numOutputs, start, length);
        process (*processor, view, block >= c.bypassedBlocks.first && block < c.bypassedBlocks.second);
        start += length;

        // Peaks are read and reset in one step, so each record holds only the peaks since the
        // previous block.
        const float published[] = { processor->inputMeter.levelDb.load(),  processor->inputMeter.peakDb.exchange (-160.0f),
                                    processor->outputMeter.levelDb.load(), processor->outputMeter.peakDb.exchange (-160.0f),
                                    processor->gainReductionDb.load(),     processor->gainReductionPeakDb.exchange (0.0f) };
        add (meters, published, std::size (published));

        // readNewest returns how many samples it copied, at most capacity, and only those are
        // appended.
        const auto numFed = processor->analyserFeed.readNewest (fed.data(), vantrel::AnalyserFeed::capacity);
        analyserSamples.insert (analyserSamples.end(), fed.begin(), fed.begin() + numFed);
    }

    add (analyser, analyserSamples.data(), analyserSamples.size());

    juce::MemoryOutputStream audio;

    // Channels are hashed one after another, each at full length.
    for (int channel = 0; channel < numOutputs; ++channel)
        add (audio, output.getReadPointer (channel), static_cast<size_t> (numSamples));

    return { digestOf (audio), digestOf (meters), digestOf (analyser) };
}

class ReferenceRender : public ::testing::TestWithParam<RenderCase>
{
};

TEST_P (ReferenceRender, AudioMetersAndAnalyserFeedMatchTheirFingerprints)
{
    const auto& c = GetParam();
    // The render runs in the case's sample type, and each precision has its own recorded digests.
    const auto prints = c.doublePrecision ? renderFingerprints<double> (c) : renderFingerprints<float> (c);
    const auto name = juce::String ("render/") + c.name;

    // Three separate names, so a change in one output is reported without hiding the others.
    expectRecorded (name + "/audio", prints.audio);
    expectRecorded (name + "/meters", prints.meters);
    expectRecorded (name + "/analyser", prints.analyser);
}

INSTANTIATE_TEST_SUITE_P (Table, ReferenceRender, ::testing::ValuesIn (renderCases()), editor_helpers::caseName<RenderCase>);

//==============================================================================
TEST (ReferenceDemo, RendersOfTheDemoClipMatchTheirFingerprints)
{
    const ScratchFolder scratch;

    struct DemoCase
    {
        const char* name;
        bool floatOutput, doublePrecision;
        std::vector<vantrel::render::ParameterSetting> settings;
    };

    // Settings are given as parameter id and value in text, the form the render options take.
    const DemoCase demos[] = {
        { "Defaults", false, false, {} },
        { "Processed",
          true,
          true,
          { { "compThreshold", "-30" },
            { "gateEnabled", "1" },
            { "gateThreshold", "-50" },
            { "driveEnabled", "1" },
            { "driveAmount", "12" },
            { "lowMidGain", "-4" },
            { "hpfEnabled", "1" },
            { "hpfFreq", "90" },
            { "spread", "160" } } },
    };

    for (const auto& demo : demos)
    {
        vantrel::render::Options options;
        options.demo = true;
        options.output = scratch.file (juce::String (demo.name) + ".wav");
        options.floatOutput = demo.floatOutput;
        options.doublePrecision = demo.doublePrecision;
        options.settings = demo.settings;

        const auto result = vantrel::render::render (options);
        ASSERT_TRUE (result.succeeded()) << result.error;

        const auto bytes = contentOf (options.output);
        // The digest covers the whole written file, header included, so the output format chosen
        // by floatOutput changes it as well.
        expectRecorded (juce::String ("demo/") + demo.name, juce::SHA256 (bytes.getData(), bytes.getSize()).toHexString());
    }
}

//==============================================================================
// The window at rest (no display: it keeps the scene's own size and its meters stay dark), painted
// at one and two pixels per unit, with its default settings and with every display in use.
TEST (ReferenceWindow, ThePaintedWindowMatchesItsFingerprints)
{
    // The name the system actually resolves for the default sans-serif font becomes part of every
    // window fingerprint's name.
    const auto typeface =
        vantrel::compat::makeFont (juce::Font::getDefaultSansSerifFontName(), 12.0f).getTypefacePtr()->getName();

    struct WindowCase
    {
        const char* name;
        Settings settings;
    };

    const WindowCase windows[] = {
        { "Defaults", {} },
        { "Tweaked",
          { { ids::lowShelfGain, 4.0f },
            { ids::lowMidGain, -6.0f },
            { ids::presenceGain, 5.0f },
            { ids::airGain, 3.0f },
            { ids::hpfEnabled, 1.0f },
            { ids::hpfFreq, 60.0f },
            { ids::lpfEnabled, 1.0f },
            { ids::lpfFreq, 9000.0f },
            { ids::driveEnabled, 1.0f },
            { ids::compRatio, 21.0f },
            { ids::spread, 0.0f } } },
    };

    // Missing fingerprints are gathered so that each case and scale is tried and printed before a
    // single skip at the end.
    bool anyMissing = false;

    for (const auto& window : windows)
    {
        auto processor = makeProcessor();

        for (const auto& [id, value] : window.settings)
            setParameter (*processor, id, value);

        auto editor = editor_helpers::makeEditor (*processor, {});

        for (const auto scale : { 1.0f, 2.0f })
        {
            // Snapshots at scales 1 and 2 give images of the window's bounds at one and two pixels
            // per unit.
            const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, scale);
            const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
            juce::MemoryOutputStream stream;

            // Only width × pixelStride bytes per row are hashed, leaving out any row padding, so
            // the digest depends on pixel values alone.
            for (int y = 0; y < image.getHeight(); ++y)
                stream.write (pixels.getLinePointer (y), static_cast<size_t> (image.getWidth() * pixels.pixelStride));

            // The name holds case, scale, the framework's major version and the typeface, the same
            // parts the recorded window entries are keyed by.
            const auto name = "window/" + juce::String (window.name) + "@" + juce::String (scale, 0) + "x/JUCE "
                              + juce::String (JUCE_MAJOR_VERSION) + "/" + typeface;

            // check is called directly instead of expectRecorded, so that one missing entry does
            // not keep the remaining ones from being tried.
            if (! ReferenceDigests::get().check (name, digestOf (stream)))
            {
                anyMissing = true;
                std::cout << "no fingerprint for " << name << ": " << digestOf (stream) << std::endl;
            }
        }
    }

    if (anyMissing)
        GTEST_SKIP() << "the window's fingerprints were recorded with another typeface or framework version than " << typeface;
}
} // namespace
