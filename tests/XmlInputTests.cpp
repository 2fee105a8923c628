#include "TestHelpers.h"
#include "XmlInput.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cstring>
#include <functional>
#include <string>

using testing_helpers::nestedElements;
using testing_helpers::runOnSmallStack;
using vantrel::maximumDocumentSize;
using vantrel::maximumNestingDepth;
using vantrel::parseXmlBytes;
using vantrel::readStateXml;

namespace
{
std::unique_ptr<juce::XmlElement> parse (const std::string& bytes) { return parseXmlBytes (bytes.data(), bytes.size()); }

// A host state as juce::AudioProcessor::copyXmlToBinary writes it, with the length field given.
std::string stateBytes (const std::string& text, juce::uint32 lengthField)
{
    std::string bytes (8, '\0');
    const juce::uint32 header[] = { juce::ByteOrder::swapIfBigEndian (juce::uint32 (0x21324356)),
                                    juce::ByteOrder::swapIfBigEndian (lengthField) };
    std::memcpy (bytes.data(), header, 8);
    return bytes + text + '\0';
}
} // namespace

TEST (XmlInput, ReadsOnlyWellFormedTextWithoutADtd)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        bool parses;
    };

    const std::string doc = "<A b=\"\xc3\xa9\xe2\x88\x9e\xf0\x9f\x8e\x9b\"/>";

    const Case cases[] = {
        { "Plain", doc, true },
        { "Utf8ByteOrderMark", "\xef\xbb\xbf" + doc, true },
        { "Utf16LittleEndian", std::string ("\xff\xfe<\0A\0/\0>\0", 10), true },
        { "Utf16BigEndian", std::string ("\xfe\xff\0<\0A\0/\0>", 10), true },
        { "EndsAtTheFirstZero", doc + std::string ("\0\xff", 2), true },
        { "StrayContinuationByte", "<A b=\"\x80\"/>", false },
        { "LeadByteCutShortByTheEnd", "<A/>\xf0\x9f", false },
        { "LeadByteCutShortByAZero", std::string ("<A/>\xe2\0\x88", 7), false },
        { "LeadByteWithoutContinuation", "<A b=\"\xc3x\"/>", false },
        { "ByteNeverInUtf8", "<A b=\"\xff\"/>", false },
        { "OverlongForm", "<A b=\"\xc1\xbf\xe0\x80\x80\"/>", false },
        { "ControlCharacter", "<A b=\"\x11\"/>", false },
        { "TabsAndLineEnds", "<A\tb=\"1\"\r\n/>", true },
        { "References", "<A b=\"&amp;&lt;&#233;&#x1F39B;\"/>", true },
        { "NumericReferenceCutShort", "<A>&#x", false },
        { "NumericReferenceWithoutEnd", "<A>&#12 </A>", false },
        { "ReferenceToZero", "<A>&#0;</A>", false },
        { "NamedReferenceWithoutEnd", "<A>&amp</A>", false },
        { "Surrogate", "<A b=\"\xed\xa0\x80\"/>", false },
        { "BeyondTheLastCodePoint", "<A b=\"\xf4\x90\x80\x80\"/>", false },
        { "InternalDtd", "<!DOCTYPE A [<!ENTITY e \"&e;&e;\">]><A b=\"&e;\"/>", false },
        { "ExternalDtdInLowerCase", "<!doctype A SYSTEM \"/dev/zero\"><A/>", false },
        { "Declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + doc, true },
        { "InstructionFollowedByText", "<?xml version=\"1.0\"?><A><?x?>t</A>", false },
        { "InstructionWithoutDeclaration", "<A><?x y?></A>", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (parse (c.bytes) != nullptr, c.parses) << c.name;

    const auto element = parse (doc);
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getStringAttribute ("b"), juce::String (juce::CharPointer_UTF8 ("\xc3\xa9\xe2\x88\x9e\xf0\x9f\x8e\x9b")));
}

// The framework writes a string decoded from bytes that are not UTF-8 (a file name on Linux may be
// any bytes) with references to surrogates or to values beyond U+10FFFF. Such a reference reads as
// U+FFFD, so that the rest of the document is not lost; one that is not complete is still refused.
TEST (XmlInput, ReadsAReferenceToNoCharacterAsTheReplacementCharacter)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* expected; // the attribute's text as UTF-8; nullptr when the document is refused
    };

    const Case cases[] = {
        { "Surrogate", "<A b=\"x&#55296;y\"/>", "x\xef\xbf\xbdy" },
        { "LastSurrogateInHex", "<A b=\"&#xDFFF;\"/>", "\xef\xbf\xbd" },
        { "BeyondTheLastCodePoint", "<A b=\"&#1114112;\"/>", "\xef\xbf\xbd" },
        { "SevenHexDigits", "<A b=\"&#xFFFFFFF;&amp;&#233;\"/>", "\xef\xbf\xbd&\xc3\xa9" },
        { "Several", "<A b=\"&#55296;-&#56320;-&#x10FFFF;\"/>", "\xef\xbf\xbd-\xef\xbf\xbd-\xf4\x8f\xbf\xbf" },
        { "EightDigits", "<A b=\"&#11141120;\"/>", nullptr },
        { "CutShort", "<A b=\"&#55296\"/>", nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto element = parse (c.bytes);
        ASSERT_EQ (element != nullptr, c.expected != nullptr);

        if (element != nullptr)
        {
            EXPECT_EQ (element->getStringAttribute ("b"), juce::String (juce::CharPointer_UTF8 (c.expected)));
        }
    }

    // As the framework writes such a string.
    juce::XmlElement written ("A");
    written.setAttribute ("b", juce::String (juce::CharPointer_UTF8 ("Vocal \xed\xa0\x80 \xf4\x90\x80\x80")));
    EXPECT_FALSE (vantrel::canBeWrittenToXml (written.getStringAttribute ("b")));
    const auto text = written.toString().toStdString();
    const auto read = parse (text);
    ASSERT_NE (read, nullptr) << text;
    EXPECT_EQ (read->getStringAttribute ("b"), juce::String (juce::CharPointer_UTF8 ("Vocal \xef\xbf\xbd \xef\xbf\xbd")));
    EXPECT_EQ (vantrel::withUnwritableCharactersReplaced (written.getStringAttribute ("b")), read->getStringAttribute ("b"));
}

