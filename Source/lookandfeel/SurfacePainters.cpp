/*
 * Paints the brushed-metal surfaces onto the caller's Graphics and keeps no state between calls.
 * drawMetalPanel and drawMetalInset build their look from the lower-level pieces in a fixed
 * back-to-front order, each layer painting over the last. Their washes and body gradients are
 * anchored at the scene origin, so neighbouring components share one light. The grain painters
 * first build a NoiseGrid from the current clip. At each grid point they take a position offset, a
 * brightness and whether to draw at all from mixHash of position and seed.
 */
#include "lookandfeel/SurfacePainters.h"

#include "lookandfeel/PainterHelpers.h"

#include <cmath>

namespace vantrel
{
using namespace painter_helpers;

// The float area is rounded to whole units and intersected with the clip box, which is widened
// left and up by the reach. Each axis then starts at the first grid point on or after that edge.
// Example: area x 10.4, step 3, clip x 20 and reach 2 give start 18 and ax 10, so firstX = 10 +
// ((8 + 2) / 3) * 3 = 19.
NoiseGrid makeNoiseGrid (juce::Rectangle<float> area, juce::Rectangle<int> clip, int stepX, int stepY, int reachX, int reachY)
{
    NoiseGrid grid;

    // A zero or negative step would never advance the walk, so such grids come back with all
    // fields zero, which isEmpty reports as empty.
    if (stepX <= 0 || stepY <= 0)
        return grid;

    const auto ax = juce::roundToInt (area.getX());
    const auto ay = juce::roundToInt (area.getY());
    const auto aw = juce::roundToInt (area.getWidth());
    const auto ah = juce::roundToInt (area.getHeight());

    // The left and top edges take the later of the widened clip and the area, so marks from points
    // just outside the clip that run into it are still drawn. The right and bottom need no
    // widening because marks only extend right and down.
    const auto startX = juce::jmax (clip.getX() - reachX, ax);
    const auto startY = juce::jmax (clip.getY() - reachY, ay);
    const auto endX = juce::jmin (clip.getRight(), ax + aw);
    const auto endY = juce::jmin (clip.getBottom(), ay + ah);

    // When the area and the clip do not overlap, the empty grid is returned instead of one with
    // negative extent.
    if (endX <= startX || endY <= startY)
        return grid;

    // start >= area origin, so this is a ceiling division of a non-negative distance.
    grid.firstX = ax + ((startX - ax + stepX - 1) / stepX) * stepX;
    grid.firstY = ay + ((startY - ay + stepY - 1) / stepY) * stepY;
    grid.endX = endX;
    grid.endY = endY;
    grid.stepX = stepX;
    grid.stepY = stepY;
    return grid;
}

namespace
{
// Normalised squared distance from the centre of the ellipse inscribed in an area.
struct EllipseTest
{
    // Radii are floored at one unit so a zero-size area cannot cause a division by zero. Such an
    // area tests as a radius-one ellipse around its centre.
    explicit EllipseTest (juce::Rectangle<float> area)
        : cx (area.getX() + area.getWidth() * 0.5f)
        , cy (area.getY() + area.getHeight() * 0.5f)
        , rx (juce::jmax (area.getWidth() * 0.5f, 1.0f))
        , ry (juce::jmax (area.getHeight() * 0.5f, 1.0f))
    {
    }

    // A result at or below 1 lies inside or on the ellipse. For example, the centre gives 0 and
    // the middle of the right edge gives 1.
    float operator() (float px, float py) const noexcept
    {
        const auto dx = (px - cx) / rx;
        const auto dy = (py - cy) / ry;
        return dx * dx + dy * dy;
    }

