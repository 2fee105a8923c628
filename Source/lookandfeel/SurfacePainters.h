#pragma once

#include "JuceCompat.h"
#include "lookandfeel/Palette.h"
#include "lookandfeel/Scene.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The stateless painters of the brushed-metal look, shared by the look and feel and the editor.
//
// Light falls from the upper left of the scene, the 560 x 924 design canvas the editor is laid out
// on. Painters that shade a surface take the scene origin: where the scene's top-left corner lies in
// the painted component's coordinates. All their light and shadow gradients are placed relative to
// it, so one gradient spans the whole window and each component shows its own slice.
//
// Grain comes from an integer hash of position and seed, never from a random generator, so a
// surface shows the same grain every time it is painted, in full or in part.
namespace vantrel
{
// A raised panel: drop shadow, lit body, grain, rims and an accent spine along its left edge.
void drawMetalPanel (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour accent, float cornerRadius,
                     juce::Point<float> sceneOrigin);

// A scene-wide highlight and shade laid over a rounded rectangle.
void drawSceneRoundedLightWash (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius,
                                juce::Point<float> sceneOrigin, float highlight, float shadow);

// The same wash over the ellipse inscribed in the area.
void drawSceneEllipseLightWash (juce::Graphics& g, juce::Rectangle<float> area, juce::Point<float> sceneOrigin, float highlight,
                                float shadow);

// Fine noise plus sparse horizontal streaks: brushed grain.
void drawSurfaceTexture (juce::Graphics& g, juce::Rectangle<float> area, float strength, int spacing, int seed,
                         bool clipToEllipse);

// One small light or dark dot per grid point.
void drawFineNoise (juce::Graphics& g, juce::Rectangle<float> area, float strength, int spacing, int seed, bool clipToEllipse);

// A recessed well, darker toward the lower right. The component, when given, supplies the scene
// origin; without one the origin is (0, 0).
void drawMetalInset (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius, const juce::Component* component);

// A rim light on the upper left and a rim shade on the lower right of the inscribed ellipse.
void drawDirectionalEllipseLighting (juce::Graphics& g, juce::Rectangle<float> area);

// Text that looks stamped into metal; the font shrinks until the text fits the area's width.
void drawEmbossedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, const compat::FontOptions& font,
                       juce::Justification justification, juce::Colour colour);

//==============================================================================
// The grid the noise painters walk, exposed so that its clipping can be checked on its own.
//
// Grid points sit at (area x + i * stepX, area y + j * stepY), anchored at the area's rounded
// origin, so a partial repaint lands on the same points as a full one. Only points whose marks can
// reach the clip box are visited: a mark starts at its grid point and extends at most `reachX` to
// the right and `reachY` downwards, so the box is widened by those amounts to the left and up.
struct NoiseGrid
{
    int firstX = 0, firstY = 0; // first grid point visited
    int endX = 0, endY = 0;     // exclusive ends
    int stepX = 1, stepY = 1;

    bool isEmpty() const noexcept { return firstX >= endX || firstY >= endY; }
    int numColumns() const noexcept { return isEmpty() ? 0 : (endX - firstX + stepX - 1) / stepX; }
    int numRows() const noexcept { return isEmpty() ? 0 : (endY - firstY + stepY - 1) / stepY; }
};

NoiseGrid makeNoiseGrid (juce::Rectangle<float> area, juce::Rectangle<int> clip, int stepX, int stepY, int reachX, int reachY);

// How far a fine-noise dot and a texture streak extend from their grid point, rounded up.
constexpr int fineNoiseReach = 2;
constexpr int streakReachX = 9;
constexpr int streakReachY = 2;
} // namespace vantrel
