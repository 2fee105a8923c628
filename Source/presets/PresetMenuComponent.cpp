/*
 * Builds the preset drop-down's geometry and drawing from a list of rows, and turns mouse moves,
 * wheel turns and clicks into hover, scrolling and row actions. setItems, scrollToRow and resized
 * each rerun updateLayout, which caches each row's unscrolled top, the command boundary, the
 * visible scrolling range and where the commands start. getRowArea, findRowAt and paint only read
 * that cache, so they are correct only after updateLayout has run for the current rows and size.
 * Hover is kept as an index into items and is reset whenever the rows or scroll change.
 */
#include "presets/PresetMenuComponent.h"

#include "lookandfeel/PainterHelpers.h"
#include "lookandfeel/Palette.h"
#include "lookandfeel/SurfacePainters.h"

using namespace vantrel;
using namespace vantrel::painter_helpers;

PresetMenuComponent::PresetMenuComponent() = default;
PresetMenuComponent::~PresetMenuComponent() = default;

// Needs no component state, so a caller can size the menu before filling it. For example, three
// rows and one separator give 10 + 3 * 28 + 8 = 102.
int PresetMenuComponent::getHeightForItems (const std::vector<Item>& rows) noexcept
{
    auto height = 2 * verticalPadding;

    for (const auto& row : rows)
        height += row.isSeparator ? separatorHeight : rowHeight;

    return height;
}

void PresetMenuComponent::setItems (std::vector<Item> newItems)
{
    items = std::move (newItems);
    // The old hover index could point past the end of the new rows, or at a different row.
    hoveredIndex = -1;
    firstVisibleRow = 0;
    updateLayout();
    repaint();
}

void PresetMenuComponent::clearItems() { setItems ({}); }

void PresetMenuComponent::resized() { updateLayout(); }

// The index is not clamped here; updateLayout pulls it back to the last start that still fills the
// room.
void PresetMenuComponent::scrollToRow (size_t index)
{
    firstVisibleRow = index;
    hoveredIndex = -1;
    updateLayout();
    repaint();
}

void PresetMenuComponent::updateLayout()
{
    const auto count = items.size();
    rowTops.resize (count);
    // With no separator this stays at count, so nothing is pinned and every row scrolls.
    firstCommandRow = count;
    auto y = 0;

    for (size_t i = 0; i < count; ++i)
    {
        rowTops[i] = y;
        y += items[i].isSeparator ? separatorHeight : rowHeight;

        // Only the last separator counts: the separator row itself becomes the first command row
        // and is drawn among the commands.
        if (items[i].isSeparator)
            firstCommandRow = i;
    }

    const auto totalHeight = y;
    // Rows 0 to 4 at 28 each and a separator at row 5 give rowTops[5] = 140 here.
    const auto scrollingHeight = firstCommandRow < count ? rowTops[firstCommandRow] : totalHeight;
    const auto commandsHeight = totalHeight - scrollingHeight;
    // Clamped at zero so that a menu shorter than its padding yields an empty content area rather
    // than a negative one.
    const auto contentHeight = juce::jmax (getHeight() - 2 * verticalPadding, 0);

    // The commands keep their room; the scrolling rows get what is left, whole rows only.
    const auto room = juce::jmax (contentHeight - commandsHeight, 0);
    // The bottom of row i, measured in unscrolled coordinates.
    const auto bottomOf = [&] (size_t i) { return rowTops[i] + (items[i].isSeparator ? separatorHeight : rowHeight); };

    if (scrollingHeight <= room)
    {
        firstVisibleRow = 0;
    }
    else
    {
        // The last start from which the rest of the scrolling rows still fill the room.
        auto lastStart = firstCommandRow;

        // Walks back while the rows from lastStart - 1 to the commands still fit. With five rows
        // of 28, a room of 76 accepts 28 and 56 but rejects 84, so lastStart ends at 3.
        while (lastStart > 0 && scrollingHeight - rowTops[lastStart - 1] <= room)
            --lastStart;

        // Scrolling further down than lastStart would leave blank space above the commands.
        firstVisibleRow = juce::jmin (firstVisibleRow, lastStart);
    }

    // When no scrolling row is in view, the origin is the end of the scrolling rows.
    const auto origin = firstVisibleRow < firstCommandRow ? rowTops[firstVisibleRow] : scrollingHeight;
    endOfVisibleRows = firstVisibleRow;

    // Adds rows only while each one fits whole. With a room of 76 and a start at row 0, rows 0 and
    // 1 fit and row 2, ending at 84, does not.
    while (endOfVisibleRows < firstCommandRow && bottomOf (endOfVisibleRows) - origin <= room)
        ++endOfVisibleRows;

    // Directly under the last row in view; at the bottom when the scrolling rows are cut.
    const auto shownHeight = endOfVisibleRows > firstVisibleRow ? bottomOf (endOfVisibleRows - 1) - origin : 0;
    // When rows are cut, the commands sit at the bottom of the room: with a height of 150 the room
    // is 76, so they start at 81 and end at the content bottom, 145.
    commandsTop = verticalPadding + (scrollingHeight > room ? room : shownHeight);
}

