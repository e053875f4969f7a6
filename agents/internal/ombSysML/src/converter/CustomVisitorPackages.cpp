// The structure of a text: package members (where every member gets its
// record and system-view node), packages, aliases, imports, comments and
// documentation.
#include <algorithm>
#include <cstdlib>

#include "CustomVisitor.h"

using namespace SysMLUtils;

antlrcpp::Any CustomVisitor::visitRulePackageMember(SysMLParser::RulePackageMemberContext* ctx) {
  VisitTrace trace(*this, ctx);
  placeMember(ctx, ctx->ruleDefinitionElement(), ctx->ruleUsageElement() != nullptr);
  antlrcpp::Any result = walk(ctx);
  closeMember();
  return result;
}

// A definition written in the body of another definition is placed like a
// package member, so that it becomes an element of its own instead of
// writing into the records of the definition around it.  A comment or a
// dependency gets nothing: an annotation places its own records.
antlrcpp::Any CustomVisitor::visitRuleDefinitionMember(
    SysMLParser::RuleDefinitionMemberContext* ctx) {
  VisitTrace trace(*this, ctx);
  SysMLParser::RuleDefinitionElementContext* definition = ctx->ruleDefinitionElement();
  if (definition != nullptr &&
      (definition->ruleAnnotatingElement() != nullptr || definition->ruleDependency() != nullptr)) {
    openMember(MemberKind::Annotation, ctx);
  } else {
    placeMember(ctx, definition, false);
  }
  antlrcpp::Any result = walk(ctx);
  closeMember();
  return result;
}

antlrcpp::Any CustomVisitor::visitRulePackage(SysMLParser::RulePackageContext* ctx) {
  VisitTrace trace(*this, ctx);
  // The package member placed two records (the second on top) and one
  // instance on each side.
  const bool placed = ownElements() >= 2;
  if (placed) {
    omb_json_node_t* record = elementStack.top();
    omb_json_node_t* isPackage = jsonBoolNode(true);
    moveInto(record, "isPackage", &isPackage);
    if (member(record, "package") == nullptr) {
      char* path = _generatePath("");
      setText(record, "package", path);
      std::free(path);
    }
    jsonNode_addOrUpdateIntPropertyValue(record, "icon", iconValue(ArbeloIcons::Package));
    setText(mapMember(record, "sysmlDefinition"), "sysmlType", "package");
    for (NodeStack* stack : {&definitionInstanceStack, &usageInstanceStack}) {
      if (ownInstances(*stack) > 0)
        jsonNode_addOrUpdateIntPropertyValue(stack->top(), "icon", iconValue(ArbeloIcons::Package));
    }
  }
  antlrcpp::Any result = walk(ctx);
  if (placed) {
    std::string packagePath;
    for (int i = 0; i < 2; ++i) {
      NodeStack::Entry e = takeOwnElement();
      if (e.node == nullptr) break;
      if (i == 0) {
        description.clear();
        description = _buildDescription(e.node);
        setText(e.node, "description", description);
        packagePath = stringMember(e.node, "package");
      } else if (member(e.node, "package") == nullptr) {
        // The class that stands for the package in the view lives in it: the
        // library has one element of the package's name where the package
        // is, and packages of one name in different places give classes of
        // different places.  Members of a package without a name live
        // beside it, and so does its class.
        const std::string name = stringMember(e.node, "className");
        setText(e.node, "package",
                name.empty() || packagePath.empty() ? packagePath + name
                                                    : packagePath + "::" + name);
      }
      moveInto(classesRoot, nullptr, &e.node);
    }
    for (NodeStack* stack : {&definitionInstanceStack, &usageInstanceStack}) {
      omb_json_node_t* instance = takeOwnInstance(*stack);
      if (instance != nullptr) placeUnderTop(*stack, &instance);
    }
  }
  return result;
}

