#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace vantrel::render
{
inline constexpr double demoSampleRate = 48000.0;

// A stereo clip that exercises every stage of the chain: noise bursts at two levels for the gate
// and compressor, a sine sweep across the audio band for the equaliser and filters, a decaying
// tone whose tail falls through the gate threshold, and closing silence. Always the same samples.
juce::AudioBuffer<float> makeDemoClip();
} // namespace vantrel::render
