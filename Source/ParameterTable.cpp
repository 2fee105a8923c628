#include "ParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

namespace vantrel
{
namespace
{
// A number parameter whose text entry, for hosts and the window's value boxes alike, reads what
// the parameter shows and what a user types.
class TypedNumberParameter final : public juce::AudioParameterFloat
{
public:
    TypedNumberParameter (const ParameterDefinition& row)
        : juce::AudioParameterFloat (juce::ParameterID { row.id }, row.name, row.makeRange(), row.defaultValue,
                                     juce::AudioParameterFloatAttributes().withStringFromValueFunction (
                                         [text = row.toText] (float plainValue, int) { return text (plainValue); }))
        , fromText (row.fromText)
    {
    }

    float getValueForText (const juce::String& text) const override
    {
        const auto typed = fromText != nullptr ? fromText (text) : std::nullopt;

        // Not a value: the parameter stays where it is (the framework would read 0 from it).
        if (! typed || std::isnan (*typed))
            return convertTo0to1 (get());

        return convertTo0to1 (juce::jlimit (range.start, range.end, *typed));
    }

private:
    std::optional<float> (*const fromText) (const juce::String&);
};
} // namespace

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

    return std::make_unique<TypedNumberParameter> (*this);
}
} // namespace vantrel
