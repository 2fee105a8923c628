#include "EditorTestHelpers.h"
#include "EqBandDefinitions.h"
#include "ParameterTable.h"
#include "editor/EqDisplayComponent.h"
#include "editor/SharedSpectrumAnalyserModel.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace testing_helpers;

namespace
{
// The level a sine at the frequency gains through the whole chain, in dB, against the chain with
// every band flat: what the signal really gets.
double measuredGainDb (VantrelSAudioProcessor& processor, double frequency)
{
    const auto rate = 48000.0;
    const auto run = [&] (VantrelSAudioProcessor& p)
    {
        juce::AudioBuffer<double> buffer (2, 24000);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (channel, i, 0.25 * std::sin (juce::MathConstants<double>::twoPi * frequency * i / rate));

        p.prepareToPlay (rate, 512);
        processInBlocks (p, buffer, 512);
        return static_cast<double> (buffer.getRMSLevel (0, 12000, 12000));
    };

    auto flat = makeProcessor();
    return juce::Decibels::gainToDecibels (run (processor) / run (*flat));
}
} // namespace

// The equaliser display draws its curve from the parameters, never from the engine's filters, so
// nothing but this test holds the two together: at a few frequencies around each band, boosted
// and cut, the drawn response is the response the signal gets.
TEST (EqCurve, TheDrawnResponseIsWhatTheChainDoes)
{
    for (size_t band = 0; band < vantrel::eqBandDefinitions.size(); ++band)
    {
        const auto& definition = vantrel::eqBandDefinitions[band];

        for (const auto gainDb : { 9.0f, -12.0f })
        {
            auto processor = makeProcessor();
            setParameter (*processor, definition.gainParameterId, gainDb);
            const auto* frequencyRow = vantrel::findParameter (definition.frequencyParameterId);
            ASSERT_NE (frequencyRow, nullptr);
            const auto centre = std::sqrt (frequencyRow->minimum * frequencyRow->maximum);
            setParameter (*processor, definition.frequencyParameterId, centre);
            processor->prepareToPlay (48000.0, 512);

            SharedSpectrumAnalyserModel analyser (*processor);
            EqDisplayComponent display (*processor, &analyser);
            const auto drawn = display.createEqResponseModel();

            for (const auto ratio : { 0.5f, 1.0f, 2.0f })
            {
                const auto frequency = juce::jlimit (25.0f, 19000.0f, centre * ratio);
                const auto expected = measuredGainDb (*processor, static_cast<double> (frequency));
                EXPECT_NEAR (drawn.getGainDecibels (frequency), expected, 0.1)
                    << definition.label << " at " << gainDb << " dB, " << frequency << " Hz";
            }
        }
    }
}
