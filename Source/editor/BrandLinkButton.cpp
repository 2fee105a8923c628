/*
 * Paints the header's brand button as bold embossed text, with no cached image. Hovering or
 * pressing switches it to the brand hover colour; otherwise it uses the text colour.
 */
#include "editor/BrandLinkButton.h"

#include "lookandfeel/PainterHelpers.h"
#include "lookandfeel/Palette.h"
#include "lookandfeel/SurfacePainters.h"

// The button's name is the same text that paintButton stamps.
BrandLinkButton::BrandLinkButton()
    : juce::Button ("DUNMARLE")
{
}

BrandLinkButton::~BrandLinkButton() = default;

// Pressed takes precedence over hovered: pressed gives the hover colour at alpha 0xE0, hovered
// alone gives it at 0xFF.
void BrandLinkButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    using namespace vantrel;

    // No cache: the text is small, and a hover must recolour it at once.
    const auto colour = shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown
                            ? brandHoverColour.withAlpha (static_cast<juce::uint8> (shouldDrawButtonAsDown ? 0xE0 : 0xFF))
                            : textColour;

    drawEmbossedText (g, "DUNMARLE", getLocalBounds(), painter_helpers::sansSerif (18.0f, juce::Font::bold),
                      juce::Justification::centred, colour);
}
