/*
 * Builds the gallery's sheets and renders each one into an image. makeSheets pairs a name and a
 * size in logical units with a painter, and renderSheet gives that painter a transparent image
 * scaled from the size. Some painters call the surface-drawing functions directly under a scale
 * transform. Others build real JUCE components inside a Stage whose content is scaled to the
 * sheet's scale, paint it, and then draw hovered or extra states over it through the look and
 * feel's own drawing methods. Captions are drawn last, in logical units.
 */
#include "GallerySheets.h"

#include "lookandfeel/SurfacePainters.h"

#include <iostream>

namespace gallery
{
namespace
{
using namespace vantrel;

// The knobs sweep from 1.2π to 2.8π, which is 1.6π or 288 degrees. That leaves a 72-degree gap
// centred at the bottom, from 0.8π to 1.2π.
constexpr float editorStartAngle = juce::MathConstants<float>::pi * 1.2f;
constexpr float editorEndAngle = juce::MathConstants<float>::pi * 2.8f;

// Default sans font at a given height and style, used by every caption and label on the sheets.
compat::FontOptions sans (float height, int style = juce::Font::plain)
{
    return compat::FontOptions (juce::Font::getDefaultSansSerifFontName(), height, style);
}

void caption (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area)
{
    // Captions are embossed at 11 in the text colour at 72% alpha, so they read as quieter than
    // the labels they sit under.
    drawEmbossedText (g, text, area, sans (11.0f), juce::Justification::centred, textColour.withAlpha (0.72f));
}

// Runs a drawing function in the sheet's logical units.
template <typename Fn>
void inLogicalUnits (juce::Graphics& g, float scale, Fn&& draw)
{
    // The saved state restores the transform when the function returns, so later drawing on the
    // same Graphics is back in device units.
    const juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::scale (scale));
    draw();
}

// Stands in for the editor: a canvas-coloured content component holding the controls in logical
// units, shown at the sheet's scale through a transform, so that knobs see the device scale and
// render their caches at full resolution, as they do in the scaled editor.
class Stage
{
public:
    // The content keeps its logical size and is scaled by a transform, while the root is sized in
    // device pixels. For example, 528 by 408 at scale 2 gives a root of 1056 by 816.
    Stage (int width, int height, float scale)
    {
        content.setBounds (0, 0, width, height);
        content.setTransform (juce::AffineTransform::scale (scale));
        root.setBounds (0, 0, juce::roundToInt (static_cast<float> (width) * scale),
                        juce::roundToInt (static_cast<float> (height) * scale));
        root.addAndMakeVisible (content);
    }

    juce::Component& getContent() noexcept { return content; }

    // Returns the component with its own type, so callers can go on to call type-specific methods
    // such as setState or addButton.
    template <typename ComponentType>
    ComponentType& add (std::unique_ptr<ComponentType> component, juce::Rectangle<int> bounds)
    {
        // The reference is taken before release, because the unique pointer is empty afterwards.
        // Ownership moves to owned, so the caller must not delete the result.
        auto& added = *component;
        added.setBounds (bounds);
        content.addAndMakeVisible (added);
        owned.add (component.release());
        return added;
    }

    // Paints the root and, through it, the scaled content and every added child, in the order they
    // were added.
    void paint (juce::Graphics& g) { root.paintEntireComponent (g, false); }

private:
    struct Canvas : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (canvasColour); }
    };

    // Outer component sized in device pixels. The content is its only child.
    juce::Component root;
    Canvas content;
    juce::OwnedArray<juce::Component> owned; // destroyed first, while their parent still exists
};

// Aggregate initialised in member order: range, value, accent, then anchor, skew and suffix.
struct KnobSetup
{
    double minimum, maximum, value;
    juce::Colour accent;
    bool hasAnchor = false;
    double anchor = 0.0;
    // A skew midpoint above 0 makes that value sit at half the knob's travel. For example, 1000 on
    // 20 to 20000 puts 1 kHz straight up.
    double skewMidpoint = 0.0; // 0 for a linear range
    juce::String suffix;
};

