/*
 * Exercises preset files end to end. writePresetFile stores the parameter state as an XML document
 * inside an enciphered container. readPresetFile and readPresetData accept either such a container
 * or an older plain-XML preset, report a PresetReadError when they cannot, and mark plain
 * documents as legacy. applyPresetState then loads the returned state into a processor. Other
 * tests cover names and extensions, replacement that keeps the old content when a write fails,
 * links, special files, limits on size and nesting, DTDs, non-finite values and unknown children.
 * ScratchFolder gives each test its own folder of files.
 */
#include "ParameterIds.h"
#include "TestHelpers.h"
#include "XmlInput.h"
#include "presets/PresetContainer.h"
#include "presets/PresetFile.h"

using namespace vantrel::presets;
using namespace testing_helpers;

namespace
{
// The tag of the processor's state tree, passed to the readers as the tag the settings element
// must have.
const juce::Identifier stateType { "PARAMETERS" };

// Deciphers with the build's own key; a container that does not open gives an empty string, so the
// checks that follow fail rather than dereference nothing.
juce::String plaintextOf (const juce::File& file)
{
    const auto opened = openPresetContainer (contentOf (file));
    return opened.has_value() ? opened->toString() : juce::String();
}

// An older plain-XML preset that sets the output gain to -7.5 dB.
juce::String presetText (const juce::String& rootTag, const char* plugin, const juce::String& stateTag)
{
    // The "PluginMissing" case passes a null plugin, and expects otherPlugin for it.
    return plainXmlPreset ({ { ParameterIds::outputGain, -7.5f } }, rootTag, plugin, stateTag);
}

juce::MemoryBlock containerOf (const juce::String& text)
{
    // The text's UTF-8 bytes without a terminator, enciphered with the build's key as the writer
    // would.
    return createPresetContainer (juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
}
} // namespace

TEST (PresetFile, RoundTripsEveryParameter)
{
    ScratchFolder scratch;
    const auto file = scratch.file ("Everything.v");

    VantrelSAudioProcessor source;
    // Moves every parameter off its default; the last check shows this happened, so the round trip
    // cannot pass on defaults alone.
    setEveryParameter (source);
    ASSERT_TRUE (writePresetFile (source.parameters, file));
    // What is written is a container, not plain XML.
    EXPECT_TRUE (hasPresetContainerShape (contentOf (file)));

    VantrelSAudioProcessor restored;
    const auto preset = readPresetFile (file, stateType);
    // The error's description is printed on failure.
    ASSERT_TRUE (preset.succeeded()) << describePresetReadError (preset.error);
    // A container is never marked as legacy.
    EXPECT_FALSE (preset.legacy);
    // applyPresetState returns whether the state was taken; asserted so that the comparisons below
    // see the loaded values.
    ASSERT_TRUE (applyPresetState (restored.parameters, *preset.state));

    const auto expected = allValues (source);
    // One value for each of the 23 parameters.
    ASSERT_EQ (expected.size(), 23u);
    EXPECT_EQ (allValues (restored), expected);
    VantrelSAudioProcessor untouched;
    // A fresh processor differs from the source, proving that setEveryParameter changed something.
    EXPECT_NE (allValues (untouched), expected);
}

TEST (PresetFile, WritesTheDocumentInItsDefaultTextForm)
{
    ScratchFolder scratch;
    const auto file = scratch.file ("Vocal Bright.v");

    VantrelSAudioProcessor processor;
    setParameter (processor, ParameterIds::outputGain, -3.0f);
    auto& state = processor.parameters.state;
    // Three properties are put on the host state: one the preset must keep and two window scales
    // it must leave out.
    state.setProperty ("currentPresetName", "Earlier", nullptr);
    state.setProperty ("editorScaleV9", 1.25, nullptr);
    state.setProperty ("editorScaleV8", 1.5, nullptr);
    ASSERT_TRUE (writePresetFile (processor.parameters, file));

    const auto text = plaintextOf (file);
    // The exact start of the document: the XML declaration, an empty line, then the root with the
    // plugin and a name taken from the file name without its extension, every line ending in CR
    // LF.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
                                  "<DUNMARLE_PRESET plugin=\"VANTREL_S\" name=\"Vocal Bright\">\r\n"))
        << text;
    // Removing every CR LF pair must leave no lone CR or LF anywhere in the text.
    EXPECT_FALSE (text.replace ("\r\n", "").containsAnyOf ("\r\n")) << "every line ends in CR LF";

    const auto document = juce::parseXML (text);
    ASSERT_NE (document, nullptr);
    // The root holds the settings element and nothing else.
    ASSERT_EQ (document->getNumChildElements(), 1);
    const auto* settings = document->getFirstChildElement();
    EXPECT_EQ (settings->getTagName(), juce::String ("PARAMETERS"));
    EXPECT_FALSE (settings->hasAttribute ("editorScaleV9"));
    EXPECT_FALSE (settings->hasAttribute ("editorScaleV8"));
    EXPECT_EQ (settings->getStringAttribute ("currentPresetName"), juce::String ("Earlier"));
    // One child for each of the 23 parameters.
    EXPECT_EQ (settings->getNumChildElements(), 23);

    // The host state keeps the window scale; only the preset leaves it out.
    EXPECT_TRUE (state.hasProperty ("editorScaleV9"));
}

