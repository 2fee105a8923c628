/*
 * Tests how the processor saves and restores its state. Each test restores a blob with
 * setStateInformation and reads back parameter values and the tree's preset properties; several
 * then save again with getStateInformation to check what the next restore would see. blobFromXml
 * wraps well-formed XML with the framework's own writer. rawBlob writes the header by hand, so the
 * body can hold things that writer never produces, such as repeated attributes or text that is not
 * XML. Most tests first move a parameter off its default, so a blob that is ignored shows up as
 * that value staying where it was.
 */
#include "ParameterIds.h"
#include "ParameterState.h"
#include "TestHelpers.h"
#include "XmlInput.h"

#include <ctime>

using namespace testing_helpers;

namespace
{
// Dereferences the parse result, so it suits only well-formed text; copyXmlToBinary adds the
// header.
juce::MemoryBlock blobFromXml (const juce::String& xmlText)
{
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (xmlText), blob);
    return blob;
}

// A blob with the right header around an arbitrary body.
juce::MemoryBlock rawBlob (const char* body)
{
    // Counts the terminating null, so "<<<<<" gives 6; swapIfBigEndian stores the length field
    // little-endian on every host.
    const auto size = static_cast<juce::uint32> (std::strlen (body) + 1);
    const auto length = juce::ByteOrder::swapIfBigEndian (size);
    juce::MemoryBlock blob;
    // The same four bytes the round-trip test expects at the start of a saved state, then the
    // four-byte length, then the body.
    blob.append ("VC2!", 4);
    blob.append (&length, 4);
    blob.append (body, size);
    return blob;
}

// Hands over the whole blob; its size is narrowed to the int the processor's interface takes.
void restore (VantrelSAudioProcessor& processor, const juce::MemoryBlock& blob)
{
    processor.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
}
} // namespace

TEST (State, RoundTripsEveryParameterAndThePresetProperties)
{
    VantrelSAudioProcessor source;
    setEveryParameter (source);
    source.parameters.state.setProperty ("currentPresetName", "Vocal Bright", nullptr);
    source.parameters.state.setProperty ("currentPresetPath", "/home/user/Presets/Vocal Bright.v", nullptr);

    juce::MemoryBlock blob;
    source.getStateInformation (blob);

    // The header alone is eight bytes, so this needs a body longer than a lone terminator.
    ASSERT_GT (blob.getSize(), 9u);
    EXPECT_EQ (std::memcmp (blob.getData(), "VC2!", 4), 0);

    // Restores into a fresh processor both before and after prepareToPlay, since either order must
    // give the same result.
    for (const auto prepareFirst : { false, true })
    {
        VantrelSAudioProcessor restored;

        if (prepareFirst)
            restored.prepareToPlay (48000.0, 512);

        restore (restored, blob);
        // allValues gives plain values in the processor's parameter order, so every parameter is
        // compared at once.
        EXPECT_EQ (allValues (restored), allValues (source));
        EXPECT_EQ (restored.parameters.state["currentPresetName"].toString(), juce::String ("Vocal Bright"));
        EXPECT_EQ (restored.parameters.state["currentPresetPath"].toString(), juce::String ("/home/user/Presets/Vocal Bright.v"));
    }
}

