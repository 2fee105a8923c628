#pragma once

#include "PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// One run of the snapshot tool: the processor and its editor in a window, as a host would hold
// them, with a feeder thread that plays test material through the processor in real time while
// the message loop runs the editor's meters and analyser. After a while the whole window is
// painted into an image.
namespace vantrel::snapshot
{
class Session
{
public:
    // `deviceScale` is the pixels per editor unit of the picture.
    Session (std::unique_ptr<VantrelSAudioProcessor> processor, float deviceScale);
    ~Session();

    // Shows the window and starts the audio; `onCaptured` gets the picture `runMilliseconds` later,
    // on the message thread. Without a display the editor cannot show, and its meters stay idle.
    void start (int runMilliseconds, std::function<void (const juce::Image&)> onCaptured);

    bool hasDisplay() const noexcept;

    // Rests the mouse on a handle of the equaliser or filter display while the session runs, so
    // the picture shows it lit; empty for none. The names are the handles' labels.
    void setHoveredHandle (const juce::String& label);
    static juce::StringArray getHoverTargets();

private:
    class Feeder;
    class Capture;

    juce::Image paintWindow();
    void hoverHandle();

    std::unique_ptr<VantrelSAudioProcessor> processor;

    // The editor's preset folder: an empty one of the tool's own, so that the picture never
    // depends on (or touches) the user's presets.
    juce::File presetFolder;
    float deviceScale;
    juce::Component window; // the host's window
    juce::Component stage;  // scales the editor to the picture's resolution
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<Feeder> feeder;
    std::unique_ptr<Capture> capture;
    juce::String hoveredHandle;
};
} // namespace vantrel::snapshot
