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
  // The top element is this definition's own only if the frame was opened for this context and
  // holds an element. Otherwise the top belongs to something around it and must not be marked or
  // taken.
  const bool own = ownsFrame(ctx) && ownElements() > 0;
  omb_json_node_t* record = own ? elementStack.top() : nullptr;
  if (record != nullptr)
    setText(mapMember(record, "sysmlDefinition"), "sysmlType", "requirement definition");
  // While this is set, nested visits record operators, operands and comparison texts, and a nested
  // requirement usage derives from the element around it.
  inRequirementDefinition = true;
  antlrcpp::Any result = walk(ctx);
  inRequirementDefinition = false;
  if (!own) return result;
  NodeStack::Entry entry = takeOwnElement();
  // The record is taken again from its stack entry, which also tells whether this method has to
  // store it.
  record = entry.node;
  if (record != nullptr) {
    std::string text = stringMember(record, "description");
    // The description can be put together only after the walk, because nested visits add the
    // attributes and constraints to "sysmlDefinition" during it.
    const omb_json_node_t* facts = member(record, "sysmlDefinition");
    if (const omb_json_node_t* attributes = member(facts, "attributes"))
      text = _addList(text, "ATTRIBUTES", attributes);
    if (const omb_json_node_t* constraints = member(facts, "constraints"))
      text = _addList(text, "CONSTRAINTS", constraints);
    setText(record, "description", "<html>" + text + "</html>");
    // A requirement made for a definition member lives in reqsRoot already.
    if (entry.owned) moveInto(reqsRoot, nullptr, &record);
  }
  // The instance made along with the definition is discarded, so this method places nothing for it
  // in the system view. It still has to be taken off its stack.
  omb_json_node_t* instance = takeOwnInstance(definitionInstanceStack);
  destroyNode(&instance);
  return result;
}

