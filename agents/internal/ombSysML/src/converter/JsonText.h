// The text of a document: the same bytes as the agent library's JSON
// generator writes them (four-space indentation, one member or element per
// line, doubles that always show a fraction, strings that are not UTF-8
// written as null), made in one buffer without the generator's per-call
// overhead.  A document is 30 to 40 times the size of its SysML text, so
// this is most of the time a conversion spends after the walk.
#pragma once

#include <cstddef>
#include <string>

#include "ruvidevi.h"

namespace SysMLUtils {

class JsonText {
 public:
  // `expectedBytes`: room made at once (a guess of the text's size saves
  // copying it as it grows).
  explicit JsonText(size_t expectedBytes = 0);
  ~JsonText();
  JsonText(const JsonText&) = delete;
  JsonText& operator=(const JsonText&) = delete;

  void openMap();
  void closeMap();
  void openArray();
  void closeArray();
  // A member's name (in a map) or a string value.
  void key(const char* name);
  void string(const char* text, size_t length);
  // A whole tree at the current place.  A map or array that would be open
  // with `maxDepth` others is left out, and tooDeep() says so.
  void node(const omb_json_node_t* tree);
  void setMaxDepth(size_t maxDepth) { maxDepth_ = maxDepth; }
  bool tooDeep() const { return tooDeep_; }

  // The text (heap string, freed by the caller); the writer is empty after.
  char* release();

 private:
  enum class State : unsigned char { Start, MapStart, MapKey, MapValue, ArrayStart, InArray };
  void separator();
  void indent();
  void afterValue();
  void put(const char* text, size_t length);
  void put(char c);
  void reserve(size_t more);
  void integer(long long value);
  void number(double value);
  void nullValue();
  void open(char bracket, State state);
  void close(char bracket);

  char* text_ = nullptr;
  size_t length_ = 0;
  size_t capacity_ = 0;
  std::basic_string<State> states_;
  size_t maxDepth_ = size_t(-1);
  bool tooDeep_ = false;
};

// What the library's generator checks before writing a string.
bool validUtf8(const unsigned char* text, size_t length);

}  // namespace SysMLUtils
