// Items, parts and ports: item and part definitions become library
// classes (ports expanded into inputs and outputs, specialisations into
// child instances), part and item usages become instances and, unless they
// merely instantiate their type, classes of their own; port definitions and
// port usages are collected for the expansion.
#include <cstdlib>

#include "CustomVisitor.h"

using namespace SysMLUtils;

namespace {

// A "className" member decides even when its text is empty; "name" is consulted only if that
// member is absent.
std::string nameOf(const omb_json_node_t* record) {
  if (member(record, "className") != nullptr) return stringMember(record, "className");
  return stringMember(record, "name");
}

}  // namespace

// Only writes a trace note and changes no record. Types are looked up by name among the classes
// and detailed types registered so far, so a type defined further down the text is reported as
// well. It has to run while the usage record still exists.
void CustomVisitor::traceUnresolvedType(const omb_json_node_t* usage, const char* kind,
                                       const antlr4::tree::ParseTree* ctx) {
  if (usage == nullptr || member(usage, "type") == nullptr) return;
  const std::string type = stringMember(usage, "type");
  if (classUuids.count(type) != 0 || detailedTypeUuids.count(type) != 0) return;
  traceNote(lineOf(ctx), std::string(kind) + " '" + nameOf(usage) + "' is typed by '" + type +
                            "', which no definition before it declares");
}

void CustomVisitor::traceUnresolvedSpecialisations(const omb_json_node_t* definition,
                                                  const antlr4::tree::ParseTree* ctx) {
  const omb_json_node_t* specializes = memberAt(definition, {"sysmlDefinition", "specializes"});
  if (specializes == nullptr || specializes->type != OMB_JSON_ARRAY) return;
  const std::string self = nameOf(definition);
  for (size_t i = 0; i < jsonArrayNode_count(specializes); ++i) {
    const omb_json_node_t* name = specializes->u.array.values[i];
    if (name == nullptr || name->type != OMB_JSON_STRING) continue;
    const std::string base = jsonStringNode_valueAsStdString(name);
    // A definition is not yet among the known classes when its own bases are checked, so one that
    // names itself gets the "itself" wording. If an earlier class has the same name, that one is
    // found and no note is written.
    if (knownClassNamed(base) != nullptr) continue;
    traceNote(lineOf(ctx),
         "'" + self + "' specialises '" + base + "', " +
             (base == self ? std::string("itself")
                           : std::string("which no definition before it declares")) +
             ": it inherits nothing from it");
  }
}

// ---- Items ----

antlrcpp::Any CustomVisitor::visitRuleItemDefinition(SysMLParser::RuleItemDefinitionContext* ctx) {
  VisitTrace trace(*this, ctx);
  // Two records are required, the detailed type on top and the item's class below it. With fewer,
  // the rule is just walked and the stacks are left alone.
  const bool own = ownsFrame(ctx) && ownElements() >= 2;
  if (own) {
    // The type is lifted off to reach the class and pushed back before the walk, because
    // visitRuleIdentification expects the type on top.
    NodeStack::Entry type = elementStack.takeEntry();
    omb_json_node_t* item = elementStack.top();
    jsonNode_addOrUpdateIntPropertyValue(item, "color", colorValue(ArbeloColors::Red));
    jsonNode_addOrUpdateIntPropertyValue(item, "icon", iconValue(ArbeloIcons::ItemDefinition));
    setSysmlType(item, "item definition");
    debugLine("item definition");
    elementStack.push(type);
  }
  inItemDefinition = true;
  antlrcpp::Any result = walk(ctx);
  inItemDefinition = false;
  if (!own) return result;
  omb_json_node_t* type = takeOwnElement().node;
  // The name is read before finishDetailedType receives the record, as the class may need it
  // further down.
  const std::string typeName = stringMember(type, "name");
  if (type != nullptr) finishDetailedType(type);
  itemDefinitionPending = false;
  omb_json_node_t* item = takeOwnElement().node;
  if (item != nullptr) {
    // In usage mode the identification names only the detailed type; the
    // class takes the same name.
    if (nameOf(item).empty() && !typeName.empty()) setText(item, "className", typeName);
    description.clear();
    description = _buildDescription(item);
    setText(item, "description", description);
    // Logged before addKnownClass takes the record over, hence the + 1 for the class about to be
    // added.
    debugLine("known class " + nameOf(item) + ", " + std::to_string(knownClasses.size() + 1) +
              " known");
    addKnownClass(&item);
  }
  omb_json_node_t* instance = takeOwnInstance(definitionInstanceStack);
  if (instance != nullptr) {
    // The identifier is noted before placeUnderTop takes the instance away.
    definitionInstances_.emplace(stringMemberView(instance, "uuid"), true);
    placeUnderTop(definitionInstanceStack, &instance);
  }
  return result;
}

