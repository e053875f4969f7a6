// The visitor's state, the root visit, the trace of every visit, the flag,
// label and depth visits shared by the whole walk, the member frames and the
// post-processing driver.
#include "CustomVisitor.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iostream>

using namespace SysMLUtils;

// ---- NodeStack ----

CustomVisitor::NodeStack::~NodeStack() { clear(); }

// `owned` decides whether drop() destroys the node or only forgets it; `side` tells
// instanceOfTop() which instance stack holds the matching node; `opener` is the tree node that
// ownsTop() later looks for among the ancestors of a context.
void CustomVisitor::NodeStack::push(omb_json_node_t* node, InstanceSide side, bool owned,
                                    const antlr4::tree::ParseTree* opener) {
  OMBSYSML_REQUIRE(node);
  entries_.push_back(Entry{node, owned, side, opener});
}

// Counts from the top: with three entries, top(0) is the last one pushed, top(2) the first, and
// top(3) gives null.
omb_json_node_t* CustomVisitor::NodeStack::top(size_t n) const {
  if (n >= entries_.size()) return nullptr;
  return entries_[entries_.size() - 1 - n].node;
}

// An empty stack answers None, which instanceOfTop() turns into null.
CustomVisitor::InstanceSide CustomVisitor::NodeStack::topSide() const {
  return entries_.empty() ? InstanceSide::None : entries_.back().side;
}

// The owned flag is lost here, so the caller must already know whether the node is its own to
// place or destroy.
omb_json_node_t* CustomVisitor::NodeStack::take() { return takeEntry().node; }

// Removes the entry without destroying its node. The whole entry is returned because closeMember()
// needs the owned flag to tell a borrowed requirement from a record it must place or destroy.
CustomVisitor::NodeStack::Entry CustomVisitor::NodeStack::takeEntry() {
  OMBSYSML_REQUIRE(!entries_.empty());
  Entry e = entries_.back();
  entries_.pop_back();
  return e;
}

// A node pushed as not owned, such as a requirement that already lives in reqsRoot, survives the
// drop.
void CustomVisitor::NodeStack::drop() {
  Entry e = takeEntry();
  if (e.owned) destroyNode(&e.node);
}

void CustomVisitor::NodeStack::clear() {
  while (!entries_.empty())
    drop();
}

// ---- Life cycle ----

namespace {

// The visitor whose trace must reach its stream before the program stops on
// a broken invariant (the walk's thread).
thread_local CustomVisitor* tracingVisitor = nullptr;

// Takes no argument and finds its visitor through the thread-local pointer, because the failure
// hook is a plain function. On a thread without a running walk it does nothing.
void flushTracingVisitor() {
  if (tracingVisitor != nullptr) tracingVisitor->flushTrace();
}

}  // namespace

// Collects the trace in a block of 1 MiB, so that the many short lines of a walk cost a memory
// copy each and not a write to the target. The target is borrowed and must outlive the buffer,
// whose destructor still writes to it.
CustomVisitor::TraceBuffer::TraceBuffer(std::ostream* target)
    : target_(target), buffer_(size_t(1) << 20) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

CustomVisitor::TraceBuffer::~TraceBuffer() { flushToTarget(); }

// Writes what is pending, makes the whole block free again and flushes the target, even when
// nothing was pending.
void CustomVisitor::TraceBuffer::flushToTarget() {
  const std::ptrdiff_t n = pptr() - pbase();
  if (n > 0) target_->write(pbase(), n);
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  target_->flush();
}

// The stream calls this when a single character finds the block full. The block is emptied first,
// so there is room for `c`; an end-of-file value means that there is no character to store.
CustomVisitor::TraceBuffer::int_type CustomVisitor::TraceBuffer::overflow(int_type c) {
  flushToTarget();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  // Returning end-of-file would report a failure, so a call without a character returns another
  // value instead.
  return traits_type::not_eof(c);
}

int CustomVisitor::TraceBuffer::sync() {
  flushToTarget();
  return 0;
}

// Three cases: text that fits is copied; text that does not fit is copied after a flush; text
// longer than the whole block goes straight to the target. With 100 bytes free, 300 bytes cause a
// flush and then a copy, while 2 MiB are written directly.
std::streamsize CustomVisitor::TraceBuffer::xsputn(const char* s, std::streamsize n) {
  if (n > epptr() - pptr()) {
    flushToTarget();
    if (n > epptr() - pptr()) {
      // The block was emptied just above, so the direct write keeps the order of the trace.
      target_->write(s, n);
      return n;
    }
  }
  std::memcpy(pptr(), s, size_t(n));
  // pbump() takes an int; n is at most the size of the block here, so the cast cannot overflow.
  pbump(int(n));
  return n;
}

