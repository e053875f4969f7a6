// The system view after the walk: class instances point at their classes'
// final identifiers and are sized from their inputs and outputs or from
// their laid-out children (two guillotine packings, the smaller kept), and
// the connection records become links between the IOs of instances.
#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

#include "CustomVisitor.h"

using namespace SysMLUtils;

namespace {

using Table = TextMap<std::string>;

// An absolute tolerance of about 2.2e-16. For lengths of one or more, same() therefore holds just
// for equal values.
constexpr double kEps = std::numeric_limits<double>::epsilon();

bool same(double a, double b) { return std::fabs(a - b) < kEps; }

// A null map, an absent key and a value that is not an array all count as zero, so callers need no
// checks of their own.
size_t arrayCount(const omb_json_node_t* map, const char* key) {
  const omb_json_node_t* node = map != nullptr ? member(map, key) : nullptr;
  return node != nullptr && node->type == OMB_JSON_ARRAY ? jsonArrayNode_count(node) : 0;
}

}  // namespace

// ---- Instances ----

void CustomVisitor::_postProcessing_SystemView_Instance(
    omb_json_node_t* instanceNode, bool updateSelf, const Table& classUuidsToReplace) {
  // Works from the leaves up: children are sized first, then placed, and this node's size follows
  // from the space they take. With updateSelf false the children are still handled, but the node
  // itself keeps its class and size.
  OMBSYSML_REQUIRE(instanceNode);
  OMBSYSML_REQUIRE(jsonNodeIsMap(instanceNode));
  enum class Kind { Class, Container, View } kind;
  // -1 stands for no size. The view keeps it for both pairs, so its layout has no lower limit and
  // its own size is not written.
  std::pair<double, double> minimum{-1, -1};
  std::pair<double, double> viewport{-1, -1};
  double y0 = 0;
  omb_json_node_t* classNode = member(instanceNode, "class");
  if (classNode != nullptr && classNode->type == OMB_JSON_STRING) {
    kind = Kind::Class;
    std::string_view c = classNode->u.string != nullptr ? classNode->u.string : "";
    if (updateSelf && !classUuidsToReplace.empty()) {
      auto found = classUuidsToReplace.find(c);
      if (found != classUuidsToReplace.end()) {
        // Moved to the table's text first, because setValue replaces the string in the node that c
        // was viewing.
        c = found->second;
        jsonStringNode_setValue(classNode, found->second);
      }
    }
    size_t n = 0;
    // Uses the identifier after replacement. A class that is not in the index leaves n at 0, the
    // size without IOs.
    auto record = classIndex_.find(c);
    if (record != classIndex_.end()) {
      const omb_json_node_t* definition = member(record->second, "definition");
      if (definition != nullptr && definition->type == OMB_JSON_MAP)
        n = std::max(arrayCount(definition, "inputs"), arrayCount(definition, "outputs"));
    }
    // The larger count decides: 3 inputs and 5 outputs give the size for 5.
    minimum = systemViewClassInstance_minimumSizeFromIOs(n);
    viewport = systemViewClassInstance_viewportFromSize(minimum);
    y0 = systemViewClassInstance_instancesY0FromIOs(n);
  } else if (member(instanceNode, "tool") != nullptr &&
             systemViewInstance_isContainerInstance(instanceNode)) {
    kind = Kind::Container;
    minimum = systemViewContainerInstance_minimumSize();
    viewport = systemViewContainerInstance_viewportFromSize(minimum);
    y0 = systemViewContainerInstance_instancesY0();
  } else if (instanceNode == systemView) {
    kind = Kind::View;
  } else {
    // A node without a class (a usage typed by an unknown name inside a
    // definition): drawn as an instance of a class without inputs and
    // outputs, so that every node the layout places has a size.
    kind = Kind::Class;
    minimum = systemViewClassInstance_minimumSizeFromIOs(0);
    viewport = systemViewClassInstance_viewportFromSize(minimum);
    y0 = systemViewClassInstance_instancesY0FromIOs(0);
  }

  omb_json_node_t* childrenNode = member(instanceNode, "children");
  if (childrenNode != nullptr && childrenNode->type == OMB_JSON_ARRAY) {
    for (size_t i = 0; i < jsonArrayNode_count(childrenNode); ++i) {
      omb_json_node_t* systemViewInstanceNode = childrenNode->u.array.values[i];
      OMBSYSML_REQUIRE(systemViewInstanceNode);
      OMBSYSML_REQUIRE(jsonNodeIsMap(systemViewInstanceNode));
      // Must come before the layout below, which reads the sizes of the children that this call
      // writes.
      _postProcessing_SystemView_Instance(systemViewInstanceNode, true, classUuidsToReplace);
    }
    const auto [lw, lh] =
        _layoutSystemViewInstances(childrenNode, viewport.first, viewport.second, y0);
    // The children have been placed by now; what follows concerns the node's own size.
    if (kind == Kind::View || !updateSelf) return;
    // The layout answers in terms of the inner viewport, so its result is turned into an outer
    // size before it is compared with the minimum.
    const auto fromViewport = kind == Kind::Class
                                  ? systemViewClassInstance_sizeFromViewport({lw, lh})
                                  : systemViewContainerInstance_sizeFromViewport({lw, lh});
    // Rounding up keeps the children inside. The minimum keeps room for the IOs when the children
    // need less.
    const std::pair<double, double> size{std::ceil(std::max(fromViewport.first, minimum.first)),
                                         std::ceil(std::max(fromViewport.second, minimum.second))};
    // Computed back from the rounded size, so that "childrenViewport" agrees with the width and
    // height stored next to it.
    const auto inner = kind == Kind::Class ? systemViewClassInstance_viewportFromSize(size)
                                           : systemViewContainerInstance_viewportFromSize(size);
    jsonNode_addOrUpdateDoublePropertyValue(instanceNode, "width", size.first);
    jsonNode_addOrUpdateDoublePropertyValue(instanceNode, "height", size.second);
    omb_json_node_t* viewportNode = member(instanceNode, "childrenViewport");
    if (viewportNode == nullptr || viewportNode->type != OMB_JSON_MAP) {
      omb_json_node_t* fresh = jsonMapNode();
      moveInto(instanceNode, "childrenViewport", &fresh);
      // Read back from the instance, because the pointer to the fresh map was given away by the
      // move.
      viewportNode = member(instanceNode, "childrenViewport");
    }
    jsonNode_addOrUpdateDoublePropertyValue(viewportNode, "width", inner.first);
    jsonNode_addOrUpdateDoublePropertyValue(viewportNode, "height", inner.second);
    return;
  }
  if (!updateSelf) return;
  // Reached by nodes without a "children" array. The test leaves out the -1 of the view.
  if (minimum.first > 0)
    jsonNode_addOrUpdateDoublePropertyValue(instanceNode, "width", std::round(minimum.first));
  if (minimum.second > 0)
    jsonNode_addOrUpdateDoublePropertyValue(instanceNode, "height", std::round(minimum.second));
}

