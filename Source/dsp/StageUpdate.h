#pragma once

#include "ParameterTable.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace vantrel
{
using LinearSmoother = juce::SmoothedValue<double, juce::ValueSmoothingTypes::Linear>;

// A block's parameters as the stages take them at its start: what changed since the previous
// block, and whether to jump to the new values (a fresh preparation, a restored state) instead of
// ramping to them.
struct StageUpdate
{
    const ParameterSnapshot& snapshot;
    const ParameterSnapshot* previous = nullptr; // none: every field counts as changed
    bool jump = false;

    // Changes of 1e-9 or less are the host's rounding, not a move of the control.
    bool changed (double ParameterSnapshot::*field) const noexcept
    {
        return previous == nullptr || std::abs (snapshot.*field - previous->*field) > 1.0e-9;
    }

    // Everything is worked out afresh on a jump or when there is nothing to compare with.
    bool forced() const noexcept { return jump || previous == nullptr; }

    // Sends a field to its smoother: at once on a jump, otherwise as a ramp when it changed.
    void follow (LinearSmoother& smoother, double ParameterSnapshot::*field) const
    {
        if (jump)
            smoother.setCurrentAndTargetValue (snapshot.*field);
        else if (changed (field))
            smoother.setTargetValue (snapshot.*field);
    }
};
} // namespace vantrel
