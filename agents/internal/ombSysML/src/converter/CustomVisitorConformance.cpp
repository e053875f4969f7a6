// What the editor's document reader demands of a document, made true of what
// the walk collected, so that every converted document loads without a
// problem:
//
// - before the identifiers: every class and package record names the class
//   type "ruvidevi_class" and has a clean, non-empty "className"; package
//   paths are clean and at most kMaxPackageDepth deep; a package record holds
//   no "definition" (its annotations go to its "sysmlDefinition"); a package
//   written twice is kept once; classes of one package have distinct names
//   and requirements distinct names across the library (a numeric suffix,
//   "_1", "_2"..., as the reader would give them); requirements come in the
//   order of their package tree (the reader places them at the end of their
//   package); a detailed type has a name;
// - after them: one detailed type per identifier (the one with a
//   specification), IOs name only detailed types that exist, "derivedFrom"
//   names only requirements, every system-view node is a class instance of a
//   class of the library or a container with a uuid (a node whose class the
//   library lacks becomes a container of its name, which keeps its children),
//   and every link joins two class instances of the view.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "CustomVisitor.h"

using namespace SysMLUtils;

namespace {

void setText(omb_json_node_t* map, const char* key, const std::string& value) {
  jsonNode_addOrUpdateStringPropertyValue(map, key, value);
}

// The reader ignores elements whose package path is deeper than this.
constexpr size_t kMaxPackageDepth = 64;

// Names of packages, classes and requirements lose line breaks, tabs and
// colons in the reader; IO and instance names lose the line breaks and tabs.
bool forbiddenInName(char c, bool colons) {
  return c == '\r' || c == '\n' || c == '\t' || c == '\v' || c == '\f' || (colons && c == ':');
}

std::string cleanName(std::string_view name, bool colons = true) {
  std::string clean;
  clean.reserve(name.size());
  for (char c : name)
    if (!forbiddenInName(c, colons)) clean += c;
  return clean;
}

std::vector<std::string> pathPieces(std::string_view path) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = path.find("::", start);
    const std::string piece =
        cleanName(path.substr(start, end == std::string_view::npos ? end : end - start));
    if (!piece.empty()) pieces.push_back(piece);
    if (end == std::string_view::npos) break;
    start = end + 2;
  }
  return pieces;
}

std::string joinPath(const std::vector<std::string>& pieces, size_t count) {
  std::string path;
  for (size_t i = 0; i < count && i < pieces.size(); ++i) {
    if (i > 0) path += "::";
    path += pieces[i];
  }
  return path;
}

// The clean package path of a record (at most kMaxPackageDepth deep), written
// back when the record has one.
std::string conformPackage(omb_json_node_t* record) {
  const omb_json_node_t* package = member(record, "package");
  if (package == nullptr) return std::string();
  const std::vector<std::string> pieces =
      pathPieces(package->type == OMB_JSON_STRING ? stringMemberView(record, "package") : "");
  const std::string clean = joinPath(pieces, std::min(pieces.size(), kMaxPackageDepth));
  setText(record, "package", clean);
  return clean;
}

std::string qualified(const std::string& package, const std::string& name) {
  return package.empty() ? name : package + "::" + name;
}

// The first free name of `base`, `base_1`, `base_2`... for which `taken`
// says no.
template <typename Taken>
std::string freeName(const std::string& base, Taken taken) {
  if (!taken(base)) return base;
  for (size_t n = 1;; ++n) {
    std::string candidate = base + "_" + std::to_string(n);
    if (!taken(candidate)) return candidate;
  }
}

// Removes `key` from a map.
void dropMember(omb_json_node_t* map, const char* key) {
  if (map == nullptr || map->type != OMB_JSON_MAP) return;
  for (size_t i = 0; i < map->u.object.len; ++i) {
    const char* existing = map->u.object.keys[i];
    if (existing == nullptr || std::strcmp(existing, key) != 0) continue;
    destroyNode(&map->u.object.values[i]);
    if (!inArena(map)) std::free(const_cast<char*>(existing));
    for (size_t j = i + 1; j < map->u.object.len; ++j) {
      map->u.object.keys[j - 1] = map->u.object.keys[j];
      map->u.object.values[j - 1] = map->u.object.values[j];
    }
    --map->u.object.len;
    return;
  }
}

