// Library records (classes, requirements, detailed types), the lookup of a
// finished class, SysML types as IO value types, and ports as inputs and
// outputs of a class.
#include <cstring>

#include "CustomVisitor.h"

using namespace SysMLUtils;

// Takes either a bare type name (string node) or a map whose "type" holds it, and maps that to the
// value type of an IO. Names outside the table fall back to DATA: "Real" gives DOUBLE, a name such
// as "Engine" gives DATA.
std::string CustomVisitor::_typeCompliance(const omb_json_node_t* node) const {
  OMBSYSML_REQUIRE(node);
  std::string type;
  if (node->type == OMB_JSON_STRING) {
    type = jsonStringNode_valueAsStdString(node);
  } else {
    const omb_json_node_t* typeNode = member(node, "type");
    // A map without a textual type is an ordinary case, an untyped feature, so it yields DATA
    // instead of failing the check.
    if (typeNode == nullptr || typeNode->type != OMB_JSON_STRING) return "DATA";
    type = jsonStringNode_valueAsStdString(typeNode);
  }
  if (type == "Real") return "DOUBLE";
  if (type == "String") return "STRING";
  if (type == "Integer") return "INTEGER";
  if (type == "Data") return "DATA";
  if (type == "Impulsion") return "IMPULSION";
  if (type == "Bool" || type == "Boolean") return "BOOL";
  return "DATA";
}

// The new record belongs to the caller and is not yet in the library. Besides building it, the
// method makes it the current class through currentUuid and classJustCreated, so a call made just
// to get a map would redirect that state.
omb_json_node_t* CustomVisitor::_createRuvideviClass() {
  omb_json_node_t* record = jsonMapNode();
  const std::string uuid = generateUuid();
  jsonNode_addOrUpdateStringPropertyValue(record, "uuid", uuid);
  jsonNode_addOrUpdateIntPropertyValue(record, "color", colorValue(ArbeloColors::Grey));
  jsonNode_addOrUpdateIntPropertyValue(record, "icon", iconValue(ArbeloIcons::Class));
  jsonNode_addOrUpdateStringPropertyValue(record, "plugin", "ruvidevi_class");
  omb_json_node_t* definition = jsonMapNode();
  // Ownership of the empty map passes to the record; it must exist because later steps write their
  // facts below "sysmlDefinition".
  moveInto(record, "sysmlDefinition", &definition);
  currentUuid = uuid;
  classJustCreated = true;
  return record;
}

// Unlike the class and detailed type builders, this leaves currentUuid and classJustCreated alone,
// so a requirement met inside a class does not replace that class as the current one.
omb_json_node_t* CustomVisitor::_createRuvideviRequirement() {
  omb_json_node_t* record = jsonMapNode();
  jsonNode_addOrUpdateStringPropertyValue(record, "uuid", generateUuid());
  // The starting name is a text of two quote characters, not an empty text.
  jsonNode_addOrUpdateStringPropertyValue(record, "name", "\"\"");
  jsonNode_addOrUpdateStringPropertyValue(record, "plugin", "ruvidevi_requirement");
  jsonNode_addOrUpdateStringPropertyValue(record, "importUUID", "");
  omb_json_node_t* definition = jsonMapNode();
  moveInto(record, "sysmlDefinition", &definition);
  return record;
}

// Sets the same current-class state as the class builder, which also happens when _detailedTypeFor
// makes a type on demand.
omb_json_node_t* CustomVisitor::_createRuvideviDetailedType() {
  omb_json_node_t* record = jsonMapNode();
  const std::string uuid = generateUuid();
  jsonNode_addOrUpdateStringPropertyValue(record, "uuid", uuid);
  jsonNode_addOrUpdateStringPropertyValue(record, "name", "");
  jsonNode_addOrUpdateStringPropertyValue(record, "specification", "");
  omb_json_node_t* definition = jsonMapNode();
  moveInto(record, "sysmlDefinition", &definition);
  currentUuid = uuid;
  classJustCreated = true;
  return record;
}

// Linear search by identifier. The result is a pointer into classesRoot, so the caller must not
// destroy it; null means that no record has this identifier.
omb_json_node_t* CustomVisitor::_getRuvideviClass(const char* classUuid) const {
  OMBSYSML_REQUIRE(classUuid);
  OMBSYSML_REQUIRE(this->classesRoot);
  for (size_t i = 0; i < jsonArrayNode_count(classesRoot); ++i) {
    omb_json_node_t* classNode = classesRoot->u.array.values[i];
    OMBSYSML_REQUIRE(classNode);
    const omb_json_node_t* uuid = member(classNode, "uuid");
    // Records whose "uuid" is absent or not a string are passed over; a null entry fails the check
    // above instead.
    if (uuid != nullptr && uuid->type == OMB_JSON_STRING &&
        std::strcmp(jsonStringNode_value(uuid), classUuid) == 0) {
      return classNode;
    }
  }
  return nullptr;
}

