// Library post-processing: every requirement, detailed type, class and
// package gets the name-based identifier of its kind, package and name, so
// that converting a model twice gives the same identifiers, and the
// references to replaced identifiers are rewritten ("derivedFrom" of
// requirements, "detailed_type" of inputs, outputs and attributes).
#include "CustomVisitor.h"

using namespace SysMLUtils;

namespace {

using Table = TextMap<std::string>;

// Gives a record the identifier of its kind, package and name; notes the
// old identifier in `replaced` when it changes.  A record without a name
// keeps the identifier it has (there is nothing to derive one from).
std::string rename(omb_json_node_t* record, const char* kind, const char* nameKey,
                   Table& replaced) {
  // A record without a string "uuid" is left as it is and yields an empty identifier; nothing is
  // noted for it in the table.
  omb_json_node_t* uuidNode = member(record, "uuid");
  if (uuidNode == nullptr || uuidNode->type != OMB_JSON_STRING) return std::string();
  const std::string old = jsonStringNode_valueAsStdString(uuidNode);
  const omb_json_node_t* nameNode = nameKey != nullptr ? member(record, nameKey) : nullptr;
  if (nameNode == nullptr || nameNode->type != OMB_JSON_STRING) return old;
  // The identifier depends on these three inputs alone, so the package and name must be final
  // before this runs. Two records of one kind with the same package and name get the same
  // identifier: two requirements "R1" in package "P" share one, while a class "R1" in "P" goes in
  // with a different kind.
  const std::string fresh =
      generateUuidV5(kind, stringMember(record, "package"), jsonStringNode_valueAsStdString(nameNode));
  // Unchanged identifiers stay out of the table, so an empty table tells the callers that no
  // reference needs rewriting. If two records carried the same old identifier, emplace keeps the
  // replacement noted first.
  if (fresh != old) {
    jsonStringNode_setValue(uuidNode, fresh);
    replaced.emplace(old, fresh);
  }
  return fresh;
}

// Swaps a reference in place when its text is an old identifier in the table. Other text stays
// untouched, and so does a node that is missing or not a string.
void replaceText(omb_json_node_t* node, const Table& replaced) {
  if (node == nullptr || node->type != OMB_JSON_STRING) return;
  auto found = replaced.find(std::string_view(node->u.string != nullptr ? node->u.string : ""));
  if (found != replaced.end()) jsonStringNode_setValue(node, found->second);
}

}  // namespace

// Works in two passes because "derivedFrom" may name a requirement further down the array. If
// record 0 is derived from "b" and record 1 changes from "b" to "B", the replacement is known only
// once record 1 has been renamed, so the references wait for the second loop.
void CustomVisitor::_postProcessing_Library_Requirements() {
  OMBSYSML_REQUIRE(this->reqsRoot);
  OMBSYSML_REQUIRE(jsonNodeIsArray(this->reqsRoot));
  const size_t count = jsonArrayNode_count(reqsRoot);
  if (count == 0) return;
  Table uuidsToReplace;
  for (size_t i = 0; i < count; ++i) {
    omb_json_node_t* requirementNode = reqsRoot->u.array.values[i];
    OMBSYSML_REQUIRE(requirementNode);
    rename(requirementNode, "requirement", "name", uuidsToReplace);
  }
  if (uuidsToReplace.empty()) return;
  for (size_t i = 0; i < count; ++i) {
    omb_json_node_t* derivedFromNode = member(reqsRoot->u.array.values[i], "derivedFrom");
    if (derivedFromNode == nullptr || derivedFromNode->type != OMB_JSON_ARRAY) continue;
    for (size_t d = 0; d < jsonArrayNode_count(derivedFromNode); ++d)
      replaceText(derivedFromNode->u.array.values[d], uuidsToReplace);
  }
}

// The returned table maps old detailed type identifiers to new ones. It is the input of
// _postProcessing_Library_Classes, so the types have to be renamed before the classes are
// processed.
TextMap<std::string> CustomVisitor::_postProcessing_Library_DetailedTyes() {
  OMBSYSML_REQUIRE(this->typesRoot);
  OMBSYSML_REQUIRE(jsonNodeIsArray(this->typesRoot));
  Table uuidsToReplace;
  for (size_t i = 0; i < jsonArrayNode_count(typesRoot); ++i) {
    omb_json_node_t* detailedTypeNode = typesRoot->u.array.values[i];
    OMBSYSML_REQUIRE(detailedTypeNode);
    rename(detailedTypeNode, "detailedtype", "name", uuidsToReplace);
  }
  return uuidsToReplace;
}

// Renames classes and packages and, in the same walk, rewrites the detailed type references inside
// the class definitions. The first result maps old to new identifiers; the second finds a class by
// its new identifier. Both are handed to _postProcessing_SystemView.
std::pair<TextMap<std::string>,
          TextMap<omb_json_node_t*>>
