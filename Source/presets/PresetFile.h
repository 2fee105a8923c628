#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

// Preset files: the document they hold, writing and reading them, and the rules for which files
// the plug-in may treat as its presets. No GUI, so that the preset library (and through it the
// editor) and command-line tools share them. Message thread (or a tool's main thread) only.
namespace vantrel::presets
{
inline constexpr const char* presetFileExtension = ".v";
inline constexpr const char* presetRootTag = "DUNMARLE_PRESET";
inline constexpr const char* presetPluginAttribute = "plugin";
inline constexpr const char* presetPluginName = "VANTREL_S";
inline constexpr const char* presetNameAttribute = "name";

// Trims the name and replaces the characters that file systems refuse (\ / : * ? " < > |) by "-".
// There is no length limit, and a name of spaces only becomes empty.
juce::String sanitisePresetName (juce::String name);

// Presets are the same file when their full paths match as the file system compares them: letter
// case counts on Linux, where "vocal.v" and "Vocal.v" are two files, and not on macOS or Windows.
bool isSamePresetFile (const juce::File& a, const juce::File& b);

// A key that is the same for two files exactly when isSamePresetFile holds for them, for finding
// files in a hash set.
juce::String presetFileKey (const juce::File& file);

// A regular file, or a link that leads to one (links are followed to their end): presets kept
// by a dotfiles manager or in a synced folder are links. A link to a folder, a device or a pipe,
// or one that leads nowhere, is not.
bool isRegularFileOrLinkToOne (const juce::File& file);

// The file a preset is written to: the same file when its extension is ".v" (in any letter case),
// otherwise the file with its extension replaced by ".v".
juce::File withPresetExtension (const juce::File& file);

// The preset document: root "DUNMARLE_PRESET" with "plugin" and "name", and the state tree as its
// only child, without the window scale properties.
std::unique_ptr<juce::XmlElement> createPresetDocument (const juce::ValueTree& state, const juce::String& name);

// The bytes of a preset file: the document's default XML text in the container.
juce::MemoryBlock createPresetFileData (const juce::ValueTree& state, const juce::String& name);

// Writes the parameter state as a preset to `target` exactly (callers choose the name, usually
// through withPresetExtension), creating its folder. The preset is named after the file. False
// when the file could not be written; the previous file is then untouched.
bool writePresetFile (juce::AudioProcessorValueTreeState& parameters, const juce::File& target);

// Replaces a file's content through a hidden temporary file beside it: `write` fills the
// temporary file, which is flushed to disk and then moved over `target`. When any step fails,
// `target` keeps its old content and the temporary file is removed. A folder is never replaced; a
// link to a regular file stays a link, and the file it leads to takes the new content.
bool replaceFileContent (const juce::File& target, size_t bufferSize, const std::function<bool (juce::OutputStream&)>& write);
bool replaceFileContent (const juce::File& target, size_t bufferSize, const juce::MemoryBlock& content);

//==============================================================================
enum class PresetReadError
{
    none,
    missing,          // no such file (or an empty path)
    isFolder,         // the path names a folder
    notRegularFile,   // a device, a pipe or a socket (or a link to one), which is never opened
    tooLarge,         // larger than any preset (vantrel::maximumDocumentSize)
    unreadable,       // the file could not be read whole, nor parsed
    damagedContainer, // a container that does not verify and is not text either
    notXml,           // neither a container nor an XML document
    notPreset,        // XML whose root is not "DUNMARLE_PRESET"
    otherPlugin,      // "plugin" is not exactly "VANTREL_S"
    noSettings,       // no child element of the state tree's type
};

struct PresetReadResult
{
    std::unique_ptr<juce::XmlElement> document;
    const juce::XmlElement* state = nullptr; // the settings, inside document
    bool legacy = false;                     // plain XML: the reader's caller rewrites it as a container
    PresetReadError error = PresetReadError::none;

    bool succeeded() const noexcept { return state != nullptr; }
};

// Reads a preset in the container form, or else as a plain XML document (the older form), from a
// regular file only (links are followed) of at most vantrel::maximumDocumentSize bytes. The
// root tag and the state child's tag are compared without regard to letter case, the "plugin"
// attribute exactly; the "name" attribute is not read.
PresetReadResult readPresetFile (const juce::File& file, const juce::Identifier& stateType);

// The same, for a preset file's content (read as vantrel::parseXmlBytes reads outside XML).
PresetReadResult readPresetData (const juce::MemoryBlock& bytes, const juce::Identifier& stateType);

// A few words for a message: "does not exist", "is not a Vantrel S preset", ...
juce::String describePresetReadError (PresetReadError error);

// Makes the settings the parameter tree's state, which also updates every parameter (parameters
// missing from the settings take their defaults). False, and nothing changed, when the settings do
// not convert to a valid tree.
bool applyPresetState (juce::AudioProcessorValueTreeState& parameters, const juce::XmlElement& state);

//==============================================================================
// The only files the plug-in deletes or takes as the current preset from a host project. A host
// project is outside input and carries the current preset's path, so a path is trusted only when
// it names a regular file, or a symbolic link that leads to one (not a folder, a device or a
// pipe), whose name has the extension ".v" in any letter case and whose content starts like a
// preset: the container header, or XML whose root is "DUNMARLE_PRESET". Other programs use ".v"
// too (Verilog, Coq), which is why the content counts.
bool isDeletablePresetFile (const juce::File& file);

// Deletes a preset file, falling back to the trash when deleting fails. A link is removed itself,
// never the file it leads to. A path that holds no file any more (gone, or now a folder) counts as
// done; folders are never deleted. Returns false, and touches nothing, for a file that is not
// isDeletablePresetFile, and when both deleting and trashing fail.
bool deletePresetFile (const juce::File& file);
} // namespace vantrel::presets
