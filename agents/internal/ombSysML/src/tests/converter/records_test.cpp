// Library records, the lookup of a finished class, value types of SysML
// types and the inputs and outputs built from ports.
#include <gtest/gtest.h>

#include "converter_support.h"

namespace ombsysml::test {
namespace {

using namespace SysMLUtils;

// Calls the visitor's record-building methods directly, without parsing a model. The fixture gives
// each test a fresh visitor with empty type and class arrays; the tests then pass in small JSON
// nodes and check the returned records, and also what the calls leave behind in the visitor:
// currentUuid, classJustCreated and the two arrays. Owned holds the nodes a test makes or
// receives, while records added to the arrays belong to the visitor's tree.
class Records : public ::testing::Test {
 protected:
  // No walk runs here, so the arrays must be set up by hand: the class lookup searches
  // classesRoot, and the port methods append new detailed types to typesRoot.
  void SetUp() override {
    v_.typesRoot = jsonArrayNode();
    v_.classesRoot = jsonArrayNode();
  }
  std::vector<std::string> names_;
  std::ostringstream trace_;
  // Declared last because members are built in order of declaration and the visitor takes the two
  // above. It is also destroyed first, while they still exist.
  CustomVisitor v_{names_, &trace_};
};

// Gives the keys in their stored order, so comparing the result checks the order as well as the
// names.
std::vector<std::string> keys(const omb_json_node_t* map) {
  std::vector<std::string> out;
  for (size_t i = 0; i < map->u.object.len; ++i)
    out.push_back(map->u.object.keys[i]);
  return out;
}

TEST_F(Records, Factories) {
  Owned c(v_._createRuvideviClass());
  EXPECT_EQ(keys(c.node),
            (std::vector<std::string>{"uuid", "color", "icon", "plugin", "sysmlDefinition"}));
  // Skips the random part: 9 characters up to the opening quote of the identifier, 36 of the
  // identifier, then its closing quote and a comma make 47.
  EXPECT_EQ(compact(c.node).substr(47),
            R"("color":0,"icon":-1,"plugin":"ruvidevi_class","sysmlDefinition":{}})");
  EXPECT_EQ(v_.currentUuid, stringMember(c.node, "uuid"));
  EXPECT_TRUE(v_.classJustCreated);

  // Cleared so that the checks after the next call can tell whether it set the flag.
  v_.classJustCreated = false;
  const std::string before = v_.currentUuid;
  Owned r(v_._createRuvideviRequirement());
  EXPECT_EQ(keys(r.node),
            (std::vector<std::string>{"uuid", "name", "plugin", "importUUID", "sysmlDefinition"}));
  // The name is two quote characters, not an empty string; a detailed type below starts with a
  // truly empty name.
  EXPECT_EQ(stringMember(r.node, "name"), "\"\"");
  EXPECT_EQ(stringMember(r.node, "plugin"), "ruvidevi_requirement");
  EXPECT_EQ(stringMember(r.node, "importUUID"), "");
  // Creating a requirement leaves the current identifier and the flag alone, unlike creating a
  // class or a detailed type.
  EXPECT_EQ(v_.currentUuid, before);
  EXPECT_FALSE(v_.classJustCreated);

  Owned t(v_._createRuvideviDetailedType());
  EXPECT_EQ(keys(t.node),
            (std::vector<std::string>{"uuid", "name", "specification", "sysmlDefinition"}));
  EXPECT_EQ(stringMember(t.node, "name"), "");
  EXPECT_EQ(v_.currentUuid, stringMember(t.node, "uuid"));
  // The flag was still false after the requirement, so this call set it.
  EXPECT_TRUE(v_.classJustCreated);
  EXPECT_NE(stringMember(c.node, "uuid"), stringMember(t.node, "uuid"));
}

TEST_F(Records, TypeCompliance) {
  // Names match exactly: case matters, a qualified name is not shortened to its last part, and
  // whatever is not listed becomes DATA. Each row is tried as a plain string node and as the type
  // member of a map.
  const struct {
    const char* type;
    const char* value;
  } rows[] = {{"Real", "DOUBLE"},  {"String", "STRING"},       {"Integer", "INTEGER"},
              {"Data", "DATA"},    {"Impulsion", "IMPULSION"}, {"Bool", "BOOL"},
              {"Boolean", "BOOL"}, {"real", "DATA"},           {"ScalarValues::Real", "DATA"},
              {"BOOLEAN", "DATA"}, {"Mass", "DATA"},           {"", "DATA"}};
  for (const auto& row : rows) {
    Owned text(jsonStringNode(row.type));
    EXPECT_EQ(v_._typeCompliance(text.node), row.value) << row.type;
    Owned map(jsonMapNode());
    jsonNode_addOrUpdateStringPropertyValue(map.node, "type", row.type);
    EXPECT_EQ(v_._typeCompliance(map.node), row.value) << row.type;
  }
  Owned untyped(jsonMapNode());
  EXPECT_EQ(v_._typeCompliance(untyped.node), "DATA");
}

TEST_F(Records, ClassLookup) {
  // The records without a usable identifier come first, so the search has to pass over a missing
  // one and a number before it reaches b. Two records share b, and the first of them must be
  // found.
  for (const char* text : {R"({"uuid":"a"})", R"({"name":"no uuid"})", R"({"uuid":7})",
                           R"({"uuid":"b","n":1})", R"({"uuid":"b","n":2})"}) {
    omb_json_node_t* record = json(text);
    omb_json_node_insert2(v_.classesRoot, nullptr, nullptr, &record);
  }
  omb_json_node_t* found = v_._getRuvideviClass("b");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(compact(found), R"({"uuid":"b","n":1})");
  // Comparing pointers shows that no copy is made, so a change through the result reaches the
  // stored record.
  EXPECT_EQ(found, v_.classesRoot->u.array.values[3]);  // the record itself
  EXPECT_EQ(v_._getRuvideviClass("c"), nullptr);
  // The number 7 in a record does not match the text 7.
  EXPECT_EQ(v_._getRuvideviClass("7"), nullptr);
}

TEST_F(Records, PortIOs) {
  // Maps a type's name to the identifier of its detailed type, which ends up in detailed_type.
  SysMLUtils::TextMap<std::string> known{{"Temperature", "t-1"}};
  Owned definition(json(R"({"sysmlDefinition":{"attributes":[{"name":"rate","type":"Real"}]}})"));
  Owned bare(json("{}"));

  // A simple IO of a named port: its name, DATA, its type's detailed type.
  Owned port(json(R"({"name":"p","type":"Temperature","isConjugated":true})"));
  Owned simple(v_._createRuvideviSimplePortIO(port.node, known, definition.node));
  EXPECT_EQ(
      compact(simple.node),
      R"({"name":"p","type":"DATA","detailed_type":"t-1","description":"<html><b>Port Type: </b>Temperature)"
      R"(<br><br><b>ATTRIBUTES : </b> <ul><li> <b>Name : </b>rate ---  <b> Type : </b>Real</li></ul><br>)"
      R"(<b>isConjugated: </b>true</html>"})");
  // Temperature was found in the table, so no detailed type was added.
  EXPECT_EQ(jsonArrayNode_count(v_.typesRoot), 0u);