// Builds the entry and exit line of each rule in advance, indexed by rule number, so that tracing
// a visit copies one finished string. Without a stream the trace goes to standard output.
CustomVisitor::CustomVisitor(const std::vector<std::string>& ruleNames, std::ostream* trace)
    : ruleNames_(ruleNames),
      traceBuffer_(trace != nullptr ? trace : &std::cout),
      traceOut_(&traceBuffer_) {
  entryLines_.reserve(ruleNames.size());
  exitLines_.reserve(ruleNames.size());
  memberRules_.reserve(ruleNames.size());
  for (size_t i = 0; i < ruleNames.size(); ++i) {
    const auto [entry, exit] = traceNumbers(i);
    const std::string name = visitName(i);
    // Rule 0, for example, gets the number 1447 on its entry line and 1518 on its END line.
    entryLines_.push_back("--" + name + "(" + std::to_string(entry) + ")\n");
    exitLines_.push_back("--" + name + " END (" + std::to_string(exit) + ")\n");
    const std::string& rule = ruleNames[i];
    // Marks the rules whose names end in "Member" and have something before it. isMemberRule()
    // reads this table, and the frame and ownership checks stop their climb at such a rule.
    memberRules_.push_back(rule.size() > 6 && rule.compare(rule.size() - 6, 6, "Member") == 0);
  }
}

CustomVisitor::~CustomVisitor() {
  // Unhooks only when this visitor is still the registered one, so that the hook cannot reach a
  // destroyed visitor and another visitor's registration is left alone.
  if (tracingVisitor == this) {
    tracingVisitor = nullptr;
    setFailureHook(nullptr);
  }
  // The work state goes before the results, because knownClasses holds pointers into classesRoot.
  releaseWalkState();
  destroyNode(&classesRoot);
  destroyNode(&reqsRoot);
  destroyNode(&typesRoot);
  destroyNode(&systemView);
  // The containers are inside the view once the walk has ended; before that
  // "Definitions" is the bottom of its stack (released above).
  definitionsContainer = usagesContainer = nullptr;
}

void CustomVisitor::flushTrace() { traceBuffer_.flushToTarget(); }

// Runs before a walk, after its post-processing and on destruction. It clears what only the walk
// needs and leaves the four result trees and the warnings alone.
void CustomVisitor::releaseWalkState() {
  elementStack.clear();
  definitionInstanceStack.clear();
  usageInstanceStack.clear();
  pathStack.clear();
  classUuids.clear();
  detailedTypeUuids.clear();
  knownClasses.clear();  // records of classesRoot
  for (omb_json_node_t*& node : portDefinitions)
    destroyNode(&node);
  // Unlike knownClasses, this list owned its records; they were destroyed just above, so only
  // dangling pointers are left to clear.
  portDefinitions.clear();
  destroyNode(&nameNode);
  destroyNode(&shortNameNode);
  members_.clear();
  annotationsPushed_.clear();
  knownClassIndex_.clear();
  portDefinitionIndex_.clear();
  recordLines_.clear();
  classIndex_.clear();
  definitionInstances_.clear();
  inFlightTypes_.clear();
  endPaths_.clear();
  singleIOPorts_.clear();
  portIOs_.clear();
}

// ---- Trace ----

std::pair<unsigned, unsigned> CustomVisitor::traceNumbers(size_t ruleIndex) {
  // Fixed points: the root namespace, the identification and the package
  // member; between them the numbers are spread evenly, after them they
  // grow by 100 per rule.
  constexpr size_t kMember = SysMLParser::RuleRulePackageMember;
  if (ruleIndex == 0) return {1447, 1518};
  if (ruleIndex == 1) return {1525, 1656};
  if (ruleIndex < kMember) {
    // Divides the 538 numbers between 1656 and 2194 by kMember - 1, so that the last rule before
    // the package member still gets an entry number below 2194. The exit number lies half a step
    // after the entry.
    const double step = double(2194 - 1656) / double(kMember - 1);
    const auto entry = unsigned(1656 + double(ruleIndex - 1) * step);
    return {entry, entry + unsigned(step / 2)};
  }
  if (ruleIndex == kMember) return {2194, 2271};
  // The first rule after the package member gets 2271 + 100 - 60 = 2311 and the exit number 2361;
  // the next one gets 2411 and 2461.
  const auto entry = unsigned(2271 + (ruleIndex - kMember) * 100 - 60);
  return {entry, entry + 50};
}

std::string CustomVisitor::visitName(size_t ruleIndex) const {
  std::string name = ruleIndex < ruleNames_.size() ? ruleNames_[ruleIndex] : "rule?";
  // toupper() is undefined for negative values other than end-of-file, hence the cast through
  // unsigned char.
  if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return "visit" + name;
}

