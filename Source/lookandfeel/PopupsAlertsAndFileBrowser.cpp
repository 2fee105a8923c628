// VantrelLookAndFeel: the framework's popup menus, alert windows and file browser in brushed metal.
// No icon is drawn anywhere here: neither the alert window's nor a menu item's image.

#include "lookandfeel/VantrelLookAndFeel.h"

#include "lookandfeel/PainterHelpers.h"
#include "lookandfeel/SurfacePainters.h"
#include "lookandfeel/WidgetGeometry.h"

using namespace vantrel;
using namespace vantrel::painter_helpers;

namespace
{
// Insets of the glints and shade lines that finish a plate.
struct PlateEdgeInsets
{
    // a1 and a2 trim the start and end of the top glint, b1 and b2 are the offsets below the top
    // where the left glint starts and ends, c1 is where the bottom shade starts, c2 shortens both
    // shade lines at the corner they share, and c3 is where the right shade starts.
    float a1, a2, b1, b2, c1, c2, c3;
};

constexpr PlateEdgeInsets menuBackgroundEdges { 5.0f, 7.8f, 5.0f, 11.0f, 7.0f, 4.0f, 7.8f };
constexpr PlateEdgeInsets highlightedItemEdges { 4.0f, 5.6f, 4.0f, 8.5f, 5.4f, 3.0f, 6.0f };
constexpr PlateEdgeInsets selectedFileRowEdges = highlightedItemEdges;

void drawPlateEdgeLines (juce::Graphics& g, juce::Rectangle<float> plate, const PlateEdgeInsets& k)
{
    const auto x = plate.getX();
    const auto y = plate.getY();
    const auto w = plate.getWidth();
    const auto h = plate.getHeight();
    // right and bottom sit 0.6 inside the plate's far edges, since x + 0.6 + (w - 1.2) = x + w -
    // 0.6; a plate narrower than 1.2 clamps them to 0.6 from its start.
    const auto right = x + 0.6f + juce::jmax (w - 1.2f, 0.0f);
    const auto bottom = y + 0.6f + juce::jmax (h - 1.2f, 0.0f);

    g.setColour (textColour.withAlpha (juce::uint8 { 0x16 }));
    // A plate too narrow for the insets loses the line: with menuBackgroundEdges and width 10 the
    // end is 10 - 2 - 7.8 = 0.2, before the start at 5, so drawEdgeLine skips it.
    drawEdgeLine (g, x + k.a1, y + 1.0f, x + juce::jmax (w - 2.0f, 0.0f) - k.a2, y + 1.0f, 0.9f);
    g.setColour (textColour.withAlpha (juce::uint8 { 0x0A }));
    // The left glint's length does not follow the plate's height: for the menu background it runs
    // from 5 to 11 units below the top.
    drawEdgeLine (g, x + 2.0f, y + k.b1, x + 2.0f, y + k.b2, 0.72f);
    g.setColour (juce::Colours::black.withAlpha (juce::uint8 { 0x8F }));
    // The bottom shade ends at right - c2 and the right shade ends at bottom - c2, so both stop
    // the same distance short of their shared corner.
    drawEdgeLine (g, x + k.c1, bottom, right - k.c2, bottom, 1.15f);
    drawEdgeLine (g, right, y + k.c3, right, bottom - k.c2, 1.15f);
}

// The lit plate behind a highlighted menu item or a selected file row.
void drawSelectionPlate (juce::Graphics& g, juce::Rectangle<float> plate, juce::Colour lowerColour,
                         juce::Point<float> sceneOrigin)
{
    // Only the lower colour and the scene origin differ between callers: menu items pass the panel
    // bottom brightened by 0.06, file rows by 0.04.
    const auto c0 = metalPanelTopColour.brighter (0.1f);
    juce::ColourGradient fill (c0, plate.getTopLeft(), lowerColour, plate.getBottomRight(), false);
    // The stop at 0.55 is 46% of the way from the top colour to the lower one, which bends the
    // diagonal gradient away from a straight blend.
    fill.addColour (0.55, c0.interpolatedWith (lowerColour, 0.46f));
    g.setGradientFill (fill);
    g.fillRoundedRectangle (plate, 3.0f);

    // The wash is inset by 0.4 and given a radius of 2.6 against the plate's 3.0, which keeps it
    // inside the filled rounded shape.
    drawSceneRoundedLightWash (g, plate.reduced (0.4f), 2.6f, sceneOrigin, 0.026f, 0.032f);
}

// Drawing and measuring both use this font, so the ideal width is measured in the face and size
// the items are drawn with.
juce::Font menuItemFont() { return compat::makeFont (sansSerif (13.0f, juce::Font::plain)); }
} // namespace

