/*
 * Tests the factory presets in three ways: parsing the preset table text, installing preset files
 * into a folder without overwriting the user's files, and listing them once each in a
 * PresetLibrary. The last test renders synthetic material matched to each preset through a full
 * processor. It checks that the output stays near the input level and below full scale.
 * makeMaterial chooses the signal by preset name, and levelsOf measures RMS and peak in dB across
 * both channels.
 */
#include "DemoClip.h"
#include "TestHelpers.h"
#include "presets/FactoryPresets.h"
#include "presets/PresetFile.h"
#include "presets/PresetLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace testing_helpers;
using namespace vantrel::presets;

TEST (FactoryPresetTable, NamesTheLineOfEveryMistake)
{
    // Each case pairs a malformed table with the start of the error it must give.
    struct Case
    {
        const char* table;
        const char* expectedError;
    };

    const Case cases[] = {
        { "[A]\nnope=1\n", "line 2: unknown parameter 'nope'" },
        { "[A]\noutputGain=40\n", "line 2: value 40 for outputGain is outside its range" },
        { "[A]\n# fine\n\nhpfEnabled=2\n", "line 4: value 2 for hpfEnabled is outside its range" },
        { "[A]\noutputGain=loud\n", "line 2: value 'loud' for outputGain is not a number" },
        { "outputGain=3\n[A]\n", "line 1: a setting before the first preset's name" },
        { "[A]\n[a]\n", "line 2: a second preset named 'a'" },
        { "[A/B]\n", "line 1: 'A/B' cannot be a preset's file name" },
        { "[A]\njust words\n", "line 2: expected [name] or id=value" },
    };

    for (const auto& c : cases)
    {
        const auto table = parseFactoryPresetTable (c.table);
        EXPECT_FALSE (table.succeeded()) << c.table;
        // Only the start is checked, so the error may carry more text after it.
        EXPECT_TRUE (table.error.startsWith (c.expectedError)) << c.table << " -> " << table.error;
        // A failed parse returns no presets at all, not even the ones before the error.
        EXPECT_TRUE (table.presets.empty());
    }

    // Spaces around '=' and at the start of a line are allowed, settings keep their table order,
    // and a name with no settings gives an empty list.
    const auto good = parseFactoryPresetTable ("# a comment\n[Warm]\nlowShelfGain = 2.5\n hpfEnabled=1\n\n[Dry]\n");
    ASSERT_TRUE (good.succeeded()) << good.error;
    ASSERT_EQ (good.presets.size(), 2u);
    EXPECT_EQ (good.presets[0].name, "Warm");
    EXPECT_EQ (good.presets[0].settings,
               (std::vector<std::pair<juce::String, double>> { { "lowShelfGain", 2.5 }, { "hpfEnabled", 1.0 } }));
    EXPECT_TRUE (good.presets[1].settings.empty());
}

TEST (FactoryPresets, AreWrittenOnceNeverOverAUsersFileAndCanBeBroughtBack)
{
    const ScratchFolder scratch;
    const auto folder = scratch.file ("Presets");
    const auto& presets = getFactoryPresets();
    ASSERT_GE (presets.size(), 12u);

    // The user already has a "Lead Vocal" of their own.
    folder.createDirectory();
    const auto usersOwn = folder.getChildFile ("Lead Vocal.v");
    usersOwn.replaceWithText ("mine");

    // The user's file shares one preset's name, so exactly one fewer file is written and the
    // user's contents survive.
    const auto written = installFactoryPresetsOnFirstRun (folder);
    EXPECT_EQ (written.size(), presets.size() - 1);
    EXPECT_EQ (usersOwn.loadFileAsString(), "mine");

    // Each written file is a preset that holds exactly its table row.
    for (const auto& file : written)
    {
        const auto read = readPresetFile (file, "PARAMETERS");
        ASSERT_TRUE (read.succeeded()) << file.getFileName() << ": " << describePresetReadError (read.error);
        // Newly written files are in the current format, not the legacy one.
        EXPECT_FALSE (read.legacy);

        VantrelSAudioProcessor processor;
        ASSERT_TRUE (applyPresetState (processor.parameters, *read.state));

        // The row is found by the file name without its extension, so each written file must be
        // named after its preset.
        const auto& preset =
            *std::find_if (presets.begin(), presets.end(),
                           [&] (const FactoryPreset& p) { return p.name == file.getFileNameWithoutExtension(); });

        // The tolerance is a small absolute amount plus a millionth of the value, so large values
        // get room for rounding in the stored parameter.
        for (const auto& [id, value] : preset.settings)
            EXPECT_NEAR (getParameter (processor, id.toRawUTF8()), value, 1.0e-4 + std::abs (value) * 1.0e-6)
                << preset.name << ", " << id;
    }

    // A preset the user deletes stays deleted when the folder is used again...
    const auto kick = folder.getChildFile ("Kick.v");
    ASSERT_TRUE (kick.deleteFile());
    // The first-run install writes nothing once the folder has been set up, even though Kick.v is
    // now missing.
    EXPECT_TRUE (installFactoryPresetsOnFirstRun (folder).empty());
    EXPECT_FALSE (kick.exists());

    // ...until the factory set is asked for again, which still leaves the user's own file alone.
    EXPECT_EQ (installFactoryPresets (folder), std::vector<juce::File> { kick });
    EXPECT_EQ (usersOwn.loadFileAsString(), "mine");

    // The list shows each once.
    VantrelSAudioProcessor processor;
    // Adding the same files twice must not duplicate entries. written.size() + 1 counts every file
    // in the folder, including the user's Lead Vocal.v.
    PresetLibrary library (processor, folder);
    library.addPresetFiles (written);
    library.addPresetFiles (written);
    EXPECT_EQ (library.getPresetEntries().size(), written.size() + 1);
}