// Rows stack from the top of the padded content area, the commands under the scrolling rows in
// view; a menu too short even for the commands cuts their last ones down, to nothing if need be.
juce::Rectangle<int> PresetMenuComponent::getRowArea (size_t index) const noexcept
{
    // The second test covers a call made after items changed but before updateLayout refreshed
    // rowTops.
    if (index >= items.size() || index >= rowTops.size())
        return {};

    const auto content = getLocalBounds().reduced (horizontalPadding, verticalPadding);
    const auto wanted = items[index].isSeparator ? separatorHeight : rowHeight;

    if (index >= firstCommandRow)
    {
        // Command rows keep their spacing relative to the first command row, offset to
        // commandsTop.
        const auto y = commandsTop + rowTops[index] - rowTops[firstCommandRow];
        // The height is clipped to the space left above the content bottom and is never negative.
        return { content.getX(), y, content.getWidth(), juce::jlimit (0, wanted, content.getBottom() - y) };
    }

    // Hidden rows get a zero-height area at the content top, so hit tests and drawing skip them.
    if (index < firstVisibleRow || index >= endOfVisibleRows)
        return { content.getX(), content.getY(), content.getWidth(), 0 };

    return { content.getX(), content.getY() + rowTops[index] - rowTops[firstVisibleRow], content.getWidth(), wanted };
}

int PresetMenuComponent::findRowAt (juce::Point<float> position) const noexcept
{
    // Separators never count as hits, so a click on one does nothing.
    const auto inView = [&] (size_t i)
    { return ! items[i].isSeparator && getRowArea (i).toFloat().contains (position) ? static_cast<int> (i) : -1; };

    // Only the visible scrolling rows and the command rows are searched; the hidden rows in
    // between are skipped.
    for (auto i = firstVisibleRow; i < endOfVisibleRows; ++i)
        if (const auto found = inView (i); found >= 0)
            return found;

    for (auto i = firstCommandRow; i < items.size(); ++i)
        if (const auto found = inView (i); found >= 0)
            return found;

    return -1;
}

void PresetMenuComponent::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    // Without this, a wheel turn on a menu that fits would still clear the hover and repaint.
    if (! hasRowsAbove() && ! hasRowsBelow())
        return;

    // About three rows for a notch of a wheel, at least one for any move.
    const auto rows = juce::jmax (1, juce::roundToInt (std::abs (wheel.deltaY) * 15.0f));

    // A deltaY of 0.2 gives 3 rows. Upward moves are clamped at row 0 so that the size_t
    // subtraction cannot wrap.
    if (wheel.deltaY > 0.0f)
        scrollToRow (firstVisibleRow > static_cast<size_t> (rows) ? firstVisibleRow - static_cast<size_t> (rows) : 0);
    else if (wheel.deltaY < 0.0f)
        scrollToRow (firstVisibleRow + static_cast<size_t> (rows));

    // Set after scrollToRow has cleared it, so the row now under the pointer shows as hovered.
    hoveredIndex = findRowAt (event.position);
}

void PresetMenuComponent::mouseMove (const juce::MouseEvent& event)
{
    hoveredIndex = findRowAt (event.position);
    repaint();
}

void PresetMenuComponent::mouseExit (const juce::MouseEvent&)
{
    hoveredIndex = -1;
    repaint();
}

void PresetMenuComponent::mouseUp (const juce::MouseEvent& event)
{
    // Uses the same hit test as hover, so only a visible, non-separator row can be clicked.
    const auto index = findRowAt (event.position);

    if (index < 0)
        return;

    // The action may replace the rows, so it runs from a copy.
    const auto& row = items[static_cast<size_t> (index)];

    if (row.enabled && row.action)
    {
        const auto action = row.action;
        action();
    }
}

