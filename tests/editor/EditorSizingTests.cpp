/*
 * Checks how the editor picks its size from the displays it is given. The scene is 560 x 924
 * units, shown at 1.35 times on a large display and never below 0.42 times, fitted to the
 * display's safe bounds. The editor refits when hidden and shown again, when a move leaves it too
 * large, and when a host sets a valid scale factor. Displays are built with makeDisplay, so
 * results do not depend on the machine, and tests that need a real desktop window first assert
 * hasDisplay. StandaloneLikeWindow rebuilds the framework's standalone window with its
 * notification bar and resets, to check that the fit survives both.
 */
#include "EditorTestHelpers.h"

#include <gtest/gtest.h>

#include <limits>

using namespace editor_helpers;

namespace
{
// For this 1440 x 900 user area the expected safe bounds are 1440 less 32 on each side and 900
// less 48 at the top and 64 at the bottom, which gives 1376 x 788 at (32, 48).
const juce::Rectangle<int> laptopScreen { 0, 0, 1440, 900 };

// One display to fit: the safe bounds the editor should derive from it, and the editor size
// expected there.
struct DisplayFitCase
{
    const char* name;
    juce::Rectangle<int> safeBounds;
    juce::Point<int> expectedSize;
};

// Makes gtest print a row by its name in failure messages.
void PrintTo (const DisplayFitCase& row, std::ostream* os) { editor_helpers::printCaseName (row, os); }

class EditorDisplayFit : public ::testing::TestWithParam<DisplayFitCase>
{
};

TEST_P (EditorDisplayFit, TheWindowTakesTheSizeThatFitsTheDisplay)
{
    const auto& c = GetParam();
    VantrelSAudioProcessor processor;
    // userAreaForSafeBounds searches for a user area whose margins leave exactly the row's safe
    // bounds, so each row can state those bounds directly.
    const auto editor =
        makeEditor (processor, { makeDisplay (userAreaForSafeBounds (c.safeBounds.getWidth(), c.safeBounds.getHeight())) });

    EXPECT_EQ (editor->getSafeEditorAvailableBounds().getWidth(), c.safeBounds.getWidth());
    EXPECT_EQ (editor->getSafeEditorAvailableBounds().getHeight(), c.safeBounds.getHeight());
    EXPECT_EQ (editor->getWidth(), c.expectedSize.x);
    EXPECT_EQ (editor->getHeight(), c.expectedSize.y);
}

// Large reaches 1.35 times the scene: 560 x 1.35 = 756 and 924 x 1.35 = 1247.4, rounded to 1247.
// Tiny uses 0.42: 235.2 and 388.08 round to 235 and 388.
INSTANTIATE_TEST_SUITE_P (EditorSizing, EditorDisplayFit,
                          ::testing::Values (DisplayFitCase { "Large", { 0, 0, 2560, 1600 }, { 756, 1247 } },
                                             // Larger than the safe bounds: the scene is never shown below 0.42.
                                             DisplayFitCase { "Tiny", { 0, 0, 960, 300 }, { 235, 388 } },
                                             DisplayFitCase { "Laptop", { 0, 0, 1376, 788 }, { 466, 768 } }),
                          editor_helpers::caseName<DisplayFitCase>);

TEST (EditorSizing, ALaptopScreenLeavesMarginsAroundTheWindow)
{
    VantrelSAudioProcessor processor;
    const auto editor = makeEditor (processor, { makeDisplay (laptopScreen) });

    EXPECT_EQ (editor->getSafeEditorAvailableBounds(), juce::Rectangle<int> (32, 48, 1376, 788));
    EXPECT_EQ (editor->getBounds().getWidth(), 466);
    EXPECT_EQ (editor->getBounds().getHeight(), 768);
}

TEST (EditorSizing, WithoutADisplayTheWindowKeepsTheSceneSize)
{
    VantrelSAudioProcessor processor;
    const auto editor = makeEditor (processor, {});

    EXPECT_TRUE (editor->getSafeEditorAvailableBounds().isEmpty());
    // With no display there are no safe bounds, and the editor stays at the scene size at the
    // origin.
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 560, 924));
}

TEST (EditorSizing, AWindowThatFitsIsNotEnlargedByAMoveButIsAfterBeingHiddenAndShown)
{
    // DesktopWindow needs a real peer on the desktop, which only exists when a display is present.
    ASSERT_TRUE (hasDisplay()) << "needs a display: run the tests under xvfb-run";

    VantrelSAudioProcessor processor;
    const auto editor = makeEditor (processor, { makeDisplay (laptopScreen) });
    const DesktopWindow window (*editor);
    ASSERT_TRUE (editor->isShowing());
    ASSERT_EQ (editor->getWidth(), 466);

    // A host made it smaller; a smaller window still fits.
    editor->setSize (300, 495);
    editor->setTopLeftPosition (40, 30);
    EXPECT_EQ (editor->getWidth(), 300);
    EXPECT_EQ (editor->getHeight(), 495);

    // Hiding and showing the editor refits it, growing it back to the display fit.
    editor->setVisible (false);
    editor->setVisible (true);
    EXPECT_EQ (editor->getWidth(), 466);
    EXPECT_EQ (editor->getHeight(), 768);
}

