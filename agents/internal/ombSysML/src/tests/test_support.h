// Helpers shared by the grammar tests: parse a text, tell whether it was
// accepted, and show the direct children of one node of the tree.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "SysMLDocument.h"

namespace ombsysml::test {

std::unique_ptr<Document> parse(const std::string& text);

// No syntax error, and the root namespace read the whole input.
bool accepted(const Document& doc);

// The n-th node (pre-order, from 0) of the rule named "rule" + `rule`, or null.
antlr4::ParserRuleContext* find(Document& doc, const std::string& rule, size_t n = 0);

// The direct children of that node, separated by blanks: rule children by
// their rule name without "rule", tokens by their text.  "<none>" when there
// is no such node.
std::string children(Document& doc, const std::string& rule, size_t n = 0);

// Number of nodes of that rule in the tree.
size_t count(Document& doc, const std::string& rule);

// One row of a grammar table: the text, whether it must be accepted, and
// optionally the children that the n-th node of a rule must have.
struct Case {
  std::string text;
  bool ok;
  std::string rule = {};
  std::string expected = {};
  size_t n = 0;
};

// Runs the rows; each failure names its text.
void runCases(const std::vector<Case>& cases);

}  // namespace ombsysml::test
