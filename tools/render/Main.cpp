#include "Renderer.h"

#include <juce_events/juce_events.h>

#include <iostream>

#include <unistd.h>

namespace
{
constexpr int exitRenderFailed = 1;
constexpr int exitUsage = 2;

// One line on stderr, rewritten in place as whole percents go by. When stderr is a log rather
// than a terminal every rewrite stays in the file, so there it moves in steps of ten.
class ProgressLine
{
public:
    void update (double fraction)
    {
        const auto percent = juce::roundToInt (100.0 * fraction);

        if (percent == shownPercent || (! toTerminal && percent % 10 != 0))
            return;

        // A terminal rewrites one line; a log gets a line per step.
        shownPercent = percent;
        std::cerr << (toTerminal ? "\rrendering " : "rendering ") << percent << "%" << (toTerminal ? "" : "\n") << std::flush;
    }

    void finish()
    {
        if (shownPercent >= 0 && toTerminal)
            std::cerr << "\n";

        shownPercent = -1;
    }

private:
    const bool toTerminal = isatty (STDERR_FILENO) != 0;
    int shownPercent = -1;
};
} // namespace

int main (int argc, char* argv[])
{
    using namespace vantrel::render;

    juce::StringArray arguments;

    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    const auto parsed = parseArguments (arguments);

    if (parsed.error.isNotEmpty())
    {
        std::cerr << "vantrel-render: " << parsed.error << " (--help shows the usage)\n";
        return exitUsage;
    }

    const auto& options = parsed.options;

    if (options.showHelp)
    {
        std::cout << usage();
        return 0;
    }

    // The processor's parameter tree starts a timer, which needs the message manager.
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;

    if (options.listParameters)
    {
        std::cout << describeParameters();
        return 0;
    }

    if (options.isBatch())
    {
        const auto batch = renderBatch (options,
                                        [] (const BatchItem& item, int numDone, int numFiles)
                                        {
                                            std::cerr << "[" << numDone << "/" << numFiles << "] " << item.input.getFullPathName()
                                                      << (item.result.succeeded() ? " -> " + item.output.getFullPathName()
                                                                                  : ": " + item.result.error)
                                                      << "\n";
                                        });

        if (batch.error.isNotEmpty())
        {
            std::cerr << "vantrel-render: " << batch.error << "\n";
            return batch.badArguments ? exitUsage : exitRenderFailed;
        }

        std::cout << describeBatch (batch);
        return batch.succeeded() ? 0 : exitRenderFailed;
    }

    ProgressLine progress;
    const auto result = render (options, [&progress] (double fraction) { progress.update (fraction); });
    progress.finish();

    if (! result.succeeded())
    {
        std::cerr << "vantrel-render: " << result.error << "\n";
        return exitRenderFailed;
    }

    std::cout << describeSummary (result.summary, options.output);
    return 0;
}