// Writes the entry line now and the END line on destruction, so a visit that holds this object
// closes its trace after its children, whichever way it returns. Nothing is written unless the
// visitor is verbose.
CustomVisitor::VisitTrace::VisitTrace(CustomVisitor& visitor, antlr4::ParserRuleContext* ctx)
    : visitor_(visitor), rule_(ctx->getRuleIndex()) {
  if (!visitor_.verbose) return;
  if (rule_ < visitor_.entryLines_.size()) {
    visitor_.traceBuffer_.put(visitor_.entryLines_[rule_]);
  } else {
    // A rule number beyond the tables, which follow the names given to the constructor, has its
    // line put together here.
    visitor_.out() << "--" << visitor_.visitName(rule_) << "(" << traceNumbers(rule_).first
                   << ")\n";
  }
}

CustomVisitor::VisitTrace::~VisitTrace() {
  if (!visitor_.verbose || !exit_) return;
  if (rule_ < visitor_.exitLines_.size()) {
    visitor_.traceBuffer_.put(visitor_.exitLines_[rule_]);
  } else {
    visitor_.out() << "--" << visitor_.visitName(rule_) << " END (" << traceNumbers(rule_).second
                   << ")\n";
  }
}

// Indents by one tab per level of `depth`, and writes whether or not the visitor is verbose.
void CustomVisitor::debugLine(const std::string& text) {
  for (uint64_t i = 0; i < depth; ++i)
    traceBuffer_.sputc('\t');
  traceBuffer_.put(text);
  traceBuffer_.sputc('\n');
}

// Gives 0 for null, for a terminal node and for a rule without a start token. warn() and
// traceNote() take 0 as "no line known" and leave out the prefix.
size_t CustomVisitor::lineOf(const antlr4::tree::ParseTree* ctx) {
  auto* rule =
      dynamic_cast<antlr4::ParserRuleContext*>(const_cast<antlr4::tree::ParseTree*>(ctx));
  if (rule == nullptr || rule->getStart() == nullptr) return 0;
  return rule->getStart()->getLine();
}

void CustomVisitor::warn(const char* function, size_t line, const std::string& text) {
  const std::string message =
      (line != 0 ? "line " + std::to_string(line) + ": " : std::string()) + text;
  // The key includes the line prefix, so the same text is reported again when it arises on another
  // line.
  if (!warned_.insert(message).second) return;  // said once is enough
  warnings.push_back(message);
  // The trace so far first: where both streams go to one place, the warning
  // stands among the trace lines where it arose.
  flushTrace();
  // The message is passed as an argument and not as the format, since names from the model may
  // contain percent signs.
  omb_log(OMB_LOG_WARN, function, "%s", message.c_str());
}

void CustomVisitor::traceNote(size_t line, const std::string& text) {
  debugLine((line != 0 ? "line " + std::to_string(line) + ": " : std::string()) + text);
}

antlrcpp::Any CustomVisitor::walk(antlr4::tree::ParseTree* node) {
  // The children in order, for their effects: no visit returns a result,
  // so none is copied from child to child (each copy of a result would be
  // an allocation in this runtime).
  const size_t n = node->children.size();
  for (size_t i = 0; i < n; ++i)
    node->children[i]->accept(this);
  return antlrcpp::Any();
}

namespace {

// Appends all token texts to one string, so no intermediate string is built per level of the tree.
// Nothing is put between the tokens: "part" and "def" give "partdef". The recursion goes as deep
// as the subtree.
void appendText(antlr4::tree::ParseTree* node, std::string& out) {
  // A token, or a rule that matched nothing (whose text is empty).
  if (node->children.empty()) {
    out += node->getText();
    return;
  }
  for (antlr4::tree::ParseTree* child : node->children)
    if (child != nullptr) appendText(child, out);
}

}  // namespace

std::string CustomVisitor::textOf(antlr4::tree::ParseTree* node) {
  std::string out;
  if (node != nullptr) appendText(node, out);
  return out;
}

// The visits without behaviour of their own reach here through the base
// visitor: trace them around the walk of their children.
antlrcpp::Any CustomVisitor::visitChildren(antlr4::tree::ParseTree* node) {
  // Only the rule visits call it, each with its own rule context (terminal
  // and error nodes have visits of their own).
  VisitTrace trace(*this, static_cast<antlr4::ParserRuleContext*>(node));
  return walk(node);
}

// ---- Root ----

