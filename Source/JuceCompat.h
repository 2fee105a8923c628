#pragma once

// The few framework calls that differ between JUCE 7 and JUCE 8, in one place.

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_graphics/juce_graphics.h>

#include <memory>

// The framework's own turn of the message loop, which it declares only inside its modules.
#if ! (JUCE_MAC || JUCE_IOS || JUCE_ANDROID)
    #if JUCE_MAJOR_VERSION >= 8
namespace juce::detail
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}
    #else
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}
    #endif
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

// A writer of the format onto the stream; the writer takes the stream over when it is made (the
// pointer is then empty) and leaves it with the caller otherwise.
inline std::unique_ptr<juce::AudioFormatWriter> createWriter (juce::AudioFormat& format,
                                                              std::unique_ptr<juce::OutputStream>& stream, double sampleRate,
                                                              int numChannels, int bitsPerSample)
{
#if JUCE_MAJOR_VERSION >= 8
    return format.createWriterFor (stream, juce::AudioFormatWriterOptions {}
                                               .withSampleRate (sampleRate)
                                               .withNumChannels (numChannels)
                                               .withBitsPerSample (bitsPerSample));
#else
    std::unique_ptr<juce::AudioFormatWriter> writer (
        format.createWriterFor (stream.get(), sampleRate, static_cast<unsigned int> (numChannels), bitsPerSample, {}, 0));

    if (writer != nullptr)
        stream.release();

    return writer;
#endif
}

#if ! (JUCE_MAC || JUCE_IOS || JUCE_ANDROID)
// Dispatches what waits in the message queue now (posted messages, window events), as turns of
// the message loop do, for code that runs while no loop does: the tests run before it starts, and
// without modal loops the framework offers no public call for it. At most `limit` turns, so that
// timers posting anew cannot keep it going.
inline void dispatchPendingMessages (int limit = 1000)
{
    #if JUCE_MAJOR_VERSION >= 8
    using juce::detail::dispatchNextMessageOnSystemQueue;
    #else
    using juce::dispatchNextMessageOnSystemQueue;
    #endif

    for (int turn = 0; turn < limit && dispatchNextMessageOnSystemQueue (true); ++turn)
    {
    }
}
#endif
} // namespace vantrel::compat
