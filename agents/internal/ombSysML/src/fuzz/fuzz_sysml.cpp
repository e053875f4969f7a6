// libFuzzer target: any bytes through the lexer and the parser.  A parse must
// end with a tree and diagnostics, never with a crash or a sanitizer report.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "SysMLDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ombsysml::ParseOptions options;
  options.maxRuleDepth = 1500;
  options.stackBytes = size_t(16) << 20;
  ombsysml::Document doc(std::string_view(reinterpret_cast<const char*>(data), size), options);
  if (doc.root() == nullptr) __builtin_trap();
  for (const auto& d : doc.diagnostics()) {
    if (d.line == 0) __builtin_trap();
  }
  (void)ombsysml::treeToString(doc.root(), doc.parser());
  return 0;
}