antlrcpp::Any CustomVisitor::visitRulePackageDeclaration(
    SysMLParser::RulePackageDeclarationContext* ctx) {
  VisitTrace trace(*this, ctx);
  antlrcpp::Any result = walk(ctx);
  // The package's records: the two of a package, the one of a library
  // package; never those of an element around it.
  const std::string name =
      nameNode != nullptr ? jsonStringNode_valueAsStdString(nameNode) : std::string();
  const size_t own = std::min<size_t>(ownElements(), 2);
  for (size_t i = 0; i < own; ++i)
    setText(elementStack.top(i), "className", name);
  if (ownInstances(definitionInstanceStack) > 0) setText(definitionInstanceStack.top(), "name", "");
  return result;
}

antlrcpp::Any CustomVisitor::visitRulePackageBody(SysMLParser::RulePackageBodyContext* ctx) {
  VisitTrace trace(*this, ctx);
  ++depth;
  const bool pushed = nameSeen;
  if (pushed) pathStack.push_back(currentName);
  if (omb_json_node_t* top = definitionInstanceStack.top()) arrayMember(top, "children");
  out() << "{\n";
  debugLine(std::to_string(ctx->rulePackageMember().size()) + " package members, " +
            std::to_string(ctx->ruleImport().size()) + " imports, " +
            std::to_string(ctx->ruleAliasMember().size()) + " alias members");
  antlrcpp::Any result = walk(ctx);
  --depth;
  if (pushed && !pathStack.empty()) pathStack.pop_back();
  return result;
}

antlrcpp::Any CustomVisitor::visitRulePackageBodyElement(
    SysMLParser::RulePackageBodyElementContext* ctx) {
  VisitTrace trace(*this, ctx);
  ++depth;
  if (ctx->rulePackageMember() != nullptr) {
    debugLine("package member");
  } else if (ctx->ruleElementFilterMember() != nullptr) {
    debugLine("element filter member");
  } else if (ctx->ruleAliasMember() != nullptr) {
    debugLine("alias member");
  } else if (ctx->ruleImport() != nullptr) {
    debugLine("import");
  }
  antlrcpp::Any result = walk(ctx);
  --depth;
  return result;
}

antlrcpp::Any CustomVisitor::visitRuleMemberPrefix(SysMLParser::RuleMemberPrefixContext* ctx) {
  VisitTrace trace(*this, ctx);
  debugLine("member prefix");
  if (ctx->ruleVisibilityIndicator() != nullptr) debugLine("with visibility");
  return walk(ctx);
}

antlrcpp::Any CustomVisitor::visitRuleAliasMember(SysMLParser::RuleAliasMemberContext* ctx) {
  VisitTrace trace(*this, ctx);
  openMember(MemberKind::Definition, ctx);
  omb_json_node_t* record = _createRuvideviClass();
  jsonNode_addOrUpdateIntPropertyValue(record, "color", colorValue(ArbeloColors::Yellow));
  char* path = _generatePath("");
  setText(record, "package", path);
  std::free(path);
  setText(mapMember(record, "sysmlDefinition"), "sysmlType", "alias");
  definitionInstanceStack.push(createClassInstance(record));
  elementStack.push(record, InstanceSide::Definitions, true, ctx);

  inAliasMember = true;
  aliasNamePending = true;
  antlrcpp::Any result = walk(ctx);
  inAliasMember = false;

  NodeStack::Entry e = takeOwnElement();
  if (e.node != nullptr) {
    description.clear();
    description = _buildDescription(e.node);
    setText(e.node, "description", description);
    moveInto(classesRoot, nullptr, &e.node);
  }
  omb_json_node_t* instance = takeOwnInstance(definitionInstanceStack);
  if (instance != nullptr) placeUnderTop(definitionInstanceStack, &instance);
  closeMember();
  return result;
}

