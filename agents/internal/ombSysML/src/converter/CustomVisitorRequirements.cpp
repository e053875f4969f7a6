// Requirements and the few texts and numbers taken from expressions:
// requirement definitions and the requirement usages kept in the library,
// their assume and require constraints with the text of their comparison,
// multiplicity bounds, enumerated values and feature values.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "CustomVisitor.h"

using namespace SysMLUtils;

// ---- Requirements ----

antlrcpp::Any CustomVisitor::visitRuleRequirementDefinition(
    SysMLParser::RuleRequirementDefinitionContext* ctx) {
  VisitTrace trace(*this, ctx);
  const bool own = ownsFrame(ctx) && ownElements() > 0;
  omb_json_node_t* record = own ? elementStack.top() : nullptr;
  if (record != nullptr)
    setText(mapMember(record, "sysmlDefinition"), "sysmlType", "requirement definition");
  inRequirementDefinition = true;
  antlrcpp::Any result = walk(ctx);
  inRequirementDefinition = false;
  if (!own) return result;
  NodeStack::Entry entry = takeOwnElement();
  record = entry.node;
  if (record != nullptr) {
    std::string text = stringMember(record, "description");
    const omb_json_node_t* facts = member(record, "sysmlDefinition");
    if (const omb_json_node_t* attributes = member(facts, "attributes"))
      text = _addList(text, "ATTRIBUTES", attributes);
    if (const omb_json_node_t* constraints = member(facts, "constraints"))
      text = _addList(text, "CONSTRAINTS", constraints);
    setText(record, "description", "<html>" + text + "</html>");
    // A requirement made for a definition member lives in reqsRoot already.
    if (entry.owned) moveInto(reqsRoot, nullptr, &record);
  }
  omb_json_node_t* instance = takeOwnInstance(definitionInstanceStack);
  destroyNode(&instance);
  return result;
}

antlrcpp::Any CustomVisitor::visitRuleRequirementUsage(
    SysMLParser::RuleRequirementUsageContext* ctx) {
  VisitTrace trace(*this, ctx);
  omb_json_node_t* requirement = _createRuvideviRequirement();
  omb_json_node_t* instance = createClassInstance(requirement);
  const size_t elementMark =
      pushWork(elementStack, requirement, ctx, InstanceSide::Definitions);
  const size_t instanceMark = pushWork(definitionInstanceStack, instance, ctx);
  inRequirementUsage = true;
  antlrcpp::Any result = walk(ctx);
  inRequirementUsage = false;
  requirement = takeWork(elementStack, elementMark).node;
  instance = takeWork(definitionInstanceStack, instanceMark).node;
  destroyNode(&instance);
  if (!requirementFeatureDeclared || requirement == nullptr) {
    destroyNode(&requirement);
    return result;
  }
  if (member(requirement, "package") == nullptr) {
    char* path = _generatePath("");
    setText(requirement, "package", path);
    std::free(path);
  }
  if (inRequirementDefinition) {
    const omb_json_node_t* parent = elementStack.top();
    out() << "derived requirement check\n";
    out() << "parent name: " << stringMember(parent, "name") << '\n';
    out() << "parent uuid: " << stringMember(parent, "uuid") << '\n';
    // An element around it without an identifier (a work map) has nothing
    // to derive from.
    if (parent != nullptr && member(parent, "uuid") != nullptr) {
      omb_json_node_t* uuid = jsonStringNode(stringMember(parent, "uuid"));
      moveInto(arrayMember(requirement, "derivedFrom"), nullptr, &uuid);
    }
  }
  moveInto(reqsRoot, nullptr, &requirement);
  requirementFeatureDeclared = false;
  return result;
}

