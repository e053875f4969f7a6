/*
 * Writes a JSON document into one growing heap buffer, steered by a stack of states that tells
 * whether a key, a value or an element is due. A scalar goes through separator, indent, its own
 * text and afterValue in that order, because the first two read the state that the last one
 * changes. Opening a map or array pushes a state and closing pops it, so the height of the stack
 * gives the indentation. node drives these calls for a whole tree, and release hands the buffer
 * over and starts afresh.
 */
#include "JsonText.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

#include "SysMLUtils.h"

namespace SysMLUtils {

// The shape of the sequences decides: C3 A9 passes, a lone C3 at the end fails because no
// continuation byte follows. An empty text is valid.
bool validUtf8(const unsigned char* s, size_t length) {
  // The generator's own check: lead bytes and the number of continuation
  // bytes that follow them.
  const unsigned char* end = s + length;
  while (s < end) {
    size_t more;
    if (*s <= 0x7f) {
      more = 0;
    } else if ((*s >> 5) == 0x6) {
      more = 1;
    } else if ((*s >> 4) == 0x0e) {
      more = 2;
    } else if ((*s >> 3) == 0x1e) {
      more = 3;
    } else {
      return false;
    }
    ++s;
    for (size_t i = 0; i < more; ++i, ++s) {
      if (s >= end || (*s >> 6) != 0x2) return false;
    }
  }
  return true;
}

JsonText::JsonText(size_t expectedBytes) {
  states_.push_back(State::Start);
  if (expectedBytes > 0) reserve(expectedBytes);
}

JsonText::~JsonText() { std::free(text_); }

char* JsonText::release() {
  // Makes a buffer even when nothing was written, so the caller gets an empty string and not null.
  reserve(1);
  text_[length_] = '\0';
  char* out = text_;
  text_ = nullptr;
  length_ = capacity_ = 0;
  states_.assign(1, State::Start);
  return out;
}

void JsonText::reserve(size_t more) {
  // The comparison is strict, which leaves a byte to spare after `more` bytes. With 65530 bytes
  // held in 65536, a request for 10 doubles the buffer to 131072.
  if (length_ + more < capacity_) return;
  size_t capacity = capacity_ == 0 ? size_t(1) << 16 : capacity_;
  while (length_ + more >= capacity)
    capacity *= 2;
  char* grown = static_cast<char*>(std::realloc(text_, capacity));
  if (grown == nullptr) outOfMemory(__FILE__, __LINE__);
  text_ = grown;
  capacity_ = capacity;
  // No huge-page advice: where the kernel compacts memory for advised
  // regions on a fault, a text of 100 MB took half as long again to write.
}

void JsonText::put(const char* text, size_t length) {
  reserve(length);
  std::memcpy(text_ + length_, text, length);
  length_ += length;
}

void JsonText::put(char c) {
  reserve(1);
  text_[length_++] = c;
}

// MapKey means that a further key is due, so a comma ends the member before it. MapStart and
// ArrayStart need nothing: open has already ended the bracket's line.
void JsonText::separator() {
  const State state = states_.back();
  if (state == State::MapKey || state == State::InArray) {
    put(",\n", 2);
  } else if (state == State::MapValue) {
    put(": ", 2);
  }
}

void JsonText::indent() {
  // A member's value stands on the line of its key.
  if (states_.back() == State::MapValue) return;
  // The bottom state stands for the document itself and does not count: two open containers give 8
  // spaces.
  const size_t depth = states_.size() - 1;
  reserve(4 * depth);
  std::memset(text_ + length_, ' ', 4 * depth);
  length_ += 4 * depth;
}

// Keys and values both end here, which is how the map states alternate: a text written in MapStart
// or MapKey was a key, so a value is due next.
void JsonText::afterValue() {
  State& state = states_.back();
  switch (state) {
    case State::MapStart:
    case State::MapKey:
      state = State::MapValue;
      break;
    case State::MapValue:
      state = State::MapKey;
      break;
    case State::ArrayStart:
      state = State::InArray;
      break;
    default:
      break;
  }
  // A complete document ends with a line end.
  if (states_.size() == 1 && state == State::Start) put('\n');
}

// The parent's state stays as it is until close, where the finished container counts as one value.
void JsonText::open(char bracket, State state) {
  separator();
  indent();
  states_.push_back(state);
  put(bracket);
  put('\n');
}

void JsonText::close(char bracket) {
  if (states_.size() <= 1) return;
  // The parent's state must be on top before afterValue. That call turns MapValue into MapKey,
  // without which indent would skip the closing bracket's spaces.
  states_.pop_back();
  put('\n');
  const bool top = states_.size() == 1;
  // At the top, afterValue would put the final line end before the bracket, so it is written after
  // the bracket instead.
  if (!top) afterValue();
  indent();
  put(bracket);
  if (top) put('\n');
}

void JsonText::openMap() { open('{', State::MapStart); }
void JsonText::closeMap() { close('}'); }
void JsonText::openArray() { open('[', State::ArrayStart); }
void JsonText::closeArray() { close(']'); }

void JsonText::key(const char* name) { string(name, std::strlen(name)); }

namespace {

// Bytes that a JSON string holds as they stand: printable ASCII other than
// the quote and the backslash.
struct PlainBytes {
  bool plain[256] = {};
  PlainBytes() {
    for (int c = 32; c < 128; ++c)
      plain[c] = c != '"' && c != '\\';
  }
};
const PlainBytes kPlainBytes;

}  // namespace

void JsonText::string(const char* text, size_t length) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  // Most strings (names, identifiers, uuids) need neither escapes nor the
  // UTF-8 check: one scan, one copy.
  size_t plain = 0;
  while (plain < length && kPlainBytes.plain[bytes[plain]])
    ++plain;
  if (plain == length) {
    separator();
    indent();
    // Counts both quotes, so the direct writes below need no check of their own.
    reserve(length + 2);
    text_[length_++] = '"';
    std::memcpy(text_ + length_, text, length);
    length_ += length;
    text_[length_++] = '"';
    afterValue();
    return;
  }
  if (!validUtf8(bytes, length)) {
    // As the library's generator does: the string is written as null.
    omb_log(OMB_LOG_ERROR, "omb_json_add_string", "%s",
            "an invalid string was passed - Trying to add 'null' instead");
    // Nothing may be written before this point: nullValue puts its own separator and indentation.
    nullValue();
    return;
  }
  separator();
  indent();
  reserve(length + 2);
  text_[length_++] = '"';
  static const char kHex[] = "0123456789ABCDEF";
  // First byte not yet written. For a"b the quote at 1 copies the run "a", adds the escape and
  // moves start to 2; the last put writes "b".
  size_t start = 0;
  for (size_t i = 0; i < length; ++i) {
    const unsigned char c = bytes[i];
    const char* escaped = nullptr;
    char unicode[7] = {'\\', 'u', '0', '0', 0, 0, 0};
    switch (c) {
      case '\r':
        escaped = "\\r";
        break;
      case '\n':
        escaped = "\\n";
        break;
      case '\\':
        escaped = "\\\\";
        break;
      case '"':
        escaped = "\\\"";
        break;
      case '\f':
        escaped = "\\f";
        break;
      case '\b':
        escaped = "\\b";
        break;
      case '\t':
        escaped = "\\t";
        break;
      default:
        if (c < 32) {
          unicode[4] = kHex[c >> 4];
          unicode[5] = kHex[c & 0x0F];
          escaped = unicode;
        }
    }
    if (escaped == nullptr) continue;
    put(text + start, i - start);
    put(escaped, std::strlen(escaped));
    start = i + 1;
  }
  put(text + start, length - start);
  put('"');
  afterValue();
}