TEST (PresetFile, ForcesThePresetExtension)
{
    // The folder need not exist: only the name is computed.
    const juce::File folder ("/presets");

    struct Case
    {
        const char* given;
        const char* written;
    };

    // A name without an extension gains ".v", ".V" is kept as it is, ".xml" is replaced, and only
    // the last extension of "Vocal.v.bak" is replaced, giving "Vocal.v.v".
    const Case cases[] = {
        { "Vocal", "Vocal.v" },     { "Vocal.v", "Vocal.v" },       { "Vocal.V", "Vocal.V" },
        { "Vocal.xml", "Vocal.v" }, { "Vocal.v.bak", "Vocal.v.v" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (withPresetExtension (folder.getChildFile (c.given)).getFileName(), juce::String (c.written)) << c.given;
}

TEST (PresetFile, ReadsBothFormsWithTheirCaseRules)
{
    // The root tag and the settings' tag may differ in letter case; "plugin" must match exactly.
    struct Case
    {
        const char* name;
        const char* rootTag;
        const char* plugin;
        const char* stateTag;
        PresetReadError expected;
    };

    // Tag case only matters for the plugin attribute: a lowercase, missing or different plugin
    // gives otherPlugin, another root gives notPreset and another settings tag gives noSettings.
    const Case cases[] = {
        { "AsWritten", "DUNMARLE_PRESET", "VANTREL_S", "PARAMETERS", PresetReadError::none },
        { "RootInLowerCase", "dunmarle_preset", "VANTREL_S", "PARAMETERS", PresetReadError::none },
        { "SettingsInMixedCase", "DUNMARLE_PRESET", "VANTREL_S", "Parameters", PresetReadError::none },
        { "PluginInLowerCase", "DUNMARLE_PRESET", "vantrel_s", "PARAMETERS", PresetReadError::otherPlugin },
        { "PluginMissing", "DUNMARLE_PRESET", nullptr, "PARAMETERS", PresetReadError::otherPlugin },
        { "OtherPlugin", "DUNMARLE_PRESET", "VANTREL_M", "PARAMETERS", PresetReadError::otherPlugin },
        { "OtherRoot", "PRESET", "VANTREL_S", "PARAMETERS", PresetReadError::notPreset },
        { "NoSettings", "DUNMARLE_PRESET", "VANTREL_S", "PARAMS", PresetReadError::noSettings },
    };

    // Each case is tried twice, as plain XML and inside a container.
    for (const auto container : { false, true })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.name) + (container ? " in a container" : " as plain XML"));
            ScratchFolder scratch;
            const auto file = scratch.file ("Old.v");
            const auto text = presetText (c.rootTag, c.plugin, c.stateTag);
            // The plain form is the text's UTF-8 bytes as they stand.
            const auto bytes = container ? containerOf (text) : juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
            ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));

            VantrelSAudioProcessor processor;
            // The processor's own state type, which is "PARAMETERS".
            const auto preset = readPresetFile (file, processor.parameters.state.getType());
            EXPECT_EQ (preset.error, c.expected) << describePresetReadError (preset.error);

            // A failed read has nothing to apply, so the case ends here.
            if (c.expected != PresetReadError::none)
            {
                EXPECT_FALSE (preset.succeeded());
                continue;
            }

            ASSERT_TRUE (preset.succeeded());
            // Only the plain form is legacy.
            EXPECT_EQ (preset.legacy, ! container);
            ASSERT_TRUE (applyPresetState (processor.parameters, *preset.state));
            EXPECT_FLOAT_EQ (getParameter (processor, ParameterIds::outputGain), -7.5f);

            // Whatever the case in the file, the tree keeps its type for host states and later presets.
            EXPECT_EQ (processor.parameters.state.getType().toString(), juce::String ("PARAMETERS"));
        }
    }
}

