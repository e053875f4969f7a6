// The sizes of system-view instances and the layout of their children: the
// figures of the two packings on small cases worked out by hand.
#include <gtest/gtest.h>

#include <functional>

#include "converter_support.h"

namespace ombsysml::test {
namespace {

using namespace SysMLUtils;

std::ostringstream& sink() {
  static std::ostringstream stream;
  return stream;
}

// A visitor for the layout alone.
class Steps : public CustomVisitor {
 public:
  explicit Steps(const std::vector<std::string>& names) : CustomVisitor(names, &sink()) {}
};

const std::vector<std::string>& ruleNames() {
  static const std::vector<std::string> names = [] {
    Document doc("");
    return doc.parser().getRuleNames();
  }();
  return names;
}

omb_json_node_t* sized(double w, double h) {
  omb_json_node_t* node = jsonMapNode();
  jsonNode_addOrUpdateDoublePropertyValue(node, "width", w);
  jsonNode_addOrUpdateDoublePropertyValue(node, "height", h);
  return node;
}

std::vector<std::pair<double, double>> positions(const omb_json_node_t* children) {
  std::vector<std::pair<double, double>> out;
  for (size_t i = 0; i < jsonArrayNode_count(children); ++i) {
    const omb_json_node_t* c = children->u.array.values[i];
    out.emplace_back(jsonDoubleNode_value(member(c, "x")), jsonDoubleNode_value(member(c, "y")));
  }
  return out;
}

TEST(Layout, PackingsOfSmallCases) {
  using Sizes = std::vector<std::pair<double, double>>;
  const struct {
    const char* what;
    Sizes children;
    double vw, vh, y0;
    Sizes expected;
    std::pair<double, double> result;
  } rows[] = {
      {"nothing", {}, 380, 180, 40, {}, {380, 180}},
      // Centred across, too tall to centre down.
      {"one instance in a container", {{250, 100}}, 380, 180, 40, {{65, 90}}, {380, 240}},
      // Both arrangements need 300 by 350: rows win the tie.
      {"the view's two containers", {{200, 100}, {200, 100}}, -1, -1, 0, {{50, 50}, {50, 200}},
       {300, 350}},
      // The larger box first, equal ones in their order; stacked rows need
      // less room than the columns.
      {"three instances",
       {{250, 144}, {250, 100}, {250, 100}},
       380,
       180,
       40,
       {{65, 90}, {65, 284}, {65, 434}},
       {380, 584}},
      // Side by side in columns.
      {"two tall instances", {{250, 188}, {250, 188}}, 380, 180, 40, {{50, 90}, {350, 90}},
       {650, 328}},
  };
  Steps steps(ruleNames());
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Owned children(jsonArrayNode());
    for (const auto& [w, h] : row.children) {
      omb_json_node_t* child = sized(w, h);
      moveInto(children.node, nullptr, &child);
    }
    const auto result = steps._layoutSystemViewInstances(children.node, row.vw, row.vh, row.y0);
    EXPECT_EQ(result, row.result);
    if (row.children.empty()) {
      EXPECT_EQ(jsonArrayNode_count(children.node), 0u);
    } else {
      EXPECT_EQ(positions(children.node), row.expected);
    }
  }
}

TEST(Layout, ManyEqualChildrenStayApart) {
  Steps steps(ruleNames());
  Owned children(jsonArrayNode());
  for (int i = 0; i < 40; ++i) {
    omb_json_node_t* child = sized(250, 100 + 22 * (i % 5));
    moveInto(children.node, nullptr, &child);
  }
  const auto [w, h] = steps._layoutSystemViewInstances(children.node, 380, 180, 40);
  for (size_t i = 0; i < 40; ++i) {
    const omb_json_node_t* a = children.node->u.array.values[i];
    const double ax = jsonDoubleNode_value(member(a, "x"));
    const double ay = jsonDoubleNode_value(member(a, "y"));
    const auto [aw, ah] = systemViewInstance_size(a);
    EXPECT_LE(ax + aw, w);
    EXPECT_LE(ay + ah, h);
    EXPECT_GE(ay, 40);  // below the first row's offset
    for (size_t j = i + 1; j < 40; ++j) {
      const omb_json_node_t* b = children.node->u.array.values[j];
      const double bx = jsonDoubleNode_value(member(b, "x"));
      const double by = jsonDoubleNode_value(member(b, "y"));
      const auto [bw, bh] = systemViewInstance_size(b);
      EXPECT_TRUE(ax + aw + 50 <= bx || bx + bw + 50 <= ax || ay + ah + 50 <= by ||
                  by + bh + 50 <= ay)
          << i << " " << j;
    }
  }
}

TEST(Layout, SizesOfInstancesAndContainers) {
  // Big has 3 inputs and 5 outputs (n = 5: 250 by 188, its children start
  // 242 down its viewport) and holds one definition; Small has no IO; x is
  // typed by a name no definition declares.
  Walk w(R"(package S {
  port def In1 { in x : Real; }
  port def Out1 { out y : Real; }
  part def Big {
    port i1 : In1; port i2 : In1; port i3 : In1;
    port o1 : Out1; port o2 : Out1; port o3 : Out1; port o4 : Out1; port o5 : Out1;
    part def Inner;
  }
  part def Small;
  part x : Unknown;
})");
  auto find = [&](const std::string& name) {
    const omb_json_node_t* found = nullptr;
    std::function<void(const omb_json_node_t*)> visit = [&](const omb_json_node_t* node) {
      if (found == nullptr && stringMember(node, "name") == name) found = node;
      if (const omb_json_node_t* children = member(node, "children")) {
        for (size_t i = 0; i < jsonArrayNode_count(children); ++i)
          visit(children->u.array.values[i]);
      }
    };
    visit(w.v().systemView);
    return found;
  };
  auto box = [](const omb_json_node_t* node) {
    std::vector<double> out;
    for (const char* key : {"x", "y", "width", "height"})
      out.push_back(member(node, key) != nullptr ? jsonDoubleNode_value(member(node, key)) : -1);
    const omb_json_node_t* viewport = member(node, "childrenViewport");
    out.push_back(viewport != nullptr ? jsonDoubleNode_value(member(viewport, "width")) : -1);
    out.push_back(viewport != nullptr ? jsonDoubleNode_value(member(viewport, "height")) : -1);
    return out;
  };
  const omb_json_node_t* big = find("Big");
  ASSERT_NE(big, nullptr);
  // The one child, centred across and below the IO rows; Big grows to hold
  // it: (480, 442) of children give 250 by 288.
  EXPECT_EQ(box(find("Inner")), (std::vector<double>{115, 292, 250, 100, 480, 66}));
  const std::vector<double> bigBox = box(big);
  EXPECT_EQ(std::vector<double>(bigBox.begin() + 2, bigBox.end()),
            (std::vector<double>{250, 288, 480, 442}));
  const std::vector<double> smallBox = box(find("Small"));
  EXPECT_EQ(std::vector<double>(smallBox.begin() + 2, smallBox.end()),
            (std::vector<double>{250, 100, 480, 66}));
  // Not in the library: sized as a class without IOs.
  const std::vector<double> xBox = box(find("x"));
  EXPECT_EQ(std::vector<double>(xBox.begin() + 2, xBox.begin() + 4),
            (std::vector<double>{250, 100}));
  // The view itself is not sized.
  EXPECT_EQ(member(w.v().systemView, "width"), nullptr);
  EXPECT_EQ(member(w.v().systemView, "childrenViewport"), nullptr);
}

}  // namespace
}  // namespace ombsysml::test
