// The walk: its state and trace, names and paths, packages, imports,
// aliases, annotations, and the member frames that keep each element's
// records to itself.
#include <gtest/gtest.h>

#include <algorithm>

#include "converter_support.h"
#include "ombsysml.h"

namespace ombsysml::test {
namespace {

using namespace SysMLUtils;

size_t countLines(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++n;
  return n;
}

size_t countContexts(antlr4::tree::ParseTree* root) {
  size_t n = 0;
  std::vector<antlr4::tree::ParseTree*> stack{root};
  while (!stack.empty()) {
    auto* node = stack.back();
    stack.pop_back();
    if (dynamic_cast<antlr4::ParserRuleContext*>(node) != nullptr) ++n;
    for (auto* c : node->children)
      stack.push_back(c);
  }
  return n;
}

// The class record named `name` in classesRoot (the first), or null.
omb_json_node_t* classNamed(CustomVisitor& v, const std::string& name) {
  for (size_t i = 0; i < jsonArrayNode_count(v.classesRoot); ++i) {
    omb_json_node_t* c = v.classesRoot->u.array.values[i];
    if (stringMember(c, "className") == name) return c;
  }
  return nullptr;
}

omb_json_node_t* childAt(omb_json_node_t* node, size_t i) {
  omb_json_node_t* children = member(node, "children");
  if (children == nullptr || i >= jsonArrayNode_count(children)) return nullptr;
  return children->u.array.values[i];
}

TEST(Walk, EmptyTextAndTrace) {
  Walk w("");
  CustomVisitor& v = w.v();
  EXPECT_EQ(compact(v.classesRoot), "[]");
  EXPECT_EQ(compact(v.reqsRoot), "[]");
  EXPECT_EQ(compact(v.typesRoot), "[]");
  ASSERT_EQ(jsonArrayNode_count(member(v.systemView, "children")), 2u);
  EXPECT_EQ(v.definitionsContainer, childAt(v.systemView, 0));
  EXPECT_EQ(v.usagesContainer, childAt(v.systemView, 1));
  EXPECT_EQ(systemViewInstance_nameAsStdString(v.definitionsContainer), "Definitions");
  EXPECT_EQ(systemViewInstance_nameAsStdString(v.usagesContainer), "Usages");
  EXPECT_EQ(
      normaliseUuids(compact(v.systemView)),
      R"({"type":"view","name":"Main View","children":[{"uuid":"<uuid-1>","tool":"com.ruvidevi.arbelo.tool.)"
      R"(container","name":"Definitions","data":{"color":0},"width":200.0,"height":100.0,"x":50.0,"y":50.0},)"
      R"({"uuid":"<uuid-2>","tool":"com.ruvidevi.arbelo.tool.container","name":"Usages","data":{"color":0},)"
      R"("width":200.0,"height":100.0,"x":50.0,"y":200.0}],"links":{"others":[]}})");
  const std::string trace = w.trace.str();
  const std::vector<std::string> milestones = {
      "--visitRuleRootNamespace(1447)\n", "Début du parsing du projet\n",
      "Fin du parsing du projet\n",       "Starting post-processing...\n",
      "Post-processing finished\n",       "--visitRuleRootNamespace END (1518)\n"};
  size_t at = 0;
  for (const std::string& m : milestones) {
    const size_t found = trace.find(m, at);
    ASSERT_NE(found, std::string::npos) << m << "in\n" << trace;
    at = found + m.size();
  }
}

TEST(Walk, EveryVisitTracesOnceWithGrowingNumbers) {
  Walk w(
      "package P { import A::*; alias B for A::B; part def C { attribute x : Real = 1 + 2; } part c : C; }");
  const std::string trace = w.trace.str();
  const size_t contexts = countContexts(w.doc->root());
  EXPECT_EQ(countLines(trace, " END ("), contexts);
  EXPECT_EQ(countLines(trace, "--visitRule") - countLines(trace, " END ("), contexts);
  EXPECT_NE(trace.find("--visitRuleIdentification(1525)\n"), std::string::npos);
  EXPECT_NE(trace.find("--visitRuleIdentification END (1656)\n"), std::string::npos);
  EXPECT_NE(trace.find("--visitRulePackageMember(2194)\n"), std::string::npos);
  EXPECT_NE(trace.find("--visitRulePackageMember END (2271)\n"), std::string::npos);
  unsigned lastEntry = 0, lastExit = 0;
  for (size_t rule = 0; rule < 520; ++rule) {
    auto [entry, exit] = CustomVisitor::traceNumbers(rule);
    EXPECT_LT(entry, exit) << rule;
    EXPECT_GT(entry, lastEntry) << rule;
    EXPECT_GT(exit, lastExit) << rule;
    lastEntry = entry;
    lastExit = exit;
  }
}

