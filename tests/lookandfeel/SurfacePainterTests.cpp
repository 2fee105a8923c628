#include "RenderHelpers.h"

#include "lookandfeel/SurfacePainters.h"

#include <gtest/gtest.h>

#include <set>

using namespace render_helpers;

namespace
{
using Painter = std::function<void (juce::Graphics&, juce::Rectangle<float>)>;

struct NamedPainter
{
    const char* name;
    Painter paint;

    // How far the painter may draw beyond an area smaller than its own insets: antialiasing and
    // dot reach, the length of a streak, or for the panel its drop shadow, edge sweeps and a left
    // glint that runs 2.5 corner radii down from the top whatever the panel's height.
    float reach;
};

// Every painter that shades or textures an area, with the arguments its callers use.
const std::vector<NamedPainter>& areaPainters()
{
    static const std::vector<NamedPainter> painters {
        { "metal panel",
          [] (auto& g, auto area) {
              vantrel::drawMetalPanel (g, area, vantrel::dynAccent, 7.0f, { -20.0f, -30.0f });
          },
          20.0f },
        { "inset", [] (auto& g, auto area) { vantrel::drawMetalInset (g, area, 4.0f, nullptr); }, 3.0f },
        { "rounded wash",
          [] (auto& g, auto area) {
              vantrel::drawSceneRoundedLightWash (g, area, 6.0f, { 0.0f, 0.0f }, 0.2f, 0.2f);
          },
          3.0f },
        { "ellipse wash",
          [] (auto& g, auto area) {
              vantrel::drawSceneEllipseLightWash (g, area, { 0.0f, 0.0f }, 0.2f, 0.2f);
          },
          3.0f },
        { "surface texture", [] (auto& g, auto area) { vantrel::drawSurfaceTexture (g, area, 0.5f, 3, 23, false); }, 9.0f },
        { "surface texture in ellipse", [] (auto& g, auto area) { vantrel::drawSurfaceTexture (g, area, 0.5f, 2, 41, true); },
          9.0f },
        { "fine noise", [] (auto& g, auto area) { vantrel::drawFineNoise (g, area, 0.6f, 2, 7, false); }, 3.0f },
        { "directional lighting", [] (auto& g, auto area) { vantrel::drawDirectionalEllipseLighting (g, area); }, 3.0f },
    };

    return painters;
}

const NamedPainter& painterNamed (const std::string& name)
{
    for (const auto& p : areaPainters())
        if (name == p.name)
            return p;

    throw std::invalid_argument (name);
}
} // namespace

//==============================================================================
TEST (SurfacePainters, RenderingTheSameThingTwiceGivesIdenticalPixels)
{
    for (const auto scale : { 1.0f, 2.0f })
    {
        const auto paintAll = [] (juce::Graphics& g)
        {
            auto x = 4.0f;

            for (const auto& painter : areaPainters())
            {
                painter.paint (g, { x, 6.3f, 70.0f, 52.0f });
                x += 84.0f;
            }

            vantrel::drawEmbossedText (g, "GAIN", { 10, 70, 80, 18 }, { 13.0f, juce::Font::bold }, juce::Justification::centred,
                                       vantrel::textColour);
        };

        const auto first = render (690, 100, scale, paintAll);
        const auto second = render (690, 100, scale, paintAll);
        EXPECT_TRUE (samePixels (first, second)) << "scale " << scale;
    }
}

