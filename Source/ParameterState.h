#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cmath>

namespace vantrel
{
// A stored parameter value that is not a finite number is dropped from a state tree before the
// tree is applied, so that its parameter takes the default. The framework reads "nan" and "inf"
// as numbers: a NaN would stick in the parameter (and silence the output for good), and an
// infinity would push it to the end of its range.
inline void dropNonFiniteParameterValues (juce::ValueTree& state)
{
    static const juce::Identifier valueProperty { "value" };

    for (auto child : state)
        if (child.hasProperty (valueProperty) && ! std::isfinite (static_cast<double> (child[valueProperty])))
            child.removeProperty (valueProperty, nullptr);
}
} // namespace vantrel