std::unique_ptr<juce::Slider> makeKnob (const KnobSetup& setup)
{
    auto slider = std::make_unique<juce::Slider> (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow);
    slider->setRotaryParameters (editorStartAngle, editorEndAngle, true);
    slider->setTextBoxStyle (juce::Slider::TextBoxBelow, false, 68, 13);
    // An interval of 0 keeps the range continuous.
    slider->setRange (setup.minimum, setup.maximum, 0.0);

    if (setup.skewMidpoint > 0.0)
        slider->setSkewFactorFromMidPoint (setup.skewMidpoint);

    slider->setNumDecimalPlacesToDisplay (1);
    slider->setTextValueSuffix (setup.suffix);
    // No notification is sent, as the gallery knobs have no listeners to tell.
    slider->setValue (setup.value, juce::dontSendNotification);
    slider->setColour (juce::Slider::thumbColourId, setup.accent);

    // The anchor is stored only when there is one, so knobs without an anchor carry no anchorValue
    // property at all.
    if (setup.hasAnchor)
        slider->getProperties().set ("anchorValue", setup.anchor);

    return slider;
}

juce::Label* findValueBox (juce::Slider& slider)
{
    // The first Label child is taken as the value box. A slider without one yields nullptr, and
    // callers then skip the box.
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;

    return nullptr;
}

// A knob and its value box as they look under the mouse. The offscreen slider cannot be hovered by
// a real pointer, so it stays hidden and is drawn here with the hover state given explicitly.
void paintHovered (juce::Graphics& g, VantrelLookAndFeel& lf, juce::Slider& slider, float scale)
{
    const juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::scale (scale));
    // Scaling first and then translating by the slider's logical position puts the drawing where
    // the hidden slider sits inside the stage's content.
    g.addTransform (juce::AffineTransform::translation (slider.getPosition().toFloat()));
    g.reduceClipRegion (slider.getLocalBounds());

    const auto knob = lf.getSliderLayout (slider).sliderBounds;
    // The proportion goes through the slider, so a skewed knob is drawn at its skewed position.
    // For example, 1000 on the 20 to 20000 knob gives 0.5.
    const auto proportion = static_cast<float> (slider.valueToProportionOfLength (slider.getValue()));
    const auto rotary = slider.getRotaryParameters();
    lf.drawRotarySliderWithHover (g, knob.getX(), knob.getY(), knob.getWidth(), knob.getHeight(), proportion,
                                  rotary.startAngleRadians, rotary.endAngleRadians, slider, true);

    if (auto* box = findValueBox (slider))
    {
        const juce::Graphics::ScopedSaveState boxState (g);
        g.addTransform (juce::AffineTransform::translation (box->getPosition().toFloat()));
        g.reduceClipRegion (box->getLocalBounds());
        // The box is drawn with hover on, matching the knob above it.
        lf.drawLabelWithHover (g, *box, true);
    }
}

//==============================================================================
void paintPanels (juce::Graphics& g, VantrelLookAndFeel&, float scale)
{
    struct Accent
    {
        const char* name;
        juce::Colour colour;
    };

    const Accent accents[] = {
        { "INPUT", inputAccent }, { "LOW", lowAccent },      { "BODY", lowMidAccent },    { "PRESENCE", highMidAccent },
        { "AIR", highAccent },    { "DYNAMICS", dynAccent }, { "FILTERS", filterAccent }, { "OUTPUT", outputAccent },
    };

    g.fillAll (canvasColour);

    inLogicalUnits (g, scale,
                    [&]
                    {
                        // Eight panels sit in four columns and two rows, 188 and 170 apart. For
                        // example, i = 5 lands at x 216 and y 198, with its caption 128 below the
                        // panel's top.
                        for (int i = 0; i < 8; ++i)
                        {
                            const auto x = 28 + (i % 4) * 188;
                            const auto y = 28 + (i / 4) * 170;
                            const juce::Rectangle<float> panel (static_cast<float> (x), static_cast<float> (y), 160.0f, 120.0f);

                            drawMetalPanel (g, panel, accents[i].colour, 7.0f, {});
                            drawEmbossedText (g, accents[i].name, { x + 12, y + 8, 140, 18 }, sans (12.5f, juce::Font::bold),
                                              juce::Justification::centredLeft, textColour);
                            caption (g, juce::String ("accent ") + accents[i].name, { x, y + 128, 160, 16 });
                        }
                    });
}