// A component repaints only its dirty region; the grain and light there must match a full paint,
// or seams show along the edges of every partial repaint.
TEST (SurfacePainters, PartialRepaintGivesTheSamePixelsAsAFullRepaint)
{
    struct Case
    {
        const char* painter;
        juce::Rectangle<float> area;
        juce::Rectangle<int> clip;
        float scale;
    };

    const Case cases[] = {
        { "surface texture", { -7.4f, 3.2f, 150.0f, 90.0f }, { 50, 20, 31, 17 }, 1.0f }, // streaks reaching into the clip
        { "surface texture", { -7.4f, 3.2f, 150.0f, 90.0f }, { 51, 21, 29, 15 }, 2.0f },
        { "surface texture in ellipse", { 20.0f, 5.0f, 100.0f, 100.0f }, { 33, 47, 40, 12 }, 1.0f },
        { "fine noise", { 3.5f, 2.5f, 120.0f, 80.0f }, { 60, 30, 5, 5 }, 2.0f },
        { "fine noise", { 3.5f, 2.5f, 120.0f, 80.0f }, { 0, 41, 200, 1 }, 1.0f },
        { "metal panel", { 12.3f, 9.7f, 170.0f, 120.0f }, { 37, 41, 23, 19 }, 1.0f },
        { "metal panel", { 12.3f, 9.7f, 170.0f, 120.0f }, { 37, 41, 23, 19 }, 2.0f },
        { "metal panel", { 12.3f, 9.7f, 170.0f, 120.0f }, { 0, 60, 200, 1 }, 1.0f },    // one-unit strip
        { "metal panel", { 12.3f, 9.7f, 170.0f, 120.0f }, { 13, 10, 9, 130 }, 2.0f },   // along the spine
        { "metal panel", { 12.3f, 9.7f, 170.0f, 120.0f }, { 100, 100, 50, 30 }, 1.0f }, // through the bottom sweep
        { "inset", { 10.0f, 10.0f, 140.0f, 40.0f }, { 9, 9, 30, 30 }, 1.0f },
    };

    // JUCE's software renderer cuts a filled shape's edge table at the clip rectangle, which can cost
    // the pixels along the clip's border a few levels of coverage. That is the framework's doing and
    // invisible; everything inside the border, and all grain, must match exactly.
    constexpr int clipBorderTolerance = 4;

    for (const auto& c : cases)
    {
        const auto& painter = painterNamed (c.painter);
        const auto full = render (200, 140, c.scale, [&] (auto& g) { painter.paint (g, c.area); });
        const auto partial = render (200, 140, c.scale,
                                     [&] (auto& g)
                                     {
                                         g.reduceClipRegion (c.clip);
                                         painter.paint (g, c.area);
                                     });

        const auto deviceClip = (c.clip.toFloat() * c.scale).getSmallestIntegerContainer();
        const auto label =
            std::string (c.painter) + " clip " + c.clip.toString().toStdString() + " scale " + std::to_string (c.scale);
        const auto isGrainOnly = std::string (c.painter).find ("noise") != std::string::npos
                                 || std::string (c.painter).find ("texture") != std::string::npos;

        if (isGrainOnly)
            EXPECT_TRUE (samePixels (full, partial, deviceClip)) << label;
        else
            EXPECT_TRUE (samePixels (full, partial, deviceClip.reduced (1))) << label;

        EXPECT_LE (maxChannelDifference (full, partial, deviceClip), clipBorderTolerance) << label;
        EXPECT_EQ (paintedBounds (partial).getUnion (deviceClip), deviceClip) << label << ": painted outside its clip";
        EXPECT_FALSE (paintedBounds (partial).isEmpty()) << label << ": nothing painted inside the clip";
    }
}

