/*
 * Loads a plug-in bundle through JUCE's hosting classes, much as a host would. It registers the
 * formats this JUCE build offers, picks the one whose name matches, asks it for the bundle's
 * plug-in descriptions and instantiates the first. For LV2, the bundle path is swapped for the URI
 * fixed at build time, but only after a search of the bundle's folder lists that URI. Each failure
 * returns null and leaves a reason in error.
 */
#include "PluginHost.h"

#ifndef VANTREL_LV2_URI
    #error "VANTREL_LV2_URI must name the plug-in's LV2 URI"
#endif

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

    // No break: if two formats shared a name, the last one listed would win.
    for (auto* candidate : manager.getFormats())
        if (candidate->getName() == formatName)
            format = candidate;

    if (format == nullptr)
    {
        error = "this host cannot load " + formatName + " plug-ins";
        return nullptr;
    }

    juce::String fileOrIdentifier = bundle.getFullPathName();

    // JUCE's LV2 host knows plug-ins by URI. Its search lists every plug-in lilv knows, those
    // installed on the machine as well as the bundle's, so ours is picked by its own URI.
    if (formatName == "LV2")
    {
        const auto found =
            format->searchPathsForPlugins (juce::FileSearchPath (bundle.getParentDirectory().getFullPathName()), false, false);

        if (! found.contains (VANTREL_LV2_URI))
        {
            error = juce::String ("no LV2 plug-in with the URI ") + VANTREL_LV2_URI + " found beside " + bundle.getFullPathName()
                    + " (" + juce::String (found.size()) + " others)";
            return nullptr;
        }

        fileOrIdentifier = VANTREL_LV2_URI;
    }

    juce::OwnedArray<juce::PluginDescription> types;
    // For LV2 this is the URI, not a path, so the lookup goes by identifier.
    format->findAllTypesForFile (types, fileOrIdentifier);

    if (types.isEmpty())
    {
        error = "no plug-in in " + fileOrIdentifier;
        return nullptr;
    }

    // Only the first description is used; on failure createPluginInstance returns null and fills
    // error.
    return manager.createPluginInstance (*types[0], sampleRate, blockSize, error);
}
} // namespace vantrel::host
