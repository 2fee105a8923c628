/*
 * Tests the equaliser and filter plot displays by calling their mouse handlers directly, or by
 * sending input through a desktop window's peer, against a processor that a rig owns. Parameters
 * are set and read in plain units through their normalisable ranges. HostLog records the gesture
 * and value callbacks a host would receive, so tests can check their exact order. EqRig and
 * FilterRig declare the processor before the analyser model and display that take it, so it is
 * built first and destroyed last. The parameterised suites HandleGrab and HandleLabels build both
 * rigs and pick one by each case's flag.
 */
#include "EditorTestHelpers.h"
#include "PluginProcessor.h"
#include "editor/EqDisplayComponent.h"
#include "editor/FilterDisplayComponent.h"
#include "editor/SharedSpectrumAnalyserModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using editor_helpers::mouseEventAt;

// Maps the parameter's normalised value back to plain units through its range, for example a gain
// in dB. The id must name an existing parameter: the pointer is not checked.
float plainValue (VantrelSAudioProcessor& processor, const char* id)
{
    auto* parameter = processor.parameters.getParameter (id);
    return parameter->convertFrom0to1 (parameter->getValue());
}

// Converts the plain value to 0..1 and sets it with setValueNotifyingHost. Attached listeners such
// as HostLog therefore see a value event, but no gesture brackets it.
void setPlainValue (VantrelSAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.parameters.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// What a host hears of a parameter: gestures and value changes, in order.
struct HostLog final : juce::AudioProcessorParameter::Listener
{
    // Listens to each listed parameter and keeps the pointer with its id, so events can be named
    // later. Every id must exist in the processor.
    HostLog (VantrelSAudioProcessor& p, std::initializer_list<const char*> ids)
    {
        for (const auto* id : ids)
        {
            auto* parameter = p.parameters.getParameter (id);
            parameter->addListener (this);
            watched.push_back ({ parameter, id });
        }
    }

    // Detaches from each parameter, so the log must be destroyed before the processor it watches.
    ~HostLog() override
    {
        for (auto& [parameter, id] : watched)
            parameter->removeListener (this);
    }

    // Turns a callback's parameter index back into the id given at construction. An index that
    // none of the watched parameters has reads as "?".
    juce::String nameOf (int index) const
    {
        for (auto& [parameter, id] : watched)
            if (parameter->getParameterIndex() == index)
                return id;

        return "?";
    }

    // Only the parameter's name is logged, not the new value, so expected logs compare the order
    // and count of writes alone.
    void parameterValueChanged (int index, float) override { events.add ("value " + nameOf (index)); }
    void parameterGestureChanged (int index, bool starting) override
    {
        events.add ((starting ? "begin " : "end ") + nameOf (index));
    }

    // Each watched parameter with the id it was requested by, in the order of the constructor's
    // list.
    std::vector<std::pair<juce::AudioProcessorParameter*, juce::String>> watched;
    // Events in arrival order, for example "begin lpfFreq", "value lpfFreq", "end lpfFreq".
    juce::StringArray events;
};

//==============================================================================
// The EQ display at its size in the editor, bands spread over the axis at 0 dB.
struct EqRig
{
    // Gives the display its size in the editor, so plot coordinates match the ones the tests
    // compute.
    EqRig()
    {
        display.setSize (249, 273);

        // The four frequencies are far enough apart that no two handles overlap at 0 dB.
        for (const auto& [id, value] : { std::pair { "lowShelfFreq", 100.0f },
                                         { "lowMidFreq", 500.0f },
                                         { "presenceFreq", 3000.0f },
                                         { "airFreq", 12000.0f } })
            setPlainValue (processor, id, value);

        // With every gain at 0 dB, all four handles sit on the plot's horizontal centre line.
        for (const auto* id : { "lowShelfGain", "lowMidGain", "presenceGain", "airGain" })
            setPlainValue (processor, id, 0.0f);
    }

    // The band's handle centre in display coordinates, computed from the current plot area, so it
    // follows any later parameter change.
    juce::Point<float> handle (size_t band) const { return display.getBandPoint (band, display.getPlotArea()); }

    // These build a mouse event at a point and call the handler directly, so no window or peer is
    // needed.
    void press (juce::Point<float> p) { display.mouseDown (mouseEventAt (display, p)); }
    void drag (juce::Point<float> p) { display.mouseDrag (mouseEventAt (display, p)); }
    void release (juce::Point<float> p) { display.mouseUp (mouseEventAt (display, p)); }
    void hover (juce::Point<float> p) { display.mouseMove (mouseEventAt (display, p, {})); }

    // Plays a loud tone through the analyser so that it shows signal.
    void playSignal()
    {
        // Sets the published rate the model reads and switches both the feed and the model on.
        // Twelve 1024-sample blocks of a 0.5-amplitude sine follow, stepping 0.13 radians per
        // sample (about 993 Hz at 48 kHz).
        processor.publishedSampleRate = 48000.0;
        processor.analyserFeed.setActive (true);
        model.setActive (true);

        // The model's timer callback runs after each push, so it takes in the samples just as it
        // would on the message thread.
        for (int block = 0; block < 12; ++block)
        {
            std::vector<float> tone (1024);

            // The sample index runs on across blocks (block * 1024 + i), so the tone has no jump
            // where two blocks meet.
            for (size_t i = 0; i < tone.size(); ++i)
                tone[i] = 0.5f * std::sin (0.13f * static_cast<float> (block * 1024 + static_cast<int> (i)));

            testing_helpers::pushToAnalyser (processor.analyserFeed, tone);
            model.timerCallback();
        }
    }

    // Switches the model off before the members are destroyed, leaving it inactive on the
    // processor's feed.
    ~EqRig() { model.setActive (false); }

    // Declared first, so it exists when the model and display below are built with it.
    VantrelSAudioProcessor processor;
    SharedSpectrumAnalyserModel model { processor };
    EqDisplayComponent display { processor, &model };
};

// Flat bands must draw a horizontal line through the plot's centre, from x = 8 to the plot's last
// whole unit. The glow must stay off while the curve is flat, even with signal playing and a band
// hovered.
TEST (EqDisplay, FlatBandsDrawAStraightCurveThroughTheMiddleAndNoGlow)
{
    EqRig rig;
    const auto plot = rig.display.getPlotArea();
    const auto curve = rig.display.computeEqResponsePath (plot);
    const auto bounds = curve.getBounds();

    EXPECT_NEAR (bounds.getY(), plot.getCentreY(), 1.0e-3f);
    EXPECT_NEAR (bounds.getHeight(), 0.0f, 1.0e-3f);
    EXPECT_FLOAT_EQ (bounds.getX(), 8.0f);
    // The curve has one point per whole unit of plot width, so its right end lies one unit short
    // of the rounded width past x = 8.
    EXPECT_FLOAT_EQ (bounds.getRight(), 8.0f + std::round (plot.getWidth()) - 1.0f) << "one point per unit";

    // The glow needs both signal and a hovered band. Both are set up first, so the zero below
    // comes from the flat curve alone.
    rig.playSignal();
    rig.hover (rig.handle (1));
    ASSERT_EQ (rig.display.getHoveredBand(), 1);
    ASSERT_GT (rig.model.getActivityLevel(), 0.01f);
    EXPECT_EQ (rig.display.getGlowIntensity(), 0.0f) << "a flat curve has nothing to preview";

    setPlainValue (rig.processor, "presenceGain", 6.0f);
    EXPECT_GT (rig.display.getGlowIntensity(), 0.4f);
}

// A 12 dB boost at 500 Hz reads 12 dB at its centre and about 0 dB at 20 kHz. An 18 dB shelf at
// 200 Hz reads exactly 18 dB at 25 Hz.
TEST (EqDisplay, ABoostBendsTheCurveAtItsHandle)
{
    EqRig rig;
    setPlainValue (rig.processor, "lowMidGain", 12.0f);
    const auto model = rig.display.createEqResponseModel();
    EXPECT_NEAR (model.getGainDecibels (500.0f), 12.0f, 0.05f);
    EXPECT_NEAR (model.getGainDecibels (20000.0f), 0.0f, 0.05f);

    setPlainValue (rig.processor, "lowShelfGain", 18.0f);
    setPlainValue (rig.processor, "lowShelfFreq", 200.0f);
    EXPECT_FLOAT_EQ (rig.display.createEqResponseModel().getGainDecibels (25.0f), 18.0f) << "limited to the plot";
}

// A pointer offset from band 1's handle, and whether hovering there should find that band.
struct HitCase
{
    const char* name;
    juce::Point<float> offset;
    bool hits;
};

// Lets GoogleTest name each case in its output instead of printing its bytes.
void PrintTo (const HitCase& c, std::ostream* os) { editor_helpers::printCaseName (c, os); }

class EqDisplayHitTest : public ::testing::TestWithParam<HitCase>
{
};

// The grab area is a circle of radius 12 around the handle. A diagonal offset of 8.4 on both axes
// is 11.88 units away and hits. An offset of 8.5 is 12.02 away and misses, though both lie inside
// a 12-unit square.
TEST_P (EqDisplayHitTest, GrabsWithinTwelveUnits)
{
    const auto& c = GetParam();
    EqRig rig;
    rig.hover (rig.handle (1) + c.offset);
    EXPECT_EQ (rig.display.getHoveredBand(), c.hits ? 1 : -1);
}

INSTANTIATE_TEST_SUITE_P (Table, EqDisplayHitTest,
                          ::testing::Values (HitCase { "twelveAbove", { 0.0f, -12.0f }, true },
                                             HitCase { "twelveBelow", { 0.0f, 12.0f }, true },
                                             HitCase { "twelvePointZeroOneBelow", { 0.0f, 12.01f }, false },
                                             HitCase { "diagonalJustOutside", { 8.5f, 8.5f }, false },
                                             HitCase { "diagonalInside", { 8.4f, 8.4f }, true }),
                          editor_helpers::caseName<HitCase>);

// Both bands at 1000 Hz and 0 dB put their handles on one point. A press there must grab band 1,
// the lower index. The release then ends the drag, leaving no band held.
TEST (EqDisplay, OverlappingHandlesPickTheLowerBand)
{
    EqRig rig;
    setPlainValue (rig.processor, "lowMidFreq", 1000.0f);
    setPlainValue (rig.processor, "presenceFreq", 1000.0f);
    ASSERT_EQ (rig.handle (1), rig.handle (2));

    rig.press (rig.handle (2));
    EXPECT_EQ (rig.display.getDraggedBand(), 1);
    rig.release (rig.handle (2));
}

// A drag target for band 1's handle, the parameter it should change, and that parameter's expected
// plain value.
struct DragCase
{
    const char* name;
    juce::Point<float> target; // in display coordinates; NaN keeps the handle's own coordinate
    const char* id;
    float expected;
};

void PrintTo (const DragCase& c, std::ostream* os) { editor_helpers::printCaseName (c, os); }

class EqDisplayDrag : public ::testing::TestWithParam<DragCase>
{
};

// Presses band 1's handle, drags once to the target and releases. A NaN coordinate is replaced by
// the handle's own, so each case moves along one axis only.
TEST_P (EqDisplayDrag, ClampsToTheBandsRanges)
{
    const auto& c = GetParam();
    EqRig rig;
    const auto start = rig.handle (1);
    const juce::Point<float> target { std::isnan (c.target.x) ? start.x : c.target.x,
                                      std::isnan (c.target.y) ? start.y : c.target.y };

    rig.press (start);
    rig.drag (target);
    rig.release (target);

    EXPECT_NEAR (plainValue (rig.processor, c.id), c.expected, 1.0e-3f);
}

// Marks a target coordinate that stays at the handle's own.
const auto keep = std::numeric_limits<float>::quiet_NaN();

// Targets far outside the plot must clamp to the band's ranges: ±18 dB for gain, 200 and 1000 Hz
// for lowMidFreq. The last case lands on 3.456 dB, which must be stored rounded to 3.46.
INSTANTIATE_TEST_SUITE_P (Table, EqDisplayDrag,
                          ::testing::Values (DragCase { "aboveSetsPlus18", { keep, -40.0f }, "lowMidGain", 18.0f },
                                             DragCase { "belowSetsMinus18", { keep, 400.0f }, "lowMidGain", -18.0f },
                                             DragCase { "leftSetsLowest", { -40.0f, keep }, "lowMidFreq", 200.0f },
                                             DragCase { "rightSetsHighest", { 400.0f, keep }, "lowMidFreq", 1000.0f },
                                             // 7 + (18 - 3.456) * 259 / 36, the y of 3.456 dB
                                             DragCase { "gainSnapsToHundredths", { keep, 111.6366f }, "lowMidGain", 3.46f }),
                          editor_helpers::caseName<DragCase>);

// The press lands far above the centre line where every handle sits. Neither the press nor the
// drag that follows may begin a gesture or write any parameter.
TEST (EqDisplay, AMissedPressStartsNoGestureAndChangesNothing)
{
    EqRig rig;
    HostLog log (rig.processor, { "lowShelfFreq", "lowShelfGain", "lowMidFreq", "lowMidGain", "presenceFreq", "presenceGain",
                                  "airFreq", "airGain" });

    rig.press ({ 60.0f, 30.0f });
    rig.drag ({ 90.0f, 60.0f });
    rig.release ({ 90.0f, 60.0f });

    EXPECT_EQ (rig.display.getDraggedBand(), -1);
    EXPECT_TRUE (log.events.isEmpty()) << log.events.joinIntoString (", ");
}

// A press begins a gesture on both of the band's parameters and writes both, even when unchanged.
// Each drag writes both again, and the release ends both. A hover afterwards adds no event.
TEST (EqDisplay, GesturesBracketADragExactly)
{
    EqRig rig;
    HostLog log (rig.processor, { "presenceFreq", "presenceGain" });
    const auto start = rig.handle (2);

    rig.press (start);
    rig.drag (start + juce::Point<float> { 10.0f, 0.0f });
    rig.drag (start + juce::Point<float> { 10.0f, -30.0f });
    rig.release (start + juce::Point<float> { 10.0f, -30.0f });
    rig.hover (start);

    const juce::StringArray expected { "begin presenceFreq", "begin presenceGain",
                                       "value presenceFreq", // press: both written, also when unchanged
                                       "value presenceGain", "value presenceFreq", "value presenceGain", "value presenceFreq",
                                       "value presenceGain", "end presenceFreq",   "end presenceGain" };
    EXPECT_EQ (log.events, expected) << log.events.joinIntoString (", ");
    // The drag went 10 units right and 30 up, so both the frequency and the gain end above where
    // they started.
    EXPECT_GT (plainValue (rig.processor, "presenceGain"), 4.0f);
    EXPECT_GT (plainValue (rig.processor, "presenceFreq"), 3000.0f);
}

// Paints the display with signal, a cut and a hovered band, at 1x and 2x scale, into an image
// without any editor or window.
TEST (EqDisplay, PaintsWithoutAnEditorAtBothScales)
{
    EqRig rig;
    rig.playSignal();
    setPlainValue (rig.processor, "lowMidGain", -12.0f);
    rig.hover (rig.handle (1));

    for (const auto scale : { 1.0f, 2.0f })
    {
        // The image is cleared to transparent and sized by the scale. The transform below maps
        // display units onto its pixels.
        juce::Image image (juce::Image::ARGB, juce::roundToInt (249 * scale), juce::roundToInt (273 * scale), true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        rig.display.paintEntireComponent (g, false);

        // The lit handle's core is drawn in its band's accent.
        const auto centre = rig.handle (1) * scale;
        const auto pixel = image.getPixelAt (juce::roundToInt (centre.x), juce::roundToInt (centre.y));
        EXPECT_GT (pixel.getGreen(), pixel.getBlue()) << "scale " << scale;
        EXPECT_GT (pixel.getGreen(), 150) << "scale " << scale;
    }
}

//==============================================================================
// The filter display at its size in the editor.
struct FilterRig
{
    // The filter display at its size in the editor, which gives a plot 154 units wide starting at
    // x = 8.
    FilterRig() { display.setSize (170, 75); }

    // Computes where a node should sit, independently of the display, from the frequency's
    // position on a skewed 20 Hz to 20 kHz axis. The position spans the plot's width less one
    // unit, starting at x = 8, on the vertical centre. For example, 20 kHz maps to 8 + 153.
    juce::Point<float> node (const char* frequencyId) const
    {
        const auto frequency = processor.parameters.getRawParameterValue (frequencyId)->load();
        const juce::NormalisableRange<float> axis { 20.0f, 20000.0f, 0.0f, 0.19889383f, false };
        const auto plot = display.getPlotArea();
        return { 8.0f + (plot.getWidth() - 1.0f) * axis.convertTo0to1 (frequency), plot.getCentreY() };
    }

    VantrelSAudioProcessor processor;
    SharedSpectrumAnalyserModel model { processor };
    FilterDisplayComponent display { processor, &model };
};

TEST (FilterDisplay, NodesSitAtTheEdgesForTwentyHertzAndTwentyKilohertz)
{
    FilterRig rig;
    setPlainValue (rig.processor, "hpfFreq", 20.0f);
    setPlainValue (rig.processor, "lpfFreq", 20000.0f);

    const auto plot = rig.display.getPlotArea();
    // Only the frequency member is filled in, and the node's horizontal position is taken from it.
    FilterDisplayComponent::FilterNodeParameters hpf;
    hpf.frequency = rig.processor.parameters.getParameter ("hpfFreq");
    EXPECT_FLOAT_EQ (rig.display.getNodePoint (hpf).x, 8.0f);

    // Hovering exactly there finds each node.
    rig.display.mouseMove (mouseEventAt (rig.display, { 8.0f, plot.getCentreY() }, {}));
    EXPECT_EQ (rig.display.getHoveredNode(), 0);
    rig.display.mouseMove (mouseEventAt (rig.display, { 8.0f + plot.getWidth() - 1.0f, plot.getCentreY() }, {}));
    EXPECT_EQ (rig.display.getHoveredNode(), 1);
    EXPECT_FLOAT_EQ (rig.node ("lpfFreq").x, 8.0f + 153.0f);
}

// With the high-pass off, its step contributes 0 dB. Switched on, the step spans 24 units: −24 dB
// at 12 left of the node, −12 dB at the node, and 0 dB at 12 right. Six units right, the step
// reaches −24 + 24 × 0.84375 = −3.75 dB.
TEST (FilterDisplay, TheHighPassStepIsHalfWayAtItsNode)
{
    FilterRig rig;
    setPlainValue (rig.processor, "hpfFreq", 1000.0f);
    const auto plot = rig.display.getPlotArea();
    const auto x = rig.node ("hpfFreq").x;

    EXPECT_EQ (rig.display.getFilterVisualAttenuationDb (x, plot), 0.0f) << "switched off";

    setPlainValue (rig.processor, "hpfEnabled", 1.0f);
    EXPECT_NEAR (rig.display.getFilterVisualAttenuationDb (x, plot), -12.0f, 1.0e-4f);
    EXPECT_NEAR (rig.display.getFilterVisualAttenuationDb (x + 12.0f, plot), 0.0f, 1.0e-4f);
    EXPECT_NEAR (rig.display.getFilterVisualAttenuationDb (x - 12.0f, plot), -24.0f, 1.0e-4f);
    EXPECT_NEAR (rig.display.getFilterVisualAttenuationDb (x + 6.0f, plot), -24.0f + 24.0f * 0.84375f, 1.0e-3f);

    // With both filters on at 1000 Hz, far left of the node the combined value stops at −24 dB and
    // goes no lower.
    setPlainValue (rig.processor, "lpfFreq", 1000.0f);
    setPlainValue (rig.processor, "lpfEnabled", 1.0f);
    EXPECT_EQ (rig.display.getFilterVisualAttenuationDb (x - 30.0f, plot), -24.0f) << "limited to the plot";
}

// With both nodes on one point, a press 3 right and 2 below must pick node 0, the high-pass. The
// release clears the dragged node back to −1.
TEST (FilterDisplay, OverlappingNodesPickTheHighPass)
{
    FilterRig rig;
    setPlainValue (rig.processor, "hpfFreq", 1000.0f);
    setPlainValue (rig.processor, "lpfFreq", 1000.0f);

    const auto point = rig.node ("lpfFreq") + juce::Point<float> { 3.0f, 2.0f };
    EXPECT_EQ (rig.display.findNodeAtPoint (point), 0);

    rig.display.mouseDown (mouseEventAt (rig.display, point));
    EXPECT_EQ (rig.display.getDraggedNode(), 0);
    rig.display.mouseUp (mouseEventAt (rig.display, point));
    EXPECT_EQ (rig.display.getDraggedNode(), -1);
}

// A purely vertical drag must not move the frequency. The press and the drag each write lpfFreq,
// inside one gesture. lpfEnabled and hpfFreq must receive no events at all.
TEST (FilterDisplay, AVerticalDragWritesTheSameFrequencyInsideOneGesture)
{
    FilterRig rig;
    setPlainValue (rig.processor, "lpfFreq", 5000.0f);
    HostLog log (rig.processor, { "lpfFreq", "lpfEnabled", "hpfFreq" });
    const auto start = rig.node ("lpfFreq");

    rig.display.mouseDown (mouseEventAt (rig.display, start));
    rig.display.mouseDrag (mouseEventAt (rig.display, start + juce::Point<float> { 0.0f, 25.0f }));
    rig.display.mouseUp (mouseEventAt (rig.display, start + juce::Point<float> { 0.0f, 25.0f }));

    const juce::StringArray expected { "begin lpfFreq", "value lpfFreq", "value lpfFreq", "end lpfFreq" };
    EXPECT_EQ (log.events, expected) << log.events.joinIntoString (", ");
    EXPECT_NEAR (plainValue (rig.processor, "lpfFreq"), 5000.0f, 0.05f);
}
} // namespace

namespace
{
// Paints the whole display into a cleared ARGB image of its own size, without an editor or window.
juce::Image paintFilterDisplay (FilterDisplayComponent& display)
{
    juce::Image image (juce::Image::ARGB, display.getWidth(), display.getHeight(), true);
    juce::Graphics g (image);
    display.paintEntireComponent (g, false);
    return image;
}

float brightnessAt (const juce::Image& image, int x, int y) { return image.getPixelAt (x, y).getBrightness(); }

// Turning the high-pass on at 2 kHz must darken the plot left of its node. Right of the node, the
// painting must stay unchanged while the low-pass is off.
TEST (FilterDisplay, ASwitchedOnFilterDarkensTheBandItRemoves)
{
    FilterRig rig;
    setPlainValue (rig.processor, "hpfFreq", 2000.0f);
    setPlainValue (rig.processor, "lpfFreq", 20000.0f);
    const auto off = paintFilterDisplay (rig.display);

    setPlainValue (rig.processor, "hpfEnabled", 1.0f);
    const auto on = paintFilterDisplay (rig.display);

    // Between the grid lines, well left of the node and below the curve's step.
    const auto node = rig.node ("hpfFreq");
    // Fifteen units above the centre line and forty left of the node lies between grid lines, so
    // the only change there comes from the removed band's shading.
    const auto y = juce::roundToInt (node.y - 15.0f);
    const auto x = juce::roundToInt (node.x - 40.0f);
    EXPECT_LT (brightnessAt (on, x, y), brightnessAt (off, x, y) - 0.02f);

    // Right of the node nothing is removed: the LPF is still off.
    const auto right = juce::roundToInt (node.x + 40.0f);
    EXPECT_NEAR (brightnessAt (on, right, y), brightnessAt (off, right, y), 0.01f);
}
} // namespace

namespace
{
using editor_helpers::DesktopWindow;
using editor_helpers::PeerInput;

// The raw 0..1 value. Tests compare it with EXPECT_EQ, so any drift of even one bit fails.
float normalisedValue (VantrelSAudioProcessor& processor, const char* id)
{
    return processor.parameters.getParameter (id)->getValue();
}

// The parameter's default, in the same normalised units as normalisedValue.
float defaultValue (VantrelSAudioProcessor& processor, const char* id)
{
    return processor.parameters.getParameter (id)->getDefaultValue();
}

// A handle of either display, grabbed through the window's peer: the parameters it sets, where it
// sits and where it is pressed, off its centre as a hand presses it.
struct HandleCase
{
    const char* name;
    bool eq;               // the equaliser's display, else the filter's
    const char* xId;       // the parameter set horizontally
    const char* yId;       // the parameter set vertically, or null
    juce::Point<float> at; // the press, from the handle's centre
};

void PrintTo (const HandleCase& c, std::ostream* os) { editor_helpers::printCaseName (c, os); }

// Builds both rigs and moves each handle off its default, so a reset by double click shows. The
// horizontal positions are chosen so the handles stay well apart. processor() and display() choose
// the rig by the case's eq flag.
class HandleGrab : public ::testing::TestWithParam<HandleCase>
{
protected:
    HandleGrab()
    {
        setPlainValue (eqRig.processor, "lowMidFreq", 600.0f);
        // The drag test below expects the gain to fall below this 2.5 dB after the pointer moves
        // down.
        setPlainValue (eqRig.processor, "lowMidGain", 2.5f);
        setPlainValue (filterRig.processor, "hpfFreq", 140.0f);
        setPlainValue (filterRig.processor, "lpfFreq", 9000.0f);
    }

    VantrelSAudioProcessor& processor() { return GetParam().eq ? eqRig.processor : filterRig.processor; }
    PlotDisplayComponent& display()
    {
        // The two displays have different types. Casting one to the shared base gives the
        // conditional expression a single reference type.
        return GetParam().eq ? static_cast<PlotDisplayComponent&> (eqRig.display) : filterRig.display;
    }

    juce::Point<float> handle()
    {
        const auto& c = GetParam();
        // Equaliser cases use band 1, whose parameters are lowMidFreq and lowMidGain as in the
        // table.
        return c.eq ? eqRig.handle (1) : filterRig.node (c.xId);
    }

    float value (const char* id) { return normalisedValue (processor(), id); }

    EqRig eqRig;
    FilterRig filterRig;
};

// A click off the handle's centre must leave its parameters exactly as they were: the press must
// not snap the handle to the pointer.
TEST_P (HandleGrab, APressAndReleaseChangesNothing)
{
    const auto& c = GetParam();
    const DesktopWindow window (display());
    PeerInput input (display());
    const auto x = value (c.xId);
    const auto y = c.yId != nullptr ? value (c.yId) : 0.0f;

    // The click goes through the window's peer, so the display receives it along the desktop's own
    // event path.
    input.click (display(), handle() + c.at);

    EXPECT_EQ (value (c.xId), x);

    if (c.yId != nullptr)
    {
        EXPECT_EQ (value (c.yId), y);
    }
}

// Dragging straight down 9 units must keep the horizontal parameter bit-exact. For the equaliser,
// the handle moves down 9 units and the gain drops below 2.5 dB. A sideways drag of 12 then moves
// the handle by 12 units and leaves its height unchanged.
TEST_P (HandleGrab, ADragKeepsThePointersOffsetFromTheHandle)
{
    const auto& c = GetParam();
    const DesktopWindow window (display());
    PeerInput input (display());
    const auto start = handle();
    const auto x = value (c.xId);

    // Straight down: the horizontal parameter keeps its value to the bit.
    input.drag (display(), start + c.at, start + c.at + juce::Point<float> { 0.0f, 9.0f });
    EXPECT_EQ (value (c.xId), x);

    if (c.yId != nullptr)
    {
        EXPECT_NEAR (handle().y, start.y + 9.0f, 0.05f) << "the handle follows the pointer, offset kept";
        EXPECT_LT (plainValue (processor(), c.yId), 2.5f);
    }

    // Sideways: the handle moves by as much as the pointer, not to it.
    const auto from = handle();
    input.drag (display(), from + c.at, from + c.at + juce::Point<float> { 12.0f, 0.0f });
    EXPECT_NEAR (handle().x, from.x + 12.0f, 0.5f);
    EXPECT_NEAR (handle().y, from.y, 0.05f);
}

// A double click must restore the handle's parameters to their defaults. Only the horizontal
// parameter is logged. Its events must never nest gestures, every write must fall inside an open
// gesture, and every gesture must end.
TEST_P (HandleGrab, ADoubleClickResetsTheHandlesParametersInsideOneGesture)
{
    const auto& c = GetParam();
    const DesktopWindow window (display());
    PeerInput input (display());
    HostLog log (processor(), { c.xId });

    input.click (display(), handle() + c.at, 2);

    EXPECT_EQ (value (c.xId), defaultValue (processor(), c.xId));

    if (c.yId != nullptr)
    {
        EXPECT_EQ (value (c.yId), defaultValue (processor(), c.yId));
    }

    // Every write of the double click lies inside a gesture, and every gesture ends.
    auto open = 0;

    // The counter rises on "begin" and falls on "end". It must stay at 0 or 1, must be 1 at every
    // value event, and must return to 0.
    for (const auto& event : log.events)
    {
        open += event.startsWith ("begin") ? 1 : event.startsWith ("end") ? -1 : 0;
        EXPECT_TRUE (open == 0 || open == 1) << log.events.joinIntoString (", ");
        EXPECT_TRUE (! event.startsWith ("value") || open == 1) << log.events.joinIntoString (", ");
    }

    EXPECT_EQ (open, 0);
}

// Press offsets reach up to about 8.6 units from a handle's centre, in different directions for
// each case.
INSTANTIATE_TEST_SUITE_P (Table, HandleGrab,
                          ::testing::Values (HandleCase { "eqBand", true, "lowMidFreq", "lowMidGain", { 5.0f, -4.0f } },
                                             HandleCase { "highPassNode", false, "hpfFreq", nullptr, { -6.0f, 3.0f } },
                                             HandleCase { "lowPassNode", false, "lpfFreq", nullptr, { 7.0f, 5.0f } }),
                          editor_helpers::caseName<HandleCase>);
} // namespace

namespace
{
// Settings that put handles of either display together or at the plot's edges, and how many labels
// are then written where their display writes them when nothing is in the way.
struct LabelCase
{
    // Parameter settings in plain units, applied in order to the chosen rig's processor before the
    // test runs.
    const char* name;
    bool eq; // the equaliser's display, else the filter's
    std::vector<std::pair<const char*, float>> settings;
};

void PrintTo (const LabelCase& c, std::ostream* os) { editor_helpers::printCaseName (c, os); }

class HandleLabels : public ::testing::TestWithParam<LabelCase>
{
protected:
    // Each rig's constructor runs first, so these settings override the rig's own spread of
    // frequencies and gains.
    HandleLabels()
    {
        auto& processor = GetParam().eq ? eqRig.processor : filterRig.processor;

        for (const auto& [id, value] : GetParam().settings)
            setPlainValue (processor, id, value);
    }

    PlotDisplayComponent& display()
    {
        return GetParam().eq ? static_cast<PlotDisplayComponent&> (eqRig.display) : filterRig.display;
    }

    // Handle centres in the same index order as the labels: equaliser bands 0 to 3, or the
    // high-pass then the low-pass.
    std::vector<juce::Point<float>> handles() const
    {
        if (GetParam().eq)
            return { eqRig.handle (0), eqRig.handle (1), eqRig.handle (2), eqRig.handle (3) };

        return { filterRig.node ("hpfFreq"), filterRig.node ("lpfFreq") };
    }

    EqRig eqRig;
    FilterRig filterRig;
};

// Every label must fit within the plot enlarged by one unit, and no two labels may overlap. No
// label may cover a 9 by 9 square around another handle's centre.
TEST_P (HandleLabels, StayWholeInThePlotAndApart)
{
    const auto plot = display().getPlotArea();
    const auto labels = display().getHandleLabelBounds();
    ASSERT_EQ (labels.size(), GetParam().eq ? 4u : 2u);

    // A label may reach less than a unit past the plot: its last letter's advance ends after the ink.
    for (size_t i = 0; i < labels.size(); ++i)
    {
        EXPECT_TRUE (plot.expanded (1.0f).contains (labels[i]))
            << "label " << i << " at " << labels[i].toString() << " in " << plot.toString();

        for (size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_FALSE (labels[i].intersects (labels[j]))
                << "labels " << i << " and " << j << " at " << labels[i].toString() << " and " << labels[j].toString();

        // Nor does a label hide the core of another handle, unless the two handles are one on the other.
        for (size_t j = 0; j < labels.size(); ++j)
        {
            // Handles on one point are skipped. This covers j equal to i, since a handle always
            // equals itself.
            if (handles()[j] != handles()[i])
            {
                EXPECT_FALSE (labels[i].intersects (juce::Rectangle<float> (9.0f, 9.0f).withCentre (handles()[j])))
                    << "label " << i << " over handle " << j;
            }
        }
    }
}

// Cases put handles on one point, close together, in the plot's corners, at its top and bottom
// edges, and with the filter nodes crossed.
INSTANTIATE_TEST_SUITE_P (
    Table, HandleLabels,
    ::testing::Values (
        LabelCase { "eqSpread", true, {} },
        LabelCase {
            "eqDefaults",
            true,
            { { "lowShelfFreq", 80.0f }, { "lowMidFreq", 420.0f }, { "presenceFreq", 2500.0f }, { "airFreq", 12000.0f } } },
        LabelCase { "lowAndBodyTogether", true, { { "lowShelfFreq", 200.0f }, { "lowMidFreq", 200.0f } } },
        LabelCase { "lowAndBodyNearlyTogether",
                    true,
                    { { "lowShelfFreq", 200.0f }, { "lowMidFreq", 230.0f }, { "lowShelfGain", 6.0f }, { "lowMidGain", 5.0f } } },
        LabelCase { "presenceAtTheTop", true, { { "presenceGain", 18.0f } } },
        LabelCase {
            "bodyAndPresenceTogetherAtTheTop",
            true,
            { { "lowMidFreq", 1000.0f }, { "presenceFreq", 1000.0f }, { "lowMidGain", 18.0f }, { "presenceGain", 18.0f } } },
        LabelCase { "airInTheTopRightCorner", true, { { "airFreq", 20000.0f }, { "airGain", 18.0f } } },
        LabelCase { "presenceAndAirTogetherAtTheBottom",
                    true,
                    { { "presenceFreq", 8000.0f }, { "airFreq", 8000.0f }, { "presenceGain", -18.0f }, { "airGain", -18.0f } } },
        LabelCase { "lowInTheBottomLeftCorner", true, { { "lowShelfFreq", 20.0f }, { "lowShelfGain", -18.0f } } },
        LabelCase { "filterDefaults", false, { { "hpfFreq", 20.0f }, { "lpfFreq", 20000.0f } } },
        LabelCase { "nodesADecadeApart", false, { { "hpfFreq", 100.0f }, { "lpfFreq", 1000.0f } } },
        LabelCase { "nodesHalfADecadeApart", false, { { "hpfFreq", 300.0f }, { "lpfFreq", 1000.0f } } },
        LabelCase { "nodesAThirdOfADecadeApart", false, { { "hpfFreq", 1000.0f }, { "lpfFreq", 2150.0f } } },
        LabelCase { "nodesTogether", false, { { "hpfFreq", 1000.0f }, { "lpfFreq", 1000.0f } } },
        LabelCase { "nodesCrossed", false, { { "hpfFreq", 2000.0f }, { "lpfFreq", 500.0f } } },
        LabelCase { "nodesTogetherAtTwentyHertz", false, { { "hpfFreq", 20.0f }, { "lpfFreq", 20.0f } } },
        LabelCase { "nodesTogetherAtTwentyKilohertz", false, { { "hpfFreq", 20000.0f }, { "lpfFreq", 20000.0f } } }),
    editor_helpers::caseName<LabelCase>);

// Where nothing is in the way each label is written where it always was: 7 units right of its
// handle (the low-pass label 31 units left of it), its top 16 units above.
TEST (HandleLabels, AreWrittenBesideTheirHandlesWhenNothingIsInTheWay)
{
    // Spread bands leave every label its usual place. Each top-left corner is the handle offset by
    // (7, −16), rounded to whole units.
    EqRig eq;
    const auto eqLabels = eq.display.getHandleLabelBounds();

    for (size_t band = 0; band < 4; ++band)
    {
        const auto handle = eq.handle (band);
        // The expected corner is rounded to integers and then compared exactly as floats, so label
        // positions must fall on whole units.
        EXPECT_EQ (eqLabels[band].getPosition(),
                   juce::Point<int> (juce::roundToInt (handle.x + 7.0f), juce::roundToInt (handle.y - 16.0f)).toFloat())
            << "band " << band;
    }

    FilterRig filter;

    // Each pair keeps the two nodes far enough apart that neither label has to move.
    for (const auto& [hpf, lpf] : { std::pair { 20.0f, 20000.0f }, { 140.0f, 9000.0f }, { 100.0f, 10000.0f } })
    {
        setPlainValue (filter.processor, "hpfFreq", hpf);
        setPlainValue (filter.processor, "lpfFreq", lpf);
        const auto labels = filter.display.getHandleLabelBounds();
        const auto highPass = filter.node ("hpfFreq");
        const auto lowPass = filter.node ("lpfFreq");
        EXPECT_EQ (labels[0].getPosition(),
                   juce::Point<int> (juce::roundToInt (highPass.x + 7.0f), juce::roundToInt (highPass.y - 16.0f)).toFloat())
            << hpf << " Hz";
        EXPECT_EQ (labels[1].getPosition(),
                   juce::Point<int> (juce::roundToInt (lowPass.x - 31.0f), juce::roundToInt (lowPass.y - 16.0f)).toFloat())
            << lpf << " Hz";
    }
}
} // namespace
