/*
 * Turns SysML text, JSON text and files into results the converter tests can compare as plain
 * strings. A text is either walked by the visitor alone or put through the whole conversion. Since
 * random identifiers differ from run to run, documents pass through normaliseUuids before they are
 * compared.
 */
#include "converter_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>

#include "ombsysml.h"

namespace ombsysml::test {

omb_json_node_t* json(const std::string& text) {
  return omb_json_node_parse_from_str(text.c_str());
}

std::string compact(const omb_json_node_t* node) {
  if (node == nullptr) return "<null>";
  omb_json_t* gen = omb_json_new();
  omb_json_insert_node(gen, node);
  char* text = omb_json_compact_dump(gen);
  omb_json_destroy(&gen);
  std::string out = text != nullptr ? text : "<none>";
  std::free(text);
  // Trailing newlines and spaces go, so a test can compare with a bare literal such as [].
  while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
    out.pop_back();
  return out;
}

Walk::Walk(const std::string& text) {
  doc = std::make_unique<Document>(text);
  EXPECT_EQ(doc->syntaxErrors(), 0u) << text;
  visitor = std::make_unique<CustomVisitor>(doc->parser().getRuleNames(), &trace);
  visitor->verbose = true;
  visitor->visitRuleRootNamespace(doc->root());
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream b;
  b << in.rdbuf();
  return b.str();
}

std::string normaliseUuids(const std::string& text, bool randomOnly) {
  static const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
  std::map<std::string, int> numbers;
  std::string out;
  auto begin = std::sregex_iterator(text.begin(), text.end(), uuid);
  size_t last = 0;
  for (auto it = begin; it != std::sregex_iterator(); ++it) {
    // Index 14 is the version digit, after 8 + 1 + 4 + 1 characters. A skipped UUID leaves last
    // alone, so the next append copies it unchanged.
    if (randomOnly && it->str()[14] != '4') continue;
    out.append(text, last, size_t(it->position()) - last);
    // emplace keeps an existing entry, so the UUIDs a, b, a become 1, 2, 1.
    auto [entry, fresh] = numbers.emplace(it->str(), int(numbers.size()) + 1);
    (void)fresh;
    out += "<uuid-" + std::to_string(entry->second) + ">";
    last = size_t(it->position() + it->length());
  }
  out.append(text, last, std::string::npos);
  return out;
}

std::string convert(const std::string& text, std::string* stdoutText) {
  std::ostringstream captured;
  // Only std::cout is diverted, and it must get its own buffer back before captured goes out of
  // scope.
  std::streambuf* saved = std::cout.rdbuf(captured.rdbuf());
  bool converted = false;
  char* result = ombsysml_convert_content_to_arbelo_json(text.c_str(), &converted, false);
  std::cout.rdbuf(saved);
  if (stdoutText != nullptr) *stdoutText = captured.str();
  std::string out = result != nullptr ? result : "";
  std::free(result);
  EXPECT_EQ(converted, result != nullptr);
  return out;
}

}  // namespace ombsysml::test