TEST (State, IgnoresMalformedBlobs)
{
    VantrelSAudioProcessor source;
    juce::MemoryBlock good;
    source.getStateInformation (good);

    // Copies the good blob and overwrites only the length field at offset 4, again little-endian.
    const auto withLength = [&] (juce::uint32 length)
    {
        auto blob = good;
        length = juce::ByteOrder::swapIfBigEndian (length);
        std::memcpy (static_cast<char*> (blob.getData()) + 4, &length, 4);
        return blob;
    };

    auto wrongMagic = good;
    static_cast<char*> (wrongMagic.getData())[0] = 'X';

    // "eight bytes" is a header with no body; 0x80000000 has the top bit set, so it reads as
    // negative if taken as signed 32-bit; "other root" is valid XML whose root tag is not the
    // state's.
    const std::pair<const char*, juce::MemoryBlock> blobs[] = {
        { "empty", juce::MemoryBlock() },
        { "eight bytes", juce::MemoryBlock (good.getData(), 8) },
        { "wrong magic", wrongMagic },
        { "zero length", withLength (0) },
        { "negative length", withLength (0x80000000u) },
        { "not xml", rawBlob ("<<<<<") },
        { "other root", blobFromXml ("<PRESET><PARAM id=\"outputGain\" value=\"-12\"/></PRESET>") },
    };

    for (const auto& [name, blob] : blobs)
    {
        // Fresh processor per case, set to outputGain 6 and preset name "Kept", which must both
        // survive the rejected blob.
        VantrelSAudioProcessor processor;
        setParameter (processor, ParameterIds::outputGain, 6.0f);
        processor.parameters.state.setProperty ("currentPresetName", "Kept", nullptr);
        restore (processor, blob);

        EXPECT_FLOAT_EQ (getParameter (processor, ParameterIds::outputGain), 6.0f) << name;
        EXPECT_EQ (processor.parameters.state["currentPresetName"].toString(), juce::String ("Kept")) << name;
    }
}

// Parameters absent from the document go back to their defaults rather than keeping their earlier
// values: inputGain 9 becomes 0 and compRatio 10 becomes 4.
TEST (State, AcceptsALowerCaseRootAndDefaultsMissingParameters)
{
    VantrelSAudioProcessor processor;
    setParameter (processor, ParameterIds::inputGain, 9.0f);
    setParameter (processor, ParameterIds::compRatio, 10.0f);

    // The preset name travels as an attribute on the root, whatever the case of its tag.
    restore (processor, blobFromXml ("<parameters currentPresetName=\"Lower\">"
                                     "<PARAM id=\"outputGain\" value=\"-3.5\"/></parameters>"));

    EXPECT_FLOAT_EQ (getParameter (processor, ParameterIds::outputGain), -3.5f);
    EXPECT_FLOAT_EQ (getParameter (processor, ParameterIds::inputGain), 0.0f);
    EXPECT_FLOAT_EQ (getParameter (processor, ParameterIds::compRatio), 4.0f);
    EXPECT_EQ (processor.parameters.state["currentPresetName"].toString(), juce::String ("Lower"));
}

TEST (State, ParsesOnlyTheBytesPresentWhenTheLengthFieldIsTooLarge)
{
    VantrelSAudioProcessor source;
    setParameter (source, ParameterIds::airGain, 4.5f);
    juce::MemoryBlock blob;
    source.getStateInformation (blob);

    // A length field four times the blob's real size (for example 1200 for a 300-byte blob); the
    // restore must still parse only the bytes present and bring airGain back.
    const auto length = juce::ByteOrder::swapIfBigEndian (static_cast<juce::uint32> (blob.getSize() * 4));
    std::memcpy (static_cast<char*> (blob.getData()) + 4, &length, 4);

    VantrelSAudioProcessor restored;
    restore (restored, blob);
    EXPECT_FLOAT_EQ (getParameter (restored, ParameterIds::airGain), 4.5f);
}

TEST (State, AValueThatIsNotAFiniteNumberLeavesItsParameterAtTheDefault)
{
    // The framework reads "nan" and "inf" as numbers; a damaged project must neither park a
    // parameter on NaN (which silenced the output for good) nor slam one to the end of its range.
    VantrelSAudioProcessor processor;
    // Non-default starting values make it visible if the restore skipped the bad entries instead
    // of resetting them to their defaults.
    setParameter (processor, ParameterIds::outputGain, -6.0f);
    setParameter (processor, ParameterIds::compRatio, 10.0f);
    setParameter (processor, ParameterIds::driveEnabled, 1.0f);

    restore (processor, blobFromXml ("<PARAMETERS><PARAM id=\"outputGain\" value=\"nan\"/>"
                                     "<PARAM id=\"compRatio\" value=\"inf\"/><PARAM id=\"driveEnabled\" value=\"-NaN\"/>"
                                     "<PARAM id=\"inputGain\" value=\"5\"/></PARAMETERS>"));

    EXPECT_FLOAT_EQ (getParameter (processor, ParameterIds::outputGain), 0.0f);
    EXPECT_FLOAT_EQ (getParameter (processor, ParameterIds::compRatio), 4.0f);
    EXPECT_FLOAT_EQ (getParameter (processor, ParameterIds::driveEnabled), 0.0f);
    // The finite value in the same document still applies, so one bad entry does not discard the
    // rest.
    EXPECT_FLOAT_EQ (getParameter (processor, ParameterIds::inputGain), 5.0f);

    for (const auto* parameter : processor.getParameters())
        EXPECT_TRUE (std::isfinite (parameter->getValue())) << parameter->getName (64);

    // Processing noise after the restore checks that no non-finite value reached the audio path:
    // the output must not be silent.
    processor.prepareToPlay (48000.0, 512);
    auto buffer = makeNoise<float> (2, 512);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    EXPECT_GT (buffer.getMagnitude (0, 512), 0.0f);
}