TEST (XmlInput, ReadsHostStatesAsTheFrameworkWritesThem)
{
    juce::XmlElement state ("PARAMETERS");
    state.setAttribute ("x", 1);
    juce::MemoryBlock written;
    juce::AudioProcessor::copyXmlToBinary (state, written);

    const auto read = readStateXml (written.getData(), static_cast<int> (written.getSize()));
    ASSERT_NE (read, nullptr);
    EXPECT_TRUE (read->isEquivalentTo (&state, false));

    const std::string text = "<PARAMETERS x=\"1\"/>";
    const auto length = static_cast<juce::uint32> (text.size());

    struct Case
    {
        const char* name;
        std::string bytes;
        bool reads;
    };

    const Case cases[] = {
        { "LengthBeyondTheData", stateBytes (text, 1u << 20), true },
        { "ZeroLength", stateBytes (text, 0), false },
        { "NegativeLength", stateBytes (text, 0x80000000u), false },
        { "OtherMagic", "XXXX" + stateBytes (text, length).substr (4), false },
        { "HeaderOnly", stateBytes ("", 0).substr (0, 8), false },
        { "MalformedText", stateBytes ("<PARAMETERS x=\"\xf0\"/>", length), false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (readStateXml (c.bytes.data(), static_cast<int> (c.bytes.size())) != nullptr, c.reads) << c.name;

    EXPECT_EQ (readStateXml (nullptr, 0), nullptr);
}

// The framework parses, copies and destroys a document recursively, one call per level: a document
// nested some thousands of levels deep overflows the stack of a host's thread, and the plug-in must
// refuse it before the framework sees it.
TEST (XmlInput, RefusesNestingDeeperThanTheLimit)
{
    const auto repeated = [] (const std::string& text, int times)
    {
        std::string result;

        for (int i = 0; i < times; ++i)
            result += text;

        return result;
    };

    const auto nested = [] (int depth) { return nestedElements (depth).toStdString(); };
    const auto deepest = maximumNestingDepth;

    struct Case
    {
        const char* name;
        std::string bytes;
        bool parses;
    };

    const Case cases[] = {
        { "AtTheLimit", nested (deepest), true },
        { "OneLevelBeyond", nested (deepest + 1), false },
        { "ThirtyThousandLevels", nested (30000), false },
        { "DeepInsideAPreset", "<DUNMARLE_PRESET><PARAMETERS>" + nested (30000) + "</PARAMETERS></DUNMARLE_PRESET>", false },
        { "DeepAfterADeclarationAndComment", "<?xml version=\"1.0\"?>\n<!-- c -->\n" + nested (deepest + 1), false },
        { "DeepButCutShort", repeated ("<a>", 30000), false },
        { "DeepWithAttributes", repeated ("<a b=\"1\" c='>'>", deepest + 1) + repeated ("</a>", deepest + 1), false },
        // Siblings do not nest, however many there are, nor does markup that is not an element.
        { "WideAtTheLimit", "<a>" + repeated ("<b x=\"/>\"/>", 20000) + nested (deepest - 1) + "</a>", true },
        { "TagsInsideAttributeValuesAndText", "<a x=\"&lt;b&gt;\" y='>'>" + repeated ("&lt;b&gt;", 100) + " > </a>", true },
        { "TagsInsideComments", "<a><!--" + repeated ("<b>", 100) + "-->" + nested (deepest - 1) + "</a>", true },
        { "TagsInsideCharacterData", "<a><![CDATA[" + repeated ("<b>", 100) + "]]>" + nested (deepest - 1) + "</a>", true },
        // Markup whose nesting the check does not follow is not read either; the plug-in never
        // writes it.
        { "SpaceBeforeTheTagName", "<a>< b/></a>", false },
        { "LessThanInAnAttribute", "<a b=\"<\"/>", false },
        { "CloseTagWithoutAnOpenOne", "</a><a/>", false },
        { "TextBeforeTheRoot", "text<a/>", false },
    };

    // A host may restore a project on a thread with a small stack.
    runOnSmallStack (
        [&cases]
        {
            for (const auto& c : cases)
            {
                EXPECT_EQ (parseXmlBytes (c.bytes.data(), c.bytes.size()) != nullptr, c.parses) << c.name;
                EXPECT_EQ (parseXmlBytes (c.bytes.data(), c.bytes.size(), true) != nullptr, c.parses) << c.name;
            }
        });

    // The framework reads only the root up to its end; what follows it is not nested in it.
    EXPECT_NE (parse ("<a/>" + repeated ("<b>", 30000)), nullptr);
}

// The framework keeps every tag and attribute name in one global sorted pool, inserting each new one:
// a document of tens of thousands of distinct names (well under the size limit) takes seconds to read.
TEST (XmlInput, RefusesMoreDistinctNamesThanTheLimit)
{
    const auto limit = static_cast<int> (vantrel::maximumDistinctNames);

    // `count` names, "n0", "n1", ..., written by `write`.
    const auto numbered = [] (int count, const std::function<std::string (const std::string&)>& write)
    {
        std::string result;

        for (int i = 0; i < count; ++i)
            result += write ("n" + std::to_string (i));

        return result;
    };

    const auto attribute = [] (const std::string& name) { return " " + name + "=\"0\""; };
    const auto element = [] (const std::string& name) { return "<" + name + "/>"; };

    struct Case
    {
        const char* name;
        std::string bytes;
        bool parses;
    };

    // The root's name is one of the names.
    const Case cases[] = {
        { "AttributesAtTheLimit", "<a" + numbered (limit - 1, attribute) + "/>", true },
        { "AttributesBeyondTheLimit", "<a" + numbered (limit, attribute) + "/>", false },
        { "ElementsBeyondTheLimit", "<a>" + numbered (limit, element) + "</a>", false },
        { "SpreadOverManyElements",
          "<a>" + numbered (limit, [&] (const std::string& n) { return "<b" + attribute (n) + "/>"; }) + "</a>", false },
        { "FortyThousandAttributes", "<a" + numbered (40000, attribute) + "/>", false },
        // Repeated names count once, however often they occur.
        { "ManyElementsFewNames",
          "<a>" + numbered (20000, [] (const std::string& n) { return "<PARAM id=\"" + n + "\" value=\"1\"/>"; }) + "</a>",
          true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (parse (c.bytes) != nullptr, c.parses) << c.name;
}

TEST (XmlInput, RefusesDocumentsLargerThanTheLimit)
{
    // Padded with spaces inside the root's start tag, so that only the size differs.
    const auto document = [] (size_t size)
    {
        std::string text = "<A b=\"1\"/>";
        text.insert (2, size - text.size(), ' ');
        return text;
    };

    EXPECT_NE (parse (document (maximumDocumentSize)), nullptr);
    EXPECT_EQ (parse (document (maximumDocumentSize + 1)), nullptr);

    // A host state counts its text, not the header around it.
    for (const auto size : { maximumDocumentSize, maximumDocumentSize + 1 })
    {
        const auto state = stateBytes (document (size), static_cast<juce::uint32> (size));
        EXPECT_EQ (readStateXml (state.data(), static_cast<int> (state.size())) != nullptr, size <= maximumDocumentSize) << size;
    }
}
