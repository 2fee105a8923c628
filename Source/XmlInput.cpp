#include "XmlInput.h"

#include <algorithm>
#include <limits>

namespace vantrel
{
namespace
{
// Every lead byte followed by exactly the continuation bytes it announces, within the text.
bool isWellFormedUtf8 (const unsigned char* text, size_t size) noexcept
{
    for (size_t i = 0; i < size;)
    {
        const auto lead = text[i++];

        const auto continuationBytes = lead < 0x80             ? 0
                                       : (lead & 0xe0) == 0xc0 ? 1
                                       : (lead & 0xf0) == 0xe0 ? 2
                                       : (lead & 0xf8) == 0xf0 ? 3
                                                               : -1; // a stray continuation, or 0xf8-0xff

        if (continuationBytes < 0 || static_cast<size_t> (continuationBytes) > size - i)
            return false;

        for (auto n = 0; n < continuationBytes; ++n)
            if ((text[i++] & 0xc0) != 0x80)
                return false;
    }

    return true;
}

bool hasDocumentTypeDeclaration (const juce::String& text) { return text.containsIgnoreCase ("<!DOCTYPE"); }

// juce::AudioProcessor's tag for an XML state ("VC2!" in little-endian order).
constexpr juce::uint32 stateXmlMagic = 0x21324356;
} // namespace

std::optional<juce::String> decodeText (const void* data, size_t size)
{
    const auto* bytes = static_cast<const unsigned char*> (data);

    // UTF-16 is converted unit by unit into well-formed UTF-8 by the framework.
    if (size >= 2
        && (juce::CharPointer_UTF16::isByteOrderMarkBigEndian (bytes) || juce::CharPointer_UTF16::isByteOrderMarkLittleEndian (bytes)))
        return juce::String::createStringFromData (data, static_cast<int> (juce::jmin (size, size_t (1) << 30)));

    if (size >= 3 && juce::CharPointer_UTF8::isByteOrderMark (bytes))
    {
        bytes += 3;
        size -= 3;
    }

    size = static_cast<size_t> (std::find (bytes, bytes + size, 0) - bytes);

    if (! isWellFormedUtf8 (bytes, size))
        return std::nullopt;

    return juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes), static_cast<int> (size));
}

std::unique_ptr<juce::XmlElement> parseXmlBytes (const void* data, size_t size, bool outerElementOnly)
{
    const auto text = decodeText (data, size);

    if (! text.has_value() || hasDocumentTypeDeclaration (*text))
        return nullptr;

    juce::XmlDocument document (*text);
    return document.getDocumentElement (outerElementOnly);
}

std::unique_ptr<juce::XmlElement> parseXmlBytes (const juce::MemoryBlock& bytes, bool outerElementOnly)
{
    return parseXmlBytes (bytes.getData(), bytes.getSize(), outerElementOnly);
}

std::unique_ptr<juce::XmlElement> readStateXml (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != stateXmlMagic)
        return nullptr;

    // A length beyond the int range counts as negative, as the framework's own reader has it.
    const auto textLength = juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    if (textLength == 0 || textLength > static_cast<juce::uint32> (std::numeric_limits<int>::max()))
        return nullptr;

    const auto available = static_cast<juce::uint32> (sizeInBytes - 8);
    return parseXmlBytes (juce::addBytesToPointer (data, 8), juce::jmin (textLength, available));
}
} // namespace vantrel