    float cx, cy, rx, ry;
};

// Walks rows top to bottom and, in each row, columns left to right, stopping before the exclusive
// ends.
template <typename Visitor>
void forEachGridPoint (const NoiseGrid& grid, Visitor&& visit)
{
    if (grid.isEmpty())
        return;

    for (auto y = grid.firstY; y < grid.endY; y += grid.stepY)
        for (auto x = grid.firstX; x < grid.endX; x += grid.stepX)
            visit (x, y);
}

// These multipliers mix x, y and the seed into one word for mixHash. Unsigned arithmetic wraps
// modulo 2^32, so the products are well defined however large they get.
constexpr juce::uint32 hashX = 374761393u;
constexpr juce::uint32 hashY = 668265263u;
constexpr juce::uint32 hashSeed = 1442695041u;

// Negative coordinates convert modulo 2^32, so they hash as distinct values.
juce::uint32 asHashInput (int value) noexcept { return static_cast<juce::uint32> (value); }

// One pass of the shared light-and-shade wash; the shape is filled twice with the two gradients.
struct WashConstants
{
    // Gain scales the caller's highlight, limit caps the result, and lightStop2 is the fraction of
    // it kept at the 0.34 stop. The shadow fields work the same way for shade, with two stops
    // whose positions and strengths both vary.
    float highlightGain, highlightLimit, lightStop2;
    float shadowGain, shadowLimit, shadeStop2, shadeStop2Amount, shadeStop3, shadeStop3Amount;
};

template <typename FillShape>
void drawLightWash (juce::Graphics& g, juce::Point<float> origin, float highlight, float shadow, const WashConstants& k,
                    FillShape&& fill)
{
    // Example with the rounded constants: highlight 0.058 × 1.7 = 0.0986, which is under the 0.22
    // cap. The light therefore starts at that alpha, falls to 0.0414 at the 0.34 stop and reaches
    // none at the far end.
    const auto h = juce::jlimit (0.0f, k.highlightLimit, highlight * k.highlightGain);
    // Both gradient ends are fixed offsets from the scene origin rather than from the area, so a
    // given point of the window gets the same tint whichever component paints it.
    juce::ColourGradient light (withAlphaF (textColour, h), origin + juce::Point<float> (-112.0f, -166.32f),
                                textColour.withAlpha (juce::uint8 { 0x00 }), origin + juce::Point<float> (392.0f, 702.24f),
                                false);
    light.addColour (0.34, withAlphaF (textColour, k.lightStop2 * h));
    light.addColour (0.64, withAlphaF (textColour, 0.075f * h));
    g.setGradientFill (light);
    fill();

    // The shade stays clear until 0.42 along its axis, then darkens toward the scene's lower-right
    // corner. fill runs once per gradient so the shape receives both.
    const auto s = juce::jlimit (0.0f, k.shadowLimit, shadow * k.shadowGain);
    juce::ColourGradient shade (juce::Colours::transparentBlack, origin + juce::Point<float> (67.2f, 110.88f),
                                withAlphaF (juce::Colours::black, s), origin + juce::Point<float> (sceneWidth, sceneHeight),
                                false);
    shade.addColour (0.42, juce::Colours::transparentBlack);
    shade.addColour (k.shadeStop2, withAlphaF (juce::Colours::black, k.shadeStop2Amount * s));
    shade.addColour (k.shadeStop3, withAlphaF (juce::Colours::black, k.shadeStop3Amount * s));
    g.setGradientFill (shade);
    fill();
}

//==============================================================================
// The accent stroke that leaves the spine and runs along the top or bottom edge of a panel.
struct EdgeSweep
{
    // edgeY is the panel edge where the stroke ends, startY is where it leaves the spine, and
    // firstControlY is the height of the first Bezier control. k1 and k2 brighten the accent at
    // the first two colours, and the glint alphas set the highlight at the 0.22 and 0.50 stops.
    float edgeY, startY, firstControlY;
    juce::Colour panelColour;
    float k1, k2;
    juce::uint8 glintAlpha1, glintAlpha2;
};

void drawEdgeSweep (juce::Graphics& g, const EdgeSweep& sweep, juce::Rectangle<float> r, float spineX, float corner,
                    juce::Colour accent)
{
    const auto half = r.getWidth() * 0.5f;
    const auto xStart = spineX + 2.232f;
    // The stroke ends a little past the panel's middle, but never closer than 1.4 corner radii to
    // the right edge, so it stays clear of the rounded corner.
    const auto xEnd = juce::jmin (spineX + 3.6f + half, r.getRight() - 1.4f * corner);
    const juce::Point<float> start (xStart, sweep.startY);
    const juce::Point<float> end (xEnd, sweep.edgeY);

    juce::Path path;
    path.startNewSubPath (start);
    path.cubicTo ({ spineX + 5.112f, sweep.firstControlY }, { r.getX() + 1.32f * corner, sweep.edgeY }, end);

    // The same path is stroked three times, widest first. First comes an offset dark shadow, then
    // the accent body fading into the panel colour, then a thin light glint last so it sits on
    // top.
    juce::ColourGradient shadow (juce::Colours::black.withAlpha (juce::uint8 { 0x2E }), start,
                                 juce::Colours::black.withAlpha (juce::uint8 { 0x00 }), end, false);
    shadow.addColour (0.56, juce::Colours::black.withAlpha (juce::uint8 { 0x13 }));
    g.setGradientFill (shadow);
    g.strokePath (path, roundedStroke (3.4f), juce::AffineTransform::translation (0.342f, 0.486f));

    const auto p = sweep.panelColour;
    // Both ends of the stroke gradient are fully transparent, so the accent fades in just after
    // the spine and out toward its end point. The start is moved one unit left to begin that fade
    // earlier.
    juce::ColourGradient stroke (accent.brighter (sweep.k1).withAlpha (juce::uint8 { 0x00 }), start.translated (-1.0f, 0.0f),
                                 p.withAlpha (juce::uint8 { 0x00 }), end, false);
    stroke.addColour (0.08, accent.brighter (sweep.k2).withAlpha (juce::uint8 { 0x42 }));
    stroke.addColour (0.24, accent.interpolatedWith (p, 0.16f).withAlpha (juce::uint8 { 0x5C }));
    stroke.addColour (0.56, accent.interpolatedWith (p, 0.48f).withAlpha (juce::uint8 { 0x29 }));
    stroke.addColour (0.78, accent.interpolatedWith (p, 0.72f).withAlpha (juce::uint8 { 0x0E }));
    stroke.addColour (0.92, p.withAlpha (juce::uint8 { 0x00 }));
    g.setGradientFill (stroke);
    g.strokePath (path, roundedStroke (2.55f));

    juce::ColourGradient glint (textColour.withAlpha (juce::uint8 { 0x00 }), start, textColour.withAlpha (juce::uint8 { 0x00 }),
                                end, false);
    glint.addColour (0.22, textColour.withAlpha (sweep.glintAlpha1));
    glint.addColour (0.50, textColour.withAlpha (sweep.glintAlpha2));
    g.setGradientFill (glint);
    g.strokePath (path, roundedStroke (0.75f));
}

// Builds a closed sliver 3.6 units wide. The left side runs down at x and the right side back up
// at x + 3.6. Both ends curve in to meet at x + 3.168, 0.32 corner radii inside the top and bottom
// edges.
juce::Path makeSpinePath (juce::Rectangle<float> r, float x, float c)
{
    const auto ya = r.getY() + 0.32f * c;
    const auto yb = r.getY() + 1.1f * c;
    const auto yc = r.getBottom() - 1.1f * c;
    const auto yd = r.getBottom() - 0.32f * c;

    juce::Path spine;
    spine.startNewSubPath (x + 3.168f, ya);
    spine.cubicTo ({ x + 1.368f, r.getY() + 0.42f * c }, { x + 0.072f, r.getY() + 0.72f * c }, { x, yb });
    spine.lineTo (x, yc);
    spine.cubicTo ({ x + 0.072f, r.getBottom() - 0.72f * c }, { x + 1.368f, r.getBottom() - 0.42f * c }, { x + 3.168f, yd });
    spine.cubicTo ({ x + 1.8f, r.getBottom() - 0.64f * c }, { x + 3.6f, r.getBottom() - 0.86f * c }, { x + 3.6f, yc });
    spine.lineTo (x + 3.6f, yb);
    spine.cubicTo ({ x + 3.6f, r.getY() + 0.86f * c }, { x + 1.8f, r.getY() + 0.64f * c }, { x + 3.168f, ya });
    spine.closeSubPath();
    return spine;
}

//==============================================================================
struct ArcPass
{
    // Angles are in radians in screen coordinates, with y pointing down. intensity scales every
    // segment's alpha, and baseThickness is the width of the thinnest of the three layers.
    float startAngle, endAngle, peakAngle;
    juce::Colour colour;
    float intensity, baseThickness;
    bool boostAlpha;
};

void drawArcPass (juce::Graphics& g, juce::Rectangle<float> area, const ArcPass& pass)
{
    constexpr int numSegments = 44;
    constexpr float layerAlphas[] = { 0.24f, 0.46f, 0.86f };

    const auto centre = area.getCentre();
    const auto hw = area.getWidth() * 0.5f;
    const auto hh = area.getHeight() * 0.5f;
    const auto sweep = pass.endAngle - pass.startAngle;
    // Guards the division below against a zero sweep; the absolute value lets a pass run in either
    // direction.
    const auto span = juce::jmax (std::abs (sweep), 0.001f);

    for (int i = 0; i < 3; ++i)
    {
        const auto layer = static_cast<float> (i);
        // Each layer is thinner and sits slightly further in. With baseThickness 0.72, layer 0 is
        // 1.82 wide with inset 2.20, and layer 2 is 0.72 wide with inset 2.04. The thinnest layer
        // has the highest layer alpha, 0.86.
        const auto thickness = (2.0f - layer) * 0.55f + pass.baseThickness;
        const auto inset = thickness * 0.55f + 1.2f + 0.22f * layer;
        const auto rx = juce::jmax (hw - inset, 1.0f);
        const auto ry = juce::jmax (hh - inset, 1.0f);

        const auto pointAt = [&] (float angle)
        { return centre + juce::Point<float> (rx * std::cos (angle), ry * std::sin (angle)); };

        for (int j = 0; j < numSegments; ++j)
        {
            const auto t0 = static_cast<float> (j) / static_cast<float> (numSegments);
            const auto t1 = static_cast<float> (j + 1) / static_cast<float> (numSegments);
            const auto tm = (t0 + t1) * 0.5f;
            // d is the distance from the segment's midpoint angle to the peak, as a fraction of
            // the whole sweep. w falls linearly from 1 at the peak to 0 a full sweep away.
            const auto d = std::abs (pass.startAngle + tm * sweep - pass.peakAngle) / span;
            const auto w = juce::jlimit (0.0f, 1.0f, 1.0f - d);
            // The sine envelope fades both ends of the arc to zero, and w*w*(3-2w) eases the
            // falloff around the peak. With the peak at mid-sweep, as in both passes below, d
            // stays under 0.5, so w stays above 0.5.
            const auto alpha =
                std::sin (juce::MathConstants<float>::pi * tm) * w * w * (3.0f - 2.0f * w) * layerAlphas[i] * pass.intensity;

            // Segments whose alpha would not show are not stroked at all.
            if (alpha <= 0.001f)
                continue;

            // Each segment is stroked as its own path because one stroke takes a single colour.
            juce::Path segment;
            segment.startNewSubPath (pointAt (pass.startAngle + t0 * sweep));
            segment.lineTo (pointAt (pass.startAngle + t1 * sweep));

            g.setColour (withAlphaF (pass.colour, pass.boostAlpha ? alpha * 1.08f : alpha));
            g.strokePath (segment, roundedStroke (thickness));
        }
    }
}
} // namespace

//==============================================================================
void drawSceneRoundedLightWash (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius,
                                juce::Point<float> sceneOrigin, float highlight, float shadow)
{
    if (! hasArea (area))
        return;

    // Field order follows WashConstants: highlight gain, limit and stop, then shadow gain and
    // limit, then the two shade stops with their strengths.
    static constexpr WashConstants rounded { 1.7f, 0.22f, 0.42f, 2.58f, 0.52f, 0.50f, 0.6f, 0.70f, 0.98f };
    drawLightWash (g, sceneOrigin, highlight, shadow, rounded, [&] { g.fillRoundedRectangle (area, cornerRadius); });
}

void drawSceneEllipseLightWash (juce::Graphics& g, juce::Rectangle<float> area, juce::Point<float> sceneOrigin, float highlight,
                                float shadow)
{
    if (! hasArea (area))
        return;

    static constexpr WashConstants ellipse { 1.72f, 0.24f, 0.44f, 2.4f, 0.49f, 0.52f, 0.54f, 0.72f, 0.92f };
    drawLightWash (g, sceneOrigin, highlight, shadow, ellipse, [&] { g.fillEllipse (area); });
}

void drawFineNoise (juce::Graphics& g, juce::Rectangle<float> area, float strength, int spacing, int seed, bool clipToEllipse)
{
    // The clip is read from the Graphics, so a partial repaint walks only the points whose dots
    // can reach the repainted region.
    const auto grid = makeNoiseGrid (area, g.getClipBounds(), spacing, spacing, fineNoiseReach, fineNoiseReach);
    const EllipseTest ellipse (area);
    // The seed is folded into the hash with the position, so the same seed and point always
    // produce the same dot.
    const auto seedTerm = asHashInput (seed) * hashSeed;

    forEachGridPoint (grid,
                      [&] (int x, int y)
                      {
                          const auto m = mixHash (seedTerm + asHashInput (x) * hashX + asHashInput (y) * hashY);
                          // Two bits each nudge the dot right and down by 0 to 0.54 units. With
                          // the 0.86 dot size, its far edge stays at most 1.4 from the grid point,
                          // inside fineNoiseReach.
                          const auto px = static_cast<float> (x) + static_cast<float> ((m >> 8) & 3u) * 0.18f;
                          const auto py = static_cast<float> (y) + static_cast<float> ((m >> 11) & 3u) * 0.18f;

                          // The test uses the nudged position, so a dot is dropped when its
                          // top-left corner falls outside the ellipse.
                          if (clipToEllipse && ellipse (px, py) > 1.0f)
                              return;

                          // Eight hash bits give the brightness b. Above 0.52 it picks a light dot
                          // at 55% of the alpha; otherwise the dot is black. Example: b = 0.8
                          // gives (0.35 + 0.52) × strength = 0.87 × strength, which times 0.55 is
                          // about 0.48 × strength in text colour.
                          const auto b = static_cast<float> ((m >> 16) & 0xFFu) / 255.0f;
                          auto alpha = (0.35f + 0.65f * b) * strength;
                          auto colour = juce::Colours::black;

                          if (b > 0.52f)
                          {
                              colour = textColour;
                              alpha *= 0.55f;
                          }

                          g.setColour (withAlphaF (colour, alpha));
                          g.fillRect (juce::Rectangle<float> (px, py, 0.86f, 0.86f));
                      });
}

void drawSurfaceTexture (juce::Graphics& g, juce::Rectangle<float> area, float strength, int spacing, int seed,
                         bool clipToEllipse)
{
    drawFineNoise (g, area, strength, spacing, seed, clipToEllipse);

    // Streaks use a coarser grid, five spacings across and three down. An x offset of up to 2.45
    // plus a length of up to 5.6 ends a streak at most 8.05 units right of its point, inside
    // streakReachX.
    const auto grid = makeNoiseGrid (area, g.getClipBounds(), 5 * spacing, 3 * spacing, streakReachX, streakReachY);
    const EllipseTest ellipse (area);
    // The fixed offset added to the seed term makes the streak hash inputs differ from the
    // fine-noise inputs for the same seed and point.
    const auto seedTerm = asHashInput (seed) * hashSeed + 3562235969u;

    forEachGridPoint (grid,
                      [&] (int x, int y)
                      {
                          const auto m = mixHash (asHashInput (x) * hashX + asHashInput (y) * hashY + seedTerm);

                          // Only low-bit values 0, 1 and 2 out of 8 draw a streak, so roughly
                          // three grid points in eight get one.
                          if ((m & 7u) > 2u)
                              return;

                          const auto px = static_cast<float> (x) + static_cast<float> ((m >> 8) & 7u) * 0.35f;
                          const auto py = static_cast<float> (y) + static_cast<float> ((m >> 12) & 3u) * 0.30f;

                          // The bound is tighter than the dots' 1.0 because only the streak's
                          // start is tested, and its length runs on to the right.
                          if (clipToEllipse && ellipse (px, py) > 0.92f)
                              return;

                          const auto b = static_cast<float> ((m >> 16) & 0xFFu) / 255.0f;
                          // Length grows from 1.6 to 5.6 units with b. The same b above 0.48 makes
                          // the streak light; otherwise it is black at a stronger alpha.
                          const auto length = 1.6f + 4.0f * b;

                          g.setColour (b > 0.48f ? withAlphaF (textColour, 0.32f * strength)
                                                 : withAlphaF (juce::Colours::black, 0.85f * strength));
                          g.fillRect (juce::Rectangle<float> (px, py, length, 0.52f));
                      });
}

//==============================================================================
void drawMetalPanel (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour accent, float cornerRadius,
                     juce::Point<float> sceneOrigin)
{
    if (! hasArea (area))
        return;

    // Half a unit comes off each side so the one-unit outline drawn on r stays within area.
    const auto r = area.reduced (0.5f);
    const auto c = cornerRadius;
    const auto o = sceneOrigin;
    const auto t = metalPanelTopColour;

    // Seven rings, largest and faintest first, each shifted down and right by the same offset.
    // Stacked, they form a soft drop shadow that darkens toward the panel.
    static constexpr std::pair<float, juce::uint8> shadowRings[] = {
        { 9.45f, 0x0A }, { 8.10f, 0x14 }, { 6.75f, 0x1E }, { 5.40f, 0x28 }, { 4.05f, 0x32 }, { 2.70f, 0x3B }, { 1.35f, 0x45 },
    };

    for (const auto& [e, alpha] : shadowRings)
    {
        g.setColour (juce::Colours::black.withAlpha (alpha));
        g.fillRoundedRectangle (r.expanded (e).translated (3.952f, 5.616f), c + e);
    }

    juce::ColourGradient body (t.brighter (0.075f), o + juce::Point<float> (-40.0f, -36.0f), t.darker (0.145f),
                               o + juce::Point<float> (sceneWidth, sceneHeight), false);
    body.addColour (0.38, t.brighter (0.02f));
    body.addColour (0.74, t.darker (0.07f));
    body.addColour (1.0, t.darker (0.16f));
    g.setGradientFill (body);
    g.fillRoundedRectangle (r, c);

    // The wash and texture are inset from the body so the rims drawn afterwards stay uncovered.
    // The texture's width and height are floored at zero for panels smaller than 8 units.
    drawSceneRoundedLightWash (g, r.reduced (0.6f), juce::jmax (c - 0.6f, 0.0f), o, 0.058f, 0.088f);
    drawSurfaceTexture (
        g, { r.getX() + 4.0f, r.getY() + 4.0f, juce::jmax (r.getWidth() - 8.0f, 0.0f), juce::jmax (r.getHeight() - 8.0f, 0.0f) },
        0.136f, 3, 23, false);

    // Rims follow light from the upper left. A faint light line runs one unit inside and a dark
    // outline sits on the edge. Then come a light top edge and left highlight, and dark lines
    // along the bottom and right.
    g.setColour (textColour.withAlpha (juce::uint8 { 0x2B }));
    g.drawRoundedRectangle (r.reduced (1.0f), juce::jmax (c - 1.0f, 0.0f), 1.0f);
    g.setColour (juce::Colours::black.withAlpha (juce::uint8 { 0xC7 }));
    g.drawRoundedRectangle (r, c, 1.0f);

    g.setColour (textColour.withAlpha (juce::uint8 { 0x16 }));
    drawEdgeLine (g, r.getX() + 1.0f + c, r.getY() + 1.0f, r.getX() + 1.0f + juce::jmax (r.getWidth() - 2.0f, 0.0f) - 2.2f * c,
                  r.getY() + 1.0f, 0.9f);
    g.setColour (textColour.withAlpha (juce::uint8 { 0x0A }));
    drawEdgeLine (g, r.getX() + 2.0f, r.getY() + 1.0f + c, r.getX() + 2.0f, r.getY() + 1.0f + 2.5f * c, 0.72f);

    const auto inner = r.reduced (0.6f);
    g.setColour (juce::Colours::black.withAlpha (juce::uint8 { 0x8F }));
    drawEdgeLine (g, inner.getX() + 1.6f * c, inner.getBottom(), inner.getRight() - c, inner.getBottom(), 1.15f);
    drawEdgeLine (g, inner.getRight(), inner.getY() + 1.8f * c, inner.getRight(), inner.getBottom() - c, 1.15f);

    // The spine's x is 1.65 units in from the left edge. ya to yd repeat the formulas inside
    // makeSpinePath, so the fill, clip box and glint below line up with the spine's ends.
    const auto x = r.getX() + 1.65f;
    const auto ya = r.getY() + 0.32f * c;
    const auto yb = r.getY() + 1.1f * c;
    const auto yc = r.getBottom() - 1.1f * c;
    const auto yd = r.getBottom() - 0.32f * c;
    const auto spine = makeSpinePath (r, x, c);

    g.setColour (juce::Colours::black.withAlpha (juce::uint8 { 0x5C }));
    // The spine's own shadow, offset down and right, is filled before the sweeps and the accent
    // fill so they paint over it.
    g.fillPath (spine, juce::AffineTransform::translation (0.76f, 1.08f));

    // The top sweep is drawn before the bottom one. The bottom sweep uses smaller brightening and
    // glint values, so it reads dimmer.
    drawEdgeSweep (g, { r.getY() + 1.8f, ya + 0.35f, r.getY() + 0.42f * c, metalPanelTopColour, 0.52f, 0.42f, 0x13, 0x0B }, r, x,
                   c, accent);
    drawEdgeSweep (
        g, { r.getBottom() - 1.9f, yd - 0.35f, r.getBottom() - 0.42f * c, metalPanelBottomColour, 0.18f, 0.10f, 0x08, 0x05 }, r,
        x, c, accent);

    // The accent fill runs diagonally across the spine from its top-left to its bottom-right. It
    // is clear at both ends and strongest at 0.52, where saturation is raised.
    juce::ColourGradient spineFill (accent.brighter (0.58f).withAlpha (juce::uint8 { 0x00 }), { x, ya },
                                    accent.darker (0.58f).withAlpha (juce::uint8 { 0x00 }), { x + 3.6f, yd }, false);
    spineFill.addColour (0.10, accent.brighter (0.48f).withAlpha (juce::uint8 { 0x4C }));
    spineFill.addColour (0.22, accent.brighter (0.30f).withAlpha (juce::uint8 { 0xB8 }));
    spineFill.addColour (0.52, accent.withMultipliedSaturation (1.14f).withAlpha (juce::uint8 { 0xD1 }));
    spineFill.addColour (0.78, accent.darker (0.32f).withAlpha (juce::uint8 { 0xAD }));
    spineFill.addColour (0.92, accent.darker (0.68f).withAlpha (juce::uint8 { 0x2E }));
    g.setGradientFill (spineFill);
    g.fillPath (spine);

    {
        // The clip narrows to the spine only inside this block, so its wash and grain stay within
        // the sliver. ScopedSaveState restores the clip afterwards so the glint below is not cut.
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (spine);
        drawSceneRoundedLightWash (g, { x, ya, 3.6f, yd - ya }, 1.6f, o, 0.05f, 0.044f);
        drawSurfaceTexture (g, { x - 1.0f, ya, 5.6f, juce::jmax (yd - ya, 0.0f) }, 0.09f, 2, 457, false);
    }

    // A thin highlight line near the spine's left side, faded in and out along its length by the
    // vertical glint gradient.
    juce::Path spineGlint;
    spineGlint.startNewSubPath (x + 0.92f, yb - 0.8f);
    spineGlint.lineTo (x + 0.78f, yc + 0.8f);

    juce::ColourGradient glint (textColour.withAlpha (juce::uint8 { 0x00 }), { x, ya },
                                textColour.withAlpha (juce::uint8 { 0x00 }), { x, yd }, false);
    glint.addColour (0.20, textColour.withAlpha (juce::uint8 { 0x1F }));
    glint.addColour (0.48, textColour.withAlpha (juce::uint8 { 0x3D }));
    glint.addColour (0.82, textColour.withAlpha (juce::uint8 { 0x0B }));
    g.setGradientFill (glint);
    g.strokePath (spineGlint, roundedStroke (0.72f));
}

void drawMetalInset (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius, const juce::Component* component)
{
    if (! hasArea (area))
        return;

    const auto o = component != nullptr ? getSceneOrigin (*component) : juce::Point<float>();
    const auto r = area.reduced (0.5f);
    const auto radius = cornerRadius;

    // The well is lighter at its upper-left anchor and darker toward the scene's lower right. Its
    // edge lines reverse a raised panel's: dark along the top and left, light along the bottom and
    // right.
    juce::ColourGradient well (metalInsetBottomColour.brighter (0.055f), o + juce::Point<float> (-34.0f, -30.0f),
                               metalInsetTopColour.darker (0.22f), o + juce::Point<float> (sceneWidth, sceneHeight), false);
    well.addColour (0.44, metalInsetTopColour.darker (0.02f));
    well.addColour (0.78, metalInsetTopColour.darker (0.12f));
    g.setGradientFill (well);
    g.fillRoundedRectangle (r, radius);

    // The wash's shadow far outweighs its highlight, 0.11 against 0.03, deepening the lower right
    // of the well.
    drawSceneRoundedLightWash (g, r.reduced (0.8f), juce::jmax (radius - 0.8f, 0.0f), o, 0.03f, 0.11f);

    g.setColour (juce::Colours::black.withAlpha (juce::uint8 { 0xE0 }));
    g.drawRoundedRectangle (r, radius, 1.0f);
    g.setColour (textColour.withAlpha (juce::uint8 { 0x2E }));
    g.drawRoundedRectangle (r.reduced (1.0f), juce::jmax (radius - 1.0f, 0.0f), 1.0f);

    g.setColour (juce::Colours::black.withAlpha (juce::uint8 { 0x7A }));
    drawEdgeLine (g, r.getX() + radius, r.getY(), r.getRight() - radius, r.getY(), 0.8f);
    drawEdgeLine (g, r.getX(), r.getY() + radius, r.getX(), r.getBottom() - radius, 0.8f);

    g.setColour (textColour.withAlpha (juce::uint8 { 0x29 }));
    drawEdgeLine (g, r.getX() + radius, r.getBottom(), r.getRight() - radius, r.getBottom(), 0.7f);
    drawEdgeLine (g, r.getRight(), r.getY() + radius, r.getRight(), r.getBottom() - radius, 0.7f);
}

void drawDirectionalEllipseLighting (juce::Graphics& g, juce::Rectangle<float> area)
{
    if (! hasArea (area))
        return;

    // Each pass peaks at the midpoint of its sweep and covers about a quarter turn. With y
    // pointing down, the first pass lights the upper left in text colour. The second shades the
    // lower right in black: stronger, thicker, and with alpha raised 8%.
    drawArcPass (g, area, { 3.2672563f, 4.7752209f, 4.0212388f, textColour, 0.25f, 0.72f, false });
    drawArcPass (g, area, { 0.12566371f, 1.6336281f, 0.87964594f, juce::Colours::black, 0.56f, 0.92f, true });
}

void drawEmbossedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, const compat::FontOptions& font,
                       juce::Justification justification, juce::Colour colour)
{
    // JUCE hides some labels by giving them a transparent text colour (the alert window's copy of
    // its message for screen readers, for one); the stamped shadows must not reveal them.
    if (colour.isTransparent())
        return;

    // Text lower and further right in the component sits deeper in shade.
    const auto centre = area.toFloat().getCentre();
    // The shade weight s grows across and down the area, with the horizontal counted at 0.4 and
    // the vertical at 0.6. Example: a centre at (280, 462) gives hx 0.5 and vy 0.3, so the
    // smoothstep input is (0.2 + 0.3 − 0.18) / 0.56, about 0.57.
    const auto hx = juce::jlimit (0.0f, 1.0f, centre.x / sceneWidth);
    const auto vy = 0.6f * juce::jlimit (0.0f, 1.0f, centre.y / sceneHeight);
    const auto s = smoothstep (juce::jlimit (0.0f, 1.0f, (0.4f * hx + vy - 0.18f) / 0.56f));

    // A one-unit sideways smear whose direction varies per label, so rows of labels do not look stamped by one die.
    const auto m = mixHash (asHashInput (area.getX()) * hashX + asHashInput (area.getY()) * hashY
                            + asHashInput (text.hashCode()) * hashSeed);
    // One hash bit picks the smear direction. Because it depends only on the area's position and
    // the text, the choice stays the same across repaints.
    const auto jitter = (m & 1u) != 0 ? 1 : -1;

    auto f = compat::makeFont (font);

    if (area.getWidth() > 0)
    {
        // The limit leaves one unit on each side; areas narrower than 4 get a limit of 1.
        const auto limit = static_cast<float> (area.getWidth() >= 4 ? area.getWidth() - 2 : 1);

        // Each pass shrinks the font by 4% until the text fits or the height reaches 6, so very
        // long text can still exceed the limit.
        while (f.getHeight() > 6.0f && compat::stringWidth (f, text) > limit)
            f.setHeight (f.getHeight() * 0.96f);
    }

    g.setFont (f);

    // Each layer draws the whole text on one line, shifted by (dx, dy), in its own colour.
    const auto layer = [&] (juce::Colour layerColour, int dx, int dy)
    {
        g.setColour (layerColour);
        g.drawFittedText (text, area.translated (dx, dy), justification, 1, 0.0f);
    };

    // Layers are drawn back to front. First come two black shadows below and below-right that
    // deepen with s, then two faint light edges above-left and above. The faint sideways smear
    // follows, and the text colour is drawn last so it lands on top.
    layer (withAlphaF (juce::Colours::black, 0.46f + 0.24f * s), 0, 1);
    layer (withAlphaF (juce::Colours::black, 0.16f + 0.14f * s), 1, 2);
    layer (textColour.withAlpha (juce::uint8 { 0x30 }), -1, -1);
    layer (textColour.withAlpha (juce::uint8 { 0x1F }), 0, -1);
    layer (withAlphaF (colour, juce::jmin (1.0f, colour.getFloatAlpha() * 0.2f)), jitter, 0);
    layer (colour, 0, 0);
}
} // namespace vantrel
