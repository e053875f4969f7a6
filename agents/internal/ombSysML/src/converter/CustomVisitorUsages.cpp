// Usages nested in bodies: the member visits that place a usage's record
// and system-view node, the prefixes, reference usages without keyword, the
// registration of a usage as a library class, attributes and enumerations.
#include <cstdlib>

#include "CustomVisitor.h"

using namespace SysMLUtils;

namespace {

// A map with an empty "sysmlDefinition" and a new identifier: the record of
// a usage opened by an occurrence usage member.
omb_json_node_t* usageElement() {
  omb_json_node_t* element = jsonMapNode();
  mapMember(element, "sysmlDefinition");
  // The identifier is set at creation, so registerUsageClass, which makes one just for a record
  // lacking it, leaves this one alone.
  jsonNode_addOrUpdateStringPropertyValue(element, "uuid", generateUuid());
  return element;
}

}  // namespace

// ---- Registering usages ----

bool CustomVisitor::isInstanceOfItsType(omb_json_node_t* usage) {
  // Decides whether a finished usage merely instantiates its type (true) or should become a class
  // of its own (false). Without a type there is nothing to instantiate, so the answer is false.
  // className takes precedence over name. With type "Engine", a usage named "engine" gives true,
  // while one named "Engine" gives false.
  if (member(usage, "type") == nullptr) return false;
  const char* key = member(usage, "className") != nullptr ? "className"
                    : member(usage, "name") != nullptr    ? "name"
                                                          : nullptr;
  // Typed but nameless: it can only stand for its type, so it counts as an instance and never
  // reaches registerUsageClass from the callers here.
  if (key == nullptr) return true;
  const std::string name = stringMember(usage, key);
  if (name != stringMember(usage, "type")) return true;
  // The test has a side effect: a usage named exactly like its type leaves with className filled
  // in, ready for registration.
  setText(usage, "className", name);
  return false;
}

// Hands the node over to the record now on top of elementStack, or destroys it, so the caller must
// not use it afterwards. The usage's own entry has to be taken off the stack first, otherwise the
// usage would be looked up as its own owner. With key "directedFeatures" the node lands in the
// owner's sysmlDefinition under directedFeatures.
void CustomVisitor::fileInOwner(const char* key, omb_json_node_t** node) {
  omb_json_node_t* owner = elementStack.top();
  if (owner == nullptr || owner->type != OMB_JSON_MAP) {
    destroyNode(node);  // nobody's feature (top level of the file)
    return;
  }
  moveInto(arrayMember(mapMember(owner, "sysmlDefinition"), key), nullptr, node);
}

// Takes over the usage: it is destroyed when it has no name, and otherwise ends up in the owner's
// list named by how.list, while a separate copy goes to the library. Call it after the usage has
// left elementStack, because fileInOwner reads the owner from the top.
void CustomVisitor::registerUsageClass(omb_json_node_t* usage, const Registration& how) {
  if (member(usage, "className") == nullptr && member(usage, "name") == nullptr) {
    // Nothing to be known by: no nameless class reaches the library.
    debugLine("a usage without a name is not made a class");
    destroyNode(&usage);
    return;
  }
  if (member(usage, "uuid") == nullptr) setText(usage, "uuid", generateUuid());
  if (member(usage, "package") == nullptr) {
    // The path comes back as a C string that the caller has to release, hence the free once it has
    // been handed to setText.
    char* path = _generatePath("");
    setText(usage, "package", path);
    std::free(path);
  }
  if (how.classLook) {
    jsonNode_addOrUpdateIntPropertyValue(usage, "color", colorValue(ArbeloColors::Grey));
    jsonNode_addOrUpdateIntPropertyValue(usage, "icon", iconValue(ArbeloIcons::Class));
    setText(usage, "plugin", "ruvidevi_class");
  }
  // Runs after the class look, so a colour meant for the element replaces the grey set there, and
  // before the copy, so the library's copy carries it too.
  if (how.colourOn == ColourOn::Element)
    jsonNode_addOrUpdateIntPropertyValue(usage, "color", how.colour);
  debugLine("class list:");
  // className must be filled before copyNode, so that the filed usage and the library's copy carry
  // the same one.
  if (member(usage, "className") == nullptr) setText(usage, "className", stringMember(usage, "name"));
  // The count includes the class about to be added: with 4 known classes the trace says 5.
  debugLine("known class " + stringMember(usage, "className") + ", " +
            std::to_string(knownClasses.size() + 1) + " known");
  // The library's copy, which the lookups by name see as well.
  omb_json_node_t* copy = copyNode(usage);
  // Set after copying, so this colour shows in the library while the record filed with the owner
  // keeps its own.
  if (how.colourOn == ColourOn::LibraryCopy)
    jsonNode_addOrUpdateIntPropertyValue(copy, "color", how.colour);
  description.clear();
  description = _buildDescription(copy);
  // The description goes to the copy alone, and before addKnownClass, which receives the pointer's
  // address; copy is not used after that call.
  setText(copy, "description", description);
  addKnownClass(&copy);
  fileInOwner(how.list, &usage);
}