antlrcpp::Any CustomVisitor::visitRuleRootNamespace(SysMLParser::RuleRootNamespaceContext* ctx) {
  // The earlier visitor is remembered so that a walk started inside another one on the same thread
  // hands the hook back to it.
  CustomVisitor* const previous = tracingVisitor;
  tracingVisitor = this;
  setFailureHook(&flushTracingVisitor);
  antlrcpp::Any result = visitRoot(ctx);
  // Flushes while this visitor is still registered, so the trace is complete on its stream when
  // the call returns.
  flushTrace();
  tracingVisitor = previous;
  setFailureHook(previous != nullptr ? &flushTracingVisitor : nullptr);
  return result;
}

// Resets the state, creates the empty results and the two containers, walks the tree, moves the
// containers into the view and then post-processes. After it, only the results and the warnings
// remain.
antlrcpp::Any CustomVisitor::visitRoot(SysMLParser::RuleRootNamespaceContext* ctx) {
  VisitTrace trace(*this, ctx);
  depth = 0;
  warnings.clear();
  warned_.clear();
  // The nodes of an earlier walk are released before its arena is replaced below, since they live
  // in that arena.
  releaseWalkState();
  destroyNode(&classesRoot);
  destroyNode(&reqsRoot);
  destroyNode(&typesRoot);
  destroyNode(&systemView);
  // The records of this walk, results and work alike, in an arena of their
  // own (those of an earlier walk go with its arena).
  arena_ = std::make_unique<NodeArena>();
  NodeArena::Scope arenaScope(*arena_);
  classesRoot = jsonArrayNode();
  reqsRoot = jsonArrayNode();
  typesRoot = jsonArrayNode();
  systemView = createSystemView("Main View");
  definitionsContainer = createContainerInstance("Definitions", ArbeloColors::Grey);
  // The container is the bottom entry of its stack, so the instance of an outermost member finds
  // it as its parent in placeUnderTop().
  definitionInstanceStack.push(definitionsContainer);
  usagesContainer = nullptr;
  usageInstanceStack.push(createContainerInstance("Usages", ArbeloColors::Grey));

  debugLine("Début du parsing du projet");
  antlrcpp::Any result = walk(ctx);
  debugLine("Fin du parsing du projet");

  // Whatever an element left above the containers (nothing, when every
  // member closed its frame) goes; then the containers join the view.
  while (definitionInstanceStack.size() > 1)
    definitionInstanceStack.drop();
  while (usageInstanceStack.size() > 1)
    usageInstanceStack.drop();
  omb_json_node_t* children = arrayMember(systemView, "children");
  omb_json_node_t* container = definitionInstanceStack.take();
  moveInto(children, nullptr, &container);
  // The container's address is read back from the view's list, so that definitionsContainer points
  // to the node in its final place.
  definitionsContainer = jsonArrayNode_last(children);
  container = usageInstanceStack.take();
  moveInto(children, nullptr, &container);
  usagesContainer = jsonArrayNode_last(children);

  // Must come before releaseWalkState(), which empties the lists and indexes that the walk has
  // filled.
  _postProcessing();
  releaseWalkState();
  return result;
}

// ---- Flag, label and depth visits ----

namespace {

// Sets a flag for the time of a visit's children.
struct FlagScope {
  // The destructor clears the flag on every way out of the visit, so no return path has to
  // remember it.
  explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = false; }
  bool& flag_;
};

}  // namespace

antlrcpp::Any CustomVisitor::visitRuleOwnedAnnotation(
    SysMLParser::RuleOwnedAnnotationContext* ctx) {
  VisitTrace trace(*this, ctx);
  FlagScope flag(inOwnedAnnotation);
  return walk(ctx);
}

antlrcpp::Any CustomVisitor::visitRuleDefinitionDeclaration(
    SysMLParser::RuleDefinitionDeclarationContext* ctx) {
  VisitTrace trace(*this, ctx);
  FlagScope flag(inDefinitionDeclaration);
  return walk(ctx);
}

antlrcpp::Any CustomVisitor::visitRuleFeatureValue(SysMLParser::RuleFeatureValueContext* ctx) {
  VisitTrace trace(*this, ctx);
  FlagScope flag(inFeatureValue);
  return walk(ctx);
}

antlrcpp::Any CustomVisitor::visitRuleEnumeratedValue(
    SysMLParser::RuleEnumeratedValueContext* ctx) {
  VisitTrace trace(*this, ctx);
  FlagScope flag(inEnumeratedValue);
  return walk(ctx);
}

antlrcpp::Any CustomVisitor::visitRuleActionBodyItem(SysMLParser::RuleActionBodyItemContext* ctx) {
  VisitTrace trace(*this, ctx);
  FlagScope flag(inActionBodyItem);
  return walk(ctx);
}

