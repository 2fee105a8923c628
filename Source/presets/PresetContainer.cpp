#include "PresetContainer.h"

// Generated at configure time from the build setting; see cmake/PresetCipherKey.cmake.
#include "PresetCipherKey.h"

#include <cstring>

namespace vantrel::presets
{
namespace
{
static_assert (sizeof (presetCipherKey) == presetCipherKeySize, "the preset phrase must be 48 bytes");
static_assert (sizeof (containerMagic) == 8, "the magic and its terminator fill the first 8 bytes");

constexpr size_t versionOffset = 8;
constexpr size_t hashOffset = 12;

juce::uint32 readLittleEndian (const void* bytes) noexcept { return juce::ByteOrder::littleEndianInt (bytes); }

void writeLittleEndian (void* destination, juce::uint32 value) noexcept
{
    const auto stored = juce::ByteOrder::swapIfBigEndian (value);
    std::memcpy (destination, &stored, sizeof (stored));
}

void appendLittleEndian (juce::MemoryBlock& block, juce::uint32 value)
{
    char bytes[sizeof (value)];
    writeLittleEndian (bytes, value);
    block.append (bytes, sizeof (bytes));
}

// ECB: each 8-byte block on its own, in place. The byte order of the two halves is fixed here
// rather than left to the machine, so that a preset reads the same everywhere.
template <typename Operation>
void applyToBlocks (juce::MemoryBlock& data, Operation&& operation)
{
    auto* bytes = static_cast<juce::uint8*> (data.getData());

    for (size_t offset = 0; offset + cipherBlockSize <= data.getSize(); offset += cipherBlockSize)
    {
        auto left = readLittleEndian (bytes + offset);
        auto right = readLittleEndian (bytes + offset + 4);
        operation (left, right);
        writeLittleEndian (bytes + offset, left);
        writeLittleEndian (bytes + offset + 4, right);
    }
}

// PKCS #5 (RFC 2898, 6.1.1): p bytes of value p, p from 1 to 8, so that a whole block of eights
// follows a plaintext that already fills its last block.
void addPadding (juce::MemoryBlock& data)
{
    const auto size = data.getSize();
    const auto padding = cipherBlockSize - size % cipherBlockSize;
    data.setSize (size + padding);
    std::memset (static_cast<char*> (data.getData()) + size, static_cast<int> (padding), padding);
}

// The length before the padding, or the whole length when the padding is not valid.
size_t lengthWithoutPadding (const juce::MemoryBlock& data) noexcept
{
    const auto size = data.getSize();

    if (size == 0)
        return 0;

    const auto* bytes = static_cast<const juce::uint8*> (data.getData());
    const size_t padding = bytes[size - 1];

    if (padding == 0 || padding > cipherBlockSize || padding > size)
        return size;

    for (auto i = size - padding; i < size; ++i)
        if (bytes[i] != padding)
            return size;

    return size - padding;
}
} // namespace

juce::uint32 fnv1a32 (const void* data, size_t numBytes) noexcept
{
    juce::uint32 hash = 2166136261u;
    const auto* bytes = static_cast<const juce::uint8*> (data);

    for (size_t i = 0; i < numBytes; ++i)
    {
        hash ^= bytes[i];
        hash *= 16777619u;
    }

    return hash;
}

const juce::BlowFish& presetCipher()
{
    // The key schedule is the costly part of Blowfish: build it once.
    static const juce::BlowFish cipher (presetCipherKey, presetCipherKeySize);
    return cipher;
}

juce::MemoryBlock createPresetContainer (const juce::MemoryBlock& plaintext, const juce::BlowFish& cipher)
{
    auto body = plaintext;
    addPadding (body);
    applyToBlocks (body, [&cipher] (juce::uint32& left, juce::uint32& right) { cipher.encrypt (left, right); });

    juce::MemoryBlock container (containerMagic, sizeof (containerMagic));
    appendLittleEndian (container, containerVersion);
    appendLittleEndian (container, fnv1a32 (plaintext.getData(), plaintext.getSize()));
    container.append (body.getData(), body.getSize());
    return container;
}

bool hasPresetContainerShape (const juce::MemoryBlock& bytes) noexcept
{
    const auto* data = static_cast<const char*> (bytes.getData());

    return bytes.getSize() > containerHeaderSize && bytes.getSize() % cipherBlockSize == 0
           && std::memcmp (data, containerMagic, sizeof (containerMagic)) == 0
           && readLittleEndian (data + versionOffset) == containerVersion;
}

std::optional<juce::MemoryBlock> openPresetContainer (const juce::MemoryBlock& bytes, const juce::BlowFish& cipher)
{
    if (! hasPresetContainerShape (bytes))
        return std::nullopt;

    const auto* data = static_cast<const char*> (bytes.getData());
    juce::MemoryBlock body (data + containerHeaderSize, bytes.getSize() - containerHeaderSize);
    applyToBlocks (body, [&cipher] (juce::uint32& left, juce::uint32& right) { cipher.decrypt (left, right); });
    body.setSize (lengthWithoutPadding (body));

    if (body.isEmpty() || fnv1a32 (body.getData(), body.getSize()) != readLittleEndian (data + hashOffset))
        return std::nullopt;

    return body;
}
} // namespace vantrel::presets
