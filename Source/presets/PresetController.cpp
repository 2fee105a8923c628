#include "presets/PresetController.h"

#include "presets/FactoryPresets.h"
#include "presets/PresetFile.h"
#include "presets/PresetLibrary.h"

#include "PluginProcessor.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

namespace
{
std::vector<juce::RangedAudioParameter*> rangedParameters (juce::AudioProcessor& processor)
{
    std::vector<juce::RangedAudioParameter*> result;

    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            result.push_back (ranged);

    return result;
}

// A window of its own on the desktop drawn at a scale over the desktop's, as the framework's
// dialog windows are; a plug-in's window is scaled inside it, so the desktop's scale alone would
// draw the dialog smaller (or larger) than the window it belongs to.
template <typename Window>
class ScaledWindow final : public Window
{
public:
    template <typename... Arguments>
    explicit ScaledWindow (float scaleToUse, Arguments&&... arguments)
        : Window (std::forward<Arguments> (arguments)...)
        , scale (scaleToUse)
    {
    }

    float getDesktopScaleFactor() const override { return scale * juce::Desktop::getInstance().getGlobalScaleFactor(); }

private:
    const float scale;
};

// The save dialog's size in scene units: narrower than the window, as tall as the framework's.
constexpr int saveDialogWidth = 520;
constexpr int saveDialogHeight = 500;
} // namespace

// The framework's file browser in its dialog box; the browser must outlive the box.
struct PresetController::SaveDialog
{
    SaveDialog (const juce::File& proposed, juce::LookAndFeel& lookAndFeel, float scale)
        : browser (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles, proposed, &filter, nullptr)
        // The box's own overwrite warning would see the name as typed, before ".v" is added; the
        // question is asked after it closes, for the file that will really be written.
        , box (scale, "Save Preset", juce::String(), browser, false,
               lookAndFeel.findColour (juce::AlertWindow::backgroundColourId))
    {
        box.setLookAndFeel (&lookAndFeel);
    }

    ~SaveDialog()
    {
        box.exitModalState (0);
        box.setLookAndFeel (nullptr);
    }

    juce::WildcardFileFilter filter { "*.v", juce::String(), juce::String() };
    juce::FileBrowserComponent browser;
    ScaledWindow<juce::FileChooserDialogBox> box;
};

PresetController::PresetController (VantrelSAudioProcessor& processorToUse, const juce::File& presetFolder,
                                    juce::Component& windowToUse, juce::TextButton& button, juce::LookAndFeel& lookAndFeelToUse)
    : window (windowToUse)
    , presetButton (button)
    , lookAndFeel (lookAndFeelToUse)
    // Reading the library also restores the preset the host project was last using.
    , library (std::make_unique<vantrel::presets::PresetLibrary> (processorToUse, presetFolder))
    , parameters (rangedParameters (processorToUse))
{
    // In the user's own folder the factory presets are written once, the first time it is used;
    // a window tried out on a folder of its own leaves them out.
    if (presetFolder == vantrel::presets::PresetLibrary::getUserPresetFolder())
        library->addPresetFiles (vantrel::presets::installFactoryPresetsOnFirstRun (presetFolder));

    presetButton.onClick = [this] { togglePresetMenu(); };
    window.addMouseListener (&outsidePressListener, true);
    readPresetSettings();
    updateButtonText();

    // The window's knobs exist by now; each follows its parameter on the message thread.
    for (auto* child : window.getChildren())
    {
        if (auto* knob = dynamic_cast<juce::Slider*> (child))
        {
            knob->addListener (this);
            watchedKnobs.emplace_back (knob);
        }
    }
}

PresetController::~PresetController()
{
    if (! tearingDown)
        shutDown();
}

void PresetController::shutDown()
{
    tearingDown = true;
    window.removeMouseListener (&outsidePressListener);

    for (auto& knob : watchedKnobs)
        if (knob != nullptr)
            knob->removeListener (this);

    watchedKnobs.clear();
    closeTransientWindows();
    presetButton.onClick = nullptr;
}