antlrcpp::Any CustomVisitor::visitRuleStateBodyItem(SysMLParser::RuleStateBodyItemContext* ctx) {
  VisitTrace trace(*this, ctx);
  FlagScope flag(inStateBodyItem);
  return walk(ctx);
}

antlrcpp::Any CustomVisitor::visitRuleBinaryConnectorPart(
    SysMLParser::RuleBinaryConnectorPartContext* ctx) {
  VisitTrace trace(*this, ctx);
  connectorEndsPending = true;  // the end visits clear it
  return walk(ctx);
}

antlrcpp::Any CustomVisitor::visitRulePrefixMetadataMember(
    SysMLParser::RulePrefixMetadataMemberContext* ctx) {
  VisitTrace trace(*this, ctx);
  // Without a line break, so the next trace output continues on the same line.
  out() << "# ";
  return walk(ctx);
}

antlrcpp::Any CustomVisitor::visitRuleMetadataTyping(SysMLParser::RuleMetadataTypingContext* ctx) {
  VisitTrace trace(*this, ctx);
  out() << "Metadata Typing : ";
  return walk(ctx);
}

antlrcpp::Any CustomVisitor::visitRuleSpecializesKeyword(
    SysMLParser::RuleSpecializesKeywordContext* ctx) {
  VisitTrace trace(*this, ctx);
  out() << "(specializes: ";
  return walk(ctx);
}

antlrcpp::Any CustomVisitor::visitRuleSubsetsKeyword(SysMLParser::RuleSubsetsKeywordContext* ctx) {
  VisitTrace trace(*this, ctx);
  out() << "which is a subset of ";
  return walk(ctx);
}

antlrcpp::Any CustomVisitor::visitRuleDefinitionBody(SysMLParser::RuleDefinitionBodyContext* ctx) {
  VisitTrace trace(*this, ctx);
  // Read before the walk, because visits inside the body may change nameSeen; push and pop must
  // depend on the same answer.
  const bool pushed = nameSeen;
  // Bodies nest, so pathStack holds the names of the enclosing definitions from the outside in.
  if (pushed) pathStack.push_back(currentName);
  ++depth;
  debugLine("definition body {");
  antlrcpp::Any result;
  {
    FlagScope flag(inDefinitionBody);
    result = walk(ctx);
  }
  debugLine("} definition body");
  --depth;
  // pop_back() on an empty vector is undefined, hence the second check.
  if (pushed && !pathStack.empty()) pathStack.pop_back();
  return result;
}

// ---- Member frames ----

void CustomVisitor::openMember(MemberKind kind, const antlr4::tree::ParseTree* owner) {
  // Notes the heights of the three stacks. It must run before the member pushes anything, because
  // closeMember() treats just the entries above these heights as the member's own.
  members_.push_back(MemberFrame{kind, elementStack.size(), definitionInstanceStack.size(),
                                 usageInstanceStack.size(), owner});
}

bool CustomVisitor::isMemberRule(const antlr4::tree::ParseTree* node) const {
  // Only the parents of nodes are asked: rule contexts, every one.
  const auto* rule = static_cast<const antlr4::ParserRuleContext*>(node);
  if (rule == nullptr) return false;
  const size_t index = rule->getRuleIndex();
  return index < memberRules_.size() && memberRules_[index];
}

// Climbs to the nearest member rule above `ctx` and asks whether that one opened the innermost
// frame. A context whose nearest member opened no frame gets false, even if a member further out
// owns the frame.
bool CustomVisitor::ownsFrame(const antlr4::tree::ParseTree* ctx) const {
  if (members_.empty()) return false;
  for (const antlr4::tree::ParseTree* p = ctx->parent; p != nullptr; p = p->parent) {
    if (isMemberRule(p)) return p == members_.back().owner;
  }
  return false;
}

// Asks whether the top element was opened by an ancestor of `ctx` with no other member in between.
// An entry without an opener belongs to any context.
bool CustomVisitor::ownsTop(const antlr4::tree::ParseTree* ctx) const {
  const NodeStack::Entry* top = elementStack.topEntry();
  if (top == nullptr) return false;
  if (top->opener == nullptr) return true;
  for (const antlr4::tree::ParseTree* p = ctx->parent; p != nullptr; p = p->parent) {
    // Tested before the member check, since the opener may itself be a member rule.
    if (p == top->opener) return true;
    if (isMemberRule(p)) return false;
  }
  return false;
}

// Usages are asked first, so a package member, which pushes an instance on both stacks, gets the
// usage stack while its own entry there remains.
CustomVisitor::NodeStack* CustomVisitor::ownInstanceStack() {
  if (ownInstances(usageInstanceStack) > 0) return &usageInstanceStack;
  if (ownInstances(definitionInstanceStack) > 0) return &definitionInstanceStack;
  return nullptr;
}

