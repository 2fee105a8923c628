/*
 * Implements the command-line renderer, from the arguments to the reports it prints.
 * parseArguments turns the arguments into Options, and render or renderBatch then hands each job
 * to renderWith. renderWith checks the output, opens a Source and runs renderInto, which
 * configures the processor, prepares it and drives processAll block by block into a WAV writer.
 * The run fills one Summary along the way: sizes in renderWith, latency in renderInto, and levels
 * and gain reduction in processAll. renderBatch gives each worker thread its own processor and
 * shares an atomic index for the next file, plus a mutex around the progress report.
 */
#include "Renderer.h"

#include "DemoClip.h"
#include "JuceCompat.h"
#include "PluginProcessor.h"
#include "presets/PresetFile.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace vantrel::render
{
namespace
{
// The single quotes keep a path that contains spaces readable as one unit inside an error message.
juce::String quoted (const juce::String& text) { return "'" + text + "'"; }

juce::String quoted (const juce::File& file) { return quoted (file.getFullPathName()); }

// Plain numbers only: juce::String::getDoubleValue would read "6dB" or "abc" as a value.
bool parseNumber (const juce::String& text, double& value)
{
    // strtod has to consume every character, so "6dB" stops at 'd' and is refused. " -6 " trims to
    // "-6" and gives -6. The isfinite test also refuses "inf", "nan" and values that overflow to
    // infinity.
    const auto characters = text.trim().toStdString();

    // Without this test an empty or all-blank text would pass: strtod would leave end at the
    // start, which is also the end of an empty string, and value would be 0.
    if (characters.empty())
        return false;

    char* end = nullptr;
    value = std::strtod (characters.c_str(), &end);
    return end == characters.c_str() + characters.size() && std::isfinite (value);
}

bool parseSwitch (const juce::String& text, double& value)
{
    // Matching ignores case and surrounding blanks, so " ON " and "True" are accepted. Anything
    // else, such as "2" or "yes", returns false and leaves value unchanged.
    const auto word = text.trim().toLowerCase();

    if (word == "1" || word == "on" || word == "true")
        value = 1.0;
    else if (word == "0" || word == "off" || word == "false")
        value = 0.0;
    else
        return false;

    return true;
}

// Trims "24.000" to "24" and "0.500" to "0.5" for ranges and defaults.
juce::String formatNumber (double value)
{
    // Three decimals are rounded first, so a tiny negative such as -0.0001 becomes "-0.000", then
    // "-0." and then "-0". The last line turns that into "0".
    auto text = juce::String (value, 3);

    if (text.containsChar ('.'))
        text = text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");

    return text == "-0" ? juce::String ("0") : text;
}

juce::String formatDecibels (double decibels)
{
    // Non-finite levels, such as the logarithm of a silent peak, print as "-inf" instead of a
    // number.
    if (! std::isfinite (decibels))
        return "-inf";

    // A full-scale sample read back from a fixed-point file sits a hair below 0 dB.
    return std::abs (decibels) < 0.005 ? juce::String ("0.00") : juce::String (decibels, 2);
}

bool isSwitch (const juce::RangedAudioParameter& parameter)
{
    // Only the dynamic type decides this. Every other parameter type is treated as numeric and
    // checked against its range.
    return dynamic_cast<const juce::AudioParameterBool*> (&parameter) != nullptr;
}

//==============================================================================
// Where the samples come from: a file through its reader, or the built-in clip.
struct Source
{
    // A non-null reader means a file source. Otherwise the samples come from clip, which
    // openSource fills only for the demo.
    std::unique_ptr<juce::AudioFormatReader> reader;
    juce::AudioBuffer<float> clip;
    double sampleRate = 0.0;
    int numChannels = 0;
    juce::int64 length = 0;

    // Callers keep start + numSamples within length and give a destination with at least
    // numChannels channels. processAll clamps numInput to the samples that remain.
    bool read (juce::AudioBuffer<float>& destination, int numSamples, juce::int64 start) const
    {
        // The two trailing true arguments let the reader use both its left and right channels.
        if (reader != nullptr)
            return reader->read (&destination, 0, numSamples, start, true, true);

        // The demo clip is a few seconds long, so casting start to int cannot overflow there.
        for (int channel = 0; channel < numChannels; ++channel)
            destination.copyFrom (channel, 0, clip, channel, static_cast<int> (start), numSamples);

        return true;
    }
};

// Returns an empty string on success and a message otherwise, after filling source with the rate,
// channel count and length. The demo ignores options.input entirely.
juce::String openSource (const Options& options, Source& source)
{
    if (options.demo)
    {
        source.clip = makeDemoClip();
        source.sampleRate = demoSampleRate;
        source.numChannels = source.clip.getNumChannels();
        source.length = source.clip.getNumSamples();
        return {};
    }

    const auto& input = options.input;

    if (input.isDirectory())
        return "input " + quoted (input) + " is a folder, not an audio file";

    if (! input.existsAsFile())
        return "input file " + quoted (input) + " does not exist";

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    // createReaderFor returns nullptr when no registered format accepts the file. The reader is
    // then owned by source.
    source.reader.reset (formats.createReaderFor (input));

    // A reader can open a file whose header is still unusable, so a zero rate, no channels or a
    // negative length are refused here as well.
    if (source.reader == nullptr || source.reader->sampleRate <= 0.0 || source.reader->numChannels < 1
        || source.reader->lengthInSamples < 0)
        return "cannot read input file " + quoted (input) + " (not a readable WAV, AIFF or FLAC file)";

    // renderInto builds only mono or stereo layouts, so wider files are stopped before any
    // processing starts.
    if (source.reader->numChannels > 2)
        return "input " + quoted (input) + " has " + juce::String (source.reader->numChannels)
               + " channels; only mono and stereo files can be rendered";

    source.sampleRate = source.reader->sampleRate;
    source.numChannels = static_cast<int> (source.reader->numChannels);
    source.length = source.reader->lengthInSamples;
    return {};
}

// Paths are compared first, then the files themselves, so that a link or a second name for the
// input is refused too.
bool isSameFile (const juce::File& a, const juce::File& b)
{
    // Equal paths need no disk access. Otherwise equivalent reports its failure through error
    // instead of throwing, so a path that does not exist yet, such as a new output, simply counts
    // as a different file.
    if (a == b)
        return true;

    std::error_code error;
    return std::filesystem::equivalent (a.getFullPathName().toStdString(), b.getFullPathName().toStdString(), error);
}

juce::String checkOutput (const Options& options)
{
    const auto& output = options.output;

    // The demo has no input file to protect.
    if (! options.demo && isSameFile (options.input, output))
        return "output " + quoted (output) + " is the input file; the input is never overwritten";

    if (output.isDirectory())
        return "output " + quoted (output) + " is a folder; name a .wav file";

    if (! output.hasFileExtension ("wav;wave"))
        return "output " + quoted (output) + " must end in .wav (the renderer writes WAV files)";

    // A single render never creates folders; only planBatch creates its output folder.
    if (! output.getParentDirectory().isDirectory())
        return "output folder " + quoted (output.getParentDirectory()) + " does not exist";

    return {};
}

juce::String checkPresetToWrite (const Options& options)
{
    const auto& preset = options.presetToWrite;

    // A default-constructed File means that no preset should be written.
    if (preset == juce::File())
        return {};

    if (preset.isDirectory())
        return "preset " + quoted (preset) + " is a folder; name a .v file";

    // The plug-in lists and opens presets by this extension.
    if (! preset.hasFileExtension (vantrel::presets::presetFileExtension))
        return "preset " + quoted (preset) + " must end in .v (the plug-in's preset files)";

    if (! preset.getParentDirectory().isDirectory())
        return "preset folder " + quoted (preset.getParentDirectory()) + " does not exist";

    // The input can only be overwritten when audio is rendered from a file.
    if (options.rendersAudio() && ! options.demo && isSameFile (options.input, preset))
        return "preset " + quoted (preset) + " is the input file; the input is never overwritten";

    return {};
}

// Either form of preset file; the file itself is never rewritten here.
juce::String loadPreset (VantrelSAudioProcessor& processor, const juce::File& file)
{
    using namespace vantrel::presets;

    // The parameter tree's type is passed along with the file, and the result carries either a
    // state or an error code.
    const auto preset = readPresetFile (file, processor.parameters.state.getType());

    if (! preset.succeeded())
        return "preset " + quoted (file) + " " + describePresetReadError (preset.error);

    if (! applyPresetState (processor.parameters, *preset.state))
        return "preset " + quoted (file) + " holds settings that cannot be applied";

    return {};
}

// The preset first, so that --set changes what it holds.
juce::String configureProcessor (VantrelSAudioProcessor& processor, const Options& options)
{
    // Checked first so that a bad preset ends the run before any --set value is applied.
    if (options.preset != juce::File())
        if (auto error = loadPreset (processor, options.preset); error.isNotEmpty())
            return error;

    // Settings are applied in order and stop at the first bad one, which leaves the earlier ones
    // applied.
    return applySettings (processor, options.settings);
}

juce::String writePreset (VantrelSAudioProcessor& processor, const juce::File& file, Summary& summary)
{
    // summary.writtenPreset is set only after a successful write, and describeSummary reports it
    // only then.
    if (! vantrel::presets::writePresetFile (processor.parameters, file))
        return "cannot write preset " + quoted (file);

    summary.writtenPreset = file;
    return {};
}

//==============================================================================
class LevelMeter
{
public:
    // Samples from every channel are pooled, so RMS is taken over all channels together. A stereo
    // second at 48 kHz adds 96000 to count.
    void add (const juce::AudioBuffer<float>& buffer, int start, int numSamples)
    {
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        {
            const auto* samples = buffer.getReadPointer (channel, start);

            for (int i = 0; i < numSamples; ++i)
            {
                const auto magnitude = std::abs (static_cast<double> (samples[i]));
                peak = std::max (peak, magnitude);
                sumOfSquares += magnitude * magnitude;

                // Only samples strictly above full scale count as clipped, so exactly 1.0 does
                // not.
                if (magnitude > 1.0)
                    ++clipped;
            }

            count += numSamples;
        }
    }

    // Converts the peak to decibels as 20·log10 and the mean square as 10·log10. A peak of 0.5
    // gives about -6.02 dB.
    Levels levels() const
    {
        Levels result;

        // Silence leaves peakDb at the default of Levels, because the logarithm of zero is not
        // taken.
        if (peak > 0.0)
            result.peakDb = 20.0 * std::log10 (peak);

        if (sumOfSquares > 0.0 && count > 0)
            result.rmsDb = 10.0 * std::log10 (sumOfSquares / static_cast<double> (count));

        return result;
    }

    juce::int64 getClippedSamples() const noexcept { return clipped; }

private:
    double peak = 0.0, sumOfSquares = 0.0;
    juce::int64 count = 0, clipped = 0;
};

std::unique_ptr<juce::AudioFormatWriter> createWavWriter (const juce::File& file, const Source& source, int bitDepth)
{
    // createOutputStream returns nullptr when the file cannot be opened for writing, and the
    // caller reports that as a failed file creation.
    std::unique_ptr<juce::OutputStream> stream = file.createOutputStream();

    if (stream == nullptr)
        return {};

    juce::WavAudioFormat wav;
    // The writer gets the source's rate and channel count, so the output matches the input's
    // format except for the bit depth.
    return vantrel::compat::createWriter (wav, stream, source.sampleRate, source.numChannels, bitDepth);
}

// transfer always holds float samples for reading, metering and writing. work is used only for
// double processing.
template <typename SampleType>
void processBlock (VantrelSAudioProcessor& processor, juce::AudioBuffer<float>& transfer, juce::AudioBuffer<SampleType>& work,
                   int numSamples, juce::MidiBuffer& midi)
{
    const auto numChannels = transfer.getNumChannels();

    if constexpr (std::is_same_v<SampleType, float>)
    {
        // The block points into transfer's own memory and covers only numSamples, so the processor
        // works in place and the shorter last block is handled.
        juce::AudioBuffer<float> block (transfer.getArrayOfWritePointers(), numChannels, numSamples);
        processor.processBlock (block, midi);
    }
    else
    {
        // In double precision the block is widened into work, processed there and narrowed back
        // into transfer for the writer.
        for (int channel = 0; channel < numChannels; ++channel)
            std::copy_n (transfer.getReadPointer (channel), numSamples, work.getWritePointer (channel));

        juce::AudioBuffer<double> block (work.getArrayOfWritePointers(), numChannels, numSamples);
        processor.processBlock (block, midi);

        for (int channel = 0; channel < numChannels; ++channel)
        {
            const auto* source = work.getReadPointer (channel);
            std::transform (source, source + numSamples, transfer.getWritePointer (channel),
                            [] (double x) { return static_cast<float> (x); });
        }
    }
}

// The processor's output is late by its latency, so the input is followed by that much silence
// and the same amount is dropped from the front of the output: the file lines up sample for
// sample with the input and has its length.
template <typename SampleType>
juce::String processAll (VantrelSAudioProcessor& processor, const Source& source, juce::AudioFormatWriter& writer, int blockSize,
                         Summary& summary, const ProgressCallback& onProgress)
{
    // Worked example with 1000 input samples, a latency of 64 and a block size of 512. total is
    // 1064, giving blocks of 512, 512 and 40. Input fills 512, then 488, then 0 samples. The first
    // block drops 64 and writes 448, then 512 and 40 follow, so exactly 1000 samples are written.
    const auto numChannels = source.numChannels;
    const auto total = source.length + summary.latencySamples;
    // Progress is reported only for inputs at least progressThresholdSeconds long.
    const auto reportsProgress =
        onProgress != nullptr && static_cast<double> (source.length) >= progressThresholdSeconds * source.sampleRate;

    juce::AudioBuffer<float> transfer (numChannels, blockSize);
    // With float processing work needs no channels, because processBlock never touches it.
    juce::AudioBuffer<SampleType> work (std::is_same_v<SampleType, float> ? 0 : numChannels, blockSize);
    juce::MidiBuffer midi;
    LevelMeter inputMeter, outputMeter;
    juce::int64 samplesToDrop = summary.latencySamples;

    for (juce::int64 position = 0; position < total;)
    {
        const auto numSamples = static_cast<int> (std::min<juce::int64> (blockSize, total - position));
        // source.length - position goes negative in the tail blocks, and jlimit turns that into 0
        // samples of input.
        const auto numInput = static_cast<int> (juce::jlimit<juce::int64> (0, numSamples, source.length - position));

        // Clearing every block makes the latency tail silent and leaves no stale samples behind a
        // short read.
        transfer.clear();

        if (numInput > 0)
        {
            if (! source.read (transfer, numInput, position))
                return "reading the input failed at sample " + juce::String (position);

            inputMeter.add (transfer, 0, numInput);
        }

        processBlock (processor, transfer, work, numSamples, midi);
        // exchange resets the processor's peak to 0, so each block yields the peak since the last
        // read, and the summary keeps the largest over the run.
        summary.maxGainReductionDb =
            std::max (summary.maxGainReductionDb, static_cast<double> (processor.gainReductionPeakDb.exchange (0.0f)));

        // Only the first latencySamples processed samples are dropped, even when the latency spans
        // several blocks.
        const auto numDropped = static_cast<int> (std::min<juce::int64> (samplesToDrop, numSamples));
        samplesToDrop -= numDropped;

        if (const auto numOutput = numSamples - numDropped; numOutput > 0)
        {
            // The meter and the writer both start at numDropped, so the levels describe exactly
            // what lands in the file.
            outputMeter.add (transfer, numDropped, numOutput);

            if (! writer.writeFromAudioSampleBuffer (transfer, numDropped, numOutput))
                return "writing the output failed (is the disk full?)";
        }

        position += numSamples;

        if (reportsProgress)
            onProgress (static_cast<double> (position) / static_cast<double> (total));
    }

    summary.input = inputMeter.levels();
    summary.output = outputMeter.levels();
    // A floating-point file keeps values above full scale, so only fixed-point output reports
    // clipped samples.
    summary.clippedSamples = writer.isFloatingPoint() ? 0 : outputMeter.getClippedSamples();
    return {};
}

juce::String renderInto (VantrelSAudioProcessor& processor, const juce::File& destination, const Options& options,
                         const Source& source, Summary& summary, const ProgressCallback& onProgress)
{
    // The input and output buses get the same layout, chosen from the source's channel count.
    const auto channelSet = source.numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (channelSet);
    layout.outputBuses.add (channelSet);

    if (! processor.setBusesLayout (layout))
        return "the processor refused a " + channelSet.getDescription() + " layout";

    // Settings are applied after the layout is accepted and before preparation.
    if (auto error = configureProcessor (processor, options); error.isNotEmpty())
        return error;

    // summary.outputBitDepth has already been set by renderWith.
    auto writer = createWavWriter (destination, source, summary.outputBitDepth);

    if (writer == nullptr)
        return "cannot create a file in " + quoted (destination.getParentDirectory());

    // The precision, rate and block size are all set before prepareToPlay, and processAll uses the
    // latency only after preparation.
    processor.setProcessingPrecision (options.doublePrecision ? juce::AudioProcessor::doublePrecision
                                                              : juce::AudioProcessor::singlePrecision);
    processor.setRateAndBufferSizeDetails (source.sampleRate, options.blockSize);
    processor.prepareToPlay (source.sampleRate, options.blockSize);
    summary.latencySamples = processor.getLatencySamples();

    const auto error = options.doublePrecision
                           ? processAll<double> (processor, source, *writer, options.blockSize, summary, onProgress)
                           : processAll<float> (processor, source, *writer, options.blockSize, summary, onProgress);
    // Resources are released on failure too, so that a batch worker can use the same processor for
    // its next file.
    processor.releaseResources();
    return error;
}

//==============================================================================
bool isWholeNumberIn (const juce::String& text, int lowest, int highest, int& value)
{
    // Digits only, so signs, blanks and decimals are refused. At most 9 digits keeps the value
    // under 1,000,000,000, which fits in an int before the range test.
    if (text.isEmpty() || text.length() > 9 || ! text.containsOnly ("0123456789"))
        return false;

    value = text.getIntValue();
    return value >= lowest && value <= highest;
}

// getChildFile keeps an absolute path as it is and resolves a relative one against the working
// folder.
juce::File resolvePath (const juce::String& path) { return juce::File::getCurrentWorkingDirectory().getChildFile (path); }
} // namespace

//==============================================================================
juce::String applySettings (VantrelSAudioProcessor& processor, const std::vector<ParameterSetting>& settings)
{
    // A later setting for the same id overrides an earlier one, because each is applied in turn.
    for (const auto& setting : settings)
    {
        auto* parameter = processor.parameters.getParameter (setting.id);

        // getParameter returns nullptr for an id the tree does not have.
        if (parameter == nullptr)
            return "unknown parameter " + quoted (setting.id) + " (--list-params lists them)";

        double value = 0.0;

        if (isSwitch (*parameter))
        {
            if (! parseSwitch (setting.value, value))
                return "value " + quoted (setting.value) + " for " + setting.id + " must be 0 or 1 (or off/on)";
        }
        else
        {
            if (! parseNumber (setting.value, value))
                return "value " + quoted (setting.value) + " for " + setting.id + " is not a number";

            // Both bounds are inclusive and in plain units. With a range of -24 to 24, "30" is
            // refused and "24" is accepted.
            const auto& range = parameter->getNormalisableRange();
            const auto lowest = static_cast<double> (range.start);
            const auto highest = static_cast<double> (range.end);

            if (value < lowest || value > highest)
                return "value " + setting.value.trim() + " for " + setting.id + " is outside its range " + formatNumber (lowest)
                       + " .. " + formatNumber (highest);
        }

        // setValueNotifyingHost takes a normalised value, so the plain value is mapped into 0..1
        // through the parameter's own range first.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (static_cast<float> (value)));
    }

    return {};
}

// Options are read in one pass and files are gathered on the side. Afterwards the mode is chosen
// in a fixed order: help, parameter list, batch, demo, preset only, and then a single input and
// output.
ParsedArguments parseArguments (const juce::StringArray& arguments)
{
    ParsedArguments parsed;
    auto& options = parsed.options;
    juce::StringArray files;
    auto optionsEnded = false;

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];

        // A lone "-" and anything after "--" count as file names, not options.
        if (optionsEnded || argument == "-" || ! argument.startsWith ("-"))
        {
            files.add (argument);
            continue;
        }

        const auto takesValue = argument == "--set" || argument == "--block" || argument == "--preset"
                                || argument == "--write-preset" || argument == "--out-dir" || argument == "--jobs";

        // The value check runs before the branch for each option, so an option that takes a value
        // cannot read past the end of arguments.
        if (takesValue && i + 1 >= arguments.size())
        {
            parsed.error = argument + " needs a value";
            return parsed;
        }

        if (argument == "--")
        {
            optionsEnded = true;
        }
        else if (argument == "--set")
        {
            const auto& assignment = arguments[++i];
            // The id ends at the first '=', and the value is everything after it. "gain=a=b"
            // therefore gets the value "a=b", which parseNumber later refuses.
            const auto id = assignment.upToFirstOccurrenceOf ("=", false, false).trim();

            if (! assignment.containsChar ('=') || id.isEmpty())
            {
                parsed.error = "--set expects id=value, not " + quoted (assignment);
                return parsed;
            }

            options.settings.push_back ({ id, assignment.fromFirstOccurrenceOf ("=", false, false) });
        }
        else if (argument == "--block")
        {
            const auto& text = arguments[++i];

            // A failed check ends parsing at once, even though options.blockSize may already hold
            // the rejected number.
            if (! isWholeNumberIn (text, 1, maximumBlockSize, options.blockSize))
            {
                parsed.error = "--block expects a whole number of samples from 1 to " + juce::String (maximumBlockSize) + ", not "
                               + quoted (text);
                return parsed;
            }
        }
        else if (argument == "--preset")
        {
            options.preset = resolvePath (arguments[++i]);
        }
        else if (argument == "--write-preset")
        {
            options.presetToWrite = resolvePath (arguments[++i]);
        }
        else if (argument == "--out-dir")
        {
            options.outputFolder = resolvePath (arguments[++i]);
        }
        else if (argument == "--jobs")
        {
            const auto& text = arguments[++i];

            // options.jobs stays 0 when --jobs is not given; renderBatch reads 0 as one job per
            // core.
            if (! isWholeNumberIn (text, 1, maximumJobs, options.jobs))
            {
                parsed.error = "--jobs expects a whole number from 1 to " + juce::String (maximumJobs) + ", not " + quoted (text);
                return parsed;
            }
        }
        else if (argument == "--double")
        {
            options.doublePrecision = true;
        }
        else if (argument == "--float")
        {
            options.floatOutput = true;
        }
        else if (argument == "--demo")
        {
            options.demo = true;
        }
        else if (argument == "--list-params")
        {
            options.listParameters = true;
        }
        else if (argument == "--help" || argument == "-h")
        {
            options.showHelp = true;
        }
        else
        {
            parsed.error = "unknown option " + quoted (argument);
            return parsed;
        }
    }

    // Help skips every check on files and modes.
    if (options.showHelp)
        return parsed;

    if (options.listParameters)
    {
        if (! files.isEmpty() || options.demo)
            parsed.error = "--list-params takes no files";

        return parsed;
    }

    // Errors found here do not stop the inputs being collected, because the caller only looks at
    // parsed.error.
    if (options.isBatch())
    {
        if (options.demo)
            parsed.error = "--out-dir renders files; the demo clip takes a single output file";
        else if (options.presetToWrite != juce::File())
            parsed.error = "--write-preset writes one preset; give it without --out-dir";
        else if (files.isEmpty())
            parsed.error = "--out-dir needs at least one input file";

        for (const auto& file : files)
            options.inputs.push_back (resolvePath (file));

        return parsed;
    }

    // A non-zero jobs count outside batch mode means --jobs was given without --out-dir.
    if (options.jobs != 0)
    {
        parsed.error = "--jobs goes with --out-dir";
        return parsed;
    }

    if (options.demo)
    {
        if (files.size() != 1)
            parsed.error = "--demo renders the built-in clip and takes only an output file";
        else
            options.output = resolvePath (files[0]);

        return parsed;
    }

    // Settings turned into a preset, without any audio.
    if (files.isEmpty() && options.presetToWrite != juce::File())
        return parsed;

    // Two files are needed here, and the message names which one is missing when there are fewer.
    if (files.size() != 2)
    {
        parsed.error = files.isEmpty() ? juce::String ("missing input and output files")
                       : files.size() == 1
                           ? juce::String ("missing output file")
                           : "expected an input and an output file, got " + juce::String (files.size()) + " files";
        return parsed;
    }

    options.input = resolvePath (files[0]);
    options.output = resolvePath (files[1]);
    return parsed;
}

