#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cmath>

namespace vantrel
{
namespace detail
{
// A repeated XML attribute becomes a repeated property: the framework reads the first and writes
// the last, so a state that said both would sound one way and save the other. The first stays.
inline void keepFirstOfEachProperty (juce::ValueTree& tree)
{
    juce::NamedValueSet unique;

    for (int i = 0; i < tree.getNumProperties(); ++i)
        if (const auto name = tree.getPropertyName (i); ! unique.contains (name))
            unique.set (name, tree.getProperty (name));

    if (unique.size() == tree.getNumProperties())
        return;

    tree.removeAllProperties (nullptr);

    for (const auto& property : unique)
        tree.setProperty (property.name, property.value, nullptr);
}

// Two children for one parameter: the framework applies each in turn, so the last sets the value,
// but the saved state would keep both, and restoring it would pass through the earlier value again
// and land on the last one rounded once more. Only the last stays.
inline void keepLastChildOfEachParameter (juce::ValueTree& state)
{
    static const juce::Identifier idProperty { "id" };
    juce::StringArray seen;

    for (int i = state.getNumChildren(); --i >= 0;)
    {
        const auto child = state.getChild (i);

        if (! child.hasProperty (idProperty))
            continue;

        if (const auto id = child[idProperty].toString(); seen.contains (id))
            state.removeChild (i, nullptr);
        else
            seen.add (id);
    }
}
} // namespace detail

// Makes a parameter state from outside (a host project or a preset) fit to apply, so that what it
// restores is exactly what it saves again:
//  - every property appears once, and every parameter has one child (see above);
//  - a parameter value that is not a finite number is dropped, so that its parameter takes the
//    default. The framework reads "nan" and "inf" as numbers: a NaN would stick in the parameter
//    (and silence the output for good), an infinity would push it to the end of its range.
inline void sanitiseParameterState (juce::ValueTree& state)
{
    static const juce::Identifier valueProperty { "value" };

    detail::keepFirstOfEachProperty (state);
    detail::keepLastChildOfEachParameter (state);

    for (auto child : state)
    {
        detail::keepFirstOfEachProperty (child);

        if (child.hasProperty (valueProperty) && ! std::isfinite (static_cast<double> (child[valueProperty])))
            child.removeProperty (valueProperty, nullptr);
    }
}
} // namespace vantrel