// ---- Layout ----

namespace {

// One instance to place. Both packings run before one is chosen, so the box keeps a position for
// each. Width and height include one spacing; the node is borrowed from the children array.
struct LayoutBoxData {
  double rowX, rowY, columnX, columnY, width, height;
  omb_json_node_t* node;
};

// A free rectangle in which a box can still be put. A strip is a space with one unbounded side.
struct LayoutSpaceData {
  double x, y, width, height;  // -1: unbounded
};

}  // namespace

// Places the instances by writing their "x" and "y" and returns the viewport needed, at least the
// one given. y0 is the height kept clear at the top. The instances must already have their sizes.
std::pair<double, double> CustomVisitor::_layoutSystemViewInstances(omb_json_node_t* arrayNode,
                                                                    double viewportWidth,
                                                                    double viewportHeight,
                                                                    double y0) {
  OMBSYSML_REQUIRE(arrayNode);
  OMBSYSML_REQUIRE(jsonNodeIsArray(arrayNode));
  const double vw = viewportWidth;
  const double vh = viewportHeight;
  const double s = systemView_spacing();
  const size_t count = jsonArrayNode_count(arrayNode);
  if (count == 0) return {vw, vh};

  // A single instance is centred where there is room, else put at the margin. With s 10, vw 200
  // and w 100, x is 10 + (200 - 120) / 2 = 50. Vertically y0 is taken off first: vh 200, h 60 and
  // y0 30 give y = 40 + 45 = 85.
  if (count == 1) {
    omb_json_node_t* instanceNode = arrayNode->u.array.values[0];
    OMBSYSML_REQUIRE(instanceNode);
    const auto [w, h] = systemViewInstance_size(instanceNode);
    const double x = w + 2 * s < vw ? s + (vw - (w + 2 * s)) / 2 : s;
    const double y = h + 2 * s + y0 < vh ? s + y0 + (vh - (h + 2 * s + y0)) / 2 : s + y0;
    jsonNode_addOrUpdateDoublePropertyValue(instanceNode, "x", std::round(x));
    jsonNode_addOrUpdateDoublePropertyValue(instanceNode, "y", std::round(y));
    return {std::max(vw, w + 2 * s), std::max(vh, h + 2 * s + y0)};
  }

  std::vector<LayoutBoxData> boxes;
  boxes.reserve(count);
  double area = 0;
  double maxW = 0;
  double maxH = 0;
  for (size_t i = 0; i < count; ++i) {
    omb_json_node_t* instanceNode = arrayNode->u.array.values[i];
    OMBSYSML_REQUIRE(instanceNode);
    const auto [w, h] = systemViewInstance_size(instanceNode);
    // One spacing is added per direction, half for each side of the instance, so neighbouring
    // boxes that touch leave exactly s between their instances.
    LayoutBoxData box{0, 0, 0, 0, w + s, h + s, instanceNode};
    area += box.width * box.height;
    maxW = std::max(maxW, box.width);
    maxH = std::max(maxH, box.height);
    boxes.push_back(box);
  }
  // Longest side first, then the larger area; equal boxes keep their order.
  std::stable_sort(boxes.begin(), boxes.end(), [](const LayoutBoxData& a, const LayoutBoxData& b) {
    // Placing long boxes first lets the smaller ones fill the gaps left beside them.
    const double ma = std::max(a.width, a.height);
    const double mb = std::max(b.width, b.height);
    if (!same(ma, mb)) return ma > mb;
    return a.width * a.height > b.width * b.height;
  });

  // Rows: a strip of fixed width growing downwards.
  std::vector<LayoutSpaceData> free;
  // The width follows from the total area but is at least the widest box, so every box fits the
  // strip, and at least the viewport less one spacing. Area 10000, maxW 110, s 10 and vw 100 give
  // max(100, 146 + 10) - 10 = 146.
  const double w1 = std::max(vw, std::max(std::ceil(std::sqrt(2 * area / 0.95)), maxW) + s) - s;
  // Starts half a spacing in, since the other half of the margin is already part of the box.
  free.push_back({s / 2, y0 + s / 2, w1, -1});
  double x1 = 0;
  double y1 = 0;
  for (LayoutBoxData& box : boxes) {
    // Searches from the newest space back to the strip at index 0, so leftovers are filled before
    // the strip grows.
    size_t k = free.size();
    while (k > 0) {
      const LayoutSpaceData& r = free[k - 1];
      if (box.width <= r.width && (r.height < 0 || box.height <= r.height)) break;
      --k;
    }
    if (k == 0) k = 1;  // the first space always fits: it is never narrowed
    const size_t at = k - 1;
    // A copy, because the entry is overwritten and push_back may move the vector's storage while
    // the old values are still needed.
    const LayoutSpaceData r = free[at];
    box.rowX = r.x;
    box.rowY = r.y;
    if (r.height < 0) {
      // The strip continues below the box, and the rest of the row becomes a space as high as the
      // box. A 60 by 40 box in a strip of width 146 at (5, 5) moves the strip to y 45 and leaves
      // 86 by 40 at (65, 5).
      free[at].y = r.y + box.height;
      if (!same(box.width, r.width)) free.push_back({r.x + box.width, r.y, r.width - box.width, box.height});
    } else if (same(box.width, r.width) && same(box.height, r.height)) {
      // An exact fit uses the space up. The strip cannot be removed here, since its height is
      // unbounded and is handled above.
      free.erase(free.begin() + std::ptrdiff_t(at));
    } else if (same(box.height, r.height)) {
      // With equal heights nothing is left below, so the space just shrinks to the part on the
      // right.
      free[at] = {r.x + box.width, r.y, r.width - box.width, r.height};
    } else {
      // Split in two: the part below keeps the full width, and the part to the right is as high as
      // the box. The latter is pushed last and therefore tried first for the next box.
      free[at] = {r.x, r.y + box.height, r.width, r.height - box.height};
      if (!same(box.width, r.width)) free.push_back({r.x + box.width, r.y, r.width - box.width, box.height});
    }
    // The furthest right and bottom edges so far; they give the extent of this packing.
    x1 = std::max(x1, box.rowX + box.width);
    y1 = std::max(y1, box.rowY + box.height);
  }

  // Columns: a strip of fixed height growing to the right.
  free.clear();
  // The same sizing with the axes swapped and another factor: area 8100 gives ceil(90 / 0.8) =
  // 113, raised to the highest box or the viewport if that is more.
  const double h2 = std::max(vh, std::max(std::ceil(std::sqrt(area) / 0.8), maxH) + s) - s;
  free.push_back({s / 2, y0 + s / 2, -1, h2});
  double x2 = 0;
  double y2 = 0;
  for (LayoutBoxData& box : boxes) {
    size_t k = free.size();
    while (k > 0) {
      const LayoutSpaceData& r = free[k - 1];
      // A negative width is unbounded, so in the strip only the height is tested.
      if (box.height <= r.height && (r.width < 0 || box.width <= r.width)) break;
      --k;
    }
    // Falls back to the strip at index 0, which keeps its full height and unbounded width
    // throughout.
    if (k == 0) k = 1;
    const size_t at = k - 1;
    const LayoutSpaceData r = free[at];
    box.columnX = r.x;
    box.columnY = r.y;
    // An unbounded width has to stay -1; subtracting from it would give a meaningless number.
    const double narrowed = r.width < 0 ? -1 : r.width - box.width;
    // A box as wide as its space leaves nothing on the right: the space vanishes on an exact fit,
    // else its lower part remains.
    if (r.width >= 0 && same(box.width, r.width)) {
      if (same(box.height, r.height)) {
        free.erase(free.begin() + std::ptrdiff_t(at));
      } else {
        free[at] = {r.x, r.y + box.height, r.width, r.height - box.height};
      }
    } else if (same(box.height, r.height)) {
      free[at] = {r.x + box.width, r.y, narrowed, r.height};
    } else {
      // The part to the right keeps the full height, and the part below is as wide as the box.
      // This is the row split mirrored, and again the smaller piece is tried first.
      free[at] = {r.x + box.width, r.y, narrowed, r.height};
      free.push_back({r.x, r.y + box.height, box.width, r.height - box.height});
    }
    x2 = std::max(x2, box.columnX + box.width);
    y2 = std::max(y2, box.columnY + box.height);
  }

  // The edges already hold the half spacing at the start and the one inside the box. Another half
  // completes the margin, so a lone box would give w + 2s, as in the single case above.
  const std::pair<double, double> e1{x1 + s / 2, y1 + s / 2};
  const std::pair<double, double> e2{x2 + s / 2, y2 + s / 2};
  // Compared after raising both to the viewport, because space inside the given viewport costs
  // nothing.
  const double f1 = std::max(vw, e1.first) * std::max(vh, e1.second);
  const double f2 = std::max(vw, e2.first) * std::max(vh, e2.second);
  // On a tie the smaller extent before that raise wins, and if that is equal too, the rows are
  // taken.
  const bool rows = same(f1, f2) ? e2.first * e2.second >= e1.first * e1.second : f2 >= f1;
  const std::pair<double, double> e = rows ? e1 : e2;
  const double width = std::max(vw, e.first);
  const double height = std::max(vh, e.second);
  // A packing smaller than the viewport is centred as a whole, separately in each direction.
  const double offX = e.first < vw ? (vw - e.first) / 2 : 0;
  const double offY = e.second < vh ? (vh - e.second) / 2 : 0;
  for (const LayoutBoxData& box : boxes) {
    // Half a spacing leads from the corner of the box to that of the instance inside it: a box at
    // s / 2 puts its instance at s from the edge.
    const double x = (rows ? box.rowX : box.columnX) + s / 2 + offX;
    const double y = (rows ? box.rowY : box.columnY) + s / 2 + offY;
    jsonNode_addOrUpdateDoublePropertyValue(box.node, "x", std::round(x));
    jsonNode_addOrUpdateDoublePropertyValue(box.node, "y", std::round(y));
  }
  return {width, height};
}

