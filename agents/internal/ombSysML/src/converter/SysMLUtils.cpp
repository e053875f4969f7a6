/*
 * Builds, reads and changes the JSON tree of a conversion, whose nodes live either on the heap or
 * in the thread's current NodeArena. newNode chooses the place and marks arena nodes; later
 * changes read that mark through arenaOf, so that a node's texts and arrays come from the same
 * kind of memory as the node. moveInto puts a node into a map or array and takes ownership of it,
 * and the property setters and view builders rest on it. Beside the tree stand identifiers, the
 * sizes of view instances, and the exits for failed requirements and exhausted memory.
 */
#include "SysMLUtils.h"

#include <link.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <random>

#include "uuid_v5.h"

const char* const SYSTEMVIEW_CONTAINER_TOOL = "com.ruvidevi.arbelo.tool.container";
const char* const ARBELO_NAMESCACE_UUID = "1f6d29bf-77c7-5b87-8975-1969aa13e3c0";

namespace SysMLUtils {

namespace {
// Held per thread and used up by its first run, so a hook set on one thread does not run for a
// failure on another.
thread_local void (*failureHook)() = nullptr;

void runFailureHook() {
  void (*hook)() = failureHook;
  failureHook = nullptr;  // a failure inside the hook must not loop
  if (hook != nullptr) hook();
}
}  // namespace

void setFailureHook(void (*hook)()) { failureHook = hook; }

// The hook runs while the process is still whole. Both streams are flushed by hand because abort
// need not do it, and stdout goes first so that earlier output precedes the message.
void failedRequirement(const char* function, const char* file, unsigned line,
                       const char* expression) {
  runFailureHook();
  std::fflush(stdout);
  std::fprintf(stderr, "Assertion failed: (%s), function %s, file %s, line %u.\n", expression,
               function, file, line);
  std::fflush(stderr);
  std::abort();
}

void outOfMemory(const char* file, unsigned line) {
  runFailureHook();
  std::fflush(stdout);
  std::fprintf(stderr, "FATAL ERROR at %s:%u\n", file, line);
  std::fprintf(stderr, "OUT OF MEMORY (malloc returned NULL)\n");
  std::fflush(stderr);
  std::abort();
}

// ---- Arena ----

namespace {

thread_local NodeArena* currentArena = nullptr;

// An arena's nodes are marked in the bytes between the type and the union
// (padding that the library never reads or writes).
constexpr uint32_t kArenaMark = 0x4e4f4445;
// With a four-byte int the mark takes bytes 4 to 7, so the union may begin at 8 at the earliest;
// the assertion below stops the build otherwise.
constexpr size_t kMarkOffset = sizeof(int);
static_assert(offsetof(omb_json_node_t, u) >= kMarkOffset + sizeof(uint32_t),
              "a node has room for the arena's mark between its type and its value");

// Blocks of 2 MB, aligned on 2 MB so that the kernel can back each with one
// huge page: a walk fills some 70 MB of fresh blocks per MB of text, and
// small pages make that a page fault every 4 KB.  Only the first blocks ask
// for huge pages: past a few hundred MB the kernel often has to compact
// memory or bring in never-used memory for each huge page, which was found
// to cost more than the faults it saves (an 8 MB model converted faster with
// small pages, a 4 MB one 20 % faster with huge pages).  A larger request
// gets a block of its own.
constexpr size_t kBlockBytes = size_t(2) << 20;
// Total up to which blocks ask for huge pages: 128 blocks of 2 MB.
constexpr size_t kHugePageBytes = size_t(256) << 20;
// Alignment of the pieces handed out, and also the room kept at a block's start for the link to
// the block before it.
constexpr size_t kAlign = 8;

}  // namespace

// The blocks form a list through their first word, so the link is read before the block is freed.
// All nodes, texts and arrays of the arena end here together; nothing may point at them
// afterwards.
NodeArena::~NodeArena() {
  void* block = blocks_;
  while (block != nullptr) {
    void* next = *static_cast<void**>(block);
    std::free(block);
    block = next;
  }
}

// Hands out the next piece of the current block, without clearing it: newNode zeroes its own.
// Pieces are not given back one by one.
void* NodeArena::allocate(size_t bytes) {
  // Rounds up to a multiple of 8: 13 becomes 16, and 16 stays 16.
  bytes = (bytes + kAlign - 1) & ~(kAlign - 1);
  if (bytes > size_t(end_ - next_)) {
    // Adds the link's room and rounds up to whole 2 MB units, as aligned_alloc wants a multiple of
    // the alignment. A request of 3 MB gets 4 MB.
    const size_t room = (std::max(kBlockBytes, bytes + kAlign) + kBlockBytes - 1) & ~(kBlockBytes - 1);
    auto* block = static_cast<char*>(std::aligned_alloc(kBlockBytes, room));
    if (block == nullptr) outOfMemory(__FILE__, __LINE__);
    // Mere advice to the kernel, so its result is not looked at.
    if (reserved_ + room <= kHugePageBytes) madvise(block, room, MADV_HUGEPAGE);
    reserved_ += room;
    *reinterpret_cast<void**>(block) = blocks_;
    blocks_ = block;
    char* start = block + kAlign;
    char* end = block + room;
    // next_ and end_ stay untouched here, so the space left in the current block still serves
    // later small requests.
    if (room > kBlockBytes) return start;  // a block of its own: the current one goes on
    next_ = start;
    end_ = end;
  }
  void* p = next_;
  next_ += bytes;
  return p;
}

// Scopes nest on a thread: each one remembers the arena before it and puts it back, so they must
// end in the reverse order of their start.
NodeArena::Scope::Scope(NodeArena& arena) : previous_(currentArena) { currentArena = &arena; }

NodeArena::Scope::~Scope() { currentArena = previous_; }

NodeArena* NodeArena::current() { return currentArena; }

// Reads the mark by memcpy because no declared member of the node covers those bytes. Heap nodes
// from newNode hold zeros there, thanks to calloc.
bool inArena(const omb_json_node_t* node) {
  uint32_t mark;
  std::memcpy(&mark, reinterpret_cast<const char*>(node) + kMarkOffset, sizeof mark);
  return mark == kArenaMark;
}

namespace {

// The arena that a change of `node` takes its room from: null for a heap
// node; the current one for a node of an arena.
NodeArena* arenaOf(const omb_json_node_t* node) {
  if (!inArena(node)) return nullptr;
  // The mark does not say which arena a node belongs to. A node must therefore be changed within a
  // scope of its own arena, or its new parts would live only as long as another one.
  NodeArena* arena = currentArena;
  OMBSYSML_REQUIRE(arena != nullptr);
  return arena;
}

// The single place where nodes are made. A fresh node has null pointers and zero lengths, which
// the growing and reading functions take as empty.
omb_json_node_t* newNode(int type) {
  omb_json_node_t* node;
  if (NodeArena* arena = currentArena) {
    node = static_cast<omb_json_node_t*>(arena->allocate(sizeof(omb_json_node_t)));
    // Must come before the mark, which it would otherwise wipe out.
    std::memset(static_cast<void*>(node), 0, sizeof(omb_json_node_t));
    std::memcpy(reinterpret_cast<char*>(node) + kMarkOffset, &kArenaMark, sizeof kArenaMark);
  } else {
    node = static_cast<omb_json_node_t*>(std::calloc(1, sizeof(omb_json_node_t)));
    if (node == nullptr) outOfMemory(__FILE__, __LINE__);
  }
  node->type = type;
  return node;
}

// The read-only memory of the program or library that holds this code.
// String literals live there (every record key and many texts), for as
// long as this code can run, and never change.
struct ReadOnlyRanges {
  // Segments beyond this number are not recorded; texts in them are simply copied like others.
  static constexpr int kMax = 4;
  uintptr_t begin[kMax] = {};
  uintptr_t end[kMax] = {};
  int count = 0;
};

int findReadOnlyRanges(dl_phdr_info* info, size_t, void* data);

const ReadOnlyRanges& readOnlyRanges() {
  // The search runs once, at the first call; the language makes other threads wait for a static
  // that is being initialised.
  static const ReadOnlyRanges ranges = [] {
    ReadOnlyRanges found;
    dl_iterate_phdr(findReadOnlyRanges, &found);
    return found;
  }();
  return ranges;
}

int findReadOnlyRanges(dl_phdr_info* info, size_t, void* data) {
  // The address of a function in this code tells which loaded program or library is ours.
  const auto here = reinterpret_cast<uintptr_t>(&readOnlyRanges);
  bool ours = false;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    const uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
    if (segment.p_type == PT_LOAD && here >= begin && here < begin + segment.p_memsz) ours = true;
  }
  // Zero makes dl_iterate_phdr go on to the next object; the 1 at the end stops it once ours is
  // found.
  if (!ours) return 0;
  auto* ranges = static_cast<ReadOnlyRanges*>(data);
  for (int i = 0; i < info->dlpi_phnum && ranges->count < ReadOnlyRanges::kMax; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    // Takes loaded segments without write permission, so code counts as well as constants.
    if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W) != 0) continue;
    ranges->begin[ranges->count] = info->dlpi_addr + segment.p_vaddr;
    ranges->end[ranges->count] = info->dlpi_addr + segment.p_vaddr + segment.p_memsz;
    ++ranges->count;
  }
  return 1;
}