//==============================================================================
namespace
{
// Material a preset is made for, at 48 kHz: the demo clip stands for voices, instruments and
// mixes; the bass and drum presets get a bass line and drum hits.
enum class Material
{
    mix,
    bass,
    kick,
    snare,
    toms
};

// Builds four seconds of stereo at 48 kHz with identical channels; the mix case returns the demo
// clip instead.
juce::AudioBuffer<float> makeMaterial (Material material)
{
    if (material == Material::mix)
        return vantrel::render::makeDemoClip();

    constexpr double rate = 48000.0;
    juce::AudioBuffer<float> buffer (2, 4 * 48000);
    buffer.clear();
    // The seed makes the noise in the drum hits the same on every run.
    juce::Random random (7);

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const auto t = i / rate;
        double value = 0.0;

        switch (material)
        {
            case Material::bass:
            {
                // Notes of half a second, a low fundamental with its harmonics.
                const double notes[] = { 41.2, 55.0, 49.0, 61.7 };
                // t * 2 moves to the next note every half second, cycling through the four.
                const auto frequency = notes[static_cast<int> (t * 2.0) % 4];
                const auto sinceNote = std::fmod (t, 0.5);

                // Six harmonics with amplitude 1/n build each note's tone.
                for (int harmonic = 1; harmonic <= 6; ++harmonic)
                    value += std::sin (juce::MathConstants<double>::twoPi * frequency * harmonic * t) / harmonic;

                // Each note starts at 0.3 and decays exponentially, at rate 2 per second, from its
                // own start.
                value *= 0.3 * std::exp (-sinceNote * 2.0);
                break;
            }
            case Material::kick:
            case Material::toms:
            case Material::snare:
            {
                const auto sinceHit = std::fmod (t, 0.5);
                // The kick's pitch falls from 170 Hz towards 50 Hz after each hit, while toms and
                // snare keep a fixed tone.
                const auto tone = material == Material::kick   ? 50.0 + 120.0 * std::exp (-sinceHit * 40.0)
                                  : material == Material::toms ? 110.0
                                                               : 200.0;
                // The snare gets twelve times the noise of the kick or toms.
                const auto noise = material == Material::snare ? 0.6 : 0.05;
                value =
                    (std::sin (juce::MathConstants<double>::twoPi * tone * sinceHit) + noise * (random.nextDouble() * 2.0 - 1.0))
                    * 0.6 * std::exp (-sinceHit * (material == Material::kick ? 12.0 : 18.0));
                break;
            }
            // Never reached because of the early return, but listed so the switch covers every
            // value.
            case Material::mix:
                break;
        }

        for (int channel = 0; channel < 2; ++channel)
            buffer.setSample (channel, i, static_cast<float> (value));
    }

    return buffer;
}

struct Levels
{
    double rmsDb, peakDb;
};

Levels levelsOf (const juce::AudioBuffer<float>& audio, int start, int length)
{
    double sum = 0.0, peak = 0.0;

    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
    {
        for (int i = start; i < start + length; ++i)
        {
            const auto x = static_cast<double> (audio.getSample (channel, i));
            sum += x * x;
            peak = std::max (peak, std::abs (x));
        }
    }

    // The mean square over all channels and samples gives RMS through 10·log10, and a silent range
    // gives minus infinity for both values.
    return { 10.0 * std::log10 (sum / (audio.getNumChannels() * length)), 20.0 * std::log10 (peak) };
}
} // namespace

// Each factory preset, on material it is made for, keeps the level within a few dB of what came
// in and never reaches full scale: a preset is a starting point, not a surprise.
TEST (FactoryPresets, KeepTheirMaterialNearItsLevelAndBelowFullScale)
{
    // Any preset missing from this map is run on the demo clip.
    const std::map<juce::String, Material> materials { { "Bass DI", Material::bass },
                                                       { "Kick", Material::kick },
                                                       { "Snare", Material::snare },
                                                       { "Toms", Material::toms } };

    for (const auto& preset : getFactoryPresets())
    {
        SCOPED_TRACE (preset.name.toStdString());
        const auto found = materials.find (preset.name);
        const auto input = makeMaterial (found != materials.end() ? found->second : Material::mix);

        auto processor = makeProcessor();
        ASSERT_TRUE (applyPresetState (processor->parameters, *makeFactoryPresetState (preset).createXml()));
        processor->prepareToPlay (48000.0, 512);
        // The latency is read after prepareToPlay, because that call sets up the processing.
        const auto latency = processor->getLatencySamples();

        // The input followed by the latency's worth of silence, so that nothing is cut off.
        juce::AudioBuffer<float> output (2, input.getNumSamples() + latency);
        output.clear();

        for (int channel = 0; channel < 2; ++channel)
            output.copyFrom (channel, 0, input, channel, 0, input.getNumSamples());

        processInBlocks (*processor, output, 512);

        const auto in = levelsOf (input, 0, input.getNumSamples());
        // Measuring from the latency offset lines the output up with the input.
        const auto out = levelsOf (output, latency, input.getNumSamples());
        EXPECT_NEAR (out.rmsDb, in.rmsDb, 4.0) << "in " << in.rmsDb << " dB RMS, out " << out.rmsDb << " dB RMS";
        EXPECT_LT (out.peakDb, 0.0) << "peak " << out.peakDb << " dBFS";
    }
}
