// Connections, flows and interfaces: connection and flow connection usages
// become records whose "ends" name an instance and a port each (the link
// step turns them into links); binding connectors, connection, flow and
// interface definitions and interface usages are marked with their kind.
#include "CustomVisitor.h"

using namespace SysMLUtils;

namespace {

// Appends `*node` to the array "ends" of a map (created when missing);
// frees it when there is no map.
void appendEnd(omb_json_node_t* map, omb_json_node_t** node) {
  if (map == nullptr || map->type != OMB_JSON_MAP) {
    destroyNode(node);
    return;
  }
  moveInto(arrayMember(map, "ends"), nullptr, node);
}

// Creates an empty "ends" array, so a record has the member before its first end is filed. A null
// or non-map node is left alone.
void ensureEnds(omb_json_node_t* map) {
  if (map != nullptr && map->type == OMB_JSON_MAP) arrayMember(map, "ends");
}

// Restores a pointer when a visit ends.
template <typename T>
struct Keep {
  // The constructor only remembers the pointer and leaves the slot as it was, so each visit must
  // assign its own value. Because slot_ is a reference to the visitor's field, the destructor
  // writes the outer value back on every return path, early ones included.
  explicit Keep(T*& slot) : slot_(slot), saved_(slot) {}
  ~Keep() { slot_ = saved_; }
  T*& slot_;
  T* saved_;
};

// Empties a list for the time of a visit, and gives it back when the visit ends.
template <typename T>
struct Aside {
  // The visit starts with an empty list because saved_ is default-constructed before the swap. The
  // destructor swaps the outer list back and drops what the visit collected, so anything worth
  // keeping has to be copied out before the function returns.
  explicit Aside(T& slot) : slot_(slot) { slot_.swap(saved_); }
  ~Aside() { slot_.swap(saved_); }
  T& slot_;
  T saved_;
};

}  // namespace

// ---- Connection usages and their ends ----

antlrcpp::Any CustomVisitor::visitRuleConnectionUsage(SysMLParser::RuleConnectionUsageContext* ctx) {
  // The record is the instance node on the stack that ownInstanceStack() gives. The walk lets
  // visitRuleConnectorEnd append ends to it; afterwards the node is taken off its stack, given a
  // uuid, and filed under "connections" of its owner. The element-side twin is thrown away in both
  // modes, whereas a flow outside usage mode keeps the element instead.
  VisitTrace trace(*this, ctx);
  Keep keep(connectionRecord_);
  Keep keepStack(connectionRecordStack_);
  Aside paths(recordEndPaths_);
  const bool own = ownsFrame(ctx) && ownElements() > 0;
  NodeStack* instances = own ? ownInstanceStack() : nullptr;
  // The node its member placed for it receives its ends (on the stack of the mode).
  connectionRecord_ = instances != nullptr ? instances->top() : nullptr;
  connectionRecordStack_ = instances;
  if (own && !usageMode && instances != nullptr) setText(instances->top(), "sysmlType", "connection");
  inConnectionUsage = true;
  antlrcpp::Any result = walk(ctx);
  inConnectionUsage = false;
  if (!own || instances == nullptr) return result;
  NodeStack::Entry element = takeOwnElement();
  destroyNode(&element.node);
  omb_json_node_t* record = takeOwnInstance(*instances);
  if (record == nullptr) return result;
  // The uuid keys both recordLines_ and endPaths_, so it must exist before either is written. One
  // that is already present is kept.
  if (member(record, "uuid") == nullptr) setText(record, "uuid", generateUuid());
  recordLines_[stringMember(record, "uuid")] = lineOf(ctx);
  // This has to be a copy: the Aside above empties recordEndPaths_ of this connection's paths when
  // the function returns.
  endPaths_[stringMember(record, "uuid")] = recordEndPaths_;
  // In usage mode the record goes to the instance of the enclosing usage; inside a definition, to
  // the definition's class record, whose every instance joins its own parts by it.
  omb_json_node_t* owner = usageMode ? instances->top() : elementStack.top();
  if (owner == nullptr || owner->type != OMB_JSON_MAP) {
    destroyNode(&record);
    return result;
  }
  moveInto(arrayMember(mapMember(owner, "sysmlDefinition"), "connections"), nullptr, &record);
  return result;
}