// False for heap, stack and writable data, and for literals of other libraries, which might be
// unloaded earlier.
bool isReadOnlyText(const char* text) {
  const ReadOnlyRanges& ranges = readOnlyRanges();
  const auto at = reinterpret_cast<uintptr_t>(text);
  for (int i = 0; i < ranges.count; ++i)
    if (at >= ranges.begin[i] && at < ranges.end[i]) return true;
  return false;
}

// A text for a node: a copy on the heap, or in the arena.  An arena node
// takes a literal of this code as it is: arena texts are never freed one by
// one nor changed in place, so a literal serves as well as a copy, costs no
// room, and keeps record keys in a few cache lines for member lookups.
char* copyText(const char* text, size_t length, NodeArena* arena) {
  // text[length] is read below, so a caller must pass a text that ends with a zero byte at that
  // place or later; the callers here pass strlen.
  char* copy;
  if (arena != nullptr) {
    // The text can be shared only if it ends exactly at `length`, since the node stores no length
    // of its own.
    if (text[length] == '\0' && isReadOnlyText(text)) return const_cast<char*>(text);
    copy = static_cast<char*>(arena->allocate(length + 1));
  } else {
    copy = static_cast<char*>(std::malloc(length + 1));
    if (copy == nullptr) outOfMemory(__FILE__, __LINE__);
  }
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}

// An array of an arena keeps its capacity in the word before its first
// element.
void** arenaArray(NodeArena* arena, size_t capacity) {
  // One extra word holds the capacity: 8 pointers of 8 bytes take 72 bytes, and the caller gets
  // the address after the first word.
  auto** block = static_cast<void**>(arena->allocate((capacity + 1) * sizeof(void*)));
  block[0] = reinterpret_cast<void*>(capacity);
  return block + 1;
}

// Holds for arrays from arenaArray alone; before a heap array there is no such word.
size_t arenaCapacity(void* array) {
  return reinterpret_cast<size_t>(static_cast<void**>(array)[-1]);
}

