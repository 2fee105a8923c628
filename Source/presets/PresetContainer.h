#pragma once

#include <juce_core/juce_core.h>
#include <juce_cryptography/juce_cryptography.h>

#include <optional>

// The binary container of a preset file: a 16-byte header and the enciphered preset document.
//
//   offset  size  content
//        0     7  "VTSPRE2"
//        7     1  0
//        8     4  format version, 2
//       12     4  32-bit FNV-1a hash of the plaintext (before padding)
//       16     n  the plaintext with PKCS #5 padding, Blowfish ECB; n is a positive multiple of 8
//
// Integers are little-endian, and so are the two 32-bit halves of every cipher block, as
// juce::BlowFish reads a MemoryBlock on the machines the plug-in ships for. Bytes in, bytes out:
// no files and no GUI, so that every rule can be checked on bytes.
namespace vantrel::presets
{
inline constexpr char containerMagic[] = "VTSPRE2"; // with its terminating zero, the first 8 bytes
inline constexpr juce::uint32 containerVersion = 2;
inline constexpr size_t containerHeaderSize = 16;
inline constexpr size_t cipherBlockSize = 8;
inline constexpr int presetCipherKeySize = 48;

// The standard 32-bit FNV-1a: offset basis 2166136261, prime 16777619, one step per byte.
juce::uint32 fnv1a32 (const void* data, size_t numBytes) noexcept;

// Blowfish keyed with the build's 48-byte preset phrase (the build setting VANTREL_PRESET_CIPHER_KEY).
const juce::BlowFish& presetCipher();

// The container bytes for a plaintext.
juce::MemoryBlock createPresetContainer (const juce::MemoryBlock& plaintext, const juce::BlowFish& cipher = presetCipher());

// Whether the bytes are shaped like a container: longer than the header, the magic with its zero,
// version 2 and a length that is a multiple of 8. Readers open only such bytes as a container and
// read anything else as plain text.
bool hasPresetContainerShape (const juce::MemoryBlock& bytes) noexcept;

// The plaintext of a container that verifies: the right shape, a body that is not empty once its
// padding is removed, and the hash in the header. Padding that is not valid PKCS #5 is left on the
// body rather than rejected; the hash then decides.
std::optional<juce::MemoryBlock> openPresetContainer (const juce::MemoryBlock& bytes,
                                                      const juce::BlowFish& cipher = presetCipher());
} // namespace vantrel::presets
