// Names: how every name of the text builds currentName, how a declared
// element's identification stores its name, and the package paths.
#include <cstring>

#include "CustomVisitor.h"

using namespace SysMLUtils;

// Joins the enclosing names with "::" and appends the given name without a separator: with "A" and
// "B" on the stack and an empty name the result is "A::B". The buffer comes from strdup, so the
// caller has to release it with std::free.
char* CustomVisitor::_generatePath(const char* name) const {
  OMBSYSML_REQUIRE(name);
  std::string path;
  for (const std::string& part : pathStack) {
    if (!path.empty()) path += "::";
    path += part;
  }
  path += name;
  char* copy = strdup(path.c_str());
  if (copy == nullptr) outOfMemory(__FILE__, __LINE__);
  return copy;
}

// Extends currentName by one written name. The flags set by the surrounding rules decide how it is
// joined, and the first matching branch wins, so the order of the branches matters.
antlrcpp::Any CustomVisitor::visitRuleName(SysMLParser::RuleNameContext* ctx) {
  VisitTrace trace(*this, ctx);
  antlr4::tree::TerminalNode* id = ctx->RULE_ID();
  antlr4::tree::TerminalNode* quoted = ctx->RULE_UNRESTRICTED_NAME();
  const std::string written = id != nullptr       ? id->getText()
                              : quoted != nullptr ? quoted->getText()
                                                  : textOf(ctx);
  const bool identifier = quoted == nullptr;
  const std::string unquoted =
      identifier || written.empty() ? written : processQuotedString(written);

  // Outside a qualified name each name starts afresh. Inside one the parts must accumulate, and
  // visitRuleQualifiedName does the clearing.
  if (!inQualifiedName) currentName.clear();
  bool plain = true;  // steps 4 to 6 apply
  if (inConnectorEnd) {
    plain = false;
  } else {
    if (endNamePending) {
      if (identifier) currentName += written;
      setText(definitionInstanceStack.top(), "name", currentName);
      endNamePending = false;
    }
    if (inFlowConnectionUsage) plain = false;
  }
  if (!plain) {
    // Connector ends and flow connection usages.
    currentName += unquoted;
  } else if (qualificationNamesLeft > 0) {
    // The counter set by visitRuleQualification tells qualifiers from the final name. For A::B::C
    // it starts at 2: "A::", then "A::B::", and at 0 the last name is added by a later branch,
    // giving "A::B::C".
    --qualificationNamesLeft;
    currentName += written + "::";
  } else if (inFeatureChain) {
    // The dot follows every name but the last of the chain. With three names left, a, b and c give
    // "a.", "a.b." and "a.b.c", as the counter reaches 0 on the last one.
    if (chainNamesLeft > 0) --chainNamesLeft;
    currentName += written;
    if (chainNamesLeft != 0) currentName += ".";
  } else if ((inPrimaryExpression || inFlowEnd) && !inEnumeratedValue && !currentName.empty() &&
             currentName.find("::") == std::string::npos) {
    currentName += "." + unquoted;
  } else if (identifier) {
    currentName += written;
    // The first identifier after the alias flags are set is the alias's own name. Clearing the
    // flag keeps the names of its target from overwriting it; the target is stored by
    // visitRuleQualifiedName.
    if (inAliasMember && aliasNamePending) {
      setText(elementStack.top(), "className", currentName);
      aliasNamePending = false;
    }
  } else {
    currentName += unquoted;
  }
  out() << currentName << '\n';
  return walk(ctx);
}

antlrcpp::Any CustomVisitor::visitRuleQualification(SysMLParser::RuleQualificationContext* ctx) {
  VisitTrace trace(*this, ctx);
  // Must be set before the walk, since visitRuleName counts it down while the names are visited.
  qualificationNamesLeft = ctx->ruleName().size();
  return walk(ctx);
}

antlrcpp::Any CustomVisitor::visitRuleQualifiedName(SysMLParser::RuleQualifiedNameContext* ctx) {
  VisitTrace trace(*this, ctx);
  if (!inFlowEnd) {
    // Within a chain, a primary expression or a flow end the text so far is kept, because this
    // name continues it.
    if (!inFeatureChain && !inPrimaryExpression) currentName.clear();
  } else if (!inFeatureChain) {
    chainPrefixCount = 1;
  }
  // Cleared before the walk so that visitRuleName does not store a part of a qualified name as the
  // name of the end.
  endNamePending = false;
  inQualifiedName = true;
  antlrcpp::Any result = walk(ctx);
  inQualifiedName = false;
  if (inAliasMember) {
    omb_json_node_t* top = elementStack.top();
    if (top != nullptr) setText(mapMember(top, "sysmlDefinition"), "for", currentName);
  }
  return result;
}

