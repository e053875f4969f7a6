// The conversion of one SysML v2 text into the text of one system document.
//
// Each call parses the text with a fresh parser, refuses it when it has
// syntax errors (printed on standard error with line and column), walks the
// tree once with the converter's visitor and writes what the visitor
// collected with the agent library's JSON generator.  The returned text is
// the caller's (free it with free()); null when nothing was converted, with
// the reason logged.  `verbose` changes nothing.
#pragma once

#include <cstddef>
#include <string_view>

// Files larger than this are refused without being read.
inline constexpr size_t kOmbsysmlMaxInputBytes = size_t(64) << 20;

char* ombsysml_convert_file_to_arbelo_json(const char* filePath, bool* converted, bool verbose);
char* ombsysml_convert_content_to_arbelo_json(const char* content, bool* converted, bool verbose);
// The common core; `filePath` names the text in messages (null for text
// from memory).
char* _ombsysml_convert_to_arbelo_json(std::string_view input, const char* filePath,
                                       bool* converted, bool verbose);
