/*
 * Tests for the editor's preset menu, its button, the delete prompt, the save dialog and the
 * warning alerts. Most tests use a PresetEditor fixture that writes preset files and a library XML
 * into a scratch folder, can store a current preset path in the processor's state the way a host
 * project would, and only then opens the editor, because the editor reads that state when it is
 * built. The tests then act through the components' mouse handlers or, in a desktop window,
 * through PeerInput. They check the button text, the menu rows as a single line from describeRows,
 * parameter values, the files on disk and the library text. Modal callbacks are flushed by hand
 * with deliverModalDismissals, and the save-dialog tests skip when the dialog is a desktop program
 * rather than the framework's own component.
 */
#include "EditorTestHelpers.h"
#include "ParameterIds.h"
#include "TestHelpers.h"
#include "lookandfeel/VantrelLookAndFeel.h"
#include "presets/PresetDeleteConfirmComponent.h"
#include "presets/PresetFile.h"
#include "presets/PresetLibrary.h"
#include "presets/PresetMenuComponent.h"

#include <gtest/gtest.h>

using namespace editor_helpers;
using namespace testing_helpers;

namespace
{
// An editor whose presets and library live in a scratch folder, with presets written by another
// processor so that this one's settings stay at their defaults until a preset is loaded.
struct PresetEditor
{
    // Declared first, so it exists before `folder` is derived from it and is destroyed last, after
    // the processor and editor that use its files.
    ScratchFolder scratch;
    // The presets folder handed to makeEditor; the constructor creates it so presets and the
    // library can be written before the editor opens.
    juce::File folder = scratch.file ("Presets");
    // The processor the editor is built on; its parameters keep their defaults until
    // storeCurrentPath or a loaded preset changes them.
    VantrelSAudioProcessor processor;
    // Null until open(); button, menu and prompt point into it and dangle once it is reset.
    std::unique_ptr<VantrelSAudioProcessorEditor> editor;

    // Creating the folder here lets writePreset and writeLibrary run before open().
    PresetEditor() { folder.createDirectory(); }

    // The reset runs in the destructor body, before any member is destroyed, so the editor goes
    // while its processor and folder still exist.
    ~PresetEditor() { editor.reset(); }

    // A separate processor carries the chosen gain, so the fixture's own processor is untouched;
    // the file is returned even when writing fails, and the failure is reported with the preset's
    // name.
    juce::File writePreset (const juce::String& name, float outputGain) const
    {
        VantrelSAudioProcessor other;
        setParameter (other, ParameterIds::outputGain, outputGain);
        const auto preset = folder.getChildFile (name + ".v");
        EXPECT_TRUE (vantrel::presets::writePresetFile (other.parameters, preset)) << name;
        return preset;
    }

    // Replaces PresetLibrary.xml with one PRESET element per file, in the given order, named after
    // the file without its extension; names and paths go in verbatim, so they must hold nothing
    // XML would need escaped.
    void writeLibrary (std::initializer_list<juce::File> presets) const
    {
        juce::String lines;

        for (const auto& preset : presets)
            lines << "  <PRESET name=\"" << preset.getFileNameWithoutExtension() << "\" path=\"" << preset.getFullPathName()
                  << "\"/>\n";

        folder.getChildFile ("PresetLibrary.xml")
            .replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DUNMARLE_PRESET_LIBRARY>\n" + lines
                              + "</DUNMARLE_PRESET_LIBRARY>\n");
    }

    // The current preset as a host project stores it: its path, and its settings when the path
    // names a preset, as they were when the project was saved.
    void storeCurrentPath (const juce::String& path)
    {
        // Only an absolute path is read; a relative or empty path skips straight to storing the
        // property. A file that fails to read as a preset leaves the settings as they are.
        if (juce::File::isAbsolutePath (path))
            if (const auto preset = vantrel::presets::readPresetFile (path, VantrelSAudioProcessor::stateTypeName);
                preset.succeeded())
                vantrel::presets::applyPresetState (processor.parameters, *preset.state);

        // Stored even when the path names no preset, which is what the hostile-path tests rely on:
        // the editor must reject it itself.
        processor.parameters.state.setProperty ("currentPresetPath", path, nullptr);
    }

    // Opens the window as the host would, after the state has been restored.
    void open (vantrel::editor_geometry::DisplayList displays = {})
    {
        // Empty displays are passed through as given; the three lookups use the components' IDs
        // and are refreshed each time the editor is rebuilt.
        editor = makeEditor (processor, std::move (displays), folder);
        button = findChild<juce::TextButton> (*editor, "presetButton");
        menu = findChild<PresetMenuComponent> (*editor, "presetMenu");
        prompt = findChild<PresetDeleteConfirmComponent> (*editor, "deleteConfirm");
        // A failed ASSERT here returns only from open(), not from the calling test.
        ASSERT_TRUE (button != nullptr && menu != nullptr && prompt != nullptr);
    }

    void openMenu()
    {
        // Presses the button only while the menu is hidden, so calling this with the menu already
        // open leaves it open.
        if (! menu->isVisible())
            button->onClick();

        ASSERT_TRUE (menu->isVisible());
    }

    // The middle of a row, from the menu's row geometry: 5 units of padding, rows of 28 and
    // separators of 8.
    juce::Point<float> rowCentre (const juce::String& text) const
    {
        // Assumes the menu is scrolled to its top. Example: for Default, Alpha, separator, Save as
        // Preset..., Delete Preset, the Delete row spans 97 to 125, so its centre is
        // 5+28+28+8+28+14 = 111.
        auto y = 5.0f;

        for (const auto& row : menu->getItems())
        {
            const auto height = row.isSeparator ? 8.0f : 28.0f;

            if (! row.isSeparator && row.text == text)
                return { static_cast<float> (menu->getWidth()) / 2.0f, y + height / 2.0f };

            y += height;
        }

        // On a missing row the failure is recorded and the menu's top-left corner is returned,
        // which lies in the padding.
        ADD_FAILURE() << "no row " << text;
        return {};
    }

    juce::Point<float> separatorCentre() const
    {
        // Counts 28 for every row before the first separator, then lands 4 into its 8-unit height;
        // with only Default above it, that gives 5+28+4 = 37.
        auto y = 5.0f;

        for (const auto& row : menu->getItems())
        {
            if (row.isSeparator)
                return { static_cast<float> (menu->getWidth()) / 2.0f, y + 4.0f };

            y += 28.0f;
        }

        ADD_FAILURE() << "no separator";
        return {};
    }

    void clickRowAt (juce::Point<float> position)
    {
        // The move comes first so the menu has a hovered row under the pointer when the release
        // arrives, as with a real pointer that hovers before clicking.
        menu->mouseMove (mouseEventAt (*menu, position, {}));
        menu->mouseUp (mouseEventAt (*menu, position));
    }

    void chooseRow (const juce::String& text)
    {
        // The menu is opened before rowCentre reads its items and width, so the position comes
        // from the menu as it is shown.
        openMenu();
        clickRowAt (rowCentre (text));
    }

    // The rows as one line: "*" marks a tick, "(off)" a disabled row, "---" a separator.
    juce::String describeRows() const
    {
        // Example: a fresh editor with one preset Alpha gives "Default* | Alpha | --- | Save as
        // Preset... | Delete Preset(off)".
        juce::StringArray rows;

        for (const auto& row : menu->getItems())
            rows.add (row.isSeparator ? juce::String ("---") : row.text + (row.ticked ? "*" : "") + (row.enabled ? "" : "(off)"));

        return rows.joinIntoString (" | ");
    }

    // Reads the library as it is on disk at the moment of the call; a missing file gives an empty
    // string.
    juce::String libraryText() const { return folder.getChildFile ("PresetLibrary.xml").loadFileAsString(); }

    // Owned by the editor and set by open(); null before that.
    juce::TextButton* button = nullptr;
    PresetMenuComponent* menu = nullptr;
    PresetDeleteConfirmComponent* prompt = nullptr;
};

float defaultOutputGain()
{
    // Taken from a fresh processor, so the comparison follows the parameter layout rather than a
    // fixed number.
    VantrelSAudioProcessor fresh;
    return getParameter (fresh, ParameterIds::outputGain);
}

// Runs the callbacks of dismissed modal windows now. The modal manager delivers them through its
// asynchronous update, and the tests run before the message loop does (a loop stopped once cannot
// run again in the same process); an update delivered now is the same call the loop would make.
void deliverModalDismissals()
{
    // AsyncUpdater is a private base of the manager; only a C-style cast reaches it.
    ((juce::AsyncUpdater*) juce::ModalComponentManager::getInstance())->handleUpdateNowIfNeeded();
}

