/*
 * Tests the offline renderer three ways: the render function driven by Options, parseArguments on
 * its own, and the built command-line binary run as a child process. The helpers in the anonymous
 * namespaces write test audio as WAV, AIFF or FLAC, read it back, make faded sines and smoothed
 * noise, and measure lag, peak and RMS. With these, each test can compare a render's output with
 * its input sample by sample. Library tests run inside a ScratchFolder and check the output file,
 * the returned summary, and that a failed run leaves the folder's file list and the input bytes as
 * they were. Command-line tests check exit codes, the single "vantrel-render: " error line, preset
 * handling and batch output under --out-dir.
 */
#include "JuceCompat.h"
#include "ParameterIds.h"
#include "PluginProcessor.h"
#include "Renderer.h"
#include "TestHelpers.h"
#include "XmlInput.h"
#include "presets/PresetContainer.h"
#include "presets/PresetFile.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>
#include <random>

using namespace vantrel::render;
using testing_helpers::ScratchFolder;

namespace
{
// What readAudio gets back: the decoded samples plus the file's sample rate, bit depth and float
// flag, so tests can check the renderer's output format as well as its sound.
struct AudioFile
{
    juce::AudioBuffer<float> audio;
    // These zero and false defaults are what a caller sees when readAudio cannot open the file.
    double sampleRate = 0.0;
    int bitDepth = 0;
    bool isFloat = false;
};

// Chooses the writer by extension; anything that is not .aiff or .flac, including a file with no
// extension, is written as WAV.
std::unique_ptr<juce::AudioFormat> formatFor (const juce::File& file)
{
    if (file.hasFileExtension ("aiff"))
        return std::make_unique<juce::AiffAudioFormat>();

    if (file.hasFileExtension ("flac"))
        return std::make_unique<juce::FlacAudioFormat>();

    return std::make_unique<juce::WavAudioFormat>();
}

// The ASSERT macros here return only from this helper on failure, not from the calling test, so a
// test carries on and fails later when it reads the file back.
void writeAudio (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate, int bitDepth = 24)
{
    std::unique_ptr<juce::OutputStream> stream = file.createOutputStream();
    ASSERT_NE (stream, nullptr) << file.getFullPathName();

    const auto format = formatFor (file);
    // The bit depth goes straight to the format, so a caller passing 32 for a WAV file gets
    // whatever depth that format's writer accepts at 32 bits; a null writer means the format
    // refused the combination.
    const auto writer = vantrel::compat::createWriter (*format, stream, sampleRate, audio.getNumChannels(), bitDepth);
    ASSERT_NE (writer, nullptr) << file.getFullPathName() << " at " << bitDepth << " bits";
    ASSERT_TRUE (writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()));
}

// Decodes the whole file into a float buffer sized to the reader's channel count and length; an
// unreadable file records a non-fatal failure and returns an empty AudioFile, so the size checks
// that follow fail instead of reading out of range.
AudioFile readAudio (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    AudioFile result;

    if (reader == nullptr)
    {
        ADD_FAILURE() << "cannot read " << file.getFullPathName();
        return result;
    }

    // lengthInSamples is 64-bit; the cast to int is fine for the short clips these tests make.
    result.audio.setSize (static_cast<int> (reader->numChannels), static_cast<int> (reader->lengthInSamples));
    // Both "use left/right channel" flags are true and the buffer has exactly the reader's
    // channels, so every channel of a mono or stereo file is filled.
    reader->read (&result.audio, 0, result.audio.getNumSamples(), 0, true, true);
    result.sampleRate = reader->sampleRate;
    result.bitDepth = static_cast<int> (reader->bitsPerSample);
    result.isFloat = reader->usesFloatingPointData;
    return result;
}

// A low sine, where the oversampling filters are close to a pure delay, faded in and out: the
// filters smear an abrupt edge over a few samples on both sides of their delay. The channels
// differ so that a swap shows.
juce::AudioBuffer<float> makeSine (int numChannels, int numSamples, double sampleRate, double frequency = 200.0)
{
    juce::AudioBuffer<float> audio (numChannels, numSamples);
    // Fade length is 10 ms of samples: 480 samples at 48000 Hz, 441 at 44100 Hz.
    const auto fadeLength = 0.01 * sampleRate;

    for (int channel = 0; channel < numChannels; ++channel)
    {
        // Channel 0 is louder and has no phase offset, while every other channel is half as loud
        // and starts one radian later, so swapped channels fail the per-sample comparison.
        const auto amplitude = channel == 0 ? 0.25 : 0.125;
        const auto phase = channel == 0 ? 0.0 : 1.0;

        for (int i = 0; i < numSamples; ++i)
        {
            // The smallest of three ramps: the first and last samples are exactly zero, and the
            // gain reaches 1 after fadeLength samples from either end; at 48000 Hz, sample 240
            // gets a gain of 0.5.
            const auto fade = std::min ({ 1.0, i / fadeLength, (numSamples - 1 - i) / fadeLength });
            const auto value =
                amplitude * fade * std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate + phase);
            audio.setSample (channel, i, static_cast<float> (value));
        }
    }

    return audio;
}

// Noise smoothed by a one-pole low-pass: broadband enough that its autocorrelation has a sharp
// peak, and mostly below the band edge where the oversampling filters' delay departs from the
// reported latency.
juce::AudioBuffer<float> makeSmoothedNoise (int numChannels, int numSamples, unsigned seed)
{
    juce::AudioBuffer<float> audio (numChannels, numSamples);
    // A fixed seed makes the noise the same on every run, and the channels draw in turn from one
    // generator, so they differ from each other.
    std::mt19937 random (seed);
    std::uniform_real_distribution<double> distribution (-1.0, 1.0);

    for (int channel = 0; channel < numChannels; ++channel)
    {
        double state = 0.0;

        for (int i = 0; i < numSamples; ++i)
        {
            // One-pole low-pass y = 0.7 y + 0.3 x; each new state is a weighted mean of the old
            // state and a value in [-1, 1], so it stays in that range and the written samples stay
            // within ±0.5.
            state += 0.3 * (distribution (random) - state);
            audio.setSample (channel, i, static_cast<float> (0.5 * state));
        }
    }

    return audio;
}

