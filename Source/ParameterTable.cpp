#include "ParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

namespace vantrel
{
juce::NormalisableRange<float> ParameterDefinition::makeRange() const
{
    switch (scale)
    {
        case ParameterScale::linear:
            return { minimum, maximum, 0.01f };

        case ParameterScale::frequency:
        {
            juce::NormalisableRange<float> range { minimum, maximum };
            range.setSkewForCentre (std::sqrt (minimum * maximum));
            return range;
        }

        case ParameterScale::toggle:
            break;
    }

    return { 0.0f, 1.0f, 1.0f };
}

std::unique_ptr<juce::RangedAudioParameter> ParameterDefinition::createParameter() const
{
    if (isToggle())
        return std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id }, name, false);

    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id }, name, makeRange(), defaultValue,
                                                        juce::AudioParameterFloatAttributes().withStringFromValueFunction (
                                                            [text = toText] (float value, int) { return text (value); }));
}
} // namespace vantrel
