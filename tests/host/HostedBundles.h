#pragma once

#include <gtest/gtest.h>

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

inline const Bundle bundles[] = { { "VST3", VANTREL_VST3_BUNDLE }, { "LV2", VANTREL_LV2_BUNDLE } };

inline std::string formatName (const ::testing::TestParamInfo<Bundle>& info) { return info.param.format; }

inline void PrintTo (const Bundle& bundle, std::ostream* os) { *os << bundle.format; }
} // namespace hosted_bundles
