/*
 * Paints VantrelLookAndFeel's drawing calls into offscreen images and checks their pixels. The
 * calls covered are popup menu items (tick square, dimming of inactive text, natural label width),
 * the slider value box it creates (editing, accent outline, hover), transparent labels, and text
 * button plates. Images come from render_helpers::render, and the checks use paintedBounds,
 * maxAlpha and samePixels. Components that were given the look and feel get nullptr back before
 * the test returns.
 */
#include "RenderHelpers.h"

#include "lookandfeel/InlineSliderValueLabel.h"
#include "lookandfeel/SurfacePainters.h"
#include "lookandfeel/VantrelLookAndFeel.h"

#include <gtest/gtest.h>

using namespace render_helpers;

namespace
{
// Draws one 200 x 26 item at scale 1. It is never a separator, highlighted or a submenu, and it
// has no icon or text colour; only isActive, isTicked, text and shortcut vary.
juce::Image paintPopupItem (VantrelLookAndFeel& lf, bool active, bool ticked, const juce::String& text,
                            const juce::String& shortcut)
{
    return render (
        200, 26, 1.0f,
        [&] (auto& g) {
            lf.drawPopupMenuItem (g, { 0, 0, 200, 26 }, false, active, false, ticked, false, text, shortcut, nullptr, nullptr);
        });
}

// A value box as createSliderTextBox makes it, standing alone (its parent is not a slider).
std::unique_ptr<InlineSliderValueLabel> makeValueBox (VantrelLookAndFeel& lf, juce::Slider& slider)
{
    // The created label is owned by exactly one pointer: label takes it when the cast succeeds,
    // and otherwise created deletes it.
    std::unique_ptr<juce::Label> created (lf.createSliderTextBox (slider));
    std::unique_ptr<InlineSliderValueLabel> label (dynamic_cast<InlineSliderValueLabel*> (created.get()));

    if (label != nullptr)
        created.release();

    EXPECT_NE (label, nullptr);
    label->setLookAndFeel (&lf);
    // The same 68 x 13 size the value box tests render at.
    label->setBounds (0, 0, 68, 13);
    label->setText ("3.5 dB", juce::dontSendNotification);
    return label;
}
} // namespace

//==============================================================================
TEST (PopupMenuItem, TheTickIsAnEightUnitSquareFourteenUnitsIn)
{
    VantrelLookAndFeel lookAndFeel;
    const auto image = paintPopupItem (lookAndFeel, true, true, {}, {});

    // Every pixel of the 8 x 8 square at (14, 9) has alpha 0xDB. The top is (26 - 8) / 2 = 9, so
    // the square sits centred in the item's height. paintedBounds then checks that nothing is
    // drawn outside it.
    for (int y = 9; y < 17; ++y)
        for (int x = 14; x < 22; ++x)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0xDB) << x << ", " << y;

    EXPECT_EQ (paintedBounds (image), juce::Rectangle<int> (14, 9, 8, 8));
}

TEST (PopupMenuItem, InactiveTextDimsButItsShortcutKeepsItsAlpha)
{
    VantrelLookAndFeel lookAndFeel;
    const auto active = paintPopupItem (lookAndFeel, true, false, "MENU", "DEL");
    const auto inactive = paintPopupItem (lookAndFeel, false, false, "MENU", "DEL");

    // The text starts at 18; the shortcut sits in the 48 units before the right-hand margin of 18.
    const juce::Rectangle<int> textColumn (18, 0, 60, 26), shortcutColumn (200 - 18 - 48, 0, 48, 26);

    // Same glyphs, so the same coverage: the alpha scales from 0xFF down to 0x59.
    const auto activeAlpha = maxAlpha (active, textColumn);
    ASSERT_GT (activeAlpha, 0xC0);
    // For a fully opaque active glyph the inactive one reaches 0x59. Otherwise the expectation
    // scales: 0x59 * 0xF0 / 0xFF = 83 in integer division, with 2 levels of slack.
    EXPECT_NEAR (maxAlpha (inactive, textColumn), 0x59 * activeAlpha / 0xFF, 2);

    EXPECT_GT (maxAlpha (active, shortcutColumn), 0x60);
    // The shortcut is drawn at alpha between 0x60 and 0x80, and the same whether the item is
    // active or not.
    EXPECT_LE (maxAlpha (active, shortcutColumn), 0x80);
    EXPECT_TRUE (samePixels (active, inactive, shortcutColumn));
}

TEST (PopupMenuItem, ALongLabelWithoutShortcutIsNotSqueezedIntoTheShortcutColumn)
{
    VantrelLookAndFeel lookAndFeel;
    const juce::String text ("Save as Preset...");
    int width = 0, height = 0;
    // Zero for the standard item height; the ideal size is written into width and height.
    lookAndFeel.getIdealPopupMenuItemSize (text, false, 0, width, height);

    const auto image = render (width, height, 1.0f,
                               [&] (auto& g) {
                                   lookAndFeel.drawPopupMenuItem (g, { 0, 0, width, height }, false, true, false, false, false,
                                                                  text, {}, nullptr, nullptr);
                               });

    // Drawn at its natural width, the label reaches as far right as the measured text.
    const auto measured =
        vantrel::compat::stringWidth (vantrel::compat::makeFont (juce::Font::getDefaultSansSerifFontName(), 13.0f), text);
    // 18 is where the text starts. If the label ends no more than two units short of its measured
    // width, it was not cut or squeezed into the shortcut column.
    EXPECT_GE (paintedBounds (image).getRight(), 18 + juce::roundToInt (measured) - 2);
}

