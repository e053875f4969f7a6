// What the documents of the fixtures (tests/fixtures/*.sysml) say: which
// classes exist, the inputs and outputs that ports and directed features
// give, one link per connection or flow that resolves (and a warning with
// its line for each that does not), requirements with the texts of their
// comparisons, a layout without overlaps inside each viewport, and
// identifiers that a second conversion gives again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "converter_support.h"
#include "ombsysml.h"

namespace ombsysml::test {
namespace {

namespace fs = std::filesystem;
using namespace SysMLUtils;

std::string fixtureText(const std::string& name) {
  std::ifstream in(fs::path(OMBSYSML_FIXTURES_DIR) / (name + ".sysml"), std::ios::binary);
  std::ostringstream b;
  b << in.rdbuf();
  return b.str();
}

// A converted document, kept as a tree.
struct Doc {
  explicit Doc(const std::string& text) : tree(json(convert(text))) {
    EXPECT_NE(tree.node, nullptr) << text;
  }
  const omb_json_node_t* classes() const { return memberAt(tree.node, {"library", "classes"}); }
  const omb_json_node_t* requirements() const {
    return memberAt(tree.node, {"library", "requirements"});
  }
  const omb_json_node_t* view() const {
    return jsonArrayNode_first(member(tree.node, "systemViews"));
  }
  Owned tree;
};

std::string nameOf(const omb_json_node_t* record) {
  return member(record, "className") != nullptr ? stringMember(record, "className")
                                                : stringMember(record, "name");
}

// The first class record of that name.
const omb_json_node_t* classNamed(const Doc& doc, const std::string& name) {
  const omb_json_node_t* classes = doc.classes();
  for (size_t i = 0; i < jsonArrayNode_count(classes); ++i) {
    if (nameOf(classes->u.array.values[i]) == name) return classes->u.array.values[i];
  }
  return nullptr;
}

std::vector<std::string> ioNames(const omb_json_node_t* record, const char* kind) {
  std::vector<std::string> names;
  const omb_json_node_t* ios = memberAt(record, {"definition", kind});
  if (ios == nullptr) return names;
  for (size_t i = 0; i < jsonArrayNode_count(ios); ++i)
    names.push_back(stringMember(ios->u.array.values[i], "name"));
  return names;
}

// Every node of the view's tree, with its parent.
void eachNode(const omb_json_node_t* node, const omb_json_node_t* parent,
              const std::function<void(const omb_json_node_t*, const omb_json_node_t*)>& f) {
  f(node, parent);
  const omb_json_node_t* children = member(node, "children");
  if (children == nullptr) return;
  for (size_t i = 0; i < jsonArrayNode_count(children); ++i)
    eachNode(children->u.array.values[i], node, f);
}

double number(const omb_json_node_t* map, const char* key) {
  const omb_json_node_t* n = member(map, key);
  return n != nullptr && jsonNodeIsDouble(n) ? jsonDoubleNode_value(n) : -1;
}

TEST(Semantics, ClassesOfTheFixtures) {
  const struct {
    const char* fixture;
    std::vector<std::string> classes;  // the library's classes, packages left out
  } rows[] = {
      {"ports", {"Fuel", "Tank", "Engine", "Pump", "rig"}},
      {"connections", {"Source", "Sink", "Valve", "Board", "Chip", "plant", "panel"}},
      {"behaviour",
       {"measure", "Heat", "Regulate", "Idle", "init", "run", "stop", "off", "on", "HeaterStates",
        "BoostStates", "standby", "Heater"}},
      {"attributes", {"Tank", "Valve"}},
      {"requirements", {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.fixture);
    Doc doc(fixtureText(row.fixture));
    std::vector<std::string> names;
    const omb_json_node_t* classes = doc.classes();
    for (size_t i = 0; i < jsonArrayNode_count(classes); ++i) {
      const omb_json_node_t* c = classes->u.array.values[i];
      const bool package = stringMember(member(c, "sysmlDefinition"), "sysmlType") == "package" ||
                           (member(c, "icon") != nullptr && jsonIntNode_value(member(c, "icon")) == 7);
      if (!package) names.push_back(nameOf(c));
    }
    EXPECT_EQ(names, row.classes);
  }
  // No port definition, attribute or requirement is a class; an item is
  // both a class and a detailed type.
  Doc ports(fixtureText("ports"));
  EXPECT_EQ(classNamed(ports, "FuelPort"), nullptr);
  EXPECT_EQ(jsonIntNode_value(member(classNamed(ports, "Fuel"), "color")), 7);
}

TEST(Semantics, PortsAndDirectedFeaturesGiveInputsAndOutputs) {
  Doc ports(fixtureText("ports"));
  Doc behaviour(fixtureText("behaviour"));
  const struct {
    const Doc* doc;
    const char* klass;
    std::vector<std::string> inputs;
    std::vector<std::string> outputs;
  } rows[] = {
      // out feature; inout feature on both sides.
      {&ports, "Tank", {"sensor_reading"}, {"fuelOut_fuel", "sensor_reading"}},
      // conjugated out feature becomes an input; two directed features give
      // the simple IO first; a port definition without features gives the
      // simple IO on both sides; one declared later gives nothing.
      {&ports,
       "Engine",
       {"fuelIn_fuel", "control", "control_command", "power"},
       {"control", "control_status", "power"}},
      // A part usage that adds a port: its own ports first, then its type's.
      {&ports,
       "rig",
       {"fuelIn_fuel", "control", "control_command", "power", "spare"},
       {"extra_fuel", "control", "control_status", "power", "spare"}},
      // Specialisation inherits no port.
      {&ports, "Pump", {}, {}},
      // Directed features of an action: in, out, inout on both sides.
      {&behaviour, "Heat", {"temperature", "level"}, {"done", "level"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.klass);
    const omb_json_node_t* c = classNamed(*row.doc, row.klass);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(ioNames(c, "inputs"), row.inputs);
    EXPECT_EQ(ioNames(c, "outputs"), row.outputs);
  }
  // Value types come from the features' types; every IO with a type points
  // at a detailed type of the library.
  const omb_json_node_t* heat = classNamed(behaviour, "Heat");
  const omb_json_node_t* inputs = memberAt(heat, {"definition", "inputs"});
  EXPECT_EQ(stringMember(jsonArrayNode_first(inputs), "type"), "DOUBLE");
  EXPECT_EQ(stringMember(jsonArrayNode_last(inputs), "type"), "INTEGER");
  std::set<std::string> types;
  const omb_json_node_t* detailed = memberAt(behaviour.tree.node, {"library", "detailedTypes"});
  for (size_t i = 0; i < jsonArrayNode_count(detailed); ++i)
    types.insert(stringMember(detailed->u.array.values[i], "uuid"));
  for (size_t i = 0; i < jsonArrayNode_count(inputs); ++i)
    EXPECT_EQ(types.count(stringMember(inputs->u.array.values[i], "detailed_type")), 1u);
}

// The links of a view as "source.IO(TYPE)->destination.IO(TYPE)", instances
// named by their "name".
// The links of the view, each end as instance.io(KIND); with `paths`, the
// instance as the names of the nodes from its container down to it.
std::vector<std::string> linksOf(const Doc& doc, bool paths = false) {
  std::map<std::string, std::string> names;
  std::map<const omb_json_node_t*, std::string> pathOf;
  eachNode(doc.view(), nullptr, [&](const omb_json_node_t* node, const omb_json_node_t* parent) {
    const std::string above = parent != nullptr ? pathOf[parent] : std::string();
    pathOf[node] = parent == nullptr ? "" : (above.empty() ? "" : above + "/") + stringMember(node, "name");
    names[stringMember(node, "uuid")] = paths ? pathOf[node] : stringMember(node, "name");
  });
  std::vector<std::string> out;
  const omb_json_node_t* others = memberAt(doc.view(), {"links", "others"});
  for (size_t i = 0; others != nullptr && i < jsonArrayNode_count(others); ++i) {
    const omb_json_node_t* l = others->u.array.values[i];
    auto end = [&](const char* instance, const char* io) {
      const omb_json_node_t* ioNode = member(l, io);
      return names[stringMember(l, instance)] + "." + stringMember(ioNode, "name") + "(" +
             stringMember(ioNode, "type") + ")";
    };
    out.push_back(end("source", "sourceIO") + "->" + end("destination", "destinationIO"));
  }
  return out;
}

TEST(Semantics, OneLinkPerConnectionOrFlowThatResolves) {
  std::string err;
  testing::internal::CaptureStderr();
  omb_log_set_console(true);
  Doc doc(fixtureText("connections"));
  omb_log_set_console(false);
  err = testing::internal::GetCapturedStderr();
  // Flows of a node come before its connections; ends are never swapped;
  // an inout port of a usage joined to one of its parts passes the same
  // kind on (input to input); a connection and a flow between the same IOs
  // give one link (a view holds one link per pair of IOs).
  EXPECT_EQ(linksOf(doc), (std::vector<std::string>{
                              "valve.b(OUTPUT)->sink.in1(INPUT)",
                              "source.out1(OUTPUT)->valve.a(INPUT)",
                              "panel.bus(INPUT)->board.bus(INPUT)",
                          }));
  // Each connection or flow that joins nothing is reported with its line.
  for (const char* expected :
       {"line 11: flow: no instance named 'board2' in its container",
        "line 22: connection: instance 'source' has no input or output named 'nowhere' (it has: out1)",
        "line 23: connection: no instance named 'ghost' in its container",
        "line 24: connection: each end must name an instance and its port",
        "line 25: connection: it has 3 ends, not 2"}) {
    EXPECT_NE(err.find(expected), std::string::npos) << expected << "\n" << err;
  }
}

// A connection inside a part definition joins the parts of the definition's own instance and
// those of each of its usages, which hold copies of them; a named port whose definition has no
// directed feature is an input and an output of its name, whichever way its attributes flow.
TEST(Semantics, ConnectionsOfADefinitionJoinItsPartsAndPortsWithoutDirectedFeaturesGoBothWays) {
  testing::internal::CaptureStderr();
  omb_log_set_console(true);
  Doc doc(R"(package Demo {
  port def FuelPort { out attribute rate : Real; }
  port def Valve { in attribute command : Boolean; out attribute level : Real; }
  part def Engine { attribute power : Real; port fuelIn : ~FuelPort; port valve : Valve; }
  part def Tank { attribute capacity : Real = 60.0; port fuelOut : FuelPort; }
  part def Car {
    part engine : Engine;
    part tank : Tank;
    connect tank.fuelOut to engine.fuelIn;
    connect tank.fuelOut to motor.fuelIn;
  }
  part car : Car;
}
)");
  omb_log_set_console(false);
  const std::string err = testing::internal::GetCapturedStderr();
  const struct {
    const char* klass;
    std::vector<std::string> inputs;
    std::vector<std::string> outputs;
  } rows[] = {
      {"Engine", {"fuelIn", "valve"}, {"fuelIn", "valve"}},
      {"Tank", {"fuelOut"}, {"fuelOut"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.klass);
    const omb_json_node_t* c = classNamed(doc, row.klass);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(ioNames(c, "inputs"), row.inputs);
    EXPECT_EQ(ioNames(c, "outputs"), row.outputs);
  }
  EXPECT_EQ(linksOf(doc, true),
            (std::vector<std::string>{
                "Definitions//Car/tank.fuelOut(OUTPUT)->Definitions//Car/engine.fuelIn(INPUT)",
                "Usages//car/tank.fuelOut(OUTPUT)->Usages//car/engine.fuelIn(INPUT)"}));
  // Said once.
  const std::string unknown = "line 10: connection: no instance named 'motor'";
  ASSERT_NE(err.find(unknown), std::string::npos) << err;
  EXPECT_EQ(err.find(unknown, err.find(unknown) + 1), std::string::npos) << err;
}

// A part typed by a definition holds copies of that definition's parts (its own parts stand in
// place of those of the same names; a definition that holds itself gives it no copy), and a
// connection or flow reaches them through the chain of names of its ends, each among the parts
// of the one before, from the element that holds it.
TEST(Semantics, TypedPartsHoldTheirDefinitionsPartsThatConnectionsReach) {
  testing::internal::CaptureStderr();
  omb_log_set_console(true);
  Doc doc(R"(package Robot {
  port def ImgOut { out attribute img : Real; }
  port def ImgIn { in attribute img : Real; }
  part def Camera { port img : ImgOut; }
  part def Planner { port img : ImgIn; }
  part def SensorHead { part camera : Camera; part spare : Camera; }
  part def Brain { part planner : Planner; }
  part def Sys {
    part head : SensorHead;
    part brain : Brain;
    flow from head.camera.img to brain.planner.img;
  }
  part def Loop { part inner : Loop; part cam : Camera; }
  part system {
    part head1 : SensorHead;
    part head2 : SensorHead { part spare : Planner; }
    part brain : Brain;
    connect head2.camera.img to brain.planner.img;
    part sys1 : Sys;
    part sys2 : Sys;
    part lp : Loop;
  }
}
)");
  omb_log_set_console(false);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.find("WARNING"), std::string::npos) << err;

  // Path (the names of the nodes down from the view; a package's node has none) -> names of
  // the node's children.
  std::map<std::string, std::vector<std::string>> parts;
  std::map<const omb_json_node_t*, std::string> pathOf;
  eachNode(doc.view(), nullptr, [&](const omb_json_node_t* node, const omb_json_node_t* parent) {
    pathOf[node] = parent == nullptr ? "" : pathOf[parent] + "/" + stringMember(node, "name");
    if (parent != nullptr) parts[pathOf[parent]].push_back(stringMember(node, "name"));
  });
  const struct {
    const char* path;
    std::vector<std::string> children;
  } rows[] = {
      {"/Usages//system/head1", {"camera", "spare"}},
      {"/Usages//system/head2", {"spare", "camera"}},
      {"/Usages//system/sys1/head", {"camera", "spare"}},
      {"/Usages//system/lp", {"inner", "cam"}},
      {"/Usages//system/lp/inner", {}},
      {"/Definitions//Sys/brain", {"planner"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path);
    EXPECT_EQ(parts[row.path], row.children);
  }
  EXPECT_EQ(linksOf(doc, true),
            (std::vector<std::string>{
                "Definitions//Sys/head/camera.img(OUTPUT)->"
                "Definitions//Sys/brain/planner.img(INPUT)",
                "Usages//system/head2/camera.img(OUTPUT)->"
                "Usages//system/brain/planner.img(INPUT)",
                "Usages//system/sys1/head/camera.img(OUTPUT)->"
                "Usages//system/sys1/brain/planner.img(INPUT)",
                "Usages//system/sys2/head/camera.img(OUTPUT)->"
                "Usages//system/sys2/brain/planner.img(INPUT)",
            }));
}

// A hierarchy whose parts multiply at every level gets no more copies than the bound, and says so.
TEST(Semantics, CopiesOfPartsStopAtTheirBound) {
  std::string text = "package Deep {\n  part def L0;\n";
  for (int level = 1; level <= 5; ++level) {
    text += "  part def L" + std::to_string(level) + " {";
    for (int k = 0; k < 12; ++k)
      text += " part p" + std::to_string(k) + " : L" + std::to_string(level - 1) + ";";
    text += " }\n";
  }
  text += "  part top : L5;\n}\n";
  Walk w(text);
  ASSERT_EQ(w.v().warnings.size(), 1u);
  EXPECT_NE(w.v().warnings[0].find("copies of the parts of typed usages: the rest are left out"),
            std::string::npos);
  size_t nodes = 0;
  eachNode(w.v().systemView, nullptr, [&](const omb_json_node_t*, const omb_json_node_t*) { ++nodes; });
  // The model's own nodes: the view, its two containers, the package in each, L0's instance,
  // those of L1..L5 with their 12 parts each, and top.
  const size_t own = 1 + 2 + 2 + 1 + 5 * 13 + 1;
  EXPECT_LE(nodes, own + CustomVisitor::kMaxPartCopies);
  EXPECT_GT(nodes, CustomVisitor::kMaxPartCopies / 2);
}

// Copies of parts stop where the document would nest deeper than its text can
// be written, and say so: a long chain of typed parts still converts, its
// copies as deep as the document allows.
TEST(Semantics, CopiesOfPartsStopWhereTheDocumentWouldNestTooDeeply) {
  auto chain = [](int length) {
    std::string text = "part def L0;\n";
    for (int i = 1; i <= length; ++i)
      text += "part def L" + std::to_string(i) + " { part a : L" + std::to_string(i - 1) + "; }\n";
    return text + "part top : L" + std::to_string(length) + ";\n";
  };
  // How many parts "a" lie one inside the other below top.
  auto depthBelowTop = [](const omb_json_node_t* view) {
    const omb_json_node_t* node = nullptr;
    eachNode(view, nullptr, [&](const omb_json_node_t* n, const omb_json_node_t*) {
      if (node == nullptr && stringMember(n, "name") == "top") node = n;
    });
    size_t depth = 0;
    while (node != nullptr) {
      const omb_json_node_t* children = member(node, "children");
      node = children != nullptr && jsonArrayNode_count(children) > 0 ? jsonArrayNode_first(children)
                                                                       : nullptr;
      if (node != nullptr) ++depth;
    }
    return depth;
  };
  {
    Walk w(chain(20));
    EXPECT_TRUE(w.v().warnings.empty());
    Doc doc(chain(20));
    EXPECT_EQ(depthBelowTop(doc.view()), 20u);
  }
  Walk w(chain(69));
  ASSERT_EQ(w.v().warnings.size(), 1u);
  EXPECT_NE(w.v().warnings[0].find("copies of the parts of typed usages would nest the document "
                                   "deeper than it can be written (127 levels): the deeper ones "
                                   "are left out"),
            std::string::npos)
      << w.v().warnings[0];
  Doc doc(chain(69));
  ASSERT_NE(doc.tree.node, nullptr);
  EXPECT_LE(jsonNesting(doc.tree.node), CustomVisitor::kMaxDocumentNesting);
  // Top's map is the 7th level open; each part below it two more.
  EXPECT_GE(depthBelowTop(doc.view()), 55u);
  EXPECT_LT(depthBelowTop(doc.view()), 69u);
}

TEST(Semantics, InoutPortsTakeTheKindTheirPlaceGives) {
  Doc doc(R"(package L {
  port def Wire;
  port def In1 { in x : Real; }
  port def Out1 { out y : Real; }
  part def A { port w : Wire; port i : In1; port o : Out1; }
  part top : A {
    part a : A;
    part b : A;
    connect a.w to b.w;
    connect a.w to b.i_x;
    connect a.w to b.o_y;
    connect a.i_x to b.w;
    connect a.o_y to b.w;
    connect b.i_x to a.o_y;
    connect top.w to a.w;
    connect a.w to top.w;
    connect a.w to a.o_y;
    connect top.w to a.i_x;
  }
})");
  EXPECT_EQ(linksOf(doc), (std::vector<std::string>{
                              "a.w(OUTPUT)->b.w(INPUT)",        // inout, inout: unrelated
                              "a.w(OUTPUT)->b.i_x(INPUT)",      // inout, input
                              "a.w(INPUT)->b.o_y(OUTPUT)",      // inout, output
                              "a.i_x(INPUT)->b.w(OUTPUT)",      // input, inout
                              "a.o_y(OUTPUT)->b.w(INPUT)",      // output, inout
                              "b.i_x(INPUT)->a.o_y(OUTPUT)",    // as written, not swapped
                              "top.w(INPUT)->a.w(INPUT)",       // a within top
                              "a.w(OUTPUT)->top.w(OUTPUT)",     // top holds a
                              "a.w(OUTPUT)->a.o_y(OUTPUT)",     // the same instance
                              "top.w(INPUT)->a.i_x(INPUT)",     // holder to held input
                          }));
}

// A port whose definition has a single directed feature x is the one IO p_x:
// an end that names the port p joins that IO (the IO's own name works too).
TEST(Semantics, AnEndNamingAPortOfOneDirectedFeatureJoinsItsIO) {
  std::string err;
  testing::internal::CaptureStderr();
  omb_log_set_console(true);
  Doc doc(R"(package S {
  port def Out1 { out x : Real; }
  port def In1 { in y : Real; }
  port def Both { inout z : Real; }
  port def Two { in a : Real; out b : Real; }
  part def A { port p : Out1; port t : Two; }
  part def B { port q : In1; port w : Both; port k : ~Out1; }
  part s {
    part a : A;
    part b : B;
    part c : A { port r : Out1; }
    connect a.p to b.q;
    connect a.p_x to b.q;
    connect c.r to b.w;
    connect a.p to b.k;
    connect a.t to b.q;
    flow from a.p to b.q;
  }
})");
  omb_log_set_console(false);
  err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(linksOf(doc), (std::vector<std::string>{
                              // The flow, the port and the IO itself: one link.
                              "a.p_x(OUTPUT)->b.q_y(INPUT)",
                              "c.r_x(OUTPUT)->b.w_z(INPUT)",  // a port the usage adds; inout
                              "a.p_x(OUTPUT)->b.k_x(INPUT)",  // conjugated
                              "a.t(OUTPUT)->b.q_y(INPUT)",    // two features: the port's own IO
                          }))
      << err;
  EXPECT_EQ(err.find("WARNING"), std::string::npos) << err;
}

// A direction keyword belongs to the usage that it prefixes: the usages
// nested in that usage's body neither take it nor end it.
TEST(Semantics, DirectionBelongsToTheUsageItPrefixes) {
  Doc doc(
      "package P {\n"
      "  action def A { in item x : Real { attribute unit : String; } out item z : Real; item w; }\n"
      "  part def Q { in part p { part r; } part s; }\n"
      "}\n");
  const omb_json_node_t* a = classNamed(doc, "A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(ioNames(a, "inputs"), std::vector<std::string>{"x"});
  EXPECT_EQ(ioNames(a, "outputs"), std::vector<std::string>{"z"});

  auto namesIn = [](const omb_json_node_t* list) {
    std::vector<std::string> names;
    for (size_t i = 0; list != nullptr && i < jsonArrayNode_count(list); ++i)
      names.push_back(nameOf(list->u.array.values[i]));
    return names;
  };
  const omb_json_node_t* q = classNamed(doc, "Q");
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(namesIn(memberAt(q, {"sysmlDefinition", "directedFeatures"})),
            std::vector<std::string>{"p"});
  EXPECT_EQ(namesIn(memberAt(q, {"sysmlDefinition", "features"})), std::vector<std::string>{"s"});
  // r, inside p, is a class of its own and nobody's directed feature.
  const omb_json_node_t* r = classNamed(doc, "r");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(member(r, "direction"), nullptr);
}

TEST(Semantics, RequirementsWithTheTextsOfTheirComparisons) {
  Doc doc(fixtureText("requirements"));
  const omb_json_node_t* reqs = doc.requirements();
  ASSERT_EQ(jsonArrayNode_count(reqs), 4u);
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> constraints;  // kind, expression
  } rows[] = {
      {"MassRequirement", {{"require", "massActual &lt;= massReqd"}}},
      {"SpeedRequirement", {{"assume", "speed &gt;= 10"}, {"require", "speed < 120"}}},
      {"braking", {}},
      {"Comfort", {{"require", "vehicle.noise > limit"}, {"require", "a == b"}}},
  };
  for (size_t r = 0; r < 4; ++r) {
    SCOPED_TRACE(rows[r].name);
    const omb_json_node_t* req = reqs->u.array.values[r];
    EXPECT_EQ(stringMember(req, "name"), rows[r].name);
    const omb_json_node_t* constraints = memberAt(req, {"sysmlDefinition", "constraints"});
    std::vector<std::pair<std::string, std::string>> got;
    for (size_t i = 0; constraints != nullptr && i < jsonArrayNode_count(constraints); ++i) {
      const omb_json_node_t* c = constraints->u.array.values[i];
      got.emplace_back(stringMember(c, "constraintKind"), stringMember(c, "expression"));
    }
    EXPECT_EQ(got, rows[r].constraints);
  }
  // The description lists the documentation, attributes and constraints.
  const std::string description = stringMember(reqs->u.array.values[0], "description");
  EXPECT_EQ(description.rfind("<html>* The vehicle mass shall stay below the limit. *", 0), 0u);
  EXPECT_NE(description.find("<b>ATTRIBUTES : </b>"), std::string::npos);
  EXPECT_NE(description.find("massActual &lt;= massReqd</li></ul></html>"), std::string::npos);
  // A usage in a requirement definition derives from it, by its final
  // identifier.
  const omb_json_node_t* derived = member(reqs->u.array.values[2], "derivedFrom");
  ASSERT_NE(derived, nullptr);
  EXPECT_EQ(stringMember(reqs->u.array.values[1], "uuid"),
            jsonStringNode_valueAsStdString(jsonArrayNode_first(derived)));
}

// The comparison of a constraint is kept whole, as written: literal and
// computed operands, equalities, several comparisons in one expression.
TEST(Semantics, AConstraintKeepsItsWholeComparison) {
  const struct {
    const char* constraint;
    const char* expression;  // null: the entry has none
  } rows[] = {
      {"t <= 0.1", "t &lt;= 0.1"},
      {"2 * t <= 5", "2 * t &lt;= 5"},
      {"t == 3", "t == 3"},
      {"t != limit", "t != limit"},
      {"t<=5", "t &lt;= 5"},
      {"x < (a + b)", "x < (a + b)"},
      {"a < b and c >= d", "a < b and c &gt;= d"},
      {"vehicle.mass > 2*limit", "vehicle.mass > 2*limit"},
      {"'max mass' >= m // kg\n", "max mass &gt;= m"},
      {"f(a <= b)", "f(a &lt;= b)"},
      {"massActual <= massReqd", "massActual &lt;= massReqd"},
      {"not a", nullptr},
      {"a + b", nullptr},
  };
  std::string text = "package P { requirement def R {\n";
  for (const auto& row : rows)
    text += std::string("  require constraint { ") + row.constraint + " }\n";
  text += "} }\n";
  Doc doc(text);
  const omb_json_node_t* constraints =
      memberAt(jsonArrayNode_first(doc.requirements()), {"sysmlDefinition", "constraints"});
  ASSERT_EQ(jsonArrayNode_count(constraints), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].constraint);
    const omb_json_node_t* expression = member(constraints->u.array.values[i], "expression");
    if (rows[i].expression == nullptr) {
      EXPECT_EQ(expression, nullptr);
    } else {
      ASSERT_NE(expression, nullptr);
      EXPECT_EQ(jsonStringNode_valueAsStdString(expression), rows[i].expression);
    }
  }
}

