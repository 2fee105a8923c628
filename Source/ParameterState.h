#pragma once

#include "ParameterTable.h"

#include <juce_data_structures/juce_data_structures.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

namespace vantrel
{
// The properties a parameter state carries beside its parameters: the current preset's name and
// path, and the window scales of older builds, which those builds still read from a project.
inline constexpr const char* currentPresetNameProperty = "currentPresetName";
inline constexpr const char* currentPresetPathProperty = "currentPresetPath";

namespace detail
{
inline bool isOneOf (const juce::Identifier& name, const std::vector<juce::Identifier>& names)
{
    return std::find (names.begin(), names.end(), name) != names.end();
}

// The tree with the first of each known property and no other, holding the same children. A
// repeated XML attribute becomes a repeated property: the framework reads the first and writes the
// last, so a state that said both would sound one way and save the other; the first stays. Unknown
// properties go because the framework builds a saved element's attributes one search at a time,
// which takes minutes for the tens of thousands a document can carry.
//
// The framework removes a property by searching for it too, so the tree is rebuilt rather than
// trimmed; its children move to the new tree. A tree with nothing to drop is returned as it is.
inline juce::ValueTree withFirstOfEachKnownProperty (juce::ValueTree tree, const std::vector<juce::Identifier>& known)
{
    const auto numProperties = tree.getNumProperties();
    std::vector<juce::Identifier> kept;

    for (int i = 0; i < numProperties; ++i)
        if (const auto name = tree.getPropertyName (i); isOneOf (name, known) && ! isOneOf (name, kept))
            kept.push_back (name);

    if (static_cast<int> (kept.size()) == numProperties)
        return tree;

    juce::ValueTree clean (tree.getType());

    // Found by name, each property gives its first value.
    for (const auto& name : kept)
        clean.setProperty (name, tree.getProperty (name), nullptr);

    std::vector<juce::ValueTree> children;

    while (tree.getNumChildren() > 0)
    {
        children.push_back (tree.getChild (tree.getNumChildren() - 1));
        tree.removeChild (tree.getNumChildren() - 1, nullptr);
    }

    for (auto child = children.rbegin(); child != children.rend(); ++child)
        clean.appendChild (*child, nullptr);

    return clean;
}
} // namespace detail

// Makes a parameter state from outside (a host project or a preset) fit to apply, so that what it
// restores is exactly what it saves again, in time that grows only in proportion to its size:
//  - the state keeps only its own properties, and a parameter only "id" and "value", each once
//    (see above);
//  - only children for the plug-in's own parameters stay. The framework ignores the others but
//    keeps them in the state, so that every later save would carry them on: a preset of a
//    megabyte of them would save as a larger one, too large to be read back;
//  - every parameter has one child. The framework applies each child in turn, so the last sets the
//    value, but the saved state would keep them all, and restoring it would pass through the
//    earlier values again and land on the last one rounded once more. Only the last stays;
//  - a parameter value that is not a finite number is dropped, so that its parameter takes the
//    default. The framework reads "nan" and "inf" as numbers: a NaN would stick in the parameter
//    (and silence the output for good), an infinity would push it to the end of its range.
inline void sanitiseParameterState (juce::ValueTree& state)
{
    static const juce::Identifier idProperty { "id" }, valueProperty { "value" };
    static const std::vector<juce::Identifier> stateProperties { currentPresetNameProperty, currentPresetPathProperty,
                                                                 "editorScaleV9", "editorScaleV8" };
    static const std::vector<juce::Identifier> parameterProperties { idProperty, valueProperty };

    state = detail::withFirstOfEachKnownProperty (state, stateProperties);

    // From the last child back, so that the last child of each parameter is the one kept.
    std::unordered_set<juce::String> seen;
    std::vector<juce::ValueTree> kept;
    auto changed = false;

    for (int i = state.getNumChildren(); --i >= 0;)
    {
        const auto child = state.getChild (i);
        const auto id = child[idProperty].toString();

        if (findParameter (id.toRawUTF8()) == nullptr || ! seen.insert (id).second)
        {
            changed = true;
            continue;
        }

        auto clean = detail::withFirstOfEachKnownProperty (child, parameterProperties);
        changed = changed || clean != child;

        if (clean.hasProperty (valueProperty) && ! std::isfinite (static_cast<double> (clean[valueProperty])))
            clean.removeProperty (valueProperty, nullptr);

        kept.push_back (clean);
    }

    // Removed one by one, children would move up one by one: the list is built anew instead.
    if (! changed)
        return;

    state.removeAllChildren (nullptr);

    for (auto child = kept.rbegin(); child != kept.rend(); ++child)
        state.appendChild (*child, nullptr);
}
} // namespace vantrel