// Builds one end as two parallel maps, one on elementStack and one on an instance stack. usageEnd_
// points at the instance-side map only if it belongs to the connection being visited, and
// visitRuleOwnedFeatureChaining writes names through it. When the walk is done each map is taken
// off its stack and appended to the "ends" of the node then on top.
antlrcpp::Any CustomVisitor::visitRuleConnectorEnd(SysMLParser::RuleConnectorEndContext* ctx) {
  VisitTrace trace(*this, ctx);
  Keep keep(usageEnd_);
  Keep keepStack(usageEndStack_);
  Aside path(endPath_);
  // Must come before pushWork, after which the top of the stack is the end's own map and no longer
  // its owner.
  ensureEnds(elementStack.top());
  const size_t elementMark = pushWork(elementStack, jsonMapNode(), ctx,
                                      usageMode ? InstanceSide::None : InstanceSide::Definitions);
  size_t usageMark = 0;
  size_t definitionMark = 0;
  usageEnd_ = nullptr;
  usageEndStack_ = nullptr;
  // Requiring the record itself on top keeps the end from being attached to some other node pushed
  // above it. If the test fails in usage mode, usageEnd_ stays null and only the element-side map
  // is built.
  if (usageMode && inConnectionUsage && connectionRecord_ != nullptr &&
      usageInstanceStack.top() == connectionRecord_) {
    ensureEnds(connectionRecord_);
    usageMark = pushWork(usageInstanceStack, jsonMapNode(), ctx);
    usageEnd_ = usageInstanceStack.top();
    usageEndStack_ = &usageInstanceStack;
  } else if (!usageMode) {
    // Worked out before the push below, since the push puts the end's map on top and the
    // comparison with connectionRecord_ would then fail.
    const bool ofConnection = inConnectionUsage && connectionRecord_ != nullptr &&
                              connectionRecordStack_ == &definitionInstanceStack &&
                              definitionInstanceStack.top() == connectionRecord_;
    definitionMark = pushWork(definitionInstanceStack, jsonMapNode(), ctx);
    // The end of a connection inside a definition takes the names too.
    if (ofConnection) {
      usageEnd_ = definitionInstanceStack.top();
      usageEndStack_ = &definitionInstanceStack;
    }
  }
  endNamePending = true;
  inConnectorEnd = true;
  antlrcpp::Any result = walk(ctx);
  inConnectorEnd = false;
  // The end map that took the names goes to the record: so does the path of its instance (the
  // names before the port's).
  if (usageEnd_ != nullptr) {
    // For a chain a.b.p the path has collected a, b and p; dropping the last leaves a, b, the way
    // to the instance that has the port p. An empty path is still recorded, so each end that took
    // names adds one entry, in visiting order.
    if (!endPath_.empty()) endPath_.pop_back();
    recordEndPaths_.push_back(endPath_);
  }
  if (usageMode) {
    debugLine("connector end filed");
    // The end is taken off first, so that top() below is the owner again and not the end itself.
    // The same order holds for every take and append pair here.
    omb_json_node_t* end = takeWork(elementStack, elementMark).node;
    appendEnd(elementStack.top(), &end);
    if (usageEnd_ != nullptr) {
      omb_json_node_t* usageEnd = takeWork(usageInstanceStack, usageMark).node;
      appendEnd(usageInstanceStack.top(), &usageEnd);
    }
  } else {
    omb_json_node_t* definitionEnd = takeWork(definitionInstanceStack, definitionMark).node;
    appendEnd(definitionInstanceStack.top(), &definitionEnd);
    omb_json_node_t* end = takeWork(elementStack, elementMark).node;
    appendEnd(elementStack.top(), &end);
  }
  return result;
}

antlrcpp::Any CustomVisitor::visitRuleConnectorPart(SysMLParser::RuleConnectorPartContext* ctx) {
  VisitTrace trace(*this, ctx);
  debugLine(ctx->ruleBinaryConnectorPart() != nullptr ? "Binary Connector" : "N-ary Connector");
  return walk(ctx);
}

// Sets the countdown that visitRuleOwnedFeatureChaining uses to tell the port name from the
// instance name, so it must be set before the walk.
antlrcpp::Any CustomVisitor::visitRuleFeatureChain(SysMLParser::RuleFeatureChainContext* ctx) {
  VisitTrace trace(*this, ctx);
  chainNamesLeft = ctx->ruleOwnedFeatureChaining().size();
  currentName.clear();
  inFeatureChain = true;
  endNamePending = false;
  antlrcpp::Any result = walk(ctx);
  inFeatureChain = false;
  return result;
}