void paintSurfaces (juce::Graphics& g, VantrelLookAndFeel&, float scale)
{
    g.fillAll (canvasColour);

    inLogicalUnits (g, scale,
                    [&]
                    {
                        // Passing nullptr for the last argument draws the inset without anything
                        // further on it.
                        drawMetalInset (g, { 24.0f, 28.0f, 200.0f, 64.0f }, 6.0f, nullptr);
                        caption (g, "inset 200 x 64, corner 6", { 24, 100, 200, 16 });

                        drawMetalInset (g, { 250.0f, 48.0f, 68.0f, 13.0f }, 4.0f, nullptr);
                        caption (g, "inset 68 x 13", { 234, 100, 100, 16 });

                        g.setColour (metalPanelTopColour);
                        g.fillRoundedRectangle ({ 350.0f, 28.0f, 160.0f, 64.0f }, 8.0f);
                        // The empty offset draws the wash as if the shape were at the Graphics
                        // origin of the scene.
                        drawSceneRoundedLightWash (g, { 350.0f, 28.0f, 160.0f, 64.0f }, 8.0f, {}, 0.12f, 0.2f);
                        caption (g, "rounded wash (strong)", { 350, 100, 160, 16 });

                        g.setColour (metalPanelTopColour);
                        g.fillEllipse ({ 540.0f, 22.0f, 76.0f, 76.0f });
                        drawSceneEllipseLightWash (g, { 540.0f, 22.0f, 76.0f, 76.0f }, {}, 0.12f, 0.2f);
                        caption (g, "ellipse wash", { 528, 100, 100, 16 });

                        g.setColour (metalPanelBottomColour);
                        g.fillEllipse ({ 650.0f, 22.0f, 76.0f, 76.0f });
                        drawDirectionalEllipseLighting (g, { 650.0f, 22.0f, 76.0f, 76.0f });
                        caption (g, "directional rim lighting", { 618, 100, 140, 16 });

                        // The same wash and inset lower and further right in the scene, where the shade is deeper.
                        drawMetalInset (g, { 24.0f, 140.0f, 200.0f, 64.0f }, 6.0f, nullptr);
                        g.setColour (metalPanelTopColour);
                        g.fillRoundedRectangle ({ 350.0f, 140.0f, 160.0f, 64.0f }, 8.0f);
                        // The negated offset moves the shape within the lighting scene without
                        // moving it on the sheet. The caption reads {-200, -500} as 200 right and
                        // 500 down.
                        drawSceneRoundedLightWash (g, { 350.0f, 140.0f, 160.0f, 64.0f }, 8.0f, { -200.0f, -500.0f }, 0.12f, 0.2f);
                        caption (g, "same, 200 right and 500 down in the scene", { 300, 212, 260, 16 });
                    });
}

void paintTextures (juce::Graphics& g, VantrelLookAndFeel&, float scale)
{
    g.fillAll (canvasColour);

    inLogicalUnits (
        g, scale,
        [&]
        {
            // Each tile is a 140 square on the panel colour, with its caption 10 wider on each
            // side and centred below it. Tiles start every 164 units, so the last one ends at 820,
            // leaving 24 to the sheet's 844.
            const auto tile = [&] (float x, const char* text, auto&& draw)
            {
                const juce::Rectangle<float> area (x, 24.0f, 140.0f, 140.0f);
                g.setColour (metalPanelTopColour);
                g.fillRect (area);
                draw (area);
                caption (g, text, { juce::roundToInt (x) - 10, 172, 160, 16 });
            };

            tile (24.0f, "surface texture 0.136 / 3", [&] (auto area) { drawSurfaceTexture (g, area, 0.136f, 3, 23, false); });
            tile (188.0f, "surface texture, ellipse", [&] (auto area) { drawSurfaceTexture (g, area, 0.125f, 2, 41, true); });
            tile (352.0f, "fine noise 0.3 / 2", [&] (auto area) { drawFineNoise (g, area, 0.3f, 2, 7, false); });
            tile (516.0f, "fine noise, ellipse", [&] (auto area) { drawFineNoise (g, area, 0.3f, 2, 7, true); });
            tile (680.0f, "surface texture 0.5 / 3", [&] (auto area) { drawSurfaceTexture (g, area, 0.5f, 3, 23, false); });
        });
}

