// What frames every definition and feature: the definition element, the
// feature declaration (classes made on the fly), typings, specialisations,
// prefixes, directions, multiplicities, subsettings, references and
// redefinitions.
//
// Each of these writes into the record on top of elementStack and into the
// system-view node placed for it, and only when that record was placed for
// the element being declared (ownsTop): a declaration of something that
// has no record of its own leaves the records around it alone.
#include <cstdlib>

#include "CustomVisitor.h"

using namespace SysMLUtils;

namespace {

// Appends a string to the array `key` of a map (created when missing).
void appendText(omb_json_node_t* map, const char* key, const std::string& text) {
  if (map == nullptr || map->type != OMB_JSON_MAP) return;
  omb_json_node_t* value = jsonStringNode(text);
  moveInto(arrayMember(map, key), nullptr, &value);
}

// Sets a string member only when the map does not have it.
void setTextIfMissing(omb_json_node_t* map, const char* key, const std::string& text) {
  if (map == nullptr || map->type != OMB_JSON_MAP || member(map, key) != nullptr) return;
  omb_json_node_t* value = jsonStringNode(text);
  moveInto(map, key, &value);
}

// Gives a map an empty "multiplicity" map (`replace`: even when it has one).
void emptyMultiplicity(omb_json_node_t* map, bool replace) {
  if (map == nullptr || map->type != OMB_JSON_MAP) return;
  if (!replace && member(map, "multiplicity") != nullptr) return;
  omb_json_node_t* fresh = jsonMapNode();
  moveInto(map, "multiplicity", &fresh);
}

}  // namespace

antlrcpp::Any CustomVisitor::visitRuleDefinitionElement(
    SysMLParser::RuleDefinitionElementContext* ctx) {
  VisitTrace trace(*this, ctx);
  if (ctx->ruleAnnotatingElement() == nullptr && ownsFrame(ctx) && ownElements() > 0) {
    // An item definition's detailed type lies on its class: the two steps
    // act on the class.
    const bool lift = itemDefinitionPending && ownElements() >= 2;
    NodeStack::Entry type;
    if (lift) type = elementStack.takeEntry();
    omb_json_node_t* element = elementStack.top();
    if (member(element, "package") == nullptr) {
      char* path = _generatePath("");
      setText(element, "package", path);
      std::free(path);
    }
    if (ctx->rulePackage() == nullptr) mapMember(element, "definition");
    if (lift) elementStack.push(type);
  }
  return walk(ctx);
}

antlrcpp::Any CustomVisitor::visitRuleFeatureDeclaration(
    SysMLParser::RuleFeatureDeclarationContext* ctx) {
  VisitTrace trace(*this, ctx);
  const bool specialised = ctx->ruleFeatureSpecializationPart() != nullptr;
  const bool excluded =
      featureDirectionSeen || inRequirementUsage || inPortDefinition || inEnumeratedValue;
  omb_json_node_t* element = ownsTop(ctx) ? elementStack.top() : nullptr;
  // A record without an identifier (an attribute, a reference, a work map)
  // is not made a class on the fly.
  const bool canBeClass = element != nullptr && member(element, "uuid") != nullptr;
  bool onTheFly = false;
  if (usageMode) {
    onTheFly = !inFlowConnectionUsage && !specialised && !excluded && canBeClass;
  } else {
    onTheFly = !specialised && !excluded && canBeClass;
    if (!onTheFly && !specialised && inRequirementUsage) requirementFeatureDeclared = true;
  }
  if (onTheFly) {
    pendingClassName = true;
    classJustCreated = true;
    const std::string uuid = stringMember(element, "uuid");
    debugLine("class made on the fly: " + uuid);
    if (member(element, "package") == nullptr) {
      char* path = _generatePath("");
      setText(element, "package", path);
      std::free(path);
    }
    setText(element, "plugin", "ruvidevi_class");
    setText(instanceOfTop(), "class", uuid);
  }

  inFeatureDeclaration = true;
  antlrcpp::Any result = walk(ctx);
  inFeatureDeclaration = false;

  if (usageMode && classJustCreated) {
    classJustCreated = false;
    element = ownsTop(ctx) ? elementStack.top() : nullptr;
    if (element != nullptr) {
      if (member(element, "className") == nullptr && member(element, "name") != nullptr)
        setText(element, "className", stringMember(element, "name"));
      const std::string name = stringMember(element, "className");
      const std::string uuid = stringMember(element, "uuid");
      // A usage without a name or an identifier has nothing to register.
      if (!name.empty() && !uuid.empty()) {
        const bool inserted = classUuids.emplace(name, uuid).second;
        debugLine("class " + name + " -> " + uuid + (inserted ? " (0)" : " (-1)"));
      }
    }
  }
  return result;
}

antlrcpp::Any CustomVisitor::visitRuleOwnedFeatureTyping(
    SysMLParser::RuleOwnedFeatureTypingContext* ctx) {
  VisitTrace trace(*this, ctx);
  antlrcpp::Any result = walk(ctx);
  if (!ownsTop(ctx)) return result;
  omb_json_node_t* element = elementStack.top();
  setText(element, "type", currentName);
  omb_json_node_t* instance = instanceOfTop();
  auto type = detailedTypeUuids.find(currentName);
  if (type != detailedTypeUuids.end()) setText(element, "detailed_type", type->second);
  auto found = classUuids.find(currentName);
  if (found != classUuids.end()) {
    setText(instance, "class", found->second);
  } else {
    debugLine(currentName + " has not been defined previously");
  }
  return result;
}