namespace
{
// The gradient of a raised metal plate: top-left to bottom-right, with a stop a little past the
// middle that keeps the upper half lit.
juce::ColourGradient plateGradient (juce::Rectangle<float> area, juce::Colour top, juce::Colour bottom)
{
    juce::ColourGradient gradient (top, area.getTopLeft(), bottom, area.getBottomRight(), false);
    // Puts a colour 46% of the way to the bottom colour at 55% along the diagonal.
    gradient.addColour (0.55, top.interpolatedWith (bottom, 0.46f));
    return gradient;
}

// The lit plate behind the hovered row, drawn like a small raised button.
void drawHoveredRowPlate (juce::Graphics& g, juce::Rectangle<int> row, juce::Point<float> sceneOrigin)
{
    // The plate is inset 2 units on each side and 1 unit top and bottom inside the row, and its
    // size never goes below zero.
    const auto hx = static_cast<float> (row.getX()) + 2.0f;
    const auto hy = static_cast<float> (row.getY()) + 1.0f;
    const auto hw = static_cast<float> (juce::jmax (row.getWidth() - 4, 0));
    const auto hh = static_cast<float> (juce::jmax (row.getHeight() - 2, 0));
    const juce::Rectangle<float> plate (hx, hy, hw, hh);

    g.setGradientFill (plateGradient (plate, metalPanelTopColour.brighter (0.11f), metalPanelBottomColour.brighter (0.08f)));
    g.fillRoundedRectangle (plate, 3.0f);

    drawSceneRoundedLightWash (g, { hx + 2.4f, hy + 1.4f, juce::jmax (hw - 4.8f, 0.0f), juce::jmax (hh - 2.8f, 0.0f) }, 2.6f,
                               sceneOrigin, 0.026f, 0.032f);

    g.setColour (filterAccent.withAlpha (juce::uint8 { 0x38 }));
    g.drawRoundedRectangle (plate, 3.0f, 0.8f);

    g.setColour (textColour.withAlpha (juce::uint8 { 0x16 }));
    // A faint highlight along the top edge and a short one down the left, matching the menu's own
    // panel edges.
    g.drawLine (hx + 4.0f, hy + 1.0f, hx + 1.0f + juce::jmax (hw - 2.0f, 0.0f) - 6.6f, hy + 1.0f, 0.9f);
    g.setColour (textColour.withAlpha (juce::uint8 { 0x0A }));
    g.drawLine (hx + 2.0f, hy + 4.0f, hx + 2.0f, hy + 8.5f, 0.72f);

    // The shadow lines run along the plate's right and bottom edges, inset 0.6 units.
    const auto right = hx + 0.6f + juce::jmax (hw - 1.2f, 0.0f);
    const auto bottom = hy + 0.6f + juce::jmax (hh - 1.2f, 0.0f);
    g.setColour (juce::Colours::black.withAlpha (juce::uint8 { 0x8F }));
    g.drawLine (hx + 5.4f, bottom, right - 3.0f, bottom, 1.15f);
    g.drawLine (right, hy + 0.6f + 5.4f, right, bottom - 3.0f, 1.15f);
}
} // namespace

