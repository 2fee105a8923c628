#pragma once

#include "editor/SharedSpectrumAnalyserModel.h"
#include "lookandfeel/CachedLayer.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <utility>
#include <vector>

class VantrelSAudioProcessor;

// What the equaliser and filter displays share: a framed plot on the analyser's logarithmic
// frequency axis, with a grid behind it, the shared analyser's spectrum in it and a sheet of glass
// over it; and handles that light up under the mouse and are dragged, each drag inside one host
// change gesture of the parameters its handle sets. A drag keeps the offset between the pointer
// and the handle that the press found, so a press alone changes nothing and a drag along one axis
// changes only that axis's parameter; a double click on a handle sets its parameters to their
// defaults, as a double click on a knob does. Every move over a handle, press, drag and release
// keeps the analyser at its fast pace.
//
// The frame, the grid and the glass never change with the display's contents, so each is painted
// once per size, device scale and place in the scene and blitted afterwards.
//
// Message thread only. The analyser model belongs to the editor, which keeps it alive for as long
// as this display exists.
class PlotDisplayComponent : public juce::Component
{
public:
    ~PlotDisplayComponent() override;

    void mouseMove (const juce::MouseEvent&) final;
    void mouseExit (const juce::MouseEvent&) final;
    void mouseDown (const juce::MouseEvent&) final;
    void mouseDrag (const juce::MouseEvent&) final;
    void mouseUp (const juce::MouseEvent&) final;
    void mouseDoubleClick (const juce::MouseEvent&) final;
    void visibilityChanged() final;
    void paint (juce::Graphics&) final;

    // The plot area: the local bounds less the frame, 8 units at the sides and 7 at top and bottom.
    juce::Rectangle<float> getPlotArea() const;

    SharedSpectrumAnalyserModel* getAnalyserModel() const noexcept { return analyser; }

    // Where each handle's label is drawn, in handle order.
    std::vector<juce::Rectangle<float>> getHandleLabelBounds() const;

    // A label beside a handle: where its display writes it, and the handle's other side, where it
    // may go instead.
    struct LabelRequest
    {
        juce::Point<float> handle;
        juce::Rectangle<float> preferred; // above the handle, on the side the display writes it
        juce::Rectangle<float> flipped;   // above the handle, on its other side
    };

    // Places the labels in order: each where it is written, unless it would be cut by the plot's
    // edge (it may reach less than a unit past it), garble a label placed before it or cover a
    // handle; then flipped sideways, below its handle, or both, whichever stays in the plot,
    // covers no label placed before it and as little of the handles as can be. Labels that cannot
    // avoid each other overlap least.
    static std::vector<juce::Rectangle<float>> placeLabels (juce::Rectangle<float> plotArea,
                                                            const std::vector<LabelRequest>& requests);

    // How far from its centre a handle can be grabbed.
    static constexpr float handleHitRadius = 12.0f;

    // How close a dragged point must stay to a handle's place along an axis for that axis's
    // parameter to count as untouched: well below a unit, above the rounding of offsets.
    static constexpr float samePlaceTolerance = 0.01f;

    // The grid: a line per frequency, brighter for the major ones, and a line per level (dB), the
    // 0 dB line brightest.
    struct Grid
    {
        std::vector<std::pair<float, bool>> frequencies; // with whether the line is a major one
        std::vector<float> levelsDb;
    };

protected:
    static constexpr float plotInsetX = 8.0f;
    static constexpr float plotInsetY = 7.0f;

    // `rangeDb`: the plot runs from +rangeDb at the top to -rangeDb at the bottom.
    PlotDisplayComponent (VantrelSAudioProcessor&, SharedSpectrumAnalyserModel*, float rangeDb, Grid);

    // Where a level (dB) lies in the plot.
    float levelToY (float levelDb, juce::Rectangle<float> plotArea) const noexcept;

    // The analyser's levels, one point each, drawn as a smooth line over a filled area.
    using SpectrumPoints = std::array<juce::Point<float>, SharedSpectrumAnalyserModel::numDisplayLevels>;

    // The analyser's level `index` (dB), or its floor without an analyser.
    float getSpectrumLevelDb (int index) const noexcept;

    // Where a spectrum level (dB, limited to the analyser's floor...0 dB) lies in the plot.
    static float spectrumLevelToY (float levelDb, juce::Rectangle<float> plotArea) noexcept;

    void drawSpectrum (juce::Graphics&, juce::Rectangle<float> plotArea, const SpectrumPoints&, float lineThickness) const;

    // The handle under the mouse, and the one being dragged; -1 for none.
    int getHoveredHandle() const noexcept { return hoveredHandle; }
    int getDraggedHandle() const noexcept { return draggedHandle; }

    // A parameter's value in its own unit; 0 for a missing parameter.
    static float plainValueOf (const juce::RangedAudioParameter*);

    // A handle's label, 12 units high with its top 16 units above the handle's centre, starting 7
    // units right of the centre, or 31 left of it (room for three capitals and a gap).
    static LabelRequest labelBeside (juce::Point<float> handle, const juce::String& text, bool writtenOnTheLeft);

    // Writes a label at its place, as labels have always been written there.
    static void drawHandleLabel (juce::Graphics&, const juce::String& text, juce::Rectangle<float> place);

    VantrelSAudioProcessor& processor;
    SharedSpectrumAnalyserModel* const analyser; // not owned
    const juce::NormalisableRange<float> frequencyAxis;

private:
    // Where the grid line of a frequency lies in the plot.
    virtual float frequencyToX (float frequency, juce::Rectangle<float> plotArea) const = 0;

    // The handle under a point, -1 for none; where handles overlap, the display picks one.
    virtual int findHandleAt (juce::Point<float>) const = 0;

    // The parameters a handle sets (null where it sets fewer), in the order their gestures begin and end.
    virtual std::array<juce::RangedAudioParameter*, 2> getHandleParameters (int handle) const = 0;

    // Where a handle sits now.
    virtual juce::Point<float> getHandlePoint (int handle) const = 0;

    // Each handle's label, in handle order.
    virtual std::vector<LabelRequest> getLabelRequests() const = 0;

    // Moves the handle being dragged to a point, writing its parameters; a parameter whose axis the
    // point leaves where the handle is keeps its value exactly.
    virtual void dragHandleTo (int handle, juce::Point<float>) = 0;

    // Everything in the plot between the grid and the glass, clipped to the plot.
    virtual void paintPlot (juce::Graphics&, juce::Rectangle<float> plotArea, float deviceScale) const = 0;

    void drawFrameAndGrid (juce::Graphics&) const;
    void notifyInteraction();

    const float plotRangeDb;
    const Grid grid;

    struct GlassKey
    {
        vantrel::LayerResolution resolution;
        juce::Point<float> sceneOrigin; // the glass's shade spans the whole scene

        bool operator== (const GlassKey&) const noexcept;
    };

    vantrel::CachedLayer<vantrel::LayerResolution> frameAndGrid;
    vantrel::CachedLayer<GlassKey> glass;

    int hoveredHandle = -1;
    int draggedHandle = -1;
    juce::Point<float> grabOffset; // from the pointer to the dragged handle, as the press found it

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlotDisplayComponent)
};