// The member found by omb_json_node_find on a one-key path (the first of
// that key), looked up here for maps: the records are searched by key at
// every step of the walk.
omb_json_node_t* findKey(const omb_json_node_t* map, const char* key) {
  // Other types are left to the library's own lookup.
  if (map->type != OMB_JSON_MAP) {
    const char* path[] = {key, nullptr};
    return omb_json_node_find(map, path);
  }
  // Comparing the first character spares a strcmp for keys that differ there. An empty key works
  // too: its first character is the ending zero.
  const char first = key[0];
  const size_t len = map->u.object.len;
  const char* const* keys = map->u.object.keys;
  for (size_t i = 0; i < len; ++i) {
    const char* existing = keys[i];
    if (existing != nullptr && existing[0] == first && std::strcmp(existing, key) == 0)
      return map->u.object.values[i];
  }
  return nullptr;
}

}  // namespace

// ---- Typed nodes ----

omb_json_node_t* jsonMapNode() { return newNode(OMB_JSON_MAP); }

omb_json_node_t* jsonArrayNode() { return newNode(OMB_JSON_ARRAY); }

omb_json_node_t* jsonIntNode(int value) {
  omb_json_node_t* node = newNode(OMB_JSON_NUMBER);
  // Only the integer form is set and flagged; the other members of the number stay zero from
  // newNode.
  node->u.number.i = value;
  node->u.number.flags = OMB_JSON_NUMBER_INT_VALID;
  return node;
}

omb_json_node_t* jsonDoubleNode(double value) {
  omb_json_node_t* node = newNode(OMB_JSON_NUMBER);
  node->u.number.d = value;
  node->u.number.flags = OMB_JSON_NUMBER_DOUBLE_VALID;
  return node;
}

omb_json_node_t* jsonStringNode(const char* value) {
  OMBSYSML_REQUIRE(value);
  omb_json_node_t* node = newNode(OMB_JSON_STRING);
  // Uses the same arena that newNode has just used, so node and text live equally long.
  node->u.string = copyText(value, std::strlen(value), currentArena);
  return node;
}

// Passes a C string, so a text with a zero byte inside ends there.
omb_json_node_t* jsonStringNode(const std::string& value) { return jsonStringNode(value.c_str()); }

omb_json_node_t* jsonBoolNode(bool value) {
  return newNode(value ? OMB_JSON_TRUE : OMB_JSON_FALSE);
}

bool jsonNodeIsMap(const omb_json_node_t* node) {
  OMBSYSML_REQUIRE(node);
  return node->type == OMB_JSON_MAP;
}

bool jsonNodeIsArray(const omb_json_node_t* node) {
  OMBSYSML_REQUIRE(node);
  return node->type == OMB_JSON_ARRAY;
}

bool jsonNodeIsString(const omb_json_node_t* node) {
  OMBSYSML_REQUIRE(node);
  return node->type == OMB_JSON_STRING;
}

// Asks the library rather than comparing types, because integers and doubles share one node type.
bool jsonNodeIsInt(const omb_json_node_t* node) {
  OMBSYSML_REQUIRE(node);
  return omb_json_node_is_integer(node);
}

bool jsonNodeIsDouble(const omb_json_node_t* node) {
  OMBSYSML_REQUIRE(node);
  return omb_json_node_is_double(node);
}

bool jsonNodeIsBool(const omb_json_node_t* node) {
  OMBSYSML_REQUIRE(node);
  return node->type == OMB_JSON_TRUE || node->type == OMB_JSON_FALSE;
}

size_t jsonArrayNode_count(const omb_json_node_t* node) {
  OMBSYSML_REQUIRE(node);
  OMBSYSML_REQUIRE(jsonNodeIsArray(node));
  return node->u.array.len;
}

// Counts the maps and arrays on the deepest path: a map holding an array of numbers gives 2, a
// lone number 0. A stack of its own replaces recursion, so a very deep tree does not use up the
// call stack.
size_t jsonNesting(const omb_json_node_t* root) {
  if (root == nullptr) return 0;
  size_t deepest = 0;
  std::vector<std::pair<const omb_json_node_t*, size_t>> stack{{root, 0}};
  while (!stack.empty()) {
    // Copies the entry, because the pop and the pushes below would leave a reference dangling.
    auto [node, above] = stack.back();
    stack.pop_back();
    if (node == nullptr) continue;
    if (node->type == OMB_JSON_MAP) {
      deepest = std::max(deepest, above + 1);
      for (size_t i = 0; i < node->u.object.len; ++i)
        stack.push_back({node->u.object.values[i], above + 1});
    } else if (node->type == OMB_JSON_ARRAY) {
      deepest = std::max(deepest, above + 1);
      for (size_t i = 0; i < node->u.array.len; ++i)
        stack.push_back({node->u.array.values[i], above + 1});
    }
  }
  return deepest;
}

omb_json_node_t* jsonArrayNode_first(const omb_json_node_t* node) {
  OMBSYSML_REQUIRE(node);
  OMBSYSML_REQUIRE(jsonNodeIsArray(node));
  // An empty array has no first element and ends the process here; callers check the count
  // beforehand if it may be empty.
  OMBSYSML_REQUIRE(node->u.array.len > 0);
  return node->u.array.values[0];
}

omb_json_node_t* jsonArrayNode_last(const omb_json_node_t* node) {
  OMBSYSML_REQUIRE(node);
  OMBSYSML_REQUIRE(jsonNodeIsArray(node));
  OMBSYSML_REQUIRE(node->u.array.len > 0);
  return node->u.array.values[node->u.array.len - 1];
}

int jsonIntNode_value(const omb_json_node_t* node) {
  OMBSYSML_REQUIRE(node);
  OMBSYSML_REQUIRE(jsonNodeIsInt(node));
  // Keeps the low 32 bits: -1 stays -1, while 4294967297 reads as 1.
  return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(node->u.number.i)));
}

void jsonIntNode_setValue(omb_json_node_t* node, int value) {
  OMBSYSML_REQUIRE(node);
  OMBSYSML_REQUIRE(jsonNodeIsInt(node));
  node->u.number.i = value;
}

