#include "HostedBundles.h"
#include "PluginHost.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
using hosted_bundles::Bundle;
using hosted_bundles::bundles;
using hosted_bundles::formatName;

class HostedPlugin : public ::testing::TestWithParam<Bundle>
{
protected:
    std::unique_ptr<juce::AudioPluginInstance> load (double sampleRate = 48000.0, int blockSize = 512)
    {
        juce::String error;
        auto plugin = vantrel::host::loadPlugin (GetParam().format, juce::File (GetParam().path), sampleRate, blockSize, error);
        EXPECT_NE (plugin, nullptr) << error;
        return plugin;
    }

    static juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
    {
        for (auto* p : plugin.getParameters())
            if (p->getName (100) == name)
                return p;

        return nullptr;
    }

    static juce::AudioBuffer<float> noise (int numSamples, unsigned seed)
    {
        juce::AudioBuffer<float> buffer (2, numSamples);
        std::mt19937 random (seed);
        std::uniform_real_distribution<float> distribution (-0.5f, 0.5f);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (channel, i, distribution (random));

        return buffer;
    }
};
} // namespace

TEST_P (HostedPlugin, ShowsItsNameAndTwentyThreeParametersWithTheirTexts)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    EXPECT_EQ (plugin->getName(), juce::String ("Vantrel S"));

    const char* names[] = { "Input Gain",     "Drive Enabled", "Drive Amount",   "Spread",        "Low Shelf Freq",
                            "Low Shelf Gain", "Low Mid Freq",  "Low Mid Gain",   "Presence Freq", "Presence Gain",
                            "Air Freq",       "Air Gain",      "Gate Threshold", "Gate Enabled",  "Comp Threshold",
                            "Comp Ratio",     "Comp Attack",   "Comp Release",   "HPF Enabled",   "HPF Freq",
                            "LPF Enabled",    "LPF Freq",      "Output Gain" };

    // The VST3 wrapper adds the host's own bypass switch after the plug-in's parameters.
    std::vector<juce::AudioProcessorParameter*> ours;

    for (auto* p : plugin->getParameters())
        if (p->getName (100) != "Bypass")
            ours.push_back (p);

    ASSERT_EQ (ours.size(), 23u);

    // VST3 keeps the plug-in's order; LV2 parameters are an unordered set that JUCE's LV2 host sorts.
    std::vector<juce::String> expectedNames (std::begin (names), std::end (names));
    std::vector<juce::String> shownNames;

    for (auto* p : ours)
        shownNames.push_back (p->getName (100));

    if (juce::String (GetParam().format) == "LV2")
    {
        std::sort (expectedNames.begin(), expectedNames.end());
        std::sort (shownNames.begin(), shownNames.end());
    }

    EXPECT_EQ (shownNames, expectedNames);

    // LV2 carries no value-to-text function: its hosts format the numbers themselves.
    if (juce::String (GetParam().format) == "LV2")
        return;

    const std::pair<const char*, const char*> defaultTexts[] = {
        { "Input Gain", "0.0 dB" },      { "Spread", "Stereo" },     { "Low Shelf Freq", "80 Hz" },
        { "Presence Freq", "2.50 kHz" }, { "Comp Ratio", "4.00:1" }, { "Comp Release", "120.0 ms" },
        { "LPF Freq", "20.0 kHz" },
    };

    for (const auto& [name, text] : defaultTexts)
    {
        auto* p = findParameter (*plugin, name);
        ASSERT_NE (p, nullptr) << name;
        EXPECT_EQ (p->getCurrentValueAsText(), juce::String (text)) << name;
    }

    auto* ratio = findParameter (*plugin, "Comp Ratio");
    EXPECT_EQ (ratio->getText (1.0f, 16), juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x9e:1")));
}