TEST (PresetFile, OnlyAVerifiedContainerOfWholeBlocksIsReadAsAContainer)
{
    ScratchFolder scratch;
    const auto good = containerOf (presetText ("DUNMARLE_PRESET", "VANTREL_S", "PARAMETERS"));

    struct Case
    {
        const char* name;
        std::function<void (juce::MemoryBlock&)> change;
        PresetReadError expected;
    };

    // Only an intact container reads. A flipped ciphertext byte keeps the header, so it is
    // reported as damagedContainer. An extra byte or version 3 means the bytes are no container at
    // all, and the text reading that follows fails with notXml.
    const Case cases[] = {
        { "Intact", [] (juce::MemoryBlock&) {}, PresetReadError::none },
        // Magic and version right, body not verified: the text fallback fails on binary data.
        { "FlippedCiphertextByte", [] (juce::MemoryBlock& bytes) { bytes[bytes.getSize() / 2] ^= 0x20; },
          PresetReadError::damagedContainer },
        // A valid header on a length that is not a multiple of 8 is taken as text from the start.
        { "OneByteTooLong", [] (juce::MemoryBlock& bytes) { bytes.append (" ", 1); }, PresetReadError::notXml },
        { "VersionThree", [] (juce::MemoryBlock& bytes) { bytes[8] = 3; }, PresetReadError::notXml },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto bytes = good;
        c.change (bytes);
        // A file per case, named after it.
        const auto file = scratch.file (juce::String (c.name) + ".v");
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        EXPECT_EQ (readPresetFile (file, stateType).error, c.expected);
    }
}

TEST (PresetFile, ReportsWhatIsNotAPreset)
{
    ScratchFolder scratch;
    // A folder and an empty file under a preset's name, and a text file that is no XML.
    scratch.file ("Folder.v").createDirectory();
    scratch.file ("Empty.v").create();
    scratch.file ("Text.v").replaceWithText ("module cpu (input clk);\nendmodule\n");

    struct Case
    {
        const char* fileName;
        PresetReadError expected;
    };

    const Case cases[] = {
        { "Absent.v", PresetReadError::missing },
        { "Folder.v", PresetReadError::isFolder },
        { "Empty.v", PresetReadError::notXml },
        { "Text.v", PresetReadError::notXml },
    };

    for (const auto& c : cases)
    {
        const auto preset = readPresetFile (scratch.file (c.fileName), stateType);
        EXPECT_EQ (preset.error, c.expected) << c.fileName;
        EXPECT_FALSE (preset.succeeded()) << c.fileName;
        // Every error has a description to show.
        EXPECT_TRUE (describePresetReadError (c.expected).isNotEmpty());
    }

    // A default juce::File, with no path, reads as missing.
    EXPECT_EQ (readPresetFile (juce::File(), stateType).error, PresetReadError::missing);
}