// ---- Links ----

namespace {

using Instances = TextMap<omb_json_node_t*>;

// Fills the table with the named instances of the whole subtree, the node itself included. Since
// emplace leaves an existing entry in place and a node is entered before its children, the first
// one met keeps a repeated name. The pointers are borrowed from the tree.
void indexInstances(omb_json_node_t* node, Instances& table) {
  const omb_json_node_t* name = member(node, "name");
  if (name != nullptr && name->type == OMB_JSON_STRING && name->u.string != nullptr &&
      name->u.string[0] != '\0') {
    table.emplace(jsonStringNode_valueAsStdString(name), node);
  }
  omb_json_node_t* children = member(node, "children");
  if (children == nullptr || children->type != OMB_JSON_ARRAY) return;
  for (size_t i = 0; i < jsonArrayNode_count(children); ++i) {
    omb_json_node_t* child = children->u.array.values[i];
    if (child != nullptr && child->type == OMB_JSON_MAP) indexInstances(child, table);
  }
}

// Counts the node itself as contained, so an instance joined to itself is treated as holding the
// other end.
bool containsInstance(const omb_json_node_t* node, const std::string& uuid) {
  if (stringMemberView(node, "uuid") == uuid) return true;
  const omb_json_node_t* children = member(node, "children");
  if (children == nullptr || children->type != OMB_JSON_ARRAY) return false;
  for (size_t i = 0; i < jsonArrayNode_count(children); ++i) {
    const omb_json_node_t* child = children->u.array.values[i];
    if (child != nullptr && child->type == OMB_JSON_MAP && containsInstance(child, uuid))
      return true;
  }
  return false;
}

bool definitionHasIO(const omb_json_node_t* definition, const char* ioType,
                     const std::string& ioName) {
  const omb_json_node_t* ios = member(definition, ioType);
  if (ios == nullptr || ios->type != OMB_JSON_ARRAY) return false;
  for (size_t i = 0; i < jsonArrayNode_count(ios); ++i) {
    const omb_json_node_t* io = ios->u.array.values[i];
    if (io == nullptr || io->type != OMB_JSON_MAP) continue;
    const omb_json_node_t* name = member(io, "name");
    if (name != nullptr && name->type == OMB_JSON_STRING && name->u.string != nullptr &&
        name->u.string == ioName) {
      return true;
    }
  }
  return false;
}

// InOut means that the class lists the same name among both its inputs and its outputs, which
// leaves the direction to be settled by the link.
enum class IOKind { Input, Output, InOut };

// The names of the inputs and outputs of an instance's class, for the
// warnings ("none" when it has none, or no class).
std::string ioNames(const omb_json_node_t* instance,
                    const TextMap<omb_json_node_t*>& classes) {
  auto found = classes.find(stringMemberView(instance, "class"));
  const omb_json_node_t* definition =
      found != classes.end() ? member(found->second, "definition") : nullptr;
  std::vector<std::string> names;
  for (const char* key : {"inputs", "outputs"}) {
    const omb_json_node_t* ios = definition != nullptr ? member(definition, key) : nullptr;
    if (ios == nullptr || ios->type != OMB_JSON_ARRAY) continue;
    for (size_t i = 0; i < jsonArrayNode_count(ios); ++i) {
      const std::string name = stringMember(ios->u.array.values[i], "name");
      // A name that is both input and output is listed once.
      if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
    }
  }
  if (names.empty()) return "none";
  std::string text;
  // Lists at most eight names, so that a warning about a class with many IOs stays readable.
  for (size_t i = 0; i < names.size() && i < 8; ++i)
    text += (i > 0 ? ", " : "") + names[i];
  if (names.size() > 8) text += ", ...";
  return text;
}

// The part reached from `scope` by a chain of names, each the nearest part of that name below
// the one before (breadth first); null when one is missing.
omb_json_node_t* partByPath(const omb_json_node_t* scope, const std::vector<std::string>& path) {
  if (scope == nullptr || path.empty()) return nullptr;
  const omb_json_node_t* at = scope;
  for (const std::string& name : path) {
    const omb_json_node_t* found = nullptr;
    // The search begins with the children of this node; its own name is not compared.
    std::deque<const omb_json_node_t*> pending{at};
    while (!pending.empty() && found == nullptr) {
      const omb_json_node_t* node = pending.front();
      pending.pop_front();
      const omb_json_node_t* children = member(node, "children");
      if (children == nullptr || children->type != OMB_JSON_ARRAY) continue;
      for (size_t i = 0; i < jsonArrayNode_count(children) && found == nullptr; ++i) {
        const omb_json_node_t* child = children->u.array.values[i];
        if (child == nullptr || child->type != OMB_JSON_MAP) continue;
        // The first match ends the search, and other children are queued for the next level. A
        // nearer part thus wins over a deeper one of the same name.
        if (stringMemberView(child, "name") == name) {
          found = child;
        } else {
          pending.push_back(child);
        }
      }
    }
    if (found == nullptr) return nullptr;
    // The next name is looked for below this part. There is no way back: if it is missing there,
    // another part with the earlier name is not tried.
    at = found;
  }
  // The scope is const just for the search; the callers' tables hold plain pointers to the same
  // nodes.
  return const_cast<omb_json_node_t*>(at);
}

// Whether an end of these connection records names an instance of the table: an instance that
// holds none of the parts they join (that of a usage of the definition) carries none of their
// links, and is not warned about them.
bool holdsAnEnd(const omb_json_node_t* records, const Instances& table) {
  if (records == nullptr || records->type != OMB_JSON_ARRAY) return false;
  for (size_t r = 0; r < jsonArrayNode_count(records); ++r) {
    const omb_json_node_t* ends = member(records->u.array.values[r], "ends");
    if (ends == nullptr || ends->type != OMB_JSON_ARRAY) continue;
    for (size_t e = 0; e < jsonArrayNode_count(ends); ++e) {
      const omb_json_node_t* end = ends->u.array.values[e];
      // Both keys are tried on every end, so the test does not depend on the order of the ends.
      for (const char* key : {"sourceName", "destinationName"}) {
        const std::string name = stringMember(end, key);
        if (!name.empty() && table.find(name) != table.end()) return true;
      }
    }
  }
  return false;
}

}  // namespace