void paintEmbossedText (juce::Graphics& g, VantrelLookAndFeel&, float scale)
{
    g.fillAll (canvasColour);

    inLogicalUnits (g, scale,
                    [&]
                    {
                        drawMetalPanel (g, { 20.0f, 20.0f, 520.0f, 200.0f }, filterAccent, 7.0f, {});
                        drawEmbossedText (g, "VANTREL S", { 40, 32, 240, 30 }, sans (24.0f, juce::Font::bold),
                                          juce::Justification::centredLeft, textColour);
                        drawEmbossedText (g, "DUNMARLE", { 300, 36, 220, 24 }, sans (14.0f, juce::Font::bold),
                                          juce::Justification::centredRight, textColour.withAlpha (0.8f));
                        drawEmbossedText (g, "INPUT  EQ  DYNAMICS  FILTERS  OUTPUT", { 40, 80, 480, 20 },
                                          sans (12.5f, juce::Font::bold), juce::Justification::centred, textColour);
                        drawEmbossedText (g, "Threshold -18.0 dB", { 40, 112, 200, 16 }, sans (11.5f),
                                          juce::Justification::centredLeft, textColour);
                        // "COMPRESSOR" in a box only 40 wide shows how embossed text behaves when
                        // the box is too narrow for it.
                        drawEmbossedText (g, "COMPRESSOR", { 300, 112, 40, 16 }, sans (13.0f, juce::Font::bold),
                                          juce::Justification::centred, lowAccent);
                        caption (g, "<- shrunk to 40 wide", { 344, 112, 140, 16 });
                        // The two "IN" labels differ only in alpha, 0.5 against 1, to show the off
                        // and on looks side by side.
                        drawEmbossedText (g, "IN", { 40, 150, 60, 26 }, sans (12.5f, juce::Font::bold),
                                          juce::Justification::centred, textColour.withAlpha (0.5f));
                        drawEmbossedText (g, "IN", { 110, 150, 60, 26 }, sans (12.5f, juce::Font::bold),
                                          juce::Justification::centred, textColour);
                        caption (g, "off / on", { 40, 180, 130, 16 });

                        // Further down and right in the component, the stamped shadow deepens.
                        drawEmbossedText (g, "LOWER RIGHT", { 380, 180, 140, 24 }, sans (14.0f, juce::Font::bold),
                                          juce::Justification::centred, textColour);
                    });
}