namespace
{
// render and renderBatch take any Options, not only parsed ones, so the block size is checked
// again before a processor is built.
juce::String checkBlockSize (const Options& options)
{
    if (options.blockSize < 1 || options.blockSize > maximumBlockSize)
        return "block size " + juce::String (options.blockSize) + " is outside 1 .. " + juce::String (maximumBlockSize);

    return {};
}

// One render with a processor the caller keeps (and may use again for another file).
Result renderWith (VantrelSAudioProcessor& processor, const Options& options, const ProgressCallback& onProgress)
{
    Result result;
    auto& summary = result.summary;

    // Without audio, the preset and settings are applied and only the preset file is written.
    if (! options.rendersAudio())
    {
        if (result.error = configureProcessor (processor, options); result.error.isEmpty())
            result.error = writePreset (processor, options.presetToWrite, summary);

        return result;
    }

    // The output is checked before the source is opened, so a bad output path never opens the
    // input.
    if (result.error = checkOutput (options); result.error.isNotEmpty())
        return result;

    Source source;

    if (result.error = openSource (options, source); result.error.isNotEmpty())
        return result;

    summary.sampleRate = source.sampleRate;
    summary.numChannels = source.numChannels;
    summary.numSamples = source.length;
    // 32 matches the float output path; everything else is written as 24-bit.
    summary.outputBitDepth = options.floatOutput ? 32 : 24;

    // Written beside the output and renamed over it at the end: a failed run leaves the old file
    // (or none), never a partial one. The temporary file deletes itself unless it was moved.
    const juce::TemporaryFile temporary (options.output, juce::TemporaryFile::useHiddenFile);

    // Only the temporary file is written while rendering. options.output is touched only after
    // success.
    if (result.error = renderInto (processor, temporary.getFile(), options, source, summary, onProgress);
        result.error.isNotEmpty())
        return result;

    // A failure here leaves the old output in place, and the temporary file is removed.
    if (! temporary.overwriteTargetFileWithTemporary())
    {
        result.error = "cannot replace " + quoted (options.output);
        return result;
    }

    // Only a finished render leaves a preset behind.
    if (options.presetToWrite != juce::File())
        result.error = writePreset (processor, options.presetToWrite, summary);

    return result;
}

// Each input goes to the folder under its own name with .wav. Nothing starts when an output would
// be an input, or two inputs would be written to one output.
juce::String planBatch (const Options& options, std::vector<BatchItem>& items)
{
    // The whole plan is checked before anything is created or rendered.
    const auto& folder = options.outputFolder;

    if (folder.existsAsFile())
        return "output folder " + quoted (folder) + " is a file";

    for (const auto& input : options.inputs)
    {
        // Only the extension changes, so "take.flac" and "take.aiff" both map to "take.wav" and
        // are refused below as a collision.
        const auto output = folder.getChildFile (input.getFileNameWithoutExtension() + ".wav");

        // Every input is compared, not only the current one, so an output can never land on any
        // file of the batch.
        for (const auto& other : options.inputs)
            if (isSameFile (other, output))
                return "output " + quoted (output) + " would overwrite the input " + quoted (other)
                       + "; the input is never overwritten";

        // File == compares full paths.
        for (const auto& earlier : items)
            if (earlier.output == output)
                return "inputs " + quoted (earlier.input) + " and " + quoted (input) + " would both be written to "
                       + quoted (output);

        items.push_back ({ input, output, {} });
    }

    // The folder is created only after every item has passed.
    if (! folder.isDirectory() && ! folder.createDirectory())
        return "cannot create the output folder " + quoted (folder);

    return {};
}
} // namespace

