// The HTML descriptions of classes and specifications of detailed types.
#include <gtest/gtest.h>

#include "converter_support.h"

namespace ombsysml::test {
namespace {

// Each test gets a fresh visitor with no rule names. Members are built in the order they are
// declared, so names_ and trace_ must stay above v_, which is given both.
class Descriptions : public ::testing::Test {
 protected:
  std::vector<std::string> names_;
  std::ostringstream trace_;
  CustomVisitor v_{names_, &trace_};
};

TEST_F(Descriptions, PropertiesAndLists) {
  // The separator depends on the text so far: none when it is empty, otherwise one br before a
  // property and two before a list.
  EXPECT_EQ(v_._addProperty("", "Visibility", "public"), "<b>Visibility: </b>public");
  EXPECT_EQ(v_._addProperty("x", "A", "b"), "x<br><b>A: </b>b");
  Owned empty(json("[]"));
  // An empty array still prints its heading and an empty ul; it is not left out.
  EXPECT_EQ(v_._addList("", "IMPORTS", empty.node), "<b>IMPORTS : </b> <ul></ul>");
  EXPECT_EQ(v_._addList("x", "IMPORTS", empty.node), "x<br><br><b>IMPORTS : </b> <ul></ul>");

  // The title decides which keys of an item are shown: sysmlType appears under FEATURES but is
  // dropped under PERFORMED ACTIONS and ATTRIBUTES. A multiplicity of min 1 and max * reads
  // [1..*], and min 3 alone reads [3]. Under PORTS an item without a name is listed as "no name",
  // and SPECIALIZES takes plain strings instead of objects.
  const struct {
    const char* title;
    const char* list;
    const char* items;
  } rows[] = {
      {"IMPORTS",
       R"([{"name":"ISQ","visibility":"private","type":"namespace import"},{"type":"t"}])",
       "<li> <b>Name : </b>ISQ ---  <b> Visibility : </b>private ---  <b> Import type : </b>namespace import</li>"
       " ---  <b> Import type : </b>t</li>"},
      {"FEATURES",
       R"([{"className":"w","sysmlType":"part","type":"W","isReference":false,"multiplicity":{"min":1,"max":"*"}},{"type":"T"}])",
       "<li> <b>Name : </b>w ---  <b> SysML Type : </b>part ---  <b> Type : </b>W ---  <b> isReference : </b>true"
       " ---  <b> Multiplicity : </b>[1..*]</li> ---  <b> Type : </b>T</li>"},
      {"PERFORMED ACTIONS", R"([{"name":"a","sysmlType":"x","type":"A","multiplicity":{"min":3}}])",
       "<li> <b>Name : </b>a ---  <b> Type : </b>A ---  <b> Multiplicity : </b>[3]</li>"},
      {"EXHIBITED STATES", R"([{"name":"s","isReference":true}])",
       "<li> <b>Name : </b>s ---  <b> isReference : </b>true</li>"},
      {"ATTRIBUTES", R"([{"name":"m","type":"Real","sysmlType":"ignored"}])",
       "<li> <b>Name : </b>m ---  <b> Type : </b>Real</li>"},
      {"CONSTRAINTS", R"([{"constraintKind":"require","expression":"m <= 100"}])",
       "<li> <b> Constraint Kind : </b>require --- <b> Expression : </b>m <= 100</li>"},
      {"PORTS", R"([{"name":"p","type":"P","isConjugated":false},{"type":"Q"}])",
       "<li> <b>Name : </b>p ---  <b> Type : </b>P ---  <b> isConjugated : </b>true</li>"
       "<li> <b>Name : </b>no name ---  <b> Type : </b>Q</li>"},
      {"SPECIALIZES", R"(["A","B::C"])", "<li> <b>Name : </b>A</li><li> <b>Name : </b>B::C</li>"},
      {"ENUMERATED VALUES", R"([{"enumaretedValue":"red","unity":"K"},{"enumaretedValue":"<&>"}])",
       "<li> <b>Value : </b>red--- <b>Unity : </b>K</li><li> <b>Value : </b><&></li>"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.title);
    Owned list(json(row.list));
    // A row whose JSON does not parse ends the whole test here, while a wrong text below only
    // fails its own row and lets the next ones run.
    ASSERT_NE(list.node, nullptr);
    EXPECT_EQ(v_._addList("", row.title, list.node),
              std::string("<b>") + row.title + " : </b> <ul>" + row.items + "</ul>");
  }
}

TEST_F(Descriptions, Description) {
  // The example of a part definition.
  Owned element(json(R"({"sysmlDefinition":{"sysmlType":"part definition",
      "features":[{"name":"wheel","sysmlType":"part","type":"Wheel"}],"specializes":["Vehicle"]}})"));
  // The type comes first, so no br stands before it; each list after it is set off by two.
  EXPECT_EQ(
      v_._buildDescription(element.node),
      "<html><b>SYSML TYPE: </b>part definition<br><br><b>FEATURES : </b> <ul><li> <b>Name : </b>wheel ---  "
      "<b> SysML Type : </b>part ---  <b> Type : </b>Wheel</li></ul><br><br><b>SPECIALIZES : </b> <ul><li> "
      "<b>Name : </b>Vehicle</li></ul></html>");
  // Flushed before the check, so that trace text the visitor may still hold reaches trace_.
  v_.flushTrace();
  EXPECT_NE(trace_.str().find("SysML Type: part definition"), std::string::npos);