//==============================================================================
void VantrelLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    // The plate is inset half a unit so the 1-unit outline drawn on its edge covers the outermost
    // pixel row instead of straddling the window edge; a window under 1 unit wide clamps to zero
    // size.
    const auto w = juce::jmax (static_cast<float> (width) - 1.0f, 0.0f);
    const auto h = juce::jmax (static_cast<float> (height) - 1.0f, 0.0f);
    const juce::Rectangle<float> plate (0.5f, 0.5f, w, h);

    // The gradient runs diagonally from the plate's top-left to its bottom-right, with the same
    // 0.55 mid stop as the selection plate.
    juce::ColourGradient fill (metalPanelTopColour, { 0.5f, 0.5f }, metalPanelBottomColour, { 0.5f + w, 0.5f + h }, false);
    fill.addColour (0.55, metalPanelTopColour.interpolatedWith (metalPanelBottomColour, 0.46f));
    g.setGradientFill (fill);
    g.fillRoundedRectangle (plate, 4.0f);

    // A menu is its own window, so it carries the light of the scene's corner.
    drawSceneRoundedLightWash (g, plate.reduced (0.6f), 3.4f, {}, 0.035f, 0.046f);

    // A dark outline on the plate's edge, then a faint light one 1 unit inside whose radius is 1
    // smaller so the two curves stay parallel.
    g.setColour (juce::Colours::black.withAlpha (juce::uint8 { 0x9E }));
    g.drawRoundedRectangle (plate, 4.0f, 1.0f);
    g.setColour (textColour.withAlpha (juce::uint8 { 0x26 }));
    g.drawRoundedRectangle ({ 1.5f, 1.5f, juce::jmax (w - 2.0f, 0.0f), juce::jmax (h - 2.0f, 0.0f) }, 3.0f, 0.8f);

    // The glints and shade lines go on last so the fills and outlines do not cover them.
    drawPlateEdgeLines (g, plate, menuBackgroundEdges);
}

void VantrelLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                            const juce::String& shortcutKeyText, const juce::Drawable*,
                                            const juce::Colour* itemTextColour)
{
    if (isSeparator)
    {
        // Only the 12-unit side inset matters here; the line is drawn at the item's vertical
        // centre whatever the height.
        const auto line = area.toFloat().reduced (12.0f, 4.0f);
        g.setColour (textColour.withAlpha (juce::uint8 { 0x3D }));
        g.drawLine (line.getX(), line.getCentreY(), line.getRight(), line.getCentreY(), 1.0f);
        return;
    }

    // The tick and the chevron are placed from this rectangle, 6 units in from the sides and 2
    // from top and bottom; the text columns are placed from the unreduced area.
    const auto r = area.toFloat().reduced (6.0f, 2.0f);

    if (isHighlighted)
    {
        // Menu items pass an empty scene origin, as the menu background does.
        drawSelectionPlate (g, r, metalPanelBottomColour.brighter (0.06f), {});
        g.setColour (filterAccent.withAlpha (juce::uint8 { 0x3D }));
        g.drawRoundedRectangle (r, 3.0f, 0.8f);
        drawPlateEdgeLines (g, r, highlightedItemEdges);
    }

    // Highlighting changes only the plate, never the text colour.
    const auto base = itemTextColour != nullptr ? *itemTextColour : textColour;
    // Inactive items keep their hue but get a fixed low alpha, whatever alpha the given colour
    // had.
    const auto colour = isActive ? base : base.withAlpha (juce::uint8 { 0x59 });
    g.setColour (colour);
    g.setFont (menuItemFont());

    if (isTicked)
    {
        // The tick is an 8-by-8 square, 8 units in from the plate's left and centred on it
        // vertically; the item colour is set again afterwards for the text.
        g.setColour (textColour.withAlpha (juce::uint8 { 0xDB }));
        g.fillRect (juce::Rectangle<float> (r.getX() + 8.0f, r.getY() + r.getHeight() * 0.5f - 4.0f, 8.0f, 8.0f));
        g.setColour (colour);
    }

    const auto x = area.getX();
    const auto y = area.getY();
    const auto height = juce::jmax (area.getHeight(), 0);
    // The text columns leave 18 units on each side: for an item 200 wide, columnsWidth is 164 and
    // the columns span x + 18 to x + 182.
    const auto columnsWidth = juce::jmax (area.getWidth() - 36, 0);
    const auto hasShortcut = shortcutKeyText.isNotEmpty();

    // The 48-unit shortcut column is kept free only when there is a shortcut: the ideal item width
    // leaves 46 units beside the text, so reserving the column on every item would squeeze or cut
    // every label longer than 66 units, preset names included.
    const auto textWidth = columnsWidth - (hasShortcut ? 48 : 0);

    // Continuing the example, with a shortcut textWidth is 164 - 48 = 116, so the text spans x +
    // 18 to x + 134.
    g.drawFittedText (text, { x + 18, y, textWidth, height }, juce::Justification::centredLeft, 1);

    if (hasShortcut)
    {
        // Shortcuts keep the same dimmed alpha whether or not the item is active.
        g.setColour (base.withAlpha (juce::uint8 { 0x80 }));
        g.setFont (compat::makeFont (sansSerif (11.0f, juce::Font::plain)));
        // The shortcut takes the last 48 units of the columns, right-justified, ending where the
        // text would end without one: x + 134 to x + 182 for a 200-wide item.
        g.drawFittedText (shortcutKeyText, { x + 18 + columnsWidth - 48, y, 48, height }, juce::Justification::centredRight, 1);
    }

    if (hasSubMenu)
    {
        const auto right = r.getRight();
        const auto centreY = r.getCentreY();

        // The chevron is two strokes meeting 9.5 units in from the plate's right edge, 8 units
        // tall, in the colour set last: the item colour, or the dimmed shortcut colour when the
        // item has a shortcut.
        juce::Path chevron;
        chevron.startNewSubPath (right - 15.0f, centreY - 4.0f);
        chevron.lineTo (right - 9.5f, centreY);
        chevron.lineTo (right - 15.0f, centreY + 4.0f);
        g.strokePath (chevron, roundedStroke (1.6f));
    }
}

void VantrelLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                                    int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        // Separators get a fixed size whatever their text.
        idealWidth = 60;
        idealHeight = 10;
        return;
    }

    // Items are at least 26 units tall, and taller when the menu's standard height is larger.
    idealHeight = juce::jmax (standardMenuItemHeight, 26);
    // The text is measured in the same font drawPopupMenuItem draws it with.
    idealWidth = idealPopupMenuItemWidth (compat::stringWidth (menuItemFont(), text));
}

//==============================================================================
void VantrelLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& window, const juce::Rectangle<int>& textArea,
                                       juce::TextLayout& layout)
{
    const auto width = static_cast<float> (window.getWidth());
    const auto height = static_cast<float> (window.getHeight());

    // The panel fills the window inset by half a unit, as the menu background does, and takes its
    // scene origin from the window itself.
    drawMetalPanel (g, { 0.5f, 0.5f, juce::jmax (width - 1.0f, 0.0f), juce::jmax (height - 1.0f, 0.0f) }, filterAccent, 7.0f,
                    getSceneOrigin (window));

    // The message colour comes from the window's colour id, so a caller that sets that id
    // recolours the text.
    g.setColour (window.findColour (juce::AlertWindow::textColourId));
    // The layout is drawn 2 units lower than the text area the window worked out.
    layout.draw (g, textArea.toFloat().translated (0.0f, 2.0f));
}

juce::Array<int> VantrelLookAndFeel::getWidthsForTextButtons (juce::AlertWindow&, const juce::Array<juce::TextButton*>& buttons)
{
    const auto font = getAlertWindowFont();
    juce::Array<int> widths;

    // One width per button, in the order given, each measured in getAlertWindowFont.
    for (auto* button : buttons)
        widths.add (alertButtonWidthForText (compat::stringWidth (font, button->getButtonText())));

    return widths;
}

