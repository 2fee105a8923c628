#include "PluginHost.h"

namespace vantrel::host
{
namespace
{
void addDefaultFormats (juce::AudioPluginFormatManager& manager)
{
#if JUCE_MAJOR_VERSION >= 8
    juce::addDefaultFormatsToManager (manager);
#else
    manager.addDefaultFormats();
#endif
}
} // namespace

std::unique_ptr<juce::AudioPluginInstance> loadPlugin (const juce::String& formatName, const juce::File& bundle,
                                                       double sampleRate, int blockSize, juce::String& error)
{
    juce::AudioPluginFormatManager manager;
    addDefaultFormats (manager);

    juce::AudioPluginFormat* format = nullptr;

    for (auto* candidate : manager.getFormats())
        if (candidate->getName() == formatName)
            format = candidate;

    if (format == nullptr)
    {
        error = "this host cannot load " + formatName + " plug-ins";
        return nullptr;
    }

    juce::String fileOrIdentifier = bundle.getFullPathName();

    // JUCE's LV2 host knows plug-ins by URI, found by scanning the bundle's folder.
    if (formatName == "LV2")
    {
        const auto found =
            format->searchPathsForPlugins (juce::FileSearchPath (bundle.getParentDirectory().getFullPathName()), false, false);

        if (found.isEmpty())
        {
            error = "no LV2 plug-in found beside " + bundle.getFullPathName();
            return nullptr;
        }

        fileOrIdentifier = found[0];
    }

    juce::OwnedArray<juce::PluginDescription> types;
    format->findAllTypesForFile (types, fileOrIdentifier);

    if (types.isEmpty())
    {
        error = "no plug-in in " + fileOrIdentifier;
        return nullptr;
    }

    return manager.createPluginInstance (*types[0], sampleRate, blockSize, error);
}
} // namespace vantrel::host
