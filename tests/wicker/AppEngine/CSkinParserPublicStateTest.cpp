/*
 * Checks that what a parser has learned, its paths, variables, defines and templates, can be
 * written out in the middle of one parse and taken over by another parser. SSender writes the
 * snapshot from a start handler; the receiver creates its own public state, deserialises into it
 * and only then parses, so the recorded elements show what arrived. The flags given to
 * CreatePublicState choose the parts. The other cases feed streams built by hand to the readers:
 * doubled names, missing or partial data, and trees that are too deep or claim too many children.
 */
#include "Wicker/AppEngine/CSkinParserPublicState.h"

#include <gtest/gtest.h>
#include <memory>

#include "SkinParserTestSupport.h"
#include "Wicker/AppEngine/CNamedAttributesSerializer.h"
#include "TestFiles.h"
#include "Wicker/Serialization/CMemDataObject.h"
#include "Wicker/Serialization/CXmlDataObject.h"
#include <cstdlib>

using namespace Wicker;
using namespace Wicker::AppEngine;
using skintest::CEventRecorder;

namespace {
/// A parser that keeps its state after a parse: a handler of "KEEP" writes
/// the snapshot while the state still lives.
struct SSender {
  skintest::CRecordingLog log;
  CSkinParser parser{&log};
  Serialization::CMemDataObject data;
  int flags;
  explicit SSender(int snapshotFlags) : flags(snapshotFlags) {
    // The handler captures this to reach the parser, the flags and the data, so an SSender must
    // stay where it was built and not be copied.
    parser.RegisterStartHandler("KEEP", new skintest::CStartCommand([this](const Containers::IConstNamedAttributes&) {
                                  std::unique_ptr<CSkinParser::CPublicState> state(parser.CreatePublicState(flags));
                                  // The result of the write becomes the result of the handler, so
                                  // a failed snapshot also fails ParseString.
                                  return state->Serialize(&data);
                                }));
  }
};

// One variable, one define and one template with a default for its parameter. KEEP has to stand
// last, because the snapshot holds only what has been read by then.
const char* kSenderText = "<R><VARIABLE id='V' value='v'/><DEFINE><D base_type='A' v='d'/></DEFINE>"
                          "<TEMPLATE id='T' p='P'><A v='$p$'/><TEMPLATE_INNER_CONTENT/></TEMPLATE><KEEP/></R>";
} // namespace

TEST(CSkinParserPublicState, EverythingReachesAFreshParser) {
  SSender sender(CSkinParser::CPublicState::kAll);
  sender.parser.SetRootFolder("/skins/main/");
  ASSERT_TRUE(sender.parser.ParseString(kSenderText));
  EXPECT_TRUE(sender.data.Contains("rootFilePath"));

  skintest::CRecordingLog log;
  CSkinParser receiver(&log);
  CEventRecorder recorder(receiver, {"A", "B", "TEMPLATE_INNER_CONTENT"});
  std::unique_ptr<CSkinParser::CPublicState> state(receiver.CreatePublicState(15));
  // The state is read before the parse and is still there during it, unlike what an earlier parse
  // left behind.
  EXPECT_TRUE(state->DeSerialize(&sender.data));
  EXPECT_STREQ("/skins/main/", receiver.GetRootFolder());
  // The variable gives v, the define turns D into an A with its stored value, and T yields the
  // template's A with the default P.
  EXPECT_TRUE(receiver.ParseString("<R><A v='$V$'/><D/><T><B/></T></R>"));
  // The marker came back as an ordinary element.
  EXPECT_EQ("A v=v,/A,A v=d,/A,A v=P,/A,TEMPLATE_INNER_CONTENT,/TEMPLATE_INNER_CONTENT,B,/B", recorder.Joined());
}

