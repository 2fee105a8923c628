// VantrelLookAndFeel: set-up, buttons, toggles, labels and the knobs' value boxes. The knob renderer
// is in RotaryKnob.cpp, popup menus, alert windows and the file browser in
// PopupsAlertsAndFileBrowser.cpp.

#include "lookandfeel/VantrelLookAndFeel.h"

#include "lookandfeel/InlineSliderValueLabel.h"
#include "lookandfeel/PainterHelpers.h"
#include "lookandfeel/SurfacePainters.h"

using namespace vantrel;
using namespace vantrel::painter_helpers;

namespace
{
// The glints and lower-right shade that finish a raised plate (text buttons, toggles).
void drawPlateGlintsAndShade (juce::Graphics& g, juce::Rectangle<float> plate)
{
    // The top glint starts 6 units in from the left and, for a plate at least 2 units wide, ends
    // 12 units short of the right edge. For example, a plate at x 0.5 and 100 wide gives a glint
    // from 6.5 to 88.5. The second line is a short vertical stroke from 6 to 13.5 units below the
    // top.
    g.setColour (textColour.withAlpha (juce::uint8 { 0x16 }));
    drawEdgeLine (g, plate.getX() + 6.0f, plate.getY() + 1.0f,
                  plate.getX() + 1.0f + juce::jmax (plate.getWidth() - 2.0f, 0.0f) - 11.0f, plate.getY() + 1.0f, 0.9f);
    g.setColour (textColour.withAlpha (juce::uint8 { 0x0A }));
    drawEdgeLine (g, plate.getX() + 2.0f, plate.getY() + 6.0f, plate.getX() + 2.0f, plate.getY() + 13.5f, 0.72f);

    // The dark shade lies on the bottom and right edges of a slightly smaller rectangle. Each line
    // starts 8 or 9 units past the near corner and stops 5 units before the far one, which keeps
    // it clear of the rounded corners.
    const auto inner = plate.reduced (0.6f);
    g.setColour (juce::Colours::black.withAlpha (juce::uint8 { 0x8F }));
    drawEdgeLine (g, inner.getX() + 8.0f, inner.getBottom(), inner.getRight() - 5.0f, inner.getBottom(), 1.15f);
    drawEdgeLine (g, inner.getRight(), inner.getY() + 9.0f, inner.getRight(), inner.getBottom() - 5.0f, 1.15f);
}

// A value box inside a slider follows the slider's current thumb colour. Anywhere else it uses the
// ARGB that createSliderTextBox stored as an int property, and filterAccent when there is none.
// The cast back to uint32 restores the same bit pattern.
juce::Colour labelAccent (const juce::Label& label)
{
    if (auto* slider = dynamic_cast<juce::Slider*> (label.getParentComponent()))
        return slider->findColour (juce::Slider::thumbColourId);

    const auto fallback = static_cast<int> (filterAccent.getARGB());
    return juce::Colour (
        static_cast<juce::uint32> (static_cast<int> (label.getProperties().getWithDefault ("activeAccentArgb", fallback))));
}
} // namespace

//==============================================================================
VantrelLookAndFeel::VantrelLookAndFeel()
{
    // createSliderTextBox reads textBoxTextColourId from each slider, so a slider that doesn't set
    // its own gets this text colour.
    setColour (juce::Slider::textBoxTextColourId, textColour);
    setColour (juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);

    // The framework's own windows (menus, warnings, the file browser) take the window's colours.
    const std::pair<int, juce::Colour> windowColours[] = {
        { juce::PopupMenu::backgroundColourId, canvasColour },
        { juce::PopupMenu::textColourId, textColour },
        { juce::PopupMenu::highlightedBackgroundColourId, textColour.withAlpha (juce::uint8 { 0x24 }) },
        { juce::PopupMenu::highlightedTextColourId, textColour },
        { juce::AlertWindow::backgroundColourId, canvasColour },
        { juce::AlertWindow::textColourId, textColour },
        { juce::AlertWindow::outlineColourId, textColour.withAlpha (juce::uint8 { 0x3D }) },
        { juce::DirectoryContentsDisplayComponent::highlightColourId, textColour.withAlpha (juce::uint8 { 0x24 }) },
        { juce::DirectoryContentsDisplayComponent::textColourId, textColour.withAlpha (juce::uint8 { 0xEB }) },
        { juce::DirectoryContentsDisplayComponent::highlightedTextColourId, textColour },
        { juce::FileBrowserComponent::currentPathBoxBackgroundColourId, canvasColour },
        { juce::FileBrowserComponent::currentPathBoxTextColourId, textColour },
        { juce::FileBrowserComponent::currentPathBoxArrowColourId, textColour.withAlpha (juce::uint8 { 0xD9 }) },
        { juce::FileBrowserComponent::filenameBoxBackgroundColourId, canvasColour },
        { juce::FileBrowserComponent::filenameBoxTextColourId, textColour },
    };

    for (const auto& [id, colour] : windowColours)
        setColour (id, colour);
}