void paintKnobs (juce::Graphics& g, VantrelLookAndFeel& lf, float scale)
{
    constexpr int tileWidth = 84, tileHeight = 110;
    // Six columns of 84 plus 24 of margin, and three rows of 110 plus 18 plus 24, give 528 by 408.
    // This matches the knobs sheet in makeSheets, so the root fills the image.
    Stage stage (6 * tileWidth + 24, 3 * (tileHeight + 18) + 24, scale);

    const auto knobBounds = [] (int column, int row)
    { return juce::Rectangle<int> (12 + column * tileWidth + 6, 16 + row * (tileHeight + 18), 72, 86); };

    const double linearValues[] = { 0.0, 2.5, 5.0, 7.5, 10.0 };
    const double anchoredValues[] = { -24.0, -6.0, 0.0, 9.0, 24.0 };
    const double frequencyValues[] = { 20.0, 200.0, 1000.0, 5000.0, 20000.0 };

    // Columns 0 to 4 step each kind of knob through five values: a plain 0 to 10, ±24 dB anchored
    // at 0, and a skewed frequency anchored at 1 kHz.
    for (int column = 0; column < 5; ++column)
    {
        stage.add (makeKnob ({ 0.0, 10.0, linearValues[column], inputAccent, false, 0.0, 0.0, {} }), knobBounds (column, 0));
        stage.add (makeKnob ({ -24.0, 24.0, anchoredValues[column], lowAccent, true, 0.0, 0.0, " dB" }), knobBounds (column, 1));
        stage.add (makeKnob ({ 20.0, 20000.0, frequencyValues[column], highMidAccent, true, 1000.0, 1000.0, " Hz" }),
                   knobBounds (column, 2));
    }

    auto& hoveredLinear = stage.add (makeKnob ({ 0.0, 10.0, 7.5, inputAccent, false, 0.0, 0.0, {} }), knobBounds (5, 0));
    auto& hoveredAnchored = stage.add (makeKnob ({ -24.0, 24.0, 0.0, dynAccent, true, 0.0, 0.0, " dB" }), knobBounds (5, 1));
    auto& hoveredFrequency =
        stage.add (makeKnob ({ 20.0, 20000.0, 1000.0, highAccent, true, 1000.0, 1000.0, " Hz" }), knobBounds (5, 2));

    // The hovered knobs are hidden so that stage.paint leaves their tiles empty. paintHovered then
    // draws them in afterwards, on top.
    for (auto* hovered : { &hoveredLinear, &hoveredAnchored, &hoveredFrequency })
        hovered->setVisible (false);

    stage.paint (g);

    for (auto* hovered : { &hoveredLinear, &hoveredAnchored, &hoveredFrequency })
        paintHovered (g, lf, *hovered, scale);

    inLogicalUnits (g, scale,
                    [&]
                    {
                        // Each caption sits 10 below its row of knobs, at y 112, 240 and 368, even
                        // though the three formulas differ.
                        caption (g, "0 ... 10, no anchor", { 12, 16 + tileHeight - 14, 5 * tileWidth, 14 });
                        caption (g, "-24 ... 24 dB, anchor 0", { 12, 16 + 2 * tileHeight + 4, 5 * tileWidth, 14 });
                        caption (g, "20 Hz ... 20 kHz skewed, anchor 1 kHz", { 12, 16 + 3 * tileHeight + 22, 5 * tileWidth, 14 });
                        caption (g, "hovered", { 12 + 5 * tileWidth, 16 + tileHeight - 14, tileWidth, 14 });
                    });
}

void paintValueBoxes (juce::Graphics& g, VantrelLookAndFeel& lf, float scale)
{
    Stage stage (300, 130, scale);

    stage.add (makeKnob ({ -24.0, 24.0, 3.5, lowMidAccent, true, 0.0, 0.0, " dB" }), { 12, 12, 84, 86 });
    auto& hovered = stage.add (makeKnob ({ -24.0, 24.0, 3.5, lowMidAccent, true, 0.0, 0.0, " dB" }), { 108, 12, 84, 86 });
    auto& editing = stage.add (makeKnob ({ -24.0, 24.0, 3.5, lowMidAccent, true, 0.0, 0.0, " dB" }), { 204, 12, 84, 86 });

    hovered.setVisible (false);
    auto* editingBox = findValueBox (editing);

    // Opening the editor before painting shows the editing look. It is closed afterwards with its
    // contents discarded, so the knob's value is left as it was.
    if (editingBox != nullptr)
        editingBox->showEditor();

    stage.paint (g);
    paintHovered (g, lf, hovered, scale);

    if (editingBox != nullptr)
        editingBox->hideEditor (true);

    inLogicalUnits (g, scale,
                    [&]
                    {
                        caption (g, "normal", { 12, 104, 84, 14 });
                        caption (g, "hovered", { 108, 104, 84, 14 });
                        caption (g, "editing", { 204, 104, 84, 14 });
                    });
}

