/*
 * Up-samples a stereo or mono block by 2, 4 or 8 through cascaded half-band all-pass filters, and
 * down-samples it again with a sub-sample delay that makes the latency whole. prepare designs each
 * stage's up and down cascades, works out the fractional delay and the latency, and sizes two
 * ping-pong scratch buffers for the top rate. processSamplesUp packs both channels into
 * StereoPairs, runs the stages from the lowest rate up and unpacks into the oversampled buffer.
 * processSamplesDown reads that buffer back, runs the stages in reverse and applies the fractional
 * delay. States persist across calls until reset, and snapToZero is meant to follow each call.
 */
#include "dsp/PolyphaseOversampler.h"

#include <cmath>

namespace vantrel
{
namespace
{
// The transition widths and stop-band attenuations JUCE gives stage n at maximum quality, as the
// float values it computes them as.
struct StageDesign
{
    // The up and down filters of a stage get different widths and attenuations.
    float widthUp, attenuationUp, widthDown, attenuationDown;
};

StageDesign designOfStage (int n) noexcept
{
    // Only stage 0 gets half the width. For example, stage 0 gets 0.05 and -90 up and 0.06 and -75
    // down; stage 2 gets 0.10 and -70 up and 0.12 and -55 down.
    const auto first = n == 0 ? 0.5f : 1.0f;
    return { 0.10f * first, -90.0f + 10.0f * static_cast<float> (n), 0.12f * first, -75.0f + 10.0f * static_cast<float> (n) };
}

// The direct path's coefficients, then the delayed path's without its leading pure delay. Each
// section is a first-order all-pass whose first coefficient is its only one.
void setCoefficients (std::array<double, 8>& coefficients, int& numCoefficients, int& numDirect, float width, float attenuation)
{
    // JUCE designs the whole half-band filter, and only the first raw coefficient of each section
    // is kept.
    const auto structure = juce::dsp::FilterDesign<double>::designIIRLowpassHalfBandPolyphaseAllpassMethod (
        static_cast<double> (width), static_cast<double> (attenuation));

    numCoefficients = 0;

    // Null sections are skipped, and anything beyond eight coefficients is dropped, so the fixed
    // arrays cannot overflow.
    const auto add = [&] (const juce::dsp::IIR::Coefficients<double>* section)
    {
        if (section != nullptr && numCoefficients < 8)
            coefficients[static_cast<size_t> (numCoefficients++)] = section->getRawCoefficients()[0];
    };

    for (int i = 0; i < structure.directPath.size(); ++i)
        add (structure.directPath.getObjectPointer (i));

    // Index 0 of the delayed path is skipped because it is the pure delay; that delay is carried
    // by the interleaving itself.
    for (int i = 1; i < structure.delayedPath.size(); ++i)
        add (structure.delayedPath.getObjectPointer (i));

    // The direct path gets the larger half. For example, 7 coefficients split into 4 direct and 3
    // delayed, 5 into 3 and 2, and 3 into 2 and 1.
    numDirect = numCoefficients - numCoefficients / 2;
}

// One first-order all-pass section, as JUCE's stage runs it.
inline StereoPair allPass (StereoPair input, StereoPair coefficient, StereoPair& state) noexcept
{
    // This computes y = a·x + s, then s' = x − a·y, with one state per section. With a = 0.5, s =
    // 0 and x = 1, the output is 0.5 and the state becomes 0.75.
    const auto output = coefficient * input + state;
    state = input - coefficient * output;
    return output;
}

// Up-sampling by two: each input sample makes an even output (the direct path) and an odd one (the
// delayed path). Compiled for the section counts in use, so the states stay in registers.
template <size_t numDirect, size_t numDelayed>
void upsampleFixed (const double* coefficients, StereoPair* states, const StereoPair* input, StereoPair* output,
                    size_t numSamples) noexcept
{
    // The coefficients and states are copied into local arrays for the loop and written back after
    // it, so the states carry over to the next call.
    constexpr auto total = numDirect + numDelayed;
    StereoPair a[total], s[total];

    for (size_t k = 0; k < total; ++k)
    {
        a[k] = StereoPair::both (coefficients[k]);
        s[k] = states[k];
    }

    for (size_t i = 0; i < numSamples; ++i)
    {
        auto x = input[i];

        for (size_t k = 0; k < numDirect; ++k)
            x = allPass (x, a[k], s[k]);

        // Each input sample yields two output samples, so the output buffer must hold twice
        // numSamples.
        output[2 * i] = x;
        x = input[i];

        for (size_t k = numDirect; k < total; ++k)
            x = allPass (x, a[k], s[k]);

        output[2 * i + 1] = x;
    }

    for (size_t k = 0; k < total; ++k)
        states[k] = s[k];
}

void upsampleAny (const double* coefficients, int numDirect, int total, StereoPair* states, const StereoPair* input,
                  StereoPair* output, size_t numSamples) noexcept
{
    for (size_t i = 0; i < numSamples; ++i)
    {
        auto x = input[i];

        for (int k = 0; k < numDirect; ++k)
            x = allPass (x, StereoPair::both (coefficients[k]), states[k]);

        output[2 * i] = x;
        x = input[i];

        // Like the fixed version, but it reads and writes the states in place. It handles any
        // section split up to the array size.
        for (int k = numDirect; k < total; ++k)
            x = allPass (x, StereoPair::both (coefficients[k]), states[k]);

        output[2 * i + 1] = x;
    }
}

// Down-sampling by two: the direct path takes the even samples, the delayed path the odd ones, and
// each output is the mean of the direct path's and the delayed path's previous output.
template <size_t numDirect, size_t numDelayed>
void downsampleFixed (const double* coefficients, StereoPair* states, StereoPair& delay, const StereoPair* input,
                      StereoPair* output, size_t numSamples) noexcept
{
    // This consumes 2·numSamples inputs and produces numSamples outputs.
    constexpr auto total = numDirect + numDelayed;
    StereoPair a[total], s[total];

    for (size_t k = 0; k < total; ++k)
    {
        a[k] = StereoPair::both (coefficients[k]);
        s[k] = states[k];
    }

    const auto half = StereoPair::both (0.5);
    // The delayed path's output is held back by one output sample. The last one of a block is kept
    // in delay and used as the first previous value of the next block.
    auto previous = delay;

    for (size_t i = 0; i < numSamples; ++i)
    {
        auto x = input[2 * i];

        for (size_t k = 0; k < numDirect; ++k)
            x = allPass (x, a[k], s[k]);

        const auto direct = x;
        x = input[2 * i + 1];

        for (size_t k = numDirect; k < total; ++k)
            x = allPass (x, a[k], s[k]);

        // The output is the mean of this pair's direct-path value and the previous pair's
        // delayed-path value. A block's first output uses the value carried over from the block
        // before.
        output[i] = (previous + direct) * half;
        previous = x;
    }

    for (size_t k = 0; k < total; ++k)
        states[k] = s[k];

    delay = previous;
}

void downsampleAny (const double* coefficients, int numDirect, int total, StereoPair* states, StereoPair& delay,
                    const StereoPair* input, StereoPair* output, size_t numSamples) noexcept
{
    const auto half = StereoPair::both (0.5);

    for (size_t i = 0; i < numSamples; ++i)
    {
        auto x = input[2 * i];

        for (int k = 0; k < numDirect; ++k)
            x = allPass (x, StereoPair::both (coefficients[k]), states[k]);

        const auto direct = x;
        x = input[2 * i + 1];

        for (int k = numDirect; k < total; ++k)
            x = allPass (x, StereoPair::both (coefficients[k]), states[k]);

        // Here delay is updated in place, so it already holds the right value for the next call.
        output[i] = (delay + direct) * half;
        delay = x;
    }
}

// The section counts JUCE's designs give at maximum quality: (4, 3), (3, 2) and (2, 2) sections up,
// (3, 3), (2, 2) and (2, 1) down. Anything else (another framework version) takes the general loop.
void upsample (const double* coefficients, int numDirect, int total, StereoPair* states, const StereoPair* input,
               StereoPair* output, size_t numSamples) noexcept
{
    // total is the number of coefficients, so numDelayed is what is left after the direct path.
    const auto numDelayed = total - numDirect;

    if (numDirect == 4 && numDelayed == 3)
        upsampleFixed<4, 3> (coefficients, states, input, output, numSamples);
    else if (numDirect == 3 && numDelayed == 2)
        upsampleFixed<3, 2> (coefficients, states, input, output, numSamples);
    else if (numDirect == 2 && numDelayed == 2)
        upsampleFixed<2, 2> (coefficients, states, input, output, numSamples);
    else
        upsampleAny (coefficients, numDirect, total, states, input, output, numSamples);
}

void downsample (const double* coefficients, int numDirect, int total, StereoPair* states, StereoPair& delay,
                 const StereoPair* input, StereoPair* output, size_t numSamples) noexcept
{
    // Down-sampling takes the same route as upsample, with its own set of fixed splits.
    const auto numDelayed = total - numDirect;

    if (numDirect == 3 && numDelayed == 3)
        downsampleFixed<3, 3> (coefficients, states, delay, input, output, numSamples);
    else if (numDirect == 2 && numDelayed == 2)
        downsampleFixed<2, 2> (coefficients, states, delay, input, output, numSamples);
    else if (numDirect == 2 && numDelayed == 1)
        downsampleFixed<2, 1> (coefficients, states, delay, input, output, numSamples);
    else
        downsampleAny (coefficients, numDirect, total, states, delay, input, output, numSamples);
}

// JUCE's rule for states near zero; its threshold is the float 1e-8.
inline double snapped (double x) noexcept
{
    constexpr auto threshold = static_cast<double> (1.0e-8f);
    // Values of exactly ±threshold also become zero, since only strictly larger magnitudes are
    // kept.
    return (x < -threshold || x > threshold) ? x : 0.0;
}

inline StereoPair snapped (StereoPair x) noexcept { return StereoPair::of (snapped (x.left()), snapped (x.right())); }

inline bool isZero (StereoPair x) noexcept { return x.left() == 0.0 && x.right() == 0.0; }
} // namespace

//==============================================================================
StereoPair PolyphaseOversampler::FractionalDelay::process (StereoPair input) noexcept
{
    // With whole 0 the input counts as the newest sample; with whole 1 everything shifts back by
    // one sample first.
    const auto newer = whole == 0 ? input : previous;
    const auto older = whole == 0 ? previous : beforePrevious;
    beforePrevious = previous;
    previous = input;

    // This is the first-order all-pass recursion y = x[n−1] + alpha·(x[n] − y[n−1]); a zero
    // fraction passes the newer sample straight through.
    output = fraction == 0.0 ? newer : older + StereoPair::both (alpha) * (newer - output);
    return output;
}

//==============================================================================
void PolyphaseOversampler::prepare (int numChannelsToUse, int numStages, int maxBlockSize)
{
    // Any other channel count or stage count outside 1 to 3 is only asserted, not corrected.
    jassert (numChannelsToUse == 1 || numChannelsToUse == 2);
    jassert (numStages >= 1 && numStages <= maxStages);

    numChannels = numChannelsToUse;
    // Every stage is replaced, which clears its states and coefficients before the design is set.
    stages.assign (static_cast<size_t> (numStages), {});

    for (int n = 0; n < numStages; ++n)
    {
        const auto design = designOfStage (n);
        auto& stage = stages[static_cast<size_t> (n)];
        setCoefficients (stage.up.coefficients, stage.up.numCoefficients, stage.up.numDirect, design.widthUp,
                         design.attenuationUp);
        setCoefficients (stage.down.coefficients, stage.down.numCoefficients, stage.down.numDirect, design.widthDown,
                         design.attenuationDown);
    }

    // The latency of the filters, worked out as JUCE works it out for the same design: before its
    // processing is initialised, it reports the filters' own latency without the fractional delay.
    const auto filterLatency = static_cast<double> (
        juce::dsp::Oversampling<double> (static_cast<size_t> (numChannels), static_cast<size_t> (numStages),
                                         juce::dsp::Oversampling<double>::filterHalfBandPolyphaseIIR, true, true)
            .getLatencyInSamples());

    // The fraction of a sample that makes the latency whole, and how JUCE's Thiran delay line takes it.
    auto delay = 1.0 - (filterLatency - std::floor (filterLatency));

    // A whole latency needs no extra delay. A remainder below the 0.618 threshold is lengthened by
    // a whole sample.
    if (delay == 1.0)
        delay = 0.0;
    else if (delay < 0.618)
        delay += 1.0;

    // The history is cleared along with the settings.
    fractionalDelay = {};
    fractionalDelay.active = delay > 0.0;
    fractionalDelay.whole = static_cast<int> (std::floor (delay));
    fractionalDelay.fraction = delay - fractionalDelay.whole;

    // Fractions below the threshold give up a whole sample. For example, a latency of 3.7 gives
    // delay 0.3, then 1.3, so whole 1 and fraction 0.3, and finally whole 0 and fraction 1.3.
    if (fractionalDelay.fraction < 0.618 && fractionalDelay.whole >= 1)
    {
        fractionalDelay.fraction += 1.0;
        --fractionalDelay.whole;
    }

    // For a fraction of 1.3, alpha = −0.3 / 2.3 ≈ −0.130. For a fraction of 0.8, alpha = 0.2 / 1.8
    // ≈ 0.111.
    fractionalDelay.alpha = (1.0 - fractionalDelay.fraction) / (1.0 + fractionalDelay.fraction);
    // The reported latency is the filters' latency plus the added delay, rounded. For example, 3.7
    // + 1.3 gives 5, and 3.2 + 0.8 gives 4.
    latencySamples = juce::roundToInt (filterLatency + (fractionalDelay.active ? delay : 0.0));

    // Both scratch buffers and the oversampled buffer must hold the top-rate length. For example,
    // blocks of 512 at 8x need 4096 samples.
    const auto topLength = static_cast<size_t> (maxBlockSize) * static_cast<size_t> (getFactor());
    scratchA.assign (topLength, StereoPair::zero());
    scratchB.assign (topLength, StereoPair::zero());
    oversampled.setSize (numChannels, static_cast<int> (topLength));
    reset();
}

void PolyphaseOversampler::reset() noexcept
{
    for (auto& stage : stages)
    {
        stage.up.states.fill (StereoPair::zero());
        stage.down.states.fill (StereoPair::zero());
        stage.downDelay = StereoPair::zero();
    }

    // reset clears only the delay's history and keeps the settings that prepare worked out.
    const auto settings = fractionalDelay;
    fractionalDelay = {};
    fractionalDelay.active = settings.active;
    fractionalDelay.whole = settings.whole;
    fractionalDelay.alpha = settings.alpha;
    fractionalDelay.fraction = settings.fraction;
    oversampled.clear();
}

juce::dsp::AudioBlock<double> PolyphaseOversampler::processSamplesUp (const juce::dsp::AudioBlock<const double>& block) noexcept
{
    const auto numSamples = block.getNumSamples();
    const auto* left = block.getChannelPointer (0);
    // If either the block or the oversampler is mono, the right lane is filled with zeros.
    const auto* right = block.getNumChannels() > 1 && numChannels > 1 ? block.getChannelPointer (1) : nullptr;
    lastBlockSize = static_cast<int> (numSamples);

    auto* input = scratchA.data();
    auto* output = scratchB.data();

    for (size_t i = 0; i < numSamples; ++i)
        input[i] = StereoPair::of (left[i], right != nullptr ? right[i] : 0.0);

    auto length = numSamples;

    // Each stage doubles the length and swaps the buffers, so after the loop input points at the
    // latest output. For example, 64 samples become 128, 256 and then 512 at 8x.
    for (auto& stage : stages)
    {
        upsample (stage.up.coefficients.data(), stage.up.numDirect, stage.up.numCoefficients, stage.up.states.data(), input,
                  output, length);
        length *= 2;
        std::swap (input, output);
    }

    auto* top0 = oversampled.getWritePointer (0);
    auto* top1 = numChannels > 1 ? oversampled.getWritePointer (1) : nullptr;

    for (size_t i = 0; i < length; ++i)
    {
        top0[i] = input[i].left();

        if (top1 != nullptr)
            top1[i] = input[i].right();
    }

    // The returned block points into the oversampler's own buffer and is valid until the next
    // call.
    return juce::dsp::AudioBlock<double> (oversampled).getSubBlock (0, length);
}

void PolyphaseOversampler::processSamplesDown (juce::dsp::AudioBlock<double>& block) noexcept
{
    const auto numSamples = block.getNumSamples();
    // The block's length sets the top-rate length. For example, 64 samples at 4x mean 256 samples
    // are read back.
    auto length = numSamples * static_cast<size_t> (getFactor());
    const auto* top0 = oversampled.getReadPointer (0);
    const auto* top1 = numChannels > 1 ? oversampled.getReadPointer (1) : nullptr;

    auto* input = scratchA.data();
    auto* output = scratchB.data();

    for (size_t i = 0; i < length; ++i)
        input[i] = StereoPair::of (top0[i], top1 != nullptr ? top1[i] : 0.0);

    // The stages run from the top rate down, and each halves the length before its call, so the
    // loop ends at the block's own length.
    for (auto stage = stages.rbegin(); stage != stages.rend(); ++stage)
    {
        length /= 2;
        downsample (stage->down.coefficients.data(), stage->down.numDirect, stage->down.numCoefficients,
                    stage->down.states.data(), stage->downDelay, input, output, length);
        std::swap (input, output);
    }

    auto* left = block.getChannelPointer (0);
    auto* right = block.getNumChannels() > 1 && numChannels > 1 ? block.getChannelPointer (1) : nullptr;

    for (size_t i = 0; i < numSamples; ++i)
    {
        // The fractional delay runs at the base rate, after all the stages.
        const auto sample = fractionalDelay.active ? fractionalDelay.process (input[i]) : input[i];
        left[i] = sample.left();

        if (right != nullptr)
            right[i] = sample.right();
    }
}

void PolyphaseOversampler::snapToZero() noexcept
{
    for (auto& stage : stages)
    {
        // Only the all-pass states are snapped; downDelay and the fractional delay keep their
        // values.
        for (auto* cascade : { &stage.up, &stage.down })
            for (int k = 0; k < cascade->numCoefficients; ++k)
                cascade->states[static_cast<size_t> (k)] = snapped (cascade->states[static_cast<size_t> (k)]);
    }
}

PolyphaseOversampler::UpStates PolyphaseOversampler::getUpStates() const noexcept
{
    // Entries for stages that are not in use stay zero.
    UpStates states {};

    for (size_t n = 0; n < stages.size(); ++n)
        states[n] = stages[n].up.states;

    return states;
}

void PolyphaseOversampler::setUpStates (const UpStates& states) noexcept
{
    for (size_t n = 0; n < stages.size(); ++n)
        stages[n].up.states = states[n];
}

bool PolyphaseOversampler::isAtRest() const noexcept
{
    // Coming to rest also requires downDelay and the fractional delay's history to be exactly
    // zero, not just the snapped states.
    for (const auto& stage : stages)
    {
        for (const auto* cascade : { &stage.up, &stage.down })
            for (int k = 0; k < cascade->numCoefficients; ++k)
                if (! isZero (cascade->states[static_cast<size_t> (k)]))
                    return false;

        if (! isZero (stage.downDelay))
            return false;
    }

    // An inactive fractional delay holds no history, so it never prevents rest.
    return ! fractionalDelay.active
           || (isZero (fractionalDelay.previous) && isZero (fractionalDelay.beforePrevious) && isZero (fractionalDelay.output));
}
} // namespace vantrel