// Pushes a fresh requirement and its instance so that nested visits can fill them, then keeps the
// requirement only if requirementFeatureDeclared is set after the walk. The instance is dropped in
// both cases.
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
  // Both stacks must be back at their earlier height before the parent is looked up below.
  requirement = takeWork(elementStack, elementMark).node;
  instance = takeWork(definitionInstanceStack, instanceMark).node;
  destroyNode(&instance);
  if (!requirementFeatureDeclared || requirement == nullptr) {
    destroyNode(&requirement);
    return result;
  }
  if (member(requirement, "package") == nullptr) {
    // The path comes back as a C string that the caller owns and releases with std::free.
    char* path = _generatePath("");
    setText(requirement, "package", path);
    std::free(path);
  }
  if (inRequirementDefinition) {
    // The usage's own record is already off the stack, so the top is the element around it. If
    // that has the identifier U, the usage gets "derivedFrom": ["U"].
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

// Nested visits fill the pushed map with the constraint's kind and expression. It is then appended
// to the "constraints" of the element around it, where the requirement definition finds it for its
// description.
antlrcpp::Any CustomVisitor::visitRuleRequirementConstraintMember(
    SysMLParser::RuleRequirementConstraintMemberContext* ctx) {
  VisitTrace trace(*this, ctx);
  const size_t mark = pushWork(elementStack, jsonMapNode(), ctx);
  antlrcpp::Any result = walk(ctx);
  omb_json_node_t* constraint = takeWork(elementStack, mark).node;
  omb_json_node_t* owner = elementStack.top();
  omb_json_node_t* facts = owner != nullptr ? member(owner, "sysmlDefinition") : nullptr;
  // Without an owner that has a "sysmlDefinition" map there is no place for the constraint, so it
  // is destroyed here instead of leaking.
  if (constraint != nullptr && facts != nullptr && facts->type == OMB_JSON_MAP) {
    moveInto(arrayMember(facts, "constraints"), nullptr, &constraint);
  } else {
    destroyNode(&constraint);
  }
  return result;
}

// Writes to the map pushed by the constraint member visit, before the walk can push further
// elements on top of it.
antlrcpp::Any CustomVisitor::visitRuleRequirementConstraintKind(
    SysMLParser::RuleRequirementConstraintKindContext* ctx) {
  VisitTrace trace(*this, ctx);
  setText(elementStack.top(), "constraintKind", textOf(ctx));
  return walk(ctx);
}

// ---- Comparisons ----

namespace {

// Relies on the generated rule indices: expression rules are those numbered from
// RuleOwnedExpressionMember to RuleLiteralInfinity. Moving rules across these two in the grammar
// changes what counts as an expression.
bool isExpressionRule(const antlr4::tree::ParseTree* node) {
  const auto* rule = dynamic_cast<const antlr4::ParserRuleContext*>(node);
  if (rule == nullptr) return false;
  const size_t index = rule->getRuleIndex();
  return index >= SysMLParser::RuleRuleOwnedExpressionMember &&
         index <= SysMLParser::RuleRuleLiteralInfinity;
}

bool isComparisonOperator(const antlr4::tree::ParseTree* node) {
  const auto* rule = dynamic_cast<const antlr4::ParserRuleContext*>(node);
  return rule != nullptr && (rule->getRuleIndex() == SysMLParser::RuleRuleRelationalOperator ||
                             rule->getRuleIndex() == SysMLParser::RuleRuleEqualityOperator);
}

// Looks at direct children only. A relational or equality context may merely wrap a single
// operand, and an operator deeper down belongs to another context.
bool hasComparisonOperator(const antlr4::ParserRuleContext* ctx) {
  for (const antlr4::tree::ParseTree* child : ctx->children)
    if (isComparisonOperator(child)) return true;
  return false;
}

// Gathers the leaves left to right, each with a flag telling whether its parent is a comparison
// operator rule. The end-of-file token is left out because it is not part of the written
// expression.
void collectTokens(antlr4::tree::ParseTree* node,
                   std::vector<std::pair<antlr4::Token*, bool>>& tokens) {
  if (auto* leaf = dynamic_cast<antlr4::tree::TerminalNode*>(node)) {
    antlr4::Token* token = leaf->getSymbol();
    if (token != nullptr && token->getType() != antlr4::Token::EOF)
      tokens.emplace_back(token, isComparisonOperator(node->parent));
    return;
  }
  for (antlr4::tree::ParseTree* child : node->children)
    if (child != nullptr) collectTokens(child, tokens);
}

}  // namespace

// The whole expression around a comparison: the outermost expression rule
// above it (a comparison inside an argument or between brackets belongs to
// the expression that holds them, two comparisons joined by "and" to one
// text).
antlr4::tree::ParseTree* CustomVisitor::expressionAround(antlr4::tree::ParseTree* ctx) {
  // Stops below the first parent that is not an expression rule; without an expression above it,
  // the context itself is returned.
  antlr4::tree::ParseTree* root = ctx;
  while (root->parent != nullptr && isExpressionRule(root->parent))
    root = root->parent;
  return root;
}

// An expression as written: its tokens, one blank where the text has space
// or a comment between two of them and on both sides of each comparison
// operator, names between quotes without them (as the names of features
// are given everywhere else), "<=" and ">=" as "&lt;=" and "&gt;=".
std::string CustomVisitor::comparisonText(antlr4::tree::ParseTree* expression) {
  std::vector<std::pair<antlr4::Token*, bool>> tokens;
  collectTokens(expression, tokens);
  std::string text;
  for (size_t i = 0; i < tokens.size(); ++i) {
    antlr4::Token* token = tokens[i].first;
    const bool isOperator = tokens[i].second;
    if (i > 0) {
      antlr4::Token* before = tokens[i - 1].first;
      // Stop indexes are inclusive: after a token ending at 5, one starting at 6 adjoins and one
      // starting at 7 is apart. So "f(x)" stays as it is, while "a<=b" becomes "a &lt;= b" through
      // the operator flags.
      const bool apart = token->getStartIndex() > before->getStopIndex() + 1;
      if (apart || isOperator || tokens[i - 1].second) text += ' ';
    }
    std::string written = token->getText();
    if (token->getType() == SysMLParser::RULE_UNRESTRICTED_NAME && !written.empty()) {
      written = processQuotedString(written);
    } else if (isOperator && written == "<=") {
      // Escaped because the text ends up in a description wrapped in html tags.
      written = "&lt;=";
    } else if (isOperator && written == ">=") {
      written = "&gt;=";
    }
    text += written;
  }
  return text;
}

// A comparison met inside a requirement definition: the element around the
// outermost comparison map takes the text of the whole expression as its
// "expression"; one inside an operand of another marks that one.
void CustomVisitor::noteComparison(antlr4::tree::ParseTree* ctx) {
  // While a relational expression is still open, a comparison just leaves a mark, and the
  // outermost one writes the text for both.
  if (openComparisons_ > 0) {
    comparisonInside_ = true;
    return;
  }
  setText(elementStack.top(), "expression", comparisonText(expressionAround(ctx)));
}

// Pushes no map of its own, so the text goes to the element around it. In "a <= b == c" the inner
// comparison has already written the same whole text, and writing it again changes nothing.
antlrcpp::Any CustomVisitor::visitRuleEqualityExpression(
    SysMLParser::RuleEqualityExpressionContext* ctx) {
  VisitTrace trace(*this, ctx);
  antlrcpp::Any result = walk(ctx);
  if (inRequirementDefinition && hasComparisonOperator(ctx)) noteComparison(ctx);
  return result;
}

// Inside a requirement definition a throwaway map takes the operator and operands that nested
// visits write to the top of the stack. What lasts is the expression text: "mass <= 10" leaves
// "mass &lt;= 10" on the element below.
antlrcpp::Any CustomVisitor::visitRuleRelationalExpression(
    SysMLParser::RuleRelationalExpressionContext* ctx) {
  VisitTrace trace(*this, ctx);
  const bool comparing = inRequirementDefinition;
  const size_t mark = comparing ? pushWork(elementStack, jsonMapNode(), ctx) : 0;
  // Saved so that the mark of an enclosing expression survives the walk of this one.
  const bool insideBefore = comparisonInside_;
  if (comparing) {
    ++openComparisons_;
    comparisonInside_ = false;
  }
  // Operands met from here on count as left of the operator until visitRuleRelationalOperator sets
  // the flag.
  relationalOperatorSeen = false;
  antlrcpp::Any result = walk(ctx);
  if (!comparing) return result;
  omb_json_node_t* comparison = takeWork(elementStack, mark).node;
  destroyNode(&comparison);
  // The count must drop before noteComparison runs, or the outermost expression would take itself
  // for a nested one and write nothing.
  --openComparisons_;
  // In "(a <= b)" the outer expression has no operator of its own, but the mark left by the inner
  // one makes it write "(a &lt;= b)".
  const bool compares = hasComparisonOperator(ctx) || comparisonInside_;
  // Restored before noteComparison, which may set the mark for the enclosing expression; the other
  // order would wipe it.
  comparisonInside_ = insideBefore;
  if (compares) noteComparison(ctx);
  return result;
}

// Stores the operator on the top element and switches the following operands to
// "postOperatorMember".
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
  // Cleared so that an operand that names nothing does not take over the name of an earlier one.
  currentName.clear();
  // The node of the element the expression belongs to (none for a work map).
  omb_json_node_t* instance = instanceOfTop();
  inPrimaryExpression = true;
  antlrcpp::Any result = walk(ctx);
  inPrimaryExpression = false;
  // For "a <= b" the first operand arrives before the operator visit and becomes
  // "preOperatorMember", the second becomes "postOperatorMember".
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
  // Held from before the walk, so the value goes to the element that was on top when the reference
  // began.
  omb_json_node_t* element = elementStack.top();
  antlrcpp::Any result = walk(ctx);
  if (!inEnumeratedValue) setText(element, "value", currentName);
  return result;
}