void paintButtons (juce::Graphics& g, VantrelLookAndFeel&, float scale)
{
    Stage stage (600, 150, scale);

    const auto addTextButton = [&] (const char* text, int x, juce::Button::ButtonState state, juce::Colour colour, bool toggled)
    {
        auto button = std::make_unique<juce::TextButton> (text);
        button->setColour (juce::TextButton::buttonColourId, colour);
        button->setToggleState (toggled, juce::dontSendNotification);
        // The state is set after the button joins the stage, as a shown state rather than one
        // reached through the mouse.
        auto& added = stage.add (std::move (button), { x, 20, 100, 28 });
        added.setState (state);
    };

    addTextButton ("Preset", 16, juce::Button::buttonNormal, juce::Colours::transparentBlack, false);
    addTextButton ("Highlighted", 132, juce::Button::buttonOver, juce::Colours::transparentBlack, false);
    addTextButton ("Down", 248, juce::Button::buttonDown, juce::Colours::transparentBlack, false);
    addTextButton ("Coloured", 364, juce::Button::buttonNormal, outputAccent, false);
    addTextButton ("Toggled on", 480, juce::Button::buttonNormal, juce::Colours::transparentBlack, true);

    const auto addToggle = [&] (int x, bool on, juce::Button::ButtonState state, juce::Colour tick)
    {
        auto toggle = std::make_unique<juce::ToggleButton> ("IN");
        toggle->setToggleState (on, juce::dontSendNotification);
        toggle->setColour (juce::ToggleButton::tickColourId, tick);
        auto& added = stage.add (std::move (toggle), { x, 90, 54, 24 });
        added.setState (state);
    };

    addToggle (40, false, juce::Button::buttonNormal, inputAccent);
    addToggle (150, true, juce::Button::buttonNormal, inputAccent);
    addToggle (260, false, juce::Button::buttonOver, dynAccent);
    addToggle (370, true, juce::Button::buttonOver, dynAccent);
    addToggle (480, true, juce::Button::buttonDown, filterAccent);

    stage.paint (g);

    inLogicalUnits (g, scale,
                    [&]
                    {
                        caption (g, "off", { 40, 120, 54, 14 });
                        caption (g, "on", { 150, 120, 54, 14 });
                        // The wider captions for hovered toggles are centred on the same x as
                        // their toggles. For example, 240 + 94 / 2 and 260 + 54 / 2 both give 287.
                        caption (g, "off, hovered", { 240, 120, 94, 14 });
                        caption (g, "on, hovered", { 350, 120, 94, 14 });
                        caption (g, "on, pressed", { 470, 120, 74, 14 });
                    });
}

void paintPopupMenu (juce::Graphics& g, VantrelLookAndFeel& lf, float scale)
{
    struct Item
    {
        const char* text;
        const char* shortcut;
        bool separator, active, highlighted, ticked, subMenu;
    };

    const Item items[] = {
        { "Default", "", false, true, false, true, false },
        { "Warm Vocal", "", false, true, true, false, false },
        { "Factory", "", false, true, false, false, true },
        { "", "", true, true, false, false, false },
        { "Save as Preset...", "Ctrl+S", false, true, false, false, false },
        { "Delete Preset", "Del", false, false, false, false, false },
    };

    // As juce::PopupMenu measures an item: its text, three spaces and its shortcut.
    const auto measuredText = [] (const Item& item) {
        return juce::String (item.shortcut).isEmpty() ? juce::String (item.text)
                                                      : juce::String (item.text) + "   " + item.shortcut;
    };

    g.fillAll (canvasColour);

    inLogicalUnits (g, scale,
                    [&]
                    {
                        // The height starts at 8, matching the 4 of padding above the first item
                        // (y starts at 4 below) and 4 below the last. With five items of 26 and
                        // one separator of 10, that gives 148.
                        int menuWidth = 0, menuHeight = 8;

                        for (const auto& item : items)
                        {
                            int w = 0, h = 0;
                            // Measures the combined text and shortcut, so a shortcut widens the
                            // menu as it would in a real popup menu. The widest item sets the
                            // width of every row.
                            lf.getIdealPopupMenuItemSize (measuredText (item), item.separator, 0, w, h);
                            menuWidth = juce::jmax (menuWidth, w);
                            menuHeight += h;
                        }

                        const juce::Graphics::ScopedSaveState saved (g);
                        g.setOrigin (24, 24);
                        lf.drawPopupMenuBackground (g, menuWidth, menuHeight);

                        auto y = 4;

                        for (const auto& item : items)
                        {
                            int w = 0, h = 0;
                            // Each height is measured again so that each row is drawn at the same
                            // height that was added to the total.
                            lf.getIdealPopupMenuItemSize (measuredText (item), item.separator, 0, w, h);
                            lf.drawPopupMenuItem (g, { 0, y, menuWidth, h }, item.separator, item.active, item.highlighted,
                                                  item.ticked, item.subMenu, item.text, item.shortcut, nullptr, nullptr);
                            y += h;
                        }
                    });
}