// Invalid block sizes and preset paths are refused before the processor is built on the calling
// thread.
Result render (const Options& options, const ProgressCallback& onProgress)
{
    Result result;

    if (result.error = checkBlockSize (options); result.error.isNotEmpty())
        return result;

    if (result.error = checkPresetToWrite (options); result.error.isNotEmpty())
        return result;

    VantrelSAudioProcessor processor;
    return renderWith (processor, options, onProgress);
}

// Counts the items whose result holds an error.
int BatchResult::numFailed() const noexcept
{
    return static_cast<int> (
        std::count_if (items.begin(), items.end(), [] (const BatchItem& item) { return ! item.result.succeeded(); }));
}

BatchResult renderBatch (const Options& options, const FileFinishedCallback& onFileFinished)
{
    BatchResult batch;

    if (batch.error = checkBlockSize (options); batch.error.isNotEmpty())
        return batch;

    if (batch.error = planBatch (options, batch.items); batch.error.isNotEmpty())
    {
        batch.badArguments = true;
        return batch;
    }

    const auto numFiles = static_cast<int> (batch.items.size());
    const auto cores = juce::SystemStats::getNumCpus();
    // Worked example: 3 files with 8 cores and no --jobs gives jlimit(1, 3, 8) = 3. A --jobs value
    // above the number of files is cut down to that number in the same way.
    batch.jobs = juce::jlimit (1, std::max (numFiles, 1), options.jobs > 0 ? options.jobs : cores);

    // A processor per worker, made here on the thread that owns the message manager; each worker
    // takes the next file until none is left.
    std::vector<std::unique_ptr<VantrelSAudioProcessor>> processors;

    for (int i = 0; i < batch.jobs; ++i)
        processors.push_back (std::make_unique<VantrelSAudioProcessor>());

    // A preset that cannot be read fails the batch before any file is written.
    if (batch.error = configureProcessor (*processors.front(), options); batch.error.isNotEmpty())
        return batch;

    // next++ is an atomic fetch-and-increment, so each index goes to exactly one worker.
    std::atomic<int> next { 0 };
    int numDone = 0;
    // The mutex guards numDone and the callback, so reports are printed one at a time and numbers
    // never repeat.
    std::mutex reporting;
    std::vector<std::thread> workers;

    for (auto& processor : processors)
    {
        workers.emplace_back (
            [&, worker = processor.get()]
            {
                // A worker stops once it draws an index at or past numFiles.
                for (auto index = next++; index < numFiles; index = next++)
                {
                    auto& item = batch.items[static_cast<size_t> (index)];
                    // Clearing the batch fields makes the copy look like a single render. Progress
                    // is turned off because per-file percentages from several threads would
                    // interleave.
                    auto single = options;
                    single.outputFolder = juce::File();
                    single.inputs.clear();
                    single.input = item.input;
                    single.output = item.output;
                    // batch.items is never resized while the threads run, so each worker writes
                    // only its own item, through a stable reference.
                    item.result = renderWith (*worker, single, nullptr);

                    const std::lock_guard<std::mutex> lock (reporting);
                    ++numDone;

                    if (onFileFinished != nullptr)
                        onFileFinished (item, numDone, numFiles);
                }
            });
    }

    // Joining before return keeps next, numDone and the mutex alive for as long as any worker uses
    // them.
    for (auto& worker : workers)
        worker.join();

    return batch;
}

