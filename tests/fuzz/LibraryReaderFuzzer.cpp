// The preset library file, read when the preset menu is built and written back whenever the list
// changes.
#include "FuzzSupport.h"
#include "presets/PresetLibrary.h"

using namespace vantrel::presets;

namespace
{
// A preset folder of its own, with two presets that seeds list by their full paths.
const juce::File& presetFolder()
{
    static const auto folder = []
    {
        const juce::File f ("/tmp/vantrel-fuzz-presets");
        f.createDirectory();

        for (const auto* name : { "A.v", "B.v" })
            writePresetFile (fuzzing::processor().parameters, f.getChildFile (name));

        return f;
    }();

    return folder;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto bytes = fuzzing::bytesOf (data, size);
    const auto entries = readLibraryEntries (bytes);

    for (const auto& entry : entries)
        if (entry.isBuiltInDefault || ! entry.file.existsAsFile() || ! juce::File::isAbsolutePath (entry.file.getFullPathName()))
            fuzzing::fail ("an entry that is not an existing file:", entry.file.getFullPathName());

    // The same file as the window reads it, written back as it is: what is written lists exactly
    // what was read.
    const auto libraryFile = presetFolder().getChildFile (PresetLibrary::libraryFileName);

    if (! libraryFile.replaceWithData (bytes.getData(), bytes.getSize()))
        fuzzing::fail ("the library file could not be written");

    PresetLibrary library (fuzzing::processor(), presetFolder());
    library.savePresetLibrary();

    const auto listed = library.getPresetEntries();
    juce::MemoryBlock content;
    libraryFile.loadFileAsData (content);
    const auto written = readLibraryEntries (content);

    if (listed.empty() || ! listed.front().isBuiltInDefault || written.size() != listed.size() - 1)
        fuzzing::fail ("the library written back does not list what was read");

    for (size_t i = 0; i < written.size(); ++i)
        if (written[i].name != listed[i + 1].name || written[i].file != listed[i + 1].file)
            fuzzing::fail ("the library written back differs at:", written[i].name);

    return 0;
}
