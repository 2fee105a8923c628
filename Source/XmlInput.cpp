#include "XmlInput.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <unordered_set>

#if ! JUCE_WINDOWS
    #include <fcntl.h>
    #include <sys/stat.h>
    #include <unistd.h>
#endif

namespace vantrel
{
namespace
{
// Well-formed UTF-8 as the standard defines it: no stray or missing continuation bytes, no
// overlong forms, no surrogates, nothing beyond U+10FFFF. Anything looser breaks the framework's
// strings: they size a copy by the characters decoded but copy the bytes, so an overlong form
// overruns the copy, and a lead byte cut short is decoded past the end.
bool isWellFormedUtf8 (const unsigned char* text, size_t size) noexcept
{
    const auto within = [] (unsigned char byte, unsigned char low, unsigned char high) { return byte >= low && byte <= high; };

    for (size_t i = 0; i < size;)
    {
        const auto lead = text[i];
        const auto remaining = size - i;

        if (lead < 0x80)
        {
            i += 1;
            continue;
        }

        // The second byte's range depends on the lead; the bytes after it are plain continuations.
        size_t length = 0;
        unsigned char low = 0x80, high = 0xbf;

        if (within (lead, 0xc2, 0xdf))
            length = 2;
        else if (within (lead, 0xe0, 0xef))
        {
            length = 3;
            low = lead == 0xe0 ? 0xa0 : 0x80;
            high = lead == 0xed ? 0x9f : 0xbf;
        }
        else if (within (lead, 0xf0, 0xf4))
        {
            length = 4;
            low = lead == 0xf0 ? 0x90 : 0x80;
            high = lead == 0xf4 ? 0x8f : 0xbf;
        }

        if (length == 0 || remaining < length || ! within (text[i + 1], low, high))
            return false;

        for (size_t n = 2; n < length; ++n)
            if (! within (text[i + n], 0x80, 0xbf))
                return false;

        i += length;
    }

    return true;
}

// XML has no place for control characters other than tab, line feed and carriage return (a
// document writes them as character references), and the framework's parser can run past the end
// of a document that breaks off among them.
bool hasControlCharacters (const juce::String& text)
{
    static const auto controls = []
    {
        juce::String characters;

        for (juce::juce_wchar c = 1; c < 0x20; ++c)
            if (c != '\t' && c != '\n' && c != '\r')
                characters += juce::String::charToString (c);

        return characters;
    }();

    return text.containsAnyOf (controls);
}

// Whether a character may stand in a document: a Unicode scalar value. The framework writes every
// character beyond ASCII as a numeric reference, and so writes the surrogates and the values beyond
// U+10FFFF that a file name whose bytes are not UTF-8 decodes to as references to no character.
bool isCharacter (juce::int64 code) noexcept { return code > 0 && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff); }

// The text with every character or entity reference checked, or nothing when one is not complete:
// "&#", digits (at most seven) and ";", or "&", a name and ";". The framework's parser steps past
// the end of a document that breaks off inside a numeric reference, and encodes any number it
// reads. A complete numeric reference to no character (see isCharacter) is read as U+FFFD, so that
// a document the framework wrote with one keeps everything else; a reference to zero is refused.
// The replacement is never longer than the reference it replaces.
std::optional<juce::String> withReferencesChecked (const juce::String& text)
{
    juce::MemoryOutputStream replaced;
    const auto* copiedUpTo = text.toRawUTF8();

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto* referenceStart = p.getAddress();

        if (p.getAndAdvance() != '&')
            continue;

        if (*p == '#')
        {
            ++p;
            const auto hex = *p == 'x' || *p == 'X';

            if (hex)
                ++p;

            juce::int64 code = 0;
            auto digits = 0;

            for (;; ++p)
            {
                const auto digit = hex ? juce::CharacterFunctions::getHexDigitValue (*p)
                                       : (*p >= '0' && *p <= '9' ? static_cast<int> (*p - '0') : -1);

                if (digit < 0)
                    break;

                if (++digits > 7)
                    return std::nullopt;

                code = code * (hex ? 16 : 10) + digit;
            }

            if (digits == 0 || *p != ';' || code == 0)
                return std::nullopt;

            ++p;

            if (! isCharacter (code))
            {
                replaced.write (copiedUpTo, static_cast<size_t> (referenceStart - copiedUpTo));
                replaced << "&#65533;";
                copiedUpTo = p.getAddress();
            }
        }
        else
        {
            auto length = 0;

            for (; juce::CharacterFunctions::isLetterOrDigit (*p) || *p == '_' || *p == ':' || *p == '-' || *p == '.'; ++p)
                ++length;

            if (length == 0 || *p != ';')
                return std::nullopt;
        }
    }

    if (copiedUpTo == text.toRawUTF8())
        return text;

    replaced << copiedUpTo;
    return replaced.toUTF8();
}

bool hasDocumentTypeDeclaration (const juce::String& text) { return text.containsIgnoreCase ("<!DOCTYPE"); }

