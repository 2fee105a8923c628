#include "dsp/AnalyserFeed.h"

#include <algorithm>

namespace vantrel
{
void AnalyserFeed::beginBlock (int numSamples) noexcept
{
    feedingBlock = active.load();

    if (! feedingBlock)
        return;

    // The reader only ever makes more room, so what fits now still fits when the piece comes.
    const auto waiting = static_cast<int> (written.load (std::memory_order_relaxed) - read.load (std::memory_order_acquire));
    const auto room = capacity - 1 - waiting;
    toDrop = static_cast<size_t> (std::max (0, numSamples - room));
}

void AnalyserFeed::pushPiece (const juce::dsp::AudioBlock<const double>& piece) noexcept
{
    const auto numChannels = std::min<size_t> (piece.getNumChannels(), 2);
    const auto length = piece.getNumSamples();

    if (! feedingBlock || numChannels == 0)
        return;

    // When a block does not fit, its newest samples are the ones kept.
    const auto first = std::min (toDrop, length);
    toDrop -= first;

    if (first == length)
        return;

    const auto end = written.load (std::memory_order_relaxed);
    const auto scale = 1.0 / static_cast<double> (numChannels);

    for (size_t i = first; i < length; ++i)
    {
        double sum = 0.0;

        for (size_t channel = 0; channel < numChannels; ++channel)
            sum += piece.getSample (static_cast<int> (channel), static_cast<int> (i));

        samples[static_cast<size_t> ((end + (i - first)) % capacity)] = static_cast<float> (sum * scale);
    }

    written.store (end + (length - first), std::memory_order_release);
}

std::uint64_t AnalyserFeed::firstUnread (std::uint64_t end) const noexcept
{
    return std::max (read.load (std::memory_order_relaxed), std::min (skipUntil.load(), end));
}

int AnalyserFeed::readNewest (float* destination, int maxSamples) noexcept
{
    const auto end = written.load (std::memory_order_acquire);
    auto start = firstUnread (end);

    // After a stall only the newest samples matter; the older ones are dropped unread.
    if (end - start > static_cast<std::uint64_t> (std::max (maxSamples, 0)))
        start = end - static_cast<std::uint64_t> (std::max (maxSamples, 0));

    for (auto position = start; position < end; ++position)
        *destination++ = samples[static_cast<size_t> (position % capacity)];

    read.store (end, std::memory_order_release);
    return static_cast<int> (end - start);
}

int AnalyserFeed::getNumReady() const noexcept
{
    const auto end = written.load (std::memory_order_acquire);
    return static_cast<int> (end - firstUnread (end));
}
} // namespace vantrel
