/*
 * Searches ANTLR parse trees and renders them as short strings that grammar tests can compare. The
 * lookups share one pre-order walk that starts again from the root on each call; the table runner
 * parses each row afresh and checks acceptance first, then the children of the chosen node.
 */
#include "test_support.h"

#include <gtest/gtest.h>

namespace ombsysml::test {

std::unique_ptr<Document> parse(const std::string& text) { return std::make_unique<Document>(text); }

bool accepted(const Document& doc) { return doc.syntaxErrors() == 0 && !doc.stoppedEarly(); }

namespace {

// Calls f on rule nodes only, since tokens fail the cast; f returns true to end the walk.
template <typename F>
void preorder(antlr4::tree::ParseTree* root, F&& f) {
  std::vector<antlr4::tree::ParseTree*> stack{root};
  while (!stack.empty()) {
    auto* node = stack.back();
    stack.pop_back();
    if (auto* ctx = dynamic_cast<antlr4::ParserRuleContext*>(node)) {
      if (f(ctx)) return;
      // Pushed last to first so that the leftmost child is popped next: for children A, B the
      // whole subtree of A comes before B.
      for (auto it = node->children.rbegin(); it != node->children.rend(); ++it) stack.push_back(*it);
    }
  }
}

std::string shortName(Document& doc, const antlr4::ParserRuleContext* ctx) {
  // Cuts the four letters of "rule": "ruleName" gives "Name".
  return doc.parser().getRuleNames()[ctx->getRuleIndex()].substr(4);
}

}  // namespace

antlr4::ParserRuleContext* find(Document& doc, const std::string& rule, size_t n) {
  antlr4::ParserRuleContext* found = nullptr;
  preorder(doc.root(), [&](antlr4::ParserRuleContext* ctx) {
    if (shortName(doc, ctx) == rule) {
      if (n == 0) {
        found = ctx;
        return true;
      }
      // With n = 1 the first match only lowers n to 0, and the second is returned.
      --n;
    }
    return false;
  });
  return found;
}

size_t count(Document& doc, const std::string& rule) {
  size_t c = 0;
  preorder(doc.root(), [&](antlr4::ParserRuleContext* ctx) {
    if (shortName(doc, ctx) == rule) ++c;
    return false;
  });
  return c;
}

std::string children(Document& doc, const std::string& rule, size_t n) {
  antlr4::ParserRuleContext* ctx = find(doc, rule, n);
  if (ctx == nullptr) return "<none>";
  std::string out;
  for (auto* child : ctx->children) {
    if (!out.empty()) out += ' ';
    if (auto* c = dynamic_cast<antlr4::ParserRuleContext*>(child)) {
      out += shortName(doc, c);
    } else {
      out += child->getText();
    }
  }
  return out;
}

void runCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto doc = parse(c.text);
    EXPECT_EQ(accepted(*doc), c.ok) << "errors " << doc->syntaxErrors() << "\n"
                                    << treeToString(doc->root(), doc->parser());
    // EXPECT_EQ does not end the test, so the children are compared even after an acceptance
    // mismatch.
    if (!c.rule.empty()) {
      EXPECT_EQ(children(*doc, c.rule, c.n), c.expected) << treeToString(doc->root(), doc->parser());
    }
  }
}

}  // namespace ombsysml::test