// A processing instruction other than the leading XML declaration. The framework's parser loops
// forever on one that is followed by text inside an element, and the plug-in never writes one.
bool hasProcessingInstructionBeyondTheDeclaration (const juce::String& text)
{
    auto rest = text.trimStart();

    if (rest.startsWith ("<?xml"))
        rest = rest.fromFirstOccurrenceOf ("?>", false, false);

    return rest.contains ("<?");
}

// Whether the elements nest no deeper than the limit and use no more distinct names than the limit,
// found in one pass over the markup without recursion. The framework parses, copies and destroys a
// document one call per level, so a document some thousands of levels deep overflows the stack
// before anything could be counted afterwards; and it pools every tag and attribute name in a
// sorted array, so that a document's names cost time quadratic in how many differ.
//
// The pass reads the markup the framework's parser reads the same way: the declaration, comments,
// character data, start tags with quoted attributes, end tags and text. Anything else is refused, for
// past it the parser's idea of the nesting could differ from the count here: a space after "<", say,
// or a "<" in an attribute value. The plug-in writes none of them. Only the root element counts, as
// the parser ignores what follows it. A document that breaks off is left to the parser to refuse.
class MarkupCheck
{
public:
    explicit MarkupCheck (const juce::String& text)
        : p (text.toRawUTF8())
    {
    }

    bool isWithinTheLimits()
    {
        skipSpace();

        // The declaration; other instructions are refused before.
        if (startsWith ("<?xml") && ! skipPast ("?>"))
            return true;

        for (;;)
        {
            if (depth == 0)
                skipSpace();

            if (*p == 0)
                return true;

            if (*p != '<')
            {
                // Text outside the root is no document.
                if (depth == 0)
                    return false;

                while (*p != 0 && *p != '<')
                    ++p;
            }
            else if (startsWith ("<!--"))
            {
                if (! skipPast ("-->"))
                    return true;
            }
            else if (depth > 0 && startsWith ("<![CDATA["))
            {
                if (! skipPast ("]]>"))
                    return true;
            }
            else if (const auto outcome = startsWith ("</") ? readEndTag() : readStartTag(); outcome != Outcome::carryOn)
            {
                return outcome == Outcome::fits;
            }
        }
    }

private:
    enum class Outcome
    {
        carryOn,
        fits,
        refused
    };