// Sorts the names of a chain by how many are left after each. For a.b.p the count starts at 3: a
// leaves 2 and only joins the path, b leaves 1 and becomes "sourceName" or "destinationName", p
// leaves 0 and becomes "name". A chain of one name sets only "name".
antlrcpp::Any CustomVisitor::visitRuleOwnedFeatureChaining(
    SysMLParser::RuleOwnedFeatureChainingContext* ctx) {
  VisitTrace trace(*this, ctx);
  debugLine("chain names left: " + std::to_string(chainNamesLeft));
  if (inConnectorEnd || inFlowConnectionUsage) {
    // Cleared for each link, so a link whose walk sets no name does not inherit the one before it.
    currentName.clear();
    // The count is unsigned, so the guard stops it from wrapping round when it is already 0.
    if (chainNamesLeft > 0) --chainNamesLeft;
  }
  antlrcpp::Any result = walk(ctx);
  // Only the end map of the connection end being visited receives names.
  omb_json_node_t* end = usageEnd_ != nullptr && usageEndStack_ != nullptr &&
                                 usageEndStack_->top() == usageEnd_ && inConnectionUsage
                             ? usageEnd_
                             : nullptr;
  // Flow ends gather their path here; their "sourceName" or "destinationName" is written later by
  // visitRuleFlowEndSubsetting, from the last name in the chain.
  if (inFlowEndSubsetting_) endPath_.push_back(currentName);
  if (end == nullptr) return result;
  endPath_.push_back(currentName);
  if (chainNamesLeft == 0) {
    setText(end, "name", currentName);
  } else if (chainNamesLeft == 1) {
    // The flag works once: the first end to arrive while it is set is the source and clears it,
    // and the ends after that are destinations until it is set again.
    if (connectorEndsPending) {
      setText(end, "sourceName", currentName);
      connectorEndsPending = false;
      debugLine("source " + currentName);
    } else {
      setText(end, "destinationName", currentName);
      debugLine("destination " + currentName);
    }
  }
  return result;
}

antlrcpp::Any CustomVisitor::visitRuleBindingConnector(
    SysMLParser::RuleBindingConnectorContext* ctx) {
  VisitTrace trace(*this, ctx);
  if (ownsFrame(ctx) && ownElements() > 0)
    setText(mapMember(elementStack.top(), "sysmlDefinition"), "sysmlType", "binding connector");
  return walk(ctx);
}

// ---- Flow connection usages and their ends ----

antlrcpp::Any CustomVisitor::visitRuleFlowConnectionUsage(
    SysMLParser::RuleFlowConnectionUsageContext* ctx) {
  // Which node becomes the record depends on the mode. In usage mode it is the instance, and the
  // element is destroyed; otherwise it is the element, and the instance is destroyed. Both then
  // get a uuid, a line and end paths, and go through fileFlow.
  VisitTrace trace(*this, ctx);
  Keep keep(flowRecord_);
  Aside paths(recordEndPaths_);
  const bool own = ownsFrame(ctx) && ownElements() > 0;
  NodeStack* instances = own ? ownInstanceStack() : nullptr;
  // Stays null unless the flow's instance lies on the usage stack. visitRuleFlowEnd then builds no
  // usage-side map, and the element's own ends serve as the record's.
  flowRecord_ = instances == &usageInstanceStack ? usageInstanceStack.top() : nullptr;
  inFlowConnectionUsage = true;
  antlrcpp::Any result = walk(ctx);
  inFlowConnectionUsage = false;
  debugLine("end of flow connection usage");
  // A flow whose member placed nothing (in an action body before usage
  // mode) is not recorded.
  if (!own) return result;
  NodeStack::Entry element = takeOwnElement();
  if (usageMode) {
    destroyNode(&element.node);
    omb_json_node_t* record = instances != nullptr ? takeOwnInstance(*instances) : nullptr;
    if (record == nullptr) return result;
    if (member(record, "uuid") == nullptr) setText(record, "uuid", generateUuid());
    recordLines_[stringMember(record, "uuid")] = lineOf(ctx);
    endPaths_[stringMember(record, "uuid")] = recordEndPaths_;
    // takeOwnInstance has already removed the record, so the top is now the node that encloses the
    // flow.
    fileFlow(instances->top(), &record);
  } else {
    if (instances != nullptr) {
      omb_json_node_t* instance = takeOwnInstance(*instances);
      destroyNode(&instance);
    }
    omb_json_node_t* record = element.node;
    if (record == nullptr) return result;
    if (member(record, "uuid") == nullptr) setText(record, "uuid", generateUuid());
    recordLines_[stringMember(record, "uuid")] = lineOf(ctx);
    endPaths_[stringMember(record, "uuid")] = recordEndPaths_;
    fileFlow(elementStack.top(), &record);
  }
  return result;
}