VantrelLookAndFeel::~VantrelLookAndFeel() = default;

//==============================================================================
void VantrelLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // The plate is inset by half a unit and made one unit smaller than the button, so a 1-unit
    // outline centred on its edge stays inside the bounds. The rim sits one unit further in. Sizes
    // are clamped at 0 for tiny buttons.
    const auto width = juce::jmax (static_cast<float> (button.getWidth()) - 1.0f, 0.0f);
    const auto height = juce::jmax (static_cast<float> (button.getHeight()) - 1.0f, 0.0f);
    const juce::Rectangle<float> plate (0.5f, 0.5f, width, height);
    const juce::Rectangle<float> rim (1.5f, 1.5f, juce::jmax (width - 2.0f, 0.0f), juce::jmax (height - 2.0f, 0.0f));

    // The editor gives its buttons a transparent colour, so they show the metal.
    const auto coloured = backgroundColour.getAlpha() != 0;
    // A coloured background is shaded from slightly brighter to darker. A fully transparent one
    // falls back to the metal panel colours.
    const auto top = coloured ? backgroundColour.brighter (0.08f) : metalPanelTopColour;
    const auto bottom = coloured ? backgroundColour.darker (0.18f) : metalPanelBottomColour;

    // The shadow is five rounded rectangles that grow from 1.35 to 6.75 units beyond the rim, all
    // shifted right and down. Each corner radius grows by the same amount as the rectangle. They
    // are drawn from the largest and faintest inward, so near the plate all five layers overlap
    // and the shadow is darkest there.
    static constexpr std::pair<float, juce::uint8> shadowRings[] = {
        { 6.75f, 0x0A }, { 5.40f, 0x15 }, { 4.05f, 0x1F }, { 2.70f, 0x2A }, { 1.35f, 0x34 },
    };

    for (const auto& [e, alpha] : shadowRings)
    {
        g.setColour (juce::Colours::black.withAlpha (alpha));
        g.fillRoundedRectangle (rim.expanded (e).translated (2.736f, 3.888f), 5.0f + e);
    }

    // A pressed button turns its gradient over.
    const auto c0 = shouldDrawButtonAsDown ? bottom : top;
    const auto c1 = shouldDrawButtonAsDown ? top : bottom;
    // The gradient runs diagonally from the top-left to the bottom-right corner. The extra stop at
    // 0.55 sets the colour at just past halfway.
    juce::ColourGradient body (c0, { 0.5f, 0.5f }, c1, { 0.5f + width, 0.5f + height }, false);
    body.addColour (0.55, c0.interpolatedWith (c1, 0.46f));
    g.setGradientFill (body);
    g.fillRoundedRectangle (plate, 5.0f);

    drawSceneRoundedLightWash (g, plate.reduced (0.6f), 4.4f, getSceneOrigin (button), 0.05f, 0.064f);

    // The inner rim brightens under the mouse. The dark outer outline stays the same in every
    // state.
    g.setColour (textColour.withAlpha (shouldDrawButtonAsHighlighted ? juce::uint8 { 0x57 } : juce::uint8 { 0x33 }));
    g.drawRoundedRectangle (rim, 4.0f, 0.85f);
    g.setColour (juce::Colours::black.withAlpha (juce::uint8 { 0x94 }));
    g.drawRoundedRectangle (plate, 5.0f, 1.0f);

    drawPlateGlintsAndShade (g, plate);
}

