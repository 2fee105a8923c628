#include "PresetLibrary.h"

#include "ParameterState.h"
#include "PluginProcessor.h"
#include "XmlInput.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <unordered_set>

namespace vantrel::presets
{
namespace
{
constexpr const char* entryNameAttribute = "name";
constexpr const char* entryPathAttribute = "path";
constexpr size_t libraryWriteBufferSize = 16384;

// Anything at all at the path, a link that leads nowhere included; a path that cannot be looked at
// counts as taken.
bool isTaken (const juce::File& file)
{
    std::error_code error;
    const auto status = std::filesystem::symlink_status (std::filesystem::path (file.getFullPathName().toStdString()), error);
    return status.type() != std::filesystem::file_type::not_found;
}

// Where an older plain-XML preset is rewritten as a container: in place when it is a ".v" file;
// otherwise beside it, as its name with ".v", or when that is taken by any other file, as the
// first free one of "<name> 2.v", "<name> 3.v", ... so that no other preset is ever replaced. None
// (an empty file, which is never written) when even the numbered names are all taken.
juce::File containerFileFor (const juce::File& legacy)
{
    if (legacy.hasFileExtension (presetFileExtension))
        return legacy;

    const auto folder = legacy.getParentDirectory();
    const auto name = legacy.getFileNameWithoutExtension();
    auto candidate = folder.getChildFile (name + presetFileExtension);

    for (int number = 2; isTaken (candidate); ++number)
    {
        if (number > 1000)
            return {};

        candidate = folder.getChildFile (name + " " + juce::String (number) + presetFileExtension);
    }

    return candidate;
}

// A relative path would resolve against whatever folder the host happens to run in.
juce::File fileFromAbsolutePath (const juce::String& path)
{
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}
} // namespace

juce::File PresetLibrary::getUserPresetFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("DUNMARLE")
        .getChildFile ("Vantrel S");
}

PresetLibrary::PresetLibrary (VantrelSAudioProcessor& processor, const juce::File& presetFolderToUse)
    : parameters (processor.parameters)
    , stateLock (processor.stateLock)
    , presetFolder (presetFolderToUse)
{
    restore();
}

juce::File PresetLibrary::getDefaultPresetDirectory() const
{
    presetFolder.createDirectory();
    return presetFolder;
}

juce::File PresetLibrary::getLibraryFile() const { return getDefaultPresetDirectory().getChildFile (libraryFileName); }

juce::String PresetLibrary::getPresetButtonText() const
{
    return currentPresetName.isEmpty() ? juce::String (defaultPresetName) : currentPresetName;
}

bool PresetLibrary::isCurrentPreset (const juce::File& file) const { return isSamePresetFile (file, currentPresetFile); }

//==============================================================================
std::vector<PresetEntry> readLibraryEntries (const juce::MemoryBlock& libraryFileContent)
{
    std::vector<PresetEntry> entries;
    const auto library = parseXmlBytes (libraryFileContent);

    if (library == nullptr || ! library->getTagName().equalsIgnoreCase (PresetLibrary::libraryRootTag))
        return entries;

    for (const auto* child : library->getChildIterator())
    {
        if (! child->getTagName().equalsIgnoreCase (PresetLibrary::libraryEntryTag))
            continue;

        const auto file = fileFromAbsolutePath (child->getStringAttribute (entryPathAttribute));

        // Presets deleted or moved since are dropped, and leave the file at its next rewrite; so are
        // paths that name a device or a pipe, which no preset is read from.
        if (! isRegularFileOrLinkToOne (file))
            continue;

        // A name that is present but empty stays empty: that is what the user saved.
        const auto name = child->hasAttribute (entryNameAttribute) ? child->getStringAttribute (entryNameAttribute)
                                                                   : file.getFileNameWithoutExtension();
        entries.push_back ({ name, file, false });
    }

    return entries;
}