//==============================================================================
void PresetController::togglePresetMenu()
{
    if (menu.isVisible())
    {
        hideMenu();
        return;
    }

    std::vector<PresetMenuComponent::Item> rows;
    rows.push_back ({ vantrel::presets::defaultPresetName, true, library->isCurrentPreset ({}), false,
                      [this] { loadDefaultPresetFromMenu(); } });

    for (const auto& entry : library->getPresetEntries())
    {
        if (entry.isBuiltInDefault)
            continue;

        rows.push_back ({ entry.name, true, library->isCurrentPreset (entry.file), false,
                          [this, file = entry.file] { loadPresetFromMenu (file); } });
    }

    rows.push_back ({ {}, false, false, true, {} });
    rows.push_back ({ "Save as Preset...", true, false, false, [this] { savePresetAs(); } });

    // Only a file that really is one of our presets may be deleted: the current path comes from
    // the host project, which could name any file.
    rows.push_back ({ "Delete Preset", library->canDeleteCurrentPreset(), false, false, [this] { showDeletePrompt(); } });

    menu.setItems (std::move (rows));
    updateButtonText();

    // The window sizes the menu to its rows as it lays itself out.
    window.resized();
    menu.setVisible (true);
    menu.toFront (false);
}

void PresetController::hideMenu() { menu.setVisible (false); }

void PresetController::windowClicked (juce::Point<int> scenePosition)
{
    if (deletePrompt.isVisible() || ! menu.isVisible())
        return;

    // The button's own click toggles the menu; a click inside the menu is the menu's.
    if (presetButton.getBounds().contains (scenePosition) || menu.getBounds().contains (scenePosition))
        return;

    menu.setVisible (false);
}

void PresetController::OutsidePressListener::mouseDown (const juce::MouseEvent& event)
{
    auto& c = controller;
    auto* pressed = event.eventComponent;

    if (! c.menu.isVisible() || c.deletePrompt.isVisible() || pressed == nullptr)
        return;

    // The button's own click toggles the menu; a press inside the menu is the menu's.
    for (const juce::Component* own :
         { static_cast<juce::Component*> (&c.menu), static_cast<juce::Component*> (&c.presetButton) })
        if (pressed == own || own->isParentOf (pressed))
            return;

    c.hideMenu();
}

bool PresetController::escapePressed()
{
    if (deletePrompt.isVisible())
    {
        if (deletePrompt.onCancel)
            deletePrompt.onCancel();
        else
            deletePrompt.setVisible (false);

        return true;
    }

    if (menu.isVisible())
    {
        hideMenu();
        return true;
    }

    return false;
}

void PresetController::takeSettingsAsPreset()
{
    presetValues.clear();

    for (auto* parameter : parameters)
        presetValues.push_back (parameter->getValue());
}

void PresetController::readPresetSettings()
{
    presetValues.clear();

    for (auto* parameter : parameters)
        presetValues.push_back (parameter->getDefaultValue());

    const auto& file = library->getCurrentPresetFile();

    if (file == juce::File())
        return;

    // The settings as loading the file would make them: a parameter the file leaves out takes its
    // default, and of two entries for one parameter the last counts. A file that cannot be read
    // any more counts as the settings of the moment: nothing to compare with.
    const auto preset = vantrel::presets::readPresetFile (file, VantrelSAudioProcessor::stateTypeName);

    if (! preset.succeeded())
    {
        takeSettingsAsPreset();
        return;
    }

    std::unordered_map<juce::String, float> stored;

    for (const auto* child : preset.state->getChildIterator())
        if (child->hasAttribute ("id") && child->hasAttribute ("value"))
            stored[child->getStringAttribute ("id")] = static_cast<float> (child->getDoubleAttribute ("value"));

    for (size_t i = 0; i < parameters.size(); ++i)
        if (const auto found = stored.find (parameters[i]->getParameterID()); found != stored.end())
            presetValues[i] =
                parameters[i]->convertTo0to1 (parameters[i]->getNormalisableRange().snapToLegalValue (found->second));
}

