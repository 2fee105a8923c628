#include "ParameterIds.h"
#include "TestHelpers.h"
#include "XmlInput.h"
#include "presets/PresetContainer.h"
#include "presets/PresetLibrary.h"

#include <map>

using namespace vantrel::presets;
using namespace testing_helpers;

namespace
{
// Every test keeps its presets and library in a scratch folder, never in the user's own.
struct Fixture
{
    ScratchFolder scratch;
    juce::File folder = scratch.file ("Presets");
    VantrelSAudioProcessor processor;

    Fixture() { folder.createDirectory(); }

    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }
    juce::File libraryFile() const { return file ("PresetLibrary.xml"); }

    std::unique_ptr<PresetLibrary> openLibrary() { return std::make_unique<PresetLibrary> (processor, folder); }

    // A preset written by another instance, so that this processor's settings stay as they are.
    juce::File writePreset (const juce::String& name, float outputGain) const
    {
        VantrelSAudioProcessor other;
        setParameter (other, ParameterIds::outputGain, outputGain);
        const auto preset = file (name);
        EXPECT_TRUE (writePresetFile (other.parameters, preset)) << name;
        return preset;
    }

    juce::File writeLegacyPreset (const juce::String& name, float outputGain) const
    {
        const auto preset = file (name);
        preset.replaceWithText (plainXmlPreset ({ { ParameterIds::outputGain, outputGain } }));
        return preset;
    }

    void writeLibrary (const juce::String& children, const juce::String& rootTag = "DUNMARLE_PRESET_LIBRARY") const
    {
        libraryFile().replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + rootTag + ">\n" + children + "</"
                                       + rootTag + ">\n");
    }

    void storeCurrentPath (const juce::String& path)
    {
        processor.parameters.state.setProperty ("currentPresetPath", path, nullptr);
    }

    juce::String stateProperty (const char* name) const { return processor.parameters.state[name].toString(); }
};

juce::String libraryLine (const juce::String& name, const juce::File& file)
{
    return "  <PRESET name=\"" + name + "\" path=\"" + file.getFullPathName() + "\"/>\n";
}

// The list as "name -> file name" lines, the built-in entry marked.
juce::StringArray entriesOf (const PresetLibrary& library)
{
    juce::StringArray lines;

    for (const auto& entry : library.getPresetEntries())
        lines.add (entry.isBuiltInDefault ? "[Default]" : entry.name + " -> " + entry.file.getFileName());

    return lines;
}

bool allParametersAtDefaults (VantrelSAudioProcessor& processor)
{
    const auto values = allValues (processor);
    VantrelSAudioProcessor fresh;
    const auto defaults = allValues (fresh);

    for (size_t i = 0; i < values.size(); ++i)
        if (std::abs (values[i] - defaults[i]) > 1.0e-5f * std::max (1.0f, std::abs (defaults[i])))
            return false;

    return true;
}

// Makes a folder the working folder for as long as it lives.
class WorkingFolder
{
public:
    explicit WorkingFolder (const juce::File& folder) { EXPECT_TRUE (folder.setAsCurrentWorkingDirectory()); }
    ~WorkingFolder() { previous.setAsCurrentWorkingDirectory(); }

private:
    const juce::File previous = juce::File::getCurrentWorkingDirectory();

    JUCE_DECLARE_NON_COPYABLE (WorkingFolder)
};
} // namespace

//==============================================================================
TEST (PresetLibrary, WithoutLibraryOrStoredPathOnlyTheDefaultIsKnown)
{
    Fixture f;
    f.folder.deleteRecursively();
    const auto library = f.openLibrary();

    EXPECT_EQ (entriesOf (*library), juce::StringArray ("[Default]"));
    EXPECT_EQ (library->getCurrentPresetName(), juce::String ("Default"));
    EXPECT_EQ (library->getCurrentPresetFile(), juce::File());
    EXPECT_EQ (library->getPresetButtonText(), juce::String ("Default"));
    EXPECT_TRUE (library->isCurrentPreset (juce::File()));
    EXPECT_FALSE (library->canDeleteCurrentPreset());

    // The restore stores the default at once, creates the folder, but never writes the library.
    EXPECT_EQ (f.stateProperty ("currentPresetName"), juce::String ("Default"));
    EXPECT_TRUE (f.processor.parameters.state.hasProperty ("currentPresetPath"));
    EXPECT_EQ (f.stateProperty ("currentPresetPath"), juce::String());
    EXPECT_TRUE (f.folder.isDirectory());
    EXPECT_FALSE (f.libraryFile().exists());
}

TEST (PresetLibrary, RestoresTheListFromTheLibraryFile)
{
    Fixture f;
    const auto a = f.writePreset ("a.v", -1.0f);
    const auto b = f.writePreset ("b.v", -2.0f);
    const auto c = f.writePreset ("c.v", -3.0f);
    f.file ("dir.v").createDirectory();

    f.writeLibrary (libraryLine ("Alpha", a) + libraryLine ("", b) + "  <PRESET path=\"" + c.getFullPathName() + "\"/>\n"
                    + libraryLine ("Gone", f.file ("missing.v")) + libraryLine ("Folder", f.file ("dir.v"))
                    + "  <OTHER name=\"Other\" path=\"" + a.getFullPathName() + "\"/>\n" + "  <preset name=\"Again\" path=\""
                    + a.getFullPathName() + "\"/>\n" + "  <PRESET name=\"Relative\" path=\"a.v\"/>\n");
    const auto libraryBefore = contentOf (f.libraryFile());

    // An empty name stays empty, a missing one becomes the file name, vanished files and folders
    // are dropped, and a file listed twice is listed twice.
    const auto library = f.openLibrary();
    EXPECT_EQ (entriesOf (*library), juce::StringArray ("[Default]", "Alpha -> a.v", " -> b.v", "c -> c.v", "Again -> a.v"));
    EXPECT_TRUE (contentOf (f.libraryFile()) == libraryBefore);
}