// Closes a behaviour usage after its children were visited. Its record either becomes a class or,
// when it is an instance of its type, is filed with the owner if keep is set and destroyed if not.
// A context that does not own the current frame leaves the stacks untouched.
void CustomVisitor::finishBehaviourUsage(const antlr4::ParserRuleContext* ctx,
                                         const Registration& how, bool keep) {
  if (!ownsFrame(ctx)) return;
  // Fetched before takeOwnElement, because the entry that was pushed together with its instance
  // side is still on the stack at this point.
  NodeStack* instances = ownInstanceStack();
  NodeStack::Entry element = takeOwnElement();
  if (element.node != nullptr) {
    // Read while the record still exists; the branches below give it away or destroy it. The local
    // string also keeps the text behind c_str() alive during the call.
    std::string kind = stringMember(element.node, "sysmlType");
    traceUnresolvedType(element.node, kind.empty() ? "usage" : kind.c_str(), ctx);
    if (isInstanceOfItsType(element.node)) {
      if (keep) {
        fileInOwner(how.list, &element.node);
      } else {
        destroyNode(&element.node);
      }
    } else {
      registerUsageClass(element.node, how);
    }
  }
  // The system-view node is placed independently of the record's fate: even a usage whose record
  // was just destroyed keeps its node under the parent.
  if (instances != nullptr) {
    omb_json_node_t* instance = takeOwnInstance(*instances);
    if (instance != nullptr) placeUnderTop(*instances, &instance);
  }
}

// ---- Members ----

namespace {

// What a usage's prefix marks (its direction, an end feature) belongs to
// that usage: the marks of the usage around it are put aside while it is
// visited and come back when it ends.
struct UsageScope {
  UsageScope(bool& direction, bool& end)
      : direction_(direction), end_(end), savedDirection_(direction), savedEnd_(end) {
    direction_ = false;
  }
  // Restoring in the destructor covers every way out of a member visit, exceptions included. The
  // members are references to the visitor's own flags, so the scope has to stay a local of the
  // visit.
  ~UsageScope() {
    direction_ = savedDirection_;
    end_ = savedEnd_;
  }
  bool& direction_;
  bool& end_;
  bool savedDirection_;
  bool savedEnd_;
};

}  // namespace

antlrcpp::Any CustomVisitor::visitRuleOccurrenceUsageMember(
    SysMLParser::RuleOccurrenceUsageMemberContext* ctx) {
  VisitTrace trace(*this, ctx);
  UsageScope scope(featureDirectionSeen, inConnectorEnd);
  openMember(MemberKind::Usage, ctx);
  // Inside a requirement definition nothing is pushed unless usageMode is on. In the remaining
  // cases the record and its instance are pushed as a pair onto matching sides, and the pair has
  // to stay matched for the code that later takes them off.
  if (!(inRequirementDefinition && !usageMode)) {
    omb_json_node_t* element = usageElement();
    debugLine("usage " + stringMember(element, "uuid"));
    if (usageMode) {
      usageInstanceStack.push(createClassInstance(element));
      elementStack.push(element, InstanceSide::Usages, true, ctx);
    } else {
      // Outside usageMode the instance is a bare map with an identifier of its own, different from
      // the record's, rather than one derived from the record.
      omb_json_node_t* instance = jsonMapNode();
      jsonNode_addOrUpdateStringPropertyValue(instance, "uuid", generateUuid());
      definitionInstanceStack.push(instance);
      elementStack.push(element, InstanceSide::Definitions, true, ctx);
    }
  }
  antlrcpp::Any result = walk(ctx);
  closeMember();
  // After closeMember the top is looked at just for the trace. It may be null at the top level of
  // the file.
  if (omb_json_node_t* owner = elementStack.top()) {
    const std::string name = member(owner, "className") != nullptr ? stringMember(owner, "className")
                                                                   : stringMember(owner, "name");
    if (!name.empty()) debugLine("in " + name);
  }
  return result;
}

