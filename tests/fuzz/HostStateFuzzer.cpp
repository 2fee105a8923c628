// The state a host project hands back to the plug-in.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processor = fuzzing::processor();
    processor.setStateInformation (data, static_cast<int> (size));
    fuzzing::checkParametersInRange (processor);

    // Whatever was accepted saves, and what it saves restores to itself.
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    processor.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));

    juce::MemoryBlock savedAgain;
    processor.getStateInformation (savedAgain);

    if (saved != savedAgain)
        fuzzing::fail ("a saved state does not restore to itself");

    return 0;
}
