// The HTML summaries of elements: a class's "description" and a detailed
// type's "specification", made from what the walk collected in the
// element's "sysmlDefinition".  Values are inserted as they stand.
#include <cstdio>

#include "CustomVisitor.h"

using namespace SysMLUtils;

namespace {

// A scalar as text: a string as it is, a number in decimal.
std::string scalarText(const omb_json_node_t* node) {
  // A null node gives an empty string, so text() can pass on what member() finds without a check
  // of its own.
  if (node == nullptr) return std::string();
  if (node->type == OMB_JSON_STRING) return jsonStringNode_valueAsStdString(node);
  if (node->type == OMB_JSON_NUMBER) {
    // Integers keep all their digits, while other numbers go through %g with six significant
    // digits: 0.5 stays "0.5", but 1234567.5 becomes "1.23457e+06".
    if (omb_json_node_is_integer(node)) return std::to_string(node->u.number.i);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", node->u.number.d);
    return buffer;
  }
  if (node->type == OMB_JSON_TRUE) return "true";
  if (node->type == OMB_JSON_FALSE) return "false";
  // Maps, arrays and JSON null have no scalar form and give an empty string.
  return std::string();
}

// _addProperty and _addList have a parameter of the same name that hides this function, which is
// why _addList calls it as ::text.
std::string text(const omb_json_node_t* map, const char* key) {
  return scalarText(member(map, key));
}

// "Name" label of an entry: its "name", else its "className"; false when it
// has neither.
bool entryName(const omb_json_node_t* entry, std::string& name) {
  // Presence decides, not content: an empty "name" still wins over a filled "className". When the
  // result is false, `name` keeps the value it had.
  if (member(entry, "name") != nullptr) {
    name = text(entry, "name");
    return true;
  }
  if (member(entry, "className") != nullptr) {
    name = text(entry, "className");
    return true;
  }
  return false;
}

// kLabel opens the list item that the end of the loop in _addList closes; both constants also open
// a <b>, which the text appended after them has to close.
const std::string kLabel = "<li> <b>";
const std::string kSep = " ---  <b> ";

}  // namespace

// The separator depends on whether there is text already: adding "Visibility" with "private" to an
// empty text gives "<b>Visibility: </b>private", and a further property is put after a "<br>".
std::string CustomVisitor::_addProperty(const std::string& text, const std::string& name,
                                        const std::string& value) const {
  std::string out = text;
  if (!out.empty()) out += "<br>";
  out += "<b>" + name + ": </b>" + value;
  return out;
}

// The title is both the heading shown and the switch that picks the entry layout, so a title
// changed in a caller must be changed in the comparisons below as well.
std::string CustomVisitor::_addList(const std::string& text, const std::string& title,
                                    const omb_json_node_t* list) const {
  std::string out = text;
  if (!out.empty()) out += "<br><br>";
  out += "<b>" + title + " : </b> <ul>";
  // A null list or a node that is not an array counts as zero entries: the heading is still
  // written, with an empty <ul> below it.
  const size_t count = list != nullptr && list->type == OMB_JSON_ARRAY ? list->u.array.len : 0;
  for (size_t i = 0; i < count; ++i) {
    const omb_json_node_t* entry = list->u.array.values[i];
    std::string name;
    // These helpers append to `out` and read the current `entry` by reference, so the order in
    // which a branch calls them is the order of the fields in the text.
    auto type = [&] {
      if (member(entry, "type") != nullptr) out += kSep + "Type : </b>" + ::text(entry, "type");
    };
    auto reference = [&] {
      // The flag counts as set when the member exists; its value is not read.
      if (member(entry, "isReference") != nullptr) out += kSep + "isReference : </b>true";
    };
    auto multiplicity = [&] {
      const omb_json_node_t* m = member(entry, "multiplicity");
      if (m == nullptr) return;
      out += kSep + "Multiplicity : </b>";
      const bool hasMin = member(m, "min") != nullptr;
      const bool hasMax = member(m, "max") != nullptr;
      // Bounds 1 and 4 give "[1..4]", a single bound of 5 gives "[5]", and an empty multiplicity
      // map leaves the label without a value.
      if (hasMin && hasMax) {
        out += "[" + ::text(m, "min") + ".." + ::text(m, "max") + "]";
      } else if (hasMin || hasMax) {
        out += "[" + ::text(m, hasMin ? "min" : "max") + "]";
      }
    };
    if (title == "IMPORTS") {
      if (member(entry, "name") != nullptr) out += kLabel + "Name : </b>" + ::text(entry, "name");
      if (member(entry, "visibility") != nullptr)
        out += kSep + "Visibility : </b>" + ::text(entry, "visibility");
      if (member(entry, "type") != nullptr)
        out += kSep + "Import type : </b>" + ::text(entry, "type");
    } else if (title == "FEATURES") {
      if (entryName(entry, name)) out += kLabel + "Name : </b>" + name;
      if (member(entry, "sysmlType") != nullptr)
        out += kSep + "SysML Type : </b>" + ::text(entry, "sysmlType");
      type();
      reference();
      multiplicity();
    } else if (title == "EXHIBITED STATES" || title == "PERFORMED ACTIONS") {
      if (entryName(entry, name)) out += kLabel + "Name : </b>" + name;
      type();
      reference();
      multiplicity();
    } else if (title == "ATTRIBUTES") {
      if (entryName(entry, name)) out += kLabel + "Name : </b>" + name;
      type();
    } else if (title == "CONSTRAINTS") {
      if (member(entry, "constraintKind") != nullptr) {
        out += "<li> <b> Constraint Kind : </b>" + ::text(entry, "constraintKind");
      }
      if (member(entry, "expression") != nullptr)
        out += " --- <b> Expression : </b>" + ::text(entry, "expression");
    } else if (title == "PORTS") {
      // Unlike the other layouts, this one has a fallback text for an entry with neither name.
      out += kLabel + "Name : </b>" + (entryName(entry, name) ? name : std::string("no name"));
      type();
      if (member(entry, "isConjugated") != nullptr) out += kSep + "isConjugated : </b>true";
    } else if (title == "SPECIALIZES") {
      // The entries here are plain strings, as visitRuleOwnedSubclassification appends them, so
      // the entry itself is the name.
      out += kLabel + "Name : </b>" + scalarText(entry);
    } else if (title == "ENUMERATED VALUES") {
      if (member(entry, "enumaretedValue") != nullptr) {
        out += kLabel + "Value : </b>" + ::text(entry, "enumaretedValue");
      }
      if (member(entry, "unity") != nullptr) out += "--- <b>Unity : </b>" + ::text(entry, "unity");
    }
    out += "</li>";
  }
  out += "</ul>";
  return out;
}

