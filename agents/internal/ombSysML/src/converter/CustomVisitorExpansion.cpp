// Ports and directed features as inputs and outputs of a class, classes
// made for part usages that add ports, and the child instances that a
// specialising definition inherits.  Port definitions and base classes are
// those finished earlier in the walk, found by name (first match).
#include <algorithm>
#include <cstring>

#include "CustomVisitor.h"

using namespace SysMLUtils;

namespace {

// The first entry of a list whose "className" is `name`.
const omb_json_node_t* firstNamed(const std::vector<omb_json_node_t*>& list,
                                  const std::string& name) {
  // The scan runs from the front, so of two entries with the same "className" the earlier one is
  // returned. Entries whose "className" is missing or not a string are passed over.
  for (const omb_json_node_t* entry : list) {
    const omb_json_node_t* className = member(entry, "className");
    if (className != nullptr && className->type == OMB_JSON_STRING &&
        jsonStringNode_valueAsStdString(className) == name) {
      return entry;
    }
  }
  return nullptr;
}

// The "inputs" and "outputs" of a class's "definition", made when missing
// (in this order).
std::pair<omb_json_node_t*, omb_json_node_t*> ioArrays(omb_json_node_t* classNode) {
  // Calling this again on the same class finds the members made before, so the port loop below can
  // call it once per port and keep adding to the same two arrays.
  omb_json_node_t* definition = mapMember(classNode, "definition");
  omb_json_node_t* inputs = arrayMember(definition, "inputs");
  omb_json_node_t* outputs = arrayMember(definition, "outputs");
  return {inputs, outputs};
}

// A missing member and one of another type both come back as null, so callers need a single test
// before they count or index.
const omb_json_node_t* arrayAt(const omb_json_node_t* map,
                               std::initializer_list<const char*> path) {
  const omb_json_node_t* node = memberAt(map, path);
  return node != nullptr && node->type == OMB_JSON_ARRAY ? node : nullptr;
}

}  // namespace