// Inside an enumerated value a reference names the unit, so it is stored as "unity" and the
// surrounding expression visit leaves "value" alone.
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
  // strtoll reports overflow through errno but does not clear it on success, so an old error would
  // otherwise be taken for one of this call.
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(digits.c_str(), &end, 10);
  // Accepts a text that is a number throughout and fits an int: "5" becomes an integer node,
  // "2147483648" stays text.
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

// The meaning of the number depends on the flags set around it: a multiplicity bound comes first,
// then an enumerated value, then a feature value. Elsewhere it is not recorded.
antlrcpp::Any CustomVisitor::visitRuleLiteralInteger(SysMLParser::RuleLiteralIntegerContext* ctx) {
  VisitTrace trace(*this, ctx);
  omb_json_node_t* element = elementStack.top();
  omb_json_node_t* instance = instanceOfTop();
  antlr4::tree::TerminalNode* token = ctx->RULE_DECIMAL_VALUE();
  const std::string digits = token != nullptr ? token->getText() : textOf(ctx);
  if (inMultiplicityRange) {
    // The element and its instance both carry the bounds. Every stored bound needs a new node,
    // since moveInto gives the node to its map.
    for (omb_json_node_t* bounds : {multiplicityOf(element), multiplicityOf(instance)}) {
      if (bounds == nullptr) continue;
      omb_json_node_t* value = integerNode(digits);
      // With two bounds left, "2..5" stores 2 as "min" and then, with one left, 5 as "max". A lone
      // "3" met with one left finds no "min" and sets both to 3.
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
    // A lower bound that is already there stays: "1..*" keeps min 1 and gets max "*", while a lone
    // "*" gives both.
    if (member(bounds, "min") == nullptr) setText(bounds, "min", text);
    setText(bounds, "max", text);
  }
  return walk(ctx);
}

antlrcpp::Any CustomVisitor::visitRuleLiteralString(SysMLParser::RuleLiteralStringContext* ctx) {
  VisitTrace trace(*this, ctx);
  omb_json_node_t* element = elementStack.top();
  if (inEnumeratedValue && element != nullptr) {
    // Makes sure the "type" key exists, without replacing a type that is already set.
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
    // strtod gives infinity for a number too large for a double, which the check below catches.
    const double number = std::strtod(text.c_str(), nullptr);
    // A value no double holds (1e999) is kept as written.
    omb_json_node_t* value = std::isfinite(number) ? jsonDoubleNode(number) : jsonStringNode(text);
    moveInto(element, "value", &value);
  }
  return walk(ctx);
}
