#include "dsp/AnalyserFeed.h"

#include <algorithm>

namespace vantrel
{
void AnalyserFeed::push (const juce::dsp::AudioBlock<const double>& block) noexcept
{
    if (! active.load())
        return;

    const auto available = static_cast<int> (block.getNumSamples());
    const auto numChannels = static_cast<int> (std::min<size_t> (block.getNumChannels(), 2));
    const auto end = written.load (std::memory_order_relaxed);
    const auto waiting = static_cast<int> (end - read.load (std::memory_order_acquire));
    const auto count = std::min (available, capacity - 1 - waiting);

    if (numChannels <= 0 || count <= 0)
        return;

    // When a block does not fit, its newest samples are the ones kept.
    const auto first = static_cast<size_t> (available - count);
    const auto scale = 1.0 / numChannels;

    for (size_t i = 0; i < static_cast<size_t> (count); ++i)
    {
        double sum = 0.0;

        for (size_t channel = 0; channel < static_cast<size_t> (numChannels); ++channel)
            sum += block.getSample (static_cast<int> (channel), static_cast<int> (first + i));

        samples[static_cast<size_t> ((end + i) % capacity)] = static_cast<float> (sum * scale);
    }

    written.store (end + static_cast<std::uint64_t> (count), std::memory_order_release);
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