void PresetMenuComponent::paint (juce::Graphics& g)
{
    // The half-unit inset keeps the 1-unit outline inside the component's bounds.
    const auto r = getLocalBounds().toFloat().reduced (0.5f);
    const auto w = juce::jmax (r.getWidth(), 0.0f);
    const auto h = juce::jmax (r.getHeight(), 0.0f);
    const auto sceneOrigin = getSceneOrigin (*this);

    if (hasArea (r))
    {
        g.setGradientFill (plateGradient (r, metalPanelTopColour, metalPanelBottomColour));
        g.fillRoundedRectangle (r, 5.0f);

        drawSceneRoundedLightWash (g, r.reduced (0.6f), 4.4f, sceneOrigin, 0.034f, 0.044f);
        drawSurfaceTexture (g, r.reduced (4.0f), 0.102f, 3, 137, false);

        g.setColour (juce::Colours::black.withAlpha (juce::uint8 { 0xA3 }));
        g.drawRoundedRectangle (r, 5.0f, 1.0f);
        g.setColour (textColour.withAlpha (juce::uint8 { 0x29 }));
        g.drawRoundedRectangle (r.reduced (1.0f), 4.0f, 0.8f);

        g.setColour (textColour.withAlpha (juce::uint8 { 0x16 }));
        // The same top and left highlights as on the hovered plate, at the menu's larger scale.
        g.drawLine (6.5f, 1.5f, 1.5f + juce::jmax (w - 2.0f, 0.0f) - 11.0f, 1.5f, 0.9f);
        g.setColour (textColour.withAlpha (juce::uint8 { 0x0A }));
        g.drawLine (2.5f, 6.5f, 2.5f, 14.0f, 0.72f);

        // Shadow along the bottom and right edges, as if lit from the top left.
        const auto shadowRight = juce::jmax (w - 1.2f, 0.0f) + 1.1f;
        const auto shadowBottom = juce::jmax (h - 1.2f, 0.0f) + 1.1f;
        g.setColour (juce::Colours::black.withAlpha (juce::uint8 { 0x8F }));
        g.drawLine (9.1f, shadowBottom, shadowRight - 5.0f, shadowBottom, 1.15f);
        g.drawLine (shadowRight, 10.1f, shadowRight, shadowBottom - 5.0f, 1.15f);
    }

    const auto font = compat::makeFont (sansSerif (13.0f, juce::Font::plain));

    // The scrolling rows in view, then the commands.
    const auto next = [this] (size_t i)
    {
        ++i;
        // Jumps over the hidden scrolling rows, from endOfVisibleRows straight to the first
        // command row.
        return i >= endOfVisibleRows && i < firstCommandRow ? firstCommandRow : i;
    };

    // With no scrolling row in view, drawing starts at the commands; with no rows at all, the loop
    // does not run.
    for (auto i = firstVisibleRow < endOfVisibleRows ? firstVisibleRow : firstCommandRow; i < items.size(); i = next (i))
    {
        const auto& row = items[i];
        const auto area = getRowArea (i);
        const auto x = area.getX();
        const auto y = area.getY();
        const auto rowWidth = area.getWidth();
        const auto height = area.getHeight();

        if (row.isSeparator)
        {
            const auto middle = static_cast<float> (y) + static_cast<float> (height) / 2.0f;
            g.setColour (textColour.withAlpha (juce::uint8 { 0x3D }));
            g.drawLine (static_cast<float> (x + 4), middle, static_cast<float> (x + rowWidth - 4), middle, 1.0f);
            continue;
        }

        // Disabled rows never get the plate, even when hovered.
        if (static_cast<int> (i) == hoveredIndex && row.enabled)
            drawHoveredRowPlate (g, area, sceneOrigin);

        // The text column starts at the same place whether or not the row is ticked; the tick
        // takes the first 14 units of the indent.
        auto available = juce::jmax (rowWidth - 24, 0);
        auto textX = x + 12;

        if (row.ticked)
        {
            // The tick takes up to 14 units; on very narrow rows it shrinks with the available
            // width.
            const auto tickWidth = juce::jmin (available, 14);
            g.setColour (textColour.withAlpha (juce::uint8 { 0xDB }));
            // The 8 by 8 square is centred in the tick width: with 14 units it starts at x + 15.
            g.fillRect (x + 12 + (tickWidth - 8) / 2, y + (height - 8) / 2, 8, 8);

            // A 14-unit tick plus a 6-unit gap puts the text at x + 32, the same place as the
            // 20-unit indent below.
            const auto gap = juce::jmin (available - tickWidth, 6);
            textX = x + 12 + tickWidth + gap;
            available -= tickWidth + gap;
        }
        else
        {
            const auto indent = juce::jmin (available, 20);
            textX = x + 12 + indent;
            available -= indent;
        }

        g.setColour (row.enabled ? textColour : textColour.withAlpha (juce::uint8 { 0x52 }));
        g.setFont (font);
        // Fits the text on one line within the remaining width.
        g.drawFittedText (row.text, textX, y, available, juce::jmax (height, 0), juce::Justification::centredLeft, 1);
    }

    // Arrows in the free right end of the first and last rows in view: more rows lie that way.
    const auto drawArrow = [&] (size_t index, bool up)
    {
        const auto area = getRowArea (index).toFloat();
        // The arrow sits 7 units in from the row's right edge, centred vertically.
        const auto centre = juce::Point<float> (area.getRight() - 7.0f, area.getCentreY());
        juce::Path arrow;
        arrow.addTriangle (centre.x - 4.0f, centre.y + (up ? 2.0f : -2.0f), centre.x + 4.0f, centre.y + (up ? 2.0f : -2.0f),
                           centre.x, centre.y + (up ? -3.0f : 3.0f));
        g.setColour (textColour.withAlpha (juce::uint8 { 0xB0 }));
        g.fillPath (arrow);
    };

    // Arrows need a visible scrolling row to sit in; when the room holds none, none are drawn.
    if (endOfVisibleRows > firstVisibleRow)
    {
        if (hasRowsAbove())
            drawArrow (firstVisibleRow, true);

        if (hasRowsBelow())
            drawArrow (endOfVisibleRows - 1, false);
    }
}
