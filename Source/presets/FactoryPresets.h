#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

// The factory presets: a readable table in the repository (presets/factory-presets.txt), compiled
// into the plug-in, and written as preset files into the user's preset folder the first time the
// window opens there. No GUI. Message thread (or a tool's main thread) only.
namespace vantrel::presets
{
struct FactoryPreset
{
    juce::String name;
    std::vector<std::pair<juce::String, double>> settings; // parameter ID and plain value, in the table's order
};

struct FactoryPresetTable
{
    std::vector<FactoryPreset> presets;
    juce::String error; // "line N: ..." for the first line that is not a name, a setting or a comment

    bool succeeded() const noexcept { return error.isEmpty(); }
};

// Reads a table: a name in brackets starts a preset, and each "id=value" line after it sets a
// parameter by its ID to a plain value within its range (switches 0 or 1). Blank lines and lines
// starting with # are skipped. An unknown ID, a value that is no number or outside its range, a
// setting before any name, a name twice or a name that cannot be a file name is an error.
FactoryPresetTable parseFactoryPresetTable (const juce::String& text);

// The table built into the plug-in.
const std::vector<FactoryPreset>& getFactoryPresets();

// The settings of a preset as the parameter state a preset file holds: every parameter, at its
// default unless the preset sets it.
juce::ValueTree makeFactoryPresetState (const FactoryPreset& preset);

// Writes each factory preset that is not in the folder yet as "<name>.v", never replacing a file
// that is there, and returns the files written. For a way back to the factory set.
std::vector<juce::File> installFactoryPresets (const juce::File& presetFolder);

// The same, but only once per folder (a hidden marker file remembers it), so that a preset the
// user deletes does not come back on its own.
std::vector<juce::File> installFactoryPresetsOnFirstRun (const juce::File& presetFolder);
} // namespace vantrel::presets