TEST(Walk, Packages) {
  Walk w("package Outer { package Inner; }");
  CustomVisitor& v = w.v();
  // Inner's records first (finished first), each package's second record
  // before its first; the first (the class that stands for the package in
  // the view) lives in the package.
  ASSERT_EQ(jsonArrayNode_count(v.classesRoot), 4u);
  omb_json_node_t* innerSecond = v.classesRoot->u.array.values[0];
  omb_json_node_t* innerFirst = v.classesRoot->u.array.values[1];
  omb_json_node_t* outerSecond = v.classesRoot->u.array.values[2];
  EXPECT_EQ(
      normaliseUuids(compact(innerSecond)),
      R"({"uuid":"<uuid-1>","color":0,"icon":7,"plugin":"ruvidevi_class","sysmlDefinition":{"sysmlType":)"
      R"("package"},"package":"Outer","isPackage":true,"className":"Inner","description":"<html><b>SYSML TYPE: )"
      R"(</b>package</html>"})");
  EXPECT_EQ(
      normaliseUuids(compact(innerFirst)),
      R"({"uuid":"<uuid-1>","color":0,"icon":7,"plugin":"ruvidevi_class","sysmlDefinition":{},"className":)"
      R"("Inner","package":"Outer::Inner"})");
  EXPECT_EQ(stringMember(outerSecond, "package"), "");
  EXPECT_EQ(stringMember(v.classesRoot->u.array.values[3], "package"), "Outer");
  // One instance on each side, the inner one nested in the outer one; both
  // refer to the first record; the definitions side has an empty name.
  omb_json_node_t* outerDef = childAt(v.definitionsContainer, 0);
  omb_json_node_t* outerUse = childAt(v.usagesContainer, 0);
  ASSERT_NE(outerDef, nullptr);
  ASSERT_NE(outerUse, nullptr);
  EXPECT_EQ(jsonIntNode_value(member(outerDef, "icon")), 7);
  EXPECT_EQ(jsonIntNode_value(member(outerUse, "icon")), 7);
  EXPECT_EQ(stringMember(outerDef, "name"), "");
  EXPECT_EQ(member(outerUse, "name"), nullptr);
  EXPECT_EQ(stringMember(outerDef, "class"),
            stringMember(v.classesRoot->u.array.values[3], "uuid"));
  omb_json_node_t* innerDef = childAt(outerDef, 0);
  ASSERT_NE(innerDef, nullptr);
  EXPECT_EQ(stringMember(innerDef, "class"), stringMember(innerFirst, "uuid"));
  ASSERT_NE(childAt(outerUse, 0), nullptr);
  EXPECT_EQ(childAt(v.definitionsContainer, 1), nullptr);
}

