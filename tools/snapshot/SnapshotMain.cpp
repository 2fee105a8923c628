// vantrel-snapshot OUT.png [--scale S] [--hover HANDLE] [--set id=value ...]
//
// Builds the processor and its editor as a host would, plays test material through the processor
// for a moment while the editor's meters and analyser run, and paints the whole window into a PNG
// file: the scene at its own size, at S pixels per unit (1 unless given).

#include "Renderer.h"
#include "SnapshotSession.h"

#include <iostream>

namespace
{
constexpr int runMilliseconds = 1500;

struct Options
{
    juce::File output;
    float scale = 1.0f;
    std::vector<vantrel::render::ParameterSetting> settings;
    juce::String hover;
    bool listParameters = false;
};

juce::String usage()
{
    return "usage: vantrel-snapshot OUT.png [--scale S] [--hover HANDLE] [--set id=value ...]\n"
           "       vantrel-snapshot --list-params\n"
           "  --scale S        pixels per editor unit, 0 < S <= 4 (default 1)\n"
           "  --hover HANDLE   the mouse rests on a display handle: LOW, BDY, PRS, AIR, HPF or LPF\n"
           "  --set id=value   a parameter in its plain unit (dB, Hz, ms, %, ratio; switches 0 or 1)\n";
}

// Returns an error, or an empty string when the arguments make sense.
juce::String parseArguments (const juce::StringArray& args, Options& options)
{
    juce::String outputPath;

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];

        if (arg == "--list-params")
        {
            options.listParameters = true;
        }
        else if (arg == "--scale" || arg == "--set" || arg == "--hover")
        {
            if (i + 1 >= args.size())
                return arg + " needs a value";

            const auto value = args[++i];

            if (arg == "--hover")
            {
                if (! vantrel::snapshot::Session::getHoverTargets().contains (value.toUpperCase()))
                    return "unknown handle " + value.quoted() + " for --hover (one of "
                           + vantrel::snapshot::Session::getHoverTargets().joinIntoString (", ") + ")";

                options.hover = value.toUpperCase();
            }
            else if (arg == "--scale")
            {
                options.scale = value.getFloatValue();

                if (! (options.scale > 0.0f && options.scale <= 4.0f) || ! value.containsOnly ("0123456789."))
                    return "scale " + value.quoted() + " must be a number above 0 and at most 4";
            }
            else
            {
                if (! value.containsChar ('=') || value.upToFirstOccurrenceOf ("=", false, false).trim().isEmpty())
                    return "--set takes id=value, not " + value.quoted();

                options.settings.push_back ({ value.upToFirstOccurrenceOf ("=", false, false).trim(),
                                              value.fromFirstOccurrenceOf ("=", false, false).trim() });
            }
        }
        else if (arg.startsWith ("--"))
        {
            return "unknown option " + arg;
        }
        else if (outputPath.isEmpty())
        {
            outputPath = arg.unquoted();
        }
        else
        {
            return "more than one output file";
        }
    }

    if (options.listParameters)
        return {};

    if (outputPath.isEmpty())
        return "no output file";

    options.output = juce::File::getCurrentWorkingDirectory().getChildFile (outputPath);

    if (! options.output.hasFileExtension ("png"))
        return "output " + options.output.getFullPathName().quoted() + " must end in .png";

    if (! options.output.getParentDirectory().isDirectory())
        return "output folder " + options.output.getParentDirectory().getFullPathName().quoted() + " does not exist";

    return {};
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    // Written beside the target and moved over it, so a failed run leaves no partial picture.
    juce::TemporaryFile temporary (file);

    {
        juce::FileOutputStream stream (temporary.getFile());

        if (! stream.openedOk())
            return false;

        juce::PNGImageFormat png;

        if (! png.writeImageToStream (image, stream))
            return false;
    }

    return temporary.overwriteTargetFileWithTemporary();
}

// Runs as a JUCE application: JUCE then handles the X errors that a bare X server (Xvfb without a
// window manager) raises for the editor's window, instead of Xlib ending the process.
class SnapshotApplication final : public juce::JUCEApplicationBase
{
public:
    const juce::String getApplicationName() override { return "vantrel-snapshot"; }
    const juce::String getApplicationVersion() override { return "1.0.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String&) override
    {
        Options options;

        if (const auto error = parseArguments (getCommandLineParameterArray(), options); error.isNotEmpty())
            return finish (2, "vantrel-snapshot: " + error + "\n" + usage());

        if (options.listParameters)
        {
            std::cout << vantrel::render::describeParameters();
            return finish (0, {});
        }

        auto processor = std::make_unique<VantrelSAudioProcessor>();
        juce::AudioProcessor::BusesLayout stereo;
        stereo.inputBuses.add (juce::AudioChannelSet::stereo());
        stereo.outputBuses.add (juce::AudioChannelSet::stereo());
        processor->setBusesLayout (stereo);

        if (const auto error = vantrel::render::applySettings (*processor, options.settings); error.isNotEmpty())
            return finish (2, "vantrel-snapshot: " + error + "\n");

        session = std::make_unique<vantrel::snapshot::Session> (std::move (processor), options.scale);
        session->setHoveredHandle (options.hover);

        if (! session->hasDisplay())
            std::cerr << "vantrel-snapshot: no display, so the editor cannot show and its meters stay dark "
                         "(run it under xvfb-run)\n";

        session->start (runMilliseconds,
                        [this, output = options.output] (const juce::Image& image)
                        {
                            if (! writePng (image, output))
                                return finish (1, "vantrel-snapshot: cannot write " + output.getFullPathName() + "\n");

                            std::cout << output.getFullPathName() << "\n";
                            finish (0, {});
                        });
    }

    void shutdown() override { session.reset(); }
    void anotherInstanceStarted (const juce::String&) override {}
    void systemRequestedQuit() override { quit(); }
    void suspended() override {}
    void resumed() override {}
    void unhandledException (const std::exception*, const juce::String&, int) override {}

private:
    void finish (int status, const juce::String& message)
    {
        if (message.isNotEmpty())
            std::cerr << message;

        setApplicationReturnValue (status);
        quit();
    }

    std::unique_ptr<vantrel::snapshot::Session> session;
};

juce::JUCEApplicationBase* createSnapshotApplication() { return new SnapshotApplication(); }
} // namespace

int main (int argc, char* argv[])
{
    // What START_JUCE_APPLICATION does; the macro itself is unavailable in code that shares the
    // plug-in's build settings.
    juce::JUCEApplicationBase::createInstance = &createSnapshotApplication;
    return juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));
}