//==============================================================================
TEST (NoiseGrid, StartsOnTheAreaGridAndStopsAtTheClip)
{
    struct Case
    {
        juce::Rectangle<float> area;
        juce::Rectangle<int> clip;
        int step, reach;
        bool empty;
        int firstX, firstY, endX, endY;
    };

    const Case cases[] = {
        // clip inside a large area: the first point is the first grid point at or after clip - reach
        { { 0.0f, 0.0f, 560.0f, 924.0f }, { 100, 200, 30, 20 }, 3, 2, false, 99, 198, 130, 220 },
        // an area origin at negative and fractional coordinates rounds, and the grid stays on it
        { { -7.4f, -3.6f, 100.0f, 50.0f }, { 0, 0, 10, 10 }, 3, 0, false, 2, 2, 10, 10 },
        { { -7.4f, -3.6f, 100.0f, 50.0f }, { 0, 0, 10, 10 }, 3, 2, false, -1, -1, 10, 10 },
        // the clip reaches beyond the area on every side: the area bounds the grid
        { { 10.0f, 10.0f, 20.0f, 20.0f }, { -50, -50, 200, 200 }, 4, 2, false, 10, 10, 30, 30 },
        // clip entirely right of or below the area, or only touching it
        { { 0.0f, 0.0f, 50.0f, 50.0f }, { 60, 0, 10, 10 }, 2, 2, true, 0, 0, 0, 0 },
        { { 0.0f, 0.0f, 50.0f, 50.0f }, { 0, 50, 10, 10 }, 2, 0, true, 0, 0, 0, 0 },
        // ...but a clip just below the area still sees the points whose marks reach down into it
        { { 0.0f, 0.0f, 50.0f, 50.0f }, { 0, 50, 10, 10 }, 2, 2, false, 0, 48, 10, 50 },
        // no grid point between the visible start and end
        { { 0.0f, 0.0f, 50.0f, 50.0f }, { 1, 1, 2, 2 }, 5, 0, true, 0, 0, 0, 0 },
        // zero and negative areas, and a zero step, visit nothing
        { { 5.0f, 5.0f, 0.0f, 30.0f }, { 0, 0, 100, 100 }, 2, 2, true, 0, 0, 0, 0 },
        { { 5.0f, 5.0f, -20.0f, 30.0f }, { 0, 0, 100, 100 }, 2, 2, true, 0, 0, 0, 0 },
        { { 5.0f, 5.0f, 20.0f, 30.0f }, { 0, 0, 100, 100 }, 0, 2, true, 0, 0, 0, 0 },
    };

    for (const auto& c : cases)
    {
        const auto grid = vantrel::makeNoiseGrid (c.area, c.clip, c.step, c.step, c.reach, c.reach);
        const auto label = "area " + c.area.toString() + " clip " + c.clip.toString();

        ASSERT_EQ (grid.isEmpty(), c.empty) << label;

        if (! c.empty)
        {
            EXPECT_EQ (grid.firstX, c.firstX) << label;
            EXPECT_EQ (grid.firstY, c.firstY) << label;
            EXPECT_EQ (grid.endX, c.endX) << label;
            EXPECT_EQ (grid.endY, c.endY) << label;
        }
    }
}

// The grid visits exactly the area's grid points that lie in the clip widened by the marks' reach,
// whatever the area and clip: none further out (a small repaint stays cheap), none missed.
TEST (NoiseGrid, VisitsExactlyTheGridPointsWhoseMarksCanReachTheClip)
{
    const juce::Rectangle<float> areas[] = { { 0.0f, 0.0f, 560.0f, 924.0f },
                                             { -13.6f, 7.2f, 97.0f, 61.0f },
                                             { 4.5f, 4.5f, 33.0f, 12.0f } };
    const juce::Rectangle<int> clips[] = { { 100, 200, 10, 10 }, { -5, 0, 40, 30 }, { 20, 10, 1, 1 }, { 0, 0, 1000, 1000 } };

    for (const auto& area : areas)
    {
        for (const auto& clip : clips)
        {
            for (const auto [stepX, stepY, reachX, reachY] :
                 { std::array<int, 4> { 2, 2, 2, 2 }, std::array<int, 4> { 15, 9, 9, 2 } })
            {
                const auto grid = vantrel::makeNoiseGrid (area, clip, stepX, stepY, reachX, reachY);

                std::set<std::pair<int, int>> visited;

                if (! grid.isEmpty())
                    for (auto y = grid.firstY; y < grid.endY; y += grid.stepY)
                        for (auto x = grid.firstX; x < grid.endX; x += grid.stepX)
                            visited.insert ({ x, y });

                const auto ax = juce::roundToInt (area.getX());
                const auto ay = juce::roundToInt (area.getY());
                const auto aw = juce::roundToInt (area.getWidth());
                const auto ah = juce::roundToInt (area.getHeight());
                std::set<std::pair<int, int>> expected;

                for (auto y = ay; y < ay + ah; y += stepY)
                    for (auto x = ax; x < ax + aw; x += stepX)
                        if (x >= clip.getX() - reachX && x < clip.getRight() && y >= clip.getY() - reachY && y < clip.getBottom())
                            expected.insert ({ x, y });

                EXPECT_EQ (visited, expected) << "area " << area.toString() << " clip " << clip.toString() << " step " << stepX;
                EXPECT_EQ (static_cast<size_t> (grid.numColumns() * grid.numRows()), visited.size());
            }
        }
    }
}