TEST(Walk, NamesAndPaths) {
  Walk w(
      "alias X for A::'B b'::C;\n"
      "part def <'E-1'> Engine;\n"
      "part def Engine;\n"
      "package Outer { package Inner { part def Deep; } private part def Hidden; }\n"
      "part def P :> A::B::C { part def Q; }\n");
  CustomVisitor& v = w.v();
  omb_json_node_t* alias = classNamed(v, "X");
  ASSERT_NE(alias, nullptr);
  EXPECT_EQ(stringMember(member(alias, "sysmlDefinition"), "for"), "A::'B b'::C");
  EXPECT_EQ(stringMember(alias, "package"), "");
  EXPECT_EQ(jsonIntNode_value(member(alias, "color")), 1);
  // The alias's instance lands in "Definitions".
  EXPECT_EQ(stringMember(childAt(v.definitionsContainer, 0), "class"), stringMember(alias, "uuid"));

  // The short name is the first name's whole text; a later definition has none.
  omb_json_node_t* first = classNamed(v, "Engine");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(stringMember(member(first, "sysmlDefinition"), "shortName"), "'E-1'");
  // A second class of one name in one package is numbered (the document
  // reader would rename it with a problem).
  const omb_json_node_t* second = v.classesRoot->u.array.values[2];
  EXPECT_EQ(stringMember(second, "className"), "Engine_1");
  EXPECT_EQ(member(member(second, "sysmlDefinition"), "shortName"), nullptr);
  // The name table keeps the first identifier of a name (the second
  // definition's own, random one is reported as not entered).
  const std::string trace = w.trace.str();
  const size_t known = trace.find(" (already known)");
  ASSERT_NE(known, std::string::npos);
  EXPECT_EQ(trace.rfind("class Engine -> ", known), known - 16 - 36);

  EXPECT_EQ(stringMember(classNamed(v, "Deep"), "package"), "Outer::Inner");
  EXPECT_EQ(stringMember(classNamed(v, "Hidden"), "package"), "Outer");
  EXPECT_EQ(stringMember(member(classNamed(v, "Hidden"), "sysmlDefinition"), "visibility"),
            "private");
  EXPECT_NE(stringMember(classNamed(v, "Hidden"), "description").find("<b>Visibility: </b>private"),
            std::string::npos);
  // A body is named after the last name read before it: for a definition
  // that specialises, the specialised type's.
  EXPECT_EQ(stringMember(classNamed(v, "Q"), "package"), "A::B::C");
  EXPECT_EQ(stringMember(classNamed(v, "P"), "package"), "");
  // Q is an element of its own, placed under P's instance.
  EXPECT_EQ(stringMember(classNamed(v, "P"), "className"), "P");
}

TEST(Walk, Imports) {
  Walk w("package P { import A::*; private import B::c; import D::*::**; }\nimport Top::*;");
  CustomVisitor& v = w.v();
  omb_json_node_t* second = v.classesRoot->u.array.values[0];
  EXPECT_EQ(
      compact(memberAt(second, {"sysmlDefinition", "imports"})),
      R"([{"type":"namespace import","name":"A"},{"type":"membership import","visibility":"private",)"
      R"("name":"B::c"},{"type":"namespace import","name":"D"}])");
  // The import at the top level of the file has no owner and is dropped.
  EXPECT_EQ(jsonArrayNode_count(v.classesRoot), 2u);
}

