#pragma once

#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <cstdint>
#include <vector>

namespace vantrel
{
// The spectrum analyser's sample feed: the mono mix of the post-equaliser signal, handed from the
// audio thread (the one writer) to the editor's analyser (the one reader) through a ring of
// 32768 samples, at most 32767 of them waiting. The writer never overwrites unread samples: when
// the reader falls behind, new samples are dropped, and of a block that does not fit, its newest
// samples are the ones kept.
//
// Preparation and release (on a host thread of their own) empty the feed by asking the reader to
// skip everything written so far, so that neither end of the ring ever moves under the other.
// JUCE's AbstractFifo cannot say "everything written so far", hence the counters of our own.
class AnalyserFeed
{
public:
    static constexpr int capacity = 32768;

    // Editor (any thread): the feed runs only while the analyser shows, and costs nothing otherwise.
    void setActive (bool shouldBeActive) noexcept { active.store (shouldBeActive); }
    bool isActive() const noexcept { return active.load(); }

    // Audio thread: appends the average of the first one or two channels of the block.
    void push (const juce::dsp::AudioBlock<const double>& block) noexcept
    {
        beginBlock (static_cast<int> (block.getNumSamples()));
        pushPiece (block);
    }

    // Audio thread, for a block that comes in pieces: what fits of the block is decided at its
    // start, its newest samples; the pieces then give them as they come.
    void beginBlock (int numSamples) noexcept;
    void pushPiece (const juce::dsp::AudioBlock<const double>& piece) noexcept;

    // Any thread, while no block is being pushed: everything written so far is dropped unread.
    void requestReset() noexcept { skipUntil.store (written.load()); }

    // Reader: copies the newest samples waiting, at most maxSamples of them, into destination and
    // drops the older ones. Returns the number copied.
    int readNewest (float* destination, int maxSamples) noexcept;

    // Reader: the samples waiting (after any reset asked for).
    int getNumReady() const noexcept;

private:
    std::uint64_t firstUnread (std::uint64_t end) const noexcept;

    std::vector<float> samples = std::vector<float> (static_cast<size_t> (capacity), 0.0f);
    std::atomic<std::uint64_t> written { 0 };   // samples ever written: moved by the writer only
    std::atomic<std::uint64_t> read { 0 };      // samples ever read or skipped: moved by the reader only
    std::atomic<std::uint64_t> skipUntil { 0 }; // the reader skips up to here
    std::atomic<bool> active { false };

    // The block being pushed (audio thread): whether it is fed, and how many of its samples are
    // still to be dropped before the ones that fit.
    bool feedingBlock = false;
    size_t toDrop = 0;
};
} // namespace vantrel
