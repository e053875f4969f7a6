#include "ombsysml.h"

#include <pthread.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CustomVisitor.h"
#include "JsonText.h"
#include "SysMLDocument.h"
#include "ruvidevi.h"

namespace {

// The walk of the tree recurses as deep as the tree, which the parser lets
// reach its depth limit: run it on a thread with the parser's stack size.
template <typename F>
void runOnLargeStack(size_t bytes, F&& work) {
  struct Job {
    F* work;
  } job{&work};
  auto body = [](void* arg) -> void* {
    (*static_cast<Job*>(arg)->work)();
    return nullptr;
  };
  pthread_attr_t attr;
  pthread_t thread;
  bool started = false;
  if (pthread_attr_init(&attr) == 0) {
    if (pthread_attr_setstacksize(&attr, bytes) == 0 &&
        pthread_create(&thread, &attr, body, &job) == 0) {
      started = true;
    }
    pthread_attr_destroy(&attr);
  }
  if (started) {
    pthread_join(thread, nullptr);
  } else {
    work();
  }
}

void setConverted(bool* converted, bool value) {
  if (converted != nullptr) *converted = value;
}

// Writes a collected tree at the current place, or an empty array when the
// walk did not make it.
void writeTree(SysMLUtils::JsonText& json, const omb_json_node_t* node) {
  if (node != nullptr) {
    json.node(node);
  } else {
    json.openArray();
    json.closeArray();
  }
}

size_t entries(const omb_json_node_t* array) {
  return array != nullptr && array->type == OMB_JSON_ARRAY ? array->u.array.len : 0;
}

// Counts what a document holds (see OmbsysmlCounts).
OmbsysmlCounts countDocument(const CustomVisitor& visitor) {
  OmbsysmlCounts counts;
  for (size_t i = 0; i < entries(visitor.classesRoot); ++i) {
    const omb_json_node_t* packageNode = SysMLUtils::member(visitor.classesRoot->u.array.values[i], "isPackage");
    ++(packageNode != nullptr && packageNode->type == OMB_JSON_TRUE ? counts.packages : counts.classes);
  }
  counts.requirements = entries(visitor.reqsRoot);
  counts.detailedTypes = entries(visitor.typesRoot);
  if (visitor.systemView == nullptr) return counts;
  counts.links = entries(SysMLUtils::memberAt(visitor.systemView, {"links", "others"}));
  std::vector<const omb_json_node_t*> pending{visitor.systemView};
  while (!pending.empty()) {
    const omb_json_node_t* children = SysMLUtils::member(pending.back(), "children");
    pending.pop_back();
    for (size_t i = 0; i < entries(children); ++i) {
      const omb_json_node_t* child = children->u.array.values[i];
      ++(SysMLUtils::member(child, "class") != nullptr ? counts.instances : counts.containers);
      pending.push_back(child);
    }
  }
  return counts;
}

// The line of the first string, quoted name or comment that holds a NUL
// character, or 0 when none does (a NUL elsewhere is a character the lexer
// reports and drops).
size_t nulInText(ombsysml::Document& doc) {
  antlr4::CommonTokenStream& tokens = doc.tokens();
  for (size_t i = 0; i < tokens.size(); ++i) {
    antlr4::Token* token = tokens.get(i);
    const size_t type = token->getType();
    if (type != SysMLLexer::RULE_STRING_VALUE && type != SysMLLexer::RULE_UNRESTRICTED_NAME &&
        type != SysMLLexer::RULE_REGULAR_COMMENT) {
      continue;
    }
    if (token->getText().find('\0') != std::string::npos) return token->getLine();
  }
  return 0;
}

// The JSON generator keeps at most this many maps and arrays open at once;
// a deeper document would come out broken (the text stops going deeper than
// that, and the document is refused).
constexpr size_t kMaxNesting = CustomVisitor::kMaxDocumentNesting;

}  // namespace