void PresetLibrary::restore()
{
    presetEntries.clear();
    presetEntries.push_back ({ defaultPresetName, {}, true });

    // A missing or malformed library leaves the built-in entry alone; the file is repaired by the
    // next rewrite, never here.
    juce::MemoryBlock libraryFileContent;

    if (readOutsideFile (getLibraryFile(), libraryFileContent) == OutsideFileError::none)
        for (auto& entry : readLibraryEntries (libraryFileContent))
            presetEntries.push_back (std::move (entry));

    // The path comes from the host project, which is outside input: only a file that is really a
    // preset becomes current, and so only such a file can ever be offered for deletion. The name
    // always follows from the file; the stored name is not trusted either.
    const auto stored = [this]
    {
        const juce::ScopedLock lock (stateLock);
        return fileFromAbsolutePath (parameters.state.getProperty (currentPresetPathProperty).toString());
    }();

    if (! isDeletablePresetFile (stored))
    {
        currentPresetName = defaultPresetName;
        currentPresetFile = juce::File();
        storeCurrentPresetMetadata();
        return;
    }

    if (! containsFile (stored))
        appendEntry (stored);

    currentPresetFile = stored;
    currentPresetName = stored.getFileNameWithoutExtension();
}

bool PresetLibrary::containsFile (const juce::File& file) const
{
    return std::any_of (presetEntries.begin(), presetEntries.end(),
                        [&file] (const PresetEntry& entry)
                        { return ! entry.isBuiltInDefault && isSamePresetFile (entry.file, file); });
}

void PresetLibrary::appendEntry (const juce::File& file)
{
    presetEntries.push_back ({ file.getFileNameWithoutExtension(), file, false });
    deletedFiles.erase (std::remove_if (deletedFiles.begin(), deletedFiles.end(),
                                        [&file] (const juce::File& deleted) { return isSamePresetFile (deleted, file); }),
                        deletedFiles.end());
}

void PresetLibrary::mergeLibraryFile()
{
    // A library that cannot be read has nothing to add; the write then repairs it.
    juce::MemoryBlock libraryFileContent;

    if (readOutsideFile (getLibraryFile(), libraryFileContent) != OutsideFileError::none)
        return;

    // The files this list holds and those it deleted, found by key, so that a merge takes time in
    // proportion to the two lists rather than to their product.
    std::unordered_set<juce::String> known;

    for (const auto& entry : presetEntries)
        if (! entry.isBuiltInDefault)
            known.insert (presetFileKey (entry.file));

    for (const auto& file : deletedFiles)
        known.insert (presetFileKey (file));

    for (auto& entry : readLibraryEntries (libraryFileContent))
        if (known.insert (presetFileKey (entry.file)).second)
            presetEntries.push_back (std::move (entry));
}

void PresetLibrary::addPresetFiles (const std::vector<juce::File>& files)
{
    auto added = false;

    for (const auto& file : files)
    {
        if (! containsFile (file))
        {
            appendEntry (file);
            added = true;
        }
    }

    if (added)
        savePresetLibrary();
}

//==============================================================================
bool PresetLibrary::savePresetToFile (const juce::File& file, bool addToListIfNew)
{
    if (file == juce::File())
        return false;

    const auto target = withPresetExtension (file);

    if (const juce::ScopedLock lock (stateLock); ! writePresetFile (parameters, target))
        return false;

    currentPresetFile = target;
    currentPresetName = target.getFileNameWithoutExtension();

    const auto entry =
        std::find_if (presetEntries.begin(), presetEntries.end(),
                      [&target] (const PresetEntry& e) { return ! e.isBuiltInDefault && isSamePresetFile (e.file, target); });

    if (entry != presetEntries.end())
        entry->name = currentPresetName;
    else if (addToListIfNew)
        appendEntry (target);

    storeCurrentPresetMetadata();
    savePresetLibrary();
    return true;
}

