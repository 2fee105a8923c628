#include "PluginEditor.h"
#include "editor/EqDisplayComponent.h"
#include "editor/GainReductionMeterComponent.h"
#include "editor/SharedSpectrumAnalyserModel.h"
#include "editor/SignalLevelMeterComponent.h"

#include <benchmark/benchmark.h>

#include <cmath>

// Repaints of the editor, in microseconds per paint, as a host's window asks for them: the editor
// sits in a parent (the host's wrapper) that paints it into an image of the window's size. The
// argument is the device scale (1 or 2). The meters are lit, as while audio plays.
namespace
{
struct EditorScene
{
    explicit EditorScene (float scale)
    {
        // No display: the editor keeps the scene at its own size, whatever screen the run has.
        // And an empty preset folder of its own: a benchmark has no business with the user's presets.
        editor = std::make_unique<VantrelSAudioProcessorEditor> (
            processor, [] { return vantrel::editor_geometry::DisplayList {}; }, presetFolder);
        stage.setTransform (juce::AffineTransform::scale (scale));
        stage.setBounds (editor->getLocalBounds());
        stage.addAndMakeVisible (*editor);
        window.setSize (juce::roundToInt (560.0f * scale), juce::roundToInt (924.0f * scale));
        window.addAndMakeVisible (stage);

        processor.inputMeter.levelDb = -6.0f;
        processor.outputMeter.levelDb = -9.0f;
        processor.gainReductionDb = 4.0f;
        lightMeter<SignalLevelMeterComponent> ("inputLevelMeter");
        lightMeter<SignalLevelMeterComponent> ("outputLevelMeter");
        lightMeter<GainReductionMeterComponent> ("gainReductionMeter");

        target = juce::Image (juce::Image::ARGB, juce::roundToInt (560.0f * scale), juce::roundToInt (924.0f * scale), true);
    }

    ~EditorScene()
    {
        // The timers were started by hand; the editor stops what it started itself.
        for (auto* id : { "inputLevelMeter", "outputLevelMeter", "gainReductionMeter" })
            if (auto* timer = dynamic_cast<juce::Timer*> (editor->findChildWithID (id)))
                timer->stopTimer();

        editor.reset();
        presetFolder.deleteRecursively();
    }

    template <typename Meter>
    void lightMeter (const char* id)
    {
        if (auto* meter = dynamic_cast<Meter*> (editor->findChildWithID (id)))
            meter->setActive (true); // takes one reading at once
    }

    // Paints the window, or only the given part of it, as the window's peer does.
    void paint (juce::Rectangle<int> dirtyArea = {})
    {
        juce::Graphics g (target);

        if (! dirtyArea.isEmpty())
            g.reduceClipRegion (dirtyArea);

        window.paintEntireComponent (g, false);
    }

