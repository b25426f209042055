// The reader's trees and flat listings, and its refusal of untrusted documents.
#include <gtest/gtest.h>

#include "blocks/nodes/testing/ProgramFixture.h"

namespace KIVO::testing {
namespace {

using namespace xml;
using BlockReaderTest = ProgramTest;

// Feeds small XML documents to the fixture's reader and compares the tree, which Dump writes as
// name:value with the children in brackets, or the flat lists from Blocks. Tests that also start a
// program check through Variable which blocks ran, then lower the operating flag and let frames
// pass until the run ends. The log shows whether a dropped block was reported. The last tests go
// to the reader's limits, with documents just beyond them and one exactly at the nesting limit.
constexpr const char* SET_UP = "block:event_whenarduinoturnedon";

TEST_F(BlockReaderTest, TheXhtmlNamespaceAndNoNamespaceGiveTheSameTreeAndOthersNothing) {
  const std::string body = Block("event_whenarduinoturnedon", Statement(Wait("1")));
  reader.XmlToStringArray("<xml xmlns=\"http://www.w3.org/1999/xhtml\">" + body + "</xml>");
  const std::string xhtml = Dump(*reader.RootNode());
  reader.XmlToStringArray("<xml>" + body + "</xml>");
  EXPECT_EQ(Dump(*reader.RootNode()), xhtml);
  EXPECT_EQ(xhtml, "xml:root(block:event_whenarduinoturnedon(statement:substack(block:control_wait(value:value(field:1)))))");
  reader.XmlToStringArray("<x:xml xmlns:x=\"http://www.w3.org/1999/xhtml\"><x:block type=\"control_forever\"/></x:xml>");
  EXPECT_EQ(Dump(*reader.RootNode()), "xml:root(block:control_forever)") << "a prefix bound to XHTML";
  reader.XmlToStringArray("<xml xmlns=\"https://example.com/other\">" + body + "</xml>");
  // The root is created whatever its name is, but its children inherit the default namespace, so
  // their compared names are not plain block and they are passed over.
  EXPECT_EQ(Dump(*reader.RootNode()), "{https://example.com/other}xml:root");
  // q:block compares as {urn:q}block and p:block keeps its prefix, so neither equals block.
  reader.XmlToStringArray("<xml><q:block xmlns:q=\"urn:q\" type=\"control_forever\"/><p:block type=\"x\"/></xml>");
  EXPECT_EQ(Dump(*reader.RootNode()), "xml:root") << "another namespace, and an unbound prefix";
}

TEST_F(BlockReaderTest, FieldsShadowsPluggedBlocksAndElementTexts) {
  // An empty field makes no leaf, so later arguments move forward.
  reader.XmlToStringArray(Document(Block("variables_init", "<field name=\"T\"></field>" + Field("x"))));
  EXPECT_EQ(Dump(*reader.RootNode()), "xml:root(block:variables_init(field:x))");
  // A shadow's leaf first, then the plugged block: the input's value is the block's.
  reader.XmlToStringArray(Document(Block("control_wait", Value("<shadow type=\"math_number\">" + Field("5") +
                                                               "</shadow>" + Block("operator_true")))));
  EXPECT_EQ(Dump(*reader.RootNode()), "xml:root(block:control_wait(value:value(field:5 block:operator_true)))");
  EXPECT_EQ(reader.RootNode()->childs[0]->childs[0]->GetValue().Result(), "true");
  // All text inside an element; mutations and comments are ignored with their contents.
  reader.XmlToStringArray(Document(Block("control_timer", "<mutation><block type=\"operator_true\"/></mutation>"
                                                          "<field name=\"A\">st<b>ar</b><![CDATA[t]]></field>"
                                                          "<comment>note</comment>")));
  // The pieces st, ar and t join into one leaf. The block inside mutation is never reached, since
  // Enter drops mutation as a whole.
  EXPECT_EQ(Dump(*reader.RootNode()), "xml:root(block:control_timer(field:start))");
}

TEST_F(BlockReaderTest, AnUnmappedBlockDropsItselfAndTheRestOfItsStackAndIsLoggedOnce) {
  reader.XmlToStringArray(
      Program(Chain({Declare("int", "a"), Block("text_join", Field("13")), Declare("int", "b")})));
  // b is missing because its next element lies inside the dropped text_join block; a was read
  // before it and stays, and the loop section is read as usual.
  EXPECT_EQ(Dump(*reader.RootNode()),
            "xml:root(block:event_whenarduinoturnedon(statement:substack(block:variables_init(field:int field:a))) "
            "block:event_arduinoloop(statement:substack))");
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains("text_join"));

