// libFuzzer target: any bytes through the lexer and the parser, with and
// without a tree.  A parse must end with a tree and diagnostics, never with a
// crash or a sanitizer report, and the syntax check (no tree) must find the
// same number of syntax errors as the parse that keeps the tree.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "SysMLDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ombsysml::ParseOptions options;
  options.maxRuleDepth = 1500;
  options.stackBytes = size_t(16) << 20;
  ombsysml::Document doc(text, options);
  if (doc.root() == nullptr) __builtin_trap();
  for (const auto& d : doc.diagnostics()) {
    if (d.line == 0) __builtin_trap();
  }
  (void)ombsysml::treeToString(doc.root(), doc.parser());

  options.buildTree = false;
  ombsysml::Document check(text, options);
  if (check.syntaxErrors() != doc.syntaxErrors()) __builtin_trap();
  return 0;
}