// The lag, within ±maxLag, at which the output best matches the input; 0 when aligned.
int bestLag (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output, int channel, int maxLag)
{
    // The winning lag is the one whose cross-correlation sum is largest; strict > keeps the most
    // negative lag on a tie.
    auto best = 0;
    auto bestSum = -std::numeric_limits<double>::infinity();
    // Only the overlapping length counts, so a longer output cannot push the index out of range.
    const auto numSamples = std::min (input.getNumSamples(), output.getNumSamples());

    for (int lag = -maxLag; lag <= maxLag; ++lag)
    {
        double sum = 0.0;

        // Summing only over i from maxLag to numSamples - maxLag keeps i + lag inside the buffer
        // for every lag tried; if the clip is no longer than 2 * maxLag, every sum stays 0 and
        // -maxLag is returned.
        for (int i = maxLag; i < numSamples - maxLag; ++i)
            sum += static_cast<double> (input.getSample (channel, i)) * static_cast<double> (output.getSample (channel, i + lag));

        if (sum > bestSum)
        {
            bestSum = sum;
            best = lag;
        }
    }

    return best;
}

// Largest absolute sample over all channels in dB, with -1000 dB for silence; a peak of 0.25 gives
// about -12.04 dB.
double peakDb (const juce::AudioBuffer<float>& audio)
{
    return juce::Decibels::gainToDecibels (static_cast<double> (audio.getMagnitude (0, audio.getNumSamples())), -1000.0);
}

// RMS level over every channel and sample together, as 10 * log10 of the mean square, which equals
// 20 * log10 of the RMS; a silent buffer gives minus infinity.
double rmsDb (const juce::AudioBuffer<float>& audio)
{
    double sum = 0.0;

    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            sum += juce::square (static_cast<double> (audio.getSample (channel, i)));

    return 10.0 * std::log10 (sum / (audio.getNumChannels() * audio.getNumSamples()));
}

// Latency of a freshly made processor prepared at this rate with 512-sample blocks; the tests
// expect the renderer's summary to report the same figure and use it to size the lag search.
int processorLatency (double sampleRate)
{
    VantrelSAudioProcessor processor;
    processor.prepareToPlay (sampleRate, 512);
    return processor.getLatencySamples();
}

// Every Options field other than input, output and settings keeps the value a default-constructed
// Options has.
Options renderOptions (const juce::File& input, const juce::File& output, std::vector<ParameterSetting> settings = {})
{
    Options options;
    options.input = input;
    options.output = output;
    options.settings = std::move (settings);
    return options;
}

// Input gain +6 dB and output gain -12 dB, as the plug-in writes presets today.
juce::File writeCurrentPreset (const juce::File& file)
{
    VantrelSAudioProcessor processor;
    testing_helpers::setParameter (processor, ParameterIds::inputGain, 6.0f);
    testing_helpers::setParameter (processor, ParameterIds::outputGain, -12.0f);
    EXPECT_TRUE (vantrel::presets::writePresetFile (processor.parameters, file));
    return file;
}

// The same settings as plain XML, as older versions wrote presets.
juce::File writeOlderPreset (const juce::File& file, const char* plugin = "VANTREL_S")
{
    file.replaceWithText (testing_helpers::plainXmlPreset (
        { { ParameterIds::inputGain, 6.0f }, { ParameterIds::outputGain, -12.0f } }, "DUNMARLE_PRESET", plugin));
    return file;
}
} // namespace

//==============================================================================
TEST (Renderer, RoundTripsEachInputFormatAtTheOutputGain)
{
    // One render configuration: the input's extension, bit depth, channel count and rate, the
    // render block size, and whether to process in double precision and write float output.
    struct Case
    {
        const char* name;
        const char* inputName;
        int inputBits, numChannels;
        double sampleRate;
        int blockSize;
        bool doublePrecision, floatOutput;
    };

    // A block of 10000 is longer than the processor prepares for and runs in chunks.
    const Case cases[] = {
        { "Wav24Stereo", "in.wav", 24, 2, 44100.0, 512, false, true },
        { "Wav16MonoDouble", "in.wav", 16, 1, 48000.0, 100, true, true },
        { "Wav32FloatLongBlocks", "in.wav", 32, 2, 96000.0, 10000, false, true },
        { "AiffTo24Bit", "in.aiff", 24, 2, 48000.0, 4096, true, false },
        { "FlacMonoTo24Bit", "in.flac", 24, 1, 44100.0, 64, false, false },
    };

    // -6 dB is a linear gain of about 0.501, which every input sample is scaled by in the check
    // below.
    const auto gain = juce::Decibels::decibelsToGain (-6.0);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ScratchFolder scratch;
        const auto inputFile = scratch.file (c.inputName);
        const auto outputFile = scratch.file ("out.wav");
        // 0.3 s plus 17 samples makes a length that is not a whole number of blocks; at 44100 Hz
        // that is 13247 samples, so 512-sample blocks leave a last block of 447.
        writeAudio (inputFile, makeSine (c.numChannels, juce::roundToInt (0.3 * c.sampleRate) + 17, c.sampleRate), c.sampleRate,
                    c.inputBits);
        // The expected values come from reading the input file back, not from the generated
        // buffer, so quantisation of 16- and 24-bit input is on both sides of the comparison.
        const auto input = readAudio (inputFile);

        // Settings are given as text, the way the command line passes them, and the renderer
        // parses them.
        auto options = renderOptions (inputFile, outputFile, { { ParameterIds::outputGain, "-6" } });
        options.blockSize = c.blockSize;
        options.doublePrecision = c.doublePrecision;
        options.floatOutput = c.floatOutput;
        const auto result = render (options);
        ASSERT_TRUE (result.succeeded()) << result.error;

        const auto output = readAudio (outputFile);
        ASSERT_EQ (output.audio.getNumChannels(), c.numChannels);
        ASSERT_EQ (output.audio.getNumSamples(), input.audio.getNumSamples());
        EXPECT_EQ (output.sampleRate, c.sampleRate);
        // Float output is 32-bit float, otherwise 24-bit integer, whatever the input's depth: the
        // 16-bit case still expects 24 bits.
        EXPECT_EQ (output.bitDepth, c.floatOutput ? 32 : 24);
        EXPECT_EQ (output.isFloat, c.floatOutput);

        // Lined up and at the output gain from the very first sample, on the right channels.
        for (int channel = 0; channel < c.numChannels; ++channel)
            for (int i = 0; i < output.audio.getNumSamples(); ++i)
                ASSERT_NEAR (output.audio.getSample (channel, i), gain * static_cast<double> (input.audio.getSample (channel, i)),
                             1.0e-3)
                    << "channel " << channel << " sample " << i;

        const auto& summary = result.summary;
        EXPECT_EQ (summary.numSamples, input.audio.getNumSamples());
        EXPECT_EQ (summary.numChannels, c.numChannels);
        EXPECT_EQ (summary.sampleRate, c.sampleRate);
        // The summary still reports the processor's latency even though the output file is aligned
        // with the input.
        EXPECT_EQ (summary.latencySamples, processorLatency (c.sampleRate));
        EXPECT_NEAR (summary.input.peakDb, peakDb (input.audio), 0.01);
        EXPECT_NEAR (summary.input.rmsDb, rmsDb (input.audio), 0.01);
        EXPECT_NEAR (summary.output.peakDb, peakDb (output.audio), 0.01);
        EXPECT_NEAR (summary.output.rmsDb, rmsDb (output.audio), 0.01);
        // The change in RMS must match the -6 dB output gain to within 0.02 dB.
        EXPECT_NEAR (summary.output.rmsDb - summary.input.rmsDb, -6.0, 0.02);
        EXPECT_EQ (summary.clippedSamples, 0);
        // Only the input and the output are left in the folder: no temporary or side files.
        EXPECT_EQ (scratch.fileNames(), juce::StringArray (c.inputName, "out.wav"));
    }
}

