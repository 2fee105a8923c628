// The preset library file, read when the preset menu is built.
#include "FuzzSupport.h"
#include "presets/PresetLibrary.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto entries = vantrel::presets::readLibraryEntries (fuzzing::bytesOf (data, size));

    for (const auto& entry : entries)
        if (entry.isBuiltInDefault || ! entry.file.existsAsFile() || ! juce::File::isAbsolutePath (entry.file.getFullPathName()))
            fuzzing::fail ("an entry that is not an existing file:", entry.file.getFullPathName());

    return 0;
}