TEST (PresetFile, OnlyARegularFileOfAtMostTheDocumentSizeIsRead)
{
    // A device would be read until memory runs out, and a named pipe would block for ever.
    ScratchFolder scratch;
    const auto preset = scratch.file ("Real.v");
    preset.replaceWithText (presetText ("DUNMARLE_PRESET", "VANTREL_S", "PARAMETERS"));
    // A named pipe from TestHelpers; no writer ever opens it.
    ASSERT_TRUE (makeNamedPipe (scratch.file ("Pipe.v")));
    // A link to a regular preset is followed and reads as the preset itself.
    ASSERT_TRUE (preset.createSymbolicLink (scratch.file ("Link.v"), true));
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (scratch.file ("LinkToDevice.v"), true));
    ASSERT_TRUE (scratch.file ("Pipe.v").createSymbolicLink (scratch.file ("LinkToPipe.v"), true));

    // A preset that would be valid, were it not padded beyond the largest document read.
    const auto padding = juce::String::repeatedString (" ", static_cast<int> (vantrel::maximumDocumentSize));
    scratch.file ("Large.v").replaceWithText (presetText ("DUNMARLE_PRESET", "VANTREL_S", "PARAMETERS") + padding);

    struct Case
    {
        juce::File file;
        PresetReadError expected;
    };

    // Devices and pipes, direct or through links, are notRegularFile, the padded file is tooLarge,
    // and only the link to a real preset reads.
    const Case cases[] = {
        { juce::File ("/dev/zero"), PresetReadError::notRegularFile },
        { scratch.file ("Pipe.v"), PresetReadError::notRegularFile },
        { scratch.file ("LinkToDevice.v"), PresetReadError::notRegularFile },
        { scratch.file ("LinkToPipe.v"), PresetReadError::notRegularFile },
        { scratch.file ("Large.v"), PresetReadError::tooLarge },
        { scratch.file ("Link.v"), PresetReadError::none },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file.getFullPathName());
        // The read runs inside finishesWithoutAWriter, given the pipe, and must finish: opening a
        // named pipe for reading waits until a writer opens it.
        EXPECT_TRUE (finishesWithoutAWriter ({ scratch.file ("Pipe.v") },
                                             [&c]
                                             {
                                                 const auto read = readPresetFile (c.file, stateType);
                                                 EXPECT_EQ (read.error, c.expected);
                                                 EXPECT_EQ (read.succeeded(), c.expected == PresetReadError::none);
                                                 // Here a file counts as deletable exactly when it
                                                 // reads as a preset.
                                                 EXPECT_EQ (isDeletablePresetFile (c.file), c.expected == PresetReadError::none);
                                             }));
        // Every error in the table except none has a description.
        EXPECT_TRUE (describePresetReadError (c.expected).isNotEmpty() || c.expected == PresetReadError::none);
    }
}

TEST (PresetFile, SanitisesNamesForFileSystems)
{
    struct Case
    {
        const char* name;
        const char* sanitised;
    };

    // Path separators and other reserved characters each become "-", whitespace and control
    // characters at the ends are trimmed, a name of only spaces becomes empty, a dot is kept and
    // non-ASCII letters stay.
    const Case cases[] = {
        { "  Lead Vox / Verse: Take 2  ", "Lead Vox - Verse- Take 2" },
        { "a\\b/c:d*e?f\"g<h>i|j", "a-b-c-d-e-f-g-h-i-j" },
        { "   ", "" },
        { "", "" },
        { "Bright.v", "Bright.v" },
        { "\tTabbed\n", "Tabbed" },
        { u8"Grün – Räume", u8"Grün – Räume" },
    };

    // Both sides are decoded as UTF-8, so the u8 literals compare as text.
    for (const auto& c : cases)
        EXPECT_EQ (sanitisePresetName (juce::String::fromUTF8 (c.name)), juce::String::fromUTF8 (c.sanitised)) << c.name;
}