// Turns the ports of a class into inputs and outputs, looking up the port definition by the port's
// "type". The given class stays as it is; the caller gets a copy with the IOs added and has to
// destroy it or hand it on.
omb_json_node_t* CustomVisitor::_instantiateSysMLV2port(
    const omb_json_node_t* classNode, const std::vector<omb_json_node_t*>& portDefinitions) {
  OMBSYSML_REQUIRE(classNode);
  omb_json_node_t* result = copyNode(classNode);
  // The ports are read from the copy, which only gains "definition" below.
  const omb_json_node_t* ports = arrayAt(result, {"sysmlDefinition", "ports"});
  if (ports == nullptr || jsonArrayNode_count(ports) == 0) return result;
  // The lists are compared by address: the visitor's own list is searched through
  // portDefinitionNamed, any other list by the scan in firstNamed.
  const bool ownList = &portDefinitions == &this->portDefinitions;
  for (size_t i = 0; i < jsonArrayNode_count(ports); ++i) {
    const omb_json_node_t* port = ports->u.array.values[i];
    // Being inside the loop, this gives "definition" its arrays as soon as the class has one port,
    // even when that port's type turns out to be unknown. A class without ports has returned
    // before and gains nothing.
    auto [inputs, outputs] = ioArrays(result);
    if (port == nullptr || port->type != OMB_JSON_MAP) continue;
    const bool named = member(port, "name") != nullptr || member(port, "className") != nullptr;
    const bool conjugated = member(port, "isConjugated") != nullptr;
    const std::string type = stringMember(port, "type");
    debugLine("port " + stringMember(port, "name") + " : " + type);
    const omb_json_node_t* definition =
        ownList ? portDefinitionNamed(type) : firstNamed(portDefinitions, type);
    if (definition == nullptr) {
      auto line = recordLines_.find(stringMember(port, "uuid"));
      traceNote(line != recordLines_.end() ? line->second : 0,
                "port '" +
                    stringMember(port, member(port, "name") != nullptr ? "name" : "className") +
                    "' is typed by '" + type +
                    "', which no port definition before it declares: it gives no input or output");
      continue;
    }
    const omb_json_node_t* features = arrayAt(definition, {"sysmlDefinition", "directedFeatures"});
    const size_t count = features != nullptr ? jsonArrayNode_count(features) : 0;
    debugLine(std::to_string(count) + " directed features");
    // With exactly one directed feature, that feature's IO stands for the port. With none or
    // several, a named port also gets an IO of its own on both sides. Three features "in", "in"
    // and "out" on a named port that is not conjugated thus give three inputs (1 + 2) and two
    // outputs (1 + 1).
    if (count != 1 && named) {
      omb_json_node_t* input = _createRuvideviSimplePortIO(port, detailedTypeUuids, definition);
      moveInto(inputs, nullptr, &input);
      omb_json_node_t* output = _createRuvideviSimplePortIO(port, detailedTypeUuids, definition);
      moveInto(outputs, nullptr, &output);
    }
    for (size_t f = 0; f < count; ++f) {
      const omb_json_node_t* feature = features->u.array.values[f];
      if (feature == nullptr || feature->type != OMB_JSON_MAP) continue;
      // A directed feature without a name or a type gives no IO: it has
      // nothing to be named by.
      if (member(feature, "name") == nullptr && member(feature, "type") == nullptr) continue;
      const std::string direction = stringMember(feature, "direction");
      // Both targets stay null for a missing or unknown direction, and the loop below then adds
      // nothing. Conjugation swaps "in" and "out"; "inout" goes to both sides either way.
      omb_json_node_t* first = nullptr;
      omb_json_node_t* second = nullptr;
      if (direction == "in") {
        first = conjugated ? outputs : inputs;
      } else if (direction == "out") {
        first = conjugated ? inputs : outputs;
      } else if (direction == "inout") {
        first = inputs;
        second = outputs;
      }
      for (omb_json_node_t* target : {first, second}) {
        if (target == nullptr) continue;
        // A separate IO is made for each target, because moveInto hands the node over to the array
        // it is put in.
        omb_json_node_t* io = _createRuvideviIO(port, feature, detailedTypeUuids, definition);
        // Records which IO stands for a port with one directed feature. The test on `first` gives
        // an "inout" feature one entry although it makes two IOs. The IO's name has to be read
        // here, before moveInto takes the node.
        if (count == 1 && target == first && member(port, "name") != nullptr) {
          singleIOPorts_.push_back(
              PortIO{stringMember(result, "uuid"), stringMember(port, "name"), stringMember(io, "name")});
        }
        moveInto(target, nullptr, &io);
      }
    }
  }
  return result;
}

// Makes a class for a usage that adds ports: a temporary class collects the added and the
// inherited ports, and _instantiateSysMLV2port derives the IOs from them. The new class is
// registered by name in classUuids, and the caller owns the returned node.
omb_json_node_t* CustomVisitor::_createInFlightRuvideviClass(const omb_json_node_t* usage) {
  OMBSYSML_REQUIRE(usage);
  omb_json_node_t* created = _createRuvideviClass();
  const std::string name = member(usage, "className") != nullptr ? stringMember(usage, "className")
                                                                 : stringMember(usage, "name");
  setText(created, "className", name);
  // Added ports are put before inherited ones, and the IOs follow that order. One added port and
  // two on the base class give a class with three ports. Copies are used so that the usage and the
  // base keep their own lists.
  omb_json_node_t* ports = arrayMember(mapMember(created, "sysmlDefinition"), "ports");
  if (const omb_json_node_t* added = arrayAt(usage, {"sysmlDefinition", "addedPorts"})) {
    for (size_t i = 0; i < jsonArrayNode_count(added); ++i) {
      omb_json_node_t* copy = copyNode(added->u.array.values[i]);
      moveInto(ports, nullptr, &copy);
    }
  }
  if (member(usage, "type") != nullptr) {
    // The base has to be among the classes already known; otherwise the class is made with the
    // added ports alone.
    const omb_json_node_t* base = knownClassNamed(stringMember(usage, "type"));
    if (const omb_json_node_t* inherited =
            base != nullptr ? arrayAt(base, {"sysmlDefinition", "ports"}) : nullptr) {
      for (size_t i = 0; i < jsonArrayNode_count(inherited); ++i) {
        omb_json_node_t* copy = copyNode(inherited->u.array.values[i]);
        moveInto(ports, nullptr, &copy);
      }
    }
  }
  omb_json_node_t* result = _instantiateSysMLV2port(created, portDefinitions);
  // The result is a copy of the temporary class, its "uuid" included, so the temporary can go
  // before the identifier is read from the result.
  destroyNode(&created);
  const std::string className = stringMember(result, "className");
  const std::string uuid = stringMember(result, "uuid");
  // emplace does not overwrite: when the name is already registered, the earlier identifier stays
  // in classUuids and the new class is returned all the same. The log marks this case with (-1).
  const bool inserted = classUuids.emplace(className, uuid).second;
  debugLine("class made for a usage: " + className + " -> " + uuid + (inserted ? " (0)" : " (-1)"));
  return result;
}