void JsonText::integer(long long value) {
  separator();
  indent();
  char buffer[32];
  const char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  put(buffer, size_t(end - buffer));
  afterValue();
}

void JsonText::number(double value) {
  if (!std::isfinite(value)) {
    nullValue();  // no JSON number holds it
    return;
  }
  separator();
  indent();
  char buffer[64];
  size_t n;
  // The range is tested first because converting a double beyond long long is undefined. Negative
  // zero goes the other way, as the integer would lose its sign.
  if (value > -1e15 && value < 1e15 && value == double(static_cast<long long>(value)) &&
      !(value == 0 && std::signbit(value))) {
    // A whole number: its digits and ".0", as "%.20g" and the fraction give.
    char* end = std::to_chars(buffer, buffer + sizeof buffer - 3, static_cast<long long>(value)).ptr;
    std::memcpy(end, ".0", 3);
    n = size_t(end - buffer) + 2;
  } else {
    // Keeps the decimal point a dot whatever the program's locale; uselocale changes this thread
    // alone and is undone below.
    static locale_t c = newlocale(LC_NUMERIC_MASK, "C", nullptr);
    locale_t previous = c != nullptr ? uselocale(c) : nullptr;
    n = size_t(std::snprintf(buffer, sizeof buffer, "%.20g", value));
    if (previous != nullptr) uselocale(previous);
    // True when there is neither a point nor an exponent: 1e15 prints as sixteen digits and gains
    // ".0", while 1e+20 stays as it is.
    if (std::strspn(buffer, "0123456789-") == n) {
      std::memcpy(buffer + n, ".0", 3);
      n += 2;
    }
  }
  put(buffer, n);
  afterValue();
}

void JsonText::nullValue() {
  separator();
  indent();
  put("null", 4);
  afterValue();
}

void JsonText::node(const omb_json_node_t* tree) {
  if (tree == nullptr) return;
  switch (tree->type) {
    case OMB_JSON_STRING: {
      const char* text = tree->u.string != nullptr ? tree->u.string : "";
      string(text, std::strlen(text));
      break;
    }
    case OMB_JSON_NUMBER:
      // The integer wins when a number carries both forms.
      if (tree->u.number.flags & OMB_JSON_NUMBER_INT_VALID) {
        integer(static_cast<long long>(tree->u.number.i));
      } else {
        number(tree->u.number.d);
      }
      break;
    case OMB_JSON_MAP:
      // The stack holds one state more than there are open containers: with a limit of 2, a third
      // level meets size 3 and is left out.
      if (states_.size() > maxDepth_) {
        tooDeep_ = true;
        break;
      }
      openMap();
      for (size_t i = 0; i < tree->u.object.len; ++i) {
        key(tree->u.object.keys[i] != nullptr ? tree->u.object.keys[i] : "");
        node(tree->u.object.values[i]);
      }
      closeMap();
      break;
    case OMB_JSON_ARRAY:
      if (states_.size() > maxDepth_) {
        tooDeep_ = true;
        break;
      }
      openArray();
      for (size_t i = 0; i < tree->u.array.len; ++i)
        node(tree->u.array.values[i]);
      closeArray();
      break;
    case OMB_JSON_TRUE:
      separator();
      indent();
      put("true", 4);
      afterValue();
      break;
    case OMB_JSON_FALSE:
      separator();
      indent();
      put("false", 5);
      afterValue();
      break;
    default:
      nullValue();
      break;
  }
}

}  // namespace SysMLUtils