antlrcpp::Any CustomVisitor::visitRuleRequirementConstraintMember(
    SysMLParser::RuleRequirementConstraintMemberContext* ctx) {
  VisitTrace trace(*this, ctx);
  const size_t mark = pushWork(elementStack, jsonMapNode(), ctx);
  antlrcpp::Any result = walk(ctx);
  omb_json_node_t* constraint = takeWork(elementStack, mark).node;
  omb_json_node_t* owner = elementStack.top();
  omb_json_node_t* facts = owner != nullptr ? member(owner, "sysmlDefinition") : nullptr;
  if (constraint != nullptr && facts != nullptr && facts->type == OMB_JSON_MAP) {
    moveInto(arrayMember(facts, "constraints"), nullptr, &constraint);
  } else {
    destroyNode(&constraint);
  }
  return result;
}

antlrcpp::Any CustomVisitor::visitRuleRequirementConstraintKind(
    SysMLParser::RuleRequirementConstraintKindContext* ctx) {
  VisitTrace trace(*this, ctx);
  setText(elementStack.top(), "constraintKind", textOf(ctx));
  return walk(ctx);
}

// ---- Comparisons ----

antlrcpp::Any CustomVisitor::visitRuleRelationalExpression(
    SysMLParser::RuleRelationalExpressionContext* ctx) {
  VisitTrace trace(*this, ctx);
  const bool comparing = inRequirementDefinition;
  const size_t mark = comparing ? pushWork(elementStack, jsonMapNode(), ctx) : 0;
  relationalOperatorSeen = false;
  antlrcpp::Any result = walk(ctx);
  if (!comparing) return result;
  omb_json_node_t* comparison = takeWork(elementStack, mark).node;
  if (comparison != nullptr && member(comparison, "preOperatorMember") != nullptr &&
      member(comparison, "operator") != nullptr &&
      member(comparison, "postOperatorMember") != nullptr) {
    setText(elementStack.top(), "expression",
            stringMember(comparison, "preOperatorMember") + " " +
                stringMember(comparison, "operator") + " " +
                stringMember(comparison, "postOperatorMember"));
  }
  destroyNode(&comparison);
  return result;
}

antlrcpp::Any CustomVisitor::visitRuleRelationalOperator(
    SysMLParser::RuleRelationalOperatorContext* ctx) {
  VisitTrace trace(*this, ctx);
  if (inRequirementDefinition) {
    std::string op = textOf(ctx);
    if (op == "<=") op = "&lt;=";
    if (op == ">=") op = "&gt;=";
    setText(elementStack.top(), "operator", op);
    relationalOperatorSeen = true;
  }
  return walk(ctx);
}

antlrcpp::Any CustomVisitor::visitRulePrimaryExpression(
    SysMLParser::RulePrimaryExpressionContext* ctx) {
  VisitTrace trace(*this, ctx);
  currentName.clear();
  // The node of the element the expression belongs to (none for a work map).
  omb_json_node_t* instance = instanceOfTop();
  inPrimaryExpression = true;
  antlrcpp::Any result = walk(ctx);
  inPrimaryExpression = false;
  if (inRequirementDefinition) {
    setText(elementStack.top(), relationalOperatorSeen ? "postOperatorMember" : "preOperatorMember",
            currentName);
  } else {
    setText(instance, "value", currentName);
  }
  return result;
}

antlrcpp::Any CustomVisitor::visitRuleFeatureReferenceExpression(
    SysMLParser::RuleFeatureReferenceExpressionContext* ctx) {
  VisitTrace trace(*this, ctx);
  omb_json_node_t* element = elementStack.top();
  antlrcpp::Any result = walk(ctx);
  if (!inEnumeratedValue) setText(element, "value", currentName);
  return result;
}

antlrcpp::Any CustomVisitor::visitRuleFeatureReferenceMember(
    SysMLParser::RuleFeatureReferenceMemberContext* ctx) {
  VisitTrace trace(*this, ctx);
  antlrcpp::Any result = walk(ctx);
  if (inEnumeratedValue) {
    setText(elementStack.top(), "unity", currentName);
    out() << "unit: " << currentName << '\n';
  }
  return result;
}

// ---- Literals ----