TEST(CSkinParserPublicState, PathsOnlyCarryTheTwoStrings) {
  SSender sender(CSkinParser::CPublicState::kPaths);
  sender.parser.SetRootFolder("/skins/main/");
  ASSERT_TRUE(sender.parser.ParseString(kSenderText));
  EXPECT_EQ(2u, sender.data.GetCount());
  EXPECT_TRUE(sender.data.Contains("currentFile"));
  CSkinParser receiver(nullptr);
  CEventRecorder recorder(receiver, {"A"});
  std::unique_ptr<CSkinParser::CPublicState> state(receiver.CreatePublicState(1));
  EXPECT_TRUE(state->DeSerialize(&sender.data));
  // No variable came over, so "$V$" stays as written, and D is just an unknown tag that is skipped
  // without failing the parse.
  EXPECT_TRUE(receiver.ParseString("<R><A v='$V$'/><D/></R>"));
  EXPECT_EQ("A v=$V$,/A", recorder.Joined());
}

TEST(CSkinParserPublicState, FirstOfTwoDefinitionsOfOneNameWins) {
  Serialization::CMemDataObject data;
  Serialization::CMemDataObject defines;
  // Builds the stored form of the definitions by hand: a count, then item0 and item1, each a name
  // with its attributes. Both carry the name D, which a parser's own snapshot need not contain.
  ASSERT_TRUE(defines.WriteInt("itemsCount", 2));
  for (int i = 0; i < 2; ++i) {
    Containers::CNamedAttributes attributes;
    attributes.SetAttribute("base_type", "A");
    attributes.SetAttribute("v", i == 0 ? "first" : "second");
    Serialization::TSerializableNamedAttributes<Containers::CNamedAttributes> value(attributes);
    Serialization::TSerializableNamedPointer item("D", &value);
    ASSERT_TRUE(defines.WriteObject(i == 0 ? "item0" : "item1", item));
  }
  // The reader looks for the definitions under this name.
  ASSERT_TRUE(data.WriteObject("defines", Serialization::CMemDataObjectWriter(&defines)));
  CSkinParser receiver(nullptr);
  CEventRecorder recorder(receiver, {"A"});
  std::unique_ptr<CSkinParser::CPublicState> state(receiver.CreatePublicState(CSkinParser::CPublicState::kDefines));
  EXPECT_TRUE(state->DeSerialize(&data));
  EXPECT_TRUE(receiver.ParseString("<R><D/></R>"));
  EXPECT_EQ("A v=first,/A", recorder.Joined());
}

TEST(CSkinParserPublicState, MapWithoutNamedValuesReadsEmpty) {
  Serialization::CMemDataObject empty;
  Containers::CNamedAttributes map;
  map.SetAttribute("kept", "1");
  Serialization::CNamedAttributesDeSerializer reader(map, map);
  // In an ordinary stream, missing pairs are an error, and the map is emptied as well: "kept" is
  // gone.
  EXPECT_FALSE(reader.DeSerialize(&empty));
  EXPECT_EQ(0u, map.GetCount());
}

namespace {
/// A stream that holds only changes.
class CPartialData : public Serialization::CMemDataObject {
public:
  // Tells the reader that absent values mean "unchanged" rather than "missing".
  bool IsPartial() const override { return true; }
};
} // namespace

TEST(CSkinParserPublicState, LenientStreamKeepsTheCurrentPairs) {
  CPartialData partial;
  Containers::CNamedAttributes map;
  map.SetAttribute("kept", "1");
  Serialization::CNamedAttributesDeSerializer reader(map, map);
  // The same absence that fails with an ordinary stream succeeds here and leaves the map alone.
  EXPECT_TRUE(reader.DeSerialize(&partial));
  EXPECT_STREQ("1", map.GetValue("kept"));

  Containers::CNamedAttributes stored;
  stored.SetAttribute("kept", "2");
  stored.SetAttribute("new", "3");
  ASSERT_TRUE(Serialization::CNamedAttributesSerializer(stored).Serialize(&partial));
  Serialization::CNamedAttributesDeSerializer again(map, map);
  // Stored pairs are laid over the current ones: "kept" goes from 1 to 2 and "new" is added.
  EXPECT_TRUE(again.DeSerialize(&partial));
  EXPECT_STREQ("2", map.GetValue("kept"));
  EXPECT_STREQ("3", map.GetValue("new"));
}

