#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <limits>
#include <vector>

class VantrelSAudioProcessor;

// The offline renderer: runs the plug-in's processor over a whole file, latency compensated,
// and writes the result as WAV. The command-line front end is a thin shell around this.
namespace vantrel::render
{
struct ParameterSetting
{
    juce::String id;
    juce::String value; // as typed; checked against the parameter when the render starts
};

struct Options
{
    juce::File input; // unused when rendering the built-in clip
    juce::File output;
    bool demo = false;
    bool listParameters = false;
    bool showHelp = false;
    bool floatOutput = false;
    bool doublePrecision = false;
    int blockSize = 512;
    juce::File preset;                      // loaded before the settings; empty for none
    std::vector<ParameterSetting> settings; // in the order given; a later one for the same ID wins
    juce::File presetToWrite;               // receives the resulting settings as a preset; empty for none

    // Many files at once: every input is rendered into this folder, under its own name with .wav,
    // by `jobs` worker threads (0: one per core).
    juce::File outputFolder;
    std::vector<juce::File> inputs;
    int jobs = 0;

    bool isBatch() const noexcept { return outputFolder != juce::File(); }

    // Without audio files the run only writes the preset.
    bool rendersAudio() const noexcept { return demo || output != juce::File(); }
};

struct ParsedArguments
{
    Options options;
    juce::String error; // empty when the arguments make sense
};

inline constexpr int maximumBlockSize = 65536;
inline constexpr int maximumJobs = 64;

// Inputs at least this long report progress while they render.
inline constexpr double progressThresholdSeconds = 5.0;

struct Levels
{
    double peakDb = -std::numeric_limits<double>::infinity();
    double rmsDb = -std::numeric_limits<double>::infinity();
};

struct Summary
{
    double sampleRate = 0.0;
    int numChannels = 0;
    juce::int64 numSamples = 0;
    int latencySamples = 0;
    int outputBitDepth = 24;
    Levels input, output;
    double maxGainReductionDb = 0.0;
    juce::int64 clippedSamples = 0; // output samples beyond full scale in a fixed-point file
    juce::File writtenPreset;       // empty when no preset was written
};

struct Result
{
    juce::String error; // one line; empty on success
    Summary summary;

    bool succeeded() const noexcept { return error.isEmpty(); }
};

// Called with the finished fraction, from 0 to 1, only for inputs of progressThresholdSeconds or more.
using ProgressCallback = std::function<void (double)>;

// The arguments after the program name.
ParsedArguments parseArguments (const juce::StringArray& arguments);

// Sets each parameter to its plain value, in order; returns a one-line error for an unknown ID or a
// value the parameter cannot take, having set the settings before it.
juce::String applySettings (VantrelSAudioProcessor& processor, const std::vector<ParameterSetting>& settings);

// Renders the audio and writes the preset that the options ask for. Needs the JUCE message
// manager alive (the parameter tree starts a timer).
Result render (const Options& options, const ProgressCallback& onProgress = nullptr);

// One file of a batch: where it goes and how it went.
struct BatchItem
{
    juce::File input, output;
    Result result;
};

struct BatchResult
{
    juce::String error;        // one line when the batch could not start; empty otherwise
    bool badArguments = false; // the files asked for cannot all be written as asked
    std::vector<BatchItem> items;
    int jobs = 0;

    int numFailed() const noexcept;
    bool succeeded() const noexcept { return error.isEmpty() && numFailed() == 0; }
};

// Called from the worker threads as each file finishes (never two at once), with how many are done.
using FileFinishedCallback = std::function<void (const BatchItem&, int numDone, int numFiles)>;

// Renders every input of the options into the output folder with the same settings, each worker
// with a processor of its own. A file that fails is reported in its item and the others go on; a
// batch that would overwrite an input, or write two inputs to one output, does not start.
BatchResult renderBatch (const Options& options, const FileFinishedCallback& onFileFinished = nullptr);

// The table of levels at the end of a batch.
juce::String describeBatch (const BatchResult& batch);

// One line per parameter: ID, name, range, default and the default's display text.
juce::String describeParameters();

juce::String describeSummary (const Summary& summary, const juce::File& output);

juce::String usage();
} // namespace vantrel::render