double jsonDoubleNode_value(const omb_json_node_t* node) {
  OMBSYSML_REQUIRE(node);
  OMBSYSML_REQUIRE(jsonNodeIsDouble(node));
  return node->u.number.d;
}

void jsonDoubleNode_setValue(omb_json_node_t* node, double value) {
  OMBSYSML_REQUIRE(node);
  OMBSYSML_REQUIRE(jsonNodeIsDouble(node));
  node->u.number.d = value;
}

// A string node without a text reads as empty. The pointer belongs to the node and must not be
// freed, nor used after the node's text is replaced or the node is destroyed.
const char* jsonStringNode_value(const omb_json_node_t* node) {
  OMBSYSML_REQUIRE(node);
  OMBSYSML_REQUIRE(jsonNodeIsString(node));
  return node->u.string != nullptr ? node->u.string : "";
}

std::string jsonStringNode_valueAsStdString(const omb_json_node_t* node) {
  return jsonStringNode_value(node);
}

void jsonStringNode_setValue(omb_json_node_t* node, const char* value) {
  OMBSYSML_REQUIRE(node);
  OMBSYSML_REQUIRE(jsonNodeIsString(node));
  OMBSYSML_REQUIRE(value);
  NodeArena* arena = arenaOf(node);
  // The copy is made before the old text is freed, so `value` may point into the node's own text.
  char* copy = copyText(value, std::strlen(value), arena);
  // An arena node's old text is just left behind: it may be a literal, and free must not see it.
  if (arena == nullptr) std::free(node->u.string);
  node->u.string = copy;
}

void jsonStringNode_setValue(omb_json_node_t* node, const std::string& value) {
  jsonStringNode_setValue(node, value.c_str());
}

bool jsonBoolNode_value(const omb_json_node_t* node) {
  OMBSYSML_REQUIRE(node);
  OMBSYSML_REQUIRE(jsonNodeIsBool(node));
  return node->type == OMB_JSON_TRUE;
}

// A member that exists is changed in place and keeps its position; it must already be an integer,
// or jsonIntNode_setValue ends the process. A missing one is added at the end of the map.
void jsonNode_addOrUpdateIntPropertyValue(omb_json_node_t* node, const char* propertyName,
                                          int value) {
  OMBSYSML_REQUIRE(node);
  OMBSYSML_REQUIRE(propertyName);
  OMBSYSML_REQUIRE(jsonNodeIsMap(node));
  if (omb_json_node_t* found = findKey(node, propertyName)) {
    jsonIntNode_setValue(found, value);
    return;
  }
  omb_json_node_t* fresh = jsonIntNode(value);
  moveInto(node, propertyName, &fresh);
}

// Works as the integer form does, but an existing member must be a double. That is why coordinates
// are first stored as 0.0.
void jsonNode_addOrUpdateDoublePropertyValue(omb_json_node_t* node, const char* propertyName,
                                             double value) {
  OMBSYSML_REQUIRE(node);
  OMBSYSML_REQUIRE(propertyName);
  OMBSYSML_REQUIRE(jsonNodeIsMap(node));
  if (omb_json_node_t* found = findKey(node, propertyName)) {
    jsonDoubleNode_setValue(found, value);
    return;
  }
  omb_json_node_t* fresh = jsonDoubleNode(value);
  moveInto(node, propertyName, &fresh);
}

// An existing member must be a string, and a null value fails in either branch.
void jsonNode_addOrUpdateStringPropertyValue(omb_json_node_t* node, const char* propertyName,
                                             const char* value) {
  OMBSYSML_REQUIRE(node);
  OMBSYSML_REQUIRE(propertyName);
  OMBSYSML_REQUIRE(jsonNodeIsMap(node));
  if (omb_json_node_t* found = findKey(node, propertyName)) {
    jsonStringNode_setValue(found, value);
    return;
  }
  omb_json_node_t* fresh = jsonStringNode(value);
  moveInto(node, propertyName, &fresh);
}

void jsonNode_addOrUpdateStringPropertyValue(omb_json_node_t* node, const char* propertyName,
                                             const std::string& value) {
  jsonNode_addOrUpdateStringPropertyValue(node, propertyName, value.c_str());
}

// ---- Identifiers and texts ----

namespace {

// Random bytes from the kernel, fetched a page at a time (one system call
// per 256 identifiers instead of one per identifier).
void randomBytes(unsigned char* out, size_t n) {
  thread_local unsigned char pool[4096];
  // Unused bytes stand at the end of the pool. A new thread starts at zero and fills its own pool
  // on first use, so the threads need no lock here.
  thread_local size_t left = 0;
  while (n > 0) {
    if (left == 0) {
      size_t got = 0;
      while (got < sizeof pool) {
        // The call may deliver less than asked or be interrupted by a signal; the loop asks again
        // for what is still lacking.
        const ssize_t r = getrandom(pool + got, sizeof pool - got, 0);
        if (r > 0) {
          got += size_t(r);
        } else if (r < 0 && errno != EINTR) {
          // No kernel randomness: the library's own generator, seeded once.
          static std::mt19937_64 fallback{std::random_device{}()};
          for (; got < sizeof pool; ++got)
            pool[got] = static_cast<unsigned char>(fallback());
        }
      }
      left = sizeof pool;
    }
    const size_t take = std::min(n, left);
    // With 4080 bytes left the copy starts at offset 16. A request larger than what is left takes
    // the rest and goes round again for a new pool.
    std::memcpy(out, pool + sizeof pool - left, take);
    // What was handed out is not kept.
    std::memset(pool + sizeof pool - left, 0, take);
    left -= take;
    out += take;
    n -= take;
  }
}

}  // namespace

// A random UUID: the standard fixes six of its 128 bits and the other 122 stay random.
std::string generateUuid() {
  unsigned char bytes[16];
  randomBytes(bytes, sizeof bytes);
  // The upper half of this byte holds the version, 4: AB becomes 4B.
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
  // The two top bits hold the variant, binary 10: FF becomes BF.
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
  return uuid_to_string(bytes);
}