antlrcpp::Any CustomVisitor::visitRuleImport(SysMLParser::RuleImportContext* ctx) {
  VisitTrace trace(*this, ctx);
  const size_t below = elementStack.size();
  elementStack.push(jsonMapNode(), InstanceSide::None, true, ctx);
  antlrcpp::Any result = walk(ctx);
  while (elementStack.size() > below + 1)
    elementStack.drop();
  omb_json_node_t* import = elementStack.take();
  if (omb_json_node_t* owner = elementStack.top()) {
    moveInto(arrayMember(mapMember(owner, "sysmlDefinition"), "imports"), nullptr, &import);
  } else {
    destroyNode(&import);  // an import at the top level of the file has no owner
  }
  return result;
}

antlrcpp::Any CustomVisitor::visitRuleMembershipImport(
    SysMLParser::RuleMembershipImportContext* ctx) {
  VisitTrace trace(*this, ctx);
  setText(elementStack.top(), "type", "membership import");
  antlrcpp::Any result = walk(ctx);
  setText(elementStack.top(), "name", currentName);
  return result;
}

antlrcpp::Any CustomVisitor::visitRuleNamespaceImport(
    SysMLParser::RuleNamespaceImportContext* ctx) {
  VisitTrace trace(*this, ctx);
  setText(elementStack.top(), "type", "namespace import");
  antlrcpp::Any result = walk(ctx);
  setText(elementStack.top(), "name", currentName);
  return result;
}

// An annotation uses the records that its member placed for it (a comment
// directly in a package body); anywhere else it makes records of its own and
// leaves its system-view map in the "definition" "annotations" of the element
// around it, whose records it never writes into.
antlrcpp::Any CustomVisitor::visitRuleAnnotatingElement(
    SysMLParser::RuleAnnotatingElementContext* ctx) {
  VisitTrace trace(*this, ctx);
  const bool useTops =
      !members_.empty() && members_.back().kind == MemberKind::Annotation && ownElements() > 0;
  const size_t below = elementStack.size();
  const size_t belowInstances = definitionInstanceStack.size();
  if (!useTops) {
    elementStack.push(jsonMapNode(), InstanceSide::Definitions, true, ctx);
    definitionInstanceStack.push(jsonMapNode());
  }
  annotationsPushed_.push_back(!useTops);
  char* path = _generatePath("");
  setText(elementStack.top(), "package", path);
  std::free(path);

  antlrcpp::Any result = walk(ctx);

  annotationsPushed_.pop_back();
  if (!useTops) {
    while (elementStack.size() > below)
      elementStack.drop();
    while (definitionInstanceStack.size() > belowInstances + 1)
      definitionInstanceStack.drop();
    omb_json_node_t* view = definitionInstanceStack.take();
    if (omb_json_node_t* owner = elementStack.top()) {
      moveInto(arrayMember(mapMember(owner, "definition"), "annotations"), nullptr, &view);
    } else {
      destroyNode(&view);
    }
  }
  return result;
}

antlrcpp::Any CustomVisitor::visitRuleComment(SysMLParser::RuleCommentContext* ctx) {
  VisitTrace trace(*this, ctx);
  setText(elementStack.top(), "sysmlType", "comment");
  return walk(ctx);
}

antlrcpp::Any CustomVisitor::visitRuleDocumentation(SysMLParser::RuleDocumentationContext* ctx) {
  VisitTrace trace(*this, ctx);
  antlrcpp::Any result = walk(ctx);
  if (inRequirementDefinition || requirementFeatureDeclared) {
    // The element documented: the one around the annotation's own records.
    const bool pushed = !annotationsPushed_.empty() && annotationsPushed_.back();
    omb_json_node_t* owner = elementStack.top(pushed ? 1 : 0);
    antlr4::tree::TerminalNode* comment = ctx->RULE_REGULAR_COMMENT();
    if (owner != nullptr && comment != nullptr)
      setText(owner, "description", escapeJSON(comment->getText()));
  }
  return result;
}