// A fixed height, whatever the fonts.
int VantrelLookAndFeel::getAlertWindowButtonHeight() { return 28; }

juce::Font VantrelLookAndFeel::getAlertWindowTitleFont() { return compat::makeFont (sansSerif (18.0f, juce::Font::bold)); }

juce::Font VantrelLookAndFeel::getAlertWindowMessageFont() { return compat::makeFont (sansSerif (13.0f, juce::Font::plain)); }

juce::Font VantrelLookAndFeel::getAlertWindowFont() { return compat::makeFont (sansSerif (13.0f, juce::Font::bold)); }

//==============================================================================
juce::AttributedString VantrelLookAndFeel::createFileChooserHeaderText (const juce::String& title,
                                                                        const juce::String& instructions)
{
    // Word wrap with left-centred justification, so long instructions wrap under the title instead
    // of running off.
    juce::AttributedString header;
    header.setJustification (juce::Justification::centredLeft);
    header.setWordWrap (juce::AttributedString::byWord);
    header.setLineSpacing (0.0f);

    // The title always ends its line, with or without instructions after it.
    header.append (title + "\n", compat::makeFont (sansSerif (17.0f, juce::Font::bold)), textColour);

    // Empty instructions add nothing, leaving just the title line.
    if (instructions.isNotEmpty())
        header.append (instructions, compat::makeFont (sansSerif (12.0f, juce::Font::plain)), dimTextColour);

    return header;
}

juce::Button* VantrelLookAndFeel::createFileBrowserGoUpButton()
{
    // The button is created with new and returned; the caller takes ownership of it.
    auto* button = new juce::DrawableButton ("up", juce::DrawableButton::ImageOnButtonBackground);

    // An upward arrow on a 100-unit grid: the head rises from (15, 50) to the tip at (50, 10) and
    // falls to (85, 50), over a 30-unit-wide shaft that runs down to y 90.
    juce::Path arrow;
    arrow.startNewSubPath (50.0f, 10.0f);
    arrow.lineTo (15.0f, 50.0f);
    arrow.lineTo (35.0f, 50.0f);
    arrow.lineTo (35.0f, 90.0f);
    arrow.lineTo (65.0f, 90.0f);
    arrow.lineTo (65.0f, 50.0f);
    arrow.lineTo (85.0f, 50.0f);
    arrow.closeSubPath();

    juce::DrawablePath image;
    image.setPath (arrow);
    image.setFill (textColour.withAlpha (juce::uint8 { 0xE0 }));
    // DrawableButton keeps its own copies of the drawables it is given, so the local DrawablePath
    // may go out of scope when this returns.
    button->setImages (&image);
    return button;
}

void VantrelLookAndFeel::layoutFileBrowserComponent (juce::FileBrowserComponent& browser,
                                                     juce::DirectoryContentsDisplayComponent* fileList,
                                                     juce::FilePreviewComponent* preview, juce::ComboBox* currentPathBox,
                                                     juce::TextEditor* filenameBox, juce::Button* goUpButton)
{
    // The top row is asked for only when the path box and the go-up button both exist; the preview
    // flag tells the layout whether to set aside a preview region.
    const auto layout = layoutFileBrowser (browser.getWidth(), browser.getHeight(),
                                           currentPathBox != nullptr && goUpButton != nullptr, preview != nullptr);

    if (layout.placesTopRow)
    {
        currentPathBox->setBounds (layout.pathBox);
        goUpButton->setBounds (layout.goUpButton);
    }

    if (preview != nullptr)
        preview->setBounds (layout.preview);

    // The list arrives as a display interface; it is positioned only if it is also a Component,
    // and a null list yields null from dynamic_cast and is skipped.
    if (auto* list = dynamic_cast<juce::Component*> (fileList))
        list->setBounds (layout.fileList);

    if (filenameBox != nullptr)
        filenameBox->setBounds (layout.filenameBox);
}