// Makes sure that "links" and its "others" array exist, indexes the instances below instanceNode
// by name, and lets linkTree add the links. Names are thus resolved inside this container, while
// the links are stored on the system view node.
void CustomVisitor::_postProcessing_SystemView_Links(
    omb_json_node_t* systemViewNode, omb_json_node_t* instanceNode,
    const TextMap<omb_json_node_t*>& classesByUuuid) {
  OMBSYSML_REQUIRE(systemViewNode);
  OMBSYSML_REQUIRE(instanceNode);
  omb_json_node_t* linksNode = member(systemViewNode, "links");
  if (linksNode == nullptr || linksNode->type != OMB_JSON_MAP) {
    omb_json_node_t* fresh = jsonMapNode();
    arrayMember(fresh, "others");
    moveInto(systemViewNode, "links", &fresh);
    // Fetched again after the move, which gave the fresh map away.
    linksNode = member(systemViewNode, "links");
  }
  OMBSYSML_REQUIRE(linksNode);
  omb_json_node_t* othersNode = arrayMember(linksNode, "others");
  OMBSYSML_REQUIRE(othersNode);
  Instances instanceNameToInstanceNode;
  indexInstances(instanceNode, instanceNameToInstanceNode);
  linkTree(othersNode, instanceNode, instanceNameToInstanceNode, classesByUuuid);
}

