#pragma once

// The few framework calls that differ between JUCE 7 and JUCE 8, in one place.

#include <juce_graphics/juce_graphics.h>

#if JUCE_MODULE_AVAILABLE_juce_audio_processors
    #include <juce_audio_processors/juce_audio_processors.h>
#endif

namespace vantrel::compat
{
inline juce::Font makeFont (const juce::String& typefaceName, float height, int styleFlags = juce::Font::plain)
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::Font (juce::FontOptions (typefaceName, height, styleFlags));
#else
    return juce::Font (typefaceName, height, styleFlags);
#endif
}

inline juce::Font makeFont (float height, int styleFlags = juce::Font::plain)
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::Font (juce::FontOptions (height, styleFlags));
#else
    return juce::Font (height, styleFlags);
#endif
}

#if JUCE_MAJOR_VERSION >= 8
using FontOptions = juce::FontOptions;

inline juce::Font makeFont (const FontOptions& options) { return juce::Font (options); }
#else
// JUCE 7 has no FontOptions: this stand-in carries the same three settings, so that code which
// describes fonts by options reads the same against both versions.
class FontOptions
{
public:
    FontOptions (const juce::String& typefaceName, float fontHeight, int styleFlags)
        : name (typefaceName)
        , height (fontHeight)
        , style (styleFlags)
    {
    }

    FontOptions (float fontHeight, int styleFlags)
        : FontOptions (juce::Font::getDefaultSansSerifFontName(), fontHeight, styleFlags)
    {
    }

    const juce::String& getName() const noexcept { return name; }
    float getHeight() const noexcept { return height; }
    int getStyleFlags() const noexcept { return style; }

private:
    juce::String name;
    float height;
    int style;
};

inline juce::Font makeFont (const FontOptions& options)
{
    return juce::Font (options.getName(), options.getHeight(), options.getStyleFlags());
}
#endif

inline float stringWidth (const juce::Font& font, const juce::String& text)
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::GlyphArrangement::getStringWidth (font, text);
#else
    return font.getStringWidthFloat (text);
#endif
}

#if JUCE_MODULE_AVAILABLE_juce_audio_processors
// Asks the processor for its editor and makes that the active one, as a host does when it opens
// the window. The caller owns the editor.
inline juce::AudioProcessorEditor* createEditorAndMakeActive (juce::AudioProcessor& processor)
{
    #if JUCE_MAJOR_VERSION >= 8
    return processor.createEditorAndMakeActive();
    #else
    return processor.createEditorIfNeeded();
    #endif
}

// Registers every plug-in format this build can host.
inline void addDefaultPluginFormats (juce::AudioPluginFormatManager& manager)
{
    #if JUCE_MAJOR_VERSION >= 8
    juce::addDefaultFormatsToManager (manager);
    #else
    manager.addDefaultFormats();
    #endif
}
#endif
} // namespace vantrel::compat
