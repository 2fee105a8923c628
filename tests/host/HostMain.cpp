#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace
{
// The host tests run inside a JUCE application, as a real host does. The parameter tree starts a
// timer and the editor needs the message manager, which the application keeps alive; and JUCE then
// handles the X errors that a bare X server (Xvfb without a window manager) raises when a hosted
// editor is put in a real window, instead of Xlib ending the process.
//
// The tests run from `initialise`, before the message loop starts: a test that needs timers or
// asynchronous updates pumps the message loop itself.
class HostTestApplication final : public juce::JUCEApplicationBase
{
public:
    const juce::String getApplicationName() override { return "vantrel_host_tests"; }
    const juce::String getApplicationVersion() override { return "1.0.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String&) override
    {
        setApplicationReturnValue (RUN_ALL_TESTS());
        quit();
    }

    void shutdown() override {}
    void anotherInstanceStarted (const juce::String&) override {}
    void systemRequestedQuit() override { quit(); }
    void suspended() override {}
    void resumed() override {}
    void unhandledException (const std::exception*, const juce::String&, int) override {}
};

juce::JUCEApplicationBase* createHostTestApplication() { return new HostTestApplication(); }
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // A hosted editor keeps its presets in the user's folder, found through the home folder; the
    // plug-in runs in this process and reads the same environment. A home of the tests' own, with a
    // unique name (CTest may run several test processes at once), keeps the real user's presets
    // out of reach.
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("vantrel-host-test-home-" + juce::Uuid().toDashedString(), "");
    home.createDirectory();
#if ! JUCE_WINDOWS
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
#endif

    // What START_JUCE_APPLICATION does; the macro itself needs the application's own build settings.
    juce::JUCEApplicationBase::createInstance = &createHostTestApplication;
    const auto result = juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));
    home.deleteRecursively();
    return result;
}
