#pragma once

#include "dsp/StereoPair.h"

#include <juce_dsp/juce_dsp.h>

namespace vantrel
{
// One or two channels of a block as the filters below walk them, a sample of each channel at a
// time. A mono block leaves the right lane silent.
struct StereoLanes
{
    double* left;
    double* right; // null for one channel

    explicit StereoLanes (juce::dsp::AudioBlock<double>& block) noexcept
        : left (block.getChannelPointer (0))
        , right (block.getNumChannels() > 1 ? block.getChannelPointer (1) : nullptr)
    {
    }

    StereoPair load (size_t i) const noexcept { return StereoPair::of (left[i], right != nullptr ? right[i] : 0.0); }

    void store (size_t i, StereoPair value) const noexcept
    {
        left[i] = value.left();

        if (right != nullptr)
            right[i] = value.right();
    }
};

// JUCE's rule for filter states near zero, applied at the end of each block it processes; its
// threshold is the float 1e-8.
inline double snappedToZero (double x) noexcept
{
    constexpr auto threshold = static_cast<double> (1.0e-8f);
    return (x < -threshold || x > threshold) ? x : 0.0;
}

inline StereoPair snappedToZero (StereoPair x) noexcept
{
    return StereoPair::of (snappedToZero (x.left()), snappedToZero (x.right()));
}

inline bool isZero (StereoPair x) noexcept { return x.left() == 0.0 && x.right() == 0.0; }

// A second-order section in JUCE's transposed direct form II (its IIR::Filter), both channels at
// once with the same operations in the same order, so the result is JUCE's to the bit.
class StereoBiquad
{
public:
    // coefficients: b0, b1, b2, a1, a2, normalised as JUCE's IIR::Coefficients keeps them.
    void process (const double* coefficients, const StereoLanes& lanes, size_t numSamples) noexcept
    {
        const auto b0 = StereoPair::both (coefficients[0]), b1 = StereoPair::both (coefficients[1]),
                   b2 = StereoPair::both (coefficients[2]), a1 = StereoPair::both (coefficients[3]),
                   a2 = StereoPair::both (coefficients[4]);
        auto lv1 = state1, lv2 = state2;

        for (size_t i = 0; i < numSamples; ++i)
        {
            const auto input = lanes.load (i);
            const auto output = (input * b0) + lv1;
            lanes.store (i, output);
            lv1 = (input * b1) - (output * a1) + lv2;
            lv2 = (input * b2) - (output * a2);
        }

        state1 = lv1;
        state2 = lv2;
    }

    void snapToZero() noexcept
    {
        state1 = snappedToZero (state1);
        state2 = snappedToZero (state2);
    }

    void reset() noexcept { state1 = state2 = StereoPair::zero(); }
    bool isAtRest() const noexcept { return isZero (state1) && isZero (state2); }

private:
    StereoPair state1 = StereoPair::zero(), state2 = StereoPair::zero();
};

// A fourth-order Linkwitz-Riley low- or high-pass, two state-variable sections in cascade, as JUCE's
// LinkwitzRileyFilter runs it, both channels at once.
class StereoLinkwitzRiley
{
public:
    enum class Type
    {
        lowPass,
        highPass
    };

    void setType (Type newType) noexcept { type = newType; }

    // The framework's tuning: g = tan(pi fc / fs), R2 = sqrt(2), h = 1 / (1 + R2 g + g^2).
    void setCutoff (double cutoff, double sampleRate) noexcept
    {
        g = std::tan (juce::MathConstants<double>::pi * cutoff / sampleRate);
        r2 = std::sqrt (2.0);
        h = 1.0 / (1.0 + r2 * g + g * g);
    }

    void process (const StereoLanes& lanes, size_t numSamples) noexcept
    {
        const auto gg = StereoPair::both (g), hh = StereoPair::both (h), damping = StereoPair::both (r2 + g);
        auto a = s1, b = s2, c = s3, d = s4;
        const auto lowPass = type == Type::lowPass;

        for (size_t i = 0; i < numSamples; ++i)
        {
            const auto input = lanes.load (i);
            const auto yH = (input - damping * a - b) * hh;
            const auto yB = gg * yH + a;
            a = gg * yH + yB;
            const auto yL = gg * yB + b;
            b = gg * yB + yL;

            const auto yH2 = ((lowPass ? yL : yH) - damping * c - d) * hh;
            const auto yB2 = gg * yH2 + c;
            c = gg * yH2 + yB2;
            const auto yL2 = gg * yB2 + d;
            d = gg * yB2 + yL2;

            lanes.store (i, lowPass ? yL2 : yH2);
        }

        s1 = a;
        s2 = b;
        s3 = c;
        s4 = d;
    }

    void snapToZero() noexcept
    {
        for (auto* s : { &s1, &s2, &s3, &s4 })
            *s = snappedToZero (*s);
    }

    void reset() noexcept { s1 = s2 = s3 = s4 = StereoPair::zero(); }
    bool isAtRest() const noexcept { return isZero (s1) && isZero (s2) && isZero (s3) && isZero (s4); }

private:
    Type type = Type::lowPass;
    double g = 0.0, r2 = 0.0, h = 0.0;
    StereoPair s1 = StereoPair::zero(), s2 = StereoPair::zero(), s3 = StereoPair::zero(), s4 = StereoPair::zero();
};
} // namespace vantrel