bool PresetController::settingsDifferFromPreset() const
{
    if (parameters.size() != presetValues.size())
        return false;

    // Well below a step of any control, above what a value's text in a file rounds away.
    for (size_t i = 0; i < parameters.size(); ++i)
        if (std::abs (parameters[i]->getValue() - presetValues[i]) > 1.0e-5f)
            return true;

    return false;
}

float PresetController::getDialogScale() const
{
    // The window itself is not transformed: its scene is, through the transforms of its children,
    // the button among them.
    return juce::Component::getApproximateScaleFactorForComponent (&presetButton);
}

void PresetController::updateButtonText()
{
    const auto text = library->getPresetButtonText() + (settingsDifferFromPreset() ? "*" : "");

    if (presetButton.getButtonText() != text)
        presetButton.setButtonText (text);
}

//==============================================================================
void PresetController::loadDefaultPresetFromMenu()
{
    // Hidden first: the rows (and this action with them) belong to the menu.
    hideMenu();
    library->loadDefaultPreset();
    takeSettingsAsPreset();
    updateButtonText();
}

void PresetController::loadPresetFromMenu (const juce::File& presetFile)
{
    hideMenu();

    // A file that is gone or no preset of ours changes nothing.
    if (library->loadPreset (presetFile))
        takeSettingsAsPreset();

    updateButtonText();
}

void PresetController::savePresetAs()
{
    hideMenu();

    // Replacing the dialog closes one that is still open: there is only ever one.
    saveDialog = std::make_unique<SaveDialog> (library->getProposedSaveFile(), lookAndFeel, getDialogScale());
    auto& box = saveDialog->box;
    box.centreAroundComponent (&window, saveDialogWidth, saveDialogHeight);

    // The dialog may answer after the window has closed, while it is closing, or after it has
    // been replaced; the controller owns it, so the framework must not delete it.
    box.enterModalState (
        true,
        juce::ModalCallbackFunction::create (
            [safeThis = juce::WeakReference<PresetController> (this),
             safeBox = juce::Component::SafePointer<juce::Component> (&box)] (int result)
            {
                auto* controller = safeThis.get();

                if (controller == nullptr || controller->ignoresAnswers() || safeBox == nullptr
                    || controller->saveDialog == nullptr || &controller->saveDialog->box != safeBox.getComponent())
                    return;

                const auto chosen = result != 0 ? controller->saveDialog->browser.getSelectedFile (0) : juce::File();
                controller->saveDialog.reset();

                if (chosen.getFullPathName().isNotEmpty())
                    controller->saveChosenFile (chosen);
            }),
        false);
}

void PresetController::saveChosenFile (const juce::File& chosen)
{
    const auto target = vantrel::presets::withPresetExtension (chosen);
    const auto name = target.getFileNameWithoutExtension();

    const auto save = [this, target]
    {
        if (library->savePresetToFile (target, true))
            takeSettingsAsPreset();

        updateButtonText();
    };

    // The built-in entry's name stays its own: the user is asked for another.
    if (! vantrel::presets::PresetLibrary::isNameAllowedForUserPreset (name))
    {
        showWarning ("Name Not Available",
                     "'" + name.trim() + "' is the name of the built-in preset.\nPlease choose another name.",
                     [this] { savePresetAs(); });
        return;
    }

    if (! target.exists())
    {
        save();
        return;
    }

    showAlert ("Replace Preset", "'" + target.getFileName() + "' already exists.\nDo you want to replace it?",
               juce::MessageBoxIconType::WarningIcon, { { "Replace", 1 }, { "Cancel", 0 } },
               [save] (int result)
               {
                   if (result == 1)
                       save();
               });
}

