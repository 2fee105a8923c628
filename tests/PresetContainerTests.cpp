#include "presets/PresetContainer.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vantrel::presets;

namespace
{
// Tests use their own key, so that they say nothing about the build's phrase.
const juce::BlowFish& testCipher()
{
    static const juce::BlowFish cipher ("0123456789abcdef0123456789abcdef0123456789abcdef", presetCipherKeySize);
    return cipher;
}

juce::MemoryBlock bytesOf (const std::string& text) { return { text.data(), text.size() }; }

// Printable text of any length, different in every block so that ECB blocks differ too.
juce::MemoryBlock plaintextOfLength (size_t length)
{
    std::string text;

    for (size_t i = 0; i < length; ++i)
        text += static_cast<char> ('a' + (i * 7 + i / 8) % 26);

    return bytesOf (text);
}

juce::uint32 wordAt (const juce::MemoryBlock& block, size_t offset)
{
    return juce::ByteOrder::littleEndianInt (static_cast<const char*> (block.getData()) + offset);
}

juce::MemoryBlock bodyOf (const juce::MemoryBlock& container)
{
    return { static_cast<const char*> (container.getData()) + containerHeaderSize, container.getSize() - containerHeaderSize };
}

// A container assembled by hand around a body that is enciphered exactly as given, without any
// padding added, so that tests can present bodies the writer never makes.
juce::MemoryBlock containerAround (const juce::MemoryBlock& rawBody, juce::uint32 hash)
{
    auto body = rawBody;
    auto* bytes = static_cast<char*> (body.getData());

    for (size_t offset = 0; offset < body.getSize(); offset += 8)
    {
        auto left = juce::ByteOrder::littleEndianInt (bytes + offset);
        auto right = juce::ByteOrder::littleEndianInt (bytes + offset + 4);
        testCipher().encrypt (left, right);
        left = juce::ByteOrder::swapIfBigEndian (left);
        right = juce::ByteOrder::swapIfBigEndian (right);
        std::memcpy (bytes + offset, &left, 4);
        std::memcpy (bytes + offset + 4, &right, 4);
    }

    const auto version = juce::ByteOrder::swapIfBigEndian (containerVersion);
    const auto storedHash = juce::ByteOrder::swapIfBigEndian (hash);
    juce::MemoryBlock container ("VTSPRE2", 8);
    container.append (&version, 4);
    container.append (&storedHash, 4);
    container.append (body.getData(), body.getSize());
    return container;
}
} // namespace

TEST (Fnv1a, MatchesThePublishedTestVectors)
{
    struct Case
    {
        std::string input;
        juce::uint32 hash;
    };

    const Case cases[] = {
        { "", 0x811c9dc5u },
        { "a", 0xe40c292cu },
        { "foobar", 0xbf9cf968u },
        { std::string ("\0", 1), 0x050c5d1fu },
    };

    for (const auto& c : cases)
        EXPECT_EQ (fnv1a32 (c.input.data(), c.input.size()), c.hash) << "'" << c.input << "'";
}

TEST (PresetContainer, HeaderLayoutAndPaddedLength)
{
    // Around the block boundaries: a plaintext that fills its last block gains a whole block of 8s.
    for (const size_t length : { 1u, 7u, 8u, 9u, 15u, 16u, 17u, 1000u, 1024u })
    {
        SCOPED_TRACE ("plaintext of " + std::to_string (length) + " bytes");
        const auto plaintext = plaintextOfLength (length);
        const auto container = createPresetContainer (plaintext, testCipher());
        const auto* bytes = static_cast<const juce::uint8*> (container.getData());
        const auto padding = 8 - length % 8;

        EXPECT_EQ (std::memcmp (bytes, "VTSPRE2", 7), 0);
        EXPECT_EQ (bytes[7], 0);
        EXPECT_EQ (bytes[8], 2);
        EXPECT_EQ (wordAt (container, 8), 2u);
        EXPECT_EQ (wordAt (container, 12), fnv1a32 (plaintext.getData(), plaintext.getSize()));
        EXPECT_EQ (container.getSize(), 16 + length + padding);
        EXPECT_EQ (container.getSize() % 8, 0u);

        // The body is PKCS #5 padding and Blowfish ECB as juce::BlowFish applies them to a
        // MemoryBlock, and deciphers back to the plaintext followed by `padding` bytes of that value.
        auto expectedBody = plaintext;
        testCipher().encrypt (expectedBody);
        EXPECT_TRUE (bodyOf (container) == expectedBody);

        auto deciphered = bodyOf (container);
        testCipher().decrypt (deciphered.getData(), deciphered.getSize());
        EXPECT_EQ (std::memcmp (deciphered.getData(), plaintext.getData(), length), 0);

        for (size_t i = length; i < length + padding; ++i)
            EXPECT_EQ (deciphered[i], static_cast<char> (padding)) << "byte " << i;
    }
}