antlrcpp::Any CustomVisitor::visitRuleItemUsage(SysMLParser::RuleItemUsageContext* ctx) {
  VisitTrace trace(*this, ctx);
  const bool own = ownsFrame(ctx) && ownElements() > 0;
  if (own) setSysmlType(elementStack.top(), "item usage");
  antlrcpp::Any result = walk(ctx);
  if (!own) {
    // The direction flag is reset on both ways out; left set, it would make the next usage look
    // directed.
    featureDirectionSeen = false;
    return result;
  }
  // The instance stack is determined while the usage's record is still on the element stack; the
  // record is taken off right after.
  NodeStack* instances = ownInstanceStack();
  omb_json_node_t* usage = takeOwnElement().node;
  const bool directed = featureDirectionSeen;
  // A directed item, such as "in item x", is a feature of its owner: the record goes into the
  // owner's "directedFeatures" and the instance is discarded below, so it gets neither a class nor
  // a place in the view.
  if (directed) {
    fileInOwner("directedFeatures", &usage);
  } else {
    traceUnresolvedType(usage, "item", ctx);
    // A usage that adds nothing to its type needs no class; its instance, placed below, is what
    // remains of it.
    if (isInstanceOfItsType(usage)) {
      destroyNode(&usage);
    } else {
      registerUsageClass(usage, Registration{});
    }
  }
  if (instances != nullptr) {
    omb_json_node_t* instance = takeOwnInstance(*instances);
    if (directed) {
      destroyNode(&instance);
    } else if (instance != nullptr) {
      placeUnderTop(*instances, &instance);
    }
  }
  featureDirectionSeen = false;
  return result;
}

// ---- Parts ----

antlrcpp::Any CustomVisitor::visitRulePartDefinition(SysMLParser::RulePartDefinitionContext* ctx) {
  VisitTrace trace(*this, ctx);
  const bool own = ownsFrame(ctx) && ownElements() > 0;
  if (own) setSysmlType(elementStack.top(), "part definition");
  antlrcpp::Any result = walk(ctx);
  if (!own) return result;
  omb_json_node_t* definition = takeOwnElement().node;
  omb_json_node_t* instance = takeOwnInstance(definitionInstanceStack);
  description.clear();
  description = _buildDescription(definition);
  setText(definition, "description", description);
  // Bases are resolved against the classes known so far, before this definition joins them. The
  // instance returned by the generalisation takes the place of the one placed for the member,
  // which is destroyed.
  if (memberAt(definition, {"sysmlDefinition", "specializes"}) != nullptr && instance != nullptr) {
    traceUnresolvedSpecialisations(definition, ctx);
    omb_json_node_t* generalised = _generalizedRuvideviClass(knownClasses, definition, instance);
    destroyNode(&instance);
    instance = generalised;
  }
  // Port expansion sees the port definitions collected up to this point. Its result, not the
  // original record, becomes the known class, so changes to the definition must be made before
  // this call.
  omb_json_node_t* expanded = _instantiateSysMLV2port(definition, portDefinitions);
  destroyNode(&definition);
  debugLine("known class " + nameOf(expanded) + ", " + std::to_string(knownClasses.size() + 1) +
            " known");
  addKnownClass(&expanded);
  if (instance != nullptr) {
    definitionInstances_.emplace(stringMemberView(instance, "uuid"), true);
    placeUnderTop(definitionInstanceStack, &instance);
  }
  return result;
}

antlrcpp::Any CustomVisitor::visitRulePartUsage(SysMLParser::RulePartUsageContext* ctx) {
  VisitTrace trace(*this, ctx);
  const bool own = ownsFrame(ctx) && ownElements() > 0;
  if (own) setText(elementStack.top(), "sysmlType", "part usage");
  antlrcpp::Any result = walk(ctx);
  if (!own) {
    featureDirectionSeen = false;
    return result;
  }
  NodeStack* instances = ownInstanceStack();
  omb_json_node_t* usage = takeOwnElement().node;
  if (usageMode) {
    // Remembers that the usage was replaced by a class with ports of its own, which rules out the
    // shortcut for plain instances further down.
    bool addsPorts = false;
    if (const omb_json_node_t* added = memberAt(usage, {"sysmlDefinition", "addedPorts"});
        added != nullptr && added->type == OMB_JSON_ARRAY) {
      debugLine(std::to_string(jsonArrayNode_count(added)) + " added ports");
      // The new record replaces the usage. Its type has to be read from the old record before that
      // is destroyed; the class identifier found for the type name is kept under the new record's
      // identifier.
      omb_json_node_t* inFlight = _createInFlightRuvideviClass(usage);
      if (auto type = classUuids.find(stringMember(usage, "type")); type != classUuids.end())
        inFlightTypes_.emplace(stringMemberView(inFlight, "uuid"), type->second);
      destroyNode(&usage);
      usage = inFlight;
      addsPorts = true;
      if (member(usage, "package") == nullptr) {
        char* path = _generatePath("");
        setText(usage, "package", path);
        std::free(path);
      }
      // The instance must refer to the replacement class; the class it was given before does not
      // stand for the added ports.
      if (instances != nullptr) setText(instances->top(), "class", stringMember(usage, "uuid"));
    } else {
      traceUnresolvedType(usage, "part", ctx);
    }
    Registration how;
    how.classLook = true;
    // A usage with added ports is registered even if it otherwise equals its type, since dropping
    // it would lose those ports.
    if (!addsPorts && isInstanceOfItsType(usage)) {
      destroyNode(&usage);
    } else {
      registerUsageClass(usage, how);
    }
  } else if (featureDirectionSeen) {
    fileInOwner("directedFeatures", &usage);
  } else {
    traceUnresolvedType(usage, "part", ctx);
    if (isInstanceOfItsType(usage)) {
      destroyNode(&usage);
    } else {
      registerUsageClass(usage, Registration{});
    }
  }
  // Unlike a directed item, a directed part keeps its instance: it is placed in the view whichever
  // branch handled the record.
  if (instances != nullptr) {
    omb_json_node_t* instance = takeOwnInstance(*instances);
    if (instance != nullptr) placeUnderTop(*instances, &instance);
  }
  featureDirectionSeen = false;
  return result;
}