// Does for the directed features of the class itself what _instantiateSysMLV2port does for those
// of its ports, without any conjugation. It too works on a copy that the caller owns.
omb_json_node_t* CustomVisitor::_instantiateDirectedFeature(const omb_json_node_t* classNode) {
  OMBSYSML_REQUIRE(classNode);
  omb_json_node_t* result = copyNode(classNode);
  // The arrays are made before the features are looked for, so a class without directed features
  // comes back with empty "inputs" and "outputs".
  auto [inputs, outputs] = ioArrays(result);
  const omb_json_node_t* features = arrayAt(result, {"sysmlDefinition", "directedFeatures"});
  if (features == nullptr) return result;
  for (size_t i = 0; i < jsonArrayNode_count(features); ++i) {
    const omb_json_node_t* feature = features->u.array.values[i];
    if (feature == nullptr || feature->type != OMB_JSON_MAP) continue;
    const bool hasName = member(feature, "name") != nullptr;
    const bool hasType = member(feature, "type") != nullptr;
    // A feature with neither a name nor a type has nothing to be an IO of.
    if (!hasName && !hasType) continue;
    // Name and type stand in for each other when one is missing: a feature with just the type
    // "Voltage" gives an IO named "Voltage", and one with just the name "speed" is looked up as
    // type "speed".
    const std::string name = stringMember(feature, hasName ? "name" : "type");
    const std::string type = stringMember(feature, hasType ? "type" : "name");
    const std::string direction = stringMember(feature, "direction");
    // A feature without one of the three known directions belongs to neither side and is skipped
    // before any node is made for it.
    if (direction != "in" && direction != "out" && direction != "inout") continue;
    // _typeCompliance takes a JSON node, so the type is wrapped in a temporary one that is
    // destroyed right after the call.
    omb_json_node_t* typeText = jsonStringNode(type);
    const std::string valueType = _typeCompliance(typeText);
    destroyNode(&typeText);
    const std::string detailedType = _detailedTypeFor(type, detailedTypeUuids);
    // Called once per side, so that "inout" puts two separate nodes into the two arrays instead of
    // sharing one.
    auto makeIO = [&] {
      omb_json_node_t* io = jsonMapNode();
      jsonNode_addOrUpdateStringPropertyValue(io, "name", name);
      jsonNode_addOrUpdateStringPropertyValue(io, "type", valueType);
      jsonNode_addOrUpdateStringPropertyValue(io, "detailed_type", detailedType);
      return io;
    };
    if (direction == "in" || direction == "inout") {
      omb_json_node_t* io = makeIO();
      moveInto(inputs, nullptr, &io);
    }
    if (direction == "out" || direction == "inout") {
      omb_json_node_t* io = makeIO();
      moveInto(outputs, nullptr, &io);
    }
  }
  return result;
}