juce::String describeBatch (const BatchResult& batch)
{
    // Seven characters fit values such as "-120.00", so the columns stay aligned.
    const auto level = [] (double decibels) { return formatDecibels (decibels).paddedLeft (' ', 7); };

    juce::StringArray lines;
    lines.add (juce::String ("file").paddedRight (' ', 32) + "   in peak    in RMS  out peak   out RMS  max GR");

    for (const auto& item : batch.items)
    {
        auto name = item.input.getFileName();

        // Long names are cut to 31 characters plus "~", which keeps the name column 32 wide.
        if (name.length() > 32)
            name = name.substring (0, 31) + "~";

        if (! item.result.succeeded())
        {
            lines.add (name.paddedRight (' ', 32) + "   failed: " + item.result.error);
            continue;
        }

        const auto& summary = item.result.summary;
        lines.add (name.paddedRight (' ', 32) + "   " + level (summary.input.peakDb) + "   " + level (summary.input.rmsDb) + "   "
                   + level (summary.output.peakDb) + "   " + level (summary.output.rmsDb) + "  "
                   + juce::String (summary.maxGainReductionDb, 2).paddedLeft (' ', 6));
    }

    const auto numFailed = batch.numFailed();
    // The final line counts successes as all items minus the failures.
    lines.add (juce::String (static_cast<int> (batch.items.size()) - numFailed) + " of " + juce::String (batch.items.size())
               + " files rendered" + (numFailed > 0 ? ", " + juce::String (numFailed) + " failed" : juce::String()));
    return lines.joinIntoString ("\n") + "\n";
}