  // An unknown type makes a detailed type each time, the table unchanged.
  Owned other(json(R"({"className":"q","type":"FuelPort"})"));
  // The port has no name, so its className is used instead. The table is only read, so the same
  // unknown type gives a second record with another identifier on the next call.
  Owned a(v_._createRuvideviSimplePortIO(other.node, known, bare.node));
  Owned b(v_._createRuvideviSimplePortIO(other.node, known, nullptr));
  EXPECT_EQ(stringMember(a.node, "name"), "q");
  ASSERT_EQ(jsonArrayNode_count(v_.typesRoot), 2u);
  EXPECT_EQ(stringMember(jsonArrayNode_first(v_.typesRoot), "name"), "FuelPort");
  EXPECT_EQ(stringMember(a.node, "detailed_type"),
            stringMember(jsonArrayNode_first(v_.typesRoot), "uuid"));
  EXPECT_NE(stringMember(a.node, "detailed_type"), stringMember(b.node, "detailed_type"));
  EXPECT_EQ(known.size(), 1u);
  // With a null definition and no isConjugated on the port, both sections are left out of the
  // description.
  EXPECT_EQ(stringMember(b.node, "description"), "<html><b>Port Type: </b>FuelPort</html>");

  // An IO of a directed feature: port_feature, the feature's value type.
  Owned feature(json(R"({"direction":"in","name":"x","type":"Real"})"));
  // The name joins port and feature, p and x giving p_x. The value type comes from the feature,
  // Real giving DOUBLE, where the simple IO of the same port has DATA.
  Owned io(v_._createRuvideviIO(port.node, feature.node, known, definition.node));
  EXPECT_EQ(keys(io.node),
            (std::vector<std::string>{"name", "type", "detailed_type", "description"}));
  EXPECT_EQ(stringMember(io.node, "name"), "p_x");
  EXPECT_EQ(stringMember(io.node, "type"), "DOUBLE");
  EXPECT_EQ(
      stringMember(io.node, "description"),
      "<html><b>Port Type: </b>Temperature<br><b>isConjugated: </b>true<br><br><b>ATTRIBUTES : </b> <ul><li> "
      "<b>Name : </b>rate ---  <b> Type : </b>Real</li></ul><br><b>Directed Feature Name: </b>x<br>"
      "<b>Directed Feature Type: </b>Real</html>");
  // On a port without a name the feature's name alone; without a type: DATA
  // and no detailed type.
  Owned unnamed(json(R"({"type":"P"})"));
  Owned untyped(json(R"({"direction":"out","name":"y"})"));
  Owned io2(v_._createRuvideviIO(unnamed.node, untyped.node, known, bare.node));
  EXPECT_EQ(
      compact(io2.node),
      R"({"name":"y","type":"DATA","description":"<html><b>Port Type: </b>P<br><b>Directed Feature Name: </b>y</html>"})");
}

}  // namespace
}  // namespace ombsysml::test