char* ombsysml::convertStream(antlr4::CharStream& input, const char* filePath, bool* converted,
                              OmbsysmlCounts* counts) {
  ombsysml::ParseOptions options;
  // Each error on standard error as the runtime gives it, whole.
  options.echoToStderr = true;
  options.maxMessageBytes = 0;
  auto doc = std::make_unique<ombsysml::Document>(input, options);
  if (doc->syntaxErrors() != 0) {
    if (filePath != nullptr) {
      omb_log(OMB_LOG_ERROR, "_ombsysml_convert_to_arbelo_json",
              "file '%s' contains %zu errors, ignoring.", filePath, doc->syntaxErrors());
    } else {
      omb_log(OMB_LOG_ERROR, "_ombsysml_convert_to_arbelo_json",
              "string contains %zu errors, ignoring.", doc->syntaxErrors());
    }
    setConverted(converted, false);
    return nullptr;
  }

  // A NUL character inside a string, a quoted name or a comment would cut
  // that text where the document holds it (its texts end at a NUL).
  if (const size_t line = nulInText(*doc); line != 0) {
    if (filePath != nullptr) {
      omb_log(OMB_LOG_ERROR, "_ombsysml_convert_to_arbelo_json",
              "file '%s' has a NUL character in a string, a quoted name or a comment at line %zu, "
              "which would cut its text, ignoring.",
              filePath, line);
    } else {
      omb_log(OMB_LOG_ERROR, "_ombsysml_convert_to_arbelo_json",
              "string has a NUL character in a string, a quoted name or a comment at line %zu, "
              "which would cut its text, ignoring.",
              line);
    }
    setConverted(converted, false);
    return nullptr;
  }

  CustomVisitor visitor(doc->parser().getRuleNames());
  visitor.verbose = true;
  runOnLargeStack(options.stackBytes, [&] { visitor.visitRuleRootNamespace(doc->root()); });

  // The library generator's text, written in one buffer (JsonText).
  // A document is some 30 to 40 times the size of its SysML text.
  SysMLUtils::JsonText json(input.size() * 40 + 4096);
  json.setMaxDepth(kMaxNesting);
  json.openMap();
  json.key("extensions");
  json.openMap();
  json.closeMap();
  json.key("library");
  json.openMap();
  json.key("classes");
  writeTree(json, visitor.classesRoot);
  json.key("snippets");
  writeTree(json, nullptr);
  json.key("requirements");
  writeTree(json, visitor.reqsRoot);
  json.key("scripts");
  writeTree(json, nullptr);
  json.key("detailedTypes");
  writeTree(json, visitor.typesRoot);
  json.closeMap();
  json.key("systemViews");
  json.openArray();
  if (visitor.systemView != nullptr) json.node(visitor.systemView);
  json.closeArray();
  json.closeMap();
  if (json.tooDeep()) {
    // The document: its map, "library" and the arrays of the library (two
    // levels above each library tree), "systemViews" (one level above the
    // view).
    const size_t depth =
        std::max({2 + SysMLUtils::jsonNesting(visitor.classesRoot),
                  2 + SysMLUtils::jsonNesting(visitor.reqsRoot),
                  2 + SysMLUtils::jsonNesting(visitor.typesRoot),
                  2 + SysMLUtils::jsonNesting(visitor.systemView)});
    omb_log(
        OMB_LOG_ERROR, "_ombsysml_convert_to_arbelo_json",
        "the document of %s nests too deeply to be written (%zu levels, at most %zu), ignoring.",
        filePath != nullptr ? filePath : "the string", depth, kMaxNesting);
    setConverted(converted, false);
    return nullptr;
  }
  char* text = json.release();
  setConverted(converted, text != nullptr);
  if (text != nullptr && counts != nullptr) *counts = countDocument(visitor);
  return text;
}

char* _ombsysml_convert_to_arbelo_json(antlr4::CharStream* input, const char* filePath,
                                       bool* converted, bool /*verbose*/) {
  OMBSYSML_REQUIRE(input);
  return ombsysml::convertStream(*input, filePath, converted, nullptr);
}

char* ombsysml_convert_content_to_arbelo_json(const char* content, bool* converted, bool verbose) {
  OMBSYSML_REQUIRE(content);
  ombsysml::InputStream input{std::string_view(content)};
  return _ombsysml_convert_to_arbelo_json(&input, nullptr, converted, verbose);
}

char* ombsysml_convert_file_to_arbelo_json(const char* filePath, bool* converted, bool verbose) {
  static const char* const kFunction = "ombsysml_convert_file_to_arbelo_json";
  struct stat st {};
  if (stat(filePath, &st) != 0) {
    omb_log(OMB_LOG_ERROR, kFunction, "file '%s' does not exist, ignoring.", filePath);
    setConverted(converted, false);
    return nullptr;
  }
  omb_log(OMB_LOG_INFO, kFunction, "parsing %s", filePath);
  auto refuse = [&](const std::string& why) -> char* {
    omb_log(OMB_LOG_ERROR, kFunction, "file '%s' %s, ignoring.", filePath, why.c_str());
    setConverted(converted, false);
    return nullptr;
  };
  if (S_ISDIR(st.st_mode)) return refuse("is a directory");
  if (S_ISREG(st.st_mode) && size_t(st.st_size) > kOmbsysmlMaxInputBytes) {
    return refuse("is too large (" + std::to_string(st.st_size) + " bytes, at most " +
                  std::to_string(kOmbsysmlMaxInputBytes) + ")");
  }

  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(filePath, "rb"), &std::fclose);
  if (!file) return refuse(std::string("cannot be read (") + std::strerror(errno) + ")");
  std::string text;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
    if (text.size() + n > kOmbsysmlMaxInputBytes) {
      return refuse("is too large (more than " + std::to_string(kOmbsysmlMaxInputBytes) +
                    " bytes)");
    }
    text.append(buffer, n);
  }
  if (std::ferror(file.get()))
    return refuse(std::string("cannot be read (") + std::strerror(errno) + ")");
  file.reset();
  ombsysml::InputStream input{std::string_view(text)};
  text = std::string();
  return _ombsysml_convert_to_arbelo_json(&input, filePath, converted, verbose);
}