// The same prefix and name give the same identifier on every run, so a change to how they are
// joined changes the identifiers. Prefix "A" and name "b" are hashed as "A::b"; an empty prefix
// leaves just "b".
std::string generateUuidV5(const std::string& prefix, const std::string& name) {
  // The namespace is read once (a constant of the converter).
  static const struct Namespace {
    unsigned char bytes[16];
    // A namespace that cannot be parsed ends the process at the first identifier.
    Namespace() { OMBSYSML_REQUIRE(parse_uuid(ARBELO_NAMESCACE_UUID, bytes)); }
  } kNamespace;
  return uuid_v5(kNamespace.bytes, prefix.empty() ? name : prefix + "::" + name);
}

std::string generateUuidV5(const std::string& scheme, const std::string& prefix,
                           const std::string& name) {
  if (scheme.empty()) return generateUuidV5(prefix, name);
  return generateUuidV5(scheme + "://" + prefix, name);
}

std::string escapeJSON(const std::string& text) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Made unsigned because a plain char may be negative for bytes from 0x80 up, which would then
    // pass for control characters. Such bytes are copied unchanged, with no UTF-8 check.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\r':
        out += "\\r";
        break;
      case '/':
        break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out.push_back(kDigits[c >> 4]);
          out.push_back(kDigits[c & 0x0F]);
        } else {
          out.push_back(ch);
        }
    }
  }
  return out;
}

// 'a b' in single quotes gives a b. A text without both quotes gives an empty string, not the text
// itself, and a lone quote does too, as it cannot open and close at once.
std::string processQuotedString(const std::string& text) {
  OMBSYSML_REQUIRE(!text.empty());
  if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'')
    return text.substr(1, text.size() - 2);
  return std::string();
}

void stdCoutTabs(size_t depth) {
  for (size_t i = 0; i < depth; ++i)
    std::cout << '\t';
}

// ---- System view ----

omb_json_node_t* createSystemView(std::string name) {
  // Maps append new members, so the order of the calls is the order in the written text.
  omb_json_node_t* view = jsonMapNode();
  jsonNode_addOrUpdateStringPropertyValue(view, "type", "view");
  jsonNode_addOrUpdateStringPropertyValue(view, "name", name);
  omb_json_node_t* children = jsonArrayNode();
  // The view owns the array from here on and the local pointer is null.
  moveInto(view, "children", &children);
  return view;
}

// Makes an instance that refers to its class by uuid. The caller owns the result; it has no name,
// color, width or height yet.
omb_json_node_t* createClassInstance(const omb_json_node_t* associatedClass) {
  OMBSYSML_REQUIRE(associatedClass);
  omb_json_node_t* classUUID = findKey(associatedClass, "uuid");
  OMBSYSML_REQUIRE(classUUID);
  omb_json_node_t* instance = jsonMapNode();
  jsonNode_addOrUpdateStringPropertyValue(instance, "uuid", generateUuid());
  // A node can stand in one place only, so the instance gets a copy and the class keeps its own
  // uuid.
  omb_json_node_t* classCopy = copyNode(classUUID);
  moveInto(instance, "class", &classCopy);
  // Stored as doubles, so that a later position set as a double passes the type check.
  jsonNode_addOrUpdateDoublePropertyValue(instance, "x", 0.0);
  jsonNode_addOrUpdateDoublePropertyValue(instance, "y", 0.0);
  omb_json_node_t* definition = jsonMapNode();
  moveInto(instance, "sysmlDefinition", &definition);
  omb_json_node_t* children = jsonArrayNode();
  moveInto(instance, "children", &children);
  return instance;
}

omb_json_node_t* createContainerInstance() {
  omb_json_node_t* container = jsonMapNode();
  jsonNode_addOrUpdateStringPropertyValue(container, "uuid", generateUuid());
  jsonNode_addOrUpdateStringPropertyValue(container, "tool", SYSTEMVIEW_CONTAINER_TOOL);
  return container;
}

// A container keeps its color inside "data", while a class instance has it as a direct member.
omb_json_node_t* createContainerInstance(const std::string& name, ArbeloColors color) {
  omb_json_node_t* container = createContainerInstance();
  jsonNode_addOrUpdateStringPropertyValue(container, "name", name);
  omb_json_node_t* data = jsonMapNode();
  jsonNode_addOrUpdateIntPropertyValue(data, "color", colorValue(color));
  moveInto(container, "data", &data);
  return container;
}

omb_json_node_t* createOtherLink(const std::string& source, const std::string& sourceIOName,
                                 bool sourceIsInput, const std::string& destination,
                                 const std::string& destinationIOName, bool destinationIsInput) {
  // Builds the record for one end of the link; both ends have the same form and differ in name and
  // direction.
  auto io = [](const std::string& name, bool isInput) {
    omb_json_node_t* map = jsonMapNode();
    jsonNode_addOrUpdateStringPropertyValue(map, "name", name);
    jsonNode_addOrUpdateStringPropertyValue(map, "type", isInput ? "INPUT" : "OUTPUT");
    return map;
  };
  omb_json_node_t* link = jsonMapNode();
  jsonNode_addOrUpdateStringPropertyValue(link, "source", source);
  omb_json_node_t* sourceIO = io(sourceIOName, sourceIsInput);
  moveInto(link, "sourceIO", &sourceIO);
  jsonNode_addOrUpdateStringPropertyValue(link, "destination", destination);
  omb_json_node_t* destinationIO = io(destinationIOName, destinationIsInput);
  moveInto(link, "destinationIO", &destinationIO);
  return link;
}

