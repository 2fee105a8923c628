#include "SnapshotSession.h"

#include "EqBandDefinitions.h"
#include "PluginEditor.h"
#include "editor/EditorGeometry.h"
#include "editor/EqDisplayComponent.h"
#include "editor/FilterDisplayComponent.h"

#include <cmath>

namespace vantrel::snapshot
{
namespace
{
constexpr int blockSize = 512;
constexpr double feedSampleRate = 48000.0;

// Material that lights every meter: a low, a middle and a high tone over a little noise, swelling
// slowly between half and full level so that the peak holds have something to hold. It peaks
// around -8 dBFS, so the compressor only acts when its threshold is lowered.
class TestMaterial
{
public:
    explicit TestMaterial (double rate)
        : sampleRate (rate)
    {
    }

    void render (juce::AudioBuffer<float>& buffer)
    {
        const auto twoPi = juce::MathConstants<double>::twoPi;

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto t = static_cast<double> (position++) / sampleRate;
            const auto swell = 0.75 + 0.25 * std::sin (twoPi * 0.7 * t);
            const auto tones =
                0.20 * std::sin (twoPi * 110.0 * t) + 0.10 * std::sin (twoPi * 440.0 * t) + 0.05 * std::sin (twoPi * 2500.0 * t);

            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                buffer.setSample (channel, i, static_cast<float> (swell * (tones + 0.03 * nextNoise())));
        }
    }

private:
    // A fixed linear congruential sequence: the same material on every run.
    double nextNoise() noexcept
    {
        noiseState = noiseState * 1664525u + 1013904223u;
        return static_cast<double> (noiseState >> 8) / static_cast<double> (1u << 24) * 2.0 - 1.0;
    }

    double sampleRate;
    juce::int64 position = 0;
    juce::uint32 noiseState = 12345u;
};
} // namespace

//==============================================================================
// The host's audio thread: one block at a time, paced to real time.
class Session::Feeder final : public juce::Thread
{
public:
    explicit Feeder (VantrelSAudioProcessor& p)
        : juce::Thread ("vantrel-snapshot audio")
        , processor (p)
        , material (feedSampleRate)
        , buffer (juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()), blockSize)
    {
    }

    ~Feeder() override { stopThread (2000); }

    void run() override
    {
        const auto blockMilliseconds = 1000.0 * blockSize / feedSampleRate;
        const auto startTime = juce::Time::getMillisecondCounterHiRes();

        for (juce::int64 block = 0; ! threadShouldExit(); ++block)
        {
            material.render (buffer);
            processor.processBlock (buffer, midi);

            const auto due = startTime + static_cast<double> (block + 1) * blockMilliseconds;
            const auto wait = due - juce::Time::getMillisecondCounterHiRes();

            if (wait > 1.0)
                juce::Thread::wait (static_cast<int> (wait));
        }
    }

private:
    VantrelSAudioProcessor& processor;
    TestMaterial material;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
};

// Fires once, after the meters and analyser have run for a while.
class Session::Capture final : public juce::Timer
{
public:
    explicit Capture (std::function<void()> onDue)
        : callback (std::move (onDue))
    {
    }

    void timerCallback() override
    {
        stopTimer();
        callback();
    }

private:
    std::function<void()> callback;
};

//==============================================================================
Session::Session (std::unique_ptr<VantrelSAudioProcessor> p, float scale)
    : processor (std::move (p))
    , deviceScale (scale)
{
    using vantrel::sceneHeightUnits;
    using vantrel::sceneWidthUnits;

    // As a host prepares a plug-in before it opens the window.
    processor->setRateAndBufferSizeDetails (feedSampleRate, blockSize);
    processor->prepareToPlay (feedSampleRate, blockSize);

    window.setOpaque (true);
    window.setSize (juce::roundToInt (sceneWidthUnits * deviceScale), juce::roundToInt (sceneHeightUnits * deviceScale));
    stage.setBounds (0, 0, sceneWidthUnits, sceneHeightUnits);
    stage.setTransform (juce::AffineTransform::scale (deviceScale));
    window.addAndMakeVisible (stage);

    presetFolder =
        juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("vantrel-snapshot-presets", "");
    editor = std::make_unique<VantrelSAudioProcessorEditor> (*processor, nullptr, presetFolder);
    stage.addAndMakeVisible (*editor);
}

Session::~Session()
{
    capture.reset();
    feeder.reset();

    stage.removeChildComponent (editor.get());
    editor.reset();

    if (window.isOnDesktop())
        window.removeFromDesktop();

    processor->releaseResources();
    presetFolder.deleteRecursively();
}

bool Session::hasDisplay() const noexcept { return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr; }

void Session::start (int runMilliseconds, std::function<void (const juce::Image&)> onCaptured)
{
    if (hasDisplay())
    {
        window.addToDesktop (0);
        window.setVisible (true);
    }

    // Shown, the editor has fitted itself to the display; like a host that insists on a size, the
    // snapshot asks for the scene at its own scale.
    editor->setBounds (0, 0, vantrel::sceneWidthUnits, vantrel::sceneHeightUnits);

    feeder = std::make_unique<Feeder> (*processor);
    feeder->startThread();

    hoverHandle();

    capture = std::make_unique<Capture> (
        [this, onCaptured]
        {
            // Again just before the picture, as a resting mouse keeps the display lit.
            hoverHandle();

            // The picture is taken while the audio still plays, so the meters are lit in it.
            const auto image = paintWindow();
            feeder.reset();
            onCaptured (image);
        });

    capture->startTimer (runMilliseconds);
}

juce::StringArray Session::getHoverTargets()
{
    juce::StringArray labels;

    for (const auto& band : vantrel::eqBandDefinitions)
        labels.add (band.label);

    labels.add ("HPF");
    labels.add ("LPF");
    return labels;
}

void Session::setHoveredHandle (const juce::String& label) { hoveredHandle = label; }

void Session::hoverHandle()
{
    if (hoveredHandle.isEmpty())
        return;

    // The display gets the mouse move a resting mouse would give it, through its own callback.
    const auto moveTo = [] (juce::Component& display, juce::Point<float> position)
    {
        const auto now = juce::Time::getCurrentTime();
        display.mouseMove (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, {},
                                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                             juce::MouseInputSource::defaultTiltY, &display, &display, now, position, now, 0,
                                             false));
    };

    if (auto* eq = dynamic_cast<EqDisplayComponent*> (editor->findChildWithID ("eqDisplay")))
    {
        for (size_t band = 0; band < vantrel::eqBandDefinitions.size(); ++band)
            if (hoveredHandle == vantrel::eqBandDefinitions[band].label)
                moveTo (*eq, eq->getBandPoint (band, eq->getPlotArea()));
    }

    if (auto* filters = dynamic_cast<FilterDisplayComponent*> (editor->findChildWithID ("filterDisplay")))
    {
        if (hoveredHandle == "HPF" || hoveredHandle == "LPF")
        {
            FilterDisplayComponent::FilterNodeParameters node;
            node.frequency = processor->parameters.getParameter (hoveredHandle == "HPF" ? "hpfFreq" : "lpfFreq");
            moveTo (*filters, filters->getNodePoint (node));
        }
    }
}

juce::Image Session::paintWindow()
{
    juce::Image image (juce::Image::ARGB, window.getWidth(), window.getHeight(), true);
    juce::Graphics g (image);
    window.paintEntireComponent (g, false);
    return image;
}
} // namespace vantrel::snapshot