// Takes over *record in either case: it is moved into "flowConnections" of the owner, or destroyed
// when the owner is not a map. Callers must not use the record afterwards.
void CustomVisitor::fileFlow(omb_json_node_t* owner, omb_json_node_t** record) {
  if (owner == nullptr || owner->type != OMB_JSON_MAP) {
    destroyNode(record);
    return;
  }
  moveInto(arrayMember(mapMember(owner, "sysmlDefinition"), "flowConnections"), nullptr, record);
}

antlrcpp::Any CustomVisitor::visitRuleFlowConnectionDeclaration(
    SysMLParser::RuleFlowConnectionDeclarationContext* ctx) {
  VisitTrace trace(*this, ctx);
  debugLine("in a flow connection declaration");
  // Set anew for each declaration, so its first end is read as the source even if an earlier
  // declaration left the flag in another state.
  connectorEndsPending = true;
  return walk(ctx);
}

// Like visitRuleConnectorEnd, but the names come in two parts: visitRuleFlowEndSubsetting gives
// the instance and its path, visitRuleFlowRedefinition the port. The path therefore never contains
// the port, and nothing is popped from it before it is recorded.
antlrcpp::Any CustomVisitor::visitRuleFlowEnd(SysMLParser::RuleFlowEndContext* ctx) {
  VisitTrace trace(*this, ctx);
  Keep keep(usageEnd_);
  Aside path(endPath_);
  ensureEnds(elementStack.top());
  const size_t elementMark = pushWork(elementStack, jsonMapNode(), ctx);
  size_t usageMark = 0;
  usageEnd_ = nullptr;
  if (usageMode && inFlowConnectionUsage && flowRecord_ != nullptr &&
      usageInstanceStack.top() == flowRecord_) {
    ensureEnds(flowRecord_);
    usageMark = pushWork(usageInstanceStack, jsonMapNode(), ctx);
    usageEnd_ = usageInstanceStack.top();
  }
  inFlowEnd = true;
  antlrcpp::Any result = walk(ctx);
  inFlowEnd = false;
  // Inside a definition the element's end map is the record's; in usage mode the usage-side one.
  if (!usageMode || usageEnd_ != nullptr) recordEndPaths_.push_back(endPath_);
  debugLine("flow end filed");
  omb_json_node_t* end = takeWork(elementStack, elementMark).node;
  appendEnd(elementStack.top(), &end);
  if (usageEnd_ != nullptr) {
    omb_json_node_t* usageEnd = takeWork(usageInstanceStack, usageMark).node;
    appendEnd(usageInstanceStack.top(), &usageEnd);
  }
  return result;
}

// For a flow end a.b.p, the chain a.b leaves endPath_ as a, b and currentName as b, and b is
// stored as the source or destination. The port p is stored by visitRuleFlowRedefinition.
antlrcpp::Any CustomVisitor::visitRuleFlowEndSubsetting(
    SysMLParser::RuleFlowEndSubsettingContext* ctx) {
  VisitTrace trace(*this, ctx);
  omb_json_node_t* end = elementStack.top();
  currentName.clear();
  endPath_.clear();
  inFlowEndSubsetting_ = true;
  antlrcpp::Any result = walk(ctx);
  inFlowEndSubsetting_ = false;
  // A qualified name (no chain of features) names the instance alone.
  if (endPath_.empty() && !currentName.empty()) endPath_.push_back(currentName);
  // The usage-side map is chosen after the walk, and only if it is on top again. Otherwise the
  // name goes to the element-side map remembered at the start.
  if (usageMode && inFlowConnectionUsage && usageEnd_ != nullptr &&
      usageInstanceStack.top() == usageEnd_) {
    end = usageEnd_;
  }
  if (connectorEndsPending) {
    setText(end, "sourceName", currentName);
    connectorEndsPending = false;
    debugLine("source " + currentName);
  } else {
    setText(end, "destinationName", currentName);
    debugLine("destination " + currentName);
  }
  return result;
}

antlrcpp::Any CustomVisitor::visitRuleFeatureChainPrefix(
    SysMLParser::RuleFeatureChainPrefixContext* ctx) {
  VisitTrace trace(*this, ctx);
  const size_t n = ctx->ruleOwnedFeatureChaining().size();
  chainNamesLeft = n;
  debugLine("feature chain prefix of " + std::to_string(n));
  // A differing count is only logged; the walk goes on with the new one.
  if (chainPrefixCount != 0 && chainPrefixCount != n) debugLine("the nesting levels differ");
  chainPrefixCount = n;
  return walk(ctx);
}

