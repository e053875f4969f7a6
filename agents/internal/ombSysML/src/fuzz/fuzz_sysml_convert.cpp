// libFuzzer target: any bytes through the whole conversion (parse, walk,
// post-processing, the document's text).  A text that parses must give a
// document that the library's JSON parser reads back; nothing may crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include "ombsysml.h"
#include "ruvidevi.h"

namespace {

// Discards what it is given (the walk's trace).
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static NullBuffer null;
  static bool quiet = [] {
    std::cout.rdbuf(&null);
    return true;
  }();
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (text.find('\0') != std::string::npos) return 0;
  bool converted = false;
  char* document = ombsysml_convert_content_to_arbelo_json(text.c_str(), &converted, false);
  if (converted != (document != nullptr)) __builtin_trap();
  if (document != nullptr) {
    omb_json_node_t* tree = omb_json_node_parse_from_str(document);
    if (tree == nullptr) __builtin_trap();
    omb_json_node_destroy(&tree);
  }
  std::free(document);
  return 0;
}