TEST(Semantics, LayoutWithoutOverlapsInsideEachViewport) {
  for (const auto& entry : fs::directory_iterator(OMBSYSML_FIXTURES_DIR)) {
    if (entry.path().extension() != ".sysml") continue;
    SCOPED_TRACE(entry.path().filename().string());
    Doc doc(fixtureText(entry.path().stem().string()));
    const omb_json_node_t* view = doc.view();
    eachNode(view, nullptr, [&](const omb_json_node_t* node, const omb_json_node_t* parent) {
      if (parent == nullptr) {
        EXPECT_EQ(member(node, "width"), nullptr);  // the view has no size
        return;
      }
      const double w = number(node, "width");
      const double h = number(node, "height");
      const double x = number(node, "x");
      const double y = number(node, "y");
      EXPECT_GT(w, 0);
      EXPECT_GT(h, 0);
      EXPECT_GE(x, 0);
      EXPECT_GE(y, 0);
      EXPECT_EQ(x, std::round(x));
      EXPECT_EQ(y, std::round(y));
      // Inside the parent's children viewport (the view has no bound).
      if (const omb_json_node_t* viewport = member(parent, "childrenViewport")) {
        EXPECT_LE(x + w, number(viewport, "width")) << stringMember(node, "name");
        EXPECT_LE(y + h, number(viewport, "height")) << stringMember(node, "name");
      }
    });
    // Siblings stay apart: at least the spacing between their boxes.
    eachNode(view, nullptr, [&](const omb_json_node_t* node, const omb_json_node_t*) {
      const omb_json_node_t* children = member(node, "children");
      if (children == nullptr) return;
      for (size_t i = 0; i < jsonArrayNode_count(children); ++i) {
        for (size_t j = i + 1; j < jsonArrayNode_count(children); ++j) {
          const omb_json_node_t* a = children->u.array.values[i];
          const omb_json_node_t* b = children->u.array.values[j];
          const bool apart = number(a, "x") + number(a, "width") + 49 <= number(b, "x") ||
                             number(b, "x") + number(b, "width") + 49 <= number(a, "x") ||
                             number(a, "y") + number(a, "height") + 49 <= number(b, "y") ||
                             number(b, "y") + number(b, "height") + 49 <= number(a, "y");
          EXPECT_TRUE(apart) << stringMember(a, "name") << " and " << stringMember(b, "name");
        }
      }
    });
  }
}