antlrcpp::Any CustomVisitor::visitRuleFlowRedefinition(
    SysMLParser::RuleFlowRedefinitionContext* ctx) {
  VisitTrace trace(*this, ctx);
  omb_json_node_t* end = elementStack.top();
  currentName.clear();
  antlrcpp::Any result = walk(ctx);
  if (usageMode && inFlowConnectionUsage && usageEnd_ != nullptr &&
      usageInstanceStack.top() == usageEnd_) {
    end = usageEnd_;
  }
  // "name" holds the port, as it does for the last name of a connector end's chain, so flow and
  // connection ends have the same layout.
  setText(end, "name", currentName);
  debugLine("port " + currentName);
  return result;
}

// ---- Definitions ----

antlrcpp::Any CustomVisitor::visitRuleConnectionDefinition(
    SysMLParser::RuleConnectionDefinitionContext* ctx) {
  VisitTrace trace(*this, ctx);
  if (ownsFrame(ctx) && ownElements() > 0)
    setText(mapMember(elementStack.top(), "definition"), "sysmlType", "connection");
  return walk(ctx);
}

antlrcpp::Any CustomVisitor::visitRuleFlowConnectionDefinition(
    SysMLParser::RuleFlowConnectionDefinitionContext* ctx) {
  VisitTrace trace(*this, ctx);
  // Written on the element itself, while connection and interface definitions put their kind in
  // the nested "definition" map. Code that reads the kind has to look in both places.
  if (ownsFrame(ctx) && ownElements() > 0)
    setText(elementStack.top(), "sysmlType", "flow connection");
  return walk(ctx);
}

antlrcpp::Any CustomVisitor::visitRuleInterfaceDefinition(
    SysMLParser::RuleInterfaceDefinitionContext* ctx) {
  VisitTrace trace(*this, ctx);
  if (ownsFrame(ctx) && ownElements() > 0)
    setText(mapMember(elementStack.top(), "definition"), "sysmlType", "interface");
  return walk(ctx);
}

// ---- Interfaces ----

antlrcpp::Any CustomVisitor::visitRuleDefaultInterfaceEnd(
    SysMLParser::RuleDefaultInterfaceEndContext* ctx) {
  VisitTrace trace(*this, ctx);
  // The end's direction is its own.
  const bool direction = featureDirectionSeen;
  omb_json_node_t* end = jsonMapNode();
  jsonNode_addOrUpdateStringPropertyValue(end, "sysmlType", "defaultInterfaceEnd");
  const size_t mark = pushWork(elementStack, end, ctx);
  antlrcpp::Any result = walk(ctx);
  featureDirectionSeen = direction;
  end = takeWork(elementStack, mark).node;
  omb_json_node_t* owner = elementStack.top();
  // Looked up without creating it, and only once the end is off the stack, so that owner is the
  // enclosing element. An element with no "definition" map gets none from this, and the end is
  // dropped.
  omb_json_node_t* definition = owner != nullptr ? member(owner, "definition") : nullptr;
  if (end != nullptr && definition != nullptr && definition->type == OMB_JSON_MAP) {
    moveInto(arrayMember(definition, "ends"), nullptr, &end);
  } else {
    destroyNode(&end);  // no definition to be an end of
  }
  return result;
}

// The interface's node is neither taken nor filed here. It is only marked and remembered in
// interfaceRecord_, so that visitRuleInterfaceEnd can append to it during the walk; Keep restores
// the enclosing interface's record afterwards.
antlrcpp::Any CustomVisitor::visitRuleInterfaceUsage(SysMLParser::RuleInterfaceUsageContext* ctx) {
  VisitTrace trace(*this, ctx);
  Keep keep(interfaceRecord_);
  NodeStack* instances = ownsFrame(ctx) ? ownInstanceStack() : nullptr;
  interfaceRecord_ = instances != nullptr ? instances->top() : nullptr;
  setText(interfaceRecord_, "sysmlType", "interface");
  return walk(ctx);
}

antlrcpp::Any CustomVisitor::visitRuleInterfaceEnd(SysMLParser::RuleInterfaceEndContext* ctx) {
  VisitTrace trace(*this, ctx);
  endNamePending = true;
  // The map is built on definitionInstanceStack in both modes, so the top of that stack need not
  // be the interface. That is why the end goes to interfaceRecord_ and not to the stack's top.
  const size_t mark = pushWork(definitionInstanceStack, jsonMapNode(), ctx);
  antlrcpp::Any result = walk(ctx);
  omb_json_node_t* end = takeWork(definitionInstanceStack, mark).node;
  // The end belongs to the interface usage being visited, on whichever side
  // its node lies; there is none outside one.
  appendEnd(interfaceRecord_, &end);
  return result;
}