antlrcpp::Any CustomVisitor::visitRuleStructureUsageMember(
    SysMLParser::RuleStructureUsageMemberContext* ctx) {
  VisitTrace trace(*this, ctx);
  UsageScope scope(featureDirectionSeen, inConnectorEnd);
  openMember(MemberKind::Usage, ctx);
  SysMLParser::RuleStructureUsageElementContext* element = ctx->ruleStructureUsageElement();
  // The parser's accessors return null for an absent child, so both levels are tested before the
  // member counts as a flow.
  const bool flow = element != nullptr && element->ruleFlowConnectionUsage() != nullptr;
  // Three outcomes: a non-flow usage in an action body gets a full class record on the definitions
  // side; a flow in usageMode gets two empty maps; anything else pushes nothing here. A flow in an
  // action body without usageMode is thus one of the cases that push nothing.
  if (inActionBodyItem && !flow) {
    omb_json_node_t* record = _createRuvideviClass();
    definitionInstanceStack.push(createClassInstance(record));
    elementStack.push(record, InstanceSide::Definitions, true, ctx);
  } else if (flow && usageMode) {
    elementStack.push(jsonMapNode(), InstanceSide::Usages, true, ctx);
    usageInstanceStack.push(jsonMapNode());
  }
  antlrcpp::Any result = walk(ctx);
  closeMember();
  return result;
}

antlrcpp::Any CustomVisitor::visitRuleBehaviorUsageMember(
    SysMLParser::RuleBehaviorUsageMemberContext* ctx) {
  VisitTrace trace(*this, ctx);
  UsageScope scope(featureDirectionSeen, inConnectorEnd);
  openMember(MemberKind::Usage, ctx);
  // Records are opened here just for action and state bodies. usageMode picks the side, and the
  // element's InstanceSide must name the stack that received the instance.
  if (inActionBodyItem || inStateBodyItem) {
    omb_json_node_t* record = _createRuvideviClass();
    if (usageMode) {
      usageInstanceStack.push(createClassInstance(record));
      elementStack.push(record, InstanceSide::Usages, true, ctx);
    } else {
      definitionInstanceStack.push(createClassInstance(record));
      elementStack.push(record, InstanceSide::Definitions, true, ctx);
    }
  }
  antlrcpp::Any result = walk(ctx);
  closeMember();
  return result;
}

antlrcpp::Any CustomVisitor::visitRuleNonOccurrenceUsageMember(
    SysMLParser::RuleNonOccurrenceUsageMemberContext* ctx) {
  VisitTrace trace(*this, ctx);
  UsageScope scope(featureDirectionSeen, inConnectorEnd);
  openMember(MemberKind::Usage, ctx);
  omb_json_node_t* element = jsonMapNode();
  mapMember(element, "sysmlDefinition");
  // Always the definitions side, whatever usageMode says. The visits for attribute and default
  // reference usages later take this pair off again.
  elementStack.push(element, InstanceSide::Definitions, true, ctx);
  definitionInstanceStack.push(jsonMapNode());
  antlrcpp::Any result = walk(ctx);
  closeMember();
  return result;
}

// ---- Prefixes ----

antlrcpp::Any CustomVisitor::visitRuleRefPrefix(SysMLParser::RuleRefPrefixContext* ctx) {
  VisitTrace trace(*this, ctx);
  // Set before the walk so that the children see it. It is not cleared here: the UsageScope of the
  // enclosing usage member puts the former value back.
  if (textOf(ctx) == "end") inConnectorEnd = true;
  return walk(ctx);
}

antlrcpp::Any CustomVisitor::visitRuleBasicUsagePrefix(
    SysMLParser::RuleBasicUsagePrefixContext* ctx) {
  VisitTrace trace(*this, ctx);
  // Marks the record just when the prefix belongs to the usage on top of the stack, so a
  // surrounding usage is not turned into a reference by mistake.
  if (textOf(ctx) == "ref" && ownsTop(ctx)) {
    omb_json_node_t* yes = jsonBoolNode(true);
    moveInto(elementStack.top(), "isReference", &yes);
    if (omb_json_node_t* instance = instanceOfTop())
      jsonNode_addOrUpdateIntPropertyValue(instance, "color", colorValue(ArbeloColors::Green));
  }
  return walk(ctx);
}

