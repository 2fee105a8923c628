#include "EditorTestHelpers.h"
#include "editor/EditorGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vantrel::editor_geometry;
using editor_helpers::makeDisplay;

namespace
{
struct FitCase
{
    const char* name;
    juce::Rectangle<int> safeBounds;
    float expectedScale;
    juce::Point<int> expectedSize;
};

void PrintTo (const FitCase& row, std::ostream* os) { editor_helpers::printCaseName (row, os); }

class FitScale : public ::testing::TestWithParam<FitCase>
{
};

TEST_P (FitScale, FitsTheSceneIntoTheSafeBoundsWithinTheScaleLimits)
{
    const auto& c = GetParam();
    const auto scale = fitScaleForSafeBounds (c.safeBounds);

    EXPECT_NEAR (scale, c.expectedScale, 1.0e-4f);
    EXPECT_EQ (editorSizeForScale (scale), c.expectedSize);
}

INSTANTIATE_TEST_SUITE_P (EditorGeometry, FitScale,
                          ::testing::Values (
                              // 0.975 x 1.732 = 1.688, held at the largest scale.
                              FitCase { "Large", { 0, 0, 2560, 1600 }, 1.35f, { 756, 1247 } },
                              // 0.975 x 0.325 = 0.317, raised to the smallest scale although the window then exceeds the area.
                              FitCase { "Tiny", { 0, 0, 960, 300 }, 0.42f, { 235, 388 } },
                              // The safe bounds of a 1440 x 900 screen.
                              FitCase { "Laptop", { 32, 48, 1376, 788 }, 0.975f * 788.0f / 924.0f, { 466, 768 } },
                              // The narrower side decides.
                              FitCase { "Portrait", { 0, 0, 600, 2000 }, 0.975f * 600.0f / 560.0f, { 585, 965 } },
                              // No display information: the scene's own size.
                              FitCase { "NoBounds", {}, 1.0f, { 560, 924 } }),
                          editor_helpers::caseName<FitCase>);

//==============================================================================
struct SafeBoundsCase
{
    const char* name;
    juce::Displays::Display display;
    juce::Rectangle<int> editor;
    std::vector<juce::Rectangle<int>> ancestors;
    juce::Rectangle<int> expected;
};

void PrintTo (const SafeBoundsCase& row, std::ostream* os) { editor_helpers::printCaseName (row, os); }

class SafeBounds : public ::testing::TestWithParam<SafeBoundsCase>
{
};

TEST_P (SafeBounds, IsTheUsableDisplayAreaCutToHostWindowsLessMargins)
{
    const auto& c = GetParam();
    EXPECT_EQ (safeEditorBounds ({ c.display }, c.editor, c.ancestors), c.expected);
}

const juce::Rectangle<int> screen { 0, 0, 1440, 900 };

INSTANTIATE_TEST_SUITE_P (
    EditorGeometry, SafeBounds,
    ::testing::Values (
        // Margins of 32 left and right, 48 at the top and 64 at the bottom.
        SafeBoundsCase { "PlainScreen", makeDisplay (screen), { 100, 100, 560, 924 }, {}, { 32, 48, 1376, 788 } },
        // Safe-area and keyboard insets add up before the margins.
        SafeBoundsCase { "Insets",
                         makeDisplay (screen, { 20, 0, 0, 0 }, { 0, 0, 100, 0 }),
                         { 0, 0, 560, 924 },
                         {},
                         { 32, 48 + 20, 1376, 900 - 20 - 100 - 48 - 64 } },
        // Insets that leave nothing are not believed.
        SafeBoundsCase {
            "InsetsSwallowTheScreen", makeDisplay (screen, { 500, 0, 500, 0 }), { 0, 0, 560, 924 }, {}, { 32, 48, 1376, 788 } },
        // A host window larger than the editor limits it; one that just wraps it (within 2 units) does not.
        SafeBoundsCase {
            "LargerHostWindow", makeDisplay (screen), { 200, 100, 466, 768 }, { { 100, 50, 800, 700 } }, { 132, 98, 736, 588 } },
        SafeBoundsCase {
            "WrapperWindow", makeDisplay (screen), { 200, 100, 466, 768 }, { { 199, 99, 468, 770 } }, { 32, 48, 1376, 788 } },
        // A host window that holds the editor follows its size, so it never cuts the area (the
        // standalone application's window adds a 30-unit bar above the editor); only what it adds
        // beyond the margins is taken off.
        SafeBoundsCase { "WindowHoldingTheEditor",
                         makeDisplay (screen),
                         { 487, 96, 466, 768 },
                         { { 487, 66, 466, 798 }, { 483, 40, 474, 828 } },
                         { 32, 48, 1376, 788 } },
        SafeBoundsCase { "WindowWithTallBarsAroundTheEditor",
                         makeDisplay (screen),
                         { 200, 310, 466, 300 },
                         { { 200, 10, 466, 600 } },
                         { 32, 48, 1376, 600 } },
        // A host window off the display leaves the area as it was.
        SafeBoundsCase { "HostWindowElsewhere",
                         makeDisplay (screen),
                         { 200, 100, 466, 768 },
                         { { 3000, 0, 800, 700 } },
                         { 32, 48, 1376, 788 } },
        // A small area keeps an eighth of its size as margins.
        SafeBoundsCase { "SmallArea", makeDisplay ({ 0, 0, 80, 160 }), { 0, 0, 560, 924 }, {}, { 10, 20, 60, 120 } },
        SafeBoundsCase { "NoUserArea", makeDisplay ({ 0, 0, 0, 0 }), { 0, 0, 560, 924 }, {}, {} }),
    editor_helpers::caseName<SafeBoundsCase>);

TEST (EditorGeometry, TheDisplayUnderMostOfTheEditorIsUsedAndWithoutOneTheParentsThenTheMainDisplay)
{
    auto left = makeDisplay ({ 0, 0, 1440, 900 });
    auto right = makeDisplay ({ 1440, 0, 2560, 1440 });
    right.isMain = false;
    const DisplayList displays { left, right };

    const auto leftSafe = juce::Rectangle<int> (32, 48, 1376, 788);
    const auto rightSafe = juce::Rectangle<int> (1440 + 32, 48, 2560 - 64, 1440 - 112);

    EXPECT_EQ (safeEditorBounds (displays, { 1300, 0, 560, 924 }, {}), rightSafe); // 140 units on the left, 420 on the right
    EXPECT_EQ (safeEditorBounds (displays, { 900, 0, 560, 924 }, {}), leftSafe);

    // A zero-sized editor goes by its parent; without a parent, by the main display.
    EXPECT_EQ (safeEditorBounds (displays, { 0, 0, 0, 0 }, { right.totalArea }), rightSafe);
    EXPECT_EQ (safeEditorBounds (displays, { 0, 0, 0, 0 }, {}), leftSafe);

    // An equal share: the later display wins, as the framework decides.
    EXPECT_EQ (safeEditorBounds (displays, { 1160, 0, 560, 800 }, {}), rightSafe);

    EXPECT_TRUE (safeEditorBounds ({}, { 0, 0, 560, 924 }, {}).isEmpty());
}

TEST (EditorGeometry, AFractionalUserAreaIsShrunkToWholeUnitsAndLimitedToTheDisplayPixels)
{
    // 1.5 x 1000 pixels shown at scale 1.5: the user area in units is exactly the total area.
    auto display = makeDisplay ({ 0, 0, 1000, 800 }, {}, {}, 1.5);
    EXPECT_EQ (usableDisplayArea (display), juce::Rectangle<int> (0, 0, 1000, 800));

    display.userArea = { 0, 40, 1000, 760 };
    EXPECT_EQ (usableDisplayArea (display), juce::Rectangle<int> (0, 40, 1000, 760));
}

//==============================================================================
TEST (EditorGeometry, TheSceneScaleFollowsTheWindowAndAWindowWithoutAreaKeepsTheStoredScale)
{
    EXPECT_FLOAT_EQ (sceneScaleForSize (560, 924, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ (sceneScaleForSize (1120, 924, 0.5f), 1.0f); // the narrower side decides
    EXPECT_FLOAT_EQ (sceneScaleForSize (5000, 5000, 0.5f), 1.35f);
    EXPECT_FLOAT_EQ (sceneScaleForSize (100, 100, 0.5f), 0.42f);
    EXPECT_FLOAT_EQ (sceneScaleForSize (0, 924, 0.77f), 0.77f);
    EXPECT_FLOAT_EQ (sceneScaleForSize (560, 0, 0.77f), 0.77f);
}

TEST (EditorGeometry, TheOriginCentresTheSceneOnWholeDevicePixels)
{
    // (1000 - 756) / 2 = 122 and (1400 - 1247.4) / 2 = 76.3.
    EXPECT_EQ (interfaceOrigin (1000, 1400, 1.35f, 1.0f), juce::Point<float> (122.0f, 76.0f));
    EXPECT_EQ (interfaceOrigin (1000, 1400, 1.35f, 2.0f), juce::Point<float> (122.0f, 76.5f));

    // Below one pixel per unit the origin still lands on whole units.
    EXPECT_EQ (interfaceOrigin (1000, 1400, 1.35f, 0.5f), juce::Point<float> (122.0f, 76.0f));

    // A window that fits exactly has its scene at the corner.
    EXPECT_EQ (interfaceOrigin (560, 924, 1.0f, 1.0f), juce::Point<float> (0.0f, 0.0f));

    // Halves go away from zero: (0 - 560 * 0.5) / 2 = -140, (0 - 924 * 0.5) / 2 = -231, and
    // (3 - 0) / 2 = 1.5 rounds to 2.
    EXPECT_EQ (interfaceOrigin (0, 0, 0.5f, 1.0f), juce::Point<float> (-140.0f, -231.0f));
    EXPECT_EQ (interfaceOrigin (563, 925, 1.0f, 1.0f), juce::Point<float> (2.0f, 1.0f));
}

TEST (EditorGeometry, CachedImagesFollowTheDeviceScaleBetweenOneAndThree)
{
    EXPECT_FLOAT_EQ (cacheImageScale (1.0f, 1.0f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ (cacheImageScale (1.0f, 0.8315f, 2.0f), 1.663f);
    EXPECT_FLOAT_EQ (cacheImageScale (2.0f, 1.0f, 1.0f), 2.0f);  // a host asking for more detail
    EXPECT_FLOAT_EQ (cacheImageScale (0.5f, 1.0f, 1.0f), 1.0f);  // never below the scene's own resolution
    EXPECT_FLOAT_EQ (cacheImageScale (1.0f, 1.35f, 4.0f), 3.0f); // nor above three times it
    EXPECT_FLOAT_EQ (cacheImageScale (1.0f, 0.42f, 1.0f), 1.0f);
}
} // namespace