TEST (PresetFile, SavingOverALinkWritesTheFileItLeadsTo)
{
    // Presets kept by a dotfiles manager or in a synced folder are links, through one or more.
    ScratchFolder scratch;
    // The chain built below runs Presets/Vocal.v to Synced/Vocal.v to Store/Vocal.v.
    const auto stored = scratch.file ("Store/Vocal.v");
    for (const auto* folder : { "Store", "Synced", "Presets" })
        ASSERT_TRUE (scratch.file (folder).createDirectory());

    ASSERT_TRUE (stored.replaceWithText (presetText ("DUNMARLE_PRESET", "VANTREL_S", "PARAMETERS")));
    ASSERT_TRUE (stored.createSymbolicLink (scratch.file ("Synced/Vocal.v"), true));
    ASSERT_TRUE (scratch.file ("Synced/Vocal.v").createSymbolicLink (scratch.file ("Presets/Vocal.v"), true));

    VantrelSAudioProcessor processor;
    setParameter (processor, ParameterIds::outputGain, 4.5f);
    // Written through the outer link of the chain.
    ASSERT_TRUE (writePresetFile (processor.parameters, scratch.file ("Presets/Vocal.v")));

    // Both links are still links; neither was replaced by a regular file.
    EXPECT_TRUE (scratch.file ("Presets/Vocal.v").isSymbolicLink());
    EXPECT_TRUE (scratch.file ("Synced/Vocal.v").isSymbolicLink());

    VantrelSAudioProcessor reader;
    // Reading the file at the end of the chain shows the new content went there.
    const auto preset = readPresetFile (stored, stateType);
    ASSERT_TRUE (preset.succeeded());
    ASSERT_TRUE (applyPresetState (reader.parameters, *preset.state));
    EXPECT_FLOAT_EQ (getParameter (reader, ParameterIds::outputGain), 4.5f);
    // The three are the stored file and its two links; a temporary file left behind would raise
    // the count.
    EXPECT_EQ (scratch.getFolder().findChildFiles (juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no).size(), 3)
        << "no temporary file is left";
}

TEST (PresetFile, FailedWriteLeavesThePreviousFileIntact)
{
    ScratchFolder scratch;
    const auto target = scratch.file ("Kept.v");
    ASSERT_TRUE (target.replaceWithText ("the previous preset"));

    // A write that fails halfway, as on a full disk.
    const auto failsHalfway = [] (juce::OutputStream& stream)
    {
        stream.writeString ("half of a new pre");
        // False after some bytes have been written: the write is reported as failed partway
        // through.
        return false;
    };

    // The previous content survives, and no temporary file remains beside it.
    EXPECT_FALSE (replaceFileContent (target, 8192, failsHalfway));
    EXPECT_EQ (target.loadFileAsString(), juce::String ("the previous preset"));
    EXPECT_EQ (scratch.fileNames(), juce::StringArray ("Kept.v"));

    // A target that cannot be replaced, and a folder that does not exist.
    scratch.file ("Folder.v").createDirectory();
    VantrelSAudioProcessor processor;
    // A folder in the target's place cannot be written over and is left as it was.
    EXPECT_FALSE (writePresetFile (processor.parameters, scratch.file ("Folder.v")));
    EXPECT_TRUE (scratch.file ("Folder.v").isDirectory());
    // A target whose parent folder does not exist fails and creates nothing.
    EXPECT_FALSE (replaceFileContent (scratch.file ("absent").getChildFile ("x.v"), 8192, juce::MemoryBlock ("x", 1)));
    EXPECT_EQ (scratch.fileNames(), juce::StringArray ("Folder.v", "Kept.v"));

    // And a write that succeeds replaces the content whole.
    EXPECT_TRUE (replaceFileContent (target, 8192, juce::MemoryBlock ("new", 3)));
    // A successful write leaves exactly the new bytes.
    EXPECT_EQ (target.loadFileAsString(), juce::String ("new"));
    EXPECT_EQ (scratch.fileNames(), juce::StringArray ("Folder.v", "Kept.v"));
}