// Returns the identifier of the type's record and creates that record in typesRoot when the table
// has no entry. The table itself is just read, so the new identifier reaches the caller through
// the return value alone.
std::string CustomVisitor::_detailedTypeFor(
    const std::string& typeName,
    const TextMap<std::string>& detailedTypeUuids) {
  auto found = detailedTypeUuids.find(typeName);
  if (found != detailedTypeUuids.end()) {
    debugLine("detailed type of " + typeName + ": " + found->second);
    return found->second;
  }
  omb_json_node_t* type = _createRuvideviDetailedType();
  setText(type, "name", typeName);
  // The identifier has to be read before the move, which gives the record away.
  const std::string uuid = stringMember(type, "uuid");
  moveInto(typesRoot, nullptr, &type);
  return uuid;
}

namespace {

// The port's own name: "name", else "className".
std::string portName(const omb_json_node_t* port) {
  // Presence decides, not content: a port whose "name" is an empty text keeps it.
  if (member(port, "name") != nullptr) return stringMember(port, "name");
  return stringMember(port, "className");
}

}  // namespace

// Represents a whole port as one DATA IO; the port's type survives in the detailed type and the
// description. The caller owns the result.
omb_json_node_t* CustomVisitor::_createRuvideviSimplePortIO(
    const omb_json_node_t* port,
    const TextMap<std::string>& detailedTypeUuids,
    const omb_json_node_t* portDefinition) {
  OMBSYSML_REQUIRE(port);
  const std::string name = portName(port);
  // A port p without a type gets the detailed type "p".
  const std::string typeName = member(port, "type") != nullptr ? stringMember(port, "type") : name;
  omb_json_node_t* io = jsonMapNode();
  jsonNode_addOrUpdateStringPropertyValue(io, "name", name);
  jsonNode_addOrUpdateStringPropertyValue(io, "type", "DATA");
  jsonNode_addOrUpdateStringPropertyValue(io, "detailed_type",
                                          _detailedTypeFor(typeName, detailedTypeUuids));
  std::string text = _addProperty("", "Port Type", typeName);
  if (portDefinition != nullptr) {
    if (const omb_json_node_t* attributes =
            memberAt(portDefinition, {"sysmlDefinition", "attributes"})) {
      text = _addList(text, "ATTRIBUTES", attributes);
    }
  }
  // The key's presence counts here; its value is not read.
  if (member(port, "isConjugated") != nullptr) text = _addProperty(text, "isConjugated", "true");
  jsonNode_addOrUpdateStringPropertyValue(io, "description", "<html>" + text + "</html>");
  return io;
}

// Makes one IO for one directed feature of a port. Port p with feature x of type Real gives the IO
// "p_x" with type DOUBLE; without a port name it is just "x". The link step later looks IOs up by
// this joined name.
omb_json_node_t* CustomVisitor::_createRuvideviIO(
    const omb_json_node_t* port, const omb_json_node_t* feature,
    const TextMap<std::string>& detailedTypeUuids,
    const omb_json_node_t* portDefinition) {
  OMBSYSML_REQUIRE(port);
  OMBSYSML_REQUIRE(feature);
  // A feature without a name is named by its type (there is always one of
  // the two in what the port visits record).
  std::string featureName = stringMember(feature, "name");
  const bool typed = member(feature, "type") != nullptr;
  const std::string featureType = stringMember(feature, "type");
  if (member(feature, "name") == nullptr) featureName = featureType;
  const std::string name = member(port, "name") != nullptr
                               ? stringMember(port, "name") + "_" + featureName
                               : featureName;
  omb_json_node_t* io = jsonMapNode();
  jsonNode_addOrUpdateStringPropertyValue(io, "name", name);
  jsonNode_addOrUpdateStringPropertyValue(io, "type", _typeCompliance(feature));
  // An untyped feature has no "detailed_type" key, and its "type" above is DATA.
  if (typed) {
    jsonNode_addOrUpdateStringPropertyValue(io, "detailed_type",
                                            _detailedTypeFor(featureType, detailedTypeUuids));
  }
  std::string text = _addProperty("", "Port Type", stringMember(port, "type"));
  if (member(port, "isConjugated") != nullptr) text = _addProperty(text, "isConjugated", "true");
  if (portDefinition != nullptr) {
    if (const omb_json_node_t* attributes =
            memberAt(portDefinition, {"sysmlDefinition", "attributes"})) {
      text = _addList(text, "ATTRIBUTES", attributes);
    }
  }
  // The description shows the bare feature name, without the port prefix that the IO's name
  // carries.
  text = _addProperty(text, "Directed Feature Name", featureName);
  if (typed) text = _addProperty(text, "Directed Feature Type", featureType);
  jsonNode_addOrUpdateStringPropertyValue(io, "description", "<html>" + text + "</html>");
  return io;
}