// Keeps the entries of an array for which `keep` says yes, in order; the
// others are destroyed.
template <typename Keep>
void filterArray(omb_json_node_t* array, Keep keep) {
  if (array == nullptr || array->type != OMB_JSON_ARRAY) return;
  size_t kept = 0;
  for (size_t i = 0; i < array->u.array.len; ++i) {
    omb_json_node_t* entry = array->u.array.values[i];
    if (entry != nullptr && keep(entry)) {
      array->u.array.values[kept++] = entry;
    } else {
      destroyNode(&array->u.array.values[i]);
    }
  }
  array->u.array.len = kept;
}

bool isTrue(const omb_json_node_t* node) { return node != nullptr && node->type == OMB_JSON_TRUE; }

// A non-empty clean name for a record: its "className", else its "name",
// else what kind of element it stands for.
std::string recordName(const omb_json_node_t* record, const char* fallback) {
  for (const char* key : {"className", "name"}) {
    const omb_json_node_t* node = member(record, key);
    if (node == nullptr || node->type != OMB_JSON_STRING) continue;
    std::string name = cleanName(stringMemberView(record, key));
    if (!name.empty()) return name;
  }
  const omb_json_node_t* holders[] = {member(record, "sysmlDefinition"), record};
  for (const omb_json_node_t* holder : holders) {
    const omb_json_node_t* type = holder != nullptr ? member(holder, "sysmlType") : nullptr;
    if (type == nullptr || type->type != OMB_JSON_STRING) continue;
    std::string name = cleanName(stringMemberView(holder, "sysmlType"));
    if (!name.empty()) return name;
  }
  return fallback;
}

// Moves the members of a package record's "definition" into its
// "sysmlDefinition" (arrays are appended to arrays of the same key).
void moveDefinitionAside(omb_json_node_t* record) {
  omb_json_node_t* definition = member(record, "definition");
  if (definition == nullptr) return;
  if (definition->type == OMB_JSON_MAP) {
    omb_json_node_t* aside = mapMember(record, "sysmlDefinition");
    for (size_t i = 0; i < definition->u.object.len; ++i) {
      const char* key = definition->u.object.keys[i];
      omb_json_node_t* value = definition->u.object.values[i];
      if (key == nullptr || value == nullptr) continue;
      omb_json_node_t* existing = member(aside, key);
      if (existing == nullptr) {
        omb_json_node_t* copy = copyNode(value);
        moveInto(aside, key, &copy);
      } else if (existing->type == OMB_JSON_ARRAY && value->type == OMB_JSON_ARRAY) {
        for (size_t j = 0; j < value->u.array.len; ++j) {
          omb_json_node_t* copy = copyNode(value->u.array.values[j]);
          moveInto(existing, nullptr, &copy);
        }
      }
    }
  }
  dropMember(record, "definition");
}

// Pre-order rank of every package path met (children in the order first
// met), for placing requirements package by package.
class PathTree {
 public:
  void add(const std::vector<std::string>& pieces) {
    Node* node = &root_;
    for (const std::string& piece : pieces) {
      auto found = node->index.find(piece);
      if (found == node->index.end()) {
        node->children.push_back(std::make_unique<Node>());
        found = node->index.emplace(piece, node->children.back().get()).first;
      }
      node = found->second;
    }
  }
  void rank() {
    size_t next = 0;
    rank(&root_, next);
  }
  size_t rankOf(const std::vector<std::string>& pieces) const {
    const Node* node = &root_;
    for (const std::string& piece : pieces) node = node->index.at(piece);
    return node->rank;
  }

 private:
  struct Node {
    std::vector<std::unique_ptr<Node>> children;
    std::map<std::string, Node*> index;
    size_t rank = 0;
  };
  static void rank(Node* node, size_t& next) {
    node->rank = next++;
    for (auto& child : node->children) rank(child.get(), next);
  }
  Node root_;
};

}  // namespace