antlrcpp::Any CustomVisitor::visitRuleIdentification(SysMLParser::RuleIdentificationContext* ctx) {
  VisitTrace trace(*this, ctx);
  antlrcpp::Any result = walk(ctx);

  const std::vector<SysMLParser::RuleNameContext*> names = ctx->ruleName();
  // The previous declaration's short name is dropped first; otherwise storeShortName would put it
  // on a declaration that has none. With two names the first is the short one, and currentName
  // holds the one visited last.
  destroyNode(&shortNameNode);
  if (names.size() >= 2) {
    shortNameNode = jsonStringNode(textOf(names[0]));
    debugLine("short name: " + textOf(names[0]));
  }
  destroyNode(&nameNode);
  nameNode = jsonStringNode(currentName);
  debugLine("name: " + currentName);

  // A declaration stores its name only in the records placed for it: the
  // name of a transition, an action node or a subject never replaces that
  // of the element around it.
  if (!ownsTop(ctx)) {
    nameSeen = true;
    out() << currentName << '\n';
    return result;
  }
  omb_json_node_t* top = elementStack.top();
  // The definitions-side node of the record (a work map has none).
  omb_json_node_t* const definitionsNode =
      elementStack.topSide() == InstanceSide::Definitions ? definitionInstanceStack.top() : nullptr;
  auto storeShortName = [&](omb_json_node_t* record) {
    if (shortNameNode != nullptr && record != nullptr) {
      setText(mapMember(record, "sysmlDefinition"), "shortName",
              jsonStringNode_valueAsStdString(shortNameNode));
    }
  };
  // Uses currentName and currentUuid as they stand, so a caller working on another record sets
  // currentUuid first. A name that is already known keeps the identifier of its first declaration.
  auto register_ = [&](TextMap<std::string>& table, const char* what) {
    const bool inserted = table.emplace(currentName, currentUuid).second;
    debugLine(std::string(what) + " " + currentName + " -> " + currentUuid +
              (inserted ? "" : " (already known)"));
  };

  if (usageMode && !inFlowConnectionUsage) {
    setText(top, pendingClassName ? "className" : "name", currentName);
    pendingClassName = false;
    setText(instanceOfTop(), "name", currentName);
  } else if (inEnumeratedValue) {
    setText(top, "enumaretedValue", currentName);
  } else if (inFeatureDeclaration || inRequirementDefinition) {
    setText(top, pendingClassName ? "className" : "name", currentName);
    pendingClassName = false;
    setText(definitionsNode, "name", currentName);
  } else if (inDetailedTypeDefinition || inItemDefinition) {
    // An item definition has two records, the detailed type on top and the class below. The type
    // is registered, lifted off so that the class becomes reachable, and pushed back, because
    // visitRuleItemDefinition takes them in that order. Afterwards currentUuid is that of the
    // class if there was one.
    if (top != nullptr) {
      setText(top, "name", currentName);
      currentUuid = stringMember(top, "uuid");
      register_(detailedTypeUuids, "detailed type");
      // The item's class lies below its detailed type.
      NodeStack::Entry type = elementStack.takeEntry();
      if (inItemDefinition && elementStack.top() != nullptr) {
        omb_json_node_t* item = elementStack.top();
        storeShortName(item);
        setText(item, "className", currentName);
        currentUuid = stringMember(item, "uuid");
        register_(classUuids, "class");
      }
      setText(definitionsNode, "name", "");
      elementStack.push(type);
    }
  } else if (inDefinitionDeclaration) {
    storeShortName(top);
    setText(top, "className", currentName);
    if (top != nullptr) register_(classUuids, "class");
    setText(definitionsNode, "name", currentName);
  } else {
    setText(top, "className", currentName);
    pendingClassName = false;
    setText(definitionsNode, "name", currentName);
  }
  // Tells the body rules that a name is available for pathStack.
  nameSeen = true;
  out() << currentName << '\n';
  return result;
}

antlrcpp::Any CustomVisitor::visitRuleRelationshipBody(
    SysMLParser::RuleRelationshipBodyContext* ctx) {
  VisitTrace trace(*this, ctx);
  // Remembered before the walk because declarations inside the body set nameSeen too; push and pop
  // would no longer match if the flag were read again afterwards.
  const bool pushed = nameSeen;
  if (pushed) pathStack.push_back(currentName);
  antlrcpp::Any result = walk(ctx);
  if (pushed && !pathStack.empty()) pathStack.pop_back();
  return result;
}

antlrcpp::Any CustomVisitor::visitRuleVisibilityIndicator(
    SysMLParser::RuleVisibilityIndicatorContext* ctx) {
  VisitTrace trace(*this, ctx);
  const std::string text = textOf(ctx);
  debugLine("visibility: " + text);
  if (omb_json_node_t* top = elementStack.top()) {
    // The visibility goes into the "sysmlDefinition" map where the record has one, otherwise
    // directly into the record.
    omb_json_node_t* definition = member(top, "sysmlDefinition");
    setText(definition != nullptr ? definition : top, "visibility", text);
  }
  return walk(ctx);
}