// Gives a copy of the instance one child for each typed feature of the classes that `classNode`
// specialises directly, as long as the feature's type is a known class. The specialisations of
// those base classes are not followed here. The caller owns the copy.
omb_json_node_t* CustomVisitor::_generalizedRuvideviClass(
    const std::vector<omb_json_node_t*>& knownClasses, const omb_json_node_t* classNode,
    const omb_json_node_t* instance) {
  OMBSYSML_REQUIRE(classNode);
  OMBSYSML_REQUIRE(instance);
  omb_json_node_t* result = copyNode(instance);
  const omb_json_node_t* specializes = arrayAt(classNode, {"sysmlDefinition", "specializes"});
  if (specializes == nullptr || jsonArrayNode_count(specializes) == 0) return result;
  const bool ownList = &knownClasses == &this->knownClasses;
  auto find = [&](const std::string& name) {
    return ownList ? knownClassNamed(name) : firstNamed(knownClasses, name);
  };
  for (size_t i = 0; i < jsonArrayNode_count(specializes); ++i) {
    const omb_json_node_t* nameNode = specializes->u.array.values[i];
    // Names that cannot be resolved are skipped, not reported: a base class missing from the list
    // adds no children.
    if (nameNode == nullptr || nameNode->type != OMB_JSON_STRING) continue;
    const omb_json_node_t* base = find(jsonStringNode_valueAsStdString(nameNode));
    if (base == nullptr) continue;
    const omb_json_node_t* features = arrayAt(base, {"sysmlDefinition", "features"});
    if (features == nullptr) continue;
    for (size_t f = 0; f < jsonArrayNode_count(features); ++f) {
      const omb_json_node_t* feature = features->u.array.values[f];
      if (feature == nullptr || feature->type != OMB_JSON_MAP) continue;
      // A feature without a type names no class: no child.
      if (member(feature, "type") == nullptr) continue;
      const omb_json_node_t* type = find(stringMember(feature, "type"));
      // Features typed by something other than a listed class give no child. If a base has "engine
      // : Engine" and "mass : Real" and just Engine is listed, one child named "engine" is added.
      if (type == nullptr) continue;
      omb_json_node_t* child = jsonMapNode();
      // The child gets an identifier of its own and points to its class through "class", so
      // several instances can inherit the same feature without sharing an identity.
      jsonNode_addOrUpdateStringPropertyValue(child, "uuid", generateUuid());
      // A feature without a name gives its child the name of its class.
      jsonNode_addOrUpdateStringPropertyValue(
          child, "name",
          member(feature, "name") != nullptr ? stringMember(feature, "name")
                                             : stringMember(feature, "type"));
      if (member(feature, "isReference") != nullptr)
        jsonNode_addOrUpdateIntPropertyValue(child, "color", colorValue(ArbeloColors::Green));
      jsonNode_addOrUpdateStringPropertyValue(child, "class", stringMember(type, "uuid"));
      // The "children" array is asked for at this late point so that an instance which inherits
      // nothing does not gain an empty one. Inherited children come after those the instance
      // already has.
      moveInto(arrayMember(result, "children"), nullptr, &child);
    }
  }
  return result;
}

// ---- The parts of typed usages ----