// ---- Ports ----

antlrcpp::Any CustomVisitor::visitRulePortDefinition(SysMLParser::RulePortDefinitionContext* ctx) {
  VisitTrace trace(*this, ctx);
  const bool own = ownsFrame(ctx) && ownElements() > 0;
  if (own) {
    setSysmlType(elementStack.top(), "port definition");
    jsonNode_addOrUpdateIntPropertyValue(elementStack.top(), "icon",
                                         iconValue(ArbeloIcons::PortDefinition));
  }
  // Set for the duration of the walk only, so that the rules below can tell they are inside a port
  // definition.
  inPortDefinition = true;
  antlrcpp::Any result = walk(ctx);
  inPortDefinition = false;
  if (!own) return result;
  omb_json_node_t* definition = takeOwnElement().node;
  if (definition != nullptr) {
    if (const omb_json_node_t* attributes =
            memberAt(definition, {"sysmlDefinition", "attributes"})) {
      if (attributes->type == OMB_JSON_ARRAY)
        debugLine(std::to_string(jsonArrayNode_count(attributes)) + " attributes");
    }
    // The record is handed over to the collection and therefore not destroyed here. It serves
    // later part definitions, which pass portDefinitions to _instantiateSysMLV2port.
    addPortDefinition(definition);
    debugLine(std::to_string(portDefinitions.size()) + " port definitions");
  }
  // A port definition is not shown as an element of the view, so its instance is discarded.
  omb_json_node_t* instance = takeOwnInstance(definitionInstanceStack);
  destroyNode(&instance);
  return result;
}

antlrcpp::Any CustomVisitor::visitRuleConjugatedPortTyping(
    SysMLParser::RuleConjugatedPortTypingContext* ctx) {
  VisitTrace trace(*this, ctx);
  // The walk comes first because currentName holds the complete type name only afterwards. A port
  // typed by "~P" ends up with "isConjugated" true and "type" P.
  antlrcpp::Any result = walk(ctx);
  if (ownsTop(ctx)) {
    omb_json_node_t* yes = jsonBoolNode(true);
    moveInto(elementStack.top(), "isConjugated", &yes);
    setText(elementStack.top(), "type", currentName);
  }
  return result;
}

antlrcpp::Any CustomVisitor::visitRulePortUsage(SysMLParser::RulePortUsageContext* ctx) {
  VisitTrace trace(*this, ctx);
  const bool own = ownsFrame(ctx) && ownElements() > 0;
  if (own) setText(elementStack.top(), "sysmlType", "port usage");
  antlrcpp::Any result = walk(ctx);
  if (!own) {
    featureDirectionSeen = false;
    return result;
  }
  NodeStack* instances = ownInstanceStack();
  omb_json_node_t* port = takeOwnElement().node;
  bool untyped = false;
  // A port without a type becomes its own type: "port p" gets the type "p", and outside usage mode
  // a copy is added as port definition "p" so that the expansion can find it. The missing type is
  // noted in a flag because the record no longer shows it once "type" is set.
  if (member(port, "type") != nullptr) {
    debugLine("port type " + stringMember(port, "type"));
  } else if (!nameOf(port).empty()) {
    untyped = true;
    setText(port, "type", nameOf(port));
    debugLine("port typed by its name " + nameOf(port));
  } else {
    // Neither a type nor a name: nothing to expand it into.
    debugLine("a port usage without a type or a name is left out");
    // destroyNode also clears the pointer, which the check that follows relies on.
    destroyNode(&port);
  }
  if (port != nullptr) {
    if (member(port, "uuid") != nullptr) recordLines_[stringMember(port, "uuid")] = lineOf(ctx);
    // In usage mode the port is an addition to the part around it: visitRulePartUsage finds
    // "addedPorts" and builds a class of its own for that part.
    if (usageMode) {
      fileInOwner("addedPorts", &port);
    } else {
      // The collection keeps the node it receives while the original goes to the owner's "ports",
      // so a copy is passed; one shared node would have two owners.
      if (untyped) addPortDefinition(copyNode(port));
      fileInOwner("ports", &port);
    }
  }
  // Ports appear as inputs and outputs of their class rather than as child instances, so the
  // instance placed for the member is discarded.
  if (instances != nullptr) {
    omb_json_node_t* instance = takeOwnInstance(*instances);
    destroyNode(&instance);
  }
  featureDirectionSeen = false;
  return result;
}