// Handles the records of the node itself and those of its class, then goes down to the children.
// The same container table is passed along, so a record deep in the tree can name an instance
// elsewhere in the container.
void CustomVisitor::linkTree(omb_json_node_t* others, const omb_json_node_t* node,
                             const Instances& instances,
                             const TextMap<omb_json_node_t*>& classes) {
  if (const omb_json_node_t* flows = memberAt(node, {"sysmlDefinition", "flowConnections"}))
    linkRecords(others, flows, "sysmlDefinition.flowConnections", instances, classes, node);
  if (const omb_json_node_t* connections = memberAt(node, {"sysmlDefinition", "connections"}))
    linkRecords(others, connections, "sysmlDefinition.connections", instances, classes, node);
  const std::string_view classUuid = stringMemberView(node, "class");
  // Nodes without a class, such as containers, contribute just their own records and their
  // children.
  if (!classUuid.empty()) {
    auto found = classes.find(classUuid);
    if (found == classes.end()) {
      out() << "Uknown class with UUID '" << classUuid << "'\n";
    } else {
      // The flows of a class are resolved against the container's table, unlike its connections
      // below, which see just this instance's subtree.
      if (const omb_json_node_t* flows = memberAt(found->second, {"sysmlDefinition", "flowConnections"}))
        linkRecords(others, flows, "Class sysmlDefinition.flowConnections", instances, classes,
                    node);
      // The connections of a definition join the parts of each of its instances that holds
      // them (the instance placed for the definition, with its parts inside).
      if (const omb_json_node_t* connections = memberAt(found->second, {"sysmlDefinition", "connections"})) {
        // With a table of its own, two instances of one class that both hold a part named a are
        // joined to their own a, not to the first one in the container.
        Instances own;
        indexInstances(const_cast<omb_json_node_t*>(node), own);
        if (holdsAnEnd(connections, own))
          linkRecords(others, connections, "Class sysmlDefinition.connections", own, classes, node);
      }
    }
  }
  const omb_json_node_t* children = member(node, "children");
  if (children == nullptr || children->type != OMB_JSON_ARRAY) return;
  for (size_t i = 0; i < jsonArrayNode_count(children); ++i) {
    const omb_json_node_t* child = children->u.array.values[i];
    if (child != nullptr && child->type == OMB_JSON_MAP) linkTree(others, child, instances, classes);
  }
}

