#include "EditorTestHelpers.h"
#include "ParameterIds.h"
#include "TestHelpers.h"
#include "editor/EqDisplayComponent.h"
#include "editor/GainReductionMeterComponent.h"
#include "editor/SharedSpectrumAnalyserModel.h"
#include "editor/SignalLevelMeterComponent.h"
#include "presets/PresetDeleteConfirmComponent.h"
#include "presets/PresetMenuComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>
#include <malloc.h>
#include <thread>

using namespace editor_helpers;

namespace
{
// The timer-driven parts of an editor, found through its children.
struct TimedParts
{
    explicit TimedParts (VantrelSAudioProcessorEditor& editor)
        : model (findChild<EqDisplayComponent> (editor, "eqDisplay")->getAnalyserModel())
        , gainReduction (findChild<GainReductionMeterComponent> (editor, "gainReductionMeter"))
        , input (findChild<SignalLevelMeterComponent> (editor, "inputLevelMeter"))
        , output (findChild<SignalLevelMeterComponent> (editor, "outputLevelMeter"))
    {
    }

    SharedSpectrumAnalyserModel* model;
    GainReductionMeterComponent* gainReduction;
    SignalLevelMeterComponent *input, *output;
};

void expectRunning (const TimedParts& parts, const VantrelSAudioProcessor& processor)
{
    EXPECT_TRUE (processor.analyserFeed.isActive());
    EXPECT_TRUE (parts.model->isActive());
    EXPECT_TRUE (parts.model->isTimerRunning());

    for (const auto* meter : std::initializer_list<const juce::Timer*> { parts.gainReduction, parts.input, parts.output })
        EXPECT_TRUE (meter->isTimerRunning());

    EXPECT_TRUE (parts.gainReduction->isActive() && parts.input->isActive() && parts.output->isActive());
}

void expectStopped (const TimedParts& parts, const VantrelSAudioProcessor& processor)
{
    EXPECT_FALSE (processor.analyserFeed.isActive());
    EXPECT_FALSE (parts.model->isActive());
    EXPECT_FALSE (parts.model->isTimerRunning());
    EXPECT_EQ (parts.model->getCurrentTimerHz(), 0);

    for (const auto* meter : std::initializer_list<const juce::Timer*> { parts.gainReduction, parts.input, parts.output })
        EXPECT_FALSE (meter->isTimerRunning());

    EXPECT_EQ (parts.gainReduction->getCurrentTimerHz() + parts.input->getCurrentTimerHz() + parts.output->getCurrentTimerHz(),
               0);
}

TEST (EditorLifecycle, ShowingStartsTheAnalyserAndMetersAndHidingStopsThem)
{
    ASSERT_TRUE (hasDisplay()) << "needs a display: run the tests under xvfb-run";

    VantrelSAudioProcessor processor;
    const auto editor = makeEditor (processor, { makeDisplay ({ 0, 0, 1440, 900 }) });
    const TimedParts parts (*editor);
    ASSERT_NE (parts.model, nullptr);

    // Built but not shown: nothing runs and the processor does not feed the analyser.
    expectStopped (parts, processor);

    const DesktopWindow window (*editor);
    expectRunning (parts, processor);
    EXPECT_EQ (parts.model->getCurrentTimerHz(), 30);
    EXPECT_EQ (parts.model->getTimerInterval(), 33);
    EXPECT_EQ (parts.input->getCurrentTimerHz(), 15);
    EXPECT_EQ (parts.input->getTimerInterval(), 66);

    editor->setVisible (false);
    expectStopped (parts, processor);

    // What happened while hidden is taken up by one tick of each, straight away on showing.
    processor.inputMeter.peakDb = -6.0f;
    processor.gainReductionPeakDb = 3.0f;
    testing_helpers::setParameter (processor, ParameterIds::hpfEnabled, 1.0f);

    editor->setVisible (true);
    expectRunning (parts, processor);
    EXPECT_FLOAT_EQ (parts.input->getShownLevelDb(), -6.0f);
    EXPECT_FLOAT_EQ (parts.gainReduction->getShownReductionDb(), 3.0f);
    EXPECT_FLOAT_EQ (parts.output->getShownLevelDb(), -30.0f);
    EXPECT_EQ (parts.input->getCurrentTimerHz(), 60); // lit, so at the quick pace
    EXPECT_EQ (parts.model->getHighlightFrames(), SharedSpectrumAnalyserModel::highlightTicks - 1);
    EXPECT_EQ (parts.model->getCurrentTimerHz(), 60);
}

TEST (EditorLifecycle, HidingTheEditorClosesTheOpenMenu)
{
    VantrelSAudioProcessor processor;
    const auto editor = makeEditor (processor, {});
    auto* presetButton = findChild<juce::TextButton> (*editor, "presetButton");
    auto* menu = findChild<PresetMenuComponent> (*editor, "presetMenu");
    ASSERT_TRUE (presetButton != nullptr && menu != nullptr);

    juce::Component host;
    host.addAndMakeVisible (*editor);
    presetButton->onClick();
    ASSERT_TRUE (menu->isVisible());

    // Taken out of its window, the editor stops showing.
    host.removeChildComponent (editor.get());
    EXPECT_FALSE (menu->isVisible());
    EXPECT_TRUE (menu->getItems().empty());
}

TEST (EditorLifecycle, ThePresetButtonOpensAndClosesTheMenuWithTheBuiltInRows)
{
    VantrelSAudioProcessor processor;
    const auto editor = makeEditor (processor, {});
    auto* presetButton = findChild<juce::TextButton> (*editor, "presetButton");
    auto* menu = findChild<PresetMenuComponent> (*editor, "presetMenu");
    ASSERT_TRUE (presetButton != nullptr && menu != nullptr);

    presetButton->onClick();
    ASSERT_TRUE (menu->isVisible());

    const auto& rows = menu->getItems();
    ASSERT_EQ (rows.size(), 4u);
    EXPECT_EQ (rows[0].text, "Default");
    EXPECT_TRUE (rows[0].ticked);
    EXPECT_TRUE (rows[1].isSeparator);
    EXPECT_EQ (rows[2].text, "Save as Preset...");
    EXPECT_EQ (rows[3].text, "Delete Preset");
    EXPECT_FALSE (rows[3].enabled); // the built-in default cannot be deleted

    // Laid out to hold its rows: 10 plus 28 per row and 8 per separator.
    EXPECT_EQ (menu->getBounds(), juce::Rectangle<int> (306, 40, 232, 10 + 3 * 28 + 8));

    presetButton->onClick();
    EXPECT_FALSE (menu->isVisible());
}

//==============================================================================
struct ClickCase
{
    const char* name;
    juce::Point<float> scenePoint;
    bool menuStaysOpen;
};

void PrintTo (const ClickCase& row, std::ostream* os) { editor_helpers::printCaseName (row, os); }

class BackgroundClick : public ::testing::TestWithParam<ClickCase>
{
};

// With the editor at zero size the click is converted with the scale last applied, here that of
// a 466 x 768 window; bounds are half-open.
TEST_P (BackgroundClick, ClosesTheMenuOnlyOutsideItAndItsButton)
{
    const auto& c = GetParam();
    VantrelSAudioProcessor processor;
    const auto editor = makeEditor (processor, {});
    auto* presetButton = findChild<juce::TextButton> (*editor, "presetButton");
    auto* menu = findChild<PresetMenuComponent> (*editor, "presetMenu");
    ASSERT_TRUE (presetButton != nullptr && menu != nullptr);

    for (const auto zeroSized : { false, true })
    {
        SCOPED_TRACE (zeroSized ? "zero-sized" : "466 x 768");
        editor->setSize (466, 768);
        const auto scale = juce::jmin (466.0f / 560.0f, 768.0f / 924.0f);

        if (zeroSized)
            editor->setSize (0, 0);

        // Where the scene's corner lies: centred, on a whole unit (one pixel per unit here).
        const juce::Point<float> origin (std::round ((static_cast<float> (editor->getWidth()) - 560.0f * scale) / 2.0f),
                                         std::round ((static_cast<float> (editor->getHeight()) - 924.0f * scale) / 2.0f));

        presetButton->onClick();
        ASSERT_TRUE (menu->isVisible());

        editor->mouseDown (mouseEventAt (*editor, origin + c.scenePoint * scale));
        EXPECT_EQ (menu->isVisible(), c.menuStaysOpen);

        menu->setVisible (false);
    }
}

INSTANTIATE_TEST_SUITE_P (EditorLifecycle, BackgroundClick,
                          ::testing::Values (ClickCase { "OnThePresetButton", { 460.0f, 22.0f }, true },
                                             ClickCase { "OnTheButtonsLastColumn", { 537.0f, 22.0f }, true },
                                             ClickCase { "JustRightOfTheButton", { 538.0f, 22.0f }, false },
                                             ClickCase { "InTheMenu", { 320.0f, 60.0f }, true },
                                             ClickCase { "JustBelowTheMenu", { 320.0f, 142.0f }, false },
                                             ClickCase { "OnTheFace", { 100.0f, 500.0f }, false }),
                          editor_helpers::caseName<ClickCase>);

TEST (EditorLifecycle, AClickWhileTheDeletePromptShowsChangesNothing)
{
    VantrelSAudioProcessor processor;
    const auto editor = makeEditor (processor, {});
    auto* presetButton = findChild<juce::TextButton> (*editor, "presetButton");
    auto* menu = findChild<PresetMenuComponent> (*editor, "presetMenu");
    auto* prompt = findChild<PresetDeleteConfirmComponent> (*editor, "deleteConfirm");
    ASSERT_TRUE (presetButton != nullptr && menu != nullptr && prompt != nullptr);

    presetButton->onClick();
    prompt->setVisible (true);

    editor->mouseDown (mouseEventAt (*editor, { 100.0f, 500.0f }));
    EXPECT_TRUE (menu->isVisible());
}

//==============================================================================
// Calls back into the editor while it hides the menu, as a closing window might.
class ReenteringListener final : public juce::ComponentListener
{
public:
    ReenteringListener (VantrelSAudioProcessorEditor& e, PresetDeleteConfirmComponent& p, PresetMenuComponent& m)
        : editor (e)
        , prompt (p)
        , menu (m)
    {
    }