// The manager's index 0 is the most recently shown modal component; the result is null when
// nothing is modal or when the top one is not an alert, such as a file chooser.
juce::AlertWindow* topAlertWindow()
{
    auto& modal = *juce::ModalComponentManager::getInstance();
    return modal.getNumModalComponents() > 0 ? dynamic_cast<juce::AlertWindow*> (modal.getModalComponent (0)) : nullptr;
}

juce::String alertMessageOf (juce::AlertWindow& window)
{
    // Returns the text of the first Label child, or an empty string when the alert has none.
    for (auto* child : window.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label->getText();

    return {};
}

//==============================================================================
struct RowsCase
{
    // Used by caseName to name each instantiated test.
    const char* name;
    std::vector<const char*> presets; // written and listed in the library, in this order
    const char* current;              // the stored current preset, or nullptr
    // In describeRows form.
    const char* expectedRows;
    const char* expectedButton;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo (const RowsCase& row, std::ostream* os) { printCaseName (row, os); }

class PresetMenuRows : public ::testing::TestWithParam<RowsCase>
{
};

TEST_P (PresetMenuRows, ListTheBuiltInEntryThePresetsAndTheCommands)
{
    // Each preset is written with a gain of 3.0, so a restored current preset also moves the
    // processor away from its defaults.
    const auto& c = GetParam();
    PresetEditor e;
    std::vector<juce::File> files;

    for (const auto* name : c.presets)
        files.push_back (e.writePreset (name, 3.0f));

    // A library is written only for exactly two presets; with one preset it is the stored current
    // path alone that brings the row into the menu, and with none there is no library file.
    if (files.size() == 2)
        e.writeLibrary ({ files[0], files[1] });

    // Storing the path also applies the preset's settings, so the restored preset shows without a
    // modified mark.
    if (c.current != nullptr)
        e.storeCurrentPath (e.folder.getChildFile (juce::String (c.current) + ".v").getFullPathName());

    e.open();
    EXPECT_EQ (e.button->getButtonText(), c.expectedButton);

    e.openMenu();
    EXPECT_EQ (e.describeRows(), c.expectedRows);
    // No row is hovered when the menu first opens.
    EXPECT_EQ (e.menu->getHoveredIndex(), -1);
}

// With the default current, Default is ticked and Delete is disabled, since the built-in entry
// cannot be deleted.
INSTANTIATE_TEST_SUITE_P (
    PresetMenu, PresetMenuRows,
    ::testing::Values (
        RowsCase { "OnlyTheBuiltInEntry", {}, nullptr, "Default* | --- | Save as Preset... | Delete Preset(off)", "Default" },
        RowsCase { "PresetsWithTheDefaultCurrent",
                   { "Alpha", "Beta" },
                   nullptr,
                   "Default* | Alpha | Beta | --- | Save as Preset... | Delete Preset(off)",
                   "Default" },
        RowsCase { "RestoredCurrentPresetIsTicked",
                   { "Alpha", "Beta" },
                   "Beta",
                   "Default | Alpha | Beta* | --- | Save as Preset... | Delete Preset",
                   "Beta" },
        // A current preset the library does not list yet is added under its file name.
        RowsCase { "CurrentPresetOutsideTheLibrary",
                   { "Gamma" },
                   "Gamma",
                   "Default | Gamma* | --- | Save as Preset... | Delete Preset",
                   "Gamma" }),
    caseName<RowsCase>);

//==============================================================================
TEST (PresetMenu, SeparatorAndDisabledRowsAreInert)
{
    PresetEditor e;
    e.open();
    e.openMenu();

    // The picture with nothing hovered, the baseline that every hover is compared with.
    const auto untouched = e.menu->createComponentSnapshot (e.menu->getLocalBounds());
    // Taken so the loop can check that clicking an inert row changes no parameter.
    const auto valuesBefore = allValues (e.processor);

    // Both positions come from the menu's geometry while it is scrolled to its top.
    for (const auto& [what, position] :
         { std::pair { "separator", e.separatorCentre() }, std::pair { "Delete Preset", e.rowCentre ("Delete Preset") } })
    {
        SCOPED_TRACE (what);

        // Hovering shows no highlight: the menu looks as it did before the mouse came.
        e.menu->mouseMove (mouseEventAt (*e.menu, position, {}));
        const auto hovered = e.menu->createComponentSnapshot (e.menu->getLocalBounds());

        // Compares every pixel and stops at the first difference, reporting its coordinates.
        for (int y = 0; y < untouched.getHeight(); ++y)
            for (int x = 0; x < untouched.getWidth(); ++x)
                ASSERT_EQ (hovered.getPixelAt (x, y), untouched.getPixelAt (x, y)) << x << ", " << y;

        // Clicking does nothing and leaves the menu open.
        e.menu->mouseUp (mouseEventAt (*e.menu, position));
        EXPECT_TRUE (e.menu->isVisible());
        EXPECT_FALSE (e.prompt->isVisible());
        EXPECT_EQ (allValues (e.processor), valuesBefore);
    }

    // Whereas an enabled row does light up.
    e.menu->mouseMove (mouseEventAt (*e.menu, e.rowCentre ("Save as Preset..."), {}));
    // Index 2 because the separator counts as an item: Default is 0, the separator 1, Save as
    // Preset... 2 and Delete Preset 3.
    EXPECT_EQ (e.menu->getHoveredIndex(), 2);
    const auto lit = e.menu->createComponentSnapshot (e.menu->getLocalBounds());
    bool anyPixelChanged = false;

    // Both loops stop as soon as one changed pixel is found.
    for (int y = 0; y < untouched.getHeight() && ! anyPixelChanged; ++y)
        for (int x = 0; x < untouched.getWidth() && ! anyPixelChanged; ++x)
            anyPixelChanged = lit.getPixelAt (x, y) != untouched.getPixelAt (x, y);

    EXPECT_TRUE (anyPixelChanged);

    // A point outside the menu, so leaving it must clear the highlight.
    e.menu->mouseExit (mouseEventAt (*e.menu, { -5.0f, -5.0f }, {}));
    EXPECT_EQ (e.menu->getHoveredIndex(), -1);
}

// The tick is an 8 x 8 square in the middle of the 14 units after a row's 12-unit indent; the rows
// start 8 units in and 5 down, each 28 tall.
TEST (PresetMenu, OnlyTheTickedRowShowsItsSquare)
{
    PresetEditor e;
    const auto alpha = e.writePreset ("Alpha", 4.5f);
    e.writeLibrary ({ alpha });
    e.open();
    e.openMenu();
    ASSERT_EQ (e.describeRows(), "Default* | Alpha | --- | Save as Preset... | Delete Preset(off)");

    const auto picture = e.menu->createComponentSnapshot (e.menu->getLocalBounds());
    const auto brightness = [&picture] (int x, int y) { return picture.getPixelAt (x, y).getBrightness(); };

    // The square's left edge is the 8-unit row inset plus the 12-unit indent plus 3, which centres
    // 8 in 14, giving 23; its top is the 5-unit padding plus 10, which centres 8 in 28, giving 15.
    constexpr int squareLeft = 8 + 12 + 3, squareTop = 5 + 10;

    // Opposite corners of the square: (23, 15) and (30, 22), the last pixel inside it.
    for (const auto& [x, y] : { std::pair { squareLeft, squareTop }, std::pair { squareLeft + 7, squareTop + 7 } })
    {
        EXPECT_GT (brightness (x, y), 0.7f) << "Default's tick at " << x << ", " << y;
        // The same point one row lower, in Alpha's row, must stay dark.
        EXPECT_LT (brightness (x, y + 28), 0.4f) << "no tick for Alpha at " << x << ", " << y + 28;
    }

    // Two units left of the square and, on the next line, three right of its last column, both at
    // mid height, must be dark, so the bright area is no wider than the square.
    EXPECT_LT (brightness (squareLeft - 2, squareTop + 4), 0.4f);
    EXPECT_LT (brightness (squareLeft + 10, squareTop + 4), 0.4f);
}

TEST (PresetMenu, AMenuTooShortForItsRowsKeepsTheCommandsAndScrollsTheRest)
{
    PresetEditor e;
    const auto alpha = e.writePreset ("Alpha", 4.5f);
    e.writeLibrary ({ alpha });
    e.open();
    e.openMenu();

    // Room for the commands and one more row: "Default" shows, "Alpha" is scrolled out of view.
    e.menu->setSize (e.menu->getWidth(), 5 + 28 + 8 + 28 + 28 + 5);
    // The first row keeps the 8-unit side insets, so its width is the menu's width less 16.
    EXPECT_EQ (e.menu->getRowArea (0), juce::Rectangle<int> (8, 5, e.menu->getWidth() - 16, 28));
    // Alpha, at index 1, is scrolled out, so it has no area.
    EXPECT_TRUE (e.menu->getRowArea (1).isEmpty());
    EXPECT_TRUE (e.menu->hasRowsBelow());
    EXPECT_FALSE (e.menu->hasRowsAbove());

    // y = 83 is the middle of the fourth slot, after Default, the separator and Save; Delete
    // Preset sits there as item 4, so the commands stay pinned at the bottom.
    e.menu->mouseMove (mouseEventAt (*e.menu, { 100.0f, 5.0f + 28.0f + 8.0f + 28.0f + 14.0f }, {}));
    EXPECT_EQ (e.menu->getHoveredIndex(), 4) << "Delete Preset, at the bottom";

    // Scrolling to Alpha puts it in the top slot that Default held.
    e.menu->scrollToRow (1);
    EXPECT_EQ (e.menu->getRowArea (1), juce::Rectangle<int> (8, 5, e.menu->getWidth() - 16, 28));
    EXPECT_TRUE (e.menu->hasRowsAbove());
    EXPECT_FALSE (e.menu->hasRowsBelow());

    // A target past the end clamps to the last row that can scroll into the top slot.
    e.menu->scrollToRow (7);
    EXPECT_EQ (e.menu->getFirstVisibleRow(), 1u) << "no further than the last row";
}

TEST (PresetMenu, ChoosingAPresetLoadsItAndChoosingDefaultResetsEverything)
{
    PresetEditor e;
    const auto alpha = e.writePreset ("Alpha", 4.5f);
    e.writeLibrary ({ alpha });
    e.open();

    // Choosing a row loads it, closes the menu and records its path as the current preset.
    e.chooseRow ("Alpha");
    EXPECT_FALSE (e.menu->isVisible());
    EXPECT_FLOAT_EQ (getParameter (e.processor, ParameterIds::outputGain), 4.5f);
    EXPECT_EQ (e.button->getButtonText(), "Alpha");
    EXPECT_EQ (e.processor.parameters.state["currentPresetPath"].toString(), alpha.getFullPathName());

    e.openMenu();
    EXPECT_EQ (e.describeRows(), "Default | Alpha* | --- | Save as Preset... | Delete Preset");

    // The menu is still open from openMenu() above, so the click lands on the Default row
    // directly.
    e.clickRowAt (e.rowCentre ("Default"));
    EXPECT_FALSE (e.menu->isVisible());
    EXPECT_FLOAT_EQ (getParameter (e.processor, ParameterIds::outputGain), defaultOutputGain());
    EXPECT_EQ (e.button->getButtonText(), "Default");
    // Choosing Default clears the stored path, rather than pointing it at any file.
    EXPECT_EQ (e.processor.parameters.state["currentPresetPath"].toString(), "");
}

TEST (PresetMenu, ARowWhoseFileIsNoLongerAPresetChangesNothing)
{
    PresetEditor e;
    const auto alpha = e.writePreset ("Alpha", 4.5f);
    e.writeLibrary ({ alpha });
    e.open();

    // The library still lists the file, so its row is offered; only the load fails.
    alpha.replaceWithText ("not a preset");
    e.chooseRow ("Alpha");

    // The menu closes even though nothing was loaded.
    EXPECT_FALSE (e.menu->isVisible());
    EXPECT_FLOAT_EQ (getParameter (e.processor, ParameterIds::outputGain), defaultOutputGain());
    EXPECT_EQ (e.button->getButtonText(), "Default");
}

//==============================================================================
TEST (PresetMenu, DeletingTheCurrentPresetFallsBackToDefault)
{
    PresetEditor e;
    const auto alpha = e.writePreset ("Alpha", 4.5f);
    const auto beta = e.writePreset ("Beta", -2.0f);
    e.writeLibrary ({ alpha, beta });
    e.open();
    e.chooseRow ("Alpha");
    ASSERT_EQ (e.button->getButtonText(), "Alpha");

    // With Alpha current, Delete Preset is enabled and opens the prompt in place of the menu.
    e.chooseRow ("Delete Preset");
    EXPECT_FALSE (e.menu->isVisible());
    ASSERT_TRUE (e.prompt->isVisible());
    EXPECT_EQ (e.prompt->titleLabel.getText(), "Delete Preset");
    EXPECT_EQ (e.prompt->messageLabel.getText(), "Delete 'Alpha'?\nThis action cannot be undone.");

    // Calls the handler directly, with no mouse event.
    e.prompt->deleteButton.onClick();

    EXPECT_FALSE (e.prompt->isVisible());
    EXPECT_FALSE (alpha.exists());
    EXPECT_TRUE (beta.existsAsFile());
    EXPECT_EQ (e.button->getButtonText(), "Default");
    // Every parameter is compared with a fresh processor's, not only the gain that Alpha changed.
    EXPECT_EQ (allValues (e.processor),
               []
               {
                   VantrelSAudioProcessor fresh;
                   return allValues (fresh);
               }());
    EXPECT_EQ (e.processor.parameters.state["currentPresetPath"].toString(), "");
    // The library keeps Beta's entry and loses Alpha's.
    EXPECT_FALSE (e.libraryText().contains ("Alpha"));
    EXPECT_TRUE (e.libraryText().contains ("Beta"));

    e.openMenu();
    // Default is ticked again, and Delete is disabled because the current preset is the built-in
    // one.
    EXPECT_EQ (e.describeRows(), "Default* | Beta | --- | Save as Preset... | Delete Preset(off)");
}

TEST (PresetMenu, CancellingTheDeletionKeepsThePreset)
{
    PresetEditor e;
    const auto alpha = e.writePreset ("Alpha", 4.5f);
    e.writeLibrary ({ alpha });
    // No library is written; the stored path alone brings Alpha in as the current preset, as in
    // the CurrentPresetOutsideTheLibrary case.
    e.storeCurrentPath (alpha.getFullPathName());
    e.open();
    e.chooseRow ("Delete Preset");
    ASSERT_TRUE (e.prompt->isVisible());

    // Cancel leaves the file, the current preset and the button text as they were.
    e.prompt->cancelButton.onClick();

    EXPECT_FALSE (e.prompt->isVisible());
    EXPECT_TRUE (alpha.existsAsFile());
    EXPECT_EQ (e.button->getButtonText(), "Alpha");
}

struct OverlayClickCase
{
    const char* name;
    juce::Point<int> offsetFromCentre;
    // Whether the press should dismiss the prompt.
    bool cancels;
};

void PrintTo (const OverlayClickCase& row, std::ostream* os) { printCaseName (row, os); }

class DeleteOverlayClick : public ::testing::TestWithParam<OverlayClickCase>
{
};

// The card spans 340 x 156 around the overlay's centre, its far edges excluded.
TEST_P (DeleteOverlayClick, CancelsOnlyOutsideTheCard)
{
    const auto& c = GetParam();
    PresetEditor e;
    const auto alpha = e.writePreset ("Alpha", 4.5f);
    e.storeCurrentPath (alpha.getFullPathName());
    e.open();
    e.chooseRow ("Delete Preset");
    ASSERT_TRUE (e.prompt->isVisible());

    // The centre comes from integer division of the prompt's size, the same point the card is
    // centred on.
    const auto centre = juce::Point<int> (e.prompt->getWidth() / 2, e.prompt->getHeight() / 2);
    // Only a press is sent, with no release.
    e.prompt->mouseDown (mouseEventAt (*e.prompt, (centre + c.offsetFromCentre).toFloat()));

    EXPECT_EQ (e.prompt->isVisible(), ! c.cancels);
    // Dismissing the prompt in any case deletes nothing.
    EXPECT_TRUE (alpha.existsAsFile());
}

// Half the card is 170 by 78, so offsets from -170 to 169 across and -78 to 77 down fall inside
// it: 169 is its last column, while 170 and 78 lie just outside.
INSTANTIATE_TEST_SUITE_P (PresetMenu, DeleteOverlayClick,
                          ::testing::Values (OverlayClickCase { "InsideTheCard", { 0, -50 }, false },
                                             OverlayClickCase { "OnTheCardsLastColumn", { 169, 0 }, false },
                                             OverlayClickCase { "JustRightOfTheCard", { 170, 0 }, true },
                                             OverlayClickCase { "JustBelowTheCard", { 0, 78 }, true },
                                             OverlayClickCase { "FarAway", { -250, -400 }, true }),
                          caseName<OverlayClickCase>);

// A file that stopped being a preset after the prompt was shown is one the library refuses to
// delete, whatever the permissions (the tests may run as root): the deletion fails.
TEST (PresetMenu, AFailedDeletionWarnsAndChangesNothing)
{
    PresetEditor e;
    const auto alpha = e.writePreset ("Alpha", 4.5f);
    e.writeLibrary ({ alpha });
    e.open();
    // Alpha is loaded first so it is the current preset that Delete Preset targets.
    e.chooseRow ("Alpha");
    e.chooseRow ("Delete Preset");
    ASSERT_TRUE (e.prompt->isVisible());

    // Written after the prompt is shown, so the editor offered the deletion while the file was
    // still a preset.
    alpha.replaceWithText ("Somebody else's notes.");
    // Kept to show the library file is not rewritten when the deletion fails.
    const auto libraryBefore = e.libraryText();
    e.prompt->deleteButton.onClick();

    // The warning is a modal AlertWindow on top of the modal stack.
    auto* alert = topAlertWindow();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "Delete Failed");
    EXPECT_TRUE (alertMessageOf (*alert).endsWith ("The preset could not be deleted.")) << alertMessageOf (*alert);
    // The warning uses the editor's look and feel, compared by object identity.
    EXPECT_EQ (&alert->getLookAndFeel(), &e.editor->getLookAndFeel());

    EXPECT_EQ (alpha.loadFileAsString(), "Somebody else's notes.");
    EXPECT_EQ (e.button->getButtonText(), "Alpha");
    EXPECT_FLOAT_EQ (getParameter (e.processor, ParameterIds::outputGain), 4.5f);
    EXPECT_EQ (e.libraryText(), libraryBefore);

    // Closing the window takes the warning with it; its late callback finds nothing to do.
    e.editor.reset();
    deliverModalDismissals();
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST (PresetMenu, TheWarningGoesAwayWhenDismissed)
{
    PresetEditor e;
    const auto alpha = e.writePreset ("Alpha", 4.5f);
    // No library is written; the stored current path makes Alpha the preset that Delete Preset
    // targets.
    e.storeCurrentPath (alpha.getFullPathName());
    e.open();
    e.chooseRow ("Delete Preset");
    alpha.replaceWithText ("Somebody else's notes.");
    e.prompt->deleteButton.onClick();

    auto* alert = topAlertWindow();
    ASSERT_NE (alert, nullptr);
    // A SafePointer becomes null once its component is deleted, which is how the test sees the
    // alert destroyed.
    const juce::Component::SafePointer<juce::AlertWindow> safeAlert (alert);

    // Ends the modal state as one of the alert's buttons would; the dismissal callback then runs
    // on the next line.
    alert->exitModalState (1);
    deliverModalDismissals();

    EXPECT_EQ (safeAlert.getComponent(), nullptr); // the editor destroyed it
}

//==============================================================================
template <typename ComponentType>
ComponentType* findDescendant (juce::Component& parent, std::function<bool (ComponentType&)> matches)
{
    // A depth-first search that tests each child before descending into it, so the first match in
    // that order is returned, or null when nothing in the whole tree matches.
    for (auto* child : parent.getChildren())
    {
        // The predicate runs only on children of the requested type.
        if (auto* c = dynamic_cast<ComponentType*> (child); c != nullptr && matches (*c))
            return c;

        if (auto* found = findDescendant<ComponentType> (*child, matches))
            return found;
    }

    return nullptr;
}

// The framework's own save dialog, shown when no desktop dialog program is installed; a test can
// fill that one in. Null when the dialog is a program of the desktop.
struct SaveDialog
{
    // Null when the top modal component holds no framework file browser.
    juce::FileBrowserComponent* browser = nullptr;
    // Found by its "Save" text; null when absent.
    juce::TextButton* saveButton = nullptr;
};

SaveDialog openSaveDialog (PresetEditor& e)
{
    // Choosing the row closes the menu and opens the dialog, both checked before the dialog is
    // searched.
    e.chooseRow ("Save as Preset...");
    EXPECT_FALSE (e.menu->isVisible());
    EXPECT_TRUE (e.editor->isSaveDialogOpen());

    // The newest modal component; with a desktop dialog program there is none, and both fields
    // come back null.
    auto* dialog = juce::ModalComponentManager::getInstance()->getModalComponent (0);

    if (dialog == nullptr)
        return {};

    return { findDescendant<juce::FileBrowserComponent> (*dialog, [] (auto&) { return true; }),
             findDescendant<juce::TextButton> (*dialog, [] (auto& b) { return b.getButtonText() == "Save"; }) };
}

TEST (PresetMenu, SavingThroughTheDialogMakesTheFileTheCurrentPreset)
{
    PresetEditor e;
    e.open();
    // A const local, so the editor stays in its desktop window until the test ends.
    const DesktopWindow window (*e.editor);
    // Set before the dialog opens, so the saved file must carry 2.5 rather than the default.
    setParameter (e.processor, ParameterIds::outputGain, 2.5f);

    const auto dialog = openSaveDialog (e);

    if (dialog.browser == nullptr)
        GTEST_SKIP() << "the save dialog is a desktop program here";

    ASSERT_NE (dialog.saveButton, nullptr);

    // It proposes a name in the preset folder, never the built-in default's.
    EXPECT_EQ (dialog.browser->getSelectedFile (0), e.folder.getChildFile ("Preset.v"));

    // Typed without an extension; the saved file still ends in ".v".
    dialog.browser->setFileName ("Mine");
    dialog.saveButton->onClick();
    // The save runs in the dialog's dismissal callback, so it is flushed here.
    deliverModalDismissals();

    const auto saved = e.folder.getChildFile ("Mine.v");
    // Confirms the new file is one the library treats as a real preset.
    EXPECT_TRUE (vantrel::presets::isDeletablePresetFile (saved));
    EXPECT_FALSE (e.editor->isSaveDialogOpen());
    EXPECT_EQ (e.button->getButtonText(), "Mine");
    EXPECT_TRUE (e.libraryText().contains (saved.getFullPathName()));

    e.openMenu();
    EXPECT_EQ (e.describeRows(), "Default | Mine* | --- | Save as Preset... | Delete Preset");

    // Saved with the settings of the moment: loading it elsewhere brings them back.
    VantrelSAudioProcessor other;
    // A separate processor loads the file, so a matching gain can only come from the file's
    // contents.
    ASSERT_TRUE (vantrel::presets::PresetLibrary (other, e.folder).loadPreset (saved));
    EXPECT_FLOAT_EQ (getParameter (other, ParameterIds::outputGain), 2.5f);
}

TEST (PresetMenu, APresetNamedOnlyWithSpacesProposesPreset)
{
    PresetEditor e;
    // The file is named by three spaces, and since it is stored as current, the button shows those
    // spaces.
    e.storeCurrentPath (e.writePreset ("   ", 1.0f).getFullPathName());
    e.open();
    ASSERT_EQ (e.button->getButtonText(), "   ");
    const DesktopWindow window (*e.editor);

    const auto dialog = openSaveDialog (e);

    if (dialog.browser == nullptr)
        GTEST_SKIP() << "the save dialog is a desktop program here";

    // A name made only of spaces is not proposed; the dialog falls back to "Preset.v" as it does
    // for Default.
    EXPECT_EQ (dialog.browser->getSelectedFile (0), e.folder.getChildFile ("Preset.v"));
}

struct SaveNameCase
{
    // Used by caseName to name each test.
    const char* name;
    const char* typed;      // into the dialog's file name box
    const char* answer;     // the alert's button pressed, or null when no alert may come
    const char* alertNames; // what the alert's message must name
    const char* written;    // the file that then holds the new settings, or null
};

void PrintTo (const SaveNameCase& row, std::ostream* os) { printCaseName (row, os); }

class SaveAsName : public ::testing::TestWithParam<SaveNameCase>
{
};

// A preset "Vocal" exists; the settings of the moment differ from it.
TEST_P (SaveAsName, AsksBeforeReplacingTheFileReallyWrittenAndRefusesTheBuiltInName)
{
    const auto& c = GetParam();
    PresetEditor e;
    // Vocal holds 1.0 while the processor is set to 2.5 below, so the two can be told apart after
    // any save.
    const auto vocal = e.writePreset ("Vocal", 1.0f);
    e.writeLibrary ({ vocal });
    e.open();
    const DesktopWindow window (*e.editor);
    setParameter (e.processor, ParameterIds::outputGain, 2.5f);

    const auto dialog = openSaveDialog (e);

    if (dialog.browser == nullptr)
        GTEST_SKIP() << "the save dialog is a desktop program here";

    // Typed into the framework dialog and confirmed with its Save button, then the confirmation
    // callback is flushed.
    dialog.browser->setFileName (c.typed);
    dialog.saveButton->onClick();
    deliverModalDismissals();

    // Read after the flush, since an alert is only shown from the save callback.
    auto* alert = topAlertWindow();

    if (c.answer == nullptr)
    {
        EXPECT_EQ (alert, nullptr);
    }
    else
    {
        ASSERT_NE (alert, nullptr);
        EXPECT_EQ (&alert->getLookAndFeel(), &e.editor->getLookAndFeel()) << "the metal alert";
        EXPECT_TRUE (alertMessageOf (*alert).contains (c.alertNames)) << alertMessageOf (*alert);

        // The button is found by the answer's text and clicked through the alert's own window.
        auto* button = findDescendant<juce::TextButton> (*alert, [&] (auto& b) { return b.getButtonText() == c.answer; });
        ASSERT_NE (button, nullptr) << c.answer;
        PeerInput (*alert).clickCentre (*button);
        deliverModalDismissals();
    }

    // Loads a file into a fresh processor and reads its gain; -100 comes back when the load fails,
    // a value no case expects.
    const auto outputGainOf = [] (const juce::File& preset)
    {
        VantrelSAudioProcessor other;
        return vantrel::presets::PresetLibrary (other, preset.getParentDirectory()).loadPreset (preset)
                   ? getParameter (other, ParameterIds::outputGain)
                   : -100.0f;
    };

    if (c.written != nullptr)
    {
        const auto written = e.folder.getChildFile (c.written);
        EXPECT_FLOAT_EQ (outputGainOf (written), 2.5f);
        EXPECT_EQ (e.button->getButtonText(), written.getFileNameWithoutExtension());
    }
    else
    {
        // When nothing is written, the Default entry is still current and the 2.5 setting keeps
        // the modified mark.
        EXPECT_EQ (e.button->getButtonText(), "Default*") << "nothing saved: the settings still differ";
    }

    // A null written compares unequal to "Vocal.v", so every case but a replacement of Vocal
    // checks that Vocal still holds 1.0.
    if (juce::String (c.written) != "Vocal.v")
    {
        EXPECT_FLOAT_EQ (outputGainOf (vocal), 1.0f) << "Vocal is kept";
    }

    // No case may write a file under the built-in name in either letter case, nor keep a typed
    // ".txt" extension.
    EXPECT_FALSE (e.folder.getChildFile ("Default.v").exists());
    EXPECT_FALSE (e.folder.getChildFile ("default.v").exists());
    EXPECT_FALSE (e.folder.getChildFile ("Vocal.txt").exists());
}

// Typing "Vocal.txt" asks about Vocal.v, the file that would really be written; "Default" in any
// letter case is refused with an OK alert and writes nothing.
INSTANTIATE_TEST_SUITE_P (
    PresetMenu, SaveAsName,
    ::testing::Values (SaveNameCase { "newName", "Fresh", nullptr, "", "Fresh.v" },
                       SaveNameCase { "sameNameCancelled", "Vocal", "Cancel", "Vocal.v", nullptr },
                       SaveNameCase { "sameNameReplaced", "Vocal", "Replace", "Vocal.v", "Vocal.v" },
                       SaveNameCase { "otherExtensionCancelled", "Vocal.txt", "Cancel", "Vocal.v", nullptr },
                       SaveNameCase { "otherExtensionReplaced", "Vocal.txt", "Replace", "Vocal.v", "Vocal.v" },
                       SaveNameCase { "builtInName", "Default", "OK", "built-in", nullptr },
                       SaveNameCase { "builtInNameInOtherCase", "default", "OK", "built-in", nullptr }),
    caseName<SaveNameCase>);

TEST (PresetMenu, TheBuiltInNameRefusedTheDialogAsksAgain)
{
    PresetEditor e;
    e.open();
    const DesktopWindow window (*e.editor);
    const auto dialog = openSaveDialog (e);

    if (dialog.browser == nullptr)
        GTEST_SKIP() << "the save dialog is a desktop program here";

    // Typed with the preset extension; the built-in name is refused just the same.
    dialog.browser->setFileName ("Default.v");
    dialog.saveButton->onClick();
    deliverModalDismissals();

    auto* alert = topAlertWindow();
    ASSERT_NE (alert, nullptr);
    // Return answers the alert's only button, OK, through its peer.
    PeerInput (*alert).press (juce::KeyPress (juce::KeyPress::returnKey));
    deliverModalDismissals();

    EXPECT_EQ (topAlertWindow(), nullptr);
    // After the refusal the dialog stays open for another name.
    EXPECT_TRUE (e.editor->isSaveDialogOpen());
    EXPECT_FALSE (e.folder.getChildFile ("Default.v").exists());
}

//==============================================================================
// The save dialog and the warnings are windows of their own, drawn like the window they belong
// to: by its look and feel, and at its scale (the fit to the display sets it) over the desktop's.
struct DialogScaleCase
{
    const char* name;
    // Handed to userAreaForSafeBounds, which builds the display the editor is fitted to.
    int safeWidth, safeHeight; // of the display, which the window is fitted to
};

void PrintTo (const DialogScaleCase& row, std::ostream* os) { printCaseName (row, os); }

class DialogsOfAScaledWindow : public ::testing::TestWithParam<DialogScaleCase>
{
};

// The visible top-level window of a type, the newest first.
template <typename WindowType>
WindowType* findDesktopWindow()
{
    auto& desktop = juce::Desktop::getInstance();

    // Walks from the last desktop component to the first, skipping hidden ones.
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* window = dynamic_cast<WindowType*> (desktop.getComponent (i)); window != nullptr && window->isVisible())
            return window;

    return nullptr;
}

void expectDrawnLikeTheWindow (juce::Component& dialog, const VantrelSAudioProcessorEditor& editor, float windowScale)
{
    // Compared by identity: the dialog must use the editor's own look and feel object.
    EXPECT_EQ (&dialog.getLookAndFeel(), &editor.getLookAndFeel());
    EXPECT_NEAR (juce::Component::getApproximateScaleFactorForComponent (&dialog), windowScale, 1.0e-3f);

    // On the screen it is as much larger than its own size as the window's controls are.
    auto* peer = dialog.getPeer();
    ASSERT_NE (peer, nullptr);
    // Allows 1.5 pixels for rounding; for example, at a scale of 1.2 a 500-wide dialog must be
    // 598.5 to 601.5 wide on screen.
    EXPECT_NEAR (static_cast<float> (peer->getBounds().getWidth()), static_cast<float> (dialog.getWidth()) * windowScale, 1.5f);
    EXPECT_NEAR (static_cast<float> (peer->getBounds().getHeight()), static_cast<float> (dialog.getHeight()) * windowScale, 1.5f);
}

TEST_P (DialogsOfAScaledWindow, AreDrawnByItsLookAndFeelAtItsScale)
{
    const auto& c = GetParam();
    PresetEditor e;
    const auto vocal = e.writePreset ("Vocal", 1.0f);
    e.writeLibrary ({ vocal });
    // A single display whose safe size is the case's, so fitting the editor to it sets a scale.
    e.open ({ makeDisplay (userAreaForSafeBounds (c.safeWidth, c.safeHeight)) });
    const DesktopWindow window (*e.editor);

    // The scene's scale: the window is not transformed, its controls are.
    const auto windowScale = juce::Component::getApproximateScaleFactorForComponent (e.button);
    // Requires a scale more than 0.1 away from 1, so that a dialog left at scale 1 would fail the
    // checks below.
    ASSERT_GT (std::abs (windowScale - 1.0f), 0.1f) << "a window drawn larger or smaller than its scene";

    e.chooseRow ("Save as Preset...");
    // Found among the desktop windows rather than the modal stack, because its scale and peer are
    // what is tested.
    auto* dialog = findDesktopWindow<juce::FileChooserDialogBox>();
    ASSERT_NE (dialog, nullptr) << "the save dialog is a window of its own";
    expectDrawnLikeTheWindow (*dialog, *e.editor, windowScale);

    // Answered with clicks through the dialog's own window.
    auto* browser = findDescendant<juce::FileBrowserComponent> (*dialog, [] (auto&) { return true; });
    auto* save = findDescendant<juce::TextButton> (*dialog, [] (auto& b) { return b.getButtonText() == "Save"; });
    ASSERT_TRUE (browser != nullptr && save != nullptr);
    // The name of an existing preset, so saving asks before replacing Vocal.v.
    browser->setFileName ("Vocal");
    PeerInput (*dialog).clickCentre (*save);
    deliverModalDismissals();

    // The question before replacing a preset.
    auto* alert = findDesktopWindow<juce::AlertWindow>();
    ASSERT_NE (alert, nullptr);
    EXPECT_TRUE (alertMessageOf (*alert).contains ("Vocal.v")) << alertMessageOf (*alert);
    expectDrawnLikeTheWindow (*alert, *e.editor, windowScale);

    auto* cancel = findDescendant<juce::TextButton> (*alert, [] (auto& b) { return b.getButtonText() == "Cancel"; });
    ASSERT_NE (cancel, nullptr);
    // Clicking Cancel through the alert's own peer ends both the alert and the save.
    PeerInput (*alert).clickCentre (*cancel);
    deliverModalDismissals();

    EXPECT_EQ (findDesktopWindow<juce::AlertWindow>(), nullptr);
    EXPECT_FALSE (e.editor->isSaveDialogOpen());
    EXPECT_EQ (e.button->getButtonText(), "Default") << "nothing saved";
}

// Two display sizes; the check inside each test makes sure both give a scale clearly away from 1.
INSTANTIATE_TEST_SUITE_P (PresetMenu, DialogsOfAScaledWindow,
                          ::testing::Values (DialogScaleCase { "smallerDisplay", 466, 768 },
                                             DialogScaleCase { "largerDisplay", 756, 1247 }),
                          caseName<DialogScaleCase>);

TEST (PresetMenu, ClosingTheEditorWithTheSaveDialogOpenSavesNothing)
{
    PresetEditor e;
    e.open();
    const DesktopWindow window (*e.editor);
    const auto dialog = openSaveDialog (e);

    // Filled in, but the window closes before the user confirms.
    if (dialog.browser != nullptr)
        dialog.browser->setFileName ("Unsaved");

    // The editor goes while the dialog is still modal and unconfirmed.
    e.editor.reset();
    deliverModalDismissals();

    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    // No preset file at all may exist, since none was written before the dialog either.
    EXPECT_TRUE (e.folder.findChildFiles (juce::File::findFiles, false, "*.v").isEmpty());
}

TEST (PresetMenu, HidingTheEditorClosesTheSaveDialog)
{
    PresetEditor e;
    e.open();

    const DesktopWindow window (*e.editor);
    e.chooseRow ("Save as Preset...");
    ASSERT_TRUE (e.editor->isSaveDialogOpen());

    // As when the host hides the window.
    e.editor->setVisible (false);

    // Closed at once by hiding, before any callback is flushed.
    EXPECT_FALSE (e.editor->isSaveDialogOpen());
    // Flushing then leaves no modal component behind.
    deliverModalDismissals();
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

//==============================================================================
// A host project is outside input: whatever its current preset path names, the plug-in restores
// only a real preset, and never offers to delete anything else.
struct HostilePathCase
{
    const char* name;
    // Builds the target in the scratch folder's root, outside the presets folder, and returns the
    // path to be stored.
    std::function<juce::File (const juce::File& folder)> make;
};

void PrintTo (const HostilePathCase& row, std::ostream* os) { printCaseName (row, os); }

class HostileCurrentPresetPath : public ::testing::TestWithParam<HostilePathCase>
{
};

TEST_P (HostileCurrentPresetPath, FallsBackToDefaultAndOffersNoDeletion)
{
    PresetEditor e;
    // The scratch root is passed, not the presets folder, so the target lies outside the library's
    // folder.
    const auto target = GetParam().make (e.scratch.getFolder());
    e.storeCurrentPath (target.getFullPathName());
    // A folder has no contents to compare, so it gets an empty string.
    const auto contentBefore = target.existsAsFile() ? target.loadFileAsString() : juce::String();

    e.open();
    EXPECT_EQ (e.button->getButtonText(), "Default");
    // Opening the editor clears the stored path, since it names no real preset.
    EXPECT_EQ (e.processor.parameters.state["currentPresetPath"].toString(), "");

    e.openMenu();
    EXPECT_EQ (e.describeRows(), "Default* | --- | Save as Preset... | Delete Preset(off)");

    // Delete is disabled, so clicking it must neither open the prompt nor touch the target.
    e.clickRowAt (e.rowCentre ("Delete Preset"));
    EXPECT_FALSE (e.prompt->isVisible());
    // Whatever the target is, it survives, and a file's contents stay as they were.
    EXPECT_TRUE (target.exists());

    if (target.existsAsFile())
    {
        EXPECT_EQ (target.loadFileAsString(), contentBefore);
    }
}

INSTANTIATE_TEST_SUITE_P (PresetMenu, HostileCurrentPresetPath,
                          ::testing::Values (HostilePathCase { "SourceFileWithThePresetExtension",
                                                               [] (const juce::File& folder)
                                                               {
                                                                   // A text file that carries the preset extension but
                                                                   // not preset contents.
                                                                   const auto f = folder.getChildFile ("design.v");
                                                                   f.replaceWithText ("module top; endmodule\n");
                                                                   return f;
                                                               } },
                                             HostilePathCase { "PresetWithAnotherExtension",
                                                               [] (const juce::File& folder)
                                                               {
                                                                   // Real preset contents written under ".v" and then
                                                                   // moved to ".txt", so only the extension is wrong.
                                                                   VantrelSAudioProcessor other;
                                                                   const auto written = folder.getChildFile ("settings.v");
                                                                   EXPECT_TRUE (vantrel::presets::writePresetFile (
                                                                       other.parameters, written));
                                                                   const auto f = folder.getChildFile ("settings.txt");
                                                                   EXPECT_TRUE (written.moveFileTo (f));
                                                                   return f;
                                                               } },
                                             HostilePathCase { "FolderWithThePresetExtension",
                                                               [] (const juce::File& folder)
                                                               {
                                                                   // A directory named with the preset extension.
                                                                   const auto f = folder.getChildFile ("album.v");
                                                                   f.createDirectory();
                                                                   return f;
                                                               } },
                                             HostilePathCase { "LinkToASourceFile",
                                                               [] (const juce::File& folder)
                                                               {
                                                                   // A symbolic link with the preset extension pointing
                                                                   // at a file that is not a preset; the second
                                                                   // argument lets it replace an existing link.
                                                                   const auto real = folder.getChildFile ("design.sv");
                                                                   real.replaceWithText ("module top; endmodule\n");
                                                                   const auto link = folder.getChildFile ("link.v");
                                                                   EXPECT_TRUE (real.createSymbolicLink (link, true));
                                                                   return link;
                                                               } }),
                          caseName<HostilePathCase>);
} // namespace

namespace
{
//==============================================================================
// The preset editor in a real window, worked with real clicks and keys.
struct WindowedPresetEditor : PresetEditor
{
    // `prepare` writes presets and the stored state before the window opens.
    explicit WindowedPresetEditor (const std::function<void (PresetEditor&)>& prepare = {})
    {
        // Runs before open(), because the editor reads the stored state and the presets only when
        // it is built.
        if (prepare)
            prepare (*this);

        open();
        // The editor goes into a real desktop window, and PeerInput sends its events through that
        // window's peer.
        window = std::make_unique<DesktopWindow> (*editor);
        input = std::make_unique<PeerInput> (*editor);

        // The pointer comes in from the window's corner, wherever an earlier window left it.
        input->move (*editor, { 1.0f, 1.0f });
    }

    // The window is removed in the destructor body, before the base destructor resets the editor
    // it holds.
    ~WindowedPresetEditor() { window.reset(); }

    // A real click at the button's centre, through the window's peer.
    void clickButton() { input->clickCentre (*button); }

    std::unique_ptr<DesktopWindow> window;
    std::unique_ptr<PeerInput> input;
};

TEST (PresetMenuDismissal, EscapeClosesTheMenu)
{
    WindowedPresetEditor e;
    e.clickButton();
    ASSERT_TRUE (e.menu->isVisible());

    // Sent through the peer, so it reaches whichever component has keyboard focus.
    e.input->press (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_FALSE (e.menu->isVisible());

    // Escape closes the menu without breaking the button's toggle.
    e.clickButton();
    EXPECT_TRUE (e.menu->isVisible()) << "the button opens it again";
}

TEST (PresetMenuDismissal, EscapeCancelsTheDeletePrompt)
{
    juce::File alpha;
    WindowedPresetEditor e (
        [&] (PresetEditor& p)
        {
            // Alpha is stored as current without a library, so Delete Preset is enabled.
            alpha = p.writePreset ("Alpha", 4.5f);
            p.storeCurrentPath (alpha.getFullPathName());
        });

    e.clickButton();
    ASSERT_TRUE (e.menu->isVisible()) << e.describeRows();
    // A real click on Delete Preset, computed from the menu's geometry.
    e.input->click (*e.menu, e.rowCentre ("Delete Preset"));
    ASSERT_TRUE (e.prompt->isVisible());

    // One Escape cancels the prompt and leaves the menu closed as well.
    e.input->press (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_FALSE (e.prompt->isVisible());
    EXPECT_FALSE (e.menu->isVisible());
    EXPECT_TRUE (alpha.existsAsFile());
}

struct OutsidePressCase
{
    const char* name;
    const char* componentID; // pressed at its centre; null: the menu's separator
    // Whether the press must close the menu.
    bool closes;
};

void PrintTo (const OutsidePressCase& row, std::ostream* os) { printCaseName (row, os); }

class PresetMenuPress : public ::testing::TestWithParam<OutsidePressCase>
{
};

TEST_P (PresetMenuPress, ClosesTheMenuAnywhereOutsideIt)
{
    const auto& c = GetParam();
    WindowedPresetEditor e;
    e.clickButton();
    ASSERT_TRUE (e.menu->isVisible());

    if (c.componentID != nullptr)
    {
        // Knobs are found by their parameter ID used as a component ID.
        auto* target = findChild<juce::Component> (*e.editor, c.componentID);
        ASSERT_NE (target, nullptr);
        e.input->clickCentre (*target);
    }
    else
    {
        // A press on the separator lands inside the menu, so the menu must stay open.
        e.input->click (*e.menu, e.separatorCentre());
    }

    EXPECT_EQ (e.menu->isVisible(), ! c.closes);
}

// Two different knobs close the menu; the separator inside it does not.
INSTANTIATE_TEST_SUITE_P (Table, PresetMenuPress,
                          ::testing::Values (OutsidePressCase { "aKnob", ParameterIds::outputGain, true },
                                             OutsidePressCase { "anotherKnob", ParameterIds::lowMidFreq, true },
                                             OutsidePressCase { "theMenusSeparator", nullptr, false }),
                          caseName<OutsidePressCase>);
} // namespace

namespace
{
// A library of `count` presets, named "Preset 1" and on, in that order.
void writeLongLibrary (PresetEditor& e, int count)
{
    juce::String lines;

    for (int i = 1; i <= count; ++i)
    {
        // Preset i gets a gain of 1.0 + 0.1 i, so "Preset 30" holds 4.0, the value the scrolling
        // test checks.
        const auto preset = e.writePreset ("Preset " + juce::String (i), 1.0f + 0.1f * static_cast<float> (i));
        lines << "  <PRESET name=\"Preset " << i << "\" path=\"" << preset.getFullPathName() << "\"/>\n";
    }

    e.folder.getChildFile ("PresetLibrary.xml")
        .replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DUNMARLE_PRESET_LIBRARY>\n" + lines
                          + "</DUNMARLE_PRESET_LIBRARY>\n");
}

int rowIndex (const PresetMenuComponent& menu, const juce::String& text)
{
    const auto& rows = menu.getItems();

    // The index counts separators, matching getHoveredIndex and getRowArea; a missing row records
    // a failure and gives -1.
    for (size_t i = 0; i < rows.size(); ++i)
        if (! rows[i].isSeparator && rows[i].text == text)
            return static_cast<int> (i);

    ADD_FAILURE() << "no row " << text;
    return -1;
}

TEST (PresetMenuScrolling, ThirtyPresetsStayInTheWindowAndScrollWithTheWheel)
{
    WindowedPresetEditor e ([] (PresetEditor& p) { writeLongLibrary (p, 30); });
    e.clickButton();
    ASSERT_TRUE (e.menu->isVisible());
    auto& menu = *e.menu;

    // Inside the window, the commands in view and under the pointer.
    const auto menuInEditor = e.editor->getLocalArea (&menu, menu.getLocalBounds());
    EXPECT_LE (menuInEditor.getBottom(), e.editor->getHeight());

    // Both commands have an area on screen, and hovering the centre of each selects that very
    // item.
    for (const auto* command : { "Save as Preset...", "Delete Preset" })
    {
        const auto index = rowIndex (menu, command);
        const auto area = menu.getRowArea (static_cast<size_t> (index));
        ASSERT_FALSE (area.isEmpty()) << command;
        e.input->move (menu, area.getCentre().toFloat());
        EXPECT_EQ (menu.getHoveredIndex(), index) << command;
    }

    // More rows below, with an arrow to say so; none above yet.
    EXPECT_TRUE (menu.hasRowsBelow());
    EXPECT_FALSE (menu.hasRowsAbove());
    // The thirtieth preset starts out of view, with no area.
    const auto last = rowIndex (menu, "Preset 30");
    EXPECT_TRUE (menu.getRowArea (static_cast<size_t> (last)).isEmpty());

    // The wheel brings the last preset into view, a click on it loads it.
    for (int notch = 0; notch < 40 && menu.hasRowsBelow(); ++notch)
        e.input->wheel (menu, { 100.0f, 60.0f }, -0.2f);

    EXPECT_FALSE (menu.hasRowsBelow());
    EXPECT_TRUE (menu.hasRowsAbove());
    const auto area = menu.getRowArea (static_cast<size_t> (last));
    ASSERT_FALSE (area.isEmpty());
    e.input->click (menu, area.getCentre().toFloat());
    EXPECT_EQ (e.button->getButtonText(), "Preset 30");
    // 4.0 is Preset 30's gain from writeLongLibrary, 1.0 + 0.1 × 30.
    EXPECT_NEAR (getParameter (e.processor, ParameterIds::outputGain), 4.0f, 1.0e-4f);
}

// Paints the menu and tells how bright the arrow's place at the right end of a row is.
float arrowBrightness (PresetMenuComponent& menu, size_t row)
{
    // Paints into a transparent image and samples 7 units in from the row's right edge, at its
    // vertical middle.
    juce::Image image (juce::Image::ARGB, menu.getWidth(), menu.getHeight(), true);
    juce::Graphics g (image);
    menu.paintEntireComponent (g, false);
    const auto area = menu.getRowArea (row);
    return image.getPixelAt (area.getRight() - 7, area.getCentreY()).getBrightness();
}

TEST (PresetMenuScrolling, AnArrowShowsWhereMoreRowsLie)
{
    // A bare menu outside any editor, given its items directly.
    PresetMenuComponent menu;
    std::vector<PresetMenuComponent::Item> rows;

    // Twelve enabled rows, then a separator and one command.
    for (int i = 0; i < 12; ++i)
        rows.push_back ({ "Row " + juce::String (i), true, false, false, {} });

    rows.push_back ({ {}, false, false, true, {} });
    rows.push_back ({ "Command", true, false, false, {} });
    menu.setItems (rows);
    // Tall enough for every item, so nothing scrolls and row 0's arrow place gives the plain
    // brightness.
    menu.setSize (232, PresetMenuComponent::getHeightForItems (rows));
    const auto plain = arrowBrightness (menu, 0);

    // Height 158: four rows, the separator and the command, so rows 0 to 3 show and rows 4 to 11
    // lie below.
    menu.setSize (232, 5 + 4 * 28 + 8 + 28 + 5);
    EXPECT_GT (arrowBrightness (menu, 3), plain + 0.2f) << "more below the last row in view";
    EXPECT_NEAR (arrowBrightness (menu, 0), plain, 0.05f) << "nothing above the first";

    // Rows 8 to 11 now show, and the first of them carries the arrow pointing to rows above.
    menu.scrollToRow (8);
    EXPECT_GT (arrowBrightness (menu, 8), plain + 0.2f) << "more above the first row in view";
}

// Laying out, painting and hovering a menu of `count` presets, in seconds, the best of three.
double secondsForMenuOf (size_t count)
{
    // The preset rows keep the Item's default members except for their text.
    std::vector<PresetMenuComponent::Item> rows (count);

    for (size_t i = 0; i < count; ++i)
        rows[i].text = "Preset";

    rows.push_back ({ {}, false, false, true, {} });
    rows.push_back ({ "Save as Preset...", true, false, false, {} });
    // Starts at a billion seconds so the first attempt always replaces it.
    auto best = 1.0e9;

    for (int attempt = 0; attempt < 3; ++attempt)
    {
        // Each attempt times construction, setItems, layout, a full paint, scrolling to the index
        // past the last preset and one hover, and the fastest attempt is kept.
        const auto start = juce::Time::getMillisecondCounterHiRes();
        PresetMenuComponent menu;
        menu.setItems (rows);
        menu.setSize (232, 800);
        juce::Image image (juce::Image::ARGB, 232, 800, true);
        juce::Graphics g (image);
        menu.paintEntireComponent (g, false);
        // Asks for the separator's index, further than any preset, so the scroll goes as far as it
        // can.
        menu.scrollToRow (count);
        menu.mouseMove (mouseEventAt (menu, { 100.0f, 700.0f }, {}));
        best = juce::jmin (best, (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0);
    }

    return best;
}

TEST (PresetMenuScrolling, WorkGrowsLinearlyWithThePresets)
{
    // Ten times the presets; a quadratic menu would take a hundred times as long.
    const auto small = secondsForMenuOf (10000);
    const auto large = secondsForMenuOf (100000);
    // Linear work gives about 10 times the small menu's time and quadratic about 100; 30 lies
    // between with a margin, and the small time is floored at 0.1 ms so a near-zero reading cannot
    // make the bound impossible.
    EXPECT_LT (large, 30.0 * juce::jmax (small, 1.0e-4)) << small << " s, " << large << " s";
}
} // namespace

namespace
{
//==============================================================================
juce::Slider& knob (WindowedPresetEditor& e, const char* id) { return *findChild<juce::Slider> (*e.editor, id); }

// A drag on a knob, up from its centre.
void turn (WindowedPresetEditor& e, const char* id)
{
    auto& slider = knob (e, id);
    const auto centre = slider.getLocalBounds().toFloat().getCentre();
    // A real drag through the peer, 30 units straight up from the knob's centre.
    e.input->drag (slider, centre, centre - juce::Point<float> { 0.0f, 30.0f });
}

TEST (PresetModifiedMark, ShowsWhileTheSettingsDifferFromTheDefault)
{
    WindowedPresetEditor e;
    EXPECT_EQ (e.button->getButtonText(), "Default");

    turn (e, ParameterIds::outputGain);
    ASSERT_NE (getParameter (e.processor, ParameterIds::outputGain), defaultOutputGain());
    EXPECT_EQ (e.button->getButtonText(), "Default*");

    // A double click sets the knob back to its default: the settings match again.
    auto& slider = knob (e, ParameterIds::outputGain);
    // A click count of 2 makes it a double click.
    e.input->click (slider, slider.getLocalBounds().toFloat().getCentre(), 2);
    ASSERT_FLOAT_EQ (getParameter (e.processor, ParameterIds::outputGain), defaultOutputGain());
    EXPECT_EQ (e.button->getButtonText(), "Default");

    // A change from the host reaches the knob, and the mark with it.
    setParameter (e.processor, ParameterIds::lowMidGain, 3.0f);
    // The knob and the mark follow the change only after pending messages are dispatched.
    vantrel::compat::dispatchPendingMessages();
    EXPECT_EQ (e.button->getButtonText(), "Default*");
}

TEST (PresetModifiedMark, GoesWhenAPresetIsLoadedOrSaved)
{
    juce::File alpha;
    WindowedPresetEditor e (
        [&] (PresetEditor& p)
        {
            alpha = p.writePreset ("Alpha", 4.5f);
            p.writeLibrary ({ alpha });
            // The stored path applies Alpha's settings, so the button starts without a mark.
            p.storeCurrentPath (alpha.getFullPathName());
        });
    EXPECT_EQ (e.button->getButtonText(), "Alpha") << "restored with the preset's settings";

    turn (e, ParameterIds::lowMidGain);
    EXPECT_EQ (e.button->getButtonText(), "Alpha*");

    e.clickButton();
    // Choosing the current preset again reloads its settings and clears the mark.
    e.input->click (*e.menu, e.rowCentre ("Alpha"));
    EXPECT_EQ (e.button->getButtonText(), "Alpha") << "loaded again";

    turn (e, ParameterIds::lowMidGain);
    e.clickButton();
    e.input->click (*e.menu, e.rowCentre ("Default"));
    EXPECT_EQ (e.button->getButtonText(), "Default");

    turn (e, ParameterIds::lowMidGain);
    // After the turn the settings differ from Default; saving them as Beta makes them match the
    // current preset again.
    const auto dialog = openSaveDialog (e);

    if (dialog.browser == nullptr)
        GTEST_SKIP() << "the save dialog is a desktop program here";

    dialog.browser->setFileName ("Beta");
    dialog.saveButton->onClick();
    deliverModalDismissals();
    EXPECT_EQ (e.button->getButtonText(), "Beta");
}

TEST (PresetModifiedMark, ARestoredProjectWhoseSettingsDifferFromItsPresetShowsTheMark)
{
    juce::File alpha;
    WindowedPresetEditor e (
        [&] (PresetEditor& p)
        {
            alpha = p.writePreset ("Alpha", 4.5f);
            p.storeCurrentPath (alpha.getFullPathName());
            // Changed after the preset's settings were applied, like a project saved with changes
            // on top of its preset.
            setParameter (p.processor, ParameterIds::outputGain, 1.5f);
        });
    EXPECT_EQ (e.button->getButtonText(), "Alpha*");
}
} // namespace

namespace
{
//==============================================================================
juce::Image paintButton (juce::TextButton& button)
{
    // Painted into a transparent image the button's size, so two paintings can be compared pixel
    // by pixel.
    juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
    juce::Graphics g (image);
    button.paintEntireComponent (g, false);
    return image;
}

bool sameImages (const juce::Image& a, const juce::Image& b)
{
    // Walks a's dimensions, so both images must be the same size.
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

struct LongNameCase
{
    const char* name;
    const char* presetName;
    bool modified;
    const char* shownStart; // how the shown text begins
    // Whether the shown text contains an ellipsis character.
    bool elided;
};

void PrintTo (const LongNameCase& row, std::ostream* os) { printCaseName (row, os); }

class PresetButtonName : public ::testing::TestWithParam<LongNameCase>
{
};

TEST_P (PresetButtonName, ALongNameEndsInAnEllipsisInsteadOfShrinking)
{
    const auto& c = GetParam();
    juce::File preset;
    WindowedPresetEditor e (
        [&] (PresetEditor& p)
        {
            // The long name becomes the file name, so the button shows it whole before elision.
            preset = p.writePreset (c.presetName, 4.5f);
            p.storeCurrentPath (preset.getFullPathName());
        });

    if (c.modified)
        turn (e, ParameterIds::lowMidGain);

    const auto text = e.button->getButtonText();
    // The button text is the name plus a trailing "*" when modified.
    ASSERT_EQ (text, juce::String (c.presetName) + (c.modified ? "*" : ""));
    // The text the look and feel would draw at the button's width.
    const auto shown = VantrelLookAndFeel::getShownButtonText (text, e.button->getWidth());

    EXPECT_TRUE (shown.startsWith (c.shownStart)) << shown;
    // 0x2026 is the Unicode horizontal ellipsis.
    EXPECT_EQ (shown.containsChar (0x2026), c.elided) << shown;
    // The modified mark stays at the end even when the name is cut short.
    EXPECT_EQ (shown.endsWithChar ('*'), c.modified) << shown;

    // The button draws exactly that: the same pixels as a button showing it outright.
    const auto drawn = paintButton (*e.button);
    // Showing the elided text outright must give the same pixels, so the button draws that exact
    // text at its usual size instead of shrinking the font.
    e.button->setButtonText (shown);
    EXPECT_TRUE (sameImages (drawn, paintButton (*e.button)));
}

// A short name shows whole; the long name, with or without the mark, keeps its opening words and
// ends in an ellipsis.
INSTANTIATE_TEST_SUITE_P (PresetMenu, PresetButtonName,
                          ::testing::Values (LongNameCase { "shortName", "Vocal", false, "Vocal", false },
                                             LongNameCase { "longName", "Evening session lead vocal, second take, warm", false,
                                                            "Evening session", true },
                                             LongNameCase { "longNameModified", "Evening session lead vocal, second take, warm",
                                                            true, "Evening session", true }),
                          caseName<LongNameCase>);
} // namespace