// The presence of the member decides, whatever its value.
bool systemViewInstance_isClassInstance(const omb_json_node_t* instanceNode) {
  OMBSYSML_REQUIRE(instanceNode);
  OMBSYSML_REQUIRE(jsonNodeIsMap(instanceNode));
  return findKey(instanceNode, "class") != nullptr;
}

bool systemViewInstance_isContainerInstance(const omb_json_node_t* instanceNode) {
  OMBSYSML_REQUIRE(instanceNode);
  OMBSYSML_REQUIRE(jsonNodeIsMap(instanceNode));
  const omb_json_node_t* node = findKey(instanceNode, "tool");
  // No tool, or a tool with another name, means that it is no container; a tool that is not a
  // string ends the process.
  if (node == nullptr) return false;
  OMBSYSML_REQUIRE(jsonNodeIsString(node));
  return std::strcmp(jsonStringNode_value(node), SYSTEMVIEW_CONTAINER_TOOL) == 0;
}

namespace {

// A missing member gives an empty string, but one of another type ends the process. stringMember
// is the lenient counterpart.
std::string textMember(const omb_json_node_t* instanceNode, const char* key) {
  OMBSYSML_REQUIRE(instanceNode);
  OMBSYSML_REQUIRE(jsonNodeIsMap(instanceNode));
  const omb_json_node_t* node = findKey(instanceNode, key);
  if (node == nullptr) return std::string();
  OMBSYSML_REQUIRE(jsonNodeIsString(node));
  return jsonStringNode_valueAsStdString(node);
}

}  // namespace

std::string systemViewInstance_uuidAsStdString(const omb_json_node_t* instanceNode) {
  return textMember(instanceNode, "uuid");
}

std::string systemViewInstance_nameAsStdString(const omb_json_node_t* instanceNode) {
  return textMember(instanceNode, "name");
}

// The member holds the uuid text that createClassInstance copied from the class, not the class
// itself.
std::string systemViewInstance_classUuidAsStdString(const omb_json_node_t* instanceNode) {
  return textMember(instanceNode, "class");
}

std::pair<double, double> systemViewInstance_size(const omb_json_node_t* instanceNode) {
  OMBSYSML_REQUIRE(instanceNode);
  OMBSYSML_REQUIRE(jsonNodeIsMap(instanceNode));
  const omb_json_node_t* widthNode = findKey(instanceNode, "width");
  const omb_json_node_t* heightNode = findKey(instanceNode, "height");
  // Both sizes must have been set as doubles before this call; a new instance from
  // createClassInstance has neither.
  OMBSYSML_REQUIRE(widthNode);
  OMBSYSML_REQUIRE(heightNode);
  return {jsonDoubleNode_value(widthNode), jsonDoubleNode_value(heightNode)};
}

void classInstance_setName(omb_json_node_t* instance, const std::string& name) {
  OMBSYSML_REQUIRE(instance);
  OMBSYSML_REQUIRE(systemViewInstance_isClassInstance(instance));
  jsonNode_addOrUpdateStringPropertyValue(instance, "name", name);
}

void classInstance_setColor(omb_json_node_t* instance, ArbeloColors color) {
  OMBSYSML_REQUIRE(instance);
  OMBSYSML_REQUIRE(systemViewInstance_isClassInstance(instance));
  jsonNode_addOrUpdateIntPropertyValue(instance, "color", colorValue(color));
}

void containerInstance_setName(omb_json_node_t* instance, const std::string& name) {
  OMBSYSML_REQUIRE(instance);
  OMBSYSML_REQUIRE(systemViewInstance_isContainerInstance(instance));
  jsonNode_addOrUpdateStringPropertyValue(instance, "name", name);
}

void containerInstance_setColor(omb_json_node_t* instance, ArbeloColors color) {
  OMBSYSML_REQUIRE(instance);
  OMBSYSML_REQUIRE(systemViewInstance_isContainerInstance(instance));
  // A container made without a name and color has no "data" yet, so it is made on demand below.
  if (omb_json_node_t* data = findKey(instance, "data")) {
    jsonNode_addOrUpdateIntPropertyValue(data, "color", colorValue(color));
    return;
  }
  omb_json_node_t* data = jsonMapNode();
  // Filled before it is moved, since moveInto sets this pointer to null.
  jsonNode_addOrUpdateIntPropertyValue(data, "color", colorValue(color));
  moveInto(instance, "data", &data);
}

// Margins around the nested instances: 5 left, right and bottom; at the top
// 62 for a class instance (its title and IO rows start there) and 5 for a
// container.  A viewport is twice the inner area.
namespace {
constexpr double kSide = 5;
constexpr double kClassTop = 62;
constexpr double kContainerTop = 5;
constexpr double kClassWidth = 250;
constexpr double kClassHeight = 100;
constexpr double kContainerWidth = 200;
constexpr double kContainerHeight = 100;
constexpr double kRowHeight = 22;
constexpr double kRowsBase = 78;

double classHeightFromIOs(size_t n) {
  // One row gives 22 + 78 = 100, just the minimum, and two rows give 122, so the minimum matters
  // for an instance without rows.
  return std::max(kRowHeight * double(n) + kRowsBase, kClassHeight);
}
}  // namespace

double systemView_spacing() { return 50; }

std::pair<double, double> systemViewClassInstance_minimumSizeFromIOs(size_t n) {
  return {kClassWidth, classHeightFromIOs(n)};
}

double systemViewClassInstance_instancesY0FromIOs(size_t n) {
  if (n == 0) return 0;
  // Half the viewport scale is undone here: two rows make a height of 122, less 62 and 5 leaves
  // 55, so nested instances start at 110. One row gives 66.
  return 2 * (classHeightFromIOs(n) - kClassTop - kSide);
}

