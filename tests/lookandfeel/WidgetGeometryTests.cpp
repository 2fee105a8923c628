/*
 * Checks the geometry the look and feel computes: popup-menu item sizes, alert button widths, the
 * file browser's child layout and the layout of one file row. Most tests feed tables of inputs to
 * free functions in vantrel and compare exact integer results. Others check that
 * VantrelLookAndFeel methods give the same numbers, either against a table or against those
 * functions for the same size. The expected rectangles are written as x, y, width, height.
 */
#include "JuceCompat.h"
#include "lookandfeel/VantrelLookAndFeel.h"
#include "lookandfeel/WidgetGeometry.h"

#include <gtest/gtest.h>

using Rect = juce::Rectangle<int>;

TEST (PopupMenuGeometry, IdealItemSizes)
{
    // One call to getIdealPopupMenuItemSize: the text, whether the item is a separator, and the
    // standard height passed in, followed by the width and height it must produce.
    struct Case
    {
        const char* text;
        bool separator;
        int standardHeight, width, height;
    };

    // For ordinary items with short text, the width stays at its 150 floor and the height is at
    // least 26. A standard height of 20 is raised to 26, while 31 is used as it is.
    const Case cases[] = {
        { "", true, 0, 60, 10 },         { "Default", true, 40, 60, 10 }, // separators ignore text and height
        { "", false, 0, 150, 26 },       { "Short", false, 20, 150, 26 },
        { "Short", false, 26, 150, 26 }, { "Short", false, 31, 150, 31 },
    };

    VantrelLookAndFeel lookAndFeel;

    for (const auto& c : cases)
    {
        // The outputs start at -1, so a call that never writes them fails rather than matching a
        // case.
        int width = -1, height = -1;
        lookAndFeel.getIdealPopupMenuItemSize (c.text, c.separator, c.standardHeight, width, height);
        EXPECT_EQ (width, c.width) << '"' << c.text << "\" separator " << c.separator;
        EXPECT_EQ (height, c.height) << '"' << c.text << "\" standard height " << c.standardHeight;
    }

    // A long text widens the item to its measured width plus 46.
    const juce::String longText ("A preset name long enough to widen the menu");
    // The text is measured with the default sans font at 13. The expectation below holds only if
    // the look and feel measures menu text the same way.
    const auto measured =
        vantrel::compat::stringWidth (vantrel::compat::makeFont (juce::Font::getDefaultSansSerifFontName(), 13.0f), longText);
    int width = 0, height = 0;
    lookAndFeel.getIdealPopupMenuItemSize (longText, false, 0, width, height);
    // Past 104, rounding plus 46 lands at or above the 150 floor, so this case checks the widening
    // and not only the floor.
    ASSERT_GT (measured, 104.0f);
    EXPECT_EQ (width, juce::roundToInt (measured) + 46);
}

TEST (PopupMenuGeometry, ItemWidthForMeasuredText)
{
    // Each pair is a measured text width and the expected item width. The result is the rounded
    // text width plus 46, never below 150. For example, 104.4 gives 104 + 46 = 150, 104.6 gives
    // 105 + 46 = 151, and 200.2 gives 246.
    const std::pair<float, int> cases[] = { { 0.0f, 150 }, { 103.4f, 150 }, { 104.4f, 150 }, { 104.6f, 151 }, { 200.2f, 246 } };

    for (const auto& [textWidth, expected] : cases)
        EXPECT_EQ (vantrel::idealPopupMenuItemWidth (textWidth), expected) << textWidth;
}

TEST (AlertWindowGeometry, ButtonWidthForMeasuredText)
{
    // A button is the rounded text width plus 30, with a floor of 84. For example, 54.6 gives 55 +
    // 30 = 85, 70.4 gives 100, and 120.6 gives 151.
    const std::pair<float, int> cases[] = { { 0.0f, 84 },  { 53.6f, 84 },  { 54.4f, 84 },
                                            { 54.6f, 85 }, { 70.4f, 100 }, { 120.6f, 151 } };

    for (const auto& [textWidth, expected] : cases)
        EXPECT_EQ (vantrel::alertButtonWidthForText (textWidth), expected) << textWidth;

    VantrelLookAndFeel lookAndFeel;
    EXPECT_EQ (lookAndFeel.getAlertWindowButtonHeight(), 28);
}