// For example, a button 100 wide gives a limit of 78 units. The limit is never below 1.
juce::String VantrelLookAndFeel::getShownButtonText (const juce::String& text, int buttonWidth)
{
    // The text area is 20 units narrower than the button, and the embossing takes 2 more.
    const auto limit = static_cast<float> (juce::jmax (buttonWidth - 22, 1));
    // The text is measured at 11 units, the smallest size it shrinks to when drawn, so anything
    // that fits here can fit on the button.
    auto font = compat::makeFont (sansSerif (13.0f, juce::Font::bold));
    font.setHeight (11.0f);

    if (compat::stringWidth (font, text) <= limit)
        return text;

    // For example, "Warm Pad*" gives the body "Warm Pad". shortened(4) then gives "Warm…*", with
    // the mark kept after the ellipsis.
    const auto mark = text.endsWithChar ('*') ? juce::String ("*") : juce::String();
    const auto body = text.dropLastCharacters (mark.length()).trimEnd();
    const auto ellipsis = juce::String::charToString (static_cast<juce::juce_wchar> (0x2026));
    const auto shortened = [&] (int length) { return body.substring (0, length).trimEnd() + ellipsis + mark; };

    // The longest beginning that fits, found by halving.
    auto fits = 0, tooLong = body.length() + 1;

    while (tooLong - fits > 1)
    {
        const auto middle = (fits + tooLong) / 2;

        if (compat::stringWidth (font, shortened (middle)) <= limit)
            fits = middle;
        else
            tooLong = middle;
    }

    return shortened (fits);
}

void VantrelLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto width = button.getWidth();
    const auto height = button.getHeight();

    // The text area is 10 units in from each side, the same 20-unit margin that getShownButtonText
    // allows for.
    drawEmbossedText (g, getShownButtonText (button.getButtonText(), width),
                      { 10, 0, juce::jmax (width - 20, 0), juce::jmax (height, 0) }, sansSerif (13.0f, juce::Font::bold),
                      juce::Justification::centred,
                      button.getToggleState() ? textColour : textColour.withAlpha (juce::uint8 { 0xF5 }));
}

void VantrelLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool shouldDrawButtonAsHighlighted,
                                           bool shouldDrawButtonAsDown)
{
    const auto width = juce::jmax (static_cast<float> (button.getWidth()) - 1.0f, 0.0f);
    const auto height = juce::jmax (static_cast<float> (button.getHeight()) - 1.0f, 0.0f);

    // Under the mouse or pressed, the key sinks by 0.4 units on every side.
    const auto pressedIn = shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown;
    // For example, a button 60 wide has a key 59 wide at x 0.5, or 58.2 wide at x 0.9 when pressed
    // in.
    const auto key = pressedIn
                         ? juce::Rectangle<float> (0.9f, 0.9f, juce::jmax (width - 0.8f, 0.0f), juce::jmax (height - 0.8f, 0.0f))
                         : juce::Rectangle<float> (0.5f, 0.5f, width, height);

    const auto tick = button.findColour (juce::ToggleButton::tickColourId, true);
    const auto on = button.getToggleState();

    // When on, a halo in the tick colour is drawn first. It extends 1.6 units to each side and 1.1
    // above and below, and the key body covers its middle, so only a fringe shows around the key.
    if (on)
    {
        g.setColour (tick.withAlpha (juce::uint8 { 0x2B }));
        g.fillRoundedRectangle ({ key.getX() - 1.6f, key.getY() - 1.1f, key.getWidth() + 3.2f, key.getHeight() + 2.2f }, 6.2f);
    }

    // An on key uses the brightened panel colours. An off key runs from the inset's bottom colour
    // to its top colour.
    const auto c0 = on ? metalPanelTopColour.brighter (0.1f) : metalInsetBottomColour;
    const auto c1 = on ? metalPanelBottomColour.brighter (0.06f) : metalInsetTopColour;
    juce::ColourGradient body (c0, key.getTopLeft(), c1, key.getBottomRight(), false);
    body.addColour (0.55, c0.interpolatedWith (c1, 0.46f));
    g.setGradientFill (body);
    g.fillRoundedRectangle (key, 5.0f);

    drawSceneRoundedLightWash (g, key.reduced (0.6f), 4.4f, getSceneOrigin (button), 0.044f, 0.056f);

    // When on, a tint in the tick colour fades from the top-left corner across the key body.
    if (on)
    {
        g.setGradientFill (juce::ColourGradient (tick.withAlpha (juce::uint8 { 0x3D }), key.getTopLeft(),
                                                 tick.withAlpha (juce::uint8 { 0x06 }), key.getBottomRight(), false));
        g.fillRoundedRectangle (key.reduced (1.0f), 4.0f);
    }

    g.setColour (on ? tick.withAlpha (juce::uint8 { 0xC7 }) : textColour.withAlpha (juce::uint8 { 0x47 }));
    g.drawRoundedRectangle (key, 5.0f, 1.0f);

    drawPlateGlintsAndShade (g, key);

    // The label spans the whole button, unlike the inset text area of text buttons. It is drawn at
    // half opacity when off.
    drawEmbossedText (g, button.getButtonText(), { 0, 0, button.getWidth(), button.getHeight() },
                      sansSerif (12.5f, juce::Font::bold), juce::Justification::centred,
                      withAlphaF (textColour, on ? 1.0f : 0.5f));
}

