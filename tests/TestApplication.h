#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

// The test programs run inside a JUCE application, like the Standalone plug-in and like a host.
// The parameter tree starts a timer and the editor needs the message manager, which the
// application keeps alive; and JUCE then handles the X errors that a bare X server (Xvfb without
// a window manager) raises when an editor is put in a real window, instead of Xlib ending the
// process.
//
// The tests run from `initialise`, before the message loop starts: timers and asynchronous
// updates never fire on their own, so a test drives them itself.
namespace test_application
{
class TestApplication final : public juce::JUCEApplicationBase
{
public:
    const juce::String getApplicationName() override { return "Vantrel S tests"; }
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

inline juce::JUCEApplicationBase* createTestApplication() { return new TestApplication(); }

// Runs every test and returns the process's exit code.
//
// Editors made by the processor itself (in this process or in a hosted plug-in, which reads the
// same environment) keep their presets in the user's folder, and a failed delete falls back to the
// user's trash; both are found through the home folder. A home of the tests' own keeps every test
// away from the real user's presets and trash. Its name is unique, as CTest may run several test
// processes at once.
inline int runAllTests (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("vantrel-test-home-" + juce::Uuid().toDashedString(), "");
    home.createDirectory();
#if ! JUCE_WINDOWS
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
#endif

    // What START_JUCE_APPLICATION does; the macro itself is unavailable in code that shares the
    // plug-in's build settings.
    juce::JUCEApplicationBase::createInstance = &createTestApplication;
    const auto result = juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));
    home.deleteRecursively();
    return result;
}
} // namespace test_application