namespace {

// Null means that there is nothing to walk, whether "children" is missing or is not an array.
omb_json_node_t* childrenOf(const omb_json_node_t* node) {
  omb_json_node_t* children = member(node, "children");
  return children != nullptr && children->type == OMB_JSON_ARRAY ? children : nullptr;
}

// The node itself is counted, so a part with two children that have none of their own counts as 3.
// expandInstance measures its copy budget in this unit.
size_t countNodes(const omb_json_node_t* node) {
  size_t count = 1;
  if (const omb_json_node_t* children = childrenOf(node)) {
    for (size_t i = 0; i < jsonArrayNode_count(children); ++i) {
      const omb_json_node_t* child = children->u.array.values[i];
      if (child != nullptr && child->type == OMB_JSON_MAP) count += countNodes(child);
    }
  }
  return count;
}

// A copy of a part's instance tree for another place: fresh identifiers, and
// none of the connection records of the nodes (those of the place are its own).
void renew(omb_json_node_t* node) {
  // The whole subtree is renewed, not just its root: without this, two usages of one definition
  // would hold nodes with the same "uuid".
  setText(node, "uuid", generateUuid());
  if (omb_json_node_t* facts = member(node, "sysmlDefinition");
      facts != nullptr && facts->type == OMB_JSON_MAP) {
    for (size_t i = 0; i < facts->u.object.len; ++i) {
      const char* key = facts->u.object.keys[i];
      if (key != nullptr &&
          (std::strcmp(key, "connections") == 0 || std::strcmp(key, "flowConnections") == 0)) {
        // The arrays are replaced by empty ones, not removed, so the keys stay in the map.
        omb_json_node_t* empty = jsonArrayNode();
        moveInto(facts, key, &empty);
      }
    }
  }
  if (const omb_json_node_t* children = childrenOf(node)) {
    for (size_t i = 0; i < jsonArrayNode_count(children); ++i) {
      omb_json_node_t* child = children->u.array.values[i];
      if (child != nullptr && child->type == OMB_JSON_MAP) renew(child);
    }
  }
}

// Makes a node whose map would be the `nesting`-th one open in the document's
// text fit the generator's limit: the parts below it that would nest deeper
// go, the nearest first kept as far as they fit; the node itself goes (null)
// when even its own map does not fit.  False when anything went.
bool fitsNesting(omb_json_node_t*& node, size_t nesting) {
  constexpr size_t kMax = CustomVisitor::kMaxDocumentNesting;
  // The node's own map is level `nesting`, hence the minus one: a node at level 5 with three
  // levels of its own reaches level 7.
  if (nesting - 1 + jsonNesting(node) <= kMax) return true;
  if (omb_json_node_t* children = childrenOf(node); children != nullptr && nesting + 1 <= kMax) {
    // Compacts the array in place. Children that fit move forward to `kept`, the others have been
    // destroyed and are null, and the length is cut at the end so that no slot within it refers to
    // a destroyed node.
    size_t kept = 0;
    for (size_t i = 0; i < children->u.array.len; ++i) {
      omb_json_node_t* child = children->u.array.values[i];
      if (child != nullptr && child->type == OMB_JSON_MAP) {
        // The child sits two levels further down, below the "children" array and in its own map.
        // The return value is not needed, since a child that had to go comes back as null.
        fitsNesting(child, nesting + 2);
      } else {
        destroyNode(&child);
      }
      if (child != nullptr) children->u.array.values[kept++] = child;
    }
    children->u.array.len = kept;
  }
  // What is not a part (its facts) stays whole, or the node goes.
  if (nesting - 1 + jsonNesting(node) > kMax) destroyNode(&node);
  return false;
}

}  // namespace

// Works in two passes over the view: the first finds the instance that stands for each definition,
// the second copies the parts of those instances into the usages typed by them. The view is
// changed in place, and what the limits leave out is reported at the end.
void CustomVisitor::_expandTypedInstances(omb_json_node_t* view) {
  OMBSYSML_REQUIRE(view);
  // The instance of each definition, by its class.
  TextMap<const omb_json_node_t*> definitions;
  std::vector<const omb_json_node_t*> pending{view};
  while (!pending.empty()) {
    const omb_json_node_t* node = pending.back();
    pending.pop_back();
    if (definitionInstances_.count(stringMemberView(node, "uuid")) != 0) {
      const std::string_view classUuid = stringMemberView(node, "class");
      // The map refers to nodes inside the view, not to copies. When two definition instances name
      // the same class, emplace keeps the one met first.
      if (!classUuid.empty()) definitions.emplace(classUuid, node);
    }
    if (const omb_json_node_t* children = childrenOf(node)) {
      // Children are pushed from last to first, so the stack yields them in document order and
      // "met first" means first in the document.
      for (size_t i = jsonArrayNode_count(children); i-- > 0;) {
        const omb_json_node_t* child = children->u.array.values[i];
        if (child != nullptr && child->type == OMB_JSON_MAP) pending.push_back(child);
      }
    }
  }
  if (definitions.empty()) return;
  std::vector<std::string> within;  // the classes of the instances around the one expanded
  CopyBounds bounds{kMaxPartCopies};
  expandInstance(view, definitions, within, bounds, kViewNesting);
  // expandInstance also sets the budget to zero when a part is larger than what is left, so zero
  // tells that copying has stopped.
  if (bounds.budget == 0) {
    out() << "the parts of typed usages are not all shown: more than " << kMaxPartCopies
          << " copies\n";
    warn("_postProcessing_SystemView", 0,
         "the view would hold more than " + std::to_string(kMaxPartCopies) +
             " copies of the parts of typed usages: the rest are left out");
  }
  if (bounds.tooDeep) {
    out() << "the parts of typed usages are not all shown: the document would nest deeper "
          << "than " << kMaxDocumentNesting << " levels\n";
    warn("_postProcessing_SystemView", 0,
         "copies of the parts of typed usages would nest the document deeper than it can be "
         "written (" + std::to_string(kMaxDocumentNesting) +
             " levels): the deeper ones are left out");
  }
}