namespace {

// A bound or value as written: an integer when it fits 32 bits, else its
// digits as text (nothing is lost).
omb_json_node_t* integerNode(const std::string& digits) {
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(digits.c_str(), &end, 10);
  if (errno == 0 && end != digits.c_str() && *end == '\0' && value >= INT_MIN &&
      value <= INT_MAX) {
    return jsonIntNode(int(value));
  }
  return jsonStringNode(digits);
}

omb_json_node_t* multiplicityOf(omb_json_node_t* node) {
  omb_json_node_t* multiplicity = node != nullptr ? member(node, "multiplicity") : nullptr;
  return multiplicity != nullptr && multiplicity->type == OMB_JSON_MAP ? multiplicity : nullptr;
}

}  // namespace

antlrcpp::Any CustomVisitor::visitRuleLiteralInteger(SysMLParser::RuleLiteralIntegerContext* ctx) {
  VisitTrace trace(*this, ctx);
  omb_json_node_t* element = elementStack.top();
  omb_json_node_t* instance = instanceOfTop();
  antlr4::tree::TerminalNode* token = ctx->RULE_DECIMAL_VALUE();
  const std::string digits = token != nullptr ? token->getText() : textOf(ctx);
  if (inMultiplicityRange) {
    for (omb_json_node_t* bounds : {multiplicityOf(element), multiplicityOf(instance)}) {
      if (bounds == nullptr) continue;
      omb_json_node_t* value = integerNode(digits);
      if (multiplicityBoundsLeft >= 2) {
        moveInto(bounds, "min", &value);
      } else {
        if (member(bounds, "min") == nullptr) {
          omb_json_node_t* low = integerNode(digits);
          moveInto(bounds, "min", &low);
        }
        moveInto(bounds, "max", &value);
      }
    }
    if (multiplicityBoundsLeft > 0) --multiplicityBoundsLeft;
  } else if (inEnumeratedValue && element != nullptr) {
    omb_json_node_t* value = integerNode(digits);
    moveInto(element, "enumeratedValue", &value);
  } else if (inFeatureValue && element != nullptr) {
    omb_json_node_t* value = integerNode(digits);
    moveInto(element, "value", &value);
  }
  return walk(ctx);
}

antlrcpp::Any CustomVisitor::visitRuleLiteralInfinity(
    SysMLParser::RuleLiteralInfinityContext* ctx) {
  VisitTrace trace(*this, ctx);
  const std::string text = textOf(ctx);
  for (omb_json_node_t* bounds :
       {multiplicityOf(elementStack.top()), multiplicityOf(instanceOfTop())}) {
    if (bounds == nullptr) continue;
    if (member(bounds, "min") == nullptr) setText(bounds, "min", text);
    setText(bounds, "max", text);
  }
  return walk(ctx);
}

antlrcpp::Any CustomVisitor::visitRuleLiteralString(SysMLParser::RuleLiteralStringContext* ctx) {
  VisitTrace trace(*this, ctx);
  omb_json_node_t* element = elementStack.top();
  if (inEnumeratedValue && element != nullptr) {
    if (member(element, "type") == nullptr) setText(element, "type", "");
    setText(element, "value", textOf(ctx));
  }
  return walk(ctx);
}

antlrcpp::Any CustomVisitor::visitRuleRealValue(SysMLParser::RuleRealValueContext* ctx) {
  VisitTrace trace(*this, ctx);
  omb_json_node_t* element = elementStack.top();
  if (inEnumeratedValue && element != nullptr) {
    if (member(element, "type") == nullptr) setText(element, "type", "");
    const std::string text = textOf(ctx);
    const double number = std::strtod(text.c_str(), nullptr);
    // A value no double holds (1e999) is kept as written.
    omb_json_node_t* value = std::isfinite(number) ? jsonDoubleNode(number) : jsonStringNode(text);
    moveInto(element, "value", &value);
  }
  return walk(ctx);
}