//==============================================================================
void VantrelLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // A label that is not inside a slider is never shown hovered.
    auto* slider = dynamic_cast<juce::Slider*> (label.getParentComponent());
    drawLabelWithHover (g, label, slider != nullptr && slider->isMouseOverOrDragging());
}

void VantrelLookAndFeel::drawLabelWithHover (juce::Graphics& g, juce::Label& label, bool valueBoxHovered)
{
    // The editor shows the text while editing; drawing it here as well would double it.
    if (label.isBeingEdited())
        return;

    auto colour = label.findColour (juce::Label::textColourId);
    const auto width = static_cast<float> (label.getWidth());
    const auto height = static_cast<float> (label.getHeight());

    // Only labels flagged by createSliderTextBox get the inset, the accent rim and the highlight
    // line. Every other label is drawn as embossed text only.
    if (static_cast<bool> (label.getProperties().getWithDefault ("isSliderValue", false)))
    {
        drawMetalInset (g, { 0.5f, 0.0f, juce::jmax (width - 1.0f, 0.0f), juce::jmax (height, 0.0f) }, 4.0f, &label);

        // The hover look also requires a parent slider, so a value box outside a slider ignores
        // valueBoxHovered.
        const auto hovered = valueBoxHovered && dynamic_cast<juce::Slider*> (label.getParentComponent()) != nullptr;
        const auto accent = labelAccent (label);
        const auto rimWidth = juce::jmax (width - 2.0f, 0.0f);
        const auto rimHeight = juce::jmax (height - 1.6f, 0.0f);

        g.setColour (accent.withAlpha (hovered ? juce::uint8 { 0x22 } : juce::uint8 { 0x13 }));
        g.drawRoundedRectangle ({ 1.0f, 0.8f, rimWidth, rimHeight }, 3.2f, hovered ? 0.9f : 0.7f);

        // The line is drawn only when rimWidth is over 6, which gives it a positive width. For
        // example, a box 40 wide has rimWidth 38, so the line starts at x 4 and is 32 wide.
        if (rimWidth - 2.0f > 4.0f)
        {
            g.setColour (textColour.withAlpha (juce::uint8 { 0x0F }));
            g.fillRect (juce::Rectangle<float> (4.0f, 2.0f, rimWidth - 6.0f, 1.0f));
        }

        if (hovered)
            colour = colour.brighter (0.16f);
    }

    // The label's font is rebuilt as FontOptions from its typeface name, height and style flags.
    const auto font = label.getFont();
    drawEmbossedText (g, label.getText(), label.getLocalBounds(),
                      compat::FontOptions (font.getTypefaceName(), font.getHeight(), font.getStyleFlags()),
                      label.getJustificationType(), colour);
}

juce::Label* VantrelLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    // The label is handed back to the slider, which owns it.
    auto* label = new InlineSliderValueLabel();

    label->setJustificationType (juce::Justification::centred);
    label->setBorderSize ({ 0, 0, 0, 0 });
    label->setMinimumHorizontalScale (1.0f);
    label->setInterceptsMouseClicks (true, true);
    label->setFont (compat::makeFont (sansSerif (11.5f, juce::Font::plain)));

    const auto valueColour = slider.findColour (juce::Slider::textBoxTextColourId);

    // Backgrounds and outlines are made transparent in every state, because drawLabelWithHover
    // paints the inset itself.
    for (const auto id : { juce::Label::backgroundColourId, juce::Label::outlineColourId,
                           juce::Label::backgroundWhenEditingColourId, juce::Label::outlineWhenEditingColourId })
        label->setColour (id, juce::Colours::transparentBlack);

    // The value colour is read from the slider once, here, and used for the label, for text while
    // editing and for the text editor.
    label->setColour (juce::Label::textColourId, valueColour);
    label->setColour (juce::Label::textWhenEditingColourId, valueColour);
    label->setColour (juce::TextEditor::textColourId, valueColour);
    label->setColour (juce::TextEditor::highlightColourId, filterAccent.withAlpha (juce::uint8 { 0x5C }));
    label->setColour (juce::TextEditor::highlightedTextColourId, textColour);

    // These are the properties that drawLabelWithHover and labelAccent read: the flag that marks a
    // value box, and the thumb colour as an int ARGB.
    label->getProperties().set ("isSliderValue", true);
    label->getProperties().set ("activeAccentArgb", static_cast<int> (slider.findColour (juce::Slider::thumbColourId).getARGB()));
    return label;
}