TEST (EditorSizing, AWindowTooLargeForItsDisplayShrinksWhenItMoves)
{
    ASSERT_TRUE (hasDisplay()) << "needs a display: run the tests under xvfb-run";

    VantrelSAudioProcessor processor;
    const auto editor = makeEditor (processor, { makeDisplay (laptopScreen) });
    const DesktopWindow window (*editor);

    // 924 units exceed the 788 of safe height, so the move shrinks the editor to the fit.
    editor->setSize (560, 924);
    editor->setTopLeftPosition (40, 30);
    EXPECT_EQ (editor->getWidth(), 466);
    EXPECT_EQ (editor->getHeight(), 768);
}

TEST (EditorSizing, AHostScaleFactorRefitsTheWindowWithoutScalingIt)
{
    VantrelSAudioProcessor processor;
    const auto editor = makeEditor (processor, { makeDisplay (laptopScreen) });
    editor->setSize (300, 495);

    // The factor triggers a refit to the display fit rather than becoming a transform. The editor
    // keeps an identity transform and an overall scale of 1.
    editor->setScaleFactor (2.0f);

    EXPECT_EQ (editor->getWidth(), 466);
    EXPECT_EQ (editor->getHeight(), 768);
    EXPECT_TRUE (editor->getTransform().isIdentity());
    EXPECT_FLOAT_EQ (juce::Component::getApproximateScaleFactorForComponent (editor.get()), 1.0f);
}

class InvalidHostScale : public ::testing::TestWithParam<float>
{
};

TEST_P (InvalidHostScale, IsIgnored)
{
    VantrelSAudioProcessor processor;
    const auto editor = makeEditor (processor, { makeDisplay (laptopScreen) });
    editor->setSize (300, 495);

    // An unusable factor must leave the host's 300 x 495 in place.
    editor->setScaleFactor (GetParam());
    EXPECT_EQ (editor->getWidth(), 300);
    EXPECT_EQ (editor->getHeight(), 495);
    EXPECT_TRUE (editor->getTransform().isIdentity());

    // A valid factor does refit, so the check above means something.
    editor->setScaleFactor (1.0f);
    EXPECT_EQ (editor->getWidth(), 466);
}

// Covers zero, a negative value, NaN and both infinities.
INSTANTIATE_TEST_SUITE_P (EditorSizing, InvalidHostScale,
                          ::testing::Values (0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                                             std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()));

TEST (EditorSizing, AForcedLargerWindowShowsTheSceneAtTheLargestScaleCentredOnWholeDevicePixels)
{
    VantrelSAudioProcessor processor;

    // At 1 and at 2 device pixels per unit: (1000 - 756) / 2 = 122 and (1400 - 1247.4) / 2 = 76.3,
    // which lands on 76 and on 76.5.
    for (const auto& [deviceScale, expectedY] : { std::pair { 1.0f, 76.0f }, std::pair { 2.0f, 76.5f } })
    {
        SCOPED_TRACE (deviceScale);
        juce::Component stage;
        stage.setTransform (juce::AffineTransform::scale (deviceScale));
        const auto editor = makeEditor (processor, {});
        stage.addAndMakeVisible (*editor);

        // 1000 x 1400 is more than the 756 x 1247.4 that the 1.35 scale needs, so the scene stays
        // at that scale and is centred in the space left over.
        editor->setSize (1000, 1400);

        EXPECT_EQ (editor->getInterfaceOrigin(), juce::Point<float> (122.0f, expectedY));

        auto* eqDisplay = findChild<juce::Component> (*editor, "eqDisplay");
        ASSERT_NE (eqDisplay, nullptr);
        // The EQ display, found by its component ID, carries both the 1.35 scene scale and the
        // centring offset in its own transform.
        EXPECT_EQ (eqDisplay->getTransform(), juce::AffineTransform (1.35f, 0.0f, 122.0f, 0.0f, 1.35f, expectedY));
    }
}
//==============================================================================
// The standalone application's window as the framework builds it: a document window whose
// content is the editor under a 30-unit notification bar, and which follows the editor's size.
// "Reset to default state" deletes the processor and its editor and opens new ones in new content.
class StandaloneLikeWindow final : public juce::DocumentWindow
{
public:
    // Opens the first content, which sizes the window to the editor plus its bar, then centres the
    // window at that size and shows it.
    explicit StandaloneLikeWindow (vantrel::editor_geometry::DisplayList displaysToUse)
        : juce::DocumentWindow ("Vantrel S", juce::Colours::darkgrey,
                                juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton)
        , displays (std::move (displaysToUse))
    {
        openContent();
        centreWithSize (getWidth(), getHeight());
        setVisible (true);
    }