  log.Clear();
  reader.XmlToStringArray(Document("<block id=\"no-type\">" + Field("1") + "</block>" + Block("control_forever")));
  EXPECT_EQ(Dump(*reader.RootNode()), "xml:root(block:control_forever)");
  EXPECT_EQ(log.Lines().size(), 1u) << "a block without a type is skipped and logged";
}

TEST_F(BlockReaderTest, NextUnderAnEventBlockAndLooseBlocksGoToTheRootAndNeverRun) {
  // joined hangs on a next inside the event block. That block's parent is the root, so the
  // variable block becomes a child of the root, between the event block and loose.
  const std::string event = Chain({Block("event_whenarduinoturnedon", Statement(Declare("int", "inside"))),
                                   Declare("int", "joined")});
  auto run = Start(Document(event + Declare("int", "loose")));
  EXPECT_EQ(Dump(*reader.RootNode()),
            "xml:root(block:event_whenarduinoturnedon(statement:substack(block:variables_init(field:int field:inside))) "
            "block:variables_init(field:int field:joined) block:variables_init(field:int field:loose))");
  EXPECT_EQ(Variable("inside"), "");
  // Undeclared although the block is in the tree: the root runs its sections, not the other blocks
  // beside them.
  EXPECT_EQ(Variable("joined"), "<undeclared>");
  EXPECT_EQ(Variable("loose"), "<undeclared>");
  // The run goes on until the flag falls, so this has to come before FramesUntil.
  environment->SetIsOperating(false);
  FramesUntil(run);
}

TEST_F(BlockReaderTest, TwoSetUpBlocksFillOneSectionInDocumentOrder) {
  auto run = Start(Document(Block("event_whenarduinoturnedon", Statement(Declare("int", "first"))) +
                            Block("event_whenarduinoturnedon", Statement(Declare("float", "second")))));
  auto root = environment->Root();
  ASSERT_EQ(root->childs.size(), 2u);
  // The reader adds the same shared node once per block, so the root's two children are one
  // object.
  EXPECT_EQ(root->childs[0], root->childs[1]) << "both are the set-up section";
  EXPECT_EQ(root->ardunioTurnOn->childs.size(), 2u);
  EXPECT_EQ(Variable("first"), "");
  EXPECT_EQ(Variable("second"), "");
  environment->SetIsOperating(false);
  FramesUntil(run);
}

TEST_F(BlockReaderTest, AnEventBlockInsideAnotherBlockIsLeftOutAndLogged) {
  // Nested in its own kind, the set-up section would become its own child and run for ever.
  const std::string nested[] = {
      Block("event_whenarduinoturnedon", Statement(Block("event_whenarduinoturnedon", Statement(Declare("int", "a"))))),
      Block("event_arduinoloop", Statement(Block("event_whenarduinoturnedon"))),
      Block("control_forever", Statement(Block("event_arduinoloop"))),
      Chain({Declare("int", "b"), Block("event_arduinoloop")}),
  };
  for (const std::string& body : nested) {
    log.Clear();
    auto run = Start(Document(body));
    EXPECT_TRUE(log.Contains("inside another block")) << body;
    auto root = environment->Root();
    for (const Node* section : {static_cast<Node*>(root->ardunioTurnOn.get()), static_cast<Node*>(root->arduinoLoop.get())})
      for (const auto& child : section->childs) {
        // Checks one and two levels down, because a nested event block would arrive through the
        // node of its statement: section, substack, section.
        EXPECT_NE(child.get(), section) << body;
        for (const auto& grandchild : child->childs) EXPECT_NE(grandchild.get(), section) << body;
      }
    EXPECT_EQ(Variable("a"), "<undeclared>");
    environment->SetIsOperating(false);
    FramesUntil(run);
    EXPECT_FALSE(run.IsFaulted()) << body;
  }
}

TEST_F(BlockReaderTest, TheHamburgerListingUnrollsFixedRepeatsAndAppendsDuplicateKeys) {
  const std::string a = Block("A", Field("1")), b = Block("B");
  // Shadow, value and statement elements add no nodes in the hamburger tree, so the count becomes
  // the repeat's first child, with a and b behind it.
  auto repeat = [&](const std::string& count) {
    return Block("control_repeat", Value("<shadow type=\"math_number\">" + Field(count) + "</shadow>") +
                                       Statement(Chain({a, b})));
  };
  reader.XmlToStringArrayForHamburger(Document(repeat("3")));
  using List = std::vector<std::string>;
  // One entry for the name plus three passes of A, 1, B make 10. The count itself is not listed.
  EXPECT_EQ(reader.Blocks().at("control_repeat"), (List{"control_repeat", "A", "1", "B", "A", "1", "B", "A", "1", "B"}));
  // None of these counts gives a pass; 2.5 is not cut down to 2 either.
  for (const char* count : {"0", "-1", "2.5", "x"}) {
    reader.XmlToStringArrayForHamburger(Document(repeat(count)));
    EXPECT_EQ(reader.Blocks().at("control_repeat"), (List{"control_repeat"})) << count;
  }
  // A stack lists each of its blocks under its own key; a key met again gets the listing appended.
  reader.XmlToStringArrayForHamburger(Document(Chain({a, b, a})));
  EXPECT_EQ(reader.Blocks().at("A"), (List{"A", "1", "A", "1"}));
  EXPECT_EQ(reader.Blocks().at("B"), (List{"B"}));
}

TEST_F(BlockReaderTest, TheMoodLampListingKeepsInputNodesSoARepeatListsAsItsName) {
  reader.XmlToStringArrayForAcrylicMoodLamp(Document(Block("control_repeat", Num("2") + Statement(Wait("1")))));
  // The first child here is the input node, whose value is the word "value" and not the 2 below
  // it, so the body gets no pass.
  EXPECT_EQ(reader.Blocks().at("control_repeat"), std::vector<std::string>{"control_repeat"});
  // A type without "repeat" in it is listed with all it holds, parents before children and input
  // nodes included.
  reader.XmlToStringArrayForAcrylicMoodLamp(Document(Block("control_forever", Statement(Wait("1")))));
  EXPECT_EQ(reader.Blocks().at("control_forever"),
            (std::vector<std::string>{"control_forever", "substack", "control_wait", "value", "1"}));
  reader.XmlToStringArray(Document(Block("control_forever")));
  EXPECT_TRUE(reader.Blocks().empty());
}

TEST_F(BlockReaderTest, AnUnrollingPastTheListingLimitFailsInsteadOfFillingMemory) {
  std::string nested = Block("B");
  // The inner repeat lists 1 + 1,000 = 1,001 entries and the middle one 1 + 1,000 times 1,001 =
  // 1,001,001, so the limit of 1,000,000 is passed before the outermost repeat has finished its
  // first pass.
  for (int i = 0; i < 3; ++i)
    nested = Block("control_repeat", Value("<shadow>" + Field("1000") + "</shadow>") + Statement(nested));
  EXPECT_THROW(reader.XmlToStringArrayForHamburger(Document(nested)), BlockReadError);
}

TEST_F(BlockReaderTest, UntrustedDocumentsFailTheReadAndLeaveNoEarlierTree) {
  std::string deep;
  // Together with the xml element around them, 4,096 value elements nest 4,097 deep, one more than
  // allowed.
  for (int i = 0; i < BlockReader::MAX_NESTING; ++i) deep += "<value>";
  std::string deepEnd;
  for (int i = 0; i < BlockReader::MAX_NESTING; ++i) deepEnd += "</value>";
  const std::vector<std::pair<std::string, std::string>> cases{
      {"malformed", "<xml><block type=\"control_forever\"></xml>"},
      {"no element", ""},
      {"entity", "<!DOCTYPE xml [<!ENTITY big \"lots\">]><xml><block type=\"control_timer\">"
                 "<field name=\"A\">&big;</field></block></xml>"},
      {"doctype", "<!DOCTYPE xml><xml/>"},
      {"oversized", "<xml>" + std::string(BlockReader::MAX_DOCUMENT_BYTES, ' ') + "</xml>"},
      {"over-deep", "<xml>" + deep + deepEnd + "</xml>"},
  };
  for (const auto& [what, document] : cases) {
    SCOPED_TRACE(what);
    reader.XmlToStringArrayForHamburger(Document(Block("A")));
    reader.XmlToStringArray(Program(Wait("1")));
    // Makes sure there is a tree to lose, or the null checks below would prove nothing.
    ASSERT_TRUE(environment->Root());
    EXPECT_THROW(reader.XmlToStringArray(document), BlockReadError);
    EXPECT_EQ(reader.RootNode(), nullptr);
    EXPECT_EQ(environment->Root(), nullptr);
    EXPECT_TRUE(reader.Blocks().empty());
  }
  // The predefined entities and character references are read.
  reader.XmlToStringArray("<xml><block type=\"control_timer\"><field>&lt;&#65;&#x42;&amp;</field></block></xml>");
  EXPECT_EQ(Dump(*reader.RootNode()), "xml:root(block:control_timer(field:<AB&))");
}

TEST_F(BlockReaderTest, TheDeepestAllowedDocumentReadsAndRunsWithoutExhaustingTheStack) {
  // 4,096 nested elements: the root element, then value inputs inside variable reads inside one wait; each
  // read runs its input, so the run nests as deep as the document.
  std::string open = "<xml><block type=\"event_whenarduinoturnedon\"><statement name=\"S\"><block type=\"control_wait\">";
  std::string close = "</block></statement></block></xml>";
  // The elements open so far are the root element, the event block, the statement and the wait.
  int depth = 4;
  // Stops at a depth of 4,092. The innermost input then adds value, block, value and field, which
  // makes exactly 4,096.
  while (depth + 2 <= BlockReader::MAX_NESTING - 4) {
    open += "<value><block type=\"variables_value\">";
    close = "</block></value>" + close;
    depth += 2;
  }
  // The innermost input waits, so the run also resumes through every level from the frame loop.
  auto run = Start(open + "<value><block type=\"control_wait\"><value><field>0.002</field></value></block></value>" + close);
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_FALSE(run.IsFaulted());
  const std::string document = open + "<value/>" + close;
  reader.XmlToStringArrayForAcrylicMoodLamp(document);
  // This document ends in a single value element, 4,093 deep. Each of the 4,092 elements below the
  // root element becomes a node and gives one entry, so the listing also recurses that deep.
  EXPECT_GT(reader.Blocks().at("event_whenarduinoturnedon").size(), 4000u) << "a node per value input and block";
  reader.XmlToStringArrayForHamburger(document);
  environment->SetIsOperating(false);
  FramesUntil(run);
}

}  // namespace
}  // namespace KIVO::testing