void VantrelLookAndFeel::drawFileBrowserRow (juce::Graphics& g, int width, int height, const juce::File&,
                                             const juce::String& filename, juce::Image* icon,
                                             const juce::String& fileSizeDescription, const juce::String& fileTimeDescription,
                                             bool isDirectory, bool isItemSelected, int,
                                             juce::DirectoryContentsDisplayComponent& display)
{
    // When the display is not a Component, the row falls back to a default scene origin and to the
    // palette's text colour.
    const auto* list = dynamic_cast<juce::Component*> (&display);
    const auto row = layoutFileBrowserRow (width, height, isDirectory);

    if (isItemSelected)
    {
        const auto plate = row.plate.toFloat();
        // Selected rows get the lit plate, with the scene origin taken from the list so the wash
        // matches the list's place in the scene.
        drawSelectionPlate (g, plate, metalPanelBottomColour.brighter (0.04f),
                            list != nullptr ? getSceneOrigin (*list) : juce::Point<float>());
        drawPlateEdgeLines (g, plate, selectedFileRowEdges);
    }
    else
    {
        // Unselected rows fill their plate with the flat canvas colour.
        g.setColour (canvasColour);
        g.fillRect (row.plate);
    }

    const auto iconBox = row.iconBox;

    // A null or invalid icon falls through to the drawn placeholder below.
    if (icon != nullptr && icon->isValid())
    {
        // Centred in its box and never enlarged. The image takes its opacity from the colour last
        // set above, as JUCE draws images at the current colour's alpha.
        const auto boxWidth = static_cast<float> (iconBox.getWidth());
        const auto boxHeight = static_cast<float> (iconBox.getHeight());
        const auto imageWidth = static_cast<float> (icon->getWidth());
        const auto imageHeight = static_cast<float> (icon->getHeight());
        // The scale fits the image inside the box without changing its aspect ratio and never goes
        // above 1: a 64 by 32 image in a 16 by 16 box gets min (0.25, 0.5, 1) = 0.25 and is drawn
        // 16 by 8.
        const auto scale = juce::jmin (boxWidth / imageWidth, boxHeight / imageHeight, 1.0f);

        // The offsets centre the scaled image in the box, measured from (5, 4): in the example x
        // is 5 + (16 - 16) / 2 = 5 and y is 4 + (16 - 8) / 2 = 8.
        g.drawImageTransformed (
            *icon, juce::AffineTransform::scale (scale).translated (5.0f + (boxWidth - imageWidth * scale) * 0.5f,
                                                                    4.0f + (boxHeight - imageHeight * scale) * 0.5f));
    }
    else
    {
        // Without an icon, a flat block in a directory or file colour is drawn 2 units shorter
        // than the box, with a 6-unit outlined strip whose top sits at y equal to the box's
        // height.
        g.setColour (juce::Colour (isDirectory ? 0xFFBC9A52 : 0xFFBABDC0));
        g.fillRect (iconBox.getX(), iconBox.getY(), iconBox.getWidth(), iconBox.getHeight() - 2);
        g.setColour (textColour.withAlpha (juce::uint8 { 0x57 }));
        g.drawRect (juce::Rectangle<float> (5.0f, static_cast<float> (iconBox.getHeight()),
                                            static_cast<float> (iconBox.getWidth()), 6.0f),
                    1.0f);
    }

    // Selected rows use the list's highlighted text colour id; without a Component list, both
    // states use the palette text colour.
    const auto textColourId = isItemSelected ? juce::DirectoryContentsDisplayComponent::highlightedTextColourId
                                             : juce::DirectoryContentsDisplayComponent::textColourId;
    const auto rowTextColour = list != nullptr ? list->findColour (textColourId) : textColour;

    g.setColour (rowTextColour);
    // Directory names are drawn in bold.
    g.setFont (compat::makeFont (sansSerif (13.0f, isDirectory ? juce::Font::bold : juce::Font::plain)));
    g.drawFittedText (filename, row.name, juce::Justification::centredLeft, 1);

    // Size and date are drawn only when the row layout leaves room for them, in a smaller font at
    // a dimmed alpha.
    if (row.showsDetails)
    {
        g.setColour (rowTextColour.withAlpha (juce::uint8 { 0x94 }));
        g.setFont (compat::makeFont (sansSerif (11.0f, juce::Font::plain)));
        g.drawFittedText (fileSizeDescription, row.size, juce::Justification::centredRight, 1);
        g.drawFittedText (fileTimeDescription, row.date, juce::Justification::centredRight, 1);
    }
}
