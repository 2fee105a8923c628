#include "DemoClip.h"

#include <cmath>
#include <random>

namespace vantrel::render
{
namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;

constexpr double burstsStart = 0.0, sweepStart = 1.6, toneStart = 4.6, silenceStart = 6.1, clipEnd = 7.0;

int toSample (double seconds) { return juce::roundToInt (seconds * demoSampleRate); }

// Short linear fades keep the section edges from clicking, which would blur what the chain does.
double edgeFade (int index, int length, int fadeLength)
{
    const auto fromStart = static_cast<double> (index) / fadeLength;
    const auto fromEnd = static_cast<double> (length - 1 - index) / fadeLength;
    return juce::jlimit (0.0, 1.0, std::min (fromStart, fromEnd));
}

// std::uniform_real_distribution differs between standard libraries; the raw engine does not.
double nextNoise (std::mt19937& random)
{
    return 2.0 * static_cast<double> (random()) / static_cast<double> (std::mt19937::max()) - 1.0;
}

// Loud and quiet bursts alternate, so the compressor grabs the loud ones while the gate must
// decide about the quiet ones. The channels share most of their noise: a wide but not unrelated
// image that the spread stage can narrow or widen. The noise is gently low-passed because
// full-band noise gains several dB of peak level in the oversampling filters' phase shift, and
// the loud bursts leave that headroom so the default settings do not clip.
void addBursts (juce::AudioBuffer<float>& clip)
{
    std::mt19937 random (20240613u);
    constexpr int numBursts = 8;
    constexpr double smoothing = 0.5;
    const auto period = toSample (0.2);
    const auto length = toSample (0.12);
    double left = 0.0, right = 0.0;

    for (int burst = 0; burst < numBursts; ++burst)
    {
        const auto amplitude = burst % 2 == 0 ? 0.6 : 0.04;
        const auto start = toSample (burstsStart) + burst * period;

        for (int i = 0; i < length; ++i)
        {
            const auto envelope = amplitude * edgeFade (i, length, toSample (0.002)) * std::exp (-i / (0.04 * demoSampleRate));
            const auto shared = nextNoise (random);
            left += smoothing * (0.8 * shared + 0.2 * nextNoise (random) - left);
            right += smoothing * (0.8 * shared + 0.2 * nextNoise (random) - right);
            clip.setSample (0, start + i, static_cast<float> (envelope * left));
            clip.setSample (1, start + i, static_cast<float> (envelope * right));
        }
    }
}

// An exponential sweep spends equal time per octave, like the equaliser's controls.
void addSweep (juce::AudioBuffer<float>& clip)
{
    constexpr double lowest = 20.0, highest = 20000.0, amplitude = 0.25;
    const auto start = toSample (sweepStart);
    const auto length = toSample (toneStart - sweepStart) - toSample (0.05);
    const auto duration = length / demoSampleRate;
    const auto octaveRate = std::log (highest / lowest);

    for (int i = 0; i < length; ++i)
    {
        const auto t = i / demoSampleRate;
        const auto phase = twoPi * lowest * duration / octaveRate * (std::exp (t / duration * octaveRate) - 1.0);
        const auto value = amplitude * edgeFade (i, length, toSample (0.01)) * std::sin (phase);
        clip.setSample (0, start + i, static_cast<float> (value));
        clip.setSample (1, start + i, static_cast<float> (0.8 * value));
    }
}

// A plucked-string-like tone whose tail sinks through any gate threshold.
void addDecayingTone (juce::AudioBuffer<float>& clip)
{
    constexpr double fundamental = 220.0;
    const auto start = toSample (toneStart);
    const auto length = toSample (silenceStart - toneStart);

    for (int i = 0; i < length; ++i)
    {
        const auto t = i / demoSampleRate;
        const auto envelope = 0.6 * edgeFade (i, length, toSample (0.005)) * std::exp (-t / 0.35);
        const auto tone = std::sin (twoPi * fundamental * t) + 0.4 * std::sin (twoPi * 2.0 * fundamental * t)
                          + 0.2 * std::sin (twoPi * 3.0 * fundamental * t);
        const auto value = envelope * tone / 1.6;
        clip.setSample (0, start + i, static_cast<float> (value));
        clip.setSample (1, start + i, static_cast<float> (value));
    }
}
} // namespace

juce::AudioBuffer<float> makeDemoClip()
{
    juce::AudioBuffer<float> clip (2, toSample (clipEnd));
    clip.clear();
    addBursts (clip);
    addSweep (clip);
    addDecayingTone (clip);
    return clip;
}
} // namespace vantrel::render