juce::String describeParameters()
{
    juce::StringArray lines;
    lines.add (juce::String ("ID").paddedRight (' ', 16) + juce::String ("Name").paddedRight (' ', 18)
               + juce::String ("Range").paddedRight (' ', 18) + juce::String ("Default").paddedRight (' ', 10) + "Shown as");

    // The table comes from vantrel::parameterTable, so no processor is needed to list the
    // parameters.
    for (const auto& row : vantrel::parameterTable)
    {
        // A switch shows the framework's texts for its states.
        const auto rangeText = row.isToggle() ? juce::String ("0 .. 1 (switch)")
                                              : formatNumber (static_cast<double> (row.minimum)) + " .. "
                                                    + formatNumber (static_cast<double> (row.maximum));
        // A switch default above 0.5 shows as "On"; other parameters use the table's own text
        // conversion.
        const auto shown = row.isToggle() ? juce::String (row.defaultValue > 0.5f ? "On" : "Off") : row.toText (row.defaultValue);

        lines.add (juce::String (row.id).paddedRight (' ', 16) + juce::String (row.name).paddedRight (' ', 18)
                   + rangeText.paddedRight (' ', 18) + formatNumber (static_cast<double> (row.defaultValue)).paddedRight (' ', 10)
                   + shown);
    }

    return lines.joinIntoString ("\n") + "\n";
}