TEST (PresetFile, ADocumentWithADtdIsNotAPreset)
{
    // A DTD could pull in another file's text (or a device that never ends) and expands its
    // entities without bound; presets are outside input, and the plug-in never writes one.
    ScratchFolder scratch;
    // A DTD beside the preset that defines an entity.
    scratch.file ("entities.dtd").replaceWithText ("<!ENTITY source \"from another file\">\n");

    auto text = plainXmlPreset ({ { ParameterIds::outputGain, -7.5f } });
    // The root now declares that DTD and uses its entity in the name.
    text = text.replace ("<DUNMARLE_PRESET plugin=\"VANTREL_S\" name=\"Old\">",
                         "<!DOCTYPE DUNMARLE_PRESET SYSTEM \"entities.dtd\">\n"
                         "<DUNMARLE_PRESET plugin=\"VANTREL_S\" name=\"&source;\">");
    const auto file = scratch.file ("Entity.v");
    file.replaceWithText (text);

    // As plain text the document is notXml. A container that opens but holds such a document is
    // reported as damagedContainer.
    EXPECT_EQ (readPresetFile (file, stateType).error, PresetReadError::notXml);
    EXPECT_EQ (readPresetData (containerOf (text), stateType).error, PresetReadError::damagedContainer);

    // Nor does a project's path to such a file become the current preset.
    EXPECT_FALSE (isDeletablePresetFile (file));
}

TEST (PresetFile, AValueThatIsNotAFiniteNumberLeavesItsParameterAtTheDefault)
{
    ScratchFolder scratch;
    // The output gain's value becomes the text "nan".
    const auto text = plainXmlPreset ({ { ParameterIds::outputGain, -7.5f }, { ParameterIds::airGain, 3.0f } })
                          .replace ("value=\"-7.5\"", "value=\"nan\"");
    const auto file = scratch.file ("NotANumber.v");
    file.replaceWithText (text);

    VantrelSAudioProcessor processor;
    // Set away from its default first, so the check below can tell a reset to the default from the
    // previous value left standing.
    setParameter (processor, ParameterIds::outputGain, -6.0f);
    const auto preset = readPresetFile (file, stateType);
    ASSERT_TRUE (preset.succeeded());
    ASSERT_TRUE (applyPresetState (processor.parameters, *preset.state));

    // 0.0 is the output gain's default, not the -6.0 set above.
    EXPECT_FLOAT_EQ (getParameter (processor, ParameterIds::outputGain), 0.0f);
    // The rest of the same preset still applies.
    EXPECT_FLOAT_EQ (getParameter (processor, ParameterIds::airGain), 3.0f);
}

TEST (PresetFile, ADocumentNestedTooDeeplyIsNotAPreset)
{
    // The framework's recursive parser would overflow the stack on it, in either form of file.
    ScratchFolder scratch;
    // 30000 nested elements inside the settings.
    const auto text = plainXmlPreset ({ { ParameterIds::outputGain, -7.5f } })
                          .replace ("</PARAMETERS>", nestedElements (30000) + "</PARAMETERS>");

    for (const auto container : { false, true })
    {
        SCOPED_TRACE (container ? "in a container" : "as plain XML");
        const auto file = scratch.file (container ? "Deep.v" : "DeepOld.v");
        const auto bytes = container ? containerOf (text) : juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));

        // Run on a small stack, so a parse that recursed once per level would overflow it and the
        // test would crash.
        runOnSmallStack (
            [&file, container]
            {
                // Inside a container the document is damagedContainer; as plain text it is notXml.
                EXPECT_EQ (readPresetFile (file, stateType).error,
                           container ? PresetReadError::damagedContainer : PresetReadError::notXml);

                // A container is known by its header alone; a plain document by its root.
                EXPECT_EQ (isDeletablePresetFile (file), container);
            });
    }
}

