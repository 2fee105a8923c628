#pragma once

#include "presets/PresetDeleteConfirmComponent.h"
#include "presets/PresetMenuComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class VantrelSAudioProcessor;

namespace juce
{
class RangedAudioParameter;
}

namespace vantrel::presets
{
class PresetLibrary;
}

// The window's preset workflow. The preset button shows the current preset and opens the menu
// under it: the built-in default, the known presets (the current one ticked), "Save as Preset..."
// (a save dialog, starting in the preset folder) and "Delete Preset", behind the delete prompt. A
// save that would replace a file asks first, naming the file that will really be written (".v"
// added); the built-in default's name is refused, and the dialog asked again. A failed deletion
// is reported in a warning.
//
// While the settings differ from the current preset's (the built-in default's, or those the file
// holds), the button shows the preset's name with a trailing "*". The mark is checked whenever a
// knob of the window changes (the knobs follow their parameters, also when a value is typed or a
// host automates it) and after every press and release in the window; loading or saving a preset
// takes the settings as the preset's again. The preset list and the current
// preset live in the library, read when the window opens.
//
// The save dialog (the framework's file browser in its dialog box, not the system's dialog) and
// the warnings are windows of their own, drawn by the window's look and feel at the window's
// scale, and centred over the window.
//
// The window owns the controller, adds its menu and prompt as hidden children and lays them out.
// The save dialog and the warnings may answer after the window has gone, or while it closes its
// transient windows; their answers then change nothing.
//
// Message thread only, like every member here.
class PresetController : private juce::Slider::Listener
{
public:
    // The dialog and the warnings are centred over `window`, which is laid out again when the
    // menu's rows change; the button belongs to the window; the dialog and the warnings are drawn
    // by `lookAndFeel`.
    PresetController (VantrelSAudioProcessor&, const juce::File& presetFolder, juce::Component& window,
                      juce::TextButton& presetButton, juce::LookAndFeel& lookAndFeel);
    ~PresetController();

    PresetMenuComponent& getMenu() noexcept { return menu; }

    // Whether the settings differ from the current preset's.
    bool settingsDifferFromPreset() const;
    PresetDeleteConfirmComponent& getDeletePrompt() noexcept { return deletePrompt; }

    // Opens the menu with fresh rows, or closes it when it is open.
    void togglePresetMenu();

    // A click on the window's bare background, at a position in scene units: anywhere but on the
    // menu or its button it closes the menu. While the delete prompt shows, the click is the
    // prompt's. Presses on the window's controls close the menu as well.
    void windowClicked (juce::Point<int> scenePosition);

    // Escape: the delete prompt cancels, else the menu closes. False when neither shows.
    bool escapePressed();

    // Closes the menu, the delete prompt, the save dialog and any warning. Safe to re-enter (a
    // closing window may call back); the inner call does nothing.
    void closeTransientWindows();

    bool isSaveDialogOpen() const noexcept { return saveDialog != nullptr; }

    // Closes everything for good, as the window goes: later answers of a dialog or warning change
    // nothing, and the button no longer opens the menu.
    void shutDown();

private:
    // A press anywhere in the window but on the menu, its button or the delete prompt closes the
    // menu: the knobs and other controls take the press as well.
    struct OutsidePressListener final : juce::MouseListener
    {
        explicit OutsidePressListener (PresetController& c)
            : controller (c)
        {
        }

        void mouseDown (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override { controller.updateButtonText(); }
        void mouseDoubleClick (const juce::MouseEvent&) override { controller.updateButtonText(); }

        PresetController& controller;
    };

    void hideMenu();
    void loadPresetFromMenu (const juce::File& presetFile);
    void loadDefaultPresetFromMenu();
    void savePresetAs();
    void showDeletePrompt();
    void confirmDeletion (const juce::File& presetFile);
    void saveChosenFile (const juce::File& chosen);
    void showWarning (const juce::String& title, const juce::String& message, std::function<void()> afterwards = {});

    // A metal alert with the given buttons (text and result, the first on Return, the last on
    // Escape); `onResult` gets the result of the button pressed, unless the answer is ignored.
    void showAlert (const juce::String& title, const juce::String& message, juce::MessageBoxIconType,
                    const std::vector<std::pair<juce::String, int>>& buttons, std::function<void (int)> onResult);
    void updateButtonText();

    // The scale the dialog and the warnings are drawn at, over the desktop's: the scene's, as the
    // window's controls are drawn.
    float getDialogScale() const;

    void sliderValueChanged (juce::Slider*) override { updateButtonText(); }

    // Takes the settings of the moment as the current preset's, after a load or a save.
    void takeSettingsAsPreset();

    // Reads the current preset's settings from its file, as the window opens: the host project may
    // hold settings changed since.
    void readPresetSettings();

    // An answer of the save dialog or a warning that comes now must change nothing.
    bool ignoresAnswers() const noexcept { return closingTransientWindows || tearingDown; }

    juce::Component& window;
    juce::TextButton& presetButton;
    juce::LookAndFeel& lookAndFeel;

    std::unique_ptr<vantrel::presets::PresetLibrary> library;
    PresetMenuComponent menu;
    PresetDeleteConfirmComponent deletePrompt;
    struct SaveDialog;
    std::unique_ptr<SaveDialog> saveDialog;
    std::vector<std::unique_ptr<juce::AlertWindow>> alertWindows;
    OutsidePressListener outsidePressListener { *this };
    const std::vector<juce::RangedAudioParameter*> parameters; // the processor's, in its order
    std::vector<float> presetValues;                           // normalised, one per parameter
    std::vector<juce::Component::SafePointer<juce::Slider>> watchedKnobs;

    bool closingTransientWindows = false; // only while closeTransientWindows runs
    bool tearingDown = false;             // set by shutDown, never cleared

    JUCE_DECLARE_WEAK_REFERENCEABLE (PresetController)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetController)
};
