#include "TestApplication.h"

namespace
{
// Another LV2 plug-in installed for the user, as on a musician's machine, so that every hosted
// test must pick ours out of the plug-ins the LV2 search lists. The home folder is the tests' own
// by the time the tests set up.
struct OtherPluginInstalled : ::testing::Environment
{
    void SetUp() override
    {
        const auto target = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".lv2/Decoy.lv2");
        ASSERT_TRUE (target.getParentDirectory().createDirectory());
        ASSERT_TRUE (juce::File (VANTREL_LV2_DECOY_BUNDLE).copyDirectoryTo (target)) << VANTREL_LV2_DECOY_BUNDLE;
    }
};
} // namespace

int main (int argc, char** argv)
{
    ::testing::AddGlobalTestEnvironment (new OtherPluginInstalled());
    return test_application::runAllTests (argc, argv);
}
