#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// The static layers of the editor's face, drawn in scene units with the scene origin at (0, 0):
// the brushed-metal face, the header plate with the product title, the five titled section
// panels, and the faint light-and-shade overlay laid over everything. The editor renders each
// layer once into an image per scale and size and blits it afterwards.
namespace vantrel::editor_chrome
{
inline constexpr int numSections = 5;

// In the order the sections run down the window.
inline constexpr std::array<const char*, numSections> sectionTitles { "INPUT", "EQUALIZER", "DYNAMICS", "FILTERS", "OUTPUT" };

// Face, header and section panels; `sections` in the order of sectionTitles.
void drawBackground (juce::Graphics& g, const std::array<juce::Rectangle<int>, numSections>& sections);

// One section panel with its title strip.
void drawSection (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& title);

// The accent of a section, from the words of its title.
juce::Colour sectionAccent (const juce::String& title);

// A barely visible sheen at the upper left and a shade toward the lower right, over the children.
void drawOverlay (juce::Graphics& g);
} // namespace vantrel::editor_chrome