    static bool isSpace (char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    // ASCII only, whatever the locale: the parser reads a longer name than these where one goes on.
    static bool isNameStart (char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':'; }
    static bool isNameCharacter (char c) noexcept { return isNameStart (c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

    bool startsWith (const char* prefix) const noexcept { return std::strncmp (p, prefix, std::strlen (prefix)) == 0; }

    void skipSpace() noexcept
    {
        while (isSpace (*p))
            ++p;
    }

    bool skipName() noexcept
    {
        if (! isNameStart (*p))
            return false;

        while (isNameCharacter (*p))
            ++p;

        return true;
    }

    // Moves past a name, as skipName does, and counts it; false as well when one name too many differs.
    bool readName()
    {
        const auto* start = p;

        if (! skipName())
            return false;

        names.emplace (start, static_cast<size_t> (p - start));
        return names.size() <= maximumDistinctNames;
    }

    // Moves past the terminator; false when the text ends first.
    bool skipPast (const char* terminator) noexcept
    {
        const auto* found = std::strstr (p, terminator);

        if (found == nullptr)
            return false;

        p = found + std::strlen (terminator);
        return true;
    }

    Outcome readEndTag() noexcept
    {
        p += 2;

        if (depth == 0 || ! skipName())
            return Outcome::refused;

        skipSpace();

        if (*p != '>')
            return *p == 0 ? Outcome::fits : Outcome::refused;

        ++p;
        return --depth == 0 ? Outcome::fits : Outcome::carryOn;
    }

    Outcome readStartTag()
    {
        ++p;

        if (! readName())
            return Outcome::refused;

        for (;;)
        {
            skipSpace();

            if (*p == 0)
                return Outcome::fits;

            if (startsWith ("/>"))
            {
                p += 2;
                return depth == 0 ? Outcome::fits : Outcome::carryOn;
            }

            if (*p == '>')
            {
                ++p;
                return ++depth > maximumNestingDepth ? Outcome::refused : Outcome::carryOn;
            }

            if (const auto outcome = readAttribute(); outcome != Outcome::carryOn)
                return outcome;
        }
    }

    Outcome readAttribute()
    {
        if (! readName())
            return Outcome::refused;

        skipSpace();

        if (*p != '=')
            return *p == 0 ? Outcome::fits : Outcome::refused;

        ++p;
        skipSpace();
        const auto quote = *p;

        if (quote != '"' && quote != '\'')
            return quote == 0 ? Outcome::fits : Outcome::refused;

        for (++p; *p != quote; ++p)
        {
            if (*p == 0)
                return Outcome::fits;

            if (*p == '<')
                return Outcome::refused;
        }

        ++p;
        return Outcome::carryOn;
    }

    const char* p;
    int depth = 0;
    std::unordered_set<std::string_view> names; // views into the text
};

// The text of the bytes, or nothing when they are not well-formed UTF-8.
std::optional<juce::String> decodeText (const void* data, size_t size)
{
    const auto* bytes = static_cast<const unsigned char*> (data);

    // UTF-16 is converted unit by unit into well-formed UTF-8 by the framework.
    if (size >= 2
        && (juce::CharPointer_UTF16::isByteOrderMarkBigEndian (bytes)
            || juce::CharPointer_UTF16::isByteOrderMarkLittleEndian (bytes)))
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

// juce::AudioProcessor's tag for an XML state ("VC2!" in little-endian order).
constexpr juce::uint32 stateXmlMagic = 0x21324356;
} // namespace

bool canBeWrittenToXml (const juce::String& text)
{
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        if (! isCharacter (p.getAndAdvance()))
            return false;

    return true;
}

juce::String withUnwritableCharactersReplaced (const juce::String& text)
{
    if (canBeWrittenToXml (text))
        return text;

    juce::String replaced;
    replaced.preallocateBytes (text.getNumBytesAsUTF8());

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        replaced += juce::String::charToString (isCharacter (c) ? c : static_cast<juce::juce_wchar> (0xfffd));
    }

    return replaced;
}

std::unique_ptr<juce::XmlElement> parseXmlBytes (const void* data, size_t size, bool outerElementOnly)
{
    if (size > maximumDocumentSize)
        return nullptr;

    const auto decoded = decodeText (data, size);

    if (! decoded.has_value() || hasControlCharacters (*decoded))
        return nullptr;

    const auto text = withReferencesChecked (*decoded);

    if (! text.has_value() || hasDocumentTypeDeclaration (*text) || hasProcessingInstructionBeyondTheDeclaration (*text)
        || ! MarkupCheck (*text).isWithinTheLimits())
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

OutsideFileError readOutsideFile (const juce::File& file, juce::MemoryBlock& bytes)
{
    bytes.reset();
    const auto path = file.getFullPathName();

    if (path.isEmpty())
        return OutsideFileError::missing;

    // First by name, so that what is not a regular file is never opened at all.
    std::error_code error;
    const auto status = std::filesystem::status (std::filesystem::path (path.toStdString()), error);

    if (status.type() == std::filesystem::file_type::not_found)
        return OutsideFileError::missing;

    if (error)
        return OutsideFileError::unreadable;

    if (status.type() == std::filesystem::file_type::directory)
        return OutsideFileError::isFolder;

    if (status.type() != std::filesystem::file_type::regular)
        return OutsideFileError::notRegular;

#if JUCE_WINDOWS
    juce::FileInputStream stream (file);

    if (! stream.openedOk())
        return OutsideFileError::unreadable;

    if (stream.getTotalLength() > static_cast<juce::int64> (maximumDocumentSize))
        return OutsideFileError::tooLarge;

    const auto read = stream.readIntoMemoryBlock (bytes, static_cast<juce::int64> (maximumDocumentSize) + 1);

    if (read > maximumDocumentSize)
    {
        bytes.reset();
        return OutsideFileError::tooLarge;
    }

    return stream.getStatus().wasOk() ? OutsideFileError::none : OutsideFileError::unreadable;
#else
    // Opened without blocking: a pipe put in the file's place since would otherwise wait for a
    // writer for ever. Once open, the file itself is checked again.
    const auto descriptor = ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);

    if (descriptor < 0)
        return OutsideFileError::unreadable;

    const auto result = [descriptor, &bytes]
    {
        struct stat opened
        {
        };

        if (::fstat (descriptor, &opened) != 0)
            return OutsideFileError::unreadable;

        if (S_ISDIR (opened.st_mode))
            return OutsideFileError::isFolder;

        if (! S_ISREG (opened.st_mode))
            return OutsideFileError::notRegular;

        if (opened.st_size < 0 || static_cast<unsigned long long> (opened.st_size) > maximumDocumentSize)
            return OutsideFileError::tooLarge;

        // Read to its end rather than to its stated size: a file that grew since still counts whole.
        juce::MemoryOutputStream content (static_cast<size_t> (opened.st_size) + 1);
        char buffer[16384];

        for (;;)
        {
            const auto count = ::read (descriptor, buffer, sizeof (buffer));

            if (count == 0)
                break;

            if (count < 0 && errno == EINTR)
                continue;

            if (count < 0)
                return OutsideFileError::unreadable;

            if (content.getDataSize() + static_cast<size_t> (count) > maximumDocumentSize)
                return OutsideFileError::tooLarge;

            content.write (buffer, static_cast<size_t> (count));
        }

        bytes = content.getMemoryBlock();
        return OutsideFileError::none;
    }();

    ::close (descriptor);

    if (result != OutsideFileError::none)
        bytes.reset();

    return result;
#endif
}
} // namespace vantrel
