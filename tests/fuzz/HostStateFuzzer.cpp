// The state a host project hands back to the plug-in.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;

    // An odd first byte makes the rest the text of a well-formed host state (the framework's magic
    // number and length before it), which takes the fuzzer straight to the XML inside; otherwise
    // the bytes are the state as they stand.
    juce::MemoryBlock state;

    if ((data[0] & 1) != 0)
    {
        juce::MemoryOutputStream out (state, false);
        out.writeInt (0x21324356);
        out.writeInt (static_cast<int> (size - 1));
        out.write (data + 1, size - 1);
        out.writeByte (0);
    }
    else
    {
        state.append (data, size);
    }

    auto& processor = fuzzing::processor();
    processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    fuzzing::checkParametersInRange (processor);

    // Whatever was accepted saves, and what it saves brings back exactly the same values. (The
    // bytes may differ: the framework writes a value only once it has changed, and keeps an
    // out-of-range value as given until then.)
    const auto values = fuzzing::parameterValues (processor);

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    processor.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    fuzzing::checkParametersUnchanged (processor, values, "a saved state does not bring the value back:");

    return 0;
}