TEST (State, ARepeatedAttributeSavesAsTheValueItRestored)
{
    // Read as the first, the framework would save the last: the project would change its sound.
    VantrelSAudioProcessor processor;
    // rawBlob is needed because the framework's writer never emits a repeated attribute. The first
    // occurrence (preset "A", gain -3) is the one applied.
    restore (processor, rawBlob ("<PARAMETERS currentPresetName=\"A\" currentPresetName=\"B\">"
                                 "<PARAM id=\"lowMidGain\" value=\"-3\" value=\"12\"/></PARAMETERS>"));
    EXPECT_FLOAT_EQ (getParameter (processor, ParameterIds::lowMidGain), -3.0f);

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    // A second processor restores the saved state and must hear the same value the first one
    // applied.
    VantrelSAudioProcessor reopened;
    restore (reopened, saved);
    EXPECT_FLOAT_EQ (getParameter (reopened, ParameterIds::lowMidGain), -3.0f);
    EXPECT_EQ (reopened.parameters.state["currentPresetName"].toString(), juce::String ("A"));
}

TEST (State, TwoChildrenForOneParameterSaveAsTheOneThatApplied)
{
    // The framework applies the children in order, whatever their tag, so the last one wins. A saved
    // state holding both would pass through the first value on every restore and round the last
    // once more each time.
    VantrelSAudioProcessor processor;
    // The third child has the tag PARAP yet still applies, after the PARAM for the same id, so 401
    // wins.
    restore (processor,
             blobFromXml ("<PARAMETERS><PARAM id=\"lowMidFreq\" value=\"400\"/>"
                          "<PARAM id=\"lowMidGain\" value=\"2\"/><PARAP id=\"lowMidFreq\" value=\"401\"/></PARAMETERS>"));
    // A tolerance rather than an exact match, as the value passes through the parameter's
    // normalised range.
    EXPECT_NEAR (getParameter (processor, ParameterIds::lowMidFreq), 401.0f, 0.01f);
    EXPECT_FLOAT_EQ (getParameter (processor, ParameterIds::lowMidGain), 2.0f);

    const auto* frequency = processor.parameters.getParameter (ParameterIds::lowMidFreq);
    const auto restoredValue = frequency->getValue();

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    const auto savedXml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), static_cast<int> (saved.getSize()));
    ASSERT_NE (savedXml, nullptr);

    // Counts the children whose id is lowMidFreq in the saved document; exactly one may remain.
    int childrenForFrequency = 0;

    for (const auto* child : savedXml->getChildIterator())
        childrenForFrequency += child->getStringAttribute ("id") == ParameterIds::lowMidFreq ? 1 : 0;

    EXPECT_EQ (childrenForFrequency, 1);

    // Restoring that saved state must leave the value bit-for-bit unchanged, so repeated save and
    // restore does not drift.
    restore (processor, saved);
    EXPECT_EQ (frequency->getValue(), restoredValue);
}