//==============================================================================
TEST (FileBrowserGeometry, LayoutAtSeveralSizes)
{
    struct Case
    {
        const char* what;
        int width, height;
        bool topRow, preview;
        Rect pathBox, goUpButton, previewBox, fileList, filenameBox;
    };

    // At 600 by 400 with 10 margins, the path box ends at 550, the go-up button follows after a 6
    // gap and ends at 590. The 145-wide preview runs to 590 and down to 392. The list ends 8 short
    // of the preview at 437. The filename box fills 62 to 437 below the list.
    const Case cases[] = {
        { "600 wide",
          600,
          400,
          true,
          true,
          { 10, 8, 540, 26 },
          { 556, 8, 34, 26 },
          { 445, 40, 145, 352 },
          { 10, 40, 427, 322 },
          { 62, 362, 375, 30 } },
        { "300 wide, preview at its minimum",
          300,
          400,
          true,
          true,
          { 10, 8, 240, 26 },
          { 256, 8, 34, 26 },
          { 170, 40, 120, 352 },
          { 10, 40, 152, 322 },
          { 62, 362, 100, 30 } },
        { "no preview",
          600,
          400,
          true,
          false,
          { 10, 8, 540, 26 },
          { 556, 8, 34, 26 },
          {},
          { 10, 40, 580, 322 },
          { 62, 362, 528, 30 } },
        { "no path box or go-up button", 600, 400, false, false, {}, {}, {}, { 10, 40, 580, 322 }, { 62, 362, 528, 30 } },
        { "narrower than its margins",
          20,
          10,
          true,
          true,
          { 10, 8, 0, 0 },
          { 10, 8, 0, 0 },
          { 10, 8, 0, 0 },
          { 10, 8, 0, 0 },
          { 62, 8, 0, 0 } },
    };

    for (const auto& c : cases)
    {
        const auto layout = vantrel::layoutFileBrowser (c.width, c.height, c.topRow, c.preview);

        EXPECT_EQ (layout.placesTopRow, c.topRow) << c.what;

        // Boxes for parts that are turned off are not compared, so the layout may leave anything
        // in them.
        if (c.topRow)
        {
            EXPECT_EQ (layout.pathBox, c.pathBox) << c.what;
            EXPECT_EQ (layout.goUpButton, c.goUpButton) << c.what;
        }

        if (c.preview)
        {
            EXPECT_EQ (layout.preview, c.previewBox) << c.what;
        }

        EXPECT_EQ (layout.fileList, c.fileList) << c.what;
        EXPECT_EQ (layout.filenameBox, c.filenameBox) << c.what;
    }
}

TEST (FileBrowserGeometry, TheLookAndFeelPlacesTheBrowsersChildren)
{
    struct Preview final : juce::FilePreviewComponent
    {
        void selectedFileChanged (const juce::File&) override {}
    };

    // An existing folder gives the browser a real directory to open.
    const juce::TemporaryFile folder;
    ASSERT_TRUE (folder.getFile().createDirectory());

    VantrelLookAndFeel lookAndFeel;
    juce::FileBrowserComponent browser (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles,
                                        folder.getFile(), nullptr, nullptr);
    browser.setSize (600, 400);

    Preview preview;
    juce::ComboBox pathBox;
    juce::TextEditor filename;
    std::unique_ptr<juce::Button> goUp (lookAndFeel.createFileBrowserGoUpButton());

    // Fresh children are passed in instead of the browser's own, and only where they land is
    // checked.
    lookAndFeel.layoutFileBrowserComponent (browser, browser.getDisplayComponent(), &preview, &pathBox, &filename, goUp.get());

    // The same size and options as the browser, so each child must sit exactly where the free
    // function puts it.
    const auto expected = vantrel::layoutFileBrowser (600, 400, true, true);
    EXPECT_EQ (pathBox.getBounds(), expected.pathBox);
    EXPECT_EQ (goUp->getBounds(), expected.goUpButton);
    EXPECT_EQ (preview.getBounds(), expected.preview);
    // The display is reached through a non-component interface pointer, so a cross-cast finds the
    // component that carries its bounds.
    const auto* fileList = dynamic_cast<juce::Component*> (browser.getDisplayComponent());
    ASSERT_NE (fileList, nullptr);
    EXPECT_EQ (fileList->getBounds(), expected.fileList);
    EXPECT_EQ (filename.getBounds(), expected.filenameBox);
    EXPECT_EQ (goUp->getName(), "up");
}

TEST (FileBrowserGeometry, RowsShowSizeAndDateOnlyForFilesWiderThan440)
{
    struct Case
    {
        int width, height;
        bool directory;
        bool details;
        Rect name, size, date;
    };

    // Details appear only for files wider than 440. At 441 the name takes 30 to 286, size 286 to
    // 348, and date 348 to 439. A folder at 441 keeps the whole 409 for its name. A 10 by 2 row
    // collapses to an empty name box.
    const Case cases[] = {
        { 440, 22, false, false, { 30, 1, 408, 20 }, {}, {} },
        { 441, 22, false, true, { 30, 1, 256, 20 }, { 286, 1, 62, 20 }, { 348, 1, 91, 20 } },
        { 441, 22, true, false, { 30, 1, 409, 20 }, {}, {} },
        { 600, 22, false, true, { 30, 1, 348, 20 }, { 378, 1, 84, 20 }, { 462, 1, 136, 20 } },
        { 10, 2, false, false, { 8, 1, 0, 0 }, {}, {} },
    };

    for (const auto& c : cases)
    {
        const auto row = vantrel::layoutFileBrowserRow (c.width, c.height, c.directory);
        const auto label = juce::String (c.width) + (c.directory ? " folder" : " file");

        EXPECT_EQ (row.showsDetails, c.details) << label;
        EXPECT_EQ (row.name, c.name) << label;
        EXPECT_EQ (row.size, c.size) << label;
        EXPECT_EQ (row.date, c.date) << label;
    }

    // In a 441-wide row, the plate is inset 2 on each side and 1 from the top and bottom, and the
    // icon box sits at 5, 4.
    EXPECT_EQ (vantrel::layoutFileBrowserRow (441, 22, false).iconBox, Rect (5, 4, 22, 14));
    EXPECT_EQ (vantrel::layoutFileBrowserRow (441, 22, false).plate, Rect (2, 1, 437, 20));
}