TEST_P (HostedPlugin, AcceptsOnlyItsThreeLayouts)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    using Set = juce::AudioChannelSet;
    const std::tuple<Set, Set, bool> cases[] = {
        { Set::mono(), Set::mono(), true },
        { Set::mono(), Set::stereo(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::stereo(), Set::mono(), false },
    };

    // An LV2 plug-in has a fixed set of ports: it offers the stereo layout only.
    const auto isLv2 = juce::String (GetParam().format) == "LV2";

    for (const auto& [input, output, accepted] : cases)
    {
        if (isLv2 && input != Set::stereo())
            continue;

        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (input);
        layout.outputBuses.add (output);
        EXPECT_EQ (plugin->checkBusesLayoutSupported (layout), accepted)
            << input.getDescription() << " -> " << output.getDescription();
    }
}

TEST_P (HostedPlugin, ReportsLatencyProcessesBypassesAndRestoresState)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    plugin->prepareToPlay (48000.0, 512);
    auto* outputGain = findParameter (*plugin, "Output Gain");
    ASSERT_NE (outputGain, nullptr);
    outputGain->setValueNotifyingHost (0.0f); // -18 dB

    juce::MidiBuffer midi;
    const auto input = noise (4096, 1);
    auto processed = input;

    for (int start = 0; start < 4096; start += 512)
    {
        juce::AudioBuffer<float> block (processed.getArrayOfWritePointers(), 2, start, 512);
        plugin->processBlock (block, midi);
    }

    // VST3 reports latency changes asynchronously, LV2 through its latency port after a run.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    const auto latency = plugin->getLatencySamples();
    EXPECT_GT (latency, 0);

    for (int i = 0; i < processed.getNumSamples(); ++i)
        ASSERT_TRUE (std::isfinite (processed.getSample (0, i)));

    // After the output ramp the level sits 18 dB down.
    const auto tail = 2048;
    EXPECT_NEAR (processed.getRMSLevel (0, tail, 2048) / input.getRMSLevel (0, tail - latency, 2048), std::pow (10.0f, -0.9f),
                 0.02f);

    // Blocks stay within the size the host prepared: the VST3 wrapper's buffers are sized for it.
    // Through the VST3 host's bypass switch, the plug-in's bypass continues with the input
    // delayed by the reported latency. JUCE's LV2 host bypasses the plug-in only through its bypass
    // parameter (the LV2 "enabled" port): processBlockBypassed alone runs the plug-in as usual.
    if (juce::String (GetParam().format) == "VST3")
    {
        const auto more = noise (512, 2);
        auto bypassed = more;
        plugin->processBlockBypassed (bypassed, midi);

        for (int i = 0; i < 512; ++i)
        {
            const auto expected = i < latency ? input.getSample (1, 4096 - latency + i) : more.getSample (1, i - latency);
            ASSERT_EQ (bypassed.getSample (1, i), expected) << "sample " << i;
        }
    }

    juce::MemoryBlock state;
    plugin->getStateInformation (state);

    auto restored = load();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (state.getData(), static_cast<int> (state.getSize()));

    // An LV2 plug-in reports its restored values to the host from its next run.
    restored->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> block (2, 512);
    block.clear();
    restored->processBlock (block, midi);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    EXPECT_EQ (findParameter (*restored, "Output Gain")->getValue(), 0.0f);

    plugin->releaseResources();
}

INSTANTIATE_TEST_SUITE_P (Bundles, HostedPlugin, ::testing::ValuesIn (bundles), formatName);

TEST (HostedLv2Plugin, IsFoundByItsUriOrNotAtAll)
{
    // Beside a folder that holds no bundle of ours, only the other plug-in installed for the user
    // is found; it must not be loaded in our place.
    const auto elsewhere = juce::File::getSpecialLocation (juce::File::tempDirectory)
                               .getNonexistentChildFile ("vantrel-no-bundle-", "")
                               .getChildFile ("Absent.lv2");
    juce::String error;
    const auto plugin = vantrel::host::loadPlugin ("LV2", elsewhere, 48000.0, 512, error);

    EXPECT_EQ (plugin, nullptr);
    EXPECT_TRUE (error.contains (VANTREL_LV2_URI)) << error;
}