// Fills one usage with the parts of its definition and then goes down into the children, the new
// copies included. `within` holds the classes on the way from the root to this node, and `bounds`
// is shared by the whole run.
void CustomVisitor::expandInstance(omb_json_node_t* node,
                                   const TextMap<const omb_json_node_t*>& definitions,
                                   std::vector<std::string>& within, CopyBounds& bounds,
                                   size_t nesting) {
  std::string classUuid(stringMemberView(node, "class"));
  bool entered = false;
  if (!classUuid.empty()) {
    // A class made for a usage that adds ports has the parts of its type.
    std::string source = classUuid;
    if (auto typed = inFlightTypes_.find(classUuid); typed != inFlightTypes_.end())
      source = typed->second;
    // Stops a class that contains itself. With a definition Node that has a part "next : Node", a
    // usage of Node gets one "next"; below it Node is already in `within`, so nothing more is
    // copied.
    const bool recursive = std::find(within.begin(), within.end(), source) != within.end();
    auto definition = definitions.find(source);
    // A definition's own instance is not filled, as it already holds its parts; filling it from
    // itself would lengthen the array being read.
    if (!recursive && definition != definitions.end() && definition->second != node &&
        definitionInstances_.count(stringMemberView(node, "uuid")) == 0) {
      const omb_json_node_t* parts = childrenOf(definition->second);
      for (size_t i = 0; parts != nullptr && i < jsonArrayNode_count(parts) && bounds.budget > 0;
           ++i) {
        const omb_json_node_t* part = parts->u.array.values[i];
        if (part == nullptr || part->type != OMB_JSON_MAP) continue;
        // What the usage declares of its own stands in place of the part of that name.
        const std::string name = stringMember(part, "name");
        bool own = false;
        // This also keeps a named part from being added twice when it came along inside a copy
        // whose source had been expanded before.
        if (const omb_json_node_t* children = childrenOf(node); children != nullptr && !name.empty()) {
          for (size_t c = 0; c < jsonArrayNode_count(children) && !own; ++c)
            own = stringMember(children->u.array.values[c], "name") == name;
        }
        if (own) continue;
        const size_t size = countNodes(part);
        // The size is checked before copying, so a part is not cut to fit the budget. With 10 left
        // and a part of 12 nodes, nothing is copied and, the budget being zero, no later usage
        // gets parts either.
        if (size > bounds.budget) {
          bounds.budget = 0;
          break;
        }
        omb_json_node_t* copy = copyNode(part);
        // The fresh identifiers also matter for the walk: a copy that kept the "uuid" of a
        // definition instance would be taken for one and left unfilled.
        renew(copy);
        // The copy's map goes below the node's map and its "children".
        if (!fitsNesting(copy, nesting + 2)) {
          bounds.tooDeep = true;
          // A false result with a node left means a shortened copy, which is still added; null
          // means that not even its own map fitted.
          if (copy == nullptr) continue;
        }
        // Counted again after the trimming, so that nodes dropped for depth do not use up the
        // budget.
        bounds.budget -= countNodes(copy);
        moveInto(arrayMember(node, "children"), nullptr, &copy);
      }
    }
    // The resolved class goes on the stack, not the one made for the usage, so that a recursion
    // running through such a class is noticed as well. This happens even when nothing was copied,
    // because the children below still need the check.
    within.push_back(source);
    entered = true;
  }
  // Looked up anew, since the copying above may have just created the array. Typed parts inside
  // the copies are expanded by this loop in turn.
  if (omb_json_node_t* children = childrenOf(node)) {
    for (size_t i = 0; i < jsonArrayNode_count(children); ++i) {
      omb_json_node_t* child = children->u.array.values[i];
      if (child != nullptr && child->type == OMB_JSON_MAP)
        expandInstance(child, definitions, within, bounds, nesting + 2);
    }
  }
  // Removing the class again lets siblings repeat it: two wheels of the same class under one car
  // are both filled.
  if (entered) within.pop_back();
}