// The returned mark is the height before the push, and so the index of the new entry. The caller
// hands it to takeWork() to get this entry back.
size_t CustomVisitor::pushWork(NodeStack& stack, omb_json_node_t* node,
                               const antlr4::tree::ParseTree* opener, InstanceSide side) {
  const size_t mark = stack.size();
  stack.push(node, side, true, opener);
  return mark;
}

// Drops what was left above the marked entry, then takes it. With mark 2 and five entries, two are
// dropped and the one at index 2 is returned, leaving two. When the entry has already been taken,
// an empty Entry comes back.
CustomVisitor::NodeStack::Entry CustomVisitor::takeWork(NodeStack& stack, size_t mark) {
  while (stack.size() > mark + 1)
    stack.drop();
  if (stack.size() <= mark) return NodeStack::Entry{};
  return stack.takeEntry();
}

size_t CustomVisitor::ownElements() const {
  if (members_.empty()) return 0;
  const size_t base = members_.back().elements;
  // The comparison keeps the unsigned difference from wrapping when the stack has shrunk below the
  // frame's base.
  return elementStack.size() > base ? elementStack.size() - base : 0;
}

size_t CustomVisitor::ownInstances(const NodeStack& stack) const {
  if (members_.empty()) return 0;
  // The stack is recognised by its address; a stack other than usageInstanceStack is measured
  // against the base of the definitions.
  const size_t base = &stack == &usageInstanceStack ? members_.back().usageInstances
                                                    : members_.back().definitionInstances;
  return stack.size() > base ? stack.size() - base : 0;
}

// Returns an empty entry when the member has nothing left of its own, so a record of an enclosing
// member cannot be taken by mistake.
CustomVisitor::NodeStack::Entry CustomVisitor::takeOwnElement() {
  if (ownElements() == 0) return NodeStack::Entry{};
  return elementStack.takeEntry();
}

omb_json_node_t* CustomVisitor::takeOwnInstance(NodeStack& stack) {
  if (ownInstances(stack) == 0) return nullptr;
  return stack.take();
}

// Follows the side noted when the top element was pushed, because the element and its view node
// lie on different stacks.
omb_json_node_t* CustomVisitor::instanceOfTop() const {
  switch (elementStack.topSide()) {
    case InstanceSide::Usages:
      return usageInstanceStack.top();
    case InstanceSide::Definitions:
      return definitionInstanceStack.top();
    default:
      return nullptr;  // a work map has no node in the view
  }
}

// Does nothing when `map` is null or not a map. A string already stored under the key is changed
// in place; otherwise a new string node is moved in.
void CustomVisitor::setText(omb_json_node_t* map, const char* key, const std::string& value) {
  if (map == nullptr || map->type != OMB_JSON_MAP) return;
  if (omb_json_node_t* existing = member(map, key);
      existing != nullptr && existing->type == OMB_JSON_STRING) {
    jsonStringNode_setValue(existing, value);  // the same place, no new node
    return;
  }
  omb_json_node_t* text = jsonStringNode(value);
  moveInto(map, key, &text);
}

// Takes the node over in either case: it becomes a child of the top entry, or is destroyed when
// the stack is empty.
void CustomVisitor::placeUnderTop(NodeStack& stack, omb_json_node_t** node) {
  omb_json_node_t* parent = stack.top();
  if (parent == nullptr) {
    destroyNode(node);
    return;
  }
  moveInto(arrayMember(parent, "children"), nullptr, node);
}

// Completes a class record and hands it to classesRoot. The package is filled in before the
// description is built from the record, and addKnownClass() comes last because it indexes the
// className as it stands then.
void CustomVisitor::finishClass(omb_json_node_t* record) {
  if (member(record, "package") == nullptr) {
    char* path = _generatePath("");
    setText(record, "package", path);
    std::free(path);
  }
  description.clear();
  description = _buildDescription(record);
  setText(record, "description", description);
  addKnownClass(&record);
}

// The counterpart of finishClass() for detailed types: the record ends up in typesRoot and is not
// entered in the index of known classes.
void CustomVisitor::finishDetailedType(omb_json_node_t* record) {
  if (member(record, "package") == nullptr) {
    char* path = _generatePath("");
    setText(record, "package", path);
    std::free(path);
  }
  mapMember(record, "sysmlDefinition");
  setText(record, "specification", _buildSpecification(record));
  moveInto(typesRoot, nullptr, &record);
}