//==============================================================================
TEST (ValueBox, WhileEditingOnlyTheWellIsPainted)
{
    VantrelLookAndFeel lookAndFeel;
    juce::Slider slider;
    auto label = makeValueBox (lookAndFeel, slider);

    // While editing, paint must draw only the metal well behind the editor, with no text and no
    // rim.
    label->showEditor();
    ASSERT_TRUE (label->isBeingEdited());

    const auto editing = render (68, 13, 2.0f, [&] (auto& g) { label->paint (g); });
    const auto wellOnly = render (68, 13, 2.0f,
                                  [&] (auto& g) {
                                      // The well's rectangle and 4-unit corner radius match those
                                      // the value box uses for its 68 x 13 bounds.
                                      vantrel::drawMetalInset (g, { 0.5f, 0.0f, 67.0f, 13.0f }, 4.0f, label.get());
                                  });
    // Discards the edit before the idle render, so that render shows the label's own text again.
    label->hideEditor (true);

    EXPECT_TRUE (samePixels (editing, wellOnly));

    const auto idle = render (68, 13, 2.0f, [&] (auto& g) { label->paint (g); });
    EXPECT_FALSE (samePixels (idle, wellOnly)) << "the idle value box shows its text and accent rim";
    label->setLookAndFeel (nullptr);
}

TEST (ValueBox, WithoutASliderParentTheStoredAccentOrFilterAccentOutlinesIt)
{
    VantrelLookAndFeel lookAndFeel;
    juce::Slider slider;
    slider.setColour (juce::Slider::thumbColourId, vantrel::outputAccent);

    auto stored = makeValueBox (lookAndFeel, slider);
    auto unset = makeValueBox (lookAndFeel, slider);
    auto filter = makeValueBox (lookAndFeel, slider);
    // unset has no stored accent, and filter stores filterAccent. Since they paint alike, a
    // missing property falls back to filterAccent.
    unset->getProperties().remove ("activeAccentArgb");
    filter->getProperties().set ("activeAccentArgb", static_cast<int> (vantrel::filterAccent.getARGB()));

    ASSERT_EQ (static_cast<int> (stored->getProperties()["activeAccentArgb"]),
               static_cast<int> (vantrel::outputAccent.getARGB()));

    const auto paint = [] (InlineSliderValueLabel& label) { return render (68, 13, 2.0f, [&] (auto& g) { label.paint (g); }); };
    EXPECT_TRUE (samePixels (paint (*unset), paint (*filter)));
    EXPECT_FALSE (samePixels (paint (*stored), paint (*filter)));

    for (auto* label : { stored.get(), unset.get(), filter.get() })
        label->setLookAndFeel (nullptr);
}

TEST (ValueBox, HoverNeedsASliderParent)
{
    VantrelLookAndFeel lookAndFeel;
    juce::Slider slider;
    auto alone = makeValueBox (lookAndFeel, slider);

    // A label whose parent is not a slider looks the same hovered or not.
    const auto hovered = render (68, 13, 1.0f, [&] (auto& g) { lookAndFeel.drawLabelWithHover (g, *alone, true); });
    const auto plain = render (68, 13, 1.0f, [&] (auto& g) { lookAndFeel.drawLabelWithHover (g, *alone, false); });
    EXPECT_TRUE (samePixels (hovered, plain));

    // A real slider with a text box below creates its value box through the look and feel's
    // createSliderTextBox. The loop keeps the last Label child it finds.
    juce::Slider parent (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow);
    parent.setLookAndFeel (&lookAndFeel);
    parent.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 68, 13);
    parent.setBounds (0, 0, 80, 100);

    juce::Label* box = nullptr;

    for (auto* child : parent.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            box = label;

    ASSERT_NE (dynamic_cast<InlineSliderValueLabel*> (box), nullptr);
    const auto boxHovered = render (68, 13, 1.0f, [&] (auto& g) { lookAndFeel.drawLabelWithHover (g, *box, true); });
    const auto boxPlain = render (68, 13, 1.0f, [&] (auto& g) { lookAndFeel.drawLabelWithHover (g, *box, false); });
    EXPECT_FALSE (samePixels (boxHovered, boxPlain));

    parent.setLookAndFeel (nullptr);
    alone->setLookAndFeel (nullptr);
}

TEST (Labels, ALabelWithTransparentTextPaintsNothing)
{
    VantrelLookAndFeel lookAndFeel;
    juce::Label label ({}, "Hidden for screen readers");
    label.setBounds (0, 0, 160, 20);
    // Transparent text colour: the whole label, background included, must leave the image blank.
    label.setColour (juce::Label::textColourId, juce::Colours::transparentBlack);

    const auto image = render (160, 20, 1.0f, [&] (auto& g) { lookAndFeel.drawLabel (g, label); });
    EXPECT_TRUE (paintedBounds (image).isEmpty());
}

//==============================================================================
TEST (TextButton, ATransparentColourShowsMetalAndAnyOtherColourTintsThePlate)
{
    VantrelLookAndFeel lookAndFeel;
    juce::TextButton button ("Preset");
    button.setBounds (0, 0, 100, 28);

    // Neither highlighted nor pressed; only the colour argument varies between the two renders.
    const auto paint = [&] (juce::Colour colour)
    { return render (100, 28, 1.0f, [&] (auto& g) { lookAndFeel.drawButtonBackground (g, button, colour, false, false); }); };

    const auto metal = paint (juce::Colours::transparentBlack).getPixelAt (50, 14);
    const auto red = paint (juce::Colour (0xFFC03030)).getPixelAt (50, 14);

    // At the plate's centre a transparent colour gives near-grey metal, with red and blue within 8
    // levels. A red colour pushes red at least 60 above green.
    EXPECT_LT (std::abs (static_cast<int> (metal.getRed()) - static_cast<int> (metal.getBlue())), 8);
    EXPECT_GT (static_cast<int> (red.getRed()), static_cast<int> (red.getGreen()) + 60);
}