TEST (PresetContainer, OpensWhatItCreates)
{
    for (const size_t length : { 1u, 8u, 23u, 4096u })
    {
        const auto plaintext = plaintextOfLength (length);
        const auto opened = openPresetContainer (createPresetContainer (plaintext, testCipher()), testCipher());
        ASSERT_TRUE (opened.has_value()) << length;
        EXPECT_TRUE (*opened == plaintext) << length;
    }

    // The build's own phrase keys the default cipher, and only it opens those containers.
    const auto plaintext = plaintextOfLength (100);
    const auto withBuildKey = createPresetContainer (plaintext);
    EXPECT_TRUE (openPresetContainer (withBuildKey) == plaintext);
    EXPECT_FALSE (openPresetContainer (withBuildKey, testCipher()).has_value());
}

TEST (PresetContainer, RejectsContainersThatDoNotVerify)
{
    // 45 bytes: the last block holds plaintext as well as padding.
    const auto good = createPresetContainer (plaintextOfLength (45), testCipher());
    ASSERT_TRUE (openPresetContainer (good, testCipher()).has_value());

    struct Case
    {
        const char* name;
        std::function<void (juce::MemoryBlock&)> spoil;
    };

    const auto flipByte = [] (size_t offset) { return [offset] (juce::MemoryBlock& bytes) { bytes[offset] ^= 0x01; }; };

    const Case cases[] = {
        { "FirstCiphertextByte", flipByte (16) },
        { "MiddleCiphertextByte", flipByte (35) },
        { "LastCiphertextByte", flipByte (good.getSize() - 1) },
        { "Magic", flipByte (3) },
        { "Terminator", flipByte (7) },
        { "VersionOne", [] (juce::MemoryBlock& bytes) { bytes[8] = 1; } },
        { "VersionThree", [] (juce::MemoryBlock& bytes) { bytes[8] = 3; } },
        { "VersionHighByte", flipByte (11) },
        { "Hash", flipByte (12) },
        { "LengthNotAMultipleOfEight", [] (juce::MemoryBlock& bytes) { bytes.append ("x", 1); } },
        { "LastBlockMissing", [] (juce::MemoryBlock& bytes) { bytes.setSize (bytes.getSize() - 8); } },
        { "HeaderOnly", [] (juce::MemoryBlock& bytes) { bytes.setSize (16); } },
        { "Empty", [] (juce::MemoryBlock& bytes) { bytes.reset(); } },
    };

    for (const auto& c : cases)
    {
        auto bytes = good;
        c.spoil (bytes);
        EXPECT_FALSE (openPresetContainer (bytes, testCipher()).has_value()) << c.name;
    }
}

TEST (PresetContainer, ShapeIsTheHeaderAndALengthInWholeBlocks)
{
    const auto good = createPresetContainer (plaintextOfLength (20), testCipher());
    EXPECT_TRUE (hasPresetContainerShape (good));

    // A valid header on a length that is not a multiple of 8 is not a container: readers take
    // such a file as text.
    auto oddLength = good;
    oddLength.append ("\n", 1);
    EXPECT_FALSE (hasPresetContainerShape (oddLength));

    // The shape says nothing about the body: another key's container still has it.
    EXPECT_TRUE (hasPresetContainerShape (createPresetContainer (plaintextOfLength (20))));
}

TEST (PresetContainer, PaddingThatIsNotValidStaysOnTheBody)
{
    // Bodies enciphered without the writer's padding. When their last bytes are not valid PKCS #5
    // padding the whole block is the plaintext, and its hash decides; valid padding is removed.
    struct Case
    {
        const char* name;
        std::string body;
        size_t expectedLength;
    };

    const Case cases[] = {
        { "LastByteZero", std::string ("fourteen bytes\0\0", 16), 16 },
        { "LastByteAboveEight", "sixteen bytes!!\x09", 16 },
        { "PaddingBytesDiffer", "sixteen bytes\x02\x01\x03", 16 },
        { "ValidPaddingOfTwo", "sixteen bytes!\x02\x02", 14 },
        { "WholeBlockOfPadding", std::string ("8 bytes!") + std::string (8, '\x08'), 8 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto body = bytesOf (c.body);
        const auto container = containerAround (body, fnv1a32 (body.getData(), c.expectedLength));
        const auto opened = openPresetContainer (container, testCipher());
        ASSERT_TRUE (opened.has_value());
        EXPECT_EQ (opened->getSize(), c.expectedLength);
        EXPECT_EQ (std::memcmp (opened->getData(), c.body.data(), c.expectedLength), 0);
    }

    // A body that is nothing but padding leaves an empty plaintext, which no preset has.
    const auto onlyPadding = bytesOf (std::string (8, '\x08'));
    EXPECT_FALSE (openPresetContainer (containerAround (onlyPadding, fnv1a32 (nullptr, 0)), testCipher()).has_value());
}