// Turns records into links one at a time. A record that fails a test is skipped, so the records
// after it still get their links.
void CustomVisitor::linkRecords(omb_json_node_t* others, const omb_json_node_t* records,
                                const char* arrayPath, const Instances& instances,
                                const TextMap<omb_json_node_t*>& classes,
                                const omb_json_node_t* scope) {
  if (records->type != OMB_JSON_ARRAY) return;
  // The path text doubles as the kind: it contains "flow" for both flowConnections arrays and for
  // neither connections array.
  const bool flow = std::string(arrayPath).find("flow") != std::string::npos;
  for (size_t r = 0; r < jsonArrayNode_count(records); ++r) {
    const omb_json_node_t* itemNode = records->u.array.values[r];
    if (itemNode == nullptr || itemNode->type != OMB_JSON_MAP) continue;
    const omb_json_node_t* endsNode = member(itemNode, "ends");
    if (endsNode == nullptr || endsNode->type != OMB_JSON_ARRAY) continue;
    // What the warnings call the record, and where it was written.
    auto line = recordLines_.find(stringMemberView(itemNode, "uuid"));
    const size_t at = line != recordLines_.end() ? line->second : 0;
    std::string what = flow ? "flow" : "connection";
    if (!stringMember(itemNode, "name").empty()) what += " '" + stringMember(itemNode, "name") + "'";
    auto skip = [&](const std::string& why) {
      warn("_postProcessing_SystemView_Links", at, what + ": " + why + "; no link is made for it");
    };
    const size_t count = jsonArrayNode_count(endsNode);
    if (count != 2) {
      out() << arrayPath << ".ends does not contain 2 elements: its has " << count
            << " elements\n";
      skip("it has " + std::to_string(count) + " ends, not 2");
      continue;
    }
    // Position gives the role: the first end is the source and the last the destination, whichever
    // way the data turns out to run.
    const omb_json_node_t* flowSourceNode = jsonArrayNode_first(endsNode);
    const omb_json_node_t* flowDestinationNode = jsonArrayNode_last(endsNode);
    if (flowSourceNode == nullptr || flowSourceNode->type != OMB_JSON_MAP ||
        flowDestinationNode == nullptr || flowDestinationNode->type != OMB_JSON_MAP) {
      continue;
    }
    const std::string sourceNameValue = stringMember(flowSourceNode, "sourceName");
    const std::string sourcePortValue = stringMember(flowSourceNode, "name");
    const std::string destinationNameValue = stringMember(flowDestinationNode, "destinationName");
    const std::string destinationPortValue = stringMember(flowDestinationNode, "name");
    // All four texts are needed, an instance and a port at both ends. An end that names just an
    // instance could not be attached to an IO.
    if (sourceNameValue.empty() || sourcePortValue.empty() || destinationNameValue.empty() ||
        destinationPortValue.empty()) {
      out() << arrayPath << ": an end names no instance or no port\n";
      skip("each end must name an instance and its port (as in a.p)");
      continue;
    }
    // Through the parts of the holder by the end's chain of names, else by its name anywhere in
    // the container.
    auto paths = endPaths_.find(stringMemberView(itemNode, "uuid"));
    // A chain that leads nowhere is no failure yet, since the lookup by name still follows. Null
    // comes back when both find nothing.
    auto resolve = [&](size_t end, const std::string& name) -> omb_json_node_t* {
      if (paths != endPaths_.end() && end < paths->second.size())
        if (omb_json_node_t* found = partByPath(scope, paths->second[end])) return found;
      auto byName = instances.find(name);
      return byName != instances.end() ? byName->second : nullptr;
    };
    const size_t lastEnd = count - 1;
    const omb_json_node_t* const source = resolve(0, sourceNameValue);
    const omb_json_node_t* const destination = resolve(lastEnd, destinationNameValue);
    // Both ends are checked before the record is given up, so a record with two unknown instances
    // gets two warnings.
    if (source == nullptr || destination == nullptr) {
      if (source == nullptr) {
        out() << arrayPath << ": unknwown source instance '" << sourceNameValue << "'\n";
        skip("no instance named '" + sourceNameValue + "' in its container");
      }
      if (destination == nullptr) {
        out() << arrayPath << ": unknwown destinationinstance '" << destinationNameValue << "'\n";
        skip("no instance named '" + destinationNameValue + "' in its container");
      }
      continue;
    }
    const std::string sourceInstanceUuid = stringMember(source, "uuid");
    const std::string destinationInstanceUuid = stringMember(destination, "uuid");
    // `ioName` becomes the name of the IO found: an end that names a port
    // whose definition has a single directed feature means the one IO it
    // gives (p_x for the port p).
    auto ioInfo = [&](const omb_json_node_t* instance, std::string& ioName, IOKind& kind) -> bool {
      const std::string_view classUuid = stringMemberView(instance, "class");
      if (classUuid.empty()) {
        out() << "Instance is not a class instance";
        return false;
      }
      auto found = classes.find(classUuid);
      if (found == classes.end()) {
        out() << "Uknown class with UUID '" << classUuid << "'\n";
        return false;
      }
      const omb_json_node_t* definition = member(found->second, "definition");
      if (definition == nullptr || definition->type != OMB_JSON_MAP) return false;
      bool isInput = definitionHasIO(definition, "inputs", ioName);
      bool isOutput = definitionHasIO(definition, "outputs", ioName);
      if (!isInput && !isOutput) {
        // The key is the class identifier, a newline and the port's name. If p is no IO itself but
        // its entry says "p_x", the IO lists are searched again for "p_x".
        auto single = portIOs_.find(std::string(classUuid) + "\n" + ioName);
        if (single != portIOs_.end()) {
          isInput = definitionHasIO(definition, "inputs", single->second);
          isOutput = definitionHasIO(definition, "outputs", single->second);
          // The name changes only when the class really has that IO; otherwise the end stays
          // unfound.
          if (isInput || isOutput) ioName = single->second;
        }
      }
      // Output is also what comes out when neither list has the name, but then the false result
      // below keeps the kind from being used.
      kind = isInput && isOutput ? IOKind::InOut : isInput ? IOKind::Input : IOKind::Output;
      return isInput || isOutput;
    };
    IOKind sourceKind = IOKind::Output;
    IOKind destinationKind = IOKind::Input;
    // Copies, since ioInfo may replace them; the warnings below still quote the port as it was
    // written.
    std::string sourceIO = sourcePortValue;
    std::string destinationIO = destinationPortValue;
    // Both lookups run before either result is tested, so one pass reports problems at both ends.
    const bool sourceFound = ioInfo(source, sourceIO, sourceKind);
    const bool destinationFound = ioInfo(destination, destinationIO, destinationKind);
    if (!sourceFound) {
      out() << arrayPath << ": source instance '" << sourceNameValue
            << "' does not have an IO named '" << sourcePortValue << "'\n";
      skip("instance '" + sourceNameValue + "' has no input or output named '" + sourcePortValue +
           "' (it has: " + ioNames(source, classes) + ")");
    }
    if (!destinationFound) {
      out() << arrayPath << ": destination instance '" << destinationNameValue
            << "' does not have an IO named '" << destinationPortValue << "'\n";
      skip("instance '" + destinationNameValue + "' has no input or output named '" +
           destinationPortValue + "' (it has: " + ioNames(destination, classes) + ")");
    }
    if (!sourceFound || !destinationFound) continue;
    if (sourceInstanceUuid.empty() || destinationInstanceUuid.empty()) {
      skip("an instance it joins has no identifier");
      continue;
    }
    // Settles a direction for ends that could be either; two ends with fixed kinds go on
    // unchanged.
    if (sourceKind == IOKind::InOut || destinationKind == IOKind::InOut) {
      // At most one of the two flags becomes true, and the destination inside the source is tried
      // first.
      const bool destinationWithin = containsInstance(source, destinationInstanceUuid);
      const bool sourceWithin =
          !destinationWithin && containsInstance(destination, sourceInstanceUuid);
      if (destinationWithin || sourceWithin) {
        // One holds the other: the flow passes on with the same kind.
        IOKind settled = sourceKind != IOKind::InOut ? sourceKind : destinationKind;
        // With both ends open, a destination inside the source means that data enters the outer
        // instance and passes on inwards, so both are inputs. The other way round it leaves, and
        // both are outputs.
        if (settled == IOKind::InOut) settled = destinationWithin ? IOKind::Input : IOKind::Output;
        sourceKind = destinationKind = settled;
      } else if (sourceKind == IOKind::InOut && destinationKind == IOKind::InOut) {
        // For two separate instances the written order decides: the source gives and the
        // destination receives.
        sourceKind = IOKind::Output;
        destinationKind = IOKind::Input;
      } else if (sourceKind == IOKind::InOut) {
        // Between separate instances the open end takes the opposite of the fixed one: if the
        // destination is an output, the source becomes the input.
        sourceKind = destinationKind == IOKind::Input ? IOKind::Output : IOKind::Input;
      } else {
        destinationKind = sourceKind == IOKind::Input ? IOKind::Output : IOKind::Input;
      }
    }
    // The flag after each IO name is true for an input. The names are those found by ioInfo, so a
    // port p may be linked as "p_x".
    omb_json_node_t* linkNode = createOtherLink(
        sourceInstanceUuid, sourceIO, sourceKind == IOKind::Input, destinationInstanceUuid,
        destinationIO, destinationKind == IOKind::Input);
    OMBSYSML_REQUIRE(linkNode);
    moveInto(others, nullptr, &linkNode);
  }
}