CustomVisitor::_postProcessing_Library_Classes(const Table& detailedTypeUuidsToReplace) {
  OMBSYSML_REQUIRE(this->classesRoot);
  OMBSYSML_REQUIRE(jsonNodeIsArray(this->classesRoot));
  Table classUuidsToReplace;
  TextMap<omb_json_node_t*> classesByUuuid;
  for (size_t i = 0; i < jsonArrayNode_count(classesRoot); ++i) {
    omb_json_node_t* packageOrClassNode = classesRoot->u.array.values[i];
    OMBSYSML_REQUIRE(packageOrClassNode);
    const omb_json_node_t* isPackageNode = member(packageOrClassNode, "isPackage");
    // Only a JSON true marks a package; a record where the member is missing or has another value
    // is treated as a class.
    const bool isPackage = isPackageNode != nullptr && isPackageNode->type == OMB_JSON_TRUE;
    // "className" wins over "name". With neither, the null key makes rename keep the old
    // identifier.
    const char* nameKey = member(packageOrClassNode, "className") != nullptr ? "className"
                          : member(packageOrClassNode, "name") != nullptr  ? "name"
                                                                           : nullptr;
    const std::string uuid = rename(packageOrClassNode, isPackage ? "package" : "class", nameKey,
                                    classUuidsToReplace);
    // Packages leave here, after their renaming has been noted: they are missing from the index
    // and their definitions are not searched for references.
    if (isPackage) continue;
    // The index holds plain pointers into classesRoot, so it is usable only while those records
    // exist. When two classes end up with one identifier the first stays in the index, yet the
    // definitions of both are still processed.
    classesByUuuid.emplace(uuid, packageOrClassNode);
    for (const char* key : {"definition", "sysmlDefinition"}) {
      omb_json_node_t* definitionNode = member(packageOrClassNode, key);
      if (definitionNode != nullptr && definitionNode->type == OMB_JSON_MAP)
        _postProcessing_Library_Class_Definition(detailedTypeUuidsToReplace, definitionNode);
    }
  }
  return {std::move(classUuidsToReplace), std::move(classesByUuuid)};
}

void CustomVisitor::_postProcessing_Library_Class_Definition(const Table& detailedTypeUuidsToReplace,
                                                             omb_json_node_t* definitionNode) {
  OMBSYSML_REQUIRE(definitionNode);
  for (const char* ioType : {"inputs", "outputs", "attributes"})
    _postProcessing_Library_Class_IOAGroup(detailedTypeUuidsToReplace, definitionNode, ioType);
}

void CustomVisitor::_postProcessing_Library_Class_IOAGroup(const Table& detailedTypeUuidsToReplace,
                                                           omb_json_node_t* definitionNode,
                                                           const char* ioType) {
  OMBSYSML_REQUIRE(definitionNode);
  OMBSYSML_REQUIRE(ioType);
  // With no type renamed there is nothing to look up, so the arrays are not walked.
  if (detailedTypeUuidsToReplace.empty()) return;
  omb_json_node_t* ioTypeNode = member(definitionNode, ioType);
  if (ioTypeNode == nullptr || ioTypeNode->type != OMB_JSON_ARRAY) return;
  for (size_t i = 0; i < jsonArrayNode_count(ioTypeNode); ++i) {
    omb_json_node_t* ioaNode = ioTypeNode->u.array.values[i];
    OMBSYSML_REQUIRE(ioaNode);
    _postProcessing_Library_Class_IOA(detailedTypeUuidsToReplace, ioaNode);
  }
}

void CustomVisitor::_postProcessing_Library_Class_IOA(const Table& detailedTypeUuidsToReplace,
                                                      omb_json_node_t* ioaNode) {
  OMBSYSML_REQUIRE(ioaNode);
  if (detailedTypeUuidsToReplace.empty() || ioaNode->type != OMB_JSON_MAP) return;
  replaceText(member(ioaNode, "detailed_type"), detailedTypeUuidsToReplace);
}

// Expects the records in classesRoot to have their new identifiers already, because the index
// below is built from what they hold now. Both lookup tables are cleared first, so entries of an
// earlier call cannot remain.
void CustomVisitor::_postProcessing_SystemView(
    omb_json_node_t* view, const Table& classUuidsToReplace,
    const TextMap<omb_json_node_t*>& classesByUuuid) {
  OMBSYSML_REQUIRE(view);
  // The records by their final identifier, the first of each.
  classIndex_.clear();
  // Unlike classesByUuuid, this index includes packages, and records without a string identifier
  // are left out.
  for (size_t i = 0; i < jsonArrayNode_count(classesRoot); ++i) {
    omb_json_node_t* record = classesRoot->u.array.values[i];
    const omb_json_node_t* uuid = member(record, "uuid");
    if (uuid != nullptr && uuid->type == OMB_JSON_STRING)
      classIndex_.emplace(jsonStringNode_valueAsStdString(uuid), record);
  }
  portIOs_.clear();
  for (const PortIO& entry : singleIOPorts_) {
    // The entries were collected under the old class identifiers, so they are translated here; an
    // identifier missing from the table did not change and is used as it is. The newline keeps
    // class and port apart in the key: without it "ab" with "c" and "a" with "bc" would collide.
    auto renamed = classUuidsToReplace.find(entry.classUuid);
    const std::string& uuid = renamed != classUuidsToReplace.end() ? renamed->second : entry.classUuid;
    portIOs_.emplace(uuid + "\n" + entry.port, entry.io);
  }
  _expandTypedInstances(view);
  _postProcessing_SystemView_Instance(view, true, classUuidsToReplace);
  if (definitionsContainer != nullptr)
    _postProcessing_SystemView_Links(view, definitionsContainer, classesByUuuid);
  if (usagesContainer != nullptr)
    _postProcessing_SystemView_Links(view, usagesContainer, classesByUuuid);
}