juce::String describeSummary (const Summary& summary, const juce::File& output)
{
    // A run that only wrote a preset.
    if (output == juce::File())
        return "wrote preset " + summary.writtenPreset.getFullPathName() + "\n";

    // The guard against a zero rate keeps a summary without audio from dividing by zero.
    const auto seconds = summary.sampleRate > 0.0 ? static_cast<double> (summary.numSamples) / summary.sampleRate : 0.0;
    const auto levelLine = [] (const char* label, const Levels& levels)
    {
        return juce::String (label) + "peak " + formatDecibels (levels.peakDb) + " dBFS, RMS " + formatDecibels (levels.rmsDb)
               + " dBFS";
    };

    juce::StringArray lines;
    lines.add ("wrote " + output.getFullPathName() + ": " + juce::String (seconds, 2) + " s, "
               + (summary.numChannels == 1 ? "mono" : "stereo") + ", " + formatNumber (summary.sampleRate) + " Hz, "
               + (summary.outputBitDepth == 32 ? "32-bit float" : "24-bit") + " WAV");
    lines.add ("latency compensated: " + juce::String (summary.latencySamples) + " samples");
    lines.add (levelLine ("input:  ", summary.input));
    lines.add (levelLine ("output: ", summary.output));
    lines.add ("largest gain reduction: " + juce::String (summary.maxGainReductionDb, 2) + " dB");

    // The warning appears only for fixed-point output, because processAll reports no clipped
    // samples for float files.
    if (summary.clippedSamples > 0)
        lines.add ("warning: " + juce::String (summary.clippedSamples)
                   + " output samples clipped at full scale; --float keeps them intact");

    if (summary.writtenPreset != juce::File())
        lines.add ("wrote preset " + summary.writtenPreset.getFullPathName());

    return lines.joinIntoString ("\n") + "\n";
}

