// vantrel-gallery OUT_DIR [--scale S]
//
// Paints every surface painter and control of the look into PNG files, at scale 1 and 2 unless a
// scale is given, so that the look can be inspected without a host.

#include "GallerySheets.h"

#include <iostream>

namespace
{
juce::String scaleSuffix (float scale)
{
    const auto whole = juce::roundToInt (scale);
    return "@" + (juce::approximatelyEqual (static_cast<float> (whole), scale) ? juce::String (whole) : juce::String (scale, 2))
           + "x";
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream stream (file);

    if (! stream.openedOk())
        return false;

    juce::PNGImageFormat png;
    return png.writeImageToStream (image, stream);
}

int renderGallery (const juce::StringArray& args)
{
    if (args.size() != 1 && args.size() != 3)
    {
        std::cerr << "usage: vantrel-gallery OUT_DIR [--scale S]\n";
        return 2;
    }

    std::vector<float> scales { 1.0f, 2.0f };

    if (args.size() == 3)
    {
        const auto value = args[2].getFloatValue();

        if (args[1] != "--scale" || ! (value > 0.0f && value <= 4.0f))
        {
            std::cerr << "usage: vantrel-gallery OUT_DIR [--scale S], with 0 < S <= 4\n";
            return 2;
        }

        scales = { value };
    }

    const auto outDir = juce::File::getCurrentWorkingDirectory().getChildFile (args[0].unquoted());

    if (! outDir.createDirectory())
    {
        std::cerr << "cannot create " << outDir.getFullPathName() << "\n";
        return 1;
    }

    auto status = 0;

    // Everything the sheets create picks the look up as its default.
    VantrelLookAndFeel lookAndFeel;
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);

    for (const auto scale : scales)
    {
        for (const auto& sheet : gallery::makeSheets())
        {
            const auto file = outDir.getChildFile (sheet.name + scaleSuffix (scale) + ".png");

            if (writePng (gallery::renderSheet (sheet, lookAndFeel, scale), file))
            {
                std::cout << file.getFullPathName() << "\n";
            }
            else
            {
                std::cerr << "cannot write " << file.getFullPathName() << "\n";
                status = 1;
            }
        }
    }

    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    return status;
}

// The gallery runs as a JUCE application, like the Standalone plug-in: JUCE then handles the X
// errors a bare X server (Xvfb without a window manager) raises when the alert window opens its
// native window, instead of Xlib ending the process.
class GalleryApplication final : public juce::JUCEApplicationBase
{
public:
    const juce::String getApplicationName() override { return "vantrel-gallery"; }
    const juce::String getApplicationVersion() override { return "1.0.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String&) override
    {
        setApplicationReturnValue (renderGallery (getCommandLineParameterArray()));
        quit();
    }

    void shutdown() override {}
    void anotherInstanceStarted (const juce::String&) override {}
    void systemRequestedQuit() override { quit(); }
    void suspended() override {}
    void resumed() override {}
    void unhandledException (const std::exception*, const juce::String&, int) override {}
};

juce::JUCEApplicationBase* createGalleryApplication() { return new GalleryApplication(); }
} // namespace

int main (int argc, char* argv[])
{
    // What START_JUCE_APPLICATION does; the macro itself is unavailable in code that shares the
    // plug-in's build settings.
    juce::JUCEApplicationBase::createInstance = &createGalleryApplication;
    return juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));
}