TEST(Semantics, LibraryIdentifiersComeBackOnEveryConversion) {
  const std::string text = fixtureText("ports") + fixtureText("behaviour");
  Doc first(text);
  Doc second(text);
  for (const char* table : {"classes", "requirements", "detailedTypes"}) {
    const omb_json_node_t* a = memberAt(first.tree.node, {"library", table});
    const omb_json_node_t* b = memberAt(second.tree.node, {"library", table});
    ASSERT_EQ(jsonArrayNode_count(a), jsonArrayNode_count(b));
    for (size_t i = 0; i < jsonArrayNode_count(a); ++i) {
      const std::string uuid = stringMember(a->u.array.values[i], "uuid");
      EXPECT_EQ(uuid, stringMember(b->u.array.values[i], "uuid"));
      EXPECT_EQ(uuid[14], '5') << uuid;  // name-based
    }
  }
  // Instances refer to their classes by the final identifiers.
  std::set<std::string> classes;
  for (size_t i = 0; i < jsonArrayNode_count(first.classes()); ++i)
    classes.insert(stringMember(first.classes()->u.array.values[i], "uuid"));
  const omb_json_node_t* tank = nullptr;
  eachNode(first.view(), nullptr, [&](const omb_json_node_t* node, const omb_json_node_t*) {
    if (stringMember(node, "name") == "Tank") tank = node;
  });
  ASSERT_NE(tank, nullptr);
  EXPECT_EQ(classes.count(stringMember(tank, "class")), 1u);
  // Same kind, package and name: the same identifier, in another document too.
  EXPECT_EQ(stringMember(classNamed(first, "Tank"), "uuid"),
            generateUuidV5("class", "Ports", "Tank"));
}

