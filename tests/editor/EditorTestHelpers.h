#pragma once

#include "JuceCompat.h"
#include "PluginEditor.h"
#include "PluginProcessor.h"
#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <memory>

// Building editors, displays that are not there, real windows and mouse events for the editor tests.
namespace editor_helpers
{
inline bool hasDisplay() { return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr; }

// A display record as the framework reports one, at scale 1 unless given.
inline juce::Displays::Display makeDisplay (juce::Rectangle<int> userArea, juce::BorderSize<int> safeInsets = {},
                                            juce::BorderSize<int> keyboardInsets = {}, double scale = 1.0)
{
    juce::Displays::Display display {};
    display.isMain = true;
    display.totalArea = userArea;
    display.userArea = userArea;
    display.safeAreaInsets = safeInsets;
    display.keyboardInsets = keyboardInsets;
    display.topLeftPhysical = userArea.getTopLeft();
    display.scale = scale;
    display.dpi = 96.0 * scale;
    return display;
}

// A preset folder shared by the editors of tests that do not care about presets; it stays empty
// unless a test saves into it, and is removed when the tests end.
inline juce::File sharedScratchPresetFolder()
{
    static const testing_helpers::ScratchFolder scratch;
    return scratch.file ("Presets");
}

// An editor that sees only the given displays (none: no display is known) and keeps its presets
// in the given folder, never in the user's own.
inline std::unique_ptr<VantrelSAudioProcessorEditor> makeEditor (VantrelSAudioProcessor& processor,
                                                                 vantrel::editor_geometry::DisplayList displays,
                                                                 const juce::File& presetFolder = sharedScratchPresetFolder())
{
    return std::make_unique<VantrelSAudioProcessorEditor> (
        processor, [displays] { return displays; }, presetFolder);
}

// The user area whose safe bounds (the area less its margins) are exactly width x height.
inline juce::Rectangle<int> userAreaForSafeBounds (int width, int height)
{
    for (int h = height; h < height + 200; ++h)
    {
        const auto top = juce::jmin (h / 8, 48);
        const auto bottom = juce::jmin (h / 8, 64);

        if (h - top - bottom == height)
        {
            for (int w = width; w < width + 200; ++w)
                if (w - 2 * juce::jmin (w / 8, 32) == width)
                    return { 0, 0, w, h };
        }
    }

    ADD_FAILURE() << "no user area gives safe bounds of " << width << " x " << height;
    return {};
}

// Puts a component in a real window on the desktop for as long as this lives; under Xvfb that
// window has no window manager, whose X errors the test application absorbs.
class DesktopWindow
{
public:
    explicit DesktopWindow (juce::Component& c)
        : component (&c)
    {
        c.addToDesktop (0);
        c.setVisible (true);
    }

    // A test may delete the component first, as a host closing its window does.
    ~DesktopWindow()
    {
        if (component != nullptr && component->isOnDesktop())
            component->removeFromDesktop();
    }

private:
    juce::Component::SafePointer<juce::Component> component;
};

// Mouse, wheel and key events delivered to a desktop window's peer, as the windowing system
// delivers them: they reach components through the framework's own hit testing, modal and focus
// rules and mouse listeners. What an event posts (a text editor's change and Return messages, for
// one) is dispatched right after it, as the message loop would. Its clock, shared by all
// instances, moves on 1 s between
// clicks, so that clicks count as single ones unless a double click is asked for.
class PeerInput
{
public:
    explicit PeerInput (juce::Component& desktopComponent)
        : window (desktopComponent)
    {
        EXPECT_NE (window.getPeer(), nullptr) << "the component must be on the desktop";
    }

    // Where a point of a component lies in the window's peer, which is as much larger than the
    // window as the window's desktop scale says.
    juce::Point<float> toPeer (juce::Component& target, juce::Point<float> local) const
    {
        return window.getLocalPoint (&target, local) * window.getDesktopScaleFactor();
    }