std::pair<double, double> systemViewClassInstance_sizeFromViewport(
    std::pair<double, double> viewport) {
  // A viewport of 600 by 400 gives 310 by 267: 300 plus two sides, and 200 plus 62 and 5. A
  // viewport of 100 by 20 would give 60 by 77 and is raised to 250 by 100.
  return {std::max(0.5 * viewport.first + 2 * kSide, kClassWidth),
          std::max(0.5 * viewport.second + kClassTop + kSide, kClassHeight)};
}

std::pair<double, double> systemViewClassInstance_viewportFromSize(std::pair<double, double> size) {
  // Undoes the size calculation where no minimum applied: 310 by 267 gives 600 by 400 again. A
  // size smaller than its margins gives 0, not a negative area.
  return {2 * std::max(size.first - kSide - kSide, 0.0),
          2 * std::max(size.second - kClassTop - kSide, 0.0)};
}

std::pair<double, double> systemViewContainerInstance_minimumSize() {
  return {kContainerWidth, kContainerHeight};
}

double systemViewContainerInstance_instancesY0() { return 40; }

std::pair<double, double> systemViewContainerInstance_sizeFromViewport(
    std::pair<double, double> viewport) {
  // The same 600 by 400 gives 310 by 210 here, as the top margin is 5 instead of 62.
  return {std::max(0.5 * viewport.first + 2 * kSide, kContainerWidth),
          std::max(0.5 * viewport.second + kContainerTop + kSide, kContainerHeight)};
}

std::pair<double, double> systemViewContainerInstance_viewportFromSize(
    std::pair<double, double> size) {
  // Must use the same margins as the function above, or a container would change size on each
  // round trip.
  return {2 * std::max(size.first - kSide - kSide, 0.0),
          2 * std::max(size.second - kContainerTop - kSide, 0.0)};
}

// ---- Conveniences ----

omb_json_node_t* member(const omb_json_node_t* map, const char* key) {
  OMBSYSML_REQUIRE(map);
  // A node of another type simply has no members, so callers need not check the type; a null map
  // is still refused.
  if (map->type != OMB_JSON_MAP) return nullptr;
  return findKey(map, key);
}

// Follows one key per level and gives null as soon as a step is missing or is not a map. An empty
// path gives the starting node back.
omb_json_node_t* memberAt(const omb_json_node_t* map, std::initializer_list<const char*> path) {
  const omb_json_node_t* node = map;
  for (const char* key : path) {
    // Needed because member refuses null.
    if (node == nullptr) return nullptr;
    node = member(node, key);
  }
  return const_cast<omb_json_node_t*>(node);
}

namespace {

// An array of `len` pointers with room for one more: grown by doubling
// (the allocator says how much room a heap block has, whoever allocated it;
// the library's own functions keep working on it, blocks being plain heap).
void* grow(void* array, size_t len, NodeArena* arena) {
  // The result may be a different array, so a caller must store it back. In an arena the old array
  // is left where it is until the arena ends.
  if (arena != nullptr) {
    if (array != nullptr && arenaCapacity(array) > len) return array;
    // A full array of 8 grows to 17 entries. The doubling keeps the number of copies small while
    // members are added one at a time.
    void** grown = arenaArray(arena, std::max<size_t>(8, 2 * len + 1));
    // The array may still be null when it has no entries, and memcpy must not be given null.
    if (len != 0) std::memcpy(grown, array, len * sizeof(void*));
    return grown;
  }
  const size_t need = (len + 1) * sizeof(void*);
  // Heap arrays carry no capacity of their own, so the allocator is asked. An array without enough
  // room is moved by realloc: none becomes room for 8 pointers, 8 become 17.
  if (array != nullptr && malloc_usable_size(array) >= need) return array;
  // Eight at first: a record has about that many members.
  void* grown = std::realloc(array, std::max<size_t>(7, 2 * len) * sizeof(void*) + sizeof(void*));
  if (grown == nullptr) outOfMemory(__FILE__, __LINE__);
  return grown;
}

// Room for exactly `len` pointers (at least one).
void* exactArray(size_t len, NodeArena* arena) {
  // At least one entry, so that even an empty map or array gets a real block.
  if (arena != nullptr) return arenaArray(arena, std::max<size_t>(1, len));
  void* array = std::calloc(std::max<size_t>(1, len), sizeof(void*));
  if (array == nullptr) outOfMemory(__FILE__, __LINE__);
  return array;
}

}  // namespace

void destroyNode(omb_json_node_t** node) {
  OMBSYSML_REQUIRE(node);
  // Arena nodes are left to their arena, since they did not come from malloc. In both cases the
  // caller's pointer ends up null, and a null node is accepted.
  if (*node != nullptr && !inArena(*node)) omb_json_node_destroy(node);
  *node = nullptr;
}

// Copies the whole tree into the current arena, or onto the heap if there is none, wherever the
// source lives. This is the way to bring a node across, as moveInto refuses to mix the two. It
// recurses once per level of nesting.
omb_json_node_t* copyNode(const omb_json_node_t* node) {
  OMBSYSML_REQUIRE(node);
  NodeArena* const arena = currentArena;
  omb_json_node_t* copy = newNode(node->type);
  switch (node->type) {
    case OMB_JSON_STRING:
      if (node->u.string != nullptr)
        copy->u.string = copyText(node->u.string, std::strlen(node->u.string), arena);
      break;
    case OMB_JSON_NUMBER:
      // This takes over the pointer to the number's text as well; the next step replaces it with a
      // copy, as two heap nodes would otherwise free the same text.
      copy->u.number = node->u.number;
      if (node->u.number.r != nullptr)
        copy->u.number.r = copyText(node->u.number.r, std::strlen(node->u.number.r), arena);
      break;
    case OMB_JSON_MAP: {
      const size_t len = node->u.object.len;
      auto** keys = static_cast<const char**>(exactArray(len, arena));
      auto** values = static_cast<omb_json_node_t**>(exactArray(len, arena));
      for (size_t i = 0; i < len; ++i) {
        const char* key = node->u.object.keys[i];
        // Null keys and null values stay null in their places, so keys and values still match by
        // index.
        keys[i] = key != nullptr ? copyText(key, std::strlen(key), arena) : nullptr;
        const omb_json_node_t* value = node->u.object.values[i];
        values[i] = value != nullptr ? copyNode(value) : nullptr;
      }
      copy->u.object.keys = keys;
      copy->u.object.values = values;
      copy->u.object.len = len;
      break;
    }
    case OMB_JSON_ARRAY: {
      const size_t len = node->u.array.len;
      auto** values = static_cast<omb_json_node_t**>(exactArray(len, arena));
      for (size_t i = 0; i < len; ++i) {
        const omb_json_node_t* value = node->u.array.values[i];
        values[i] = value != nullptr ? copyNode(value) : nullptr;
      }
      copy->u.array.values = values;
      copy->u.array.len = len;
      break;
    }
    // True, false and null consist of their type alone, which newNode has set.
    default:
      break;
  }
  return copy;
}

