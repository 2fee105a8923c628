#pragma once

#include "PluginProcessor.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

// What every fuzz target shares: JUCE set up once, one processor whose parameters the inputs
// change, and the rule that no input may leave a parameter outside its range.
namespace fuzzing
{
inline VantrelSAudioProcessor& processor()
{
    // Set up on first use and never torn down: the fuzzer ends the process from anywhere.
    static auto* juce = new juce::ScopedJuceInitialiser_GUI();
    static auto* instance = new VantrelSAudioProcessor();
    juce::ignoreUnused (juce);
    return *instance;
}

// Stops the run, so that the fuzzer keeps the input that led here.
[[noreturn]] inline void fail (const char* what, const juce::String& detail = {})
{
    std::fprintf (stderr, "fuzz rule broken: %s %s\n", what, detail.toRawUTF8());
    std::abort();
}

// Every parameter a host sees stays a finite value within its range.
inline void checkParametersInRange (const VantrelSAudioProcessor& p)
{
    for (const auto* parameter : p.getParameters())
    {
        const auto value = parameter->getValue();

        if (! std::isfinite (value) || value < 0.0f || value > 1.0f)
            fail ("parameter out of range:", parameter->getName (64) + " = " + juce::String (value));
    }
}

inline juce::MemoryBlock bytesOf (const uint8_t* data, size_t size) { return juce::MemoryBlock (data, size); }

// The value of every parameter, in the processor's order.
inline std::vector<float> parameterValues (const VantrelSAudioProcessor& p)
{
    std::vector<float> values;

    for (const auto* parameter : p.getParameters())
        values.push_back (parameter->getValue());

    return values;
}

// Every parameter holds the value it had when `before` was taken.
inline void checkParametersUnchanged (const VantrelSAudioProcessor& p, const std::vector<float>& before, const char* what)
{
    const auto& parameters = p.getParameters();

    for (size_t i = 0; i < before.size(); ++i)
        if (const auto* parameter = parameters[static_cast<int> (i)]; parameter->getValue() != before[i])
            fail (what, parameter->getName (64));
}
} // namespace fuzzing