void paintAlertWindow (juce::Graphics& g, VantrelLookAndFeel&, float scale)
{
    // An alert window always opens a native window; without any display JUCE cannot make one.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        g.fillAll (canvasColour);
        inLogicalUnits (g, scale, [&] { caption (g, "no display: run the gallery under xvfb-run -a", { 0, 100, 440, 20 }); });
        std::cerr << "alert-window: no display, sheet left blank\n";
        return;
    }

    Stage stage (440, 220, scale);

    auto window = std::make_unique<juce::AlertWindow> ("Delete Failed", "The preset file could not be moved to the trash.",
                                                       juce::MessageBoxIconType::WarningIcon);
    // The 100 by 100 bounds are only a start. Centring below reads the window's size after its
    // button is added.
    auto& alert = stage.add (std::move (window), { 0, 0, 100, 100 });
    alert.addButton ("OK", 1);

    // An alert window declares itself opaque, but the metal panel leaves its rounded corners (and
    // the drop shadow's edge) unpainted; shown over the stage, the stage must paint behind it.
    alert.setOpaque (false);
    // Centres the window on the 440 by 220 stage in logical units.
    alert.setTopLeftPosition ((440 - alert.getWidth()) / 2, (220 - alert.getHeight()) / 2);

    stage.paint (g);
}

void paintFileBrowser (juce::Graphics& g, VantrelLookAndFeel& lf, float scale)
{
    // An empty folder keeps the browser's own list empty, so the rows below are the same on every run.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("vantrel-gallery-empty");
    // The result is not checked. If the folder cannot be made, the browser just opens a path that
    // does not exist.
    folder.createDirectory();

    Stage stage (640, 520, scale);
    auto& browser = stage.add (std::make_unique<juce::FileBrowserComponent> (juce::FileBrowserComponent::saveMode
                                                                                 | juce::FileBrowserComponent::canSelectFiles,
                                                                             folder, nullptr, nullptr),
                               { 0, 56, 640, 330 });

    // The browser is painted with its empty list first. The sample rows are then drawn over the
    // list's area.
    stage.paint (g);

    auto* display = browser.getDisplayComponent();
    auto* list = dynamic_cast<juce::Component*> (display);

    struct Row
    {
        const char* name;
        const char* size;
        const char* date;
        bool directory, selected;
    };

    const Row rows[] = {
        { "Factory", "", "", true, false },
        { "User", "", "", true, false },
        { "Warm Vocal.v", "2.1 KB", "12 Mar 2024 10:14", false, true },
        { "Drum Bus.v", "2.0 KB", "3 Feb 2024 18:02", false, false },
        { "Clean DI.v", "1.9 KB", "28 Jan 2024 09:47", false, false },
    };

    inLogicalUnits (g, scale,
                    [&]
                    {
                        const auto header = lf.createFileChooserHeaderText ("Save Preset", "Choose a name for the new preset.");
                        // The header is drawn before the null check, so it appears even when no
                        // list is found.
                        header.draw (g, { 12.0f, 8.0f, 616.0f, 44.0f });

                        // Without a display component, or if it is not a component, there is
                        // nowhere to place rows, so only the header remains.
                        if (display == nullptr || list == nullptr)
                            return;

                        // The list's bounds are relative to the browser, so they are moved by the
                        // browser's position into the content's logical coordinates.
                        const auto listBounds = list->getBounds().translated (browser.getX(), browser.getY());
                        // 22 is the same row height the file-row geometry tests use.
                        constexpr int rowHeight = 22;

                        const auto paintRow = [&] (const Row& row, juce::Point<int> at, int width)
                        {
                            const juce::Graphics::ScopedSaveState saved (g);
                            // Each row is drawn from its own origin and clipped to its width and
                            // height, so a row's drawing cannot spill into its neighbours.
                            g.setOrigin (at);
                            g.reduceClipRegion (0, 0, width, rowHeight);
                            lf.drawFileBrowserRow (g, width, rowHeight, {}, row.name, nullptr, row.size, row.date, row.directory,
                                                   row.selected, 0, *display);
                        };

                        for (int i = 0; i < 5; ++i)
                            paintRow (rows[i], listBounds.getTopLeft().translated (0, i * rowHeight), listBounds.getWidth());

                        caption (g, "rows 440 and 441 wide: only the wider file row shows size and date", { 12, 394, 616, 14 });
                        // Rows 26 apart at 440 and 441 wide. Only the 441-wide file row passes the
                        // width threshold, and the 441-wide folder row still shows no details.
                        paintRow (rows[2], { 12, 412 }, 440);
                        paintRow (rows[3], { 12, 438 }, 441);
                        paintRow (rows[0], { 12, 464 }, 441);
                        caption (g, "440", { 458, 416, 40, 14 });
                        caption (g, "441", { 458, 442, 40, 14 });
                        caption (g, "441, folder", { 458, 468, 80, 14 });
                    });
}