TEST (Renderer, OutputLinesUpWithTheInputWhateverTheBlockSize)
{
    struct Case
    {
        // Render block size; some cases are derived from the processor's latency at 48 kHz.
        int blockSize;
        bool doublePrecision;
    };

    // Blocks shorter than the latency drop it over several blocks; one of 8193 crosses the
    // processor's own chunk size.
    const int latency = processorLatency (48000.0);
    // Blocks of 1 and 5 are shorter than the latency, latency and latency + 1 straddle it, and
    // 8193 is one more than a power of two.
    const Case cases[] = { { 1, false }, { 5, true }, { latency, false }, { latency + 1, true }, { 512, false }, { 8193, true } };

    ScratchFolder scratch;
    const auto inputFile = scratch.file ("in.wav");
    // Smoothed noise is used here because its autocorrelation has one clear peak, so bestLag finds
    // a shift unambiguously.
    writeAudio (inputFile, makeSmoothedNoise (2, 12000, 7), 48000.0);
    const auto input = readAudio (inputFile);

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("block " + std::to_string (c.blockSize) + (c.doublePrecision ? " double" : " float"));
        // Each case writes over the same out.wav, and it is read back straight after that case's
        // render.
        auto options = renderOptions (inputFile, scratch.file ("out.wav"));
        options.blockSize = c.blockSize;
        options.doublePrecision = c.doublePrecision;
        options.floatOutput = true;
        const auto result = render (options);
        ASSERT_TRUE (result.succeeded()) << result.error;

        const auto output = readAudio (options.output);
        ASSERT_EQ (output.audio.getNumSamples(), input.audio.getNumSamples());

        for (int channel = 0; channel < 2; ++channel)
            EXPECT_EQ (bestLag (input.audio, output.audio, channel, 2 * latency + 8), 0) << "channel " << channel;
    }
}