    void move (juce::Component& target, juce::Point<float> local) { send (toPeer (target, local), {}, 20); }

    // A press and release without movement; `clicks` of 2 is a double click.
    void click (juce::Component& target, juce::Point<float> local, int clicks = 1)
    {
        const auto at = toPeer (target, local);
        clock += 1000;

        for (int i = 0; i < clicks; ++i)
        {
            send (at, juce::ModifierKeys::leftButtonModifier, 10);
            send (at, {}, 10);
        }
    }

    void clickCentre (juce::Component& target) { click (target, target.getLocalBounds().toFloat().getCentre()); }

    // A press at `from`, a drag through the steps to `to`, and the release there.
    void drag (juce::Component& target, juce::Point<float> from, juce::Point<float> to, int steps = 4)
    {
        clock += 1000;
        send (toPeer (target, from), juce::ModifierKeys::leftButtonModifier, 10);

        for (int i = 1; i <= steps; ++i)
            send (toPeer (target, from + (to - from) * (static_cast<float> (i) / static_cast<float> (steps))),
                  juce::ModifierKeys::leftButtonModifier, 20);

        send (toPeer (target, to), {}, 10);
    }

    // One notch of a mouse wheel, downwards for a negative delta.
    void wheel (juce::Component& target, juce::Point<float> local, float deltaY)
    {
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        clock += 100;

        if (auto* peer = window.getPeer())
            peer->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, toPeer (target, local), clock, details);

        vantrel::compat::dispatchPendingMessages();
    }

    // A key press, to whichever component has the keyboard focus (else to the window).
    void press (const juce::KeyPress& key)
    {
        if (auto* peer = window.getPeer())
            peer->handleKeyPress (key);

        vantrel::compat::dispatchPendingMessages();
    }

    // A text typed one key at a time.
    void type (const juce::String& text)
    {
        for (auto c : text)
            press (juce::KeyPress (static_cast<int> (c), {}, c));
    }

private:
    void send (juce::Point<float> at, juce::ModifierKeys buttons, juce::int64 later)
    {
        clock += later;

        if (auto* peer = window.getPeer())
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, buttons,
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, clock);

        vantrel::compat::dispatchPendingMessages();
    }

    juce::Component& window;
    // One clock for every instance: the framework's mouse source remembers the last click's time,
    // and a clock that went back would make a later test's first click a double click.
    static juce::int64& sharedClock()
    {
        static juce::int64 time = juce::Time::currentTimeMillis();
        return time;
    }

    juce::int64& clock = sharedClock();
};

// An editor as a host holds one: asked of the processor, and announced to it before it goes (the
// framework leaves that to the host).
struct HostedEditorDeleter
{
    void operator() (juce::AudioProcessorEditor* editor) const
    {
        if (editor == nullptr)
            return;

        editor->processor.editorBeingDeleted (editor);
        delete editor;
    }
};

using HostedEditor = std::unique_ptr<juce::AudioProcessorEditor, HostedEditorDeleter>;

inline HostedEditor openHostedEditor (juce::AudioProcessor& processor) { return HostedEditor (processor.createEditorIfNeeded()); }

// Names a parameterised test case after its table row's `name`.
template <typename Case>
std::string caseName (const ::testing::TestParamInfo<Case>& testInfo)
{
    return testInfo.param.name;
}

// Prints a table row by its name in failure messages, instead of as raw bytes.
template <typename Case>
void printCaseName (const Case& row, std::ostream* os)
{
    *os << row.name;
}

template <typename ComponentType>
ComponentType* findChild (juce::Component& parent, const juce::String& componentID)
{
    auto* child = dynamic_cast<ComponentType*> (parent.findChildWithID (componentID));
    EXPECT_NE (child, nullptr) << componentID;
    return child;
}

// A mouse event at a position in the component's own coordinates, as the framework delivers one.
inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> position,
                                      juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &component, &component, now, position, now, 1, false);
}
} // namespace editor_helpers
