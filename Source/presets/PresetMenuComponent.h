#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// The window's own drop-down menu under the preset button, drawn in the metal style instead of the
// framework's popup menu. The preset controller fills in the rows each time it opens the menu;
// clicking an enabled row runs its action (every action hides the menu first).
//
// The rows from the last separator on (the commands) always show at the bottom. When the menu is
// too short for every row, the rows above them scroll a whole row at a time with the mouse wheel,
// and a small arrow at the right end of the first or last visible row shows that more rows lie
// above or below. The rows' places are worked out once per change of rows, size or scroll, in one
// pass over the rows.
//
// Message thread only.
class PresetMenuComponent final : public juce::Component
{
public:
    struct Item
    {
        juce::String text;
        bool enabled = true;
        bool ticked = false;
        bool isSeparator = false;
        std::function<void()> action; // may be empty
    };

    static constexpr int rowHeight = 28;
    static constexpr int separatorHeight = 8;
    static constexpr int verticalPadding = 5; // above the first row and below the last
    static constexpr int horizontalPadding = 8;

    PresetMenuComponent();
    ~PresetMenuComponent() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // Replaces the rows; nothing is hovered afterwards.
    void setItems (std::vector<Item> newItems);
    void clearItems();

    const std::vector<Item>& getItems() const noexcept { return items; }
    int getHoveredIndex() const noexcept { return hoveredIndex; }

    // The height that shows every row: the padding plus each row's own height.
    static int getHeightForItems (const std::vector<Item>&) noexcept;

    // Where a row lies in the menu; empty for a row scrolled or cut out of view.
    juce::Rectangle<int> getRowArea (size_t index) const noexcept;

    // The first scrolling row in view, and whether rows lie hidden above or below the view.
    size_t getFirstVisibleRow() const noexcept { return firstVisibleRow; }
    bool hasRowsAbove() const noexcept { return firstVisibleRow > 0; }
    bool hasRowsBelow() const noexcept { return endOfVisibleRows < firstCommandRow; }

    // Scrolls the rows above the commands so that `index` is the first in view, as far as they go.
    void scrollToRow (size_t index);

private:
    void updateLayout();
    int findRowAt (juce::Point<float>) const noexcept;

    std::vector<Item> items;
    int hoveredIndex = -1;

    // Worked out by updateLayout: each row's top, from the content's top with nothing scrolled;
    // where the commands begin; the scrolling rows in view, [firstVisibleRow, endOfVisibleRows);
    // and the top of the commands in the menu.
    std::vector<int> rowTops;
    size_t firstCommandRow = 0;
    size_t firstVisibleRow = 0;
    size_t endOfVisibleRows = 0;
    int commandsTop = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetMenuComponent)
};