TEST (State, ADocumentTooDeepOrTooLargeIsIgnoredWhateverTheThreadsStack)
{
    // Parsed, either would overflow a host thread's stack or hold it up; the project's settings
    // stay as they are.
    const juce::String setting = "<PARAM id=\"outputGain\" value=\"-3\"/>";

    // The first document nests 30000 elements; the second pads the root tag with
    // maximumDocumentSize spaces, which alone puts it over the limit.
    const std::pair<const char*, juce::String> documents[] = {
        { "NestedTooDeeply", "<PARAMETERS>" + setting + nestedElements (30000) + "</PARAMETERS>" },
        { "LargerThanTheLimit", "<PARAMETERS"
                                    + juce::String::repeatedString (" ", static_cast<int> (vantrel::maximumDocumentSize)) + ">"
                                    + setting + "</PARAMETERS>" },
    };

    for (const auto& [name, text] : documents)
    {
        VantrelSAudioProcessor processor;
        setParameter (processor, ParameterIds::outputGain, 6.0f);
        const auto blob = rawBlob (text.toRawUTF8());
        // Runs on runOnSmallStack's default stack of 512 KiB, and waits for it.
        runOnSmallStack ([&processor, &blob] { restore (processor, blob); });
        EXPECT_FLOAT_EQ (getParameter (processor, ParameterIds::outputGain), 6.0f) << name;
    }
}

TEST (State, KeepsOnlyTheAttributesThePluginKnows)
{
    // The framework builds a saved state's attributes one search at a time: fifty thousand unknown
    // ones on a parameter took a host's save a quarter of a minute, and every save carried them on.
    // So many different names are refused as the state is read (the framework's name pool alone
    // makes reading them slow); the fewer that pass are dropped as the state is applied.
    const auto withUnknownAttributes = [] (int count)
    {
        juce::MemoryOutputStream unknown;

        for (int i = 0; i < count; ++i)
            unknown << " a" << i << "=\"0\"";

        return "<PARAMETERS currentPresetName=\"Kept\" colour=\"red\"><PARAM id=\"outputGain\" value=\"-3\"" + unknown.toString()
               + "/></PARAMETERS>";
    };

    {
        // The assertion keeps 50000 attributes under the size limit, so this case is refused for
        // the number of names alone, not the size; outputGain stays at 4.
        const auto document = withUnknownAttributes (50000);
        ASSERT_LT (static_cast<size_t> (document.getNumBytesAsUTF8()), vantrel::maximumDocumentSize);

        VantrelSAudioProcessor processor;
        setParameter (processor, ParameterIds::outputGain, 4.0f);
        restore (processor, rawBlob (document.toRawUTF8()));
        EXPECT_FLOAT_EQ (getParameter (processor, ParameterIds::outputGain), 4.0f);
    }

    // With 200 unknown attributes the document is accepted: -3 applies, and the unknown names must
    // be gone from the next save.
    const auto document = withUnknownAttributes (200);

    VantrelSAudioProcessor processor;
    restore (processor, rawBlob (document.toRawUTF8()));
    EXPECT_FLOAT_EQ (getParameter (processor, ParameterIds::outputGain), -3.0f);

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    const auto savedXml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), static_cast<int> (saved.getSize()));
    ASSERT_NE (savedXml, nullptr);

    // Joins the attribute names with spaces, in their order on the element.
    const auto attributesOf = [] (const juce::XmlElement& element)
    {
        juce::StringArray names;

        for (int i = 0; i < element.getNumAttributes(); ++i)
            names.add (element.getAttributeName (i));

        return names.joinIntoString (" ");
    };

    // colour is dropped from the root, leaving only currentPresetName with its value.
    EXPECT_EQ (attributesOf (*savedXml), juce::String ("currentPresetName"));
    EXPECT_EQ (savedXml->getStringAttribute ("currentPresetName"), juce::String ("Kept"));

    // Each child keeps id and value, or id alone; the failure message gives the attribute text's
    // length rather than the text itself.
    for (const auto* child : savedXml->getChildIterator())
        EXPECT_TRUE (attributesOf (*child) == "id value" || attributesOf (*child) == "id")
            << child->getStringAttribute ("id") << " has " << attributesOf (*child).length() << " characters of attributes";
}