void paintPartialRepaint (juce::Graphics& g, VantrelLookAndFeel&, float scale)
{
    g.fillAll (canvasColour);

    inLogicalUnits (g, scale,
                    [&]
                    {
                        drawMetalPanel (g, { 20.0f, 20.0f, 200.0f, 150.0f }, dynAccent, 7.0f, {});
                        caption (g, "painted at once", { 20, 180, 200, 14 });

                        // The same panel, repainted through eight clip strips of 23 units: grain and light must line
                        // up across the seams.
                        const juce::Graphics::ScopedSaveState saved (g);
                        // The second copy is drawn 240 to the right. Its offset of -240 below
                        // keeps it lit as a panel 240 further right in the scene.
                        g.setOrigin (240, 0);

                        for (int strip = 0; strip < 8; ++strip)
                        {
                            const juce::Graphics::ScopedSaveState stripState (g);
                            // The eight adjacent strips of 23 from y 10 cover 10 to 194, which
                            // includes the panel's 20 to 170. Each row of the panel is painted by
                            // exactly one strip.
                            g.reduceClipRegion (0, 10 + strip * 23, 260, 23);
                            drawMetalPanel (g, { 20.0f, 20.0f, 200.0f, 150.0f }, dynAccent, 7.0f, { -240.0f, 0.0f });
                        }

                        caption (g, "repainted in 8 clip strips", { 20, 180, 200, 14 });
                    });
}
} // namespace

//==============================================================================
std::vector<Sheet> makeSheets()
{
    // For the sheets built on a Stage, the width and height here equal the Stage's, so the scaled
    // root fills the image exactly.
    return {
        { "panels", 780, 348, paintPanels },
        { "surfaces", 760, 236, paintSurfaces },
        { "textures", 844, 196, paintTextures },
        { "embossed-text", 560, 240, paintEmbossedText },
        { "knobs", 6 * 84 + 24, 3 * (110 + 18) + 24, paintKnobs },
        { "value-boxes", 300, 130, paintValueBoxes },
        { "buttons", 600, 150, paintButtons },
        { "popup-menu", 260, 240, paintPopupMenu },
        { "alert-window", 440, 220, paintAlertWindow },
        { "file-browser", 640, 520, paintFileBrowser },
        { "partial-repaint", 480, 200, paintPartialRepaint },
    };
}

juce::Image renderSheet (const Sheet& sheet, VantrelLookAndFeel& lookAndFeel, float scale)
{
    // The image starts cleared to transparent, and its size is the logical size times the scale,
    // rounded. For example, 300 by 130 at 1.5 gives 450 by 195.
    juce::Image image (juce::Image::ARGB, juce::roundToInt (static_cast<float> (sheet.width) * scale),
                       juce::roundToInt (static_cast<float> (sheet.height) * scale), true);
    juce::Graphics g (image);
    sheet.paint (g, lookAndFeel, scale);
    return image;
}
} // namespace gallery