// Ends the innermost member: each record still above the frame's heights is finished into its
// result list, left where it lives or destroyed, and then the instances are placed or destroyed to
// match. Entries that belong to enclosing members are not touched.
void CustomVisitor::closeMember() {
  OMBSYSML_REQUIRE(!members_.empty());
  const MemberFrame frame = members_.back();
  // Records left on the element stack, top first.  A class is kept when it
  // has a name to be known by; its instance is kept with it.
  bool keepInstance = false;
  std::string typeName;  // the name a detailed type got, for the item's class
  while (elementStack.size() > frame.elements) {
    NodeStack::Entry e = elementStack.takeEntry();
    if (!e.owned) {
      // A requirement: it lives in reqsRoot already.  Its name is the one
      // its declaration gave, when no visit stored it as its "name".
      if (stringMember(e.node, "name") == "\"\"" && !stringMember(e.node, "className").empty()) {
        setText(e.node, "name", stringMember(e.node, "className"));
      }
      continue;
    }
    // An item definition pushes its class first and its detailed type on top. With a base of 3 the
    // stack holds 5; taking the type leaves 4, which is above the base, while taking the class
    // leaves 3.
    const bool topOfItem =
        frame.kind == MemberKind::ItemDefinition && elementStack.size() > frame.elements;
    if (frame.kind == MemberKind::DetailedType || topOfItem) {
      // A detailed type is known by its "name"; a declaration that no visit
      // stored there left it as "className".
      if (stringMember(e.node, "name").empty() && !stringMember(e.node, "className").empty()) {
        setText(e.node, "name", stringMember(e.node, "className"));
      }
      // Kept for the class below it on the stack, which is handled in a later turn of this loop
      // and may have no className of its own.
      typeName = stringMember(e.node, "name");
      finishDetailedType(e.node);
      continue;
    }
    if (frame.kind == MemberKind::ItemDefinition && stringMember(e.node, "className").empty() &&
        !typeName.empty()) {
      setText(e.node, "className", typeName);
    }
    const bool named =
        !stringMember(e.node, "className").empty() || !stringMember(e.node, "name").empty();
    // Usages, annotations and records without a name fall through to the destroy branch.
    if ((frame.kind == MemberKind::Definition || frame.kind == MemberKind::ItemDefinition ||
         frame.kind == MemberKind::Package) &&
        named) {
      finishClass(e.node);
      keepInstance = true;
    } else {
      destroyNode(&e.node);
    }
  }
  for (NodeStack* stack : {&definitionInstanceStack, &usageInstanceStack}) {
    const size_t base =
        stack == &usageInstanceStack ? frame.usageInstances : frame.definitionInstances;
    while (stack->size() > base) {
      omb_json_node_t* node = stack->take();
      // Only the member's lowest instance is kept, the one taken when the stack is back at its
      // base; it goes under the enclosing instance or container. Instances above it are destroyed.
      if (keepInstance && stack->size() == base) {
        placeUnderTop(*stack, &node);
      } else {
        destroyNode(&node);
      }
    }
  }
  if (frame.kind == MemberKind::ItemDefinition) itemDefinitionPending = false;
  // Popped last, so that the enclosing member's frame becomes the innermost one only after the
  // stacks are back at their heights.
  members_.pop_back();
}