juce::String usage()
{
    // The first lines list the modes in the order parseArguments tells them apart.
    return "usage: vantrel-render [options] input output.wav\n"
           "       vantrel-render [options] --out-dir FOLDER [--jobs N] input ...\n"
           "       vantrel-render [options] --demo output.wav\n"
           "       vantrel-render [--preset FILE] [--set id=value ...] --write-preset FILE.v\n"
           "       vantrel-render --list-params\n"
           "\n"
           "Runs the Vantrel S processor over a WAV, AIFF or FLAC file (mono or stereo) and writes\n"
           "a WAV file of the same length, lined up with the input (the latency is compensated).\n"
           "\n"
           "options:\n"
           "  --preset FILE    start from a Vantrel S preset (.v, either file form); --set\n"
           "                   then changes single parameters\n"
           "  --set id=value   set a parameter in its plain unit, e.g. --set outputGain=-6;\n"
           "                   switches take 0 or 1; repeat for more parameters\n"
           "  --write-preset FILE.v\n"
           "                   save the resulting settings as a preset the plug-in opens;\n"
           "                   without audio files nothing is rendered\n"
           "  --out-dir FOLDER render every input into FOLDER, each as its name with .wav;\n"
           "                   a file that fails is reported and the others go on\n"
           "  --jobs N         with --out-dir: files rendered at once (default: one per core)\n"
           "  --list-params    list the parameter IDs with their ranges and defaults\n"
           "  --block N        host block size in samples (default 512)\n"
           "  --double         process in double precision\n"
           "  --float          write 32-bit float instead of 24-bit\n"
           "  --demo           render a built-in test clip (7 s, 48 kHz stereo) instead of a file\n"
           "  -h, --help       show this help\n";
}
} // namespace vantrel::render
