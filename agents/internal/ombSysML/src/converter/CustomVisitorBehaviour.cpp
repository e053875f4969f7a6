// Actions and states: action and state definitions become library classes
// (inputs and outputs from directed features, or from ports and
// specialisations), their usages are finished as behaviour usages, and the
// entry, do and exit actions of states open their own records.
#include "CustomVisitor.h"

using namespace SysMLUtils;

// ---- Actions ----

antlrcpp::Any CustomVisitor::visitRuleActionDefinition(
    SysMLParser::RuleActionDefinitionContext* ctx) {
  VisitTrace trace(*this, ctx);
  // Decided before the walk and kept in a local, so the marking here and the taking of the record
  // afterwards rest on the same answer. The count check comes before top() is used, as the stack
  // may hold nothing of this frame.
  const bool own = ownsFrame(ctx) && ownElements() > 0;
  if (own) {
    setSysmlType(elementStack.top(), "action definition");
    jsonNode_addOrUpdateIntPropertyValue(elementStack.top(), "color",
                                         colorValue(ArbeloColors::Pink));
  }
  antlrcpp::Any result = walk(ctx);
  // A visit without its own record takes nothing, which leaves the entries on both stacks to the
  // frame that owns them.
  if (!own) return result;
  // Record and instance come from separate stacks and either may be null, so each is checked on
  // its own below.
  omb_json_node_t* definition = takeOwnElement().node;
  omb_json_node_t* instance = takeOwnInstance(definitionInstanceStack);
  if (definition != nullptr) {
    description.clear();
    // Built after the walk, when the children have been visited, and before the directed features
    // are expanded.
    description = _buildDescription(definition);
    setText(definition, "description", description);
    if (memberAt(definition, {"sysmlDefinition", "directedFeatures"}) != nullptr) {
      debugLine("directed features of " + stringMember(definition, "className"));
      omb_json_node_t* expanded = _instantiateDirectedFeature(definition);
      // The expansion returns another record, so the collected one is released and the pointer
      // replaced. Everything below has to work on the new record.
      destroyNode(&definition);
      definition = expanded;
    }
    debugLine("action definition " + stringMember(definition, "className"));
    moveInto(classesRoot, nullptr, &definition);
  }
  // The instance is placed even when no definition was taken; a state definition in the same
  // position destroys it instead.
  if (instance != nullptr) placeUnderTop(definitionInstanceStack, &instance);
  return result;
}

antlrcpp::Any CustomVisitor::visitRuleActionUsage(SysMLParser::RuleActionUsageContext* ctx) {
  VisitTrace trace(*this, ctx);
  if (ownsFrame(ctx) && ownElements() > 0) setText(elementStack.top(), "sysmlType", "action usage");
  antlrcpp::Any result = walk(ctx);
  Registration how;
  // Outside usage mode the registration keeps its defaults, so no colour is requested for the
  // action here.
  if (usageMode) {
    how.colour = colorValue(ArbeloColors::Pink);
    how.colourOn = ColourOn::LibraryCopy;
  }
  finishBehaviourUsage(ctx, how, false);
  return result;
}

antlrcpp::Any CustomVisitor::visitRulePerformActionUsage(
    SysMLParser::RulePerformActionUsageContext* ctx) {
  VisitTrace trace(*this, ctx);
  if (ownsFrame(ctx) && ownElements() > 0)
    setText(elementStack.top(), "sysmlType", "performed action");
  antlrcpp::Any result = walk(ctx);
  // In usage mode too: what its member placed is finished the same way.
  Registration how;
  // The two usages that name a list, this one and the exhibited state, also pass true as the last
  // argument when finishing; the others in these visitors pass false.
  how.list = "performedActions";
  how.colour = colorValue(ArbeloColors::Pink);
  how.colourOn = ColourOn::Element;
  finishBehaviourUsage(ctx, how, true);
  return result;
}

// ---- States ----

antlrcpp::Any CustomVisitor::visitRuleStateDefinition(SysMLParser::RuleStateDefinitionContext* ctx) {
  VisitTrace trace(*this, ctx);
  const bool own = ownsFrame(ctx) && ownElements() > 0;
  if (own) {
    jsonNode_addOrUpdateIntPropertyValue(elementStack.top(), "color",
                                         colorValue(ArbeloColors::Cyan));
    setSysmlType(elementStack.top(), "state definition");
  }
  antlrcpp::Any result = walk(ctx);
  if (!own) return result;
  omb_json_node_t* definition = takeOwnElement().node;
  omb_json_node_t* instance = takeOwnInstance(definitionInstanceStack);
  // Without a definition the instance has no class to stand for, so it is dropped rather than
  // placed.
  if (definition == nullptr) {
    destroyNode(&instance);
    return result;
  }
  description.clear();
  description = _buildDescription(definition);
  setText(definition, "description", description);
  // Generalising needs both the specialisations and an instance to start from; with either absent
  // the instance stays as collected.
  if (memberAt(definition, {"sysmlDefinition", "specializes"}) != nullptr && instance != nullptr) {
    traceUnresolvedSpecialisations(definition, ctx);
    omb_json_node_t* generalised = _generalizedRuvideviClass(knownClasses, definition, instance);
    // The old instance is an input of the call above, so it can be released only after that call
    // returns.
    destroyNode(&instance);
    instance = generalised;
  }
  // Runs for each state definition taken, not just those with ports, and after the specialisation
  // step, which still reads the collected definition.
  omb_json_node_t* expanded = _instantiateSysMLV2port(definition, portDefinitions);
  destroyNode(&definition);
  // The name is read before the record's pointer is handed over by address in the next call.
  debugLine("state definition " + stringMember(expanded, "className"));
  // Added only now, so the specialisation step above searched the known classes without this
  // record among them.
  addKnownClass(&expanded);
  debugLine(std::to_string(knownClasses.size()) + " known classes");
  if (instance != nullptr) placeUnderTop(definitionInstanceStack, &instance);
  return result;
}