TEST (PresetFile, ChildrenThatAreNoParameterOfThePluginAreNotSavedAgain)
{
    // The framework ignores them but keeps them in the state: a preset padded with them up to the
    // size limit would save as a larger file, which could not be read back.
    juce::MemoryOutputStream padding;

    // Each round adds a PARAM whose id is no parameter and a PARAM without an id, until the
    // padding is within 4096 bytes of maximumDocumentSize.
    for (int i = 0; padding.getDataSize() < vantrel::maximumDocumentSize - 4096; ++i)
        padding << "<PARAM id=\"p" << i << "\" value=\"1\"/><PARAM value=\"2\"/>";

    const auto text =
        plainXmlPreset ({ { ParameterIds::outputGain, -7.5f } }).replace ("</PARAMETERS>", padding.toString() + "</PARAMETERS>");
    // The bytes are read directly, without a file.
    const auto preset = readPresetData (juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()), stateType);
    ASSERT_TRUE (preset.succeeded());

    VantrelSAudioProcessor processor;
    ASSERT_TRUE (applyPresetState (processor.parameters, *preset.state));
    // The one real parameter still applies among the padding.
    EXPECT_FLOAT_EQ (getParameter (processor, ParameterIds::outputGain), -7.5f);

    // Saved under 16384 bytes: the padding is not written again.
    const auto saved = createPresetFileData (processor.parameters.copyState(), "Padded");
    EXPECT_LT (saved.getSize(), 16384u);

    const auto reread = readPresetData (saved, stateType);
    ASSERT_TRUE (reread.succeeded());

    // Every child of the saved document names a parameter of the plug-in.
    for (const auto* child : reread.state->getChildIterator())
        EXPECT_NE (vantrel::findParameter (child->getStringAttribute ("id").toRawUTF8()), nullptr) << child->toString();
}

// A file name on Linux may be any bytes, and the preset is named after its file. What cannot be
// written into the document is written as U+FFFD, so that the preset reads back; a preset that
// earlier versions wrote with references to no character in its name reads as well.
TEST (PresetFile, AFileNameThatIsNotUtf8StillGivesAPresetThatReads)
{
    ScratchFolder scratch;
    // The file name is given as raw UTF-8 bytes.
    const auto file = scratch.file (juce::String (juce::CharPointer_UTF8 ("Vocal \xed\xa0\x80\xf4\x90\x80\x80.v")));
    VantrelSAudioProcessor processor;
    setParameter (processor, ParameterIds::outputGain, -7.5f);
    ASSERT_TRUE (writePresetFile (processor.parameters, file));

    const auto read = readPresetFile (file, stateType);
    ASSERT_TRUE (read.succeeded()) << describePresetReadError (read.error);
    // The preset's name is taken from the file name without its extension and read back through
    // document.
    EXPECT_EQ (read.document->getStringAttribute ("name"),
               juce::String (juce::CharPointer_UTF8 ("Vocal \xef\xbf\xbd\xef\xbf\xbd")));

    // An earlier version's preset carrying a numeric character reference in its name.
    const auto earlier =
        presetText ("DUNMARLE_PRESET", "VANTREL_S", "PARAMETERS").replace ("name=\"Old\"", "name=\"Old &#55296;\"");

    // It must read both as plain XML and inside a container.
    for (const auto& bytes : { containerOf (earlier), juce::MemoryBlock (earlier.toRawUTF8(), earlier.getNumBytesAsUTF8()) })
        EXPECT_TRUE (readPresetData (bytes, stateType).succeeded());
}