// Takes over *node and sets it to null, so the caller can neither free nor place it twice through
// that pointer. In a map, a key that exists has its value replaced; otherwise the member goes to
// the end. For an array the key is ignored.
void moveInto(omb_json_node_t* parent, const char* key, omb_json_node_t** node) {
  OMBSYSML_REQUIRE(parent);
  OMBSYSML_REQUIRE(node && *node);
  OMBSYSML_REQUIRE(jsonNodeIsArray(parent) || key != nullptr);
  OMBSYSML_REQUIRE(jsonNodeIsArray(parent) || jsonNodeIsMap(parent));
  // The node itself goes in (what omb_json_node_insert2 gives, without its
  // deep copy): the tree owns it from now on.
  NodeArena* const arena = arenaOf(parent);
  // A tree must be all heap or all arena: destroying an arena tree would skip a heap node inside
  // it, and a heap tree could outlive the arena of a node inside it.
  OMBSYSML_REQUIRE(inArena(*node) == (arena != nullptr));
  if (parent->type == OMB_JSON_MAP) {
    const size_t len = parent->u.object.len;
    for (size_t i = 0; i < len; ++i) {
      const char* existing = parent->u.object.keys[i];
      if (existing != nullptr && existing[0] == key[0] && std::strcmp(existing, key) == 0) {
        // Putting the same node back under its key must not destroy it. Any other old value is
        // released before it is overwritten, and the member keeps its position.
        if (parent->u.object.values[i] != *node) destroyNode(&parent->u.object.values[i]);
        parent->u.object.values[i] = *node;
        *node = nullptr;
        return;
      }
    }
    auto** keys =
        static_cast<const char**>(grow(const_cast<char**>(parent->u.object.keys), len, arena));
    // Stored at once, because realloc may already have released the old array that the parent
    // pointed to.
    parent->u.object.keys = keys;
    auto** values = static_cast<omb_json_node_t**>(grow(parent->u.object.values, len, arena));
    parent->u.object.values = values;
    // The map gets its own key text, so the caller's key need not outlive the call; in an arena a
    // literal is shared instead.
    keys[len] = copyText(key, std::strlen(key), arena);
    values[len] = *node;
    // The length is raised last, when both arrays have room and the new entry is filled.
    parent->u.object.len = len + 1;
  } else {
    const size_t len = parent->u.array.len;
    auto** values = static_cast<omb_json_node_t**>(grow(parent->u.array.values, len, arena));
    parent->u.array.values = values;
    values[len] = *node;
    parent->u.array.len = len + 1;
  }
  *node = nullptr;
}

namespace {

// Gives the map or array under a key and makes an empty one if it is missing, so callers can fill
// nested records without looking first.
omb_json_node_t* containerMember(omb_json_node_t* map, const char* key, bool array) {
  OMBSYSML_REQUIRE(map);
  OMBSYSML_REQUIRE(jsonNodeIsMap(map));
  if (omb_json_node_t* found = findKey(map, key)) {
    // A member of the other kind is not replaced; it ends the process.
    OMBSYSML_REQUIRE(array ? jsonNodeIsArray(found) : jsonNodeIsMap(found));
    return found;
  }
  omb_json_node_t* fresh = array ? jsonArrayNode() : jsonMapNode();
  // moveInto clears `fresh` but places the node itself without copying it, so this second pointer
  // stays valid.
  omb_json_node_t* placed = fresh;
  moveInto(map, key, &fresh);
  return placed;
}

}  // namespace

omb_json_node_t* mapMember(omb_json_node_t* map, const char* key) {
  return containerMember(map, key, false);
}

omb_json_node_t* arrayMember(omb_json_node_t* map, const char* key) {
  return containerMember(map, key, true);
}

void setSysmlType(omb_json_node_t* record, const char* type) {
  // A missing record is passed over quietly.
  if (record == nullptr) return;
  omb_json_node_t* text = jsonStringNode(type);
  // Makes the definition if the record lacks one, and replaces a type that was set before.
  moveInto(mapMember(record, "sysmlDefinition"), "sysmlType", &text);
}

// Missing members and members of another type both give an empty string, so the caller cannot tell
// them from an empty text.
std::string stringMember(const omb_json_node_t* map, const char* key) {
  const omb_json_node_t* node = member(map, key);
  if (node == nullptr || node->type != OMB_JSON_STRING) return std::string();
  return jsonStringNode_valueAsStdString(node);
}

// Looks at the node's own text without copying it. The view must not be used after that text is
// replaced or the node or its arena is gone.
std::string_view stringMemberView(const omb_json_node_t* map, const char* key) {
  const omb_json_node_t* node = member(map, key);
  // The last test matters because a string_view must not be built from a null pointer.
  if (node == nullptr || node->type != OMB_JSON_STRING || node->u.string == nullptr) return {};
  return node->u.string;
}

}  // namespace SysMLUtils
