#include "presets/PresetMenuComponent.h"

#include "lookandfeel/PainterHelpers.h"
#include "lookandfeel/Palette.h"
#include "lookandfeel/SurfacePainters.h"

using namespace vantrel;
using namespace vantrel::painter_helpers;

PresetMenuComponent::PresetMenuComponent() = default;
PresetMenuComponent::~PresetMenuComponent() = default;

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
    hoveredIndex = -1;
    repaint();
}

void PresetMenuComponent::clearItems() { setItems ({}); }

// Rows stack from the top of the padded content area; a menu too short for all of them cuts the
// last ones down, to nothing if need be.
juce::Rectangle<float> PresetMenuComponent::getRowBounds (size_t index) const noexcept
{
    const auto content = getLocalBounds().reduced (horizontalPadding, verticalPadding);
    auto y = content.getY();

    for (size_t i = 0; i < items.size(); ++i)
    {
        const auto wanted = items[i].isSeparator ? separatorHeight : rowHeight;
        const auto height = juce::jlimit (0, wanted, content.getBottom() - y);

        if (i == index)
            return juce::Rectangle<int> (content.getX(), y, content.getWidth(), height).toFloat();

        y += height;
    }

    return {};
}

int PresetMenuComponent::findRowAt (juce::Point<float> position) const noexcept
{
    for (size_t i = 0; i < items.size(); ++i)
        if (! items[i].isSeparator && getRowBounds (i).contains (position))
            return static_cast<int> (i);

    return -1;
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

void PresetMenuComponent::paint (juce::Graphics& g)
{
    const auto r = getLocalBounds().toFloat().reduced (0.5f);

    if (! hasArea (r))
        return;

    auto body = linearGradient (r.getTopLeft(), metalPanelTopColour, r.getBottomRight(), metalPanelBottomColour);
    body.addColour (0.55, metalPanelTopColour.interpolatedWith (metalPanelBottomColour, 0.46f));
    g.setGradientFill (body);
    g.fillRoundedRectangle (r, 5.0f);

    drawSceneRoundedLightWash (g, r.reduced (0.6f), 4.4f, getSceneOrigin (*this), 0.034f, 0.044f);
    g.setColour (withAlpha (juce::Colours::black, 0xA3));
    g.drawRoundedRectangle (r, 5.0f, 1.0f);
    g.setColour (withAlpha (textColour, 0x29));
    g.drawRoundedRectangle (r.reduced (1.0f), 4.0f, 0.8f);

    const auto font = compat::makeFont (sansSerif (13.0f, juce::Font::plain));

    for (size_t i = 0; i < items.size(); ++i)
    {
        const auto& row = items[i];
        const auto area = getRowBounds (i);

        if (row.isSeparator)
        {
            g.setColour (withAlpha (textColour, 0x3D));
            g.drawLine (area.getX() + 4.0f, area.getCentreY(), area.getRight() - 4.0f, area.getCentreY(), 1.0f);
            continue;
        }

        if (static_cast<int> (i) == hoveredIndex && row.enabled)
        {
            g.setColour (withAlpha (filterAccent, 0x38));
            g.drawRoundedRectangle (area.reduced (2.0f, 1.0f), 3.0f, 0.8f);
        }

        if (row.ticked)
        {
            g.setColour (withAlpha (textColour, 0xDB));
            g.fillRect (juce::Rectangle<float> (area.getX() + 15.0f, area.getCentreY() - 4.0f, 8.0f, 8.0f));
        }

        g.setColour (row.enabled ? textColour : withAlpha (textColour, 0x52));
        g.setFont (font);
        g.drawFittedText (row.text, area.withTrimmedLeft (32.0f).withTrimmedRight (12.0f).toNearestInt(),
                          juce::Justification::centredLeft, 1);
    }
}
