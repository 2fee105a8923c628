#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// The window's own drop-down menu under the preset button, drawn in the metal style instead of the
// framework's popup menu. The preset controller fills in the rows each time it opens the menu;
// clicking an enabled row runs its action (every action hides the menu first).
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
    void paint (juce::Graphics&) override;

    // Replaces the rows; nothing is hovered afterwards.
    void setItems (std::vector<Item> newItems);
    void clearItems();

    const std::vector<Item>& getItems() const noexcept { return items; }
    int getHoveredIndex() const noexcept { return hoveredIndex; }

    // The height that shows every row: the padding plus each row's own height.
    static int getHeightForItems (const std::vector<Item>&) noexcept;

private:
    juce::Rectangle<int> getRowArea (size_t index) const noexcept;
    int findRowAt (juce::Point<float>) const noexcept;

    std::vector<Item> items;
    int hoveredIndex = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetMenuComponent)
};
