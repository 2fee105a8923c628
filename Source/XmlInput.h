#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Reading XML that comes from outside the plug-in: preset files, the preset library and the state
// a host project hands back. Such bytes may be anything, so they are checked before the framework
// parses them:
//  - a document is at most maximumDocumentSize bytes, and its elements nest at most
//    maximumNestingDepth deep: the framework parses, copies and destroys a document recursively, so
//    a deep one overflows the stack of the thread reading it (a host's may be small). The nesting is
//    counted without recursion, over markup the plug-in itself writes: a start tag with a space
//    after its "<", or a "<" inside an attribute value, is refused rather than counted;
//  - the tags and attributes use at most maximumDistinctNames different names: the framework keeps
//    every such name in one global sorted pool, into which each new name is inserted, so a document
//    with tens of thousands of distinct names takes many seconds to read (and the pool never
//    shrinks);
//  - the text must be well-formed UTF-8 (or UTF-16 with a byte-order mark); the framework's UTF-8
//    reader trusts every lead byte and would read past the end of a malformed string;
//  - control characters other than tab, line feed and carriage return are refused, as XML has
//    them: the parser can run past the end of a document that breaks off among them;
//  - so is one with an incomplete character or entity reference ("&#x" at the end, say), which the
//    parser steps past; a complete numeric reference to what is no character (a surrogate, or a
//    value beyond U+10FFFF, as the framework writes for a file name whose bytes are not UTF-8) is
//    read as U+FFFD rather than refusing the whole document;
//  - a document that carries a DTD is refused: the parser expands its entities without bound, and
//    none of the plug-in's own files has one;
//  - so is one with a processing instruction beyond the leading XML declaration: followed by text
//    inside an element, one sends the parser into an endless loop;
//  - no file stands behind the document, so nothing it names is ever opened.
namespace vantrel
{
// The largest outside document read, in bytes. The plug-in's own are a few kilobytes.
inline constexpr size_t maximumDocumentSize = size_t (1) << 20;

// The deepest nesting of elements read. The plug-in's own documents are three levels deep.
inline constexpr int maximumNestingDepth = 64;

// The most different tag and attribute names a document may use. The plug-in's own use fewer than ten.
inline constexpr size_t maximumDistinctNames = 256;

// The document in a file's bytes, or null (see above). The bytes are read as a file is read: a
// UTF-16 or UTF-8 byte-order mark is honoured, and the text ends at the first zero. With
// outerElementOnly, only the outer element's tag and attributes are read.
std::unique_ptr<juce::XmlElement> parseXmlBytes (const void* data, size_t size, bool outerElementOnly = false);
std::unique_ptr<juce::XmlElement> parseXmlBytes (const juce::MemoryBlock& bytes, bool outerElementOnly = false);

// The document in a host state written by juce::AudioProcessor::copyXmlToBinary (a magic number,
// the text's length, the text), or null.
std::unique_ptr<juce::XmlElement> readStateXml (const void* data, int sizeInBytes);

// Whether the framework writes `text` into a document as something parseXmlBytes reads back as the
// same text. Not so for a string made from bytes that are not UTF-8 (a file name on Linux may be
// any bytes): they decode to surrogates or to values beyond U+10FFFF, which the framework writes as
// references to no character.
bool canBeWrittenToXml (const juce::String& text);

// The text with every character that cannot be written into a document replaced by U+FFFD.
juce::String withUnwritableCharactersReplaced (const juce::String& text);

enum class OutsideFileError
{
    none,
    missing,    // nothing at the path (or an empty path), or a link that leads nowhere
    isFolder,   // a folder, or a link to one
    notRegular, // a device, a pipe or a socket, or a link to one: never opened
    tooLarge,   // more than maximumDocumentSize bytes
    unreadable, // could not be opened or read whole
};

// The bytes of an outside file, read as a document from outside is: only a regular file (links are
// followed to their target) is ever opened, so a device is not read until memory runs out and a
// named pipe does not block for ever, and a file larger than maximumDocumentSize is refused
// rather than read. The file is opened without blocking and checked again once open, in case it
// was replaced in between.
OutsideFileError readOutsideFile (const juce::File& file, juce::MemoryBlock& bytes);
} // namespace vantrel
