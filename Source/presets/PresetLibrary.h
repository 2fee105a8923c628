#pragma once

#include "PresetFile.h"

#include <vector>

class VantrelSAudioProcessor;

namespace vantrel::presets
{
inline constexpr const char* defaultPresetName = "Default";

// One known preset, as the preset menu lists it.
struct PresetEntry
{
    juce::String name;             // the menu text
    juce::File file;               // the preset file; empty for the built-in default
    bool isBuiltInDefault = false; // true only for the "Default" entry
};

// The presets a library file lists, in its order: entries with an absolute path to a file that
// exists, named by their "name" attribute (or else by the file). Anything else in the file is
// skipped; a file that is not a library gives no entries.
std::vector<PresetEntry> readLibraryEntries (const juce::MemoryBlock& libraryFileContent);

// The preset list, the current preset and the library file "PresetLibrary.xml" that mirrors the
// list. The window's preset controller owns one (made when the window opens, so the list is
// rebuilt from the library file each time) and drives it from the preset menu; everything here is
// the logic behind the menu, without any GUI. Message thread only. The processor must outlive this object.
//
// The current preset travels in the processor's state tree ("currentPresetName",
// "currentPresetPath"), so a host project restores it; a path from a project is trusted only as
// far as isDeletablePresetFile allows.
class PresetLibrary
{
public:
    static constexpr const char* libraryFileName = "PresetLibrary.xml";
    static constexpr const char* libraryRootTag = "DUNMARLE_PRESET_LIBRARY";
    static constexpr const char* libraryEntryTag = "PRESET";

    // The user's preset folder: the application data folder, "DUNMARLE", "Vantrel S". Not created.
    static juce::File getUserPresetFolder();

    // Reads the library file in `presetFolder` and restores the current preset from the state tree.
    // The plug-in passes getUserPresetFolder(); tests pass a folder of their own.
    PresetLibrary (VantrelSAudioProcessor& processor, const juce::File& presetFolder);

    // The preset folder, created (with its parents) on every call; a failure to create is ignored.
    juce::File getDefaultPresetDirectory() const;
    juce::File getLibraryFile() const;

    // The first entry is always the built-in "Default"; the list is neither sorted nor de-duplicated.
    const std::vector<PresetEntry>& getPresetEntries() const noexcept { return presetEntries; }
    const juce::String& getCurrentPresetName() const noexcept { return currentPresetName; }
    const juce::File& getCurrentPresetFile() const noexcept { return currentPresetFile; } // empty: "Default"

    // What the preset button shows: the current name, or "Default" when that is empty.
    juce::String getPresetButtonText() const;

    // Whether a menu row for `file` is ticked; the empty file stands for the built-in default.
    bool isCurrentPreset (const juce::File& file) const;

    // Writes the current settings as a preset to `file`, with its extension forced to ".v", and
    // makes it the current preset. An entry for the file takes the new name; a file not in the
    // list is appended only when addToListIfNew is set. Then the state tree and the library file
    // are updated. False, with nothing changed, when the file could not be written.
    bool savePresetToFile (const juce::File& file, bool addToListIfNew);

    // The preset menu's load action for a file: reads it, applies its settings and makes it the
    // current preset, appending it to the list when it is new. A preset in the older plain-XML
    // form is rewritten as a container right away (as the same name with ".v"). False, with
    // nothing changed, when the file is not a preset of this plug-in.
    bool loadPreset (const juce::File& file);

    // Every parameter to its default, with host notification, and "Default" current. The list and
    // the library file stay as they are.
    void loadDefaultPreset();

    // Writes the list, without the built-in entry, to the library file. Another instance of the
    // plug-in may have written the file since, so it is read again first (as the library is always
    // read) and its entries for files this list does not hold are appended to the list, in their
    // order, unless this instance deleted them; for a file in both, this list's entry wins. A
    // failed write keeps the old file and is not reported.
    void savePresetLibrary();

    // Appends the files that are not in the list yet, named after themselves, and rewrites the
    // library file when any was new.
    void addPresetFiles (const std::vector<juce::File>& files);

    // Writes the current preset's name and full path (empty for "Default") to the state tree, in
    // a form that the state's reader reads back: characters no document can hold become U+FFFD in
    // the name, and a path with any such character is stored empty.
    void storeCurrentPresetMetadata();

    // The file "Save as Preset..." proposes: the preset folder, the sanitised current name (or
    // "Preset" when that is empty or the built-in default's) and ".v".
    juce::File getProposedSaveFile() const;

    // Whether a user preset may be called so: any name but the built-in default's, in any case
    // and with any spaces around it, so that no user row looks like the built-in one.
    static bool isNameAllowedForUserPreset (const juce::String& name);

    // Whether "Delete Preset" is offered: the current preset is a file isDeletablePresetFile accepts.
    bool canDeleteCurrentPreset() const;

    // The confirmed deletion of `file`: deletes it (see deletePresetFile), removes its entries,
    // makes "Default" current with every parameter at its default and rewrites the library file.
    // False when the file could not be deleted; then nothing changes and the window warns
    // "Delete Failed".
    bool deletePreset (const juce::File& file);

private:
    void restore();
    bool containsFile (const juce::File& file) const;
    void appendEntry (const juce::File& file);
    void mergeLibraryFile();

    juce::AudioProcessorValueTreeState& parameters;
    const juce::CriticalSection& stateLock; // held whenever the state tree is read or replaced
    const juce::File presetFolder;
    std::vector<PresetEntry> presetEntries;
    juce::String currentPresetName { defaultPresetName };
    juce::File currentPresetFile;
    std::vector<juce::File> deletedFiles; // by this instance, and not listed again since

    JUCE_DECLARE_NON_COPYABLE (PresetLibrary)
};
} // namespace vantrel::presets
