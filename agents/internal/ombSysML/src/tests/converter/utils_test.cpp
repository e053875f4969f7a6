// The typed JSON node helpers, the text helpers and the system-view builders
// with their size rules.
#include <gtest/gtest.h>

#include <cstring>
#include <iostream>
#include <sstream>
#include <thread>

#include "SysMLUtils.h"

namespace {

using namespace SysMLUtils;

// A node freed at the end of the scope.
struct Owned {
  // Takes ownership of the node. Members reached through it, such as those `member` returns, stay
  // the tree's and must not be wrapped a second time.
  explicit Owned(omb_json_node_t* n) : node(n) {}
  // Runs also when a failed ASSERT leaves the test early. It calls the library's own destroy
  // function, so only heap nodes belong here; arena trees are given up through destroyNode.
  ~Owned() { omb_json_node_destroy(&node); }
  omb_json_node_t* node;
};

// Gives a node's JSON text with spaces and line breaks outside strings removed, so expected texts
// can be written on one line. For example, `"a b": 1` becomes `"a b":1`.
std::string dump(const omb_json_node_t* node) {
  char* text = omb_json_node_dump(node);
  // The text is copied before the buffer is freed. A null result becomes a visible marker, because
  // a std::string must not be built from a null pointer.
  std::string out = text != nullptr ? text : "<none>";
  std::free(text);
  // Compare without layout.
  std::string compact;
  bool inString = false;
  for (size_t i = 0; i < out.size(); ++i) {
    const char c = out[i];
    // A quote after a backslash belongs to the string's content and does not end it, so spaces
    // after an escaped quote are kept.
    if (c == '"' && (i == 0 || out[i - 1] != '\\')) inString = !inString;
    if (!inString && (c == ' ' || c == '\n')) continue;
    compact.push_back(c);
  }
  return compact;
}

TEST(JsonNodes, MakersAndReaders) {
  Owned i(jsonIntNode(-1));
  EXPECT_TRUE(jsonNodeIsInt(i.node));
  EXPECT_FALSE(jsonNodeIsDouble(i.node));
  EXPECT_EQ(i.node->u.number.i, -1);
  // An integer node leaves the double half of the number at zero, and a double node leaves the
  // integer half at zero, as checked further down.
  EXPECT_EQ(i.node->u.number.d, 0.0);
  EXPECT_EQ(dump(i.node), "-1");
  jsonIntNode_setValue(i.node, 42);
  EXPECT_EQ(jsonIntNode_value(i.node), 42);
  i.node->u.number.i = (int64_t(1) << 32) + 7;  // beyond int: the low 32 bits
  EXPECT_EQ(jsonIntNode_value(i.node), 7);

  Owned d(jsonDoubleNode(2.5));
  EXPECT_TRUE(jsonNodeIsDouble(d.node));
  EXPECT_FALSE(jsonNodeIsInt(d.node));
  EXPECT_EQ(d.node->u.number.i, 0);
  jsonDoubleNode_setValue(d.node, 0.25);
  // 0.25 and 2.5 have exact binary forms, so comparing with == is sound here.
  EXPECT_EQ(jsonDoubleNode_value(d.node), 0.25);
  EXPECT_EQ(dump(d.node), "0.25");

  Owned s(jsonStringNode(""));
  EXPECT_TRUE(jsonNodeIsString(s.node));
  EXPECT_STREQ(jsonStringNode_value(s.node), "");
  jsonStringNode_setValue(s.node, std::string("héllo"));
  EXPECT_EQ(jsonStringNode_valueAsStdString(s.node), "héllo");

  Owned f(jsonBoolNode(false));
  EXPECT_EQ(f.node->type, OMB_JSON_FALSE);
  EXPECT_TRUE(jsonNodeIsBool(f.node));
  EXPECT_FALSE(jsonBoolNode_value(f.node));
  Owned t(jsonBoolNode(true));
  EXPECT_TRUE(jsonBoolNode_value(t.node));

  Owned a(jsonArrayNode());
  EXPECT_TRUE(jsonNodeIsArray(a.node));
  EXPECT_EQ(jsonArrayNode_count(a.node), 0u);
  omb_json_node_t* one = jsonIntNode(1);
  // The insert takes the pointer's address and sets it to null, because the array owns the node
  // from then on. With no position and no key given, the node goes to the end.
  omb_json_node_insert2(a.node, nullptr, nullptr, &one);
  EXPECT_EQ(one, nullptr);
  EXPECT_EQ(jsonArrayNode_first(a.node), jsonArrayNode_last(a.node));
  omb_json_node_t* two = jsonIntNode(2);
  omb_json_node_insert2(a.node, nullptr, nullptr, &two);
  EXPECT_EQ(jsonIntNode_value(jsonArrayNode_first(a.node)), 1);
  EXPECT_EQ(jsonIntNode_value(jsonArrayNode_last(a.node)), 2);
  EXPECT_EQ(dump(a.node), "[1,2]");
}

TEST(JsonNodes, AddOrUpdateKeepsPlaceAndLength) {
  // Each member is found by its key. A missing key is appended and a present one gets a new value,
  // so order and count survive updates.
  Owned map(jsonMapNode());
  jsonNode_addOrUpdateStringPropertyValue(map.node, "a", "x");
  jsonNode_addOrUpdateIntPropertyValue(map.node, "b", 1);
  jsonNode_addOrUpdateDoublePropertyValue(map.node, "c", 1.5);
  EXPECT_EQ(dump(map.node), "{\"a\":\"x\",\"b\":1,\"c\":1.5}");
  // Updates change the value in place.
  jsonNode_addOrUpdateStringPropertyValue(map.node, "a", std::string("y"));
  jsonNode_addOrUpdateIntPropertyValue(map.node, "b", -3);
  jsonNode_addOrUpdateDoublePropertyValue(map.node, "c", 4.0);
  EXPECT_EQ(map.node->u.object.len, 3u);
  // The double prints as 4.0 and not 4, so a whole value still reads as a double in the text.
  EXPECT_EQ(dump(map.node), "{\"a\":\"y\",\"b\":-3,\"c\":4.0}");
  // A new member goes last.
  jsonNode_addOrUpdateStringPropertyValue(map.node, "d", "z");
  EXPECT_STREQ(map.node->u.object.keys[3], "d");
}

TEST(JsonNodesDeathTest, BrokenPreconditionsStopTheProgram) {
  // In this style the child process starts the test program afresh and runs this test up to the
  // death statement, instead of only forking the current process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(jsonNodeIsMap(nullptr), "node");
  Owned empty(jsonArrayNode());
  // An empty array has no first element to return, so callers must check the count beforehand.
  EXPECT_DEATH(jsonArrayNode_first(empty.node), "node->u.array.len > 0");
  Owned text(jsonStringNode("x"));
  EXPECT_DEATH(jsonIntNode_value(text.node), "jsonNodeIsInt\\(node\\)");
  Owned map(jsonMapNode());
  jsonNode_addOrUpdateStringPropertyValue(map.node, "k", "v");
  // An update never changes a member's type: "k" holds a string, so writing an integer to it stops
  // the program. The pattern is a regular expression, hence the escaped parentheses.
  EXPECT_DEATH(jsonNode_addOrUpdateIntPropertyValue(map.node, "k", 1), "jsonNodeIsInt\\(node\\)");
  // The cast picks the C-string form of the function; a bare nullptr would not say which overload
  // is meant.
  EXPECT_DEATH(jsonStringNode(static_cast<const char*>(nullptr)), "value");
}

// Records built in an arena: the same trees as on the heap, members added
// past any array's first room keep their order, copies go between the two
// kinds of node, and nothing of an arena reaches the heap's functions.
TEST(JsonNodes, ArenaTrees) {
  // Takes no arena argument. The makers use whichever arena is current on the calling thread, or
  // the heap if there is none, so one function yields both kinds of tree.
  auto build = [] {
    omb_json_node_t* root = jsonMapNode();
    omb_json_node_t* list = arrayMember(root, "list");
    // Forty items with thirteen members each (k0 to k11 and "name") make both the list and the
    // objects grow several times.
    for (int i = 0; i < 40; ++i) {
      omb_json_node_t* item = jsonMapNode();
      for (int k = 0; k < 12; ++k)
        jsonNode_addOrUpdateIntPropertyValue(item, ("k" + std::to_string(k)).c_str(), i * k);
      jsonNode_addOrUpdateStringPropertyValue(item, "name", "first");
      // The key is already there, so this replaces the text in place and the item keeps thirteen
      // members.
      jsonNode_addOrUpdateStringPropertyValue(item, "name", "replaced " + std::to_string(i));
      moveInto(list, nullptr, &item);
    }
    omb_json_node_t* text = jsonStringNode("first");
    moveInto(root, "text", &text);
    omb_json_node_t* again = jsonStringNode("second");
    moveInto(root, "text", &again);  // replaces the first in place
    jsonNode_addOrUpdateDoublePropertyValue(root, "x", 1.5);
    return root;
  };
  Owned onHeap(build());
  EXPECT_FALSE(inArena(onHeap.node));
  const std::string expected = dump(onHeap.node);

  NodeArena arena;
  // Declared outside the scope because the tree is read after the scope has closed. It stays valid
  // as long as `arena` lives, not just while that arena is current.
  omb_json_node_t* tree = nullptr;
  {
    NodeArena::Scope scope(arena);
    EXPECT_EQ(NodeArena::current(), &arena);
    tree = build();
    EXPECT_TRUE(inArena(tree));
    EXPECT_TRUE(inArena(jsonArrayNode_last(member(tree, "list"))));
    // A copy of a heap tree made here lives in the arena.
    omb_json_node_t* arenaCopy = copyNode(onHeap.node);
    EXPECT_TRUE(inArena(arenaCopy));
    EXPECT_EQ(dump(arenaCopy), expected);
    // For an arena node this only clears the caller's pointer; the memory is released with the
    // arena.
    destroyNode(&arenaCopy);  // left to the arena
    EXPECT_EQ(arenaCopy, nullptr);
    {
      NodeArena other;
      // Scopes nest: the inner one makes its arena current, and its end brings the outer one back,
      // not null.
      NodeArena::Scope nested(other);
      EXPECT_EQ(NodeArena::current(), &other);
    }
    EXPECT_EQ(NodeArena::current(), &arena);
  }
  EXPECT_EQ(NodeArena::current(), nullptr);
  // Reading an arena tree needs no current arena; only changing it does.
  EXPECT_EQ(dump(tree), expected);
  // Both trees come from the same function, so equal dumps alone could hide a shared mistake.
  // These two checks look at the expected text itself: the last item's name and the replaced
  // "text" member.
  EXPECT_NE(expected.find("\"replaced 39\""), std::string::npos);
  EXPECT_NE(expected.find("\"text\":\"second\""), std::string::npos);
  // Outside the arena's scope a copy is a heap tree the library can free.
  Owned heapCopy(copyNode(tree));
  EXPECT_FALSE(inArena(heapCopy.node));
  EXPECT_FALSE(inArena(jsonArrayNode_first(member(heapCopy.node, "list"))));
  EXPECT_EQ(dump(heapCopy.node), expected);
  // Changing an arena's node needs its arena current; a heap node never
  // goes into an arena's tree.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(jsonNode_addOrUpdateStringPropertyValue(tree, "text", "third"), "arena");
  {
    NodeArena::Scope scope(arena);
    // The current arena belongs to a thread. A node made on a new thread therefore comes from the
    // heap, although this thread has a scope open.
    omb_json_node_t* heapNode = nullptr;
    {
      // (made where no arena is current)
      std::thread([&heapNode] { heapNode = jsonIntNode(1); }).join();
    }
    EXPECT_FALSE(inArena(heapNode));
    // The statement runs in the child process, so in this process the node was never moved and
    // still has to be destroyed below.
    EXPECT_DEATH(moveInto(tree, "heap", &heapNode), "inArena");
    destroyNode(&heapNode);
    jsonNode_addOrUpdateStringPropertyValue(tree, "text", "third");
    EXPECT_STREQ(jsonStringNode_value(member(tree, "text")), "third");
  }
  destroyNode(&tree);
}

// An arena node takes a literal of the program as it is, and copies every
// other text: a key or a value built in a buffer that changes or goes
// afterwards stays what it was in the node.
TEST(JsonNodes, ArenaKeepsItsOwnTextsAndSharesLiterals) {
  // The arena is declared before its scope, so the scope ends first and never restores or refers
  // to an arena already gone.
  NodeArena arena;
  NodeArena::Scope scope(arena);
  omb_json_node_t* map = jsonMapNode();
  jsonNode_addOrUpdateStringPropertyValue(map, "literal", "INPUT");
  std::string key = "built key";
  std::string value = "built value";
  jsonNode_addOrUpdateStringPropertyValue(map, key.c_str(), value.c_str());
  omb_json_node_t* text = jsonStringNode(value);
  moveInto(map, std::string("temporary key").c_str(), &text);
  // The pointer is kept for comparison with the copy further down. It isn't compared with a second
  // "literal" in this test, since equal literals need not share one address.
  const char* literalKey = map->u.object.keys[0];
  EXPECT_STREQ(literalKey, "literal");
  // These compare addresses, not characters: a different address means that the node holds a copy
  // of its own.
  EXPECT_NE(map->u.object.keys[1], key.c_str());
  EXPECT_NE(jsonStringNode_value(member(map, "built key")), value.c_str());
  // Same length, so the characters are overwritten in the buffer the strings already have. A node
  // still pointing there would now read "xxx..." or "yyy...".
  key.assign(key.size(), 'x');
  value.assign(value.size(), 'y');
  key.clear();
  // Asks the string to give up its buffer as well, so that a key left pointing into it would no
  // longer be backed by live text.
  key.shrink_to_fit();
  EXPECT_STREQ(jsonStringNode_value(member(map, "built key")), "built value");
  EXPECT_STREQ(jsonStringNode_value(member(map, "temporary key")), "built value");
  EXPECT_STREQ(jsonStringNode_value(member(map, "literal")), "INPUT");
  // A copy made in the arena keeps every text, literals included.
  omb_json_node_t* copy = copyNode(map);
  EXPECT_EQ(dump(copy), dump(map));
  // The literal key is shared between both maps by address, while the built key on the next line
  // gets a separate copy.
  EXPECT_EQ(copy->u.object.keys[0], literalKey);
  EXPECT_NE(copy->u.object.keys[1], map->u.object.keys[1]);
  // A new text for a node taking a literal, then a built one.
  jsonNode_addOrUpdateStringPropertyValue(copy, "literal", "OUTPUT");
  std::string later = "later";
  jsonNode_addOrUpdateStringPropertyValue(copy, "literal", later.c_str());
  // Changes the buffer after the node took its text. The node must still read "later" and not
  // "Later".
  later[0] = 'L';
  EXPECT_STREQ(jsonStringNode_value(member(copy, "literal")), "later");
  EXPECT_STREQ(jsonStringNode_value(member(map, "literal")), "INPUT");
  destroyNode(&copy);
  destroyNode(&map);
}

TEST(Texts, EscapeJson) {
  const struct {
    std::string in, out;
  } rows[] = {
      {"a/b", "ab"},
      {"/* doc */", "* doc *"},
      {"say \"hi\"", "say \\\"hi\\\""},
      {"back\\slash", "back\\\\slash"},
      {"\t\n\r\b\f", "\\t\\n\\r\\b\\f"},
      {std::string("\x01", 1), "\\u0001"},
      {std::string("\x1b", 1), "\\u001b"},
      {std::string("a\0b", 3), std::string("a\\u0000b")},
      {"é", "é"},
      {"", ""},
  };
  for (const auto& row : rows)
    EXPECT_EQ(escapeJSON(row.in), row.out) << row.in;
}

TEST(Texts, QuotedNamesAndTabs) {
  // The text is returned only when it has both an opening and a closing quote; otherwise the
  // result is empty. A lone quote can't serve as both, and an escaped quote inside keeps its
  // backslash.
  const struct {
    const char *in, *out;
  } rows[] = {{"'my name'", "my name"}, {"'x", ""}, {"''", ""}, {"'", ""}, {"plain", ""},
              {"'a\\'b'", "a\\'b"}};
  for (const auto& row : rows)
    EXPECT_EQ(processQuotedString(row.in), row.out) << row.in;

  std::ostringstream captured;
  // std::cout writes into the local stream until the old buffer is put back. That must happen
  // before `captured` is destroyed, or std::cout would keep a dangling buffer.
  std::streambuf* saved = std::cout.rdbuf(captured.rdbuf());
  stdCoutTabs(3);
  stdCoutTabs(0);
  std::cout.rdbuf(saved);
  EXPECT_EQ(captured.str(), "\t\t\t");
}

TEST(SystemView, Builders) {
  Owned view(createSystemView("Main View"));
  EXPECT_EQ(dump(view.node), "{\"type\":\"view\",\"name\":\"Main View\",\"children\":[]}");

  Owned record(jsonMapNode());
  jsonNode_addOrUpdateStringPropertyValue(record.node, "uuid", "c-1");
  Owned a(createClassInstance(record.node));
  Owned b(createClassInstance(record.node));
  // Two instances of one class record get identifiers of their own, while the class identifier is
  // the same in both.
  EXPECT_NE(systemViewInstance_uuidAsStdString(a.node), systemViewInstance_uuidAsStdString(b.node));
  EXPECT_EQ(systemViewInstance_classUuidAsStdString(a.node), "c-1");
  // The class is a copy: changing the record afterwards changes no instance.
  jsonNode_addOrUpdateStringPropertyValue(record.node, "uuid", "c-2");
  EXPECT_EQ(systemViewInstance_classUuidAsStdString(b.node), "c-1");
  const char* keys[] = {"uuid", "class", "x", "y", "sysmlDefinition", "children"};
  // An ASSERT, because the loop below reads six keys and must not run past a shorter object.
  ASSERT_EQ(a.node->u.object.len, 6u);
  for (size_t i = 0; i < 6; ++i)
    EXPECT_STREQ(a.node->u.object.keys[i], keys[i]);
  EXPECT_TRUE(jsonNodeIsDouble(member(a.node, "x")));
  EXPECT_TRUE(systemViewInstance_isClassInstance(a.node));
  EXPECT_FALSE(systemViewInstance_isContainerInstance(a.node));
  classInstance_setName(a.node, "engine");
  classInstance_setColor(a.node, ArbeloColors::Green);
  EXPECT_EQ(systemViewInstance_nameAsStdString(a.node), "engine");
  // A class instance keeps its color as a direct member, whereas a container keeps it inside
  // "data", as the checks further down show.
  EXPECT_EQ(jsonIntNode_value(member(a.node, "color")), 5);

  Owned plain(createContainerInstance());
  EXPECT_TRUE(systemViewInstance_isContainerInstance(plain.node));
  EXPECT_FALSE(systemViewInstance_isClassInstance(plain.node));
  // A container made without arguments has no "data" object; setting the color creates it.
  EXPECT_EQ(member(plain.node, "data"), nullptr);
  containerInstance_setColor(plain.node, ArbeloColors::Pink);
  EXPECT_EQ(jsonIntNode_value(memberAt(plain.node, {"data", "color"})), 4);
  Owned named(createContainerInstance("Definitions", ArbeloColors::Grey));
  EXPECT_EQ(stringMember(named.node, "tool"), "com.ruvidevi.arbelo.tool.container");
  EXPECT_EQ(systemViewInstance_nameAsStdString(named.node), "Definitions");
  containerInstance_setColor(named.node, ArbeloColors::Cyan);
  containerInstance_setName(named.node, "Other");
  EXPECT_EQ(jsonIntNode_value(memberAt(named.node, {"data", "color"})), 2);
  // The setters changed the existing name and color, so the member count is still four.
  EXPECT_EQ(named.node->u.object.len, 4u);

  // A "tool" member alone does not make a container: its value has to match the container tool's
  // name. A missing uuid reads as an empty text, not as a failure.
  Owned other(jsonMapNode());
  jsonNode_addOrUpdateStringPropertyValue(other.node, "tool", "com.example.tool");
  EXPECT_FALSE(systemViewInstance_isContainerInstance(other.node));
  EXPECT_EQ(systemViewInstance_uuidAsStdString(other.node), "");

  // Each flag tells whether that end is an input: false gives "OUTPUT" and true gives "INPUT",
  // separately for source and destination.
  Owned link(createOtherLink("s", "out1", false, "d", "in1", false));
  EXPECT_EQ(
      dump(link.node),
      "{\"source\":\"s\",\"sourceIO\":{\"name\":\"out1\",\"type\":\"OUTPUT\"},\"destination\":\"d\","
      "\"destinationIO\":{\"name\":\"in1\",\"type\":\"OUTPUT\"}}");
  Owned link2(createOtherLink("s", "a", true, "d", "b", true));
  EXPECT_EQ(stringMember(member(link2.node, "sourceIO"), "type"), "INPUT");
}

TEST(SystemView, Geometry) {
  using P = std::pair<double, double>;
  // Each port beyond the first adds 22 to the height and 44 to the viewport. The rows fit width *
  // 2 - 20 and height * 2 - 134: for two ports, 250 gives 480 and 122 gives 110. Zero ports and
  // one port share the minimum size and differ only in y0.
  const struct {
    size_t n;
    P minimum;
    double y0;
    P viewport;
  } rows[] = {
      {0, {250, 100}, 0, {480, 66}},
      {1, {250, 100}, 66, {480, 66}},
      {2, {250, 122}, 110, {480, 110}},
      {3, {250, 144}, 154, {480, 154}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.n);
    EXPECT_EQ(systemViewClassInstance_minimumSizeFromIOs(row.n), row.minimum);
    EXPECT_EQ(systemViewClassInstance_instancesY0FromIOs(row.n), row.y0);
    EXPECT_EQ(systemViewClassInstance_viewportFromSize(row.minimum), row.viewport);
    EXPECT_EQ(systemViewClassInstance_sizeFromViewport(row.viewport), row.minimum);
  }
  EXPECT_EQ(systemView_spacing(), 50);
  EXPECT_EQ(systemViewContainerInstance_minimumSize(), P(200, 100));
  EXPECT_EQ(systemViewContainerInstance_viewportFromSize({200, 100}), P(380, 180));
  EXPECT_EQ(systemViewContainerInstance_instancesY0(), 40);
  // An empty viewport would give a size below the minimum, so the result is raised to the minimum.
  EXPECT_EQ(systemViewClassInstance_sizeFromViewport({0, 0}), P(250, 100));
  EXPECT_EQ(systemViewContainerInstance_sizeFromViewport({0, 0}), P(200, 100));
  // The round trip holds for sizes at or above the minimum; smaller ones would come back enlarged.
  // The half in 180.5 shows that nothing is rounded to whole numbers.
  for (P size : {P{250, 100}, P{300, 180.5}, P{1000, 1000}}) {
    EXPECT_EQ(
        systemViewClassInstance_sizeFromViewport(systemViewClassInstance_viewportFromSize(size)),
        size);
  }
  for (P size : {P{200, 100}, P{640, 480}}) {
    EXPECT_EQ(systemViewContainerInstance_sizeFromViewport(
                  systemViewContainerInstance_viewportFromSize(size)),
              size);
  }
  // Sizes below the minimum have an empty viewport.
  EXPECT_EQ(systemViewClassInstance_viewportFromSize({5, 20}), P(0, 0));

  Owned sized(jsonMapNode());
  jsonNode_addOrUpdateDoublePropertyValue(sized.node, "width", 250);
  jsonNode_addOrUpdateDoublePropertyValue(sized.node, "height", 122);
  EXPECT_EQ(systemViewInstance_size(sized.node), P(250, 122));
}

}  // namespace