antlrcpp::Any CustomVisitor::visitRuleOwnedSubclassification(
    SysMLParser::RuleOwnedSubclassificationContext* ctx) {
  VisitTrace trace(*this, ctx);
  antlrcpp::Any result = walk(ctx);
  if (ownsTop(ctx)) appendText(mapMember(elementStack.top(), "sysmlDefinition"), "specializes",
                               currentName);
  return result;
}

antlrcpp::Any CustomVisitor::visitRuleBasicDefinitionPrefix(
    SysMLParser::RuleBasicDefinitionPrefixContext* ctx) {
  VisitTrace trace(*this, ctx);
  const std::string text = textOf(ctx);
  if (text == "abstract" && ownsTop(ctx)) {
    omb_json_node_t* element = elementStack.top();
    omb_json_node_t* yes = jsonBoolNode(true);
    moveInto(mapMember(element, "sysmlDefinition"), "isAbstract", &yes);
    jsonNode_addOrUpdateIntPropertyValue(element, "color", colorValue(ArbeloColors::Cyan));
  }
  out() << text << ' ';
  return walk(ctx);
}

antlrcpp::Any CustomVisitor::visitRuleFeatureDirection(
    SysMLParser::RuleFeatureDirectionContext* ctx) {
  VisitTrace trace(*this, ctx);
  // The direction belongs to the usage it prefixes; one of an element that
  // has no record of its own marks nothing.
  if (ownsTop(ctx)) {
    featureDirectionSeen = true;
    const std::string text = textOf(ctx);
    if (text == "in" || text == "out" || text == "inout") {
      setText(elementStack.top(), "direction", text);
      debugLine("direction: " + text);
    }
  }
  return walk(ctx);
}

antlrcpp::Any CustomVisitor::visitRuleMultiplicityPart(
    SysMLParser::RuleMultiplicityPartContext* ctx) {
  VisitTrace trace(*this, ctx);
  if (ownsTop(ctx)) {
    emptyMultiplicity(elementStack.top(), true);
    emptyMultiplicity(instanceOfTop(), true);
  }
  return walk(ctx);
}

antlrcpp::Any CustomVisitor::visitRuleOwnedMultiplicity(
    SysMLParser::RuleOwnedMultiplicityContext* ctx) {
  VisitTrace trace(*this, ctx);
  if (ownsTop(ctx)) {
    emptyMultiplicity(elementStack.top(), false);
    emptyMultiplicity(instanceOfTop(), false);
  }
  return walk(ctx);
}

antlrcpp::Any CustomVisitor::visitRuleMultiplicityRange(
    SysMLParser::RuleMultiplicityRangeContext* ctx) {
  VisitTrace trace(*this, ctx);
  trace.silenceExit();
  multiplicityBoundsLeft = ctx->ruleMultiplicityExpressionMember().size();
  debugLine("multiplicity bounds: " + std::to_string(multiplicityBoundsLeft));
  inMultiplicityRange = true;
  antlrcpp::Any result = walk(ctx);
  inMultiplicityRange = false;
  return result;
}

antlrcpp::Any CustomVisitor::visitRuleOwnedSubsetting(
    SysMLParser::RuleOwnedSubsettingContext* ctx) {
  VisitTrace trace(*this, ctx);
  antlrcpp::Any result = walk(ctx);
  if (ownsTop(ctx)) {
    appendText(elementStack.top(), "subsets", currentName);
    appendText(instanceOfTop(), "subsets", currentName);
  }
  return result;
}

antlrcpp::Any CustomVisitor::visitRuleOwnedReferenceSubsetting(
    SysMLParser::RuleOwnedReferenceSubsettingContext* ctx) {
  VisitTrace trace(*this, ctx);
  endNamePending = false;
  antlrcpp::Any result = walk(ctx);
  if (!ownsTop(ctx)) return result;
  if (inStateBodyItem) {
    setTextIfMissing(elementStack.top(), "name", currentName);
    setTextIfMissing(instanceOfTop(), "name", currentName);
  } else if (!usageMode) {
    appendText(elementStack.top(), "references", currentName);
    appendText(instanceOfTop(), "references", currentName);
  }
  return result;
}

antlrcpp::Any CustomVisitor::visitRuleOwnedRedefinition(
    SysMLParser::RuleOwnedRedefinitionContext* ctx) {
  VisitTrace trace(*this, ctx);
  antlrcpp::Any result = walk(ctx);
  if (!ownsTop(ctx)) return result;
  for (omb_json_node_t* node : {elementStack.top(), instanceOfTop()}) {
    setTextIfMissing(node, "name", currentName);
    setText(node, "redefines", currentName);
  }
  return result;
}

antlrcpp::Any CustomVisitor::visitRuleDefinitionBodyItem(
    SysMLParser::RuleDefinitionBodyItemContext* ctx) {
  VisitTrace trace(*this, ctx);
  if (ctx->ruleDefinitionMember() != nullptr) {
    debugLine("definition member");
  } else if (ctx->ruleAliasMember() != nullptr) {
    debugLine("alias member");
  } else if (ctx->ruleImport() != nullptr) {
    debugLine("import");
  } else if (ctx->ruleVariantUsageMember() != nullptr) {
    debugLine("variant usage member");
  } else if (ctx->ruleOccurrenceUsageMember() != nullptr) {
    debugLine("occurrence usage member");
  } else if (ctx->ruleNonOccurrenceUsageMember() != nullptr) {
    debugLine("non-occurrence usage member");
  }
  return walk(ctx);
}