  // A missing sysmlDefinition and an empty one give the same bare html pair, with no heading.
  Owned bare(json("{}"));
  EXPECT_EQ(v_._buildDescription(bare.node), "<html></html>");
  Owned empty(json(R"({"sysmlDefinition":{}})"));
  EXPECT_EQ(v_._buildDescription(empty.node), "<html></html>");

  // Every key in its fixed order, whatever the order of the map; a property
  // after a list follows one "<br>".
  Owned all(json(R"({"sysmlDefinition":{"shortName":"s","visibility":"private","ports":[],"for":"X",
      "performedActions":[],"exhibitedStates":[],"imports":[],"sysmlType":"alias","features":[],"specializes":[]}})"));
  // The lists are empty so that the expected text shows just headings, order and breaks. ports is
  // the first list in the input but the fifth in the output, and the key "for" is printed as
  // "alias for".
  EXPECT_EQ(
      v_._buildDescription(all.node),
      "<html><b>SYSML TYPE: </b>alias<br><b>alias for: </b>X<br><br><b>IMPORTS : </b> <ul></ul><br><br>"
      "<b>FEATURES : </b> <ul></ul><br><br><b>EXHIBITED STATES : </b> <ul></ul><br><br><b>PERFORMED ACTIONS : "
      "</b> <ul></ul><br><br><b>PORTS : </b> <ul></ul><br><br><b>SPECIALIZES : </b> <ul></ul><br><b>Visibility: "
      "</b>private<br><b>Short Name: </b>s</html>");
}

TEST_F(Descriptions, Specification) {
  // The list key is enumeratedValues but the item key is enumaretedValue; the fixtures must spell
  // each exactly so.
  Owned values(json(R"({"sysmlDefinition":{"enumeratedValues":[{"enumaretedValue":"red"}]}})"));
  EXPECT_EQ(v_._buildSpecification(values.node),
            "<html><b>ENUMERATED VALUES : </b> <ul><li> <b>Value : </b>red</li></ul></html>");
  Owned full(json(R"({"sysmlDefinition":{"enumeratedValues":[],"specializes":["Real"],
      "sysmlType":"attribute definition","features":[]}})"));
  // Differs from the description of the same keys: the label is "sysmlType" instead of "SYSML
  // TYPE", and the empty features list is left out, heading included. SPECIALIZES precedes
  // ENUMERATED VALUES although the input has them the other way round.
  EXPECT_EQ(
      v_._buildSpecification(full.node),
      "<html><b>sysmlType: </b>attribute definition<br><br><b>SPECIALIZES : </b> <ul><li> <b>Name : </b>Real"
      "</li></ul><br><br><b>ENUMERATED VALUES : </b> <ul></ul></html>");
  Owned empty(json(R"({"sysmlDefinition":{}})"));
  EXPECT_EQ(v_._buildSpecification(empty.node), "<html></html>");
}

}  // namespace
}  // namespace ombsysml::test