bool PresetLibrary::loadPreset (const juce::File& file)
{
    const auto preset = readPresetFile (file, VantrelSAudioProcessor::stateTypeName);

    if (! preset.succeeded())
        return false;

    // Settings that do not convert leave the parameters as they are; the file still becomes the
    // current preset.
    {
        const juce::ScopedLock lock (stateLock);
        applyPresetState (parameters, *preset.state);
    }

    // The name comes from the file, never from the document's "name" attribute, so that a
    // renamed file shows its new name.
    currentPresetFile = file;
    currentPresetName = file.getFileNameWithoutExtension();

    if (! containsFile (file))
        appendEntry (file);

    // An older plain-XML preset is rewritten as a container at once (beside it under a free name,
    // when it had another extension: see containerFileFor); that save does the bookkeeping below.
    // When the rewrite cannot be written, the preset has still been loaded and is recorded as such.
    if (preset.legacy && savePresetToFile (containerFileFor (file), false))
        return true;

    savePresetLibrary();
    storeCurrentPresetMetadata();
    return true;
}

void PresetLibrary::loadDefaultPreset()
{
    for (auto* parameter : parameters.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            ranged->setValueNotifyingHost (ranged->getDefaultValue());

    currentPresetName = defaultPresetName;
    currentPresetFile = juce::File();
    storeCurrentPresetMetadata();
}

void PresetLibrary::savePresetLibrary()
{
    // Not locked against another process writing in between; what is lost then is at most an
    // entry added in that moment, and the file itself is always replaced whole.
    mergeLibraryFile();

    juce::XmlElement library (libraryRootTag);

    for (const auto& entry : presetEntries)
    {
        // A path that cannot be written as it is would name another file when read back, and is
        // left out: the preset stays in this list, but not in the library file.
        if (entry.isBuiltInDefault || ! canBeWrittenToXml (entry.file.getFullPathName()))
            continue;

        auto* child = library.createNewChildElement (libraryEntryTag);
        child->setAttribute (entryNameAttribute, withUnwritableCharactersReplaced (entry.name));
        child->setAttribute (entryPathAttribute, entry.file.getFullPathName());
    }

    const auto text = library.toString();
    replaceFileContent (getLibraryFile(), libraryWriteBufferSize, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
}

void PresetLibrary::storeCurrentPresetMetadata()
{
    // setProperty notifies the tree's listeners only when a value really changes.
    // A file name on Linux may be any bytes, and the host state must read back whatever they are:
    // characters that cannot be written become U+FFFD in the name, and a path that cannot be
    // written is not stored at all (it would name another file), so that the project restores
    // the settings but no current preset.
    const auto path = currentPresetFile.getFullPathName();
    const juce::ScopedLock lock (stateLock);
    parameters.state.setProperty (currentPresetNameProperty, withUnwritableCharactersReplaced (currentPresetName), nullptr);
    parameters.state.setProperty (currentPresetPathProperty, canBeWrittenToXml (path) ? path : juce::String(), nullptr);
}

juce::File PresetLibrary::getProposedSaveFile() const
{
    auto name = sanitisePresetName (currentPresetName);

    if (name.isEmpty() || currentPresetFile == juce::File() || ! isNameAllowedForUserPreset (name))
        name = "Preset";

    // Appended rather than swapped in, so that a name with a dot ("Vocal 1.5") survives whole.
    return getDefaultPresetDirectory().getChildFile (name + presetFileExtension);
}

bool PresetLibrary::isNameAllowedForUserPreset (const juce::String& name)
{
    return ! name.trim().equalsIgnoreCase (defaultPresetName);
}

bool PresetLibrary::canDeleteCurrentPreset() const { return isDeletablePresetFile (currentPresetFile); }

bool PresetLibrary::deletePreset (const juce::File& file)
{
    if (file == juce::File() || ! deletePresetFile (file))
        return false;

    deletedFiles.push_back (file);

    presetEntries.erase (std::remove_if (presetEntries.begin(), presetEntries.end(),
                                         [&file] (const PresetEntry& entry)
                                         { return ! entry.isBuiltInDefault && isSamePresetFile (entry.file, file); }),
                         presetEntries.end());

    loadDefaultPreset();
    savePresetLibrary();
    return true;
}
} // namespace vantrel::presets