void PresetController::showDeletePrompt()
{
    hideMenu();

    if (! library->canDeleteCurrentPreset())
        return;

    const auto file = library->getCurrentPresetFile();
    const auto name = library->getCurrentPresetName();

    deletePrompt.titleLabel.setText ("Delete Preset", juce::dontSendNotification);
    deletePrompt.messageLabel.setText ("Delete '" + name + "'?\nThis action cannot be undone.", juce::dontSendNotification);
    deletePrompt.onConfirm = [this, file] { confirmDeletion (file); };
    deletePrompt.onCancel = [this] { deletePrompt.setVisible (false); };

    deletePrompt.setVisible (true);
    deletePrompt.toFront (true);
}

void PresetController::confirmDeletion (const juce::File& presetFile)
{
    deletePrompt.setVisible (false);

    // The library refuses anything that is not (any more) one of our presets; the list and the
    // current preset then stay as they are.
    if (! library->deletePreset (presetFile))
    {
        showWarning ("Delete Failed", "The preset could not be deleted.");
        return;
    }

    // The built-in default is current now, with its settings.
    takeSettingsAsPreset();

    updateButtonText();
}

void PresetController::showWarning (const juce::String& title, const juce::String& message, std::function<void()> afterwards)
{
    showAlert (title, message, juce::MessageBoxIconType::WarningIcon, { { "OK", 1 } },
               [afterwards = std::move (afterwards)] (int)
               {
                   if (afterwards)
                       afterwards();
               });
}

void PresetController::showAlert (const juce::String& title, const juce::String& message, juce::MessageBoxIconType icon,
                                  const std::vector<std::pair<juce::String, int>>& buttons, std::function<void (int)> onResult)
{
    auto alert = std::make_unique<ScaledWindow<juce::AlertWindow>> (getDialogScale(), title, message, icon, &window);
    alert->setLookAndFeel (&lookAndFeel);

    for (size_t i = 0; i < buttons.size(); ++i)
        alert->addButton (buttons[i].first, buttons[i].second,
                          i == 0 ? juce::KeyPress (juce::KeyPress::returnKey)
                                 : (i + 1 == buttons.size() ? juce::KeyPress (juce::KeyPress::escapeKey) : juce::KeyPress()));

    auto* shown = alert.get();
    alertWindows.push_back (std::move (alert));

    // The controller owns the alert, so the framework must not delete it; the callback may come
    // after the window has gone.
    shown->enterModalState (
        true,
        juce::ModalCallbackFunction::create (
            [safeThis = juce::WeakReference<PresetController> (this),
             safeAlert = juce::Component::SafePointer<juce::AlertWindow> (shown), onResult = std::move (onResult)] (int result)
            {
                auto* controller = safeThis.get();

                if (controller == nullptr || safeAlert == nullptr || controller->ignoresAnswers())
                    return;

                auto& alerts = controller->alertWindows;
                const auto found = std::find_if (alerts.begin(), alerts.end(),
                                                 [&] (const auto& w) { return w.get() == safeAlert.getComponent(); });

                if (found != alerts.end())
                {
                    (*found)->setLookAndFeel (nullptr);
                    alerts.erase (found);
                }

                if (onResult)
                    onResult (result);
            }),
        false);
}

//==============================================================================
void PresetController::closeTransientWindows()
{
    if (closingTransientWindows)
        return;

    const juce::ScopedValueSetter<bool> closing (closingTransientWindows, true);

    menu.setVisible (false);
    deletePrompt.setVisible (false);
    menu.clearItems();
    deletePrompt.onConfirm = nullptr;
    deletePrompt.onCancel = nullptr;

    // Destroying the dialog closes it.
    saveDialog.reset();

    for (auto& warning : alertWindows)
    {
        warning->setLookAndFeel (nullptr);
        warning->exitModalState (0);
    }

    while (! alertWindows.empty())
        alertWindows.pop_back();
}