void CustomVisitor::_conformLibrary() {
  // Classes and packages.
  if (classesRoot != nullptr && classesRoot->type == OMB_JSON_ARRAY) {
    std::set<std::string> packages;
    filterArray(classesRoot, [&](omb_json_node_t* record) {
      if (record->type != OMB_JSON_MAP) return false;
      if (member(record, "uuid") == nullptr || stringMemberView(record, "uuid").empty())
        setText(record, "uuid", generateUuid());
      setText(record, "plugin", "ruvidevi_class");
      const bool isPackage = isTrue(member(record, "isPackage"));
      setText(record, "className", recordName(record, isPackage ? "Package" : "Class"));
      const std::string package = conformPackage(record);
      if (!isPackage) return true;
      moveDefinitionAside(record);
      // A package written twice (a package opened again) is kept once.
      return packages.insert(qualified(package, stringMember(record, "className"))).second;
    });
    // Every package a path names is written: the reader would make the
    // missing ones itself.
    std::vector<std::string> implied;
    for (size_t i = 0; i < jsonArrayNode_count(classesRoot); ++i) {
      const std::vector<std::string> pieces =
          pathPieces(stringMemberView(classesRoot->u.array.values[i], "package"));
      for (size_t depth = 1; depth <= pieces.size(); ++depth) {
        if (packages.insert(joinPath(pieces, depth)).second) implied.push_back(joinPath(pieces, depth));
      }
    }
    for (const std::string& path : implied) {
      const std::vector<std::string> pieces = pathPieces(path);
      omb_json_node_t* record = _createRuvideviClass();
      jsonNode_addOrUpdateIntPropertyValue(record, "icon", iconValue(ArbeloIcons::Package));
      omb_json_node_t* yes = jsonBoolNode(true);
      moveInto(record, "isPackage", &yes);
      setText(record, "className", pieces.back());
      setText(record, "package", joinPath(pieces, pieces.size() - 1));
      setText(mapMember(record, "sysmlDefinition"), "sysmlType", "package");
      moveInto(classesRoot, nullptr, &record);
    }
    std::set<std::string> classes;
    for (size_t i = 0; i < jsonArrayNode_count(classesRoot); ++i) {
      omb_json_node_t* record = classesRoot->u.array.values[i];
      if (isTrue(member(record, "isPackage"))) continue;
      const std::string package = stringMember(record, "package");
      const std::string name = stringMember(record, "className");
      const std::string valid = freeName(name, [&](const std::string& candidate) {
        return classes.count(qualified(package, candidate)) != 0;
      });
      if (valid != name) setText(record, "className", valid);
      classes.insert(qualified(package, valid));
    }
  }

  // Requirements: one name each across the library, in the order of their
  // package tree.
  if (reqsRoot != nullptr && reqsRoot->type == OMB_JSON_ARRAY) {
    filterArray(reqsRoot, [](omb_json_node_t* record) { return record->type == OMB_JSON_MAP; });
    std::set<std::string> names;
    PathTree tree;
    std::vector<std::pair<size_t, omb_json_node_t*>> placed;
    std::vector<std::vector<std::string>> paths;
    for (size_t i = 0; i < jsonArrayNode_count(reqsRoot); ++i) {
      omb_json_node_t* record = reqsRoot->u.array.values[i];
      if (member(record, "uuid") == nullptr || stringMemberView(record, "uuid").empty())
        setText(record, "uuid", generateUuid());
      setText(record, "plugin", "ruvidevi_requirement");
      std::string name = cleanName(stringMember(record, "name"));
      if (name.empty()) name = "Requirement";
      const std::string valid =
          freeName(name, [&](const std::string& candidate) { return names.count(candidate) != 0; });
      setText(record, "name", valid);
      names.insert(valid);
      std::vector<std::string> pieces = pathPieces(conformPackage(record));
      tree.add(pieces);
      paths.push_back(std::move(pieces));
    }
    tree.rank();
    for (size_t i = 0; i < paths.size(); ++i)
      placed.emplace_back(tree.rankOf(paths[i]), reqsRoot->u.array.values[i]);
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < placed.size(); ++i) reqsRoot->u.array.values[i] = placed[i].second;
  }

  // Detailed types: a name each.
  if (typesRoot != nullptr && typesRoot->type == OMB_JSON_ARRAY) {
    filterArray(typesRoot, [](omb_json_node_t* record) { return record->type == OMB_JSON_MAP; });
    for (size_t i = 0; i < jsonArrayNode_count(typesRoot); ++i) {
      omb_json_node_t* record = typesRoot->u.array.values[i];
      if (member(record, "uuid") == nullptr || stringMemberView(record, "uuid").empty())
        setText(record, "uuid", generateUuid());
      if (member(record, "name") == nullptr || stringMemberView(record, "name").empty())
        setText(record, "name", "DetailedType");
      if (member(record, "specification") == nullptr) setText(record, "specification", "");
    }
  }
}