TEST (Renderer, OutputHasTheInputsLengthEvenWhenShorterThanTheLatency)
{
    const int latency = processorLatency (44100.0);
    // With a latency of at least 2, the latency - 1 case is a clip of at least one sample that is
    // still shorter than the latency.
    ASSERT_GT (latency, 1);

    struct Case
    {
        int length, blockSize;
    };

    // Covers an empty input, a single sample, a clip one short of the latency in tiny blocks,
    // exactly the latency, many 3-sample blocks, and 4097 samples in 4096-sample blocks, which
    // leaves a one-sample last block.
    const Case cases[] = { { 0, 512 }, { 1, 512 }, { latency - 1, 4 }, { latency, 512 }, { 1000, 3 }, { 4097, 4096 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("length " + std::to_string (c.length) + " block " + std::to_string (c.blockSize));
        ScratchFolder scratch;
        const auto inputFile = scratch.file ("in.wav");
        // With length 0 this writes a WAV holding no samples, which must still render to an empty
        // output.
        writeAudio (inputFile, makeSmoothedNoise (1, c.length, 3), 44100.0);

        auto options = renderOptions (inputFile, scratch.file ("out.wav"));
        options.blockSize = c.blockSize;
        const auto result = render (options);
        ASSERT_TRUE (result.succeeded()) << result.error;
        EXPECT_EQ (readAudio (options.output).audio.getNumSamples(), c.length);
    }
}

TEST (Renderer, RefusesBadInputWithOneLineAndLeavesNoOutput)
{
    struct Case
    {
        const char* name;
        // Builds whatever files the case needs inside the scratch folder and returns the options
        // to render with.
        std::function<Options (ScratchFolder&)> prepare;
        const char* expectedError;
    };

    // Most cases start from a good stereo input and spoil one thing.
    const auto goodInput = [] (ScratchFolder& scratch)
    {
        // Writes in.wav again on each call and returns its path, so cases that use goodInput all
        // start from the same 0.1 s stereo sine.
        writeAudio (scratch.file ("in.wav"), makeSine (2, 4800, 48000.0), 48000.0);
        return scratch.file ("in.wav");
    };

    // Returns a prepare function that renders the good input to out.wav with one setting; id and
    // value are captured as pointers and used when the case runs.
    const auto withSetting = [goodInput] (const char* id, const char* value)
    {
        return [goodInput, id, value] (ScratchFolder& scratch) {
            return renderOptions (goodInput (scratch), scratch.file ("out.wav"), { { id, value } });
        };
    };

    // Loads the preset that makePreset leaves in the folder, and asks for a preset to be written.
    const auto withPreset = [goodInput] (std::function<juce::File (ScratchFolder&)> makePreset)
    {
        // Each preset case also asks for written.v, so the file-list check below proves that no
        // preset is written when reading the starting preset fails.
        return [goodInput, makePreset] (ScratchFolder& scratch)
        {
            auto options = renderOptions (goodInput (scratch), scratch.file ("out.wav"));
            options.preset = makePreset (scratch);
            options.presetToWrite = scratch.file ("written.v");
            return options;
        };
    };

    const Case cases[] = {
        { "MissingInput", [] (ScratchFolder& s) { return renderOptions (s.file ("absent.wav"), s.file ("out.wav")); },
          "does not exist" },
        { "NotAudio",
          [] (ScratchFolder& s)
          {
              // Text that is not a readable audio file, under a .wav name.
              s.file ("in.wav").replaceWithText ("RIFF? no, just text");
              return renderOptions (s.file ("in.wav"), s.file ("out.wav"));
          },
          "cannot read input file" },
        { "ThreeChannels",
          [] (ScratchFolder& s)
          {
              writeAudio (s.file ("in.wav"), makeSine (3, 4800, 48000.0), 48000.0);
              return renderOptions (s.file ("in.wav"), s.file ("out.wav"));
          },
          "has 3 channels" },
        { "UnknownParameter", withSetting ("outputVolume", "-6"), "unknown parameter 'outputVolume'" },
        { "AboveRange", withSetting (ParameterIds::outputGain, "18.5"), "outside its range -18 .. 18" },
        { "BelowRange", withSetting (ParameterIds::hpfFreq, "19.99"), "outside its range 20 .. 20000" },
        { "NotANumber", withSetting (ParameterIds::compRatio, "4:1"), "is not a number" },
        { "EmptyValue", withSetting (ParameterIds::compRatio, ""), "is not a number" },
        { "SwitchNotZeroOrOne", withSetting (ParameterIds::hpfEnabled, "2"), "must be 0 or 1" },
        { "OutputIsTheInput",
          [goodInput] (ScratchFolder& s)
          {
              const auto input = goodInput (s);
              return renderOptions (input, input);
          },
          "is the input file" },
        { "OutputLinksToTheInput",
          [goodInput] (ScratchFolder& s)
          {
              const auto input = goodInput (s);
              // out.wav is not used here; link.wav is a symbolic link to in.wav, and the renderer
              // must still report that the output is the input.
              input.createSymbolicLink (s.file ("link.wav"), true);
              return renderOptions (input, s.file ("link.wav"));
          },
          "is the input file" },
        { "OutputFolderMissing",
          [goodInput] (ScratchFolder& s) { return renderOptions (goodInput (s), s.file ("absent").getChildFile ("out.wav")); },
          "does not exist" },
        { "OutputNotWav", [goodInput] (ScratchFolder& s) { return renderOptions (goodInput (s), s.file ("out.flac")); },
          "must end in .wav" },
        // A preset that cannot be read stops the run; it never falls back to the defaults.
        { "PresetMissing", withPreset ([] (ScratchFolder& s) { return s.file ("absent.v"); }), "absent.v' does not exist" },
        { "PresetDamaged",
          withPreset (
              [] (ScratchFolder& s)
              {
                  const auto preset = writeCurrentPreset (s.file ("damaged.v"));
                  juce::MemoryBlock bytes;
                  preset.loadFileAsData (bytes);
                  // Flips the low bit of the last byte of a preset in the current form, which the
                  // renderer must report as damaged.
                  bytes[bytes.getSize() - 1] ^= 0x01;
                  preset.replaceWithData (bytes.getData(), bytes.getSize());
                  return preset;
              }),
          "damaged.v' is damaged" },
        { "PresetIsAudio", withPreset ([] (ScratchFolder& s) { return s.file ("in.wav"); }), "in.wav' is not a preset file" },
        { "PresetOfAnotherPlugin", withPreset ([] (ScratchFolder& s) { return writeOlderPreset (s.file ("other.v"), "OTHER"); }),
          "other.v' is a preset for another plug-in" },
        { "PresetToWriteNotV",
          [goodInput] (ScratchFolder& s)
          {
              auto options = renderOptions (goodInput (s), s.file ("out.wav"));
              options.presetToWrite = s.file ("settings.xml");
              return options;
          },
          "must end in .v" },
        { "PresetOnlyFromAMissingPreset",
          [] (ScratchFolder& s)
          {
              // No input or output at all: a run that only reads and writes presets must still
              // fail on a missing starting preset.
              Options options;
              options.preset = s.file ("absent.v");
              options.presetToWrite = s.file ("new.v");
              return options;
          },
          "absent.v' does not exist" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ScratchFolder scratch;
        const auto options = c.prepare (scratch);
        // Taken after prepare, so any file that render creates, such as the output, a temporary
        // file or the preset to write, shows up as a difference.
        const auto filesBefore = scratch.fileNames();
        juce::MemoryBlock inputBefore, inputAfter;
        // For cases whose input does not exist, both reads see the same missing file, so the
        // comparison still holds.
        options.input.loadFileAsData (inputBefore);

        const auto result = render (options);

        EXPECT_FALSE (result.succeeded());
        EXPECT_TRUE (result.error.contains (c.expectedError)) << result.error;
        // The error must fit on one line, so no carriage return or newline may appear anywhere in
        // it.
        EXPECT_FALSE (result.error.containsAnyOf ("\r\n")) << result.error;
        EXPECT_EQ (scratch.fileNames(), filesBefore);
        options.input.loadFileAsData (inputAfter);
        EXPECT_TRUE (inputAfter == inputBefore);
    }
}

TEST (Renderer, FailedRunKeepsAnEarlierOutputAndLeavesNoTemporaryFile)
{
    // Thrown from the progress callback to stop a render partway; it propagates out of render and
    // is caught by the test.
    struct Interrupted
    {
    };

    struct Case
    {
        const char* name;
        ParameterSetting setting;
        ProgressCallback onProgress;
    };

    // One run fails before any audio is written, the other halfway through writing it.
    const Case cases[] = {
        { "RefusedSetting", { ParameterIds::spread, "250" }, nullptr },
        { "InterruptedHalfway",
          { ParameterIds::spread, "150" },
          [] (double done)
          {
              if (done > 0.5)
                  throw Interrupted {};
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ScratchFolder scratch;
        const auto sampleRate = 8000.0;
        // One second longer than progressThresholdSeconds at a low 8000 Hz rate, so the input is
        // past that threshold while the file stays small.
        const auto length = juce::roundToInt ((progressThresholdSeconds + 1.0) * sampleRate);
        writeAudio (scratch.file ("in.wav"), makeSine (2, length, sampleRate), sampleRate);
        scratch.file ("out.wav").replaceWithText ("an earlier render");

        try
        {
            // When the callback throws, the EXPECT never completes and the catch below takes over;
            // only the refused case checks the returned result.
            EXPECT_FALSE (render (renderOptions (scratch.file ("in.wav"), scratch.file ("out.wav"), { c.setting }), c.onProgress)
                              .succeeded());
        }
        catch (const Interrupted&)
        {
        }

        EXPECT_EQ (scratch.file ("out.wav").loadFileAsString(), juce::String ("an earlier render"));
        EXPECT_EQ (scratch.fileNames(), juce::StringArray ("in.wav", "out.wav"));
    }
}

TEST (Renderer, StartsFromAPresetAndAppliesSettingsOnTop)
{
    ScratchFolder scratch;
    // A 1000 Hz sine lasting 0.2 s at 48000 Hz; only its overall RMS change is compared.
    writeAudio (scratch.file ("in.wav"), makeSine (1, 9600, 48000.0, 1000.0), 48000.0);
    writeCurrentPreset (scratch.file ("Current.v"));
    const auto older = writeOlderPreset (scratch.file ("Older.v"));
    const auto olderText = older.loadFileAsString();

    struct Case
    {
        const char* preset;
        std::vector<ParameterSetting> settings;
        double expectedGainDb;
    };

    // Both presets hold +6 dB in and -12 dB out.
    const Case cases[] = {
        { "Current.v", {}, -6.0 },
        { "Older.v", {}, -6.0 },
        { "Current.v", { { ParameterIds::outputGain, "0" } }, 6.0 },
    };

    for (const auto& c : cases)
    {
        auto options = renderOptions (scratch.file ("in.wav"), scratch.file ("out.wav"), c.settings);
        options.preset = scratch.file (c.preset);
        const auto result = render (options);
        ASSERT_TRUE (result.succeeded()) << result.error;
        // The measured RMS change must be within 0.05 dB of the expected net gain.
        EXPECT_NEAR (result.summary.output.rmsDb - result.summary.input.rmsDb, c.expectedGainDb, 0.05) << c.preset;
    }

    // Reading an older preset never rewrites it: the renderer does not change its inputs.
    EXPECT_EQ (older.loadFileAsString(), olderText);
    // The folder still holds just the two presets, the input and the one output the cases share.
    EXPECT_EQ (scratch.fileNames(), juce::StringArray ("Current.v", "Older.v", "in.wav", "out.wav"));
}

TEST (Renderer, WritesTheResultingSettingsAsAPreset)
{
    ScratchFolder scratch;
    writeOlderPreset (scratch.file ("Older.v"));
    writeAudio (scratch.file ("in.wav"), makeSine (1, 4800, 48000.0), 48000.0);

    struct Case
    {
        const char* name;
        bool withAudio;
    };

    // PresetOnly runs first, so out.wav has not yet been made when its absence is checked; the
    // render case then creates it.
    for (const auto& c : { Case { "PresetOnly", false }, Case { "WithARender", true } })
    {
        SCOPED_TRACE (c.name);
        const auto written = scratch.file (juce::String (c.name) + ".v");
        // A default Options has no input or output, so this case only reads Older.v and writes the
        // new preset.
        auto options = c.withAudio ? renderOptions (scratch.file ("in.wav"), scratch.file ("out.wav")) : Options();
        options.preset = scratch.file ("Older.v");
        options.settings = { { ParameterIds::outputGain, "-3" } };
        options.presetToWrite = written;

        const auto result = render (options);
        ASSERT_TRUE (result.succeeded()) << result.error;
        EXPECT_EQ (result.summary.writtenPreset, written);
        // The summary text from describeSummary must name the full path of the preset it wrote.
        EXPECT_TRUE (describeSummary (result.summary, options.output).contains ("wrote preset " + written.getFullPathName()));
        EXPECT_EQ (scratch.file ("out.wav").existsAsFile(), c.withAudio);

        // In the container form, named after its file, with the preset's values and the setting on top.
        juce::MemoryBlock bytes;
        ASSERT_TRUE (written.loadFileAsData (bytes));
        // The written file must open as a container; the plaintext inside carries a name attribute
        // equal to the file's name without its extension.
        const auto plaintext = vantrel::presets::openPresetContainer (bytes);
        ASSERT_TRUE (plaintext.has_value());
        EXPECT_TRUE (plaintext->toString().contains ("name=\"" + juce::String (c.name) + "\""));

        VantrelSAudioProcessor processor;
        const auto preset = vantrel::presets::readPresetFile (written, processor.parameters.state.getType());
        ASSERT_TRUE (preset.succeeded());
        ASSERT_TRUE (vantrel::presets::applyPresetState (processor.parameters, *preset.state));
        // Input gain +6 comes from the older preset, and output gain -3 from the setting, which
        // replaces the preset's -12.
        EXPECT_FLOAT_EQ (testing_helpers::getParameter (processor, ParameterIds::inputGain), 6.0f);
        EXPECT_FLOAT_EQ (testing_helpers::getParameter (processor, ParameterIds::outputGain), -3.0f);
    }
}

TEST (Renderer, AppliesEverySettingInPlainUnits)
{
    // Settings in the order given, the last one winning; switches by number or word.
    ScratchFolder scratch;
    writeAudio (scratch.file ("in.wav"), makeSine (1, 9600, 48000.0, 1000.0), 48000.0);

    struct Case
    {
        std::vector<ParameterSetting> settings;
        double expectedGainDb;
    };

    const Case cases[] = {
        { { { ParameterIds::outputGain, "12" }, { ParameterIds::outputGain, " -12.5 " } }, -12.5 },
        { { { ParameterIds::lpfEnabled, "on" }, { ParameterIds::lpfFreq, "20" } }, -200.0 }, // 24 dB/octave, 5.6 octaves down
        { { { ParameterIds::lpfEnabled, "off" }, { ParameterIds::lpfFreq, "20" } }, 0.0 },
    };

    for (const auto& c : cases)
    {
        const auto result = render (renderOptions (scratch.file ("in.wav"), scratch.file ("out.wav"), c.settings));
        ASSERT_TRUE (result.succeeded()) << result.error;
        const auto changeDb = result.summary.output.rmsDb - result.summary.input.rmsDb;

        // A very large expected cut is checked only as a drop of more than 60 dB, since the noise
        // floor limits the measurable level.
        if (c.expectedGainDb < -100.0)
            EXPECT_LT (changeDb, -60.0) << c.settings[0].value;
        else
            EXPECT_NEAR (changeDb, c.expectedGainDb, 0.05) << c.settings[0].value;
    }
}

//==============================================================================
TEST (RendererArguments, ReadsOptionsAndFiles)
{
    // "--" ends the options, so "-in.wav" is taken as a file; a relative path is resolved against
    // the working directory, and an absolute one is kept as given.
    const auto parsed = parseArguments ({ "--set", "outputGain=-6", "--block", "64", "--double", "--float", "--set",
                                          "hpfEnabled=1", "--", "-in.wav", "/tmp/out.wav" });
    ASSERT_TRUE (parsed.error.isEmpty()) << parsed.error;

    const auto& options = parsed.options;
    EXPECT_EQ (options.input, juce::File::getCurrentWorkingDirectory().getChildFile ("-in.wav"));
    EXPECT_EQ (options.output, juce::File ("/tmp/out.wav"));
    EXPECT_EQ (options.blockSize, 64);
    EXPECT_TRUE (options.doublePrecision);
    EXPECT_TRUE (options.floatOutput);
    EXPECT_FALSE (options.demo);
    ASSERT_EQ (options.settings.size(), 2u);
    EXPECT_EQ (options.settings[0].id, juce::String ("outputGain"));
    EXPECT_EQ (options.settings[0].value, juce::String ("-6"));
    EXPECT_EQ (options.settings[1].id, juce::String ("hpfEnabled"));

    // A preset to start from and one to write, but no audio files: a run that only makes a preset.
    const auto presets = parseArguments ({ "--preset", "start.v", "--set", "outputGain=-6", "--write-preset", "/tmp/end.v" });
    ASSERT_TRUE (presets.error.isEmpty()) << presets.error;
    EXPECT_EQ (presets.options.preset, juce::File::getCurrentWorkingDirectory().getChildFile ("start.v"));
    EXPECT_EQ (presets.options.presetToWrite, juce::File ("/tmp/end.v"));
    EXPECT_FALSE (presets.options.rendersAudio());

    // With only two files given, the parsed options hold the default block size of 512, single
    // precision and integer output.
    const auto defaults = parseArguments ({ "in.wav", "out.wav" });
    EXPECT_EQ (defaults.options.blockSize, 512);
    EXPECT_FALSE (defaults.options.doublePrecision);
    EXPECT_FALSE (defaults.options.floatOutput);
}

TEST (RendererArguments, RejectsBadUsage)
{
    struct Case
    {
        juce::StringArray arguments;
        const char* expectedError;
    };

    // Block sizes of 0, -5, 65537 and "12x" are all refused, as are job counts of 0 and 65; --jobs
    // is accepted only together with --out-dir.
    const Case cases[] = {
        { {}, "missing input and output files" },
        { { "in.wav" }, "missing output file" },
        { { "a.wav", "b.wav", "c.wav" }, "got 3 files" },
        { { "--verbose", "in.wav", "out.wav" }, "unknown option '--verbose'" },
        { { "in.wav", "out.wav", "--set" }, "--set needs a value" },
        { { "--set", "outputGain", "in.wav", "out.wav" }, "--set expects id=value" },
        { { "--set", "=3", "in.wav", "out.wav" }, "--set expects id=value" },
        { { "--block", "0", "in.wav", "out.wav" }, "--block expects a whole number" },
        { { "--block", "-5", "in.wav", "out.wav" }, "--block expects a whole number" },
        { { "--block", "65537", "in.wav", "out.wav" }, "--block expects a whole number" },
        { { "--block", "12x", "in.wav", "out.wav" }, "--block expects a whole number" },
        { { "--demo", "in.wav", "out.wav" }, "takes only an output file" },
        { { "--demo" }, "takes only an output file" },
        { { "--list-params", "in.wav" }, "--list-params takes no files" },
        { { "in.wav", "out.wav", "--preset" }, "--preset needs a value" },
        { { "in.wav", "out.wav", "--write-preset" }, "--write-preset needs a value" },
        { { "--preset", "start.v" }, "missing input and output files" },
        { { "--write-preset", "end.v", "in.wav" }, "missing output file" },
        { { "--out-dir", "out" }, "--out-dir needs at least one input file" },
        { { "--out-dir", "out", "--demo" }, "the demo clip takes a single output file" },
        { { "--out-dir", "out", "--write-preset", "x.v", "in.wav" }, "give it without --out-dir" },
        { { "--jobs", "2", "in.wav", "out.wav" }, "--jobs goes with --out-dir" },
        { { "--out-dir", "out", "--jobs", "0", "in.wav" }, "--jobs expects a whole number" },
        { { "--out-dir", "out", "--jobs", "65", "in.wav" }, "--jobs expects a whole number" },
        { { "in.wav", "--out-dir" }, "--out-dir needs a value" },
    };

    for (const auto& c : cases)
    {
        const auto parsed = parseArguments (c.arguments);
        // Only part of each message is checked, and the full command line and message are printed
        // when it fails.
        EXPECT_TRUE (parsed.error.contains (c.expectedError))
            << c.arguments.joinIntoString (" ") << " -> '" << parsed.error << "'";
    }
}

//==============================================================================
namespace
{
struct ProcessOutcome
{
    // Stays -1 when the process cannot be started or does not finish in time.
    int exitCode = -1;
    juce::String output; // stdout and stderr together
};

// Runs the built renderer, whose path comes from VANTREL_RENDER_BINARY, with the given arguments,
// and collects its exit code and everything it printed.
ProcessOutcome runRenderer (const juce::StringArray& arguments)
{
    juce::StringArray command (VANTREL_RENDER_BINARY);
    command.addArray (arguments);

    juce::ChildProcess process;
    ProcessOutcome outcome;

    if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
    {
        ADD_FAILURE() << "cannot start " << VANTREL_RENDER_BINARY;
        return outcome;
    }

    // Output is read to the end before waiting, so the process is never left blocked writing to a
    // full pipe while the test waits for it.
    outcome.output = process.readAllProcessOutput();

    // Waits at most 120 seconds; a renderer still running then is killed and reported as a
    // failure.
    if (! process.waitForProcessToFinish (120000))
    {
        process.kill();
        ADD_FAILURE() << "the renderer did not finish";
        return outcome;
    }

    outcome.exitCode = static_cast<int> (process.getExitCode());
    return outcome;
}
} // namespace

// Usage errors found while parsing exit with 2; errors found while rendering exit with 1.
TEST (RendererCommandLine, FailsWithOneLineAndAnExitCode)
{
    ScratchFolder scratch;
    writeAudio (scratch.file ("in.wav"), makeSine (2, 4800, 48000.0), 48000.0);
    const auto input = scratch.file ("in.wav").getFullPathName();
    const auto output = scratch.file ("out.wav").getFullPathName();

    struct Case
    {
        juce::StringArray arguments;
        int exitCode;
        const char* expectedMessage;
    };

    const Case cases[] = {
        { {}, 2, "missing input and output files" },
        { { "--bogus", input, output }, 2, "unknown option" },
        { { scratch.file ("absent.wav").getFullPathName(), output }, 1, "does not exist" },
        { { "--set", "nope=1", input, output }, 1, "unknown parameter 'nope'" },
        { { "--set", "outputGain=-40", input, output }, 1, "outside its range" },
        { { input, input }, 1, "is the input file" },
        { { "--preset", scratch.file ("absent.v").getFullPathName(), input, output }, 1, "absent.v' does not exist" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments.joinIntoString (" "));
        const auto outcome = runRenderer (c.arguments);
        // trimEnd drops the trailing newline, so the one-line check looks only at the message
        // itself.
        const auto message = outcome.output.trimEnd();

        EXPECT_EQ (outcome.exitCode, c.exitCode);
        EXPECT_TRUE (message.startsWith ("vantrel-render: ")) << message;
        EXPECT_TRUE (message.contains (c.expectedMessage)) << message;
        EXPECT_FALSE (message.containsAnyOf ("\r\n")) << message;
        EXPECT_EQ (scratch.fileNames(), juce::StringArray ("in.wav"));
    }
}

TEST (RendererCommandLine, RefusesAPresetNestedTooDeeply)
{
    // The framework's recursive parser would end the run in a crash.
    ScratchFolder scratch;
    writeAudio (scratch.file ("in.wav"), makeSine (2, 4800, 48000.0), 48000.0);
    // 30000 nested elements placed inside the parameters of an otherwise valid preset.
    const auto text = testing_helpers::plainXmlPreset ({ { ParameterIds::outputGain, -12.0f } })
                          .replace ("</PARAMETERS>", testing_helpers::nestedElements (30000) + "</PARAMETERS>");
    const auto plain = juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());

    for (const auto container : { false, true })
    {
        SCOPED_TRACE (container ? "in a container" : "as plain XML");
        // The same deep text both as plain XML and wrapped in a container; the expected messages
        // differ between the two forms.
        const auto bytes = container ? vantrel::presets::createPresetContainer (plain) : plain;
        const auto preset = scratch.file ("deep.v");
        ASSERT_TRUE (preset.replaceWithData (bytes.getData(), bytes.getSize()));

        const auto outcome = runRenderer ({ "--preset", preset.getFullPathName(), scratch.file ("in.wav").getFullPathName(),
                                            scratch.file ("out.wav").getFullPathName() });
        const auto message = outcome.output.trimEnd();

        EXPECT_EQ (outcome.exitCode, 1);
        EXPECT_TRUE (message.startsWith ("vantrel-render: ")) << message;
        EXPECT_TRUE (message.contains (container ? "deep.v' is damaged" : "deep.v' is not a preset file")) << message;
        EXPECT_FALSE (message.containsAnyOf ("\r\n")) << message;
        // The renderer leaves no out.wav behind.
        EXPECT_EQ (scratch.fileNames(), juce::StringArray ("deep.v", "in.wav"));
    }
}

TEST (RendererCommandLine, ReadsAPresetOnlyFromARegularFileOfAtMostTheDocumentSize)
{
    // A device would be read until memory runs out, and a named pipe would block the run for ever.
    ScratchFolder scratch;
    writeAudio (scratch.file ("in.wav"), makeSine (2, 4800, 48000.0), 48000.0);
    ASSERT_TRUE (testing_helpers::makeNamedPipe (scratch.file ("pipe.v")));
    // Padding of exactly maximumDocumentSize spaces, so with the preset text in front the file is
    // larger than that limit.
    const auto padding = juce::String::repeatedString (" ", static_cast<int> (vantrel::maximumDocumentSize));
    scratch.file ("large.v").replaceWithText (testing_helpers::plainXmlPreset ({ { ParameterIds::outputGain, -12.0f } })
                                              + padding);

    struct Case
    {
        juce::File preset;
        const char* expectedMessage;
    };

    const Case cases[] = {
        { juce::File ("/dev/zero"), "zero' is a device, a pipe or a socket" },
        { scratch.file ("pipe.v"), "pipe.v' is a device, a pipe or a socket" },
        { scratch.file ("large.v"), "large.v' is too large to be a preset file" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.preset.getFullPathName());
        ProcessOutcome outcome;
        // Each run is wrapped in finishesWithoutAWriter, given the pipe, and the returned value
        // must be true.
        EXPECT_TRUE (testing_helpers::finishesWithoutAWriter (
            { scratch.file ("pipe.v") },
            [&]
            {
                outcome = runRenderer ({ "--preset", c.preset.getFullPathName(), scratch.file ("in.wav").getFullPathName(),
                                         scratch.file ("out.wav").getFullPathName() });
            }));
        const auto message = outcome.output.trimEnd();

        EXPECT_EQ (outcome.exitCode, 1);
        EXPECT_TRUE (message.startsWith ("vantrel-render: ")) << message;
        EXPECT_TRUE (message.contains (c.expectedMessage)) << message;
        EXPECT_FALSE (message.containsAnyOf ("\r\n")) << message;
        // The folder must hold only the files set up before the runs, with no output.
        EXPECT_EQ (scratch.fileNames(), juce::StringArray ("in.wav", "large.v", "pipe.v"));
    }
}

TEST (RendererCommandLine, WritesAPresetWithoutRendering)
{
    ScratchFolder scratch;
    const auto preset = scratch.file ("Quiet.v");
    const auto outcome = runRenderer ({ "--set", "outputGain=-9", "--write-preset", preset.getFullPathName() });

    ASSERT_EQ (outcome.exitCode, 0) << outcome.output;
    // Exactly one line is printed: the path of the preset written.
    EXPECT_EQ (outcome.output, "wrote preset " + preset.getFullPathName() + "\n");

    VantrelSAudioProcessor processor;
    const auto read = vantrel::presets::readPresetFile (preset, processor.parameters.state.getType());
    ASSERT_TRUE (read.succeeded());
    // legacy is false, so the preset was written in the current form rather than as plain XML.
    EXPECT_FALSE (read.legacy);
    EXPECT_EQ (scratch.fileNames(), juce::StringArray ("Quiet.v"));
}

TEST (RendererCommandLine, ListsEveryParameter)
{
    const auto outcome = runRenderer ({ "--list-params" });
    EXPECT_EQ (outcome.exitCode, 0);

    VantrelSAudioProcessor processor;

    for (auto* parameter : processor.getParameters())
    {
        const auto id = dynamic_cast<juce::RangedAudioParameter&> (*parameter).getParameterID();
        // Each id must follow a newline and precede a space, so an id printed on the very first
        // line of output would not match.
        EXPECT_TRUE (outcome.output.contains ("\n" + id + " ")) << id;
    }
}

TEST (RendererCommandLine, RendersTheDemoClipAndSummarises)
{
    ScratchFolder scratch;
    const auto output = scratch.file ("demo.wav");
    // A demo run takes only the output file, here with one setting on top.
    const auto outcome = runRenderer ({ "--demo", "--set", "compThreshold=-30", output.getFullPathName() });

    ASSERT_EQ (outcome.exitCode, 0) << outcome.output;
    // The printed progress must reach 100% and be followed by the input and output levels and the
    // largest gain reduction.
    EXPECT_TRUE (outcome.output.contains ("rendering 100%")) << outcome.output;
    EXPECT_TRUE (outcome.output.contains ("input:  peak")) << outcome.output;
    EXPECT_TRUE (outcome.output.contains ("output: peak")) << outcome.output;
    EXPECT_TRUE (outcome.output.contains ("largest gain reduction:")) << outcome.output;

    const auto demo = readAudio (output);
    EXPECT_EQ (demo.sampleRate, 48000.0);
    EXPECT_EQ (demo.audio.getNumChannels(), 2);
    // The demo clip is 48 kHz stereo, at least three seconds long, and peaks above -12 dB.
    EXPECT_GE (demo.audio.getNumSamples(), 3 * 48000);
    EXPECT_GT (peakDb (demo.audio), -12.0);
    EXPECT_EQ (scratch.fileNames(), juce::StringArray ("demo.wav"));
}

// Many files with the same settings: each lands in the folder under its own name, sounds as the
// single-file form renders it, and a broken file is reported while the others still finish.
TEST (RendererBatch, RendersEveryFileAsTheSingleFileFormDoesAndReportsTheOnesThatFail)
{
    ScratchFolder scratch;
    const auto in = scratch.file ("in");
    // The input folder holds three readable files of different formats, rates and channel counts,
    // and one text file named like a WAV.
    in.createDirectory();
    writeAudio (in.getChildFile ("vocal.wav"), makeSine (2, 9600, 48000.0), 48000.0);
    writeAudio (in.getChildFile ("bass.flac"), makeSine (1, 4800, 44100.0), 44100.0);
    writeAudio (in.getChildFile ("drums.aiff"), makeSine (2, 7000, 48000.0), 48000.0);
    in.getChildFile ("broken.wav").replaceWithText ("not audio");

    const auto out = scratch.file ("out"); // made by the renderer
    const juce::StringArray names { "vocal.wav", "bass.flac", "broken.wav", "drums.aiff" };
    // Three jobs for four files; the out folder does not yet exist.
    juce::StringArray arguments { "--set",     "compThreshold=-20",   "--set",  "outputGain=-3",
                                  "--out-dir", out.getFullPathName(), "--jobs", "3" };

    for (const auto& name : names)
        arguments.add (in.getChildFile (name).getFullPathName());

    const auto outcome = runRenderer (arguments);
    EXPECT_EQ (outcome.exitCode, 1) << outcome.output;
    // One failed file makes the exit code 1, while the summary line still reports the three that
    // rendered.
    EXPECT_TRUE (outcome.output.contains ("3 of 4 files rendered, 1 failed")) << outcome.output;
    EXPECT_TRUE (outcome.output.contains ("broken.wav")) << outcome.output;

    // Each output is what rendering that file alone gives.
    for (const auto& name : { "vocal", "bass", "drums" })
    {
        SCOPED_TRACE (name);
        const auto batchOutput = out.getChildFile (juce::String (name) + ".wav");
        ASSERT_TRUE (batchOutput.existsAsFile());

        const auto alone = scratch.file (juce::String (name) + "-alone.wav");
        // Picks the input whatever its extension; each name has exactly one file in the folder.
        const auto input = in.findChildFiles (juce::File::findFiles, false, juce::String (name) + ".*")[0];
        ASSERT_EQ (runRenderer ({ "--set", "compThreshold=-20", "--set", "outputGain=-3", input.getFullPathName(),
                                  alone.getFullPathName() })
                       .exitCode,
                   0);
        // The batch output must match, file for file, what a single-file render of the same input
        // with the same settings gives.
        EXPECT_TRUE (testing_helpers::contentOf (batchOutput) == testing_helpers::contentOf (alone));
    }

    // No output exists for the broken input.
    EXPECT_FALSE (out.getChildFile ("broken.wav").exists());
    // All four input files are still in the input folder.
    EXPECT_EQ (in.getNumberOfChildFiles (juce::File::findFiles), 4) << "an input was touched";
}

TEST (RendererBatch, RefusesToOverwriteAnInputOrToWriteTwoInputsToOneFile)
{
    ScratchFolder scratch;
    const auto a = scratch.file ("a");
    const auto b = scratch.file ("b");
    a.createDirectory();
    b.createDirectory();
    writeAudio (a.getChildFile ("take.wav"), makeSine (2, 4800, 48000.0), 48000.0);
    writeAudio (b.getChildFile ("take.flac"), makeSine (2, 4800, 48000.0), 48000.0);
    const auto before = testing_helpers::contentOf (a.getChildFile ("take.wav"));

    struct Case
    {
        juce::StringArray arguments;
        const char* expectedMessage;
    };

    // The first case would write take.wav over itself, and the second maps take.wav and take.flac
    // to the same out/take.wav.
    const Case cases[] = {
        { { "--out-dir", a.getFullPathName(), a.getChildFile ("take.wav").getFullPathName() }, "would overwrite the input" },
        { { "--out-dir", scratch.file ("out").getFullPathName(), a.getChildFile ("take.wav").getFullPathName(),
            b.getChildFile ("take.flac").getFullPathName() },
          "would both be written to" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments.joinIntoString (" "));
        const auto outcome = runRenderer (c.arguments);
        const auto message = outcome.output.trimEnd();
        // Both conflicts are usage errors, exiting with 2.
        EXPECT_EQ (outcome.exitCode, 2);
        EXPECT_TRUE (message.startsWith ("vantrel-render: ")) << message;
        EXPECT_TRUE (message.contains (c.expectedMessage)) << message;
        EXPECT_FALSE (message.containsAnyOf ("\r\n")) << message;
    }

    // Because both conflicts are refused, the input is unchanged and out/take.wav was never
    // written.
    EXPECT_TRUE (testing_helpers::contentOf (a.getChildFile ("take.wav")) == before);
    EXPECT_FALSE (scratch.file ("out").getChildFile ("take.wav").exists());
}