// Opens the member and, for a state body outside usage mode, a fresh record with its instance. The
// callers walk their children afterwards and then close the member.
void CustomVisitor::openStateAction(const antlr4::tree::ParseTree* owner, const char* kind) {
  openMember(MemberKind::Usage, owner);
  // This return has to stay below openMember: the callers run closeMember unconditionally, so an
  // earlier return would leave a close without its open.
  if (!inStateBodyItem || usageMode) return;
  omb_json_node_t* action = _createRuvideviClass();
  setText(action, "sysmlType", kind);
  // One instance goes with one element, so that a later take from each stack finds a matching
  // pair.
  definitionInstanceStack.push(createClassInstance(action));
  elementStack.push(action, InstanceSide::Definitions, true, owner);
}

antlrcpp::Any CustomVisitor::visitRuleEntryActionMember(
    SysMLParser::RuleEntryActionMemberContext* ctx) {
  VisitTrace trace(*this, ctx);
  // The flag is shared by the whole visitor. Set on arrival, it reads false while the action is
  // walked and is set again afterwards, so a direction outside does not reach the action, nor one
  // inside it the siblings that follow.
  const bool direction = featureDirectionSeen;
  featureDirectionSeen = false;
  if (inStateBodyItem && !usageMode) debugLine("entry action");
  openStateAction(ctx, "entry action");
  antlrcpp::Any result = walk(ctx);
  closeMember();
  // Restored after closeMember, which therefore still sees the value left by the action's own
  // walk.
  featureDirectionSeen = direction;
  return result;
}

antlrcpp::Any CustomVisitor::visitRuleDoActionMember(SysMLParser::RuleDoActionMemberContext* ctx) {
  VisitTrace trace(*this, ctx);
  const bool direction = featureDirectionSeen;
  featureDirectionSeen = false;
  openStateAction(ctx, "do action");
  antlrcpp::Any result = walk(ctx);
  closeMember();
  featureDirectionSeen = direction;
  return result;
}

antlrcpp::Any CustomVisitor::visitRuleExitActionMember(
    SysMLParser::RuleExitActionMemberContext* ctx) {
  VisitTrace trace(*this, ctx);
  const bool direction = featureDirectionSeen;
  featureDirectionSeen = false;
  openStateAction(ctx, "exit action");
  antlrcpp::Any result = walk(ctx);
  closeMember();
  featureDirectionSeen = direction;
  return result;
}

antlrcpp::Any CustomVisitor::visitRuleStateActionUsage(
    SysMLParser::RuleStateActionUsageContext* ctx) {
  VisitTrace trace(*this, ctx);
  antlrcpp::Any result = walk(ctx);
  // Tested after the walk, so the children are visited in usage mode too; only the finishing is
  // skipped.
  if (usageMode) return result;  // nothing was opened for it
  Registration how;
  how.colour = colorValue(ArbeloColors::Pink);
  how.colourOn = ColourOn::Element;
  finishBehaviourUsage(ctx, how, false);
  return result;
}

antlrcpp::Any CustomVisitor::visitRuleStateUsage(SysMLParser::RuleStateUsageContext* ctx) {
  VisitTrace trace(*this, ctx);
  if (ownsFrame(ctx) && ownElements() > 0) setText(elementStack.top(), "sysmlType", "state usage");
  antlrcpp::Any result = walk(ctx);
  Registration how;
  // Unlike an action usage, a state usage asks for its colour in both modes, and on the element
  // itself.
  how.colour = colorValue(ArbeloColors::Cyan);
  how.colourOn = ColourOn::Element;
  finishBehaviourUsage(ctx, how, false);
  return result;
}

antlrcpp::Any CustomVisitor::visitRuleExhibitStateUsage(
    SysMLParser::RuleExhibitStateUsageContext* ctx) {
  VisitTrace trace(*this, ctx);
  if (ownsFrame(ctx) && ownElements() > 0)
    setText(elementStack.top(), "sysmlType", "exhibited state");
  antlrcpp::Any result = walk(ctx);
  Registration how;
  how.list = "exhibitedStates";
  how.colour = colorValue(ArbeloColors::Cyan);
  how.colourOn = ColourOn::Element;
  finishBehaviourUsage(ctx, how, true);
  return result;
}