TEST(Walk, Annotations) {
  Walk w(
      "package P {\n"
      "  /* in the package */\n"
      "  part def D { comment c /* in D */ doc /* about D */ }\n"
      "  action def A { /* in an action */ }\n"
      "}\n");
  CustomVisitor& v = w.v();
  // Comments directly in a package leave nothing behind.
  ASSERT_EQ(jsonArrayNode_count(v.classesRoot), 4u);
  omb_json_node_t* d = classNamed(v, "D");
  ASSERT_NE(d, nullptr);
  // Annotations in a body add their system-view maps to the element's
  // "definition" "annotations" and never write into its record.
  EXPECT_EQ(compact(memberAt(d, {"definition", "annotations"})), R"([{"name":"c"},{}])");
  EXPECT_EQ(stringMember(d, "className"), "D");
  EXPECT_EQ(member(d, "sysmlType"), nullptr);
  omb_json_node_t* a = classNamed(v, "A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(compact(memberAt(a, {"definition", "annotations"})), "[{}]");
  EXPECT_EQ(member(a, "sysmlType"), nullptr);
  EXPECT_EQ(stringMember(a, "package"), "P");
}

TEST(Walk, DocumentationOfRequirements) {
  // The requirement visits set the flag; here it is set by hand around the
  // visit of an annotation inside a record.
  Document doc("doc /* The mass shall stay below the limit. */");
  ASSERT_EQ(doc.syntaxErrors(), 0u);
  auto* element =
      dynamic_cast<SysMLParser::RuleAnnotatingElementContext*>(doc.root()
                                                                   ->rulePackageBodyElement(0)
                                                                   ->rulePackageMember()
                                                                   ->ruleDefinitionElement()
                                                                   ->ruleAnnotatingElement());
  ASSERT_NE(element, nullptr);
  for (bool requirement : {false, true}) {
    std::ostringstream trace;
    CustomVisitor v(doc.parser().getRuleNames(), &trace);
    omb_json_node_t* record = jsonMapNode();
    v.elementStack.push(record);
    v.definitionInstanceStack.push(jsonMapNode());
    v.inRequirementDefinition = requirement;
    v.visitRuleAnnotatingElement(element);
    EXPECT_EQ(v.elementStack.size(), 1u);
    EXPECT_EQ(v.definitionInstanceStack.size(), 1u);
    if (requirement) {
      EXPECT_EQ(stringMember(record, "description"), "* The mass shall stay below the limit. *");
    } else {
      EXPECT_EQ(member(record, "description"), nullptr);
    }
  }
}

TEST(Walk, MembersKeepTheirRecordsToThemselves) {
  // Kinds without a finishing visit of their own are finished by their
  // frame: definitions become classes, attribute and enumeration definitions
  // detailed types, usages and dependencies leave nothing.
  Walk w(
      "package P {\n"
      "  part def A { part def Inner; }\n"
      "  attribute def T;\n"
      "  item def I;\n"
      "  requirement def R;\n"
      "  dependency from A to T;\n"
      "  part a : A;\n"
      "  part def After;\n"
      "}\n");
  CustomVisitor& v = w.v();
  // (After the first usage, declarations store their names as "name".)
  std::vector<std::string> classes;
  for (size_t i = 0; i < jsonArrayNode_count(v.classesRoot); ++i) {
    const omb_json_node_t* c = v.classesRoot->u.array.values[i];
    classes.push_back(member(c, "className") != nullptr ? stringMember(c, "className")
                                                        : stringMember(c, "name"));
  }
  // Inner's path names the definition A: the package P::A is written too.
  EXPECT_EQ(classes, (std::vector<std::string>{"Inner", "A", "I", "After", "P", "P", "A"}));
  ASSERT_EQ(jsonArrayNode_count(v.typesRoot), 2u);
  EXPECT_EQ(stringMember(jsonArrayNode_first(v.typesRoot), "name"), "T");
  EXPECT_EQ(stringMember(jsonArrayNode_last(v.typesRoot), "name"), "I");
  ASSERT_EQ(jsonArrayNode_count(v.reqsRoot), 1u);
  EXPECT_EQ(stringMember(jsonArrayNode_first(v.reqsRoot), "name"), "R");
  // Instances: A (with Inner inside), I and After under P's definitions-side
  // instance; nothing for T, R, the dependency or the usage.
  omb_json_node_t* p = childAt(v.definitionsContainer, 0);
  ASSERT_NE(p, nullptr);
  std::vector<std::string> names;
  for (size_t i = 0; childAt(p, i) != nullptr; ++i)
    names.push_back(stringMember(childAt(p, i), "name"));
  // (An item definition's instance is named by its detailed type only.)
  EXPECT_EQ(names, (std::vector<std::string>{"A", "", "After"}));
  EXPECT_EQ(stringMember(childAt(childAt(p, 0), 0), "name"), "Inner");
  EXPECT_TRUE(v.usageMode);
  EXPECT_EQ(v.elementStack.size(), 0u);
}

TEST(Walk, DeepNesting) {
  auto nested = [](int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i)
      text += "package P" + std::to_string(i) + " { ";
    text += "part def Leaf;";
    for (int i = 0; i < levels; ++i)
      text += " }";
    return text;
  };
  // As deep as the document format allows: converted.
  const std::string document = convert(nested(55));
  ASSERT_FALSE(document.empty());
  Owned tree(json(document));
  ASSERT_NE(tree.node, nullptr);
  EXPECT_EQ(jsonArrayNode_count(memberAt(tree.node, {"library", "classes"})), 111u);
  // Deeper: the walk goes through (on its own large stack) and the document,
  // which the JSON generator cannot write, is refused.
  testing::internal::CaptureStderr();
  bool converted = true;
  std::ostringstream captured;
  std::streambuf* saved = std::cout.rdbuf(captured.rdbuf());
  omb_log_set_console(true);
  char* deep = ombsysml_convert_content_to_arbelo_json(nested(300).c_str(), &converted, true);
  omb_log_set_console(false);
  std::cout.rdbuf(saved);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(deep, nullptr);
  EXPECT_FALSE(converted);
  EXPECT_NE(err.find("nests too deeply to be written ("), std::string::npos) << err;
}

}  // namespace
}  // namespace ombsysml::test
