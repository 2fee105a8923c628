#pragma once

#include "lookandfeel/CachedLayer.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The brushed-metal look of the plug-in's window: knobs, buttons, labels and value boxes, and the
// framework's popup menus, alert windows and file browser, which also take the window's colours
// from here. Everything is painted from the palette and surface painters of SurfacePainters.h.
//
// Knobs are drawn from two caches owned here: the static layers of each knob (keyed by geometry,
// device scale, scene position and thumb colour) and the grain textures shared by knobs of one size.
// Message thread only; the caches have no locking.
class VantrelLookAndFeel : public juce::LookAndFeel_V4
{
public:
    VantrelLookAndFeel();
    ~VantrelLookAndFeel() override;

    //==============================================================================
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;

    // What a text button of the given width shows of its text: the whole text while it fits at
    // no less than 11 units (the text shrinks that far), else its beginning and an ellipsis at
    // that size, a trailing "*" (the modified mark) kept after the ellipsis.
    static juce::String getShownButtonText (const juce::String& text, int buttonWidth);

    //==============================================================================
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea, juce::TextLayout&) override;
    juce::Array<int> getWidthsForTextButtons (juce::AlertWindow&, const juce::Array<juce::TextButton*>&) override;
    int getAlertWindowButtonHeight() override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    juce::AttributedString createFileChooserHeaderText (const juce::String& title, const juce::String& instructions) override;
    void drawFileBrowserRow (juce::Graphics&, int width, int height, const juce::File& file, const juce::String& filename,
                             juce::Image* icon, const juce::String& fileSizeDescription, const juce::String& fileTimeDescription,
                             bool isDirectory, bool isItemSelected, int itemIndex,
                             juce::DirectoryContentsDisplayComponent&) override;
    juce::Button* createFileBrowserGoUpButton() override;
    void layoutFileBrowserComponent (juce::FileBrowserComponent&, juce::DirectoryContentsDisplayComponent*,
                                     juce::FilePreviewComponent*, juce::ComboBox* currentPathBox, juce::TextEditor* filenameBox,
                                     juce::Button* goUpButton) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* itemTextColour) override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight, int& idealWidth,
                                    int& idealHeight) override;

    //==============================================================================
    void drawLabel (juce::Graphics&, juce::Label&) override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float rotaryStartAngle,
                           float rotaryEndAngle, juce::Slider&) override;

    juce::Label* createSliderTextBox (juce::Slider&) override;

    //==============================================================================
    // drawRotarySlider and drawLabel ask the mouse whether the pointer is over the knob. These take
    // the answer as an argument instead, so that offscreen renders (the gallery, tests) can show the
    // hover look without a real pointer.
    void drawRotarySliderWithHover (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float rotaryStartAngle,
                                    float rotaryEndAngle, juce::Slider&, bool mouseOverOrDragging);

    // For a value box, `valueBoxHovered` stands for its slider being under the mouse.
    void drawLabelWithHover (juce::Graphics&, juce::Label&, bool valueBoxHovered);

    // How the knob caches have been used since construction.
    struct CacheStatistics
    {
        int baseHits = 0, baseMisses = 0, baseEntries = 0;
        int textureHits = 0, textureMisses = 0, textureEntries = 0;
    };

    CacheStatistics getCacheStatistics() const noexcept;

    static constexpr int baseCacheSize = 64;
    static constexpr int textureCacheSize = 32;

private:
    // Everything the static layers of one knob depend on.
    struct KnobBaseKey
    {
        int componentWidth = 0, componentHeight = 0;
        int x = 0, y = 0, width = 0, height = 0;
        int scaleKey = 0;
        int originXKey = 0, originYKey = 0;
        juce::uint32 thumbColour = 0;

        bool operator== (const KnobBaseKey& other) const noexcept;
    };

    // A grain texture; independent of position, so knobs of one size share it.
    struct KnobTextureKey
    {
        vantrel::LayerResolution resolution;
        int seed = 0;
        int strengthKey = 0;

        bool operator== (const KnobTextureKey& other) const noexcept;
    };

    struct KnobGeometry;

    static void paintKnobBase (juce::Graphics&, const KnobGeometry&);
    void drawRotatingTexture (juce::Graphics&, const KnobGeometry&, juce::Rectangle<float> area, float strength, int seed,
                              float angle);

    vantrel::CachedLayerSet<KnobBaseKey, baseCacheSize> baseLayers;
    vantrel::CachedLayerSet<KnobTextureKey, textureCacheSize> textureLayers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantrelLookAndFeel)
};
