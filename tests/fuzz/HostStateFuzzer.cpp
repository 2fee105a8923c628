// The state a host project hands back to the plug-in.
#include "FuzzSupport.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processor = fuzzing::processor();
    processor.setStateInformation (data, static_cast<int> (size));
    fuzzing::checkParametersInRange (processor);

    // Whatever was accepted saves, and what it saves brings back exactly the same values. (The
    // bytes may differ: the framework writes a value only once it has changed, and keeps an
    // out-of-range value as given until then.)
    std::vector<float> values;

    for (const auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    processor.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));

    for (size_t i = 0; i < values.size(); ++i)
        if (const auto* parameter = processor.getParameters()[static_cast<int> (i)]; parameter->getValue() != values[i])
            fuzzing::fail ("a saved state does not bring the value back:", parameter->getName (64));

    return 0;
}