// The text grows by passing `out` through _addProperty and _addList, each of which puts its own
// separator first. An element without "sysmlDefinition" gives the bare html pair.
std::string CustomVisitor::_buildDescription(const omb_json_node_t* element) const {
  std::string out;
  const omb_json_node_t* definition = member(element, "sysmlDefinition");
  if (definition == nullptr) return "<html></html>";
  if (member(definition, "sysmlType") != nullptr) {
    traceOut_ << "SysML Type: " << text(definition, "sysmlType") << '\n';
    out = _addProperty(out, "SYSML TYPE", text(definition, "sysmlType"));
  }
  if (member(definition, "for") != nullptr)
    out = _addProperty(out, "alias for", text(definition, "for"));
  const std::pair<const char*, const char*> lists[] = {
      {"imports", "IMPORTS"},
      {"features", "FEATURES"},
      {"exhibitedStates", "EXHIBITED STATES"},
      {"performedActions", "PERFORMED ACTIONS"},
      {"ports", "PORTS"},
      {"specializes", "SPECIALIZES"},
  };
  // The order of the table is the order of the sections. A key that is missing leaves out its
  // heading too.
  for (const auto& [key, title] : lists) {
    if (const omb_json_node_t* list = member(definition, key)) out = _addList(out, title, list);
  }
  if (member(definition, "visibility") != nullptr)
    out = _addProperty(out, "Visibility", text(definition, "visibility"));
  if (member(definition, "shortName") != nullptr)
    out = _addProperty(out, "Short Name", text(definition, "shortName"));
  return "<html>" + out + "</html>";
}

// In contrast to _buildDescription, the "sysmlDefinition" is a precondition here, not an optional
// part.
std::string CustomVisitor::_buildSpecification(const omb_json_node_t* detailedType) const {
  OMBSYSML_REQUIRE(detailedType);
  // The path is a list of keys ended by a null pointer.
  const char* path[] = {"sysmlDefinition", nullptr};
  const omb_json_node_t* definition = omb_json_node_find(detailedType, path);
  OMBSYSML_REQUIRE(definition);
  std::string out;
  if (member(definition, "sysmlType") != nullptr)
    out = _addProperty(out, "sysmlType", text(definition, "sysmlType"));
  if (const omb_json_node_t* list = member(definition, "specializes"))
    out = _addList(out, "SPECIALIZES", list);
  if (const omb_json_node_t* list = member(definition, "enumeratedValues")) {
    out = _addList(out, "ENUMERATED VALUES", list);
  }
  return "<html>" + out + "</html>";
}