//==============================================================================
// Areas with no size, or smaller than the painters' own reductions, keep their position: nothing
// lands away from them and nothing fails.
TEST (SurfacePainters, DegenerateAreasDrawNothingOutsideThem)
{
    const juce::Rectangle<float> emptyAreas[] = {
        { 40.0f, 40.0f, 0.0f, 0.0f },   { 40.0f, 40.0f, 0.0f, 25.0f },  { 40.0f, 40.0f, 25.0f, 0.0f },
        { 40.0f, 40.0f, -10.0f, 8.0f }, { 40.0f, 40.0f, -5.0f, -5.0f },
    };

    const juce::Rectangle<float> tinyAreas[] = { { 40.0f, 40.0f, 0.4f, 0.4f },
                                                 { 40.0f, 40.0f, 1.0f, 1.0f },
                                                 { 40.0f, 40.0f, 3.0f, 20.0f } };

    for (const auto& painter : areaPainters())
    {
        for (const auto& area : emptyAreas)
        {
            const auto image = render (80, 80, 2.0f, [&] (auto& g) { painter.paint (g, area); });
            EXPECT_TRUE (paintedBounds (image).isEmpty()) << painter.name << " " << area.toString();
        }

        for (const auto& area : tinyAreas)
        {
            const auto image = render (80, 80, 2.0f, [&] (auto& g) { painter.paint (g, area); });
            const auto allowed = (area.expanded (painter.reach) * 2.0f).getSmallestIntegerContainer();
            EXPECT_EQ (paintedBounds (image).getUnion (allowed), allowed) << painter.name << " " << area.toString();
        }
    }
}

TEST (SurfacePainters, InsetSmallerThanItsCornersStaysInsideItsArea)
{
    // Narrower than its corner radius: its edge lines would run backwards out past the well.
    const juce::Rectangle<float> area (30.0f, 30.0f, 3.0f, 6.0f);
    const auto image = render (80, 80, 1.0f, [&] (auto& g) { vantrel::drawMetalInset (g, area, 4.0f, nullptr); });

    // JUCE's stroked outline itself spills a level or two of antialiasing one pixel beyond its rectangle.
    const auto allowed = area.expanded (1.0f).getSmallestIntegerContainer();

    EXPECT_EQ (paintedBounds (image).getUnion (allowed), allowed);
}

TEST (SurfacePainters, TransparentTextIsNotDrawnAtAll)
{
    const auto image = render (120, 30, 1.0f,
                               [] (auto& g)
                               {
                                   vantrel::drawEmbossedText (g, "HIDDEN", { 0, 0, 120, 30 }, { 13.0f, juce::Font::bold },
                                                              juce::Justification::centred, juce::Colours::transparentBlack);
                               });

    EXPECT_TRUE (paintedBounds (image).isEmpty());
}

TEST (SurfacePainters, SceneOriginIsTheTopmostAncestorsCornerInTheComponent)
{
    juce::Component editor, panel, knob;
    editor.setBounds (0, 0, 560, 924);
    panel.setBounds (20, 300, 200, 200);
    knob.setBounds (35, 12, 60, 60);
    editor.addAndMakeVisible (panel);
    panel.addAndMakeVisible (knob);

    EXPECT_EQ (vantrel::getSceneOrigin (editor), juce::Point<float> (0.0f, 0.0f));
    EXPECT_EQ (vantrel::getSceneOrigin (panel), juce::Point<float> (-20.0f, -300.0f));
    EXPECT_EQ (vantrel::getSceneOrigin (knob), juce::Point<float> (-55.0f, -312.0f));
}
