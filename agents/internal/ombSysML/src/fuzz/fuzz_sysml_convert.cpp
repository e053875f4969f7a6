// libFuzzer target: any bytes through the whole conversion (parse, walk,
// post-processing, the document's text).  A text that parses must give a
// document that the library's JSON parser reads back, and (when the fuzz
// build carries the editor's framework) that the framework's document reader
// loads without a single problem, holding what the conversion counted;
// without the framework the document's structure is checked here instead.
// Nothing may crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "SysMLDocument.h"
#include "ombsysml.h"
#include "ruvidevi.h"

#ifdef OMBSYSML_FUZZ_READER
#include <QCoreApplication>

#include "../tests/converter/document_reading.h"
#endif

namespace {

// Discards what it is given (the walk's trace).
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

const char* const kContainerTool = "com.ruvidevi.arbelo.tool.container";

const omb_json_node_t* find(const omb_json_node_t* map, const char* key) {
  if (map == nullptr || map->type != OMB_JSON_MAP) return nullptr;
  for (size_t i = 0; i < map->u.object.len; ++i)
    if (std::strcmp(map->u.object.keys[i], key) == 0) return map->u.object.values[i];
  return nullptr;
}

std::string text(const omb_json_node_t* map, const char* key) {
  const omb_json_node_t* node = find(map, key);
  return node != nullptr && node->type == OMB_JSON_STRING && node->u.string != nullptr
             ? node->u.string
             : std::string();
}

void require(bool condition) {
  if (!condition) __builtin_trap();
}

// The structure the document reader demands: library records with a uuid, a
// name and (classes) the class type; names unique per package, requirement
// names unique; view nodes that are class instances of library classes or
// containers, each with a uuid.
void checkStructure(const omb_json_node_t* document) {
  const omb_json_node_t* library = find(document, "library");
  const omb_json_node_t* classes = find(library, "classes");
  require(classes != nullptr && classes->type == OMB_JSON_ARRAY);
  std::set<std::string> classUuids, names;
  for (size_t i = 0; i < classes->u.array.len; ++i) {
    const omb_json_node_t* record = classes->u.array.values[i];
    require(!text(record, "uuid").empty() && text(record, "plugin") == "ruvidevi_class");
    require(!text(record, "className").empty());
    const omb_json_node_t* isPackage = find(record, "isPackage");
    const bool package = isPackage != nullptr && isPackage->type == OMB_JSON_TRUE;
    require(!package || find(record, "definition") == nullptr);
    require(names.insert((package ? "p " : "c ") + text(record, "package") + "::" + text(record, "className")).second);
    require(classUuids.insert(text(record, "uuid")).second);
    if (package) classUuids.erase(text(record, "uuid"));
  }
  const omb_json_node_t* requirements = find(library, "requirements");
  std::set<std::string> requirementNames;
  for (size_t i = 0; requirements != nullptr && i < requirements->u.array.len; ++i) {
    const omb_json_node_t* record = requirements->u.array.values[i];
    require(!text(record, "uuid").empty() && requirementNames.insert(text(record, "name")).second);
  }
  const omb_json_node_t* views = find(document, "systemViews");
  std::vector<const omb_json_node_t*> pending;
  for (size_t i = 0; views != nullptr && i < views->u.array.len; ++i) pending.push_back(views->u.array.values[i]);
  while (!pending.empty()) {
    const omb_json_node_t* children = find(pending.back(), "children");
    pending.pop_back();
    if (children == nullptr) continue;
    require(children->type == OMB_JSON_ARRAY);
    for (size_t i = 0; i < children->u.array.len; ++i) {
      const omb_json_node_t* child = children->u.array.values[i];
      require(!text(child, "uuid").empty());
      require(classUuids.count(text(child, "class")) != 0 || text(child, "tool") == kContainerTool);
      pending.push_back(child);
    }
  }
}

#ifdef OMBSYSML_FUZZ_READER
void quietMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

void checkWithReader(const char* text, const OmbsysmlCounts& counts) {
  const ombsysml::reading::Read read = ombsysml::reading::readDocument(text);
  for (const QString& error : read.errors) std::cerr << error.toStdString() << "\n";
  require(read.errors.isEmpty() && !read.differsFrom(counts));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
#endif

}  // namespace

#ifdef OMBSYSML_FUZZ_READER
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qInstallMessageHandler(&quietMessages);
  new QCoreApplication(*argc, *argv);
  ombsysml::reading::loadBuiltInPlugins();
  return 0;
}
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static NullBuffer null;
  static bool quiet = [] {
    std::cout.rdbuf(&null);
    return true;
  }();
  (void)quiet;
  const std::string input(reinterpret_cast<const char*>(data), size);
  if (input.find('\0') != std::string::npos) return 0;
  bool converted = false;
  OmbsysmlCounts counts;
  ombsysml::InputStream stream{std::string_view(input)};
  char* document = ombsysml::convertStream(stream, nullptr, &converted, &counts);
  if (converted != (document != nullptr)) __builtin_trap();
  if (document != nullptr) {
    omb_json_node_t* tree = omb_json_node_parse_from_str(document);
    if (tree == nullptr) __builtin_trap();
    checkStructure(tree);
    omb_json_node_destroy(&tree);
#ifdef OMBSYSML_FUZZ_READER
    checkWithReader(document, counts);
#endif
  }
  std::free(document);
  return 0;
}
