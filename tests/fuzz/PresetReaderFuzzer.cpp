// Preset files as the preset menu reads them: either form, verified or damaged, then applied.
#include "FuzzSupport.h"
#include "presets/PresetContainer.h"
#include "presets/PresetFile.h"

using namespace vantrel::presets;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;

    // The first byte chooses how the rest reaches the reader. A mutated ciphertext practically
    // never verifies, so two of the ways wrap the input in a genuine container first, which is
    // the only way to reach the parser behind the cipher.
    const auto way = data[0] % 3;
    const auto edit = data[1];
    auto bytes = fuzzing::bytesOf (data + 2, size - 2);

    if (way != 0)
        bytes = createPresetContainer (bytes);

    if (way == 2 && bytes.getSize() > 0)
    {
        // A container cut short, or with one byte changed.
        const auto position = (static_cast<size_t> (edit) * 7) % bytes.getSize();

        if ((edit & 1) != 0)
            bytes.setSize (position);
        else
            bytes[position] = static_cast<char> (bytes[position] ^ (edit | 1));
    }

    auto& processor = fuzzing::processor();
    const auto preset = readPresetData (bytes, processor.parameters.state.getType());

    if (preset.succeeded() != (preset.error == PresetReadError::none))
        fuzzing::fail ("success and error disagree");

    if (preset.succeeded())
    {
        if (preset.document == nullptr || ! preset.document->containsChildElement (preset.state))
            fuzzing::fail ("the settings are not inside the document");

        applyPresetState (processor.parameters, *preset.state);
        fuzzing::checkParametersInRange (processor);

        // What was applied saves as a preset under the document's name, and that preset reads
        // back and brings back exactly the same values.
        const auto values = fuzzing::parameterValues (processor);
        const auto saved = createPresetFileData (processor.parameters.copyState(), preset.document->getStringAttribute ("name"));
        const auto reread = readPresetData (saved, processor.parameters.state.getType());

        if (! reread.succeeded())
            fuzzing::fail ("a saved preset does not read back:", describePresetReadError (reread.error));

        applyPresetState (processor.parameters, *reread.state);
        fuzzing::checkParametersUnchanged (processor, values, "a saved preset does not bring the value back:");
    }

    return 0;
}
