#include "lookandfeel/Palette.h"
#include "lookandfeel/SurfacePainters.h"
#include "lookandfeel/VantrelLookAndFeel.h"

#include <benchmark/benchmark.h>

// The cost of one repaint of the look's most frequent surfaces, in microseconds per paint. The
// argument is the device scale (1 or 2); the image is sized to match, as a window's backing store is.
namespace
{
constexpr float startAngle = juce::MathConstants<float>::pi * 1.2f;
constexpr float endAngle = juce::MathConstants<float>::pi * 2.8f;

float scaleOf (const benchmark::State& state) { return static_cast<float> (state.range (0)); }

juce::Image makeTarget (int width, int height, float scale)
{
    return juce::Image (juce::Image::ARGB, juce::roundToInt (static_cast<float> (width) * scale),
                        juce::roundToInt (static_cast<float> (height) * scale), true);
}

// A 60-unit knob in an editor scaled by a transform, so its caches render at the device scale.
struct KnobScene
{
    explicit KnobScene (float scale)
    {
        editor.setBounds (0, 0, 560, 924);
        editor.setTransform (juce::AffineTransform::scale (scale));
        editor.addAndMakeVisible (slider);
        slider.setBounds (120, 240, 60, 60);
        slider.setRotaryParameters (startAngle, endAngle, true);
        slider.setRange (-24.0, 24.0);
        slider.setValue (6.0, juce::dontSendNotification);
        slider.getProperties().set ("anchorValue", 0.0);
        slider.setColour (juce::Slider::thumbColourId, vantrel::lowAccent);
    }

    void paint (VantrelLookAndFeel& lookAndFeel, juce::Image& target, float scale)
    {
        juce::Graphics g (target);
        g.addTransform (juce::AffineTransform::scale (scale));
        lookAndFeel.drawRotarySliderWithHover (g, 0, 0, 60, 60, 0.625f, startAngle, endAngle, slider, false);
    }

    juce::Component editor;
    juce::Slider slider { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };
};

void knobRepaintCached (benchmark::State& state)
{
    const auto scale = scaleOf (state);
    VantrelLookAndFeel lookAndFeel;
    KnobScene scene (scale);
    auto target = makeTarget (60, 60, scale);
    scene.paint (lookAndFeel, target, scale); // fills the caches

    for (auto _ : state)
        scene.paint (lookAndFeel, target, scale);

    state.counters["base_misses"] = lookAndFeel.getCacheStatistics().baseMisses;
}

// Every paint with a new look and feel: static layers and both grain textures are rendered afresh.
void knobRepaintUncached (benchmark::State& state)
{
    const auto scale = scaleOf (state);
    KnobScene scene (scale);
    auto target = makeTarget (60, 60, scale);

    for (auto _ : state)
    {
        VantrelLookAndFeel lookAndFeel;
        scene.paint (lookAndFeel, target, scale);
    }
}

void metalPanelRepaint (benchmark::State& state)
{
    const auto scale = scaleOf (state);
    auto target = makeTarget (260, 200, scale);

    for (auto _ : state)
    {
        juce::Graphics g (target);
        g.addTransform (juce::AffineTransform::scale (scale));
        vantrel::drawMetalPanel (g, { 10.0f, 10.0f, 240.0f, 180.0f }, vantrel::dynAccent, 7.0f, { -20.0f, -300.0f });
    }
}

// A knob's value box, 68 x 13, as the slider shows it below the knob.
void valueBoxRepaint (benchmark::State& state)
{
    const auto scale = scaleOf (state);
    VantrelLookAndFeel lookAndFeel;
    juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow);
    slider.setLookAndFeel (&lookAndFeel);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 68, 13);
    slider.setBounds (0, 0, 72, 86);
    slider.setRange (-24.0, 24.0);
    slider.setValue (-3.5, juce::dontSendNotification);
    slider.setTextValueSuffix (" dB");

    juce::Label* valueBox = nullptr;

    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            valueBox = label;

    if (valueBox == nullptr)
    {
        state.SkipWithError ("the slider has no value box");
        slider.setLookAndFeel (nullptr);
        return;
    }

    auto target = makeTarget (valueBox->getWidth(), valueBox->getHeight(), scale);

    for (auto _ : state)
    {
        juce::Graphics g (target);
        g.addTransform (juce::AffineTransform::scale (scale));
        valueBox->paintEntireComponent (g, false);
    }

    slider.setLookAndFeel (nullptr);
}
} // namespace

BENCHMARK (knobRepaintCached)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (knobRepaintUncached)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (metalPanelRepaint)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (valueBoxRepaint)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