// ---- Reference usages without keyword ----

antlrcpp::Any CustomVisitor::visitRuleDefaultReferenceUsage(
    SysMLParser::RuleDefaultReferenceUsageContext* ctx) {
  VisitTrace trace(*this, ctx);
  // When the frame is not this usage's own, or holds no element, the top belongs to somebody else
  // and must be neither labelled nor taken.
  const bool own = ownsFrame(ctx) && ownElements() > 0;
  if (own)
    setText(mapMember(elementStack.top(), "sysmlDefinition"), "sysmlType",
            "Default reference usage");
  antlrcpp::Any result = walk(ctx);
  if (!own) return result;
  NodeStack* instances = ownInstanceStack();
  NodeStack::Entry element = takeOwnElement();
  // Read after the walk, since a direction is noticed while the children are visited. The member's
  // UsageScope started the flag at false, so a direction on the surrounding usage does not count.
  const bool directed = featureDirectionSeen;
  if (directed) {
    debugLine("directed feature");
    // A directed usage is kept as a feature of its owner: it skips registration, so no class is
    // made of it, and its instance is destroyed below instead of being placed in the system view.
    fileInOwner("directedFeatures", &element.node);
  } else if (isInstanceOfItsType(element.node)) {
    destroyNode(&element.node);
  } else {
    registerUsageClass(element.node, Registration{});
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

antlrcpp::Any CustomVisitor::visitRuleNonOccurrenceUsageElement(
    SysMLParser::RuleNonOccurrenceUsageElementContext* ctx) {
  VisitTrace trace(*this, ctx);
  const char* kind = ctx->ruleDefaultReferenceUsage() != nullptr ? "default reference usage"
                     : ctx->ruleReferenceUsage() != nullptr      ? "reference usage"
                     : ctx->ruleAttributeUsage() != nullptr      ? "attribute usage"
                     : ctx->ruleEnumerationUsage() != nullptr    ? "enumeration usage"
                     : ctx->ruleBindingConnector() != nullptr    ? "binding connector"
                     : ctx->ruleSuccession() != nullptr          ? "succession"
                     : ctx->ruleExtendedUsage() != nullptr       ? "extended usage"
                                                                 : nullptr;
  if (kind != nullptr) {
    debugLine(kind);
  } else {
    for (uint64_t i = 0; i < depth; ++i)
      out() << '\t';
  }
  return walk(ctx);
}

antlrcpp::Any CustomVisitor::visitRuleOccurrenceUsageElement(
    SysMLParser::RuleOccurrenceUsageElementContext* ctx) {
  VisitTrace trace(*this, ctx);
  debugLine(ctx->ruleStructureUsageElement() != nullptr ? "structure usage element"
                                                        : "behaviour usage element");
  return walk(ctx);
}

// ---- Attributes and enumerations ----

antlrcpp::Any CustomVisitor::visitRuleAttributeDefinition(
    SysMLParser::RuleAttributeDefinitionContext* ctx) {
  VisitTrace trace(*this, ctx);
  const bool own = ownsFrame(ctx) && ownElements() > 0;
  if (own) setSysmlType(elementStack.top(), "attribute definition");
  // While the flag is up, attribute usages met in the body are filed under sysmlDefinition alone
  // and not under definition as well. It is lowered before the early return, so it does not
  // outlast the walk.
  inDetailedTypeDefinition = true;
  antlrcpp::Any result = walk(ctx);
  inDetailedTypeDefinition = false;
  if (!own) return result;
  NodeStack::Entry type = takeOwnElement();
  if (type.node != nullptr) finishDetailedType(type.node);
  // The definition becomes a detailed type and has no node in the system view, so the instance
  // pushed alongside it is discarded.
  omb_json_node_t* instance = takeOwnInstance(definitionInstanceStack);
  destroyNode(&instance);
  return result;
}

antlrcpp::Any CustomVisitor::visitRuleEnumerationDefinition(
    SysMLParser::RuleEnumerationDefinitionContext* ctx) {
  VisitTrace trace(*this, ctx);
  const bool own = ownsFrame(ctx) && ownElements() > 0;
  if (own) setSysmlType(elementStack.top(), "enumeration definition");
  inDetailedTypeDefinition = true;
  // During this walk visitRuleEnumerationUsageMember files the values into the record on top, so
  // the type must stay on the stack until the walk is over.
  antlrcpp::Any result = walk(ctx);
  inDetailedTypeDefinition = false;
  if (!own) return result;
  NodeStack::Entry type = takeOwnElement();
  if (type.node != nullptr) finishDetailedType(type.node);
  omb_json_node_t* instance = takeOwnInstance(definitionInstanceStack);
  destroyNode(&instance);
  return result;
}

antlrcpp::Any CustomVisitor::visitRuleAttributeUsage(SysMLParser::RuleAttributeUsageContext* ctx) {
  VisitTrace trace(*this, ctx);
  const bool own = ownsFrame(ctx) && ownElements() > 0;
  if (own) {
    setSysmlType(elementStack.top(), "attribute usage");
    debugLine("attribute usage");
  }
  antlrcpp::Any result = walk(ctx);
  if (!own) {
    featureDirectionSeen = false;
    return result;
  }
  // Attributes get no system-view node, so the instance opened for them is dropped before the
  // record is dealt with.
  if (NodeStack* instances = ownInstanceStack()) {
    omb_json_node_t* instance = takeOwnInstance(*instances);
    destroyNode(&instance);
  }
  // Taken off first, so that the next line sees the record around the attribute and not the
  // attribute itself.
  omb_json_node_t* attribute = takeOwnElement().node;
  omb_json_node_t* owner = elementStack.top();
  if (attribute == nullptr || owner == nullptr || owner->type != OMB_JSON_MAP) {
    destroyNode(&attribute);  // at the top level of the file: nobody's attribute
  } else if (inPortDefinition || inRequirementDefinition) {
    // In port and requirement definitions the attribute is filed as it stands, without detailed
    // type, type conversion or description.
    moveInto(arrayMember(mapMember(owner, "sysmlDefinition"), "attributes"), nullptr, &attribute);
  } else {
    omb_json_node_t* definition = mapMember(owner, "definition");
    omb_json_node_t* facts = arrayMember(mapMember(owner, "sysmlDefinition"), "attributes");
    omb_json_node_t* attributes = arrayMember(definition, "attributes");
    if (member(attribute, "type") != nullptr) {
      const std::string type = stringMember(attribute, "type");
      // Links the attribute to the detailed type of the same name. If "Mass" is listed with
      // identifier "u1", detailed_type becomes "u1"; if not, a new detailed type named "Mass" is
      // added under typesRoot and its identifier is used.
      auto found = detailedTypeUuids.find(type);
      if (found != detailedTypeUuids.end()) {
        debugLine("detailed type of " + type + ": " + found->second);
        setText(attribute, "detailed_type", found->second);
      } else {
        omb_json_node_t* detailed = _createRuvideviDetailedType();
        setText(detailed, "name", type);
        // Copied out before moveInto gives the new node away.
        const std::string uuid = stringMember(detailed, "uuid");
        moveInto(typesRoot, nullptr, &detailed);
        setText(attribute, "detailed_type", uuid);
      }
    }
    // Overwrites the declared type, so the lookup by name above has to come first. The description
    // is built afterwards and therefore sees the converted type.
    setText(attribute, "type", _typeCompliance(attribute));
    description.clear();
    description = _buildDescription(attribute);
    setText(attribute, "description", description);
    if (inDetailedTypeDefinition) {
      moveInto(facts, nullptr, &attribute);
    } else {
      // Two lists need the attribute and a node can be handed over once, so the facts receive a
      // copy and definition the original.
      omb_json_node_t* copy = copyNode(attribute);
      moveInto(facts, nullptr, &copy);
      moveInto(attributes, nullptr, &attribute);
    }
  }
  featureDirectionSeen = false;
  return result;
}

antlrcpp::Any CustomVisitor::visitRuleEnumerationUsageMember(
    SysMLParser::RuleEnumerationUsageMemberContext* ctx) {
  VisitTrace trace(*this, ctx);
  // The value gets an empty record of its own for the duration of the walk, with mark remembering
  // where the stack stood. It is taken off again before fileInOwner, which then finds the
  // enclosing enumeration's record on top.
  const size_t mark = pushWork(elementStack, jsonMapNode(), ctx);
  antlrcpp::Any result = walk(ctx);
  omb_json_node_t* value = takeWork(elementStack, mark).node;
  if (value != nullptr) fileInOwner("enumeratedValues", &value);
  return result;
}