    // Content refers to processor, and that member is destroyed before the DocumentWindow base.
    // Clearing the content here deletes the editor while the processor it was made for still
    // exists.
    ~StandaloneLikeWindow() override { clearContentComponent(); }

    void resetToDefaultState()
    {
        // The old content must go first. Its destructor announces its editor to the processor it
        // refers to, and the next line destroys that processor.
        clearContentComponent();
        processor = std::make_unique<VantrelSAudioProcessor>();
        openContent();
    }

    // content is set by openContent, which the constructor and every reset call, so it is never
    // null here.
    VantrelSAudioProcessorEditor& getEditor() const { return *content->editor; }

    // Pressing close does nothing, so the window stays open for the whole test.
    void closeButtonPressed() override {}

private:
    struct Content final : juce::Component, private juce::ComponentListener
    {
        Content (VantrelSAudioProcessor& p, const vantrel::editor_geometry::DisplayList& displays)
            : processor (p)
            , editor (makeEditor (p, displays))
        {
            editor->addComponentListener (this);
            // Sizes the content to the editor once before any change notification arrives, so the
            // window opens at the editor's height plus the bar.
            componentMovedOrResized (*editor, false, true);
            addAndMakeVisible (*editor);
        }

        ~Content() override
        {
            editor->removeComponentListener (this);
            // The processor is told before the editor is deleted, as a host would do. The order
            // also keeps the editor alive while the processor is told.
            processor.editorBeingDeleted (editor.get());
            editor.reset();
        }

        // Places the editor below the 30-unit bar whenever the content is laid out.
        void resized() override { editor->setTopLeftPosition (0, notificationHeight); }

        void componentMovedOrResized (juce::Component&, bool, bool) override
        {
            // Every move or resize of the editor resizes the content to the editor plus the bar.
            // The window owns the content and resizes to fit it, so it follows as well.
            setSize (editor->getWidth(), editor->getHeight() + notificationHeight);
        }

        static constexpr int notificationHeight = 30;
        VantrelSAudioProcessor& processor;
        std::unique_ptr<VantrelSAudioProcessorEditor> editor;
    };

    void openContent()
    {
        // The window takes ownership through setContentOwned. content keeps only a raw pointer so
        // the editor can be reached.
        content = new Content (*processor, displays);
        setContentOwned (content, true);
    }

    const vantrel::editor_geometry::DisplayList displays;
    // Created in its declaration, and declared before content, so it exists before the constructor
    // body calls openContent.
    std::unique_ptr<VantrelSAudioProcessor> processor = std::make_unique<VantrelSAudioProcessor>();
    Content* content = nullptr; // owned by the window
};

class StandaloneWindowFit : public ::testing::TestWithParam<DisplayFitCase>
{
};

// Whatever happened before, the same display and the same window give the same size: the window's
// notification bar does not make it a host window that limits the editor.
TEST_P (StandaloneWindowFit, OpensAtTheBareDisplayFitAndKeepsIt)
{
    ASSERT_TRUE (hasDisplay()) << "needs a display: run the tests under xvfb-run";
    const auto& c = GetParam();
    // Here each row's bounds are the display's whole user area, not its safe bounds. For example,
    // the Laptop row's 1440 x 900 must give the same 466 x 768 that the 1376 x 788 safe-bounds row
    // gives above.
    const auto display = makeDisplay (c.safeBounds);

    StandaloneLikeWindow window ({ display });
    const auto expectSize = [&] (const char* after)
    {
        const auto& editor = window.getEditor();
        EXPECT_NEAR (editor.getWidth(), c.expectedSize.x, 2) << after;
        EXPECT_NEAR (editor.getHeight(), c.expectedSize.y, 2) << after;
    };

    expectSize ("opening");

    // Three rounds of reset, forced fit, host scale factors, hiding and showing, and a move, each
    // of which must leave the size within 2 units of the fit.
    for (int round = 0; round < 3; ++round)
    {
        window.resetToDefaultState();
        expectSize ("a reset");

        window.getEditor().syncEditorSizeToDisplayFit (true);
        expectSize ("a forced fit");

        for (const auto factor : { 2.0f, 1.0f })
        {
            window.getEditor().setScaleFactor (factor);
            expectSize ("a host scale factor");
        }

        window.getEditor().setVisible (false);
        window.getEditor().setVisible (true);
        expectSize ("hiding and showing");

        // Moves the window, then runs an unforced sync, as the editor would after a move.
        window.setTopLeftPosition (window.getX() + 10, window.getY() + 5);
        window.getEditor().syncEditorSizeToDisplayFit (false);
        expectSize ("a move");
    }
}

// The user areas of a laptop and a large screen, and the sizes a bare display gives there.
INSTANTIATE_TEST_SUITE_P (EditorSizing, StandaloneWindowFit,
                          ::testing::Values (DisplayFitCase { "Laptop", { 0, 0, 1440, 900 }, { 466, 768 } },
                                             DisplayFitCase { "Large", { 0, 0, 2560, 1600 }, { 756, 1247 } }),
                          editor_helpers::caseName<DisplayFitCase>);
} // namespace