namespace {
/// A stored node with one child, levels deep, written without building the
/// tree first.
class CDeepNode : public Serialization::ISerialize {
public:
  explicit CDeepNode(int levels) : mLevels(levels) {}
  bool Serialize(Serialization::IWriteDataStream* stream) const override {
    stream->WriteString("name", "N");
    stream->WriteObject("attributes", Serialization::CNamedAttributesSerializer(Containers::CNamedAttributes()));
    stream->WriteInt("childrenCount", mLevels > 1 ? 1 : 0);
    // Each level creates the node below it only while writing. With mLevels 3 the nodes have 1, 1
    // and 0 children, and the last one ends the recursion.
    return mLevels <= 1 || stream->WriteObject("child0", CDeepNode(mLevels - 1));
  }

private:
  int mLevels;
};
} // namespace

TEST(CSkinParserPublicState, DeepOrEndlessStoredTreesAreBounded) {
  Serialization::CMemDataObject shallow;
  // 200 levels are accepted and 300 refused, so the depth limit lies between the two. A change of
  // the limit has to keep both results.
  ASSERT_TRUE(CDeepNode(200).Serialize(&shallow));
  CTemplateRootNode fits("T", nullptr);
  EXPECT_TRUE(fits.DeSerialize(&shallow));
  Serialization::CMemDataObject deep;
  ASSERT_TRUE(CDeepNode(300).Serialize(&deep));
  CTemplateRootNode root("T", nullptr);
  EXPECT_FALSE(root.DeSerialize(&deep));

  Serialization::CMemDataObject wide;
  wide.WriteString("name", "W");
  wide.WriteObject("attributes", Serialization::CNamedAttributesSerializer(Containers::CNamedAttributes()));
  // The count is only a claim, as no child is stored with it. Reading has to give up with false
  // and leave no children, not trust the number.
  wide.WriteInt("childrenCount", 1000000000);
  CTemplateRootNode other("T", nullptr);
  EXPECT_FALSE(other.DeSerialize(&wide));
  EXPECT_TRUE(other.GetChildren().empty());
}

TEST(CSkinParserPublicState, RoundTripThroughAStoredDocument) {
  SSender sender(CSkinParser::CPublicState::kAll);
  Serialization::CXmlDataObject document("Root");
  // Replaces the handler that SSender registered for KEEP, so this snapshot goes into the document
  // and sender.data is not written.
  sender.parser.RegisterStartHandler("KEEP", new skintest::CStartCommand([&](const Containers::IConstNamedAttributes&) {
                                       std::unique_ptr<CSkinParser::CPublicState> state(
                                           sender.parser.CreatePublicState(15));
                                       return state->Serialize(&document);
                                     }));
  ASSERT_TRUE(sender.parser.ParseString(kSenderText));
  char* text = nullptr;
  ASSERT_TRUE(document.ToText(text));
  // The text was allocated by ToText and belongs to the caller; the raw pointer stays usable below
  // as long as this owner lives.
  std::unique_ptr<char[]> owned(text);
  // Runs only when the environment variable is set. It then names the file that receives the text,
  // with a byte of value 1 in front.
  if (const char* dump = std::getenv("LMX_DUMP_PARSER_STATE"))
    lmx::test::writeFile(dump, std::string(1, '\x01') + text);

  // A second object, filled from the text alone, so nothing can reach the receiver except through
  // the stored form.
  Serialization::CXmlDataObject read("Root");
  ASSERT_TRUE(read.Parse(text));
  CSkinParser receiver(nullptr);
  CEventRecorder recorder(receiver, {"A"});
  std::unique_ptr<CSkinParser::CPublicState> state(receiver.CreatePublicState(15));
  EXPECT_TRUE(state->DeSerialize(&read));
  EXPECT_TRUE(receiver.ParseString("<R><A v='$V$'/><D/><T/></R>"));
  // This recorder listens to A only, so the template's inner marker leaves no trace here.
  EXPECT_EQ("A v=v,/A,A v=d,/A,A v=P,/A", recorder.Joined());
}
