// Writes the factory presets of a table as preset files into a folder, with this build's cipher
// key: vantrel-factory-presets TABLE FOLDER. A table with a broken line is a one-line error naming
// the line, and nothing is written.
#include "presets/FactoryPresets.h"
#include "presets/PresetFile.h"

#include <iostream>

int main (int argc, char* argv[])
{
    using namespace vantrel::presets;

    if (argc != 3)
    {
        std::cerr << "usage: vantrel-factory-presets TABLE FOLDER\n";
        return 2;
    }

    const auto tableFile = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[2]));

    if (! tableFile.existsAsFile())
    {
        std::cerr << "vantrel-factory-presets: " << tableFile.getFullPathName() << " does not exist\n";
        return 1;
    }

    const auto table = parseFactoryPresetTable (tableFile.loadFileAsString());

    if (! table.succeeded())
    {
        std::cerr << tableFile.getFullPathName() << ": " << table.error << "\n";
        return 1;
    }

    // The folder holds exactly the table's presets.
    if (! folder.createDirectory())
    {
        std::cerr << "vantrel-factory-presets: cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, juce::String ("*") + presetFileExtension))
        file.deleteFile();

    for (const auto& preset : table.presets)
    {
        const auto file = folder.getChildFile (preset.name + presetFileExtension);

        if (! replaceFileContent (file, 8192, createPresetFileData (makeFactoryPresetState (preset), preset.name)))
        {
            std::cerr << "vantrel-factory-presets: cannot write " << file.getFullPathName() << "\n";
            return 1;
        }
    }

    return 0;
}