TEST (PresetLibrary, TheLibraryFileNeverPullsInOtherFiles)
{
    // A library with a DTD is not one of ours: an external DTD next to it would otherwise name an
    // entry after its own content.
    Fixture f;
    const auto a = f.writePreset ("a.v", -1.0f);
    f.file ("entities.dtd").replaceWithText ("<!ENTITY source \"from another file\">\n");
    f.libraryFile().replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                     "<!DOCTYPE DUNMARLE_PRESET_LIBRARY SYSTEM \"entities.dtd\">\n"
                                     "<DUNMARLE_PRESET_LIBRARY>\n"
                                     + libraryLine ("&source;", a) + "</DUNMARLE_PRESET_LIBRARY>\n");

    EXPECT_EQ (f.openLibrary()->getPresetEntries().size(), 1u);
}

TEST (PresetLibrary, AnUnusableLibraryFileLeavesOnlyTheDefault)
{
    struct Case
    {
        const char* name;
        std::function<void (Fixture&, const juce::File& preset)> writeLibrary;
        int expectedEntries;
    };

    const Case cases[] = {
        { "RootInLowerCase",
          [] (Fixture& f, const juce::File& preset) { f.writeLibrary (libraryLine ("A", preset), "dunmarle_preset_library"); },
          2 },
        { "OtherRoot", [] (Fixture& f, const juce::File& preset) { f.writeLibrary (libraryLine ("A", preset), "PRESETS"); }, 1 },
        { "Malformed",
          [] (Fixture& f, const juce::File& preset)
          { f.libraryFile().replaceWithText ("<DUNMARLE_PRESET_LIBRARY>" + libraryLine ("A", preset)); },
          1 },
        { "Empty", [] (Fixture& f, const juce::File&) { f.libraryFile().create(); }, 1 },
        // The framework's recursive parser would overflow the stack each time the window opens.
        { "NestedTooDeeply",
          [] (Fixture& f, const juce::File& preset) { f.writeLibrary (libraryLine ("A", preset) + nestedElements (30000)); }, 1 },
        { "Folder", [] (Fixture& f, const juce::File&) { f.libraryFile().createDirectory(); }, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Fixture f;
        c.writeLibrary (f, f.writePreset ("A.v", -1.0f));
        runOnSmallStack ([&f, &c]
                         { EXPECT_EQ (static_cast<int> (f.openLibrary()->getPresetEntries().size()), c.expectedEntries); });
    }
}

TEST (PresetLibrary, ReadsOnlyRegularFilesOfAtMostTheDocumentSize)
{
    // A device is read until memory runs out and a named pipe blocks the window for ever, as a
    // preset and as the library file itself.
    const auto padding = juce::String::repeatedString (" ", static_cast<int> (vantrel::maximumDocumentSize));

    struct Case
    {
        const char* name;
        std::function<void (Fixture&, const juce::File& preset)> prepare;
        juce::StringArray expectedEntries;
    };

    const Case cases[] = {
        { "EntriesForADeviceAndAPipe",
          [] (Fixture& f, const juce::File& preset)
          {
              ASSERT_TRUE (makeNamedPipe (f.file ("Pipe.v")));
              f.writeLibrary (libraryLine ("Warm", juce::File ("/dev/zero")) + libraryLine ("Pipe", f.file ("Pipe.v"))
                              + libraryLine ("A", preset));
          },
          { "[Default]", "A -> A.v" } },
        { "LibraryIsAPipe",
          [] (Fixture& f, const juce::File&)
          {
              f.libraryFile().deleteFile();
              ASSERT_TRUE (makeNamedPipe (f.libraryFile()));
          },
          { "[Default]" } },
        { "LibraryIsADevice",
          [] (Fixture& f, const juce::File&)
          { ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (f.libraryFile(), true)); },
          { "[Default]" } },
        { "LibraryTooLarge",
          [padding] (Fixture& f, const juce::File& preset)
          {
              f.writeLibrary (libraryLine ("A", preset));
              f.libraryFile().appendText (padding);
          },
          { "[Default]" } },
        { "LibraryIsALinkToALibrary",
          [] (Fixture& f, const juce::File& preset)
          {
              f.writeLibrary (libraryLine ("A", preset));
              ASSERT_TRUE (f.libraryFile().moveFileTo (f.file ("Elsewhere.xml")));
              ASSERT_TRUE (f.file ("Elsewhere.xml").createSymbolicLink (f.libraryFile(), true));
          },
          { "[Default]", "A -> A.v" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Fixture f;
        c.prepare (f, f.writePreset ("A.v", -1.0f));
        EXPECT_TRUE (finishesWithoutAWriter ({ f.libraryFile(), f.file ("Pipe.v") },
                                             [&f, &c]
                                             {
                                                 const auto library = f.openLibrary();
                                                 EXPECT_EQ (entriesOf (*library), c.expectedEntries);

                                                 // Nothing is read from a device or a pipe, nor changed.
                                                 for (const auto& path : { juce::File ("/dev/zero"), f.file ("Pipe.v") })
                                                 {
                                                     EXPECT_FALSE (library->loadPreset (path)) << path.getFullPathName();
                                                     EXPECT_TRUE (allParametersAtDefaults (f.processor));
                                                     EXPECT_EQ (library->getCurrentPresetFile(), juce::File());
                                                 }
                                             }));
    }
}

TEST (PresetLibrary, RestoresTheCurrentPresetFromTheStateTree)
{
    Fixture f;
    const auto listed = f.writePreset ("Listed.v", -1.0f);
    const auto unlisted = f.writePreset ("Unlisted.v", -2.0f);
    f.writeLibrary (libraryLine ("Shown Name", listed));
    const auto libraryBefore = contentOf (f.libraryFile());

    struct Case
    {
        const char* name;
        juce::String storedPath;
        const char* expectedName;
        juce::StringArray expectedEntries;
    };

    // The name always follows from the file, whatever name was stored or listed.
    const Case cases[] = {
        { "Listed", listed.getFullPathName(), "Listed", { "[Default]", "Shown Name -> Listed.v" } },
        { "NotListed",
          unlisted.getFullPathName(),
          "Unlisted",
          { "[Default]", "Shown Name -> Listed.v", "Unlisted -> Unlisted.v" } },
        { "Vanished", f.file ("Vanished.v").getFullPathName(), "Default", { "[Default]", "Shown Name -> Listed.v" } },
        { "Empty", {}, "Default", { "[Default]", "Shown Name -> Listed.v" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        f.storeCurrentPath (c.storedPath);
        f.processor.parameters.state.setProperty ("currentPresetName", "Stored Name", nullptr);
        const auto library = f.openLibrary();

        EXPECT_EQ (library->getCurrentPresetName(), juce::String (c.expectedName));
        EXPECT_EQ (entriesOf (*library), c.expectedEntries);
        EXPECT_TRUE (contentOf (f.libraryFile()) == libraryBefore) << "the restore never rewrites the library";

        if (juce::String (c.expectedName) == "Default")
        {
            EXPECT_EQ (library->getCurrentPresetFile(), juce::File());
            EXPECT_EQ (f.stateProperty ("currentPresetName"), juce::String ("Default"));
            EXPECT_EQ (f.stateProperty ("currentPresetPath"), juce::String());
        }
        else
        {
            EXPECT_TRUE (library->canDeleteCurrentPreset());
            EXPECT_TRUE (library->isCurrentPreset (juce::File (c.storedPath)));
        }
    }
}

//==============================================================================
// A host project is outside input. The current-preset path it carries must name a regular file
// with the extension ".v" that holds a preset, or the plug-in neither takes it as the current
// preset nor offers it for deletion, and a deletion aimed at it refuses to touch it.
TEST (PresetLibrary, HostProjectPathsAreTrustedOnlyForRealPresetFiles)
{
    Fixture f;
    const auto genuine = f.writePreset ("Genuine.v", -1.0f);

    struct Case
    {
        const char* name;
        std::function<juce::File (Fixture&)> make;
        bool trusted;
    };

    const Case cases[] = {
        { "Preset", [&genuine] (Fixture&) { return genuine; }, true },
        { "ExtensionInUpperCase", [] (Fixture& fx) { return fx.writePreset ("LOUD.V", -2.0f); }, true },
        { "OlderPlainXmlPreset", [] (Fixture& fx) { return fx.writeLegacyPreset ("Old.v", -3.0f); }, true },
        { "DocumentOfTheUser",
          [] (Fixture& fx)
          {
              fx.scratch.file ("thesis.txt").replaceWithText ("years of work");
              return fx.scratch.file ("thesis.txt");
          },
          false },
        { "PresetContentUnderAnotherExtension",
          [&genuine] (Fixture& fx)
          {
              genuine.copyFileTo (fx.scratch.file ("Copy.xml"));
              return fx.scratch.file ("Copy.xml");
          },
          false },
        { "ForeignFileWithTheExtension",
          [] (Fixture& fx)
          {
              fx.scratch.file ("cpu.v").replaceWithText ("module cpu (input clk);\nendmodule\n");
              return fx.scratch.file ("cpu.v");
          },
          false },
        { "Folder",
          [] (Fixture& fx)
          {
              fx.scratch.file ("Folder.v").createDirectory();
              return fx.scratch.file ("Folder.v");
          },
          false },
        { "LinkToAPreset",
          [&genuine] (Fixture& fx)
          {
              genuine.createSymbolicLink (fx.scratch.file ("Link.v"), true);
              return fx.scratch.file ("Link.v");
          },
          true },
        { "LinkToADocumentOfTheUser",
          [] (Fixture& fx)
          {
              fx.scratch.file ("notes.txt").replaceWithText ("years of notes");
              fx.scratch.file ("notes.txt").createSymbolicLink (fx.scratch.file ("Notes.v"), true);
              return fx.scratch.file ("Notes.v");
          },
          false },
        { "LinkToAFolder",
          [] (Fixture& fx)
          {
              fx.scratch.file ("Albums").createDirectory();
              fx.scratch.file ("Albums").createSymbolicLink (fx.scratch.file ("Albums.v"), true);
              return fx.scratch.file ("Albums.v");
          },
          false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto target = c.make (f);
        const auto bytesBefore = contentOf (target);
        EXPECT_EQ (isDeletablePresetFile (target), c.trusted);

        f.storeCurrentPath (target.getFullPathName());
        auto library = f.openLibrary();
        EXPECT_EQ (library->canDeleteCurrentPreset(), c.trusted);

        if (c.trusted)
        {
            EXPECT_EQ (library->getCurrentPresetFile(), target);
            continue;
        }

        EXPECT_EQ (library->getCurrentPresetName(), juce::String ("Default"));
        EXPECT_EQ (library->getCurrentPresetFile(), juce::File());
        EXPECT_EQ (f.stateProperty ("currentPresetPath"), juce::String());

        // Even asked directly, the deletion leaves such a file alone; a file that is not a
        // preset is refused and nothing else changes.
        setParameter (f.processor, ParameterIds::outputGain, -5.0f);
        const auto deleted = library->deletePreset (target);
        EXPECT_TRUE (target.exists());
        EXPECT_TRUE (contentOf (target) == bytesBefore);

        if (target.existsAsFile())
        {
            EXPECT_FALSE (deleted);
            EXPECT_FLOAT_EQ (getParameter (f.processor, ParameterIds::outputGain), -5.0f);
        }
    }

    EXPECT_TRUE (genuine.existsAsFile());

    // A relative path would resolve against the host's working folder, whatever that is.
    const WorkingFolder workingFolder (f.folder);
    f.storeCurrentPath ("Genuine.v");
    EXPECT_EQ (f.openLibrary()->getCurrentPresetFile(), juce::File());
}

//==============================================================================
TEST (PresetLibrary, SavingMakesThePresetCurrentAndRewritesTheLibrary)
{
    Fixture f;
    const auto listed = f.writePreset ("Listed.v", -1.0f);
    f.writeLibrary (libraryLine ("Old Name", listed));
    const auto library = f.openLibrary();
    setParameter (f.processor, ParameterIds::outputGain, -9.0f);

    // A name without the extension gains it; a new file joins the list.
    ASSERT_TRUE (library->savePresetToFile (f.file ("Bright"), true));
    const auto bright = f.file ("Bright.v");
    EXPECT_TRUE (hasPresetContainerShape (contentOf (bright)));
    EXPECT_EQ (library->getCurrentPresetFile(), bright);
    EXPECT_EQ (library->getPresetButtonText(), juce::String ("Bright"));
    EXPECT_EQ (f.stateProperty ("currentPresetName"), juce::String ("Bright"));
    EXPECT_EQ (f.stateProperty ("currentPresetPath"), bright.getFullPathName());
    EXPECT_EQ (entriesOf (*library), juce::StringArray ("[Default]", "Old Name -> Listed.v", "Bright -> Bright.v"));
    EXPECT_EQ (f.libraryFile().loadFileAsString(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<DUNMARLE_PRESET_LIBRARY>\r\n"
                   + libraryLine ("Old Name", listed).replace ("\n", "\r\n")
                   + libraryLine ("Bright", bright).replace ("\n", "\r\n") + "</DUNMARLE_PRESET_LIBRARY>\r\n");

    // Saving over a listed file renames its entry after the file.
    ASSERT_TRUE (library->savePresetToFile (listed, false));
    EXPECT_EQ (entriesOf (*library), juce::StringArray ("[Default]", "Listed -> Listed.v", "Bright -> Bright.v"));

    // A new file saved without adding it is current but not listed.
    ASSERT_TRUE (library->savePresetToFile (f.file ("Unlisted.v"), false));
    EXPECT_EQ (library->getCurrentPresetName(), juce::String ("Unlisted"));
    EXPECT_EQ (entriesOf (*library), juce::StringArray ("[Default]", "Listed -> Listed.v", "Bright -> Bright.v"));

    // A save that cannot be written changes nothing at all.
    f.file ("Blocked.v").createDirectory();
    const auto libraryBefore = contentOf (f.libraryFile());
    EXPECT_FALSE (library->savePresetToFile (f.file ("Blocked.v"), true));
    EXPECT_EQ (library->getCurrentPresetName(), juce::String ("Unlisted"));
    EXPECT_EQ (f.stateProperty ("currentPresetName"), juce::String ("Unlisted"));
    EXPECT_EQ (entriesOf (*library), juce::StringArray ("[Default]", "Listed -> Listed.v", "Bright -> Bright.v"));
    EXPECT_TRUE (contentOf (f.libraryFile()) == libraryBefore);
}

TEST (PresetLibrary, LoadingAppliesThePresetAndRewritesOlderOnes)
{
    Fixture f;
    const auto library = f.openLibrary();

    // The current form: applied, current and listed.
    const auto warm = f.writePreset ("Warm.v", -4.0f);
    ASSERT_TRUE (library->loadPreset (warm));
    EXPECT_FLOAT_EQ (getParameter (f.processor, ParameterIds::outputGain), -4.0f);
    EXPECT_EQ (library->getCurrentPresetName(), juce::String ("Warm"));
    EXPECT_EQ (f.stateProperty ("currentPresetPath"), warm.getFullPathName());
    EXPECT_EQ (entriesOf (*library), juce::StringArray ("[Default]", "Warm -> Warm.v"));
    EXPECT_TRUE (f.libraryFile().loadFileAsString().contains (warm.getFullPathName()));

    // An older plain-XML preset is rewritten in place as a container.
    const auto old = f.writeLegacyPreset ("Old.v", -6.0f);
    ASSERT_TRUE (library->loadPreset (old));
    EXPECT_FLOAT_EQ (getParameter (f.processor, ParameterIds::outputGain), -6.0f);
    EXPECT_TRUE (hasPresetContainerShape (contentOf (old)));
    EXPECT_EQ (library->getCurrentPresetFile(), old);

    // With another extension the container is a new file beside it, which becomes current; the
    // entry keeps the file that was loaded, and that file is left as it was.
    const auto older = f.writeLegacyPreset ("Older.xml", -8.0f);
    const auto olderText = older.loadFileAsString();
    ASSERT_TRUE (library->loadPreset (older));
    EXPECT_FLOAT_EQ (getParameter (f.processor, ParameterIds::outputGain), -8.0f);
    EXPECT_TRUE (hasPresetContainerShape (contentOf (f.file ("Older.v"))));
    EXPECT_EQ (older.loadFileAsString(), olderText);
    EXPECT_EQ (library->getCurrentPresetFile(), f.file ("Older.v"));
    EXPECT_EQ (f.stateProperty ("currentPresetPath"), f.file ("Older.v").getFullPathName());
    EXPECT_EQ (entriesOf (*library), juce::StringArray ("[Default]", "Warm -> Warm.v", "Old -> Old.v", "Older -> Older.xml"));

    // A file that does not load changes nothing.
    auto damaged = contentOf (warm);
    damaged[damaged.getSize() - 3] ^= 0x10;
    f.file ("Damaged.v").replaceWithData (damaged.getData(), damaged.getSize());
    const auto libraryBefore = contentOf (f.libraryFile());

    for (const auto* name : { "Damaged.v", "Absent.v" })
    {
        EXPECT_FALSE (library->loadPreset (f.file (name))) << name;
        EXPECT_FLOAT_EQ (getParameter (f.processor, ParameterIds::outputGain), -8.0f);
        EXPECT_EQ (library->getCurrentPresetFile(), f.file ("Older.v"));
        EXPECT_EQ (library->getPresetEntries().size(), 4u);
        EXPECT_TRUE (contentOf (f.libraryFile()) == libraryBefore);
    }
}

TEST (PresetLibrary, RewritingAnOlderPresetNeverReplacesAnotherFile)
{
    // The container goes beside the older file under its name with ".v"; when anything is there
    // already (a newer preset, a file planted beside a planted older one, a link), the next free
    // numbered name is taken instead.
    struct Case
    {
        const char* name;
        juce::StringArray taken;
        const char* expectedFile;
    };

    const Case cases[] = {
        { "NothingThere", {}, "Vocal.v" },
        { "NewerPreset", { "Vocal.v" }, "Vocal 2.v" },
        { "TwoTaken", { "Vocal.v", "Vocal 2.v" }, "Vocal 3.v" },
        { "LinkLeadingNowhere", { "->Vocal.v" }, "Vocal 2.v" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Fixture f;
        std::map<juce::String, juce::MemoryBlock> before;

        for (const auto& taken : c.taken)
        {
            if (taken.startsWith ("->"))
            {
                ASSERT_TRUE (f.file ("Nowhere.v").createSymbolicLink (f.file (taken.substring (2)), true));
                continue;
            }

            f.writePreset (taken, -2.0f);
            before[taken] = contentOf (f.file (taken));
        }

        const auto library = f.openLibrary();
        ASSERT_TRUE (library->loadPreset (f.writeLegacyPreset ("Vocal.xml", -9.0f)));

        EXPECT_FLOAT_EQ (getParameter (f.processor, ParameterIds::outputGain), -9.0f);
        EXPECT_EQ (library->getCurrentPresetFile(), f.file (c.expectedFile));
        EXPECT_EQ (f.stateProperty ("currentPresetPath"), f.file (c.expectedFile).getFullPathName());
        EXPECT_TRUE (hasPresetContainerShape (contentOf (f.file (c.expectedFile))));

        for (const auto& [name, content] : before)
            EXPECT_TRUE (contentOf (f.file (name)) == content) << name << " was replaced";

        // A link is never followed to write through it.
        EXPECT_FALSE (f.file ("Nowhere.v").exists());
    }
}

TEST (PresetLibrary, DefaultPresetLeavesTheListAndTheLibraryAlone)
{
    Fixture f;
    const auto warm = f.writePreset ("Warm.v", -4.0f);
    f.writeLibrary (libraryLine ("Warm", warm));
    f.storeCurrentPath (warm.getFullPathName());
    const auto library = f.openLibrary();
    setEveryParameter (f.processor);
    const auto entriesBefore = entriesOf (*library);
    const auto libraryBefore = contentOf (f.libraryFile());

    library->loadDefaultPreset();

    EXPECT_TRUE (allParametersAtDefaults (f.processor));
    EXPECT_EQ (library->getCurrentPresetName(), juce::String ("Default"));
    EXPECT_EQ (library->getCurrentPresetFile(), juce::File());
    EXPECT_EQ (f.stateProperty ("currentPresetName"), juce::String ("Default"));
    EXPECT_EQ (f.stateProperty ("currentPresetPath"), juce::String());
    EXPECT_EQ (entriesOf (*library), entriesBefore);
    EXPECT_TRUE (contentOf (f.libraryFile()) == libraryBefore);
    EXPECT_TRUE (warm.existsAsFile());
}

TEST (PresetLibrary, DeletingTheCurrentPresetReturnsToTheDefault)
{
    Fixture f;
    const auto keep = f.writePreset ("Keep.v", -1.0f);
    const auto doomed = f.writePreset ("Doomed.v", -2.0f);
    f.writeLibrary (libraryLine ("Keep", keep) + libraryLine ("Doomed", doomed) + libraryLine ("Twice", doomed));
    f.storeCurrentPath (doomed.getFullPathName());
    const auto library = f.openLibrary();
    setParameter (f.processor, ParameterIds::outputGain, -2.0f);
    ASSERT_TRUE (library->canDeleteCurrentPreset());

    ASSERT_TRUE (library->deletePreset (library->getCurrentPresetFile()));
    EXPECT_FALSE (doomed.exists());
    EXPECT_TRUE (keep.existsAsFile());
    EXPECT_TRUE (allParametersAtDefaults (f.processor));
    EXPECT_EQ (library->getCurrentPresetName(), juce::String ("Default"));
    EXPECT_EQ (f.stateProperty ("currentPresetPath"), juce::String());
    EXPECT_EQ (entriesOf (*library), juce::StringArray ("[Default]", "Keep -> Keep.v"));
    EXPECT_FALSE (f.libraryFile().loadFileAsString().contains ("Doomed"));
    EXPECT_FALSE (library->canDeleteCurrentPreset());

    // A preset that vanished meanwhile counts as deleted and leaves the list.
    ASSERT_TRUE (library->loadPreset (keep));
    ASSERT_TRUE (keep.deleteFile());
    EXPECT_TRUE (library->deletePreset (keep));
    EXPECT_EQ (entriesOf (*library), juce::StringArray ("[Default]"));
}

TEST (PresetLibrary, ProposesASaveFileInThePresetFolder)
{
    Fixture f;
    const auto library = f.openLibrary();

    struct Case
    {
        const char* presetFileName;
        const char* proposed;
    };

    const Case cases[] = {
        { "Vocal 1.5.v", "Vocal 1.5.v" },
        { "   .v", "Preset.v" },
        { "Bass.v", "Bass.v" },
    };

    for (const auto& c : cases)
    {
        ASSERT_TRUE (library->savePresetToFile (f.file (c.presetFileName), false)) << c.presetFileName;
        EXPECT_EQ (library->getProposedSaveFile(), f.file (c.proposed)) << c.presetFileName;
    }
}

// Where the file system tells "Vocal.v" from "vocal.v", so does the list: each is a preset of its
// own, and what is done to one never touches the other's entry or file.
TEST (PresetLibrary, FilesWhoseNamesDifferOnlyInLetterCaseAreTwoPresets)
{
    if (! juce::File::areFileNamesCaseSensitive())
        GTEST_SKIP() << "letter case makes no difference to this file system";

    struct Case
    {
        const char* name;
        std::function<void (PresetLibrary&, const juce::File& upper, const juce::File& lower)> act;
        juce::StringArray expectedEntries;
        const char* expectedCurrent;
    };

    const Case cases[] = {
        { "SavingBeside",
          [] (PresetLibrary& library, const juce::File&, const juce::File& lower)
          { EXPECT_TRUE (library.savePresetToFile (lower, true)); },
          { "[Default]", "Lead -> Vocal.v", "vocal -> vocal.v" },
          "vocal.v" },
        { "LoadingTheOther",
          [] (PresetLibrary& library, const juce::File&, const juce::File& lower) { EXPECT_TRUE (library.loadPreset (lower)); },
          { "[Default]", "Lead -> Vocal.v", "vocal -> vocal.v" },
          "vocal.v" },
        { "DeletingTheOther",
          [] (PresetLibrary& library, const juce::File&, const juce::File& lower)
          {
              EXPECT_TRUE (library.loadPreset (lower));
              EXPECT_TRUE (library.deletePreset (lower));
          },
          { "[Default]", "Lead -> Vocal.v" },
          nullptr },
        { "DeletingTheListedOne",
          [] (PresetLibrary& library, const juce::File& upper, const juce::File& lower)
          {
              EXPECT_TRUE (library.loadPreset (lower));
              EXPECT_TRUE (library.deletePreset (upper));
          },
          { "[Default]", "vocal -> vocal.v" },
          nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Fixture f;
        const auto upper = f.writePreset ("Vocal.v", -1.0f);
        const auto lower = f.writePreset ("vocal.v", -2.0f);
        f.writeLibrary (libraryLine ("Lead", upper));
        const auto library = f.openLibrary();

        c.act (*library, upper, lower);

        EXPECT_EQ (entriesOf (*library), c.expectedEntries);
        EXPECT_EQ (entriesOf (*f.openLibrary()), c.expectedEntries) << "as the library file has it";
        EXPECT_EQ (upper.existsAsFile() + lower.existsAsFile(), c.expectedCurrent == nullptr ? 1 : 2);

        if (c.expectedCurrent == nullptr)
            continue;

        const auto current = f.file (c.expectedCurrent);
        EXPECT_EQ (library->getCurrentPresetFile().getFullPathName(), current.getFullPathName());
        EXPECT_TRUE (library->isCurrentPreset (current));
        EXPECT_FALSE (library->isCurrentPreset (current == upper ? lower : upper));
    }
}

// Presets kept by a dotfiles manager or in a synced folder are links to the real files. Such a link
// is a preset like any other; deleting it removes the link and leaves the file it leads to alone.
TEST (PresetLibrary, APresetKeptAsALinkLoadsRestoresAndDeletesOnlyTheLink)
{
    Fixture f;
    const auto stored = f.scratch.file ("Dotfiles").getChildFile ("Warm.v");
    ASSERT_TRUE (stored.getParentDirectory().createDirectory());
    ASSERT_TRUE (f.writePreset ("Warm.v", -3.0f).moveFileTo (stored));
    const auto storedBytes = contentOf (stored);
    const auto link = f.file ("Warm.v");
    ASSERT_TRUE (stored.createSymbolicLink (link, true));

    auto library = f.openLibrary();
    ASSERT_TRUE (library->loadPreset (link));
    EXPECT_FLOAT_EQ (getParameter (f.processor, ParameterIds::outputGain), -3.0f);
    EXPECT_EQ (library->getCurrentPresetFile(), link);
    EXPECT_TRUE (library->canDeleteCurrentPreset());

    // Through the host project: the link is current again, and opening the window keeps its path.
    juce::MemoryBlock project;
    f.processor.getStateInformation (project);
    VantrelSAudioProcessor reopened;
    reopened.setStateInformation (project.getData(), static_cast<int> (project.getSize()));
    {
        const PresetLibrary restored (reopened, f.folder);
        EXPECT_EQ (restored.getCurrentPresetFile(), link);
        EXPECT_EQ (restored.getCurrentPresetName(), juce::String ("Warm"));
        EXPECT_TRUE (restored.canDeleteCurrentPreset());
        EXPECT_EQ (reopened.parameters.state["currentPresetPath"].toString(), link.getFullPathName());
    }

    ASSERT_TRUE (library->deletePreset (link));
    EXPECT_FALSE (link.isSymbolicLink());
    EXPECT_FALSE (link.exists());
    EXPECT_TRUE (contentOf (stored) == storedBytes);
    EXPECT_EQ (entriesOf (*library), juce::StringArray ("[Default]"));
}

// A link named like a preset that leads to a device, a pipe or nowhere is never opened, taken as
// the current preset from a host project, or deleted.
TEST (PresetLibrary, ALinkToADeviceAPipeOrNothingIsNoPreset)
{
    struct Case
    {
        const char* name;
        std::function<juce::File (Fixture&)> target;
    };

    const Case cases[] = {
        { "Device", [] (Fixture&) { return juce::File ("/dev/zero"); } },
        { "Pipe",
          [] (Fixture& fx)
          {
              EXPECT_TRUE (makeNamedPipe (fx.scratch.file ("pipe")));
              return fx.scratch.file ("pipe");
          } },
        { "Nowhere", [] (Fixture& fx) { return fx.scratch.file ("gone.v"); } },
        { "LinkToALinkToADevice",
          [] (Fixture& fx)
          {
              EXPECT_TRUE (juce::File ("/dev/zero").createSymbolicLink (fx.scratch.file ("zero.v"), true));
              return fx.scratch.file ("zero.v");
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Fixture f;
        const auto link = f.file ("Linked.v");
        ASSERT_TRUE (c.target (f).createSymbolicLink (link, true));

        EXPECT_TRUE (finishesWithoutAWriter ({ f.scratch.file ("pipe") },
                                             [&f, &link]
                                             {
                                                 EXPECT_FALSE (isDeletablePresetFile (link));
                                                 f.storeCurrentPath (link.getFullPathName());
                                                 const auto library = f.openLibrary();
                                                 EXPECT_EQ (library->getCurrentPresetFile(), juce::File());
                                                 EXPECT_FALSE (library->canDeleteCurrentPreset());
                                                 EXPECT_FALSE (library->loadPreset (link));
                                                 library->deletePreset (link);
                                             }));
        EXPECT_TRUE (link.isSymbolicLink());
    }
}

// Two open instances share the library file: each write keeps what the other added, an entry one
// instance deleted stays deleted, and an entry both hold is written as the writer has it.
TEST (PresetLibrary, TwoInstancesKeepEachOthersEntries)
{
    Fixture f;
    const auto shared = f.writePreset ("Shared.v", -1.0f);
    const auto doomed = f.writePreset ("Doomed.v", -2.0f);
    f.writeLibrary (libraryLine ("Old Name", shared) + libraryLine ("Doomed", doomed));

    VantrelSAudioProcessor otherProcessor;
    const auto first = f.openLibrary();
    PresetLibrary second (otherProcessor, f.folder);

    ASSERT_TRUE (first->savePresetToFile (f.file ("One.v"), true));
    ASSERT_TRUE (first->savePresetToFile (f.file ("Uno.v"), true));
    ASSERT_TRUE (second.savePresetToFile (f.file ("Two.v"), true));

    const juce::StringArray afterSecondSaved { "[Default]",    "Old Name -> Shared.v", "Doomed -> Doomed.v",
                                               "Two -> Two.v", "One -> One.v",         "Uno -> Uno.v" };
    EXPECT_EQ (entriesOf (second), afterSecondSaved) << "the other instance's entries join the list";
    EXPECT_EQ (entriesOf (*f.openLibrary()), afterSecondSaved);

    ASSERT_TRUE (second.deletePreset (doomed));
    EXPECT_EQ (entriesOf (*f.openLibrary()),
               juce::StringArray ("[Default]", "Old Name -> Shared.v", "Two -> Two.v", "One -> One.v", "Uno -> Uno.v"));

    // The first instance still lists the deleted preset, and renames the shared one.
    ASSERT_TRUE (first->savePresetToFile (shared, false));
    EXPECT_EQ (entriesOf (*f.openLibrary()),
               juce::StringArray ("[Default]", "Shared -> Shared.v", "One -> One.v", "Uno -> Uno.v", "Two -> Two.v"));
}

// A file name on Linux may be any bytes. The framework decodes those that are not UTF-8 to
// surrogates or to values beyond U+10FFFF, and writes those into a document as references to no
// character. Whatever a preset is called, it saves, is listed, loads again and its settings come
// back with the host project; a path no document can hold is kept out of the library file and the
// project, rather than making either unreadable.
TEST (PresetLibrary, PresetsWithAwkwardFileNamesSaveLoadAndRestore)
{
    struct Case
    {
        const char* name;
        const char* fileNameBytes; // without ".v"
        bool pathCanBeStored;
    };

    const Case cases[] = {
        { "Accented", "Caf\xc3\xa9 Cr\xc3\xa8me", true },
        { "Emoji", "Drums \xf0\x9f\xa5\x81", true },
        { "ControlCharacter", "Tab\x01Stop", true },
        { "LoneSurrogateBytes", "Vocal \xed\xa0\x80", false },
        { "BytesBeyondTheLastCodePoint", "Vocal \xf4\x90\x80\x80", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Fixture f;
        const auto name = juce::String (juce::CharPointer_UTF8 (c.fileNameBytes));
        const auto file = f.file (name + ".v");
        const auto rawPath = f.folder.getFullPathName().toStdString() + "/" + c.fileNameBytes + ".v";
        ASSERT_EQ (file.getFullPathName().toStdString(), rawPath) << "the file system sees the bytes themselves";

        const auto library = f.openLibrary();
        setParameter (f.processor, ParameterIds::outputGain, -7.0f);
        ASSERT_TRUE (library->savePresetToFile (file, true));
        EXPECT_EQ (::access (rawPath.c_str(), F_OK), 0);
        EXPECT_EQ (entriesOf (*library), juce::StringArray ("[Default]", name + " -> " + name + ".v"));

        // The library file reads back, with the entry when its path could be written.
        {
            VantrelSAudioProcessor other;
            const PresetLibrary reread (other, f.folder);
            EXPECT_EQ (entriesOf (reread), c.pathCanBeStored ? entriesOf (*library) : juce::StringArray ("[Default]"));
        }

        setParameter (f.processor, ParameterIds::outputGain, 0.0f);
        ASSERT_TRUE (library->loadPreset (file));
        EXPECT_FLOAT_EQ (getParameter (f.processor, ParameterIds::outputGain), -7.0f);
        EXPECT_EQ (library->getCurrentPresetFile(), file);

        juce::MemoryBlock project;
        f.processor.getStateInformation (project);
        VantrelSAudioProcessor restored;
        restored.setStateInformation (project.getData(), static_cast<int> (project.getSize()));
        EXPECT_FLOAT_EQ (getParameter (restored, ParameterIds::outputGain), -7.0f) << "the project's settings are read";

        const PresetLibrary restoredLibrary (restored, f.folder);
        EXPECT_EQ (restoredLibrary.getCurrentPresetFile(), c.pathCanBeStored ? file : juce::File());
        EXPECT_EQ (restoredLibrary.getPresetButtonText(), c.pathCanBeStored ? name : juce::String ("Default"));
    }
}

// What earlier versions wrote for such names: references to no character, which read as U+FFFD.
// The rest of the library stays readable; an entry whose path held one names no file and leaves.
TEST (PresetLibrary, ALibraryWithReferencesToNoCharacterKeepsItsOtherEntries)
{
    Fixture f;
    const auto a = f.writePreset ("A.v", -1.0f);
    const auto b = f.writePreset ("B.v", -2.0f);
    f.writeLibrary (libraryLine ("Vocal &#55296;", a) + libraryLine ("Gone", f.file ("Vocal &#1114112;.v"))
                    + libraryLine ("Bass", b));

    EXPECT_EQ (
        entriesOf (*f.openLibrary()),
        juce::StringArray ("[Default]", juce::String (juce::CharPointer_UTF8 ("Vocal \xef\xbf\xbd -> A.v")), "Bass -> B.v"));
}