    void componentVisibilityChanged (juce::Component&) override
    {
        ++calls;
        editor.closeTransientWindows();

        // The inner call returned at once: the outer one has not yet got to the prompt or the rows.
        promptStillSetUp = prompt.onCancel != nullptr && prompt.onConfirm != nullptr;
        rowsStillThere = ! menu.getItems().empty();
    }

    VantrelSAudioProcessorEditor& editor;
    PresetDeleteConfirmComponent& prompt;
    PresetMenuComponent& menu;
    int calls = 0;
    bool promptStillSetUp = false, rowsStillThere = false;
};

TEST (EditorLifecycle, ClosingTransientWindowsFromInsideItselfReturnsAtOnce)
{
    VantrelSAudioProcessor processor;
    const auto editor = makeEditor (processor, {});
    auto* presetButton = findChild<juce::TextButton> (*editor, "presetButton");
    auto* menu = findChild<PresetMenuComponent> (*editor, "presetMenu");
    auto* prompt = findChild<PresetDeleteConfirmComponent> (*editor, "deleteConfirm");
    ASSERT_TRUE (presetButton != nullptr && menu != nullptr && prompt != nullptr);

    presetButton->onClick();
    prompt->onConfirm = [] {};
    prompt->onCancel = [] {};
    prompt->setVisible (true);

    ReenteringListener listener (*editor, *prompt, *menu);
    menu->addComponentListener (&listener);
    editor->closeTransientWindows();
    menu->removeComponentListener (&listener);

    EXPECT_EQ (listener.calls, 1);
    EXPECT_TRUE (listener.promptStillSetUp);
    EXPECT_TRUE (listener.rowsStillThere);

    // The outer call finished the job.
    EXPECT_FALSE (menu->isVisible());
    EXPECT_FALSE (prompt->isVisible());
    EXPECT_TRUE (menu->getItems().empty());
    EXPECT_EQ (menu->getHoveredIndex(), -1);
    EXPECT_TRUE (prompt->onConfirm == nullptr && prompt->onCancel == nullptr);

    // And the flag is down again: a later call works.
    presetButton->onClick();
    editor->closeTransientWindows();
    EXPECT_FALSE (menu->isVisible());
}

//==============================================================================
TEST (EditorLifecycle, TheProcessorMakesThisEditor)
{
    VantrelSAudioProcessor processor;
    EXPECT_TRUE (processor.hasEditor());

    const auto editor = openHostedEditor (processor);
    EXPECT_NE (dynamic_cast<VantrelSAudioProcessorEditor*> (editor.get()), nullptr);
    EXPECT_EQ (processor.getActiveEditor(), editor.get());
}

size_t heapInUse() { return mallinfo2().uordblks; }

// Runs the steps one message-loop callback after another, so that whatever a step posts (the
// framework posts plenty while components are built and torn down) is dispatched before the next
// one starts, and window and timer events are handled in between, as in a host. The test process
// can run its message loop only once, so only one test may use this.
void runStepsOnTheMessageLoop (int numSteps, const std::function<void (int)>& step)
{
    std::function<void (int)> runFrom;
    runFrom = [&] (int index)
    {
        if (index == numSteps)
        {
            juce::MessageManager::getInstance()->stopDispatchLoop();
            return;
        }

        step (index);
        juce::MessageManager::callAsync ([&runFrom, index] { runFrom (index + 1); });
    };

    juce::MessageManager::callAsync ([&runFrom] { runFrom (0); });
    juce::MessageManager::getInstance()->runDispatchLoop();
}

// A host opens and closes the window again and again while its audio thread plays and automates.
TEST (EditorLifecycle, OpeningAndClosingTheWindowWhileAudioRunsLeavesNothingBehind)
{
    ASSERT_TRUE (hasDisplay()) << "needs a display: run the tests under xvfb-run";

    auto processor = testing_helpers::makeProcessor();
    processor->setRateAndBufferSizeDetails (48000.0, 256);
    processor->prepareToPlay (48000.0, 256);

    std::atomic<bool> stop { false };
    std::thread audio (
        [&]
        {
            auto buffer = testing_helpers::makeNoise<float> (2, 256);
            juce::MidiBuffer midi;
            auto* lowGain = processor->parameters.getParameter (ParameterIds::lowShelfGain);

            for (int block = 0; ! stop.load(); ++block)
            {
                if (block % 16 == 0)
                    lowGain->setValueNotifyingHost (static_cast<float> (block % 256) / 256.0f);

                processor->processBlock (buffer, midi);
            }
        });

    const auto desktopComponents = juce::Desktop::getInstance().getNumComponents();

    // Each cycle takes two steps: one opens a window, the next closes it. The warm-up fills what
    // the framework fills once (fonts, glyphs, the display connection; JUCE 8's text caches hold
    // up to 128 entries each and take a few hundred windows to fill). Then plain windows show
    // what a window costs the framework and the X library by itself (they keep a little per window
    // ever opened), and the editors must cost no more than that.
    //
    // The heap is read in a quiet stretch before each phase and after the last, as the least it
    // comes to there: on a busy machine, messages and window events still queued when a phase ends
    // hold memory for a while (over a megabyte was seen once), and what a window leaves behind
    // stays through the stretch while they drain.
    constexpr int warmUpCycles = 300, measuredCycles = 300, quietSteps = 50;

    enum class Phase
    {
        editors,
        plainWindows,
        quiet
    };

    struct Span
    {
        Phase phase;
        int steps;
        size_t* leastHeap = nullptr; // read during a quiet stretch
    };

    size_t heapAtPlainStart = std::numeric_limits<size_t>::max(), heapAtEditorStart = heapAtPlainStart,
           heapAtEnd = heapAtPlainStart;

    const Span spans[] = {
        { Phase::editors, 2 * warmUpCycles },        { Phase::quiet, quietSteps, &heapAtPlainStart },
        { Phase::plainWindows, 2 * measuredCycles }, { Phase::quiet, quietSteps, &heapAtEditorStart },
        { Phase::editors, 2 * measuredCycles },      { Phase::quiet, quietSteps, &heapAtEnd },
    };

    auto numSteps = 0;

    for (const auto& span : spans)
        numSteps += span.steps;

    std::unique_ptr<juce::Component> content;
    HostedEditor editor;
    std::unique_ptr<DesktopWindow> window;
    auto openedWhileAnalysing = 0;

    runStepsOnTheMessageLoop (numSteps,
                              [&] (int step)
                              {
                                  auto index = step;
                                  const auto* span = std::begin (spans);

                                  for (; index >= span->steps; ++span)
                                      index -= span->steps;

                                  if (span->phase == Phase::quiet)
                                  {
                                      std::this_thread::sleep_for (std::chrono::milliseconds (2));
                                      *span->leastHeap = std::min (*span->leastHeap, heapInUse());
                                      return;
                                  }

                                  if (index % 2 != 0)
                                  {
                                      window.reset();
                                      content.reset();
                                      editor.reset();
                                      return;
                                  }

                                  if (span->phase == Phase::plainWindows)
                                  {
                                      content = std::make_unique<juce::Component>();
                                      content->setSize (466, 768);
                                      window = std::make_unique<DesktopWindow> (*content);
                                      return;
                                  }

                                  editor = openHostedEditor (*processor);
                                  window = std::make_unique<DesktopWindow> (*editor);
                                  openedWhileAnalysing += processor->analyserFeed.isActive() ? 1 : 0;
                              });

    stop = true;
    audio.join();

    EXPECT_EQ (openedWhileAnalysing, warmUpCycles + measuredCycles);
    EXPECT_FALSE (processor->analyserFeed.isActive());
    EXPECT_EQ (processor->getActiveEditor(), nullptr);
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), desktopComponents);

    // One editor takes about 150 kB before it first paints, a single label or slider several
    // hundred bytes: 300 editors leaving behind any of that would show. What remains is the
    // framework's own bookkeeping for the editor's many child components: 100 to 400 bytes each time,
    // the more the busier the machine (the message queue keeps what timing left in it).
    const auto plainGrowth = static_cast<double> (heapAtEditorStart) - static_cast<double> (heapAtPlainStart);
    const auto editorGrowth = static_cast<double> (heapAtEnd) - static_cast<double> (heapAtEditorStart);
    EXPECT_LT (editorGrowth, plainGrowth + 128.0 * 1024.0)
        << "bytes left behind by 300 plain windows: " << plainGrowth << ", by 300 editors: " << editorGrowth;
}
} // namespace
