#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The maker's name in the header: stamped text that lights up under the mouse. The editor decides
// what a click does (it opens the maker's web page).
class BrandLinkButton final : public juce::Button
{
public:
    BrandLinkButton();
    ~BrandLinkButton() override;

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrandLinkButton)
};
