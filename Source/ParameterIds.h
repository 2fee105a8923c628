/*
 * Gives each parameter one ID string, shared by the parameter table, the equaliser band list and
 * the window's rows. Saved states are matched against these texts: sanitiseParameterState drops
 * any child whose "id" findParameter does not find, so renaming one makes older presets and
 * projects fall back to that parameter's default.
 */
#pragma once

// The parameter IDs: the names under which hosts automate, presets store and the editor attaches.
namespace ParameterIds
{
inline constexpr const char* inputGain = "inputGain";
inline constexpr const char* driveEnabled = "driveEnabled";
inline constexpr const char* driveAmount = "driveAmount";
inline constexpr const char* spread = "spread";
// Frequency and gain pairs for the four equaliser bands, in the order eqBandDefinitions lists
// them.
inline constexpr const char* lowShelfFreq = "lowShelfFreq";
inline constexpr const char* lowShelfGain = "lowShelfGain";
inline constexpr const char* lowMidFreq = "lowMidFreq";
inline constexpr const char* lowMidGain = "lowMidGain";
inline constexpr const char* presenceFreq = "presenceFreq";
inline constexpr const char* presenceGain = "presenceGain";
inline constexpr const char* airFreq = "airFreq";
inline constexpr const char* airGain = "airGain";
inline constexpr const char* gateThreshold = "gateThreshold";
inline constexpr const char* gateEnabled = "gateEnabled";
inline constexpr const char* compThreshold = "compThreshold";
inline constexpr const char* compRatio = "compRatio";
inline constexpr const char* compAttack = "compAttack";
inline constexpr const char* compRelease = "compRelease";
inline constexpr const char* hpfEnabled = "hpfEnabled";
inline constexpr const char* hpfFreq = "hpfFreq";
inline constexpr const char* lpfEnabled = "lpfEnabled";
inline constexpr const char* lpfFreq = "lpfFreq";
inline constexpr const char* outputGain = "outputGain";
} // namespace ParameterIds
