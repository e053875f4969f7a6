// Helpers of the converter tests: owned JSON trees, walks of texts with a
// captured trace, and the normalisation of random identifiers.
#pragma once

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "CustomVisitor.h"
#include "SysMLDocument.h"

namespace ombsysml::test {

// A JSON tree freed at the end of its scope.
struct Owned {
  explicit Owned(omb_json_node_t* n = nullptr) : node(n) {}
  ~Owned() { omb_json_node_destroy(&node); }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  omb_json_node_t* node;
};

// A tree made from JSON text (the library's parser).
omb_json_node_t* json(const std::string& text);
// The tree as compact JSON text.
std::string compact(const omb_json_node_t* node);

// One walk of a text by the converter's visitor, the trace kept.
struct Walk {
  explicit Walk(const std::string& text);
  std::unique_ptr<Document> doc;
  std::ostringstream trace;
  std::unique_ptr<CustomVisitor> visitor;
  CustomVisitor& v() { return *visitor; }
};

// Replaces every UUID text by "<uuid-N>", N counting the distinct UUIDs in
// order of first appearance; with `randomOnly`, only random (version 4)
// UUIDs, name-based ones (version 5) being stable.
std::string normaliseUuids(const std::string& text, bool randomOnly = false);

// The whole content of a file (empty when it cannot be read).
std::string readFile(const std::filesystem::path& path);

// Runs the whole conversion of a text (the pipeline), with the trace and the
// messages of standard output captured; returns the document text or "".
std::string convert(const std::string& text, std::string* stdoutText = nullptr);

}  // namespace ombsysml::test