void CustomVisitor::_conformReferences() {
  // One detailed type per identifier: the first with a specification, else
  // the first.
  std::set<std::string> types;
  if (typesRoot != nullptr && typesRoot->type == OMB_JSON_ARRAY) {
    std::map<std::string, omb_json_node_t*> chosen;
    for (size_t i = 0; i < jsonArrayNode_count(typesRoot); ++i) {
      omb_json_node_t* record = typesRoot->u.array.values[i];
      omb_json_node_t*& first = chosen[stringMember(record, "uuid")];
      if (first == nullptr || (stringMemberView(first, "specification").empty() &&
                               !stringMemberView(record, "specification").empty())) {
        first = record;
      }
    }
    filterArray(typesRoot, [&](omb_json_node_t* record) {
      return chosen[stringMember(record, "uuid")] == record;
    });
    for (const auto& entry : chosen) types.insert(entry.first);
  }

  // IOs name detailed types that exist, and have clean names.
  std::set<std::string> classes;
  if (classesRoot != nullptr && classesRoot->type == OMB_JSON_ARRAY) {
    for (size_t i = 0; i < jsonArrayNode_count(classesRoot); ++i) {
      omb_json_node_t* record = classesRoot->u.array.values[i];
      if (isTrue(member(record, "isPackage"))) continue;
      classes.insert(stringMember(record, "uuid"));
      omb_json_node_t* definition = member(record, "definition");
      if (definition == nullptr || definition->type != OMB_JSON_MAP) continue;
      for (const char* key : {"inputs", "outputs", "attributes"}) {
        omb_json_node_t* ios = member(definition, key);
        if (ios == nullptr) continue;
        if (ios->type != OMB_JSON_ARRAY) {
          dropMember(definition, key);
          continue;
        }
        filterArray(ios, [](omb_json_node_t* io) { return io->type == OMB_JSON_MAP; });
        // Names clean, not empty and distinct within the list; value types
        // that the list takes (attributes take no impulsion).
        const bool attributes = std::strcmp(key, "attributes") == 0;
        std::set<std::string> names;
        for (size_t j = 0; j < jsonArrayNode_count(ios); ++j) {
          omb_json_node_t* io = ios->u.array.values[j];
          const omb_json_node_t* type = member(io, "detailed_type");
          if (type != nullptr &&
              (type->type != OMB_JSON_STRING || types.count(stringMember(io, "detailed_type")) == 0))
            dropMember(io, "detailed_type");
          std::string name = cleanName(stringMember(io, "name"), false);
          if (name.empty()) name = attributes ? "attribute" : key[0] == 'i' ? "input" : "output";
          const std::string valid =
              freeName(name, [&](const std::string& candidate) { return names.count(candidate) != 0; });
          names.insert(valid);
          if (member(io, "name") == nullptr || valid != stringMemberView(io, "name"))
            setText(io, "name", valid);
          const std::string valueType = stringMember(io, "type");
          static const std::set<std::string> kTypes = {"IMPULSION", "BOOL", "INTEGER",
                                                       "DOUBLE",    "STRING", "DATA"};
          if (kTypes.count(valueType) == 0 || (attributes && valueType == "IMPULSION"))
            setText(io, "type", "DATA");
        }
      }
    }
  }

  // "derivedFrom" names requirements, each once.
  if (reqsRoot != nullptr && reqsRoot->type == OMB_JSON_ARRAY) {
    std::set<std::string> requirements;
    for (size_t i = 0; i < jsonArrayNode_count(reqsRoot); ++i)
      requirements.insert(stringMember(reqsRoot->u.array.values[i], "uuid"));
    for (size_t i = 0; i < jsonArrayNode_count(reqsRoot); ++i) {
      omb_json_node_t* record = reqsRoot->u.array.values[i];
      omb_json_node_t* derived = member(record, "derivedFrom");
      if (derived == nullptr) continue;
      if (derived->type != OMB_JSON_ARRAY) {
        dropMember(record, "derivedFrom");
        continue;
      }
      std::set<std::string> seen;
      filterArray(derived, [&](omb_json_node_t* entry) {
        if (entry->type != OMB_JSON_STRING || entry->u.string == nullptr) return false;
        const std::string uuid = entry->u.string;
        return requirements.count(uuid) != 0 && seen.insert(uuid).second;
      });
    }
  }

  if (systemView == nullptr) return;
  // The nodes of the view: class instances of library classes, or containers.
  std::set<std::string> instances;
  std::vector<omb_json_node_t*> pending{systemView};
  while (!pending.empty()) {
    omb_json_node_t* node = pending.back();
    pending.pop_back();
    omb_json_node_t* children = member(node, "children");
    if (children == nullptr) continue;
    if (children->type != OMB_JSON_ARRAY) {
      dropMember(node, "children");
      continue;
    }
    filterArray(children, [](omb_json_node_t* child) { return child->type == OMB_JSON_MAP; });
    for (size_t i = 0; i < jsonArrayNode_count(children); ++i) {
      omb_json_node_t* child = children->u.array.values[i];
      if (member(child, "uuid") == nullptr || stringMemberView(child, "uuid").empty())
        setText(child, "uuid", generateUuid());
      if (member(child, "name") != nullptr && member(child, "name")->type == OMB_JSON_STRING) {
        const std::string name = cleanName(stringMemberView(child, "name"), false);
        if (name != stringMemberView(child, "name")) setText(child, "name", name);
      }
      const omb_json_node_t* classNode = member(child, "class");
      const bool known = classNode != nullptr && classNode->type == OMB_JSON_STRING &&
                         classes.count(stringMember(child, "class")) != 0;
      if (known) {
        dropMember(child, "tool");
        instances.insert(stringMember(child, "uuid"));
      } else if (classNode != nullptr || member(child, "tool") == nullptr ||
                 stringMemberView(child, "tool") != SYSTEMVIEW_CONTAINER_TOOL) {
        // A node whose class the library lacks (or that names none) becomes
        // a container of its name: its children and place are kept.
        dropMember(child, "class");
        setText(child, "tool", SYSTEMVIEW_CONTAINER_TOOL);
        if (member(child, "data") == nullptr || member(child, "data")->type != OMB_JSON_MAP) {
          dropMember(child, "data");
          omb_json_node_t* data = jsonMapNode();
          jsonNode_addOrUpdateIntPropertyValue(data, "color", colorValue(ArbeloColors::Grey));
          moveInto(child, "data", &data);
        }
      }
      pending.push_back(child);
    }
  }
  // Links join two class instances of the view, each pair of IOs once.
  omb_json_node_t* others = memberAt(systemView, {"links", "others"});
  std::set<std::string> links;
  filterArray(others, [&](omb_json_node_t* link) {
    if (link->type != OMB_JSON_MAP || instances.count(stringMember(link, "source")) == 0 ||
        instances.count(stringMember(link, "destination")) == 0)
      return false;
    std::string key;
    for (const char* end : {"source", "destination"}) {
      const omb_json_node_t* io = member(link, (std::string(end) + "IO").c_str());
      if (io == nullptr) return false;
      key += stringMember(link, end) + '\n' + stringMember(io, "name") + '\n' +
             stringMember(io, "type") + '\n';
    }
    return links.insert(key).second;
  });
}