TEST (State, CleaningUpAStateTakesTimeInProportionToItsSize)
{
    // Compared at two sizes, in the processor time of this process, rather than against a clock:
    // eight times the size takes about eight times as long when the work grows linearly, and about
    // sixty-four times when it grows with the square, as it once did.
    const auto parseTree = [] (const juce::String& text) { return juce::ValueTree::fromXml (*juce::parseXML (text)); };

    struct Case
    {
        const char* name;
        std::function<juce::ValueTree (int size)> make;
    };

    // Four shapes of state. In EachParameterTwice, i % (size / 2) gives each id twice: for size
    // 12500, p0 to p6249 each appear twice.
    const Case cases[] = {
        { "DistinctParameters",
          [] (int size)
          {
              juce::ValueTree state ("PARAMETERS");

              for (int i = 0; i < size; ++i)
                  state.appendChild (juce::ValueTree ("PARAM", { { "id", "p" + juce::String (i) }, { "value", 0 } }), nullptr);

              return state;
          } },
        { "EachParameterTwice",
          [] (int size)
          {
              juce::ValueTree state ("PARAMETERS");

              for (int i = 0; i < size; ++i)
                  state.appendChild (juce::ValueTree ("PARAM", { { "id", "p" + juce::String (i % (size / 2)) }, { "value", i } }),
                                     nullptr);

              return state;
          } },
        { "DistinctAttributes",
          [parseTree] (int size)
          {
              juce::MemoryOutputStream text;
              text << "<PARAMETERS><PARAM id=\"outputGain\" value=\"1\"";

              for (int i = 0; i < size; ++i)
                  text << " a" << i << "=\"0\"";

              text << "/></PARAMETERS>";
              return parseTree (text.toString());
          } },
        { "OneAttributeRepeated",
          [parseTree] (int size)
          {
              juce::MemoryOutputStream text;
              text << "<PARAMETERS";

              for (int i = 0; i < size; ++i)
                  text << " currentPresetName=\"" << i << "\"";

              text << "/>";
              return parseTree (text.toString());
          } },
    };

    // Takes the fastest of three runs. Each run builds a fresh tree outside the timed span, since
    // sanitiseParameterState changes the tree it is given; std::clock measures this process's
    // processor time.
    const auto processorSeconds = [] (const std::function<juce::ValueTree (int)>& make, int size)
    {
        auto fastest = std::numeric_limits<double>::max();

        for (int run = 0; run < 3; ++run)
        {
            auto state = make (size);
            const auto start = std::clock();
            vantrel::sanitiseParameterState (state);
            fastest = std::min (fastest, static_cast<double> (std::clock() - start) / CLOCKS_PER_SEC);
        }

        return fastest;
    };

    // The larger size is 100000 / 12500 = 8 times the smaller.
    constexpr int smaller = 12500, larger = 100000;

    for (const auto& c : cases)
    {
        // The smaller timing is floored at 1e-5 seconds, so a run too quick to measure cannot
        // divide by zero. The limit of 24 lies between linear growth (about 8) and quadratic
        // growth (about 64).
        const auto ratio = processorSeconds (c.make, larger) / std::max (processorSeconds (c.make, smaller), 1.0e-5);
        EXPECT_LT (ratio, 24.0) << c.name << ": " << larger / smaller << " times the size took " << ratio << " times as long";
    }
}

// Earlier versions stored a preset path made of bytes that are not UTF-8 as the framework writes
// it, with references to no character. The project's settings must still come back.
TEST (State, APresetPathWithReferencesToNoCharacterKeepsTheSettings)
{
    VantrelSAudioProcessor source;
    setEveryParameter (source);
    // The preset name is the part after the last slash. The document is written with
    // copyXmlToBinary directly, so the blob holds what the framework writes for such a string.
    const auto awkward = juce::String (juce::CharPointer_UTF8 ("/home/user/Presets/Vocal \xed\xa0\x80.v"));
    auto xml = source.parameters.copyState().createXml();
    xml->setAttribute ("currentPresetName", awkward.fromLastOccurrenceOf ("/", false, false));
    xml->setAttribute ("currentPresetPath", awkward);
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (*xml, blob);

    VantrelSAudioProcessor restored;
    restore (restored, blob);
    // Every parameter comes back, and the path survives with only its awkward part replaced; the
    // rest is unchanged.
    EXPECT_EQ (allValues (restored), allValues (source));
    EXPECT_EQ (restored.parameters.state["currentPresetPath"].toString(),
               juce::String (juce::CharPointer_UTF8 ("/home/user/Presets/Vocal \xef\xbf\xbd.v")));
}
