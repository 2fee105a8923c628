#include "PresetFile.h"

#include "ParameterState.h"
#include "PresetContainer.h"
#include "XmlInput.h"

#include <filesystem>
#include <system_error>

namespace vantrel::presets
{
namespace
{
constexpr size_t presetWriteBufferSize = 8192;

bool hasTag (const juce::XmlElement& element, const juce::String& tag)
{
    // XmlElement::hasTagName asserts on a match that differs in letter case; such tags are
    // accepted here on purpose.
    return element.getTagName().equalsIgnoreCase (tag);
}

// The regular file a link leads to (through any further links), or else the file itself. A new
// content moved over a link would replace the link and leave the file it led to as it was.
juce::File fileBehindLinks (const juce::File& file)
{
    if (! file.isSymbolicLink() || ! isRegularFileOrLinkToOne (file))
        return file;

    std::error_code error;
    const auto target = std::filesystem::canonical (std::filesystem::path (file.getFullPathName().toStdString()), error);
    return error ? file : juce::File (juce::String (juce::CharPointer_UTF8 (target.c_str())));
}

bool startsLikePreset (const juce::File& file)
{
    // Read as every preset is: a large foreign file is not read whole just to be refused.
    juce::MemoryBlock bytes;

    if (readOutsideFile (file, bytes) != OutsideFileError::none)
        return false;

    if (hasPresetContainerShape (bytes))
        return true;

    // The outer element is enough.
    const auto root = parseXmlBytes (bytes, true);
    return root != nullptr && hasTag (*root, presetRootTag);
}
} // namespace

juce::String sanitisePresetName (juce::String name) { return name.trim().replaceCharacters ("\\/:*?\"<>|", "---------"); }

// juce::File compares full paths with or without regard to letter case as the platform's file
// systems do.
bool isSamePresetFile (const juce::File& a, const juce::File& b) { return a == b; }

juce::String presetFileKey (const juce::File& file)
{
    return juce::File::areFileNamesCaseSensitive() ? file.getFullPathName() : file.getFullPathName().toLowerCase();
}

bool isRegularFileOrLinkToOne (const juce::File& file)
{
    std::error_code error;
    const auto status = std::filesystem::status (std::filesystem::path (file.getFullPathName().toStdString()), error);
    return ! error && status.type() == std::filesystem::file_type::regular;
}

juce::File withPresetExtension (const juce::File& file)
{
    return file.hasFileExtension (presetFileExtension) ? file : file.withFileExtension (presetFileExtension);
}

std::unique_ptr<juce::XmlElement> createPresetDocument (const juce::ValueTree& state, const juce::String& name)
{
    auto root = std::make_unique<juce::XmlElement> (presetRootTag);
    root->setAttribute (presetPluginAttribute, presetPluginName);
    // The name comes from the file's, which on Linux may be any bytes: the document must still read.
    root->setAttribute (presetNameAttribute, withUnwritableCharactersReplaced (name));

    if (auto settings = state.createXml())
    {
        // The window scale belongs to a screen, not to a sound; older states may still carry it.
        settings->removeAttribute ("editorScaleV9");
        settings->removeAttribute ("editorScaleV8");
        root->addChildElement (settings.release());
    }

    return root;
}

juce::MemoryBlock createPresetFileData (const juce::ValueTree& state, const juce::String& name)
{
    const auto text = createPresetDocument (state, name)->toString();
    return createPresetContainer (juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
}

bool writePresetFile (juce::AudioProcessorValueTreeState& parameters, const juce::File& target)
{
    target.getParentDirectory().createDirectory();
    return replaceFileContent (target, presetWriteBufferSize,
                               createPresetFileData (parameters.copyState(), target.getFileNameWithoutExtension()));
}

bool replaceFileContent (const juce::File& target, size_t bufferSize, const std::function<bool (juce::OutputStream&)>& write)
{
    // Replacing would remove an empty folder of that name; a folder is never the file meant.
    if (target == juce::File() || target.isDirectory())
        return false;

    // Removes itself when it goes out of scope without having been moved.
    const juce::TemporaryFile temporary (fileBehindLinks (target), juce::TemporaryFile::useHiddenFile);

    {
        const auto stream = temporary.getFile().createOutputStream (bufferSize);

        if (stream == nullptr || ! write (*stream))
            return false;

        // A file stream's flush also hands the data to the disk, so that the move below never
        // puts a file with missing data in place of the old one.
        stream->flush();

        if (stream->getStatus().failed())
            return false;
    }

    return temporary.overwriteTargetFileWithTemporary();
}

bool replaceFileContent (const juce::File& target, size_t bufferSize, const juce::MemoryBlock& content)
{
    return replaceFileContent (target, bufferSize,
                               [&content] (juce::OutputStream& stream)
                               { return stream.write (content.getData(), content.getSize()); });
}

//==============================================================================
PresetReadResult readPresetFile (const juce::File& file, const juce::Identifier& stateType)
{
    const auto refused = [] (PresetReadError error) { return PresetReadResult { {}, nullptr, false, error }; };
    juce::MemoryBlock bytes;

    switch (readOutsideFile (file, bytes))
    {
        case OutsideFileError::none:
            return readPresetData (bytes, stateType);
        case OutsideFileError::missing:
            return refused (PresetReadError::missing);
        case OutsideFileError::isFolder:
            return refused (PresetReadError::isFolder);
        case OutsideFileError::notRegular:
            return refused (PresetReadError::notRegularFile);
        case OutsideFileError::tooLarge:
            return refused (PresetReadError::tooLarge);
        case OutsideFileError::unreadable:
            break;
    }

    return refused (PresetReadError::unreadable);
}

PresetReadResult readPresetData (const juce::MemoryBlock& bytes, const juce::Identifier& stateType)
{
    PresetReadResult result;

    const auto fail = [&result] (PresetReadError error)
    {
        result.document.reset();
        result.error = error;
        return std::move (result);
    };

    const auto isContainer = hasPresetContainerShape (bytes);

    if (isContainer)
        if (const auto plaintext = openPresetContainer (bytes))
            result.document = parseXmlBytes (*plaintext, false);

    if (result.document == nullptr)
    {
        // The older form: the bare document. A container that did not verify ends here too, and
        // its binary body does not parse.
        result.document = parseXmlBytes (bytes, false);
        result.legacy = true;

        if (result.document == nullptr)
            return fail (isContainer ? PresetReadError::damagedContainer : PresetReadError::notXml);
    }

    const auto& root = *result.document;

    if (! hasTag (root, presetRootTag))
        return fail (PresetReadError::notPreset);

    if (root.getStringAttribute (presetPluginAttribute) != presetPluginName)
        return fail (PresetReadError::otherPlugin);

    for (const auto* child : root.getChildIterator())
    {
        if (hasTag (*child, stateType.toString()))
        {
            result.state = child;
            return result;
        }
    }

    return fail (PresetReadError::noSettings);
}

juce::String describePresetReadError (PresetReadError error)
{
    switch (error)
    {
        case PresetReadError::none:
            return {};
        case PresetReadError::missing:
            return "does not exist";
        case PresetReadError::isFolder:
            return "is a folder, not a preset file";
        case PresetReadError::notRegularFile:
            return "is a device, a pipe or a socket, not a preset file";
        case PresetReadError::tooLarge:
            return "is too large to be a preset file";
        case PresetReadError::unreadable:
            return "cannot be read";
        case PresetReadError::damagedContainer:
            return "is damaged, or was written by a build with another preset key";
        case PresetReadError::notXml:
            return "is not a preset file";
        case PresetReadError::notPreset:
            return "is an XML file but not a Vantrel S preset";
        case PresetReadError::otherPlugin:
            return "is a preset for another plug-in";
        case PresetReadError::noSettings:
            return "holds no settings";
    }

    return {};
}

bool applyPresetState (juce::AudioProcessorValueTreeState& parameters, const juce::XmlElement& state)
{
    const auto loaded = juce::ValueTree::fromXml (state);

    if (! loaded.isValid())
        return false;

    // The settings' tag may differ from the tree's type in letter case. The tree keeps its own
    // type, so that host states and later presets are written exactly as before.
    juce::ValueTree tree (parameters.state.getType());
    tree.copyPropertiesAndChildrenFrom (loaded, nullptr);
    sanitiseParameterState (tree);
    parameters.replaceState (tree);
    return true;
}

//==============================================================================
bool isDeletablePresetFile (const juce::File& file)
{
    return file.getFullPathName().isNotEmpty() && file.hasFileExtension (presetFileExtension) && isRegularFileOrLinkToOne (file)
           && startsLikePreset (file);
}

bool deletePresetFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return true;

    if (! isDeletablePresetFile (file))
        return false;

    // Deleting comes first; the trash is the way out when the file cannot be unlinked. On Linux
    // moveToTrash fails when the desktop has no trash folder. Both act on a link itself, never on
    // the file it leads to.
    return file.deleteFile() || file.moveToTrash();
}
} // namespace vantrel::presets
