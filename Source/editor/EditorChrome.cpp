/*
 * Paints the editor's fixed backdrop in scene units and keeps no state, so each call repaints from
 * the palette constants alone. drawBackground lays down the face, then the header plate, then each
 * section panel in the order of sectionTitles, so every layer covers the one before it.
 * drawOverlay is a separate pass that goes over the children. Every section panel gets the same
 * title strip and graded underline; only its accent changes, and the accent is chosen from the
 * words of its title.
 */
#include "editor/EditorChrome.h"

#include "lookandfeel/PainterHelpers.h"
#include "lookandfeel/Palette.h"
#include "lookandfeel/SurfacePainters.h"

namespace vantrel::editor_chrome
{
using namespace painter_helpers;

namespace
{
// The whole scene as one rectangle, so the fills in drawFace and drawOverlay cover every scene
// unit.
const juce::Rectangle<float> sceneBounds { 0.0f, 0.0f, sceneWidth, sceneHeight };

void drawFace (juce::Graphics& g)
{
    // A diagonal gradient from the scene's top-left corner to its bottom-right corner, with the
    // canvas colour pinned at 44%, so the middle is flatter than the lit and shaded ends.
    juce::ColourGradient face (metalFaceTopColour.brighter (0.1f), { 0.0f, 0.0f }, metalFaceBottomColour.darker (0.2f),
                               { sceneWidth, sceneHeight }, false);
    face.addColour (0.44, canvasColour);
    g.setGradientFill (face);
    g.fillRect (sceneBounds);

    drawSurfaceTexture (g, { 3.0f, 3.0f, 554.0f, 918.0f }, 0.115f, 3, 3, false);

    // Faint light lines one unit in from the left and top edges, drawn before the dark outline so
    // the outline stays on top.
    g.setColour (textColour.withAlpha (juce::uint8 { 0x0E }));
    g.fillRect (juce::Rectangle<float> (1.0f, 0.0f, 1.0f, sceneHeight));
    g.fillRect (juce::Rectangle<float> (0.0f, 1.0f, sceneWidth, 1.0f));

    // The half-unit offset centres the 1-unit stroke on whole units, so at scale 1 it is not split
    // across two rows of pixels.
    g.setColour (juce::Colours::black.withAlpha (juce::uint8 { 0x94 }));
    g.drawRect (juce::Rectangle<float> (0.5f, 0.5f, 559.0f, 923.0f), 1.0f);
}

void drawHeader (juce::Graphics& g)
{
    // A soft drop shadow under the plate, built from rings that grow lighter outwards.
    struct ShadowRing
    {
        juce::Rectangle<float> area;
        float corner;
        juce::uint8 alpha;
    };

    // Five rings, each 1.35 units further in on every side, with a corner 1.35 smaller and a
    // higher alpha. Built once, since the array is static.
    static const ShadowRing shadowRings[] = {
        { { 7.138f, 4.354f, 551.5f, 42.5f }, 12.75f, 0x09 }, { { 8.488f, 5.704f, 548.8f, 39.8f }, 11.4f, 0x13 },
        { { 9.838f, 7.054f, 546.1f, 37.1f }, 10.05f, 0x1C }, { { 11.188f, 8.404f, 543.4f, 34.4f }, 8.7f, 0x25 },
        { { 12.538f, 9.754f, 540.7f, 31.7f }, 7.35f, 0x2F },
    };

    // Outer ring first; each smaller ring drawn over it adds its alpha, so the shadow is darkest
    // under the plate and fades outwards.
    for (const auto& ring : shadowRings)
    {
        g.setColour (juce::Colours::black.withAlpha (ring.alpha));
        g.fillRoundedRectangle (ring.area, ring.corner);
    }

    // The innermost ring sits about 2.5 units right of and 3.75 units below the plate, so the
    // shadow falls towards the lower right.
    const juce::Rectangle<float> plate { 10.0f, 6.0f, 540.0f, 31.0f };
    juce::ColourGradient body (metalPanelTopColour.brighter (0.12f), { -30.0f, -24.0f }, metalPanelBottomColour.darker (0.1f),
                               { sceneWidth, sceneHeight }, false);
    body.addColour (0.48, metalPanelTopColour);
    g.setGradientFill (body);
    g.fillRoundedRectangle (plate, 6.0f);

    // The wash is inset 0.6 units and the texture 4 units, so neither touches the plate's outline.
    drawSceneRoundedLightWash (g, { 10.6f, 6.6f, 538.8f, 29.8f }, 5.4f, {}, 0.046f, 0.052f);
    drawSurfaceTexture (g, { 14.0f, 10.0f, 532.0f, 23.0f }, 0.124f, 3, 11, false);

    // A light rim one unit inside, then the dark outline on the plate edge itself.
    g.setColour (textColour.withAlpha (juce::uint8 { 0x29 }));
    g.drawRoundedRectangle ({ 11.0f, 7.0f, 538.0f, 29.0f }, 5.0f, 0.8f);
    g.setColour (juce::Colours::black.withAlpha (juce::uint8 { 0x9E }));
    g.drawRoundedRectangle (plate, 6.0f, 1.0f);

    // Light lines along the top edge and a short stretch of the left edge, against the dark lines
    // on the bottom and right edges below, make the plate look raised.
    g.setColour (textColour.withAlpha (juce::uint8 { 0x16 }));
    g.drawLine (17.0f, 7.0f, 535.8f, 7.0f, 0.9f);
    g.setColour (textColour.withAlpha (juce::uint8 { 0x0A }));
    g.drawLine (12.0f, 13.0f, 12.0f, 22.0f, 0.72f);

    g.setColour (juce::Colours::black.withAlpha (juce::uint8 { 0x8F }));
    g.drawLine (20.2f, 36.4f, 543.4f, 36.4f, 1.15f);
    g.drawLine (549.4f, 17.4f, 549.4f, 30.4f, 1.15f);

    drawEmbossedText (g, "VANTREL STRIP", { 22, 9, 158, 21 }, sansSerif (18.5f, juce::Font::bold),
                      juce::Justification::centredLeft, textColour);
}
} // namespace

// The words are checked in this order, so a title that holds two of them gets the first one's
// accent. FILTERS matches FILTER, and a title with none of the words, such as INPUT, gets the
// input accent.
juce::Colour sectionAccent (const juce::String& title)
{
    if (title.containsIgnoreCase ("EQUALIZER"))
        return highMidAccent;

    if (title.containsIgnoreCase ("DYNAMICS"))
        return dynAccent;

    if (title.containsIgnoreCase ("FILTER"))
        return filterAccent;

    if (title.containsIgnoreCase ("OUTPUT"))
        return outputAccent;

    return inputAccent;
}

void drawSection (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& title)
{
    const auto accent = sectionAccent (title);
    drawMetalPanel (g, area.toFloat(), accent, 7.0f, {});

    // The title strip: the title over an underline that glows in the accent toward its left end.
    const auto x = static_cast<float> (area.getX());
    const auto y = static_cast<float> (area.getY());
    // The strip is at most 25 units tall and never taller than the panel; a panel 18 units tall
    // gets an 18-unit strip.
    const auto stripHeight = juce::jlimit (0, 25, area.getHeight());
    // The underline and the title keep 28 units free on each side; a panel narrower than 56 units
    // gives them zero width rather than a negative one.
    const auto underlineWidth = static_cast<float> (juce::jmax (area.getWidth() - 56, 0));
    const auto underlineX = x + 28.0f;
    const auto underlineY = y + static_cast<float> (stripHeight) - 2.0f;

    // Three 1-unit rows: a dark shadow below, the coloured line, then a faint light line above it,
    // so the underline looks cut into the metal.
    g.setColour (juce::Colours::black.withAlpha (juce::uint8 { 0x2E }));
    g.fillRoundedRectangle ({ underlineX, underlineY + 1.0f, underlineWidth, 1.0f }, 0.5f);

    // Both ends are fully transparent, so the line fades in from the left, peaks at 28% (alpha
    // 0x6B) and fades out towards the right.
    juce::ColourGradient underline (accent.withAlpha (juce::uint8 { 0x00 }), { underlineX, underlineY },
                                    accent.darker (0.55f).withAlpha (juce::uint8 { 0x00 }),
                                    { underlineX + underlineWidth, underlineY }, false);
    underline.addColour (0.12, accent.brighter (0.3f).withAlpha (juce::uint8 { 0x1A }));
    underline.addColour (0.28, accent.brighter (0.18f).withAlpha (juce::uint8 { 0x6B }));
    underline.addColour (0.56, accent.withAlpha (juce::uint8 { 0x4C }));
    underline.addColour (0.82, accent.darker (0.45f).withAlpha (juce::uint8 { 0x1F }));
    g.setGradientFill (underline);
    g.fillRoundedRectangle ({ underlineX, underlineY, underlineWidth, 1.0f }, 0.5f);

    g.setColour (textColour.withAlpha (juce::uint8 { 0x0E }));
    g.fillRoundedRectangle ({ underlineX, underlineY - 1.0f, underlineWidth, 1.0f }, 0.5f);

    // The title occupies the same inset span as the underline and the full height of the strip.
    drawEmbossedText (g, title, { area.getX() + 28, area.getY(), juce::jmax (area.getWidth() - 56, 0), stripHeight },
                      sansSerif (13.5f, juce::Font::bold), juce::Justification::centredLeft, textColour);
}

void drawBackground (juce::Graphics& g, const std::array<juce::Rectangle<int>, numSections>& sections)
{
    drawFace (g);
    drawHeader (g);

    // Pairs sections[i] with sectionTitles[i]; both arrays have numSections entries.
    for (size_t i = 0; i < sections.size(); ++i)
        drawSection (g, sections[i], sectionTitles[i]);
}

void drawOverlay (juce::Graphics& g)
{
    // A radial sheen centred above and to the left of the scene, so only its faint outer part
    // crosses the scene.
    juce::ColourGradient light (textColour.withAlpha (juce::uint8 { 0x05 }), { -100.8f, -147.84f },
                                textColour.withAlpha (juce::uint8 { 0x00 }), { 403.2f, 757.68f }, true);
    light.addColour (0.42, textColour.withAlpha (juce::uint8 { 0x02 }));
    g.setGradientFill (light);
    g.fillRect (sceneBounds);

    // Transparent for the first 42% of the way from near the upper left, then darkening in steps
    // to alpha 0x28 at the far corner.
    juce::ColourGradient shade (juce::Colours::transparentBlack, { 89.6f, 110.88f },
                                juce::Colours::black.withAlpha (juce::uint8 { 0x28 }), { sceneWidth, sceneHeight }, false);
    shade.addColour (0.42, juce::Colours::transparentBlack);
    shade.addColour (0.58, juce::Colours::black.withAlpha (juce::uint8 { 0x0C }));
    shade.addColour (0.78, juce::Colours::black.withAlpha (juce::uint8 { 0x18 }));
    g.setGradientFill (shade);
    g.fillRect (sceneBounds);
}
} // namespace vantrel::editor_chrome