    VantrelSAudioProcessor processor;
    const juce::File presetFolder =
        juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("vantrel-bench-presets", "");
    juce::Component window; // the host's window, in device pixels
    juce::Component stage;  // the host's wrapper, which scales the editor to the device
    std::unique_ptr<VantrelSAudioProcessorEditor> editor;
    juce::Image target;
};

float scaleOf (const benchmark::State& state) { return static_cast<float> (state.range (0)); }

// A full repaint with nothing changed, as after the window was covered: the editor's kept image.
void editorRepaintWarm (benchmark::State& state)
{
    EditorScene scene (scaleOf (state));
    scene.paint(); // fills the face, overlay and knob caches, and the window's image

    for (auto _ : state)
        scene.paint();
}

// A full repaint after everything was marked dirty, as after a resize: every child paints again,
// from warm knob, face and overlay caches.
void editorRepaintEverythingDirty (benchmark::State& state)
{
    EditorScene scene (scaleOf (state));
    scene.paint();

    for (auto _ : state)
    {
        scene.editor->repaint();
        scene.paint();
    }
}

// What one meter frame costs while audio plays (the meters tick up to 60 times a second): the
// level moves by half an LED, the meter repaints what changed, and the window paints the meter's
// area again, face, meter and overlay.
void editorMeterFrame (benchmark::State& state)
{
    EditorScene scene (scaleOf (state));
    scene.paint();
    auto* meter = dynamic_cast<SignalLevelMeterComponent*> (scene.editor->findChildWithID ("inputLevelMeter"));
    const auto dirtyArea = scene.window.getLocalArea (meter, meter->getLocalBounds()).expanded (1);
    auto louder = false;

    for (auto _ : state)
    {
        louder = ! louder;
        scene.processor.inputMeter.peakDb = louder ? -6.0f : -7.5f;
        meter->timerCallback();
        scene.paint (dirtyArea);
    }
}

// The first paint of a new editor: the face and overlay images and every knob's cache are rendered.
void editorRepaintCold (benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        auto scene = std::make_unique<EditorScene> (scaleOf (state));
        state.ResumeTiming();

        scene->paint();

        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
// Plays three tones and some noise into the analyser feed, as the audio thread does: `n` samples.
void feedAnalyser (VantrelSAudioProcessor& processor, int n, juce::int64& position)
{
    std::array<double, 2048> samples;
    jassert (n <= static_cast<int> (samples.size()));

    for (int i = 0; i < n; ++i)
    {
        const auto t = static_cast<float> (position++) / 48000.0f;
        const auto noise = static_cast<float> ((position * 1103515245 + 12345) & 0xFFFF) / 65536.0f - 0.5f;
        samples[static_cast<size_t> (i)] =
            0.2f * std::sin (6.2831853f * 110.0f * t) + 0.1f * std::sin (6.2831853f * 2500.0f * t) + 0.02f * noise;
    }

    auto* channel = samples.data();
    processor.analyserFeed.push (juce::dsp::AudioBlock<const double> (&channel, 1, static_cast<size_t> (n)));
}

// One busy analyser tick at 60 Hz and 48 kHz: 800 new samples, one FFT, 512 levels. The feed's
// own writing is included; it is a small part.
void analyserTick (benchmark::State& state)
{
    VantrelSAudioProcessor processor;
    processor.publishedSampleRate = 48000.0;
    processor.analyserFeed.setActive (true);
    SharedSpectrumAnalyserModel model (processor);
    model.setActive (true);
    juce::int64 position = 0;

    for (auto _ : state)
    {
        feedAnalyser (processor, 800, position);
        model.timerCallback();
    }

    model.setActive (false);
}

// One repaint of the EQ display as the analyser asks for it while audio plays: a handle hovered,
// bands boosted and cut, so the shaped spectrum, the glow, the curve and the glass are all drawn;
// the frame and grid come from the display's cache. The argument is the device scale.
void eqDisplayRepaint (benchmark::State& state)
{
    const auto scale = scaleOf (state);
    VantrelSAudioProcessor processor;
    processor.publishedSampleRate = 48000.0;
    processor.analyserFeed.setActive (true);
    SharedSpectrumAnalyserModel model (processor);
    model.setActive (true);
    juce::int64 position = 0;

    for (const auto& [id, value] : { std::pair { "lowShelfGain", 4.0f }, { "lowMidGain", -6.0f }, { "presenceGain", 5.0f } })
    {
        auto* parameter = processor.parameters.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    for (int i = 0; i < 20; ++i)
    {
        feedAnalyser (processor, 800, position);
        model.timerCallback();
    }

    EqDisplayComponent display (processor, &model);
    display.setOpaque (true);
    display.setBounds (0, 0, 249, 273);
    juce::Component stage;
    stage.setBounds (0, 0, 249, 273);
    stage.setTransform (juce::AffineTransform::scale (scale));
    stage.addAndMakeVisible (display);

    const auto handle = display.getBandPoint (1, display.getPlotArea());
    const auto now = juce::Time::getCurrentTime();
    display.mouseMove (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), handle, {},
                                         juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                         juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                         juce::MouseInputSource::defaultTiltY, &display, &display, now, handle, now, 0, false));

    juce::Image target (juce::Image::ARGB, juce::roundToInt (249.0f * scale), juce::roundToInt (273.0f * scale), true);

    for (auto _ : state)
    {
        juce::Graphics g (target);
        g.addTransform (juce::AffineTransform::scale (scale));
        display.paintEntireComponent (g, false);
    }

    model.setActive (false);
}
} // namespace

BENCHMARK (analyserTick)->Unit (benchmark::kMicrosecond);
BENCHMARK (eqDisplayRepaint)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (editorRepaintWarm)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (editorRepaintEverythingDirty)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (editorMeterFrame)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (editorRepaintCold)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond)->Iterations (10);
