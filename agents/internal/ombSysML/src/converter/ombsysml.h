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

namespace antlr4 {
class CharStream;
}

// Files larger than this are refused without being read.
inline constexpr size_t kOmbsysmlMaxInputBytes = size_t(64) << 20;

// What a converted document holds, as the document reader counts it: class
// and package records of the library, requirements, detailed types, the
// class instances and the containers of the view, its links.
struct OmbsysmlCounts {
  size_t classes = 0;
  size_t packages = 0;
  size_t requirements = 0;
  size_t detailedTypes = 0;
  size_t instances = 0;
  size_t containers = 0;
  size_t links = 0;
};

char* ombsysml_convert_file_to_arbelo_json(const char* filePath, bool* converted, bool verbose);
char* ombsysml_convert_content_to_arbelo_json(const char* content, bool* converted, bool verbose);
// The common core over a character stream, which stays the caller's (an
// ombsysml::InputStream is read in place, any other stream copied);
// `filePath` names the text in messages (null for text from memory).
char* _ombsysml_convert_to_arbelo_json(antlr4::CharStream* input, const char* filePath,
                                       bool* converted, bool verbose);

namespace ombsysml {
// The core, with what the converted document holds.
char* convertStream(antlr4::CharStream& input, const char* filePath, bool* converted,
                    OmbsysmlCounts* counts);
}  // namespace ombsysml
