#include "editor/MeterFace.h"

#include "editor/PhotorealLedStrip.h"
#include "lookandfeel/PainterHelpers.h"
#include "lookandfeel/Palette.h"
#include "lookandfeel/SurfacePainters.h"

namespace vantrel::meter_face
{
void paint (juce::Graphics& g, const juce::Component& meter, const juce::String& caption, const StripStyle& style, float litUnits,
            float holdUnits)
{
    const auto width = meter.getWidth();
    const auto height = meter.getHeight();
    const auto captionHeight = juce::jmin (height, 13);
    const auto wellHeight = static_cast<float> (juce::jmax (height - captionHeight - 2, 0));
    const auto w = static_cast<float> (width);

    drawMetalInset (g, { 0.0f, 1.0f, w, wellHeight }, 5.0f, &meter);

    drawPhotorealLedStrip (
        g, &meter,
        { style.left, style.top, juce::jmax (w - style.widthInset, 0.0f), juce::jmax (wellHeight - style.heightInset, 0.0f) },
        litUnits, holdUnits, style.seed, style.gap, style.maxLedHeight);

    drawEmbossedText (g, caption, { 0, height - captionHeight, width, captionHeight },
                      painter_helpers::sansSerif (9.5f, juce::Font::bold), juce::Justification::centred, textColour);
}
} // namespace vantrel::meter_face
