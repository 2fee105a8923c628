#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace vantrel::host
{
// Loads the plug-in in a bundle through JUCE's own hosting classes, as a host would.
// formatName is "VST3" or "LV2"; an LV2 plug-in is the one with the URI VANTREL_LV2_URI, whatever
// else is installed. On failure the result is null and error says why.
std::unique_ptr<juce::AudioPluginInstance> loadPlugin (const juce::String& formatName, const juce::File& bundle,
                                                       double sampleRate, int blockSize, juce::String& error);
} // namespace vantrel::host
