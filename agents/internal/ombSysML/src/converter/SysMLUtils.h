// Stateless helpers of the SysML converter: typed JSON nodes of the agent
// library's tree, identifiers and texts, and the system-view builders with
// their size rules.
//
// Every node returned by a maker belongs to the caller (or, made while a
// NodeArena is current, to that arena); omb_json_node_insert2 stores a copy
// of a heap node and frees it.  Nodes returned by the readers belong to
// their tree.  Broken preconditions (all of them internal invariants: every
// node passed here was built by the converter) stop the program with a
// message naming the function, the file, the line and the expression.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "TextMap.h"
#include "ruvidevi.h"

// Stops the program when `expr` is false: an internal invariant is broken.
#define OMBSYSML_REQUIRE(expr) \
  ((expr) ? (void)0 : ::SysMLUtils::failedRequirement(__func__, __FILE__, __LINE__, #expr))

// Colour codes written as "color" (what the editor shows for them).
enum class ArbeloColors : int {
  Grey = 0,    // classes, part usages, the two containers
  Yellow = 1,  // aliases
  Cyan = 2,    // abstract definitions, states
  Pink = 4,    // actions
  Green = 5,   // references
  Red = 7,     // item definitions
};

// Icon codes written as "icon".
enum class ArbeloIcons : int {
  Class = -1,
  Package = 7,
  ItemDefinition = 14,
  PortDefinition = 1004,
};

// The tool identifier that marks a container instance.
extern const char* const SYSTEMVIEW_CONTAINER_TOOL;

// The namespace of every name-based identifier of the converter.
extern const char* const ARBELO_NAMESCACE_UUID;

namespace SysMLUtils {

// Called (on the thread that fails) before the program stops on a broken
// invariant or on memory exhaustion: the walk's buffered trace goes out
// first.  Null removes it.
void setFailureHook(void (*hook)());
[[noreturn]] void failedRequirement(const char* function, const char* file, unsigned line,
                                    const char* expression);
// Memory exhaustion: writes the place and "OUT OF MEMORY" on standard error
// and aborts.
[[noreturn]] void outOfMemory(const char* file, unsigned line);

// ---- Where nodes live ----
// The records of one walk: their nodes, keys, texts and arrays are carved
// out of large blocks and released together with the arena, instead of
// millions of allocations freed one by one.  While an arena is current on
// a thread (NodeArena::Scope), every maker of this file allocates from it;
// otherwise from the heap, as the agent library's functions expect.
// Nodes of an arena carry its mark: destroyNode() leaves them to the
// arena, and what changes such a node (a new member, a new text) takes its
// room from the current arena, which must then be the node's own.  Nodes of
// an arena never reach the library's omb_json_node_destroy, and heap nodes
// never go into an arena's tree, nor the other way round.
class NodeArena {
 public:
  NodeArena() = default;
  ~NodeArena();
  NodeArena(const NodeArena&) = delete;
  NodeArena& operator=(const NodeArena&) = delete;

  // Room for `bytes`, aligned for pointers and doubles.
  void* allocate(size_t bytes);
  // Bytes taken from the system so far.
  size_t reservedBytes() const { return reserved_; }

  // Makes an arena the current one of this thread for its lifetime (the
  // previous one comes back after).
  class Scope {
   public:
    explicit Scope(NodeArena& arena);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    NodeArena* previous_;
  };
  // The arena of this thread, or null.
  static NodeArena* current();

 private:
  char* next_ = nullptr;
  char* end_ = nullptr;
  void* blocks_ = nullptr;  // singly linked through each block's first word
  size_t reserved_ = 0;
};

// Whether the node lives in an arena.
bool inArena(const omb_json_node_t* node);
// Frees a tree made on the heap (omb_json_node_destroy) or leaves one of an
// arena to its arena; the pointer becomes null either way.
void destroyNode(omb_json_node_t** node);
// A deep copy of a tree, in the current arena when there is one.
omb_json_node_t* copyNode(const omb_json_node_t* node);

// ---- Typed nodes ----
omb_json_node_t* jsonMapNode();
omb_json_node_t* jsonArrayNode();
omb_json_node_t* jsonIntNode(int value);
omb_json_node_t* jsonDoubleNode(double value);
omb_json_node_t* jsonStringNode(const char* value);
omb_json_node_t* jsonStringNode(const std::string& value);
omb_json_node_t* jsonBoolNode(bool value);

bool jsonNodeIsMap(const omb_json_node_t* node);
bool jsonNodeIsArray(const omb_json_node_t* node);
bool jsonNodeIsString(const omb_json_node_t* node);
bool jsonNodeIsInt(const omb_json_node_t* node);
bool jsonNodeIsDouble(const omb_json_node_t* node);
bool jsonNodeIsBool(const omb_json_node_t* node);

size_t jsonArrayNode_count(const omb_json_node_t* node);
// The maps and arrays open at once at the deepest place of a tree (the node
// itself counted when it is one; 0 for a null node).
size_t jsonNesting(const omb_json_node_t* node);
omb_json_node_t* jsonArrayNode_first(const omb_json_node_t* node);
omb_json_node_t* jsonArrayNode_last(const omb_json_node_t* node);

int jsonIntNode_value(const omb_json_node_t* node);
void jsonIntNode_setValue(omb_json_node_t* node, int value);
double jsonDoubleNode_value(const omb_json_node_t* node);
void jsonDoubleNode_setValue(omb_json_node_t* node, double value);
const char* jsonStringNode_value(const omb_json_node_t* node);
std::string jsonStringNode_valueAsStdString(const omb_json_node_t* node);
void jsonStringNode_setValue(omb_json_node_t* node, const char* value);
void jsonStringNode_setValue(omb_json_node_t* node, const std::string& value);
bool jsonBoolNode_value(const omb_json_node_t* node);

// Sets member `propertyName` of a map: updated in place when present (it
// must then be of the same kind), appended otherwise.
void jsonNode_addOrUpdateIntPropertyValue(omb_json_node_t* node, const char* propertyName,
                                          int value);
void jsonNode_addOrUpdateDoublePropertyValue(omb_json_node_t* node, const char* propertyName,
                                             double value);
void jsonNode_addOrUpdateStringPropertyValue(omb_json_node_t* node, const char* propertyName,
                                             const char* value);
void jsonNode_addOrUpdateStringPropertyValue(omb_json_node_t* node, const char* propertyName,
                                             const std::string& value);

// ---- Identifiers and texts ----
// A new random UUID (version 4), 36 characters, lowercase, dashed.
std::string generateUuid();
// uuid_v5 in ARBELO_NAMESCACE_UUID of `name`, or of prefix "::" name.
std::string generateUuidV5(const std::string& prefix, const std::string& name);
// The same with scheme "://" put before the prefix when the scheme is given.
std::string generateUuidV5(const std::string& scheme, const std::string& prefix,
                           const std::string& name);
// The text escaped for a JSON string; solidus characters are dropped.
std::string escapeJSON(const std::string& text);
// The text between enclosing single quotes, or the empty text.
std::string processQuotedString(const std::string& text);
// Writes `depth` tab characters on standard output.
void stdCoutTabs(size_t depth);

// ---- System view ----
inline int colorValue(ArbeloColors color) { return static_cast<int>(color); }
inline int iconValue(ArbeloIcons icon) { return static_cast<int>(icon); }

omb_json_node_t* createSystemView(std::string name);
omb_json_node_t* createClassInstance(const omb_json_node_t* associatedClass);
omb_json_node_t* createContainerInstance();
omb_json_node_t* createContainerInstance(const std::string& name, ArbeloColors color);
omb_json_node_t* createOtherLink(const std::string& source, const std::string& sourceIOName,
                                 bool sourceIsInput, const std::string& destination,
                                 const std::string& destinationIOName, bool destinationIsInput);

bool systemViewInstance_isClassInstance(const omb_json_node_t* instanceNode);
bool systemViewInstance_isContainerInstance(const omb_json_node_t* instanceNode);
std::string systemViewInstance_uuidAsStdString(const omb_json_node_t* instanceNode);
std::string systemViewInstance_nameAsStdString(const omb_json_node_t* instanceNode);
std::string systemViewInstance_classUuidAsStdString(const omb_json_node_t* instanceNode);
std::pair<double, double> systemViewInstance_size(const omb_json_node_t* instanceNode);

void classInstance_setName(omb_json_node_t* instance, const std::string& name);
void classInstance_setColor(omb_json_node_t* instance, ArbeloColors color);
void containerInstance_setName(omb_json_node_t* instance, const std::string& name);
void containerInstance_setColor(omb_json_node_t* instance, ArbeloColors color);

// Geometry, in the view's units; pairs are (width, height); n counts the IO
// rows of a class instance.
double systemView_spacing();
std::pair<double, double> systemViewClassInstance_minimumSizeFromIOs(size_t n);
double systemViewClassInstance_instancesY0FromIOs(size_t n);
std::pair<double, double> systemViewClassInstance_sizeFromViewport(
    std::pair<double, double> viewport);
std::pair<double, double> systemViewClassInstance_viewportFromSize(std::pair<double, double> size);
std::pair<double, double> systemViewContainerInstance_minimumSize();
double systemViewContainerInstance_instancesY0();
std::pair<double, double> systemViewContainerInstance_sizeFromViewport(
    std::pair<double, double> viewport);
std::pair<double, double> systemViewContainerInstance_viewportFromSize(
    std::pair<double, double> size);

// ---- Small conveniences over omb_json_node_find and omb_json_node_insert2 ----
// Member `key` of a map, or null.
omb_json_node_t* member(const omb_json_node_t* map, const char* key);
// Member at a path of keys, or null.
omb_json_node_t* memberAt(const omb_json_node_t* map, std::initializer_list<const char*> path);
// Moves `*node` into `parent` (a map: under `key`, replacing; an array: at
// the end); the caller's pointer becomes null.
void moveInto(omb_json_node_t* parent, const char* key, omb_json_node_t** node);
// Member `key` of a map that must be a map (or an array), made empty when
// missing.
omb_json_node_t* mapMember(omb_json_node_t* map, const char* key);
omb_json_node_t* arrayMember(omb_json_node_t* map, const char* key);
// Text of a string member, or the empty text when absent or not a string.
std::string stringMember(const omb_json_node_t* map, const char* key);
// The same text in place (valid while the member keeps its value).
std::string_view stringMemberView(const omb_json_node_t* map, const char* key);
// Sets a record's "sysmlDefinition"."sysmlType" to `type` (nothing for a null record).
void setSysmlType(omb_json_node_t* record, const char* type);

}  // namespace SysMLUtils
