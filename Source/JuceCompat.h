#pragma once

// The few framework calls that differ between JUCE 7 and JUCE 8, in one place.

#include <juce_graphics/juce_graphics.h>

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
} // namespace vantrel::compat
