#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

// The built VST3 and LV2 bundles, as the parameter of the tests that load each of them.
namespace hosted_bundles
{
struct Bundle
{
    const char* format;
    const char* path;
};

// The build tree's bundles, unless the environment names others (the packaged ones, say).
inline const char* bundlePath (const char* variable, const char* built)
{
    const auto* given = std::getenv (variable);
    return given != nullptr && *given != '\0' ? given : built;
}

inline const Bundle bundles[] = { { "VST3", bundlePath ("VANTREL_HOSTED_VST3", VANTREL_VST3_BUNDLE) },
                                  { "LV2", bundlePath ("VANTREL_HOSTED_LV2", VANTREL_LV2_BUNDLE) } };

inline std::string formatName (const ::testing::TestParamInfo<Bundle>& info) { return info.param.format; }

inline void PrintTo (const Bundle& bundle, std::ostream* os) { *os << bundle.format; }
} // namespace hosted_bundles