// A name that resolves to nothing is a line of the trace (with its line in the text); a
// connection that gives no link for it is a warning. Each text converts all the same.
TEST(Semantics, NamesThatResolveNowhereAreReportedAndPassedOver) {
  const struct {
    const char* text;
    std::vector<std::string> traced;
    std::vector<std::string> warnings;
  } rows[] = {
      {"package P {\n  part def A :> Missing;\n}",
       {"line 2: 'A' specialises 'Missing', which no definition before it declares"},
       {}},
      {"package P {\n  part def A :> B;\n  part def B :> A;\n}",
       {"line 2: 'A' specialises 'B', which no definition before it declares"},
       {}},
      {"package P {\n  part def A :> A;\n}", {"line 2: 'A' specialises 'A', itself"}, {}},
      {"package P {\n  part def A {\n    part x : Nowhere;\n  }\n}",
       {"line 3: part 'x' is typed by 'Nowhere', which no definition before it declares"},
       {}},
      {"package P {\n  part def A { port p : Later; }\n  port def Later;\n}",
       {"line 2: port 'p' is typed by 'Later', which no port definition before it declares"},
       {}},
      {"package P {\n  part s {\n    connect a.p to b.q;\n  }\n}",
       {"sysmlDefinition.connections: unknwown source instance 'a'"},
       {"line 3: connection: no instance named 'a' in its container",
        "line 3: connection: no instance named 'b' in its container"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    Walk w(row.text);
    const std::string trace = w.trace.str();
    for (const std::string& expected : row.traced)
      EXPECT_NE(trace.find(expected), std::string::npos) << expected;
    EXPECT_EQ(w.v().warnings.size(), row.warnings.size());
    for (const std::string& expected : row.warnings) {
      const bool found = std::any_of(w.v().warnings.begin(), w.v().warnings.end(),
                                     [&](const std::string& got) {
                                       return got.find(expected) != std::string::npos;
                                     });
      EXPECT_TRUE(found) << expected;
    }
    EXPECT_FALSE(convert(row.text).empty());
  }
  // A well-formed model has nothing to report.
  Walk clean(
      "package P { port def W; part def A { port w : W; } part s { part a : A; part b : A;\n"
      "connect a.w to b.w; } }");
  EXPECT_TRUE(clean.v().warnings.empty());
}

}  // namespace
}  // namespace ombsysml::test