// Prepares the stacks for a member according to what it declares. Each branch opens the frame
// first and then pushes the instance and the record, so closeMember() finds both above the noted
// heights.
void CustomVisitor::placeMember(const antlr4::tree::ParseTree* owner,
                                SysMLParser::RuleDefinitionElementContext* definition,
                                bool isUsage) {
  if (isUsage) {
    openMember(MemberKind::Usage, owner);
    omb_json_node_t* record = _createRuvideviClass();
    usageInstanceStack.push(createClassInstance(record));
    elementStack.push(record, InstanceSide::Usages, true, owner);
    usageMode = true;
    return;
  }
  if (definition != nullptr && definition->rulePackage() != nullptr) {
    openMember(MemberKind::Package, owner);
    omb_json_node_t* first = _createRuvideviClass();
    jsonNode_addOrUpdateIntPropertyValue(first, "icon", iconValue(ArbeloIcons::Package));
    omb_json_node_t* second = _createRuvideviClass();
    // Both instances are made from `first`, so the package appears on the definition side and on
    // the usage side.
    definitionInstanceStack.push(createClassInstance(first));
    usageInstanceStack.push(createClassInstance(first));
    elementStack.push(first, InstanceSide::Usages, true, owner);
    // `second` lies on top, so visits that fill the top element reach it before `first`.
    elementStack.push(second, InstanceSide::Usages, true, owner);
    return;
  }
  if (definition != nullptr && (definition->ruleAttributeDefinition() != nullptr ||
                                definition->ruleEnumerationDefinition() != nullptr)) {
    openMember(MemberKind::DetailedType, owner);
    omb_json_node_t* type = _createRuvideviDetailedType();
    definitionInstanceStack.push(createClassInstance(type));
    elementStack.push(type, InstanceSide::Definitions, true, owner);
    return;
  }
  if (definition != nullptr && definition->ruleItemDefinition() != nullptr) {
    openMember(MemberKind::ItemDefinition, owner);
    omb_json_node_t* item = _createRuvideviClass();
    definitionInstanceStack.push(createClassInstance(item));
    elementStack.push(item, InstanceSide::Definitions, true, owner);
    // The detailed type must lie above the class: closeMember() tells the two apart by this order
    // and passes the type's name down to the class.
    elementStack.push(_createRuvideviDetailedType(), InstanceSide::Definitions, true, owner);
    itemDefinitionPending = true;
    return;
  }
  if (definition != nullptr && definition->ruleRequirementDefinition() != nullptr) {
    openMember(MemberKind::Requirement, owner);
    omb_json_node_t* requirement = _createRuvideviRequirement();
    definitionInstanceStack.push(createClassInstance(requirement));
    moveInto(reqsRoot, nullptr, &requirement);
    // Pushed as not owned, because reqsRoot already holds the requirement; dropping the entry must
    // not destroy it.
    elementStack.push(jsonArrayNode_last(reqsRoot), InstanceSide::Definitions, false, owner);
    return;
  }
  const bool annotation =
      definition != nullptr &&
      (definition->ruleAnnotatingElement() != nullptr || definition->ruleDependency() != nullptr);
  // Annotations and dependencies get the same records as a definition. Only the kind differs, and
  // it makes closeMember() destroy whatever is still on the stacks.
  openMember(annotation ? MemberKind::Annotation : MemberKind::Definition, owner);
  omb_json_node_t* record = _createRuvideviClass();
  definitionInstanceStack.push(createClassInstance(record));
  elementStack.push(record, InstanceSide::Definitions, true, owner);
}

// ---- Lists searched by name ----

void CustomVisitor::addKnownClass(omb_json_node_t** record) {
  // The address is saved first because moveInto() takes the record over through the caller's
  // pointer.
  omb_json_node_t* placed = *record;
  moveInto(classesRoot, nullptr, record);
  const omb_json_node_t* name = member(placed, "className");
  // emplace() keeps the first entry of a name: a second class of the same name joins the list but
  // is not the one found by name. The stored index is the size before push_back(), which is where
  // the record lands.
  if (name != nullptr && name->type == OMB_JSON_STRING)
    knownClassIndex_.emplace(jsonStringNode_valueAsStdString(name), knownClasses.size());
  knownClasses.push_back(placed);
}

// The list takes the record over, and releaseWalkState() destroys it. As with classes, the first
// record of a name is the one found later.
void CustomVisitor::addPortDefinition(omb_json_node_t* record) {
  const omb_json_node_t* name = member(record, "className");
  if (name != nullptr && name->type == OMB_JSON_STRING)
    portDefinitionIndex_.emplace(jsonStringNode_valueAsStdString(name), portDefinitions.size());
  portDefinitions.push_back(record);
}

// Gives the first class finished under this name, or null. The node stays property of classesRoot.
const omb_json_node_t* CustomVisitor::knownClassNamed(const std::string& name) const {
  auto found = knownClassIndex_.find(name);
  return found != knownClassIndex_.end() ? knownClasses[found->second] : nullptr;
}

const omb_json_node_t* CustomVisitor::portDefinitionNamed(const std::string& name) const {
  auto found = portDefinitionIndex_.find(name);
  return found != portDefinitionIndex_.end() ? portDefinitions[found->second] : nullptr;
}

// ---- Post-processing ----

void CustomVisitor::_postProcessing() {
  // The steps below run in a fixed order because each hands its result on: the replaced type
  // identifiers go into the class step, whose two maps go into the step for the view.
  out() << "Starting post-processing...\n";
  _conformLibrary();
  _postProcessing_Library_Requirements();
  TextMap<std::string> detailedTypeUuidsToReplace =
      _postProcessing_Library_DetailedTyes();
  auto [classUuidsToReplace, classesByUuuid] =
      _postProcessing_Library_Classes(detailedTypeUuidsToReplace);
  if (systemView != nullptr)
    _postProcessing_SystemView(systemView, classUuidsToReplace, classesByUuuid);
  // Runs after the steps that replace identifiers in the lists and in the view.
  _conformReferences();
  // classesByUuuid only borrows records of classesRoot.
  out() << "Post-processing finished\n";
}
