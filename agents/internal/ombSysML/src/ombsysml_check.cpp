// ombsysml_check: parses a SysML v2 file and reports its syntax errors.
//
//   ombsysml_check [--tree] [--quiet] FILE
//
// Prints each lexer and parser error as "line L:C message" on standard error,
// then "N syntax error(s)" on standard output, and with --tree the parse tree
// as nested parentheses.  Exit status: 0 when the text parses without syntax
// errors, 1 when it has some, 2 when the file cannot be read.
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "SysMLDocument.h"

int main(int argc, char** argv) {
  bool tree = false;
  bool quiet = false;
  std::string path;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--tree") {
      tree = true;
    } else if (arg == "--quiet") {
      quiet = true;
    } else if (arg == "--help" || arg == "-h") {
      std::cout << "usage: ombsysml_check [--tree] [--quiet] FILE\n";
      return 0;
    } else if (path.empty() && (arg == "-" || arg.rfind("--", 0) != 0)) {
      path = arg;
    } else {
      std::cerr << "ombsysml_check: unexpected argument '" << arg << "'\n";
      return 2;
    }
  }
  if (path.empty()) {
    std::cerr << "usage: ombsysml_check [--tree] [--quiet] FILE\n";
    return 2;
  }

  std::string text;
  if (path == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      std::cerr << "ombsysml_check: cannot open '" << path << "'\n";
      return 2;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
      std::cerr << "ombsysml_check: cannot read '" << path << "'\n";
      return 2;
    }
    text = buffer.str();
  }

  ombsysml::ParseOptions options;
  options.echoToStderr = !quiet;
  options.buildTree = tree;
  ombsysml::Document doc(text, options);

  std::cout << doc.syntaxErrors() << " syntax error" << (doc.syntaxErrors() == 1 ? "" : "s");
  if (doc.lexerErrors() > 0) {
    std::cout << ", " << doc.lexerErrors() << " unrecognised character run"
              << (doc.lexerErrors() == 1 ? "" : "s");
  }
  std::cout << "\n";
  if (antlr4::Token* rest = doc.firstUnreadToken()) {
    std::cout << "parsing stopped at line " << rest->getLine() << ":"
              << rest->getCharPositionInLine() << " before '" << rest->getText().substr(0, 40)
              << "'\n";
  }
  if (tree) {
    std::cout << ombsysml::treeToString(doc.root(), doc.parser()) << "\n";
  }
  return doc.syntaxErrors() == 0 ? 0 : 1;
}
