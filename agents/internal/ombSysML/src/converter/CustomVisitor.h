// The converter's walk over the parse tree of one SysML v2 text.
//
// One visitor serves one conversion: the root visit walks the whole tree
// once, depth first, collecting library classes, requirements and detailed
// types into JSON arrays and building the system view "Main View" with its
// containers "Definitions" and "Usages"; when the walk ends it runs the
// post-processing and leaves the finished trees in classesRoot, reqsRoot,
// typesRoot and systemView for the pipeline.
//
// How an element travels: the visit that opens it (a member visit) pushes its
// record on elementStack and its system-view node on definitionInstanceStack
// or usageInstanceStack; the visits of its children write into those tops;
// the visit of the element's own rule takes both off and files them.  The
// member visits also open a member frame (openMember/closeMember): whatever
// the member placed and no visit took off is finished by closeMember by the
// rule of its kind, so an element kind without a finishing visit of its own
// leaves nothing behind and never lets an enclosing element's record be taken
// in its place (the take*Own functions refuse to reach below the frame).
//
// Every rule visit prints an entry and an exit line on the trace stream; the
// visits without behaviour of their own are the base visitor's, which the
// visitChildren override traces.  Visits with behaviour trace themselves with
// a VisitTrace and walk their children with walk().
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "SysMLBaseVisitor.h"
#include "SysMLUtils.h"

class CustomVisitor : public SysMLBaseVisitor {
 public:
  // `ruleNames`: the parser's rule names, for the trace lines.  The trace
  // goes to standard output unless another stream is given.
  explicit CustomVisitor(const std::vector<std::string>& ruleNames, std::ostream* trace = nullptr);
  ~CustomVisitor() override;
  CustomVisitor(const CustomVisitor&) = delete;
  CustomVisitor& operator=(const CustomVisitor&) = delete;

  // ---- Traversal ----
  antlrcpp::Any visitChildren(antlr4::tree::ParseTree* node) override;

  // ---- Root and shared flag, label and depth visits ----
  antlrcpp::Any visitRuleRootNamespace(SysMLParser::RuleRootNamespaceContext* ctx) override;
  antlrcpp::Any visitRuleOwnedAnnotation(SysMLParser::RuleOwnedAnnotationContext* ctx) override;
  antlrcpp::Any visitRuleDefinitionDeclaration(
      SysMLParser::RuleDefinitionDeclarationContext* ctx) override;
  antlrcpp::Any visitRuleFeatureValue(SysMLParser::RuleFeatureValueContext* ctx) override;
  antlrcpp::Any visitRuleEnumeratedValue(SysMLParser::RuleEnumeratedValueContext* ctx) override;
  antlrcpp::Any visitRuleActionBodyItem(SysMLParser::RuleActionBodyItemContext* ctx) override;
  antlrcpp::Any visitRuleStateBodyItem(SysMLParser::RuleStateBodyItemContext* ctx) override;
  antlrcpp::Any visitRuleBinaryConnectorPart(
      SysMLParser::RuleBinaryConnectorPartContext* ctx) override;
  antlrcpp::Any visitRulePrefixMetadataMember(
      SysMLParser::RulePrefixMetadataMemberContext* ctx) override;
  antlrcpp::Any visitRuleMetadataTyping(SysMLParser::RuleMetadataTypingContext* ctx) override;
  antlrcpp::Any visitRuleSpecializesKeyword(
      SysMLParser::RuleSpecializesKeywordContext* ctx) override;
  antlrcpp::Any visitRuleSubsetsKeyword(SysMLParser::RuleSubsetsKeywordContext* ctx) override;
  antlrcpp::Any visitRuleDefinitionBody(SysMLParser::RuleDefinitionBodyContext* ctx) override;

  // ---- Names ----
  antlrcpp::Any visitRuleName(SysMLParser::RuleNameContext* ctx) override;
  antlrcpp::Any visitRuleQualification(SysMLParser::RuleQualificationContext* ctx) override;
  antlrcpp::Any visitRuleQualifiedName(SysMLParser::RuleQualifiedNameContext* ctx) override;
  antlrcpp::Any visitRuleIdentification(SysMLParser::RuleIdentificationContext* ctx) override;
  antlrcpp::Any visitRuleRelationshipBody(SysMLParser::RuleRelationshipBodyContext* ctx) override;
  antlrcpp::Any visitRuleVisibilityIndicator(
      SysMLParser::RuleVisibilityIndicatorContext* ctx) override;

  // ---- Packages, members, imports, aliases, annotations ----
  antlrcpp::Any visitRulePackageMember(SysMLParser::RulePackageMemberContext* ctx) override;
  antlrcpp::Any visitRuleDefinitionMember(SysMLParser::RuleDefinitionMemberContext* ctx) override;
  antlrcpp::Any visitRulePackage(SysMLParser::RulePackageContext* ctx) override;
  antlrcpp::Any visitRulePackageDeclaration(
      SysMLParser::RulePackageDeclarationContext* ctx) override;
  antlrcpp::Any visitRulePackageBody(SysMLParser::RulePackageBodyContext* ctx) override;
  antlrcpp::Any visitRulePackageBodyElement(
      SysMLParser::RulePackageBodyElementContext* ctx) override;
  antlrcpp::Any visitRuleMemberPrefix(SysMLParser::RuleMemberPrefixContext* ctx) override;
  antlrcpp::Any visitRuleAliasMember(SysMLParser::RuleAliasMemberContext* ctx) override;
  antlrcpp::Any visitRuleImport(SysMLParser::RuleImportContext* ctx) override;
  antlrcpp::Any visitRuleMembershipImport(SysMLParser::RuleMembershipImportContext* ctx) override;
  antlrcpp::Any visitRuleNamespaceImport(SysMLParser::RuleNamespaceImportContext* ctx) override;
  antlrcpp::Any visitRuleAnnotatingElement(SysMLParser::RuleAnnotatingElementContext* ctx) override;
  antlrcpp::Any visitRuleComment(SysMLParser::RuleCommentContext* ctx) override;
  antlrcpp::Any visitRuleDocumentation(SysMLParser::RuleDocumentationContext* ctx) override;

  // ---- Descriptions (stateless) ----
  std::string _addProperty(const std::string& text, const std::string& name,
                           const std::string& value) const;
  std::string _addList(const std::string& text, const std::string& title,
                       const omb_json_node_t* list) const;
  std::string _buildDescription(const omb_json_node_t* element) const;
  std::string _buildSpecification(const omb_json_node_t* detailedType) const;

  // ---- Library records and IOs ----
  std::string _typeCompliance(const omb_json_node_t* node) const;
  omb_json_node_t* _createRuvideviClass();
  omb_json_node_t* _createRuvideviRequirement();
  omb_json_node_t* _createRuvideviDetailedType();
  omb_json_node_t* _getRuvideviClass(const char* classUuid) const;
  omb_json_node_t* _createRuvideviSimplePortIO(
      const omb_json_node_t* port,
      const std::unordered_map<std::string, std::string>& detailedTypeUuids,
      const omb_json_node_t* portDefinition);
  omb_json_node_t* _createRuvideviIO(
      const omb_json_node_t* port, const omb_json_node_t* feature,
      const std::unordered_map<std::string, std::string>& detailedTypeUuids,
      const omb_json_node_t* portDefinition);

  // ---- Names and paths ----
  // The package path of the current place of the walk (the caller frees it).
  char* _generatePath(const char* name) const;

  // ---- Post-processing ----
  void _postProcessing();

  // ---- Results of the walk (owned by the visitor) ----
  bool verbose = false;
  uint64_t depth = 0;
  omb_json_node_t* classesRoot = nullptr;
  omb_json_node_t* reqsRoot = nullptr;
  omb_json_node_t* typesRoot = nullptr;
  omb_json_node_t* systemView = nullptr;
  omb_json_node_t* definitionsContainer = nullptr;
  omb_json_node_t* usagesContainer = nullptr;

  // Where the system-view node of a record on elementStack lies.
  enum class InstanceSide { None, Definitions, Usages };

  // A stack of JSON maps (top = back).  Entries are owned by the stack unless
  // pushed as borrowed (a requirement record that lives in reqsRoot); records
  // of elementStack note the side of their instance.
  class NodeStack {
   public:
    struct Entry {
      omb_json_node_t* node = nullptr;
      bool owned = true;
      InstanceSide side = InstanceSide::None;
    };
    NodeStack() = default;
    ~NodeStack();
    NodeStack(const NodeStack&) = delete;
    NodeStack& operator=(const NodeStack&) = delete;

    void push(omb_json_node_t* node, InstanceSide side = InstanceSide::None, bool owned = true);
    void push(const Entry& entry) { entries_.push_back(entry); }
    // The top (n = 0) or the entry n places below it; null beyond the bottom.
    omb_json_node_t* top(size_t n = 0) const;
    InstanceSide topSide() const;
    // Removes the top and hands it over (a borrowed node stays where it
    // lives: the caller must not free it).
    omb_json_node_t* take();
    Entry takeEntry();
    // Removes the top and frees it when owned.
    void drop();
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear();

   private:
    std::vector<Entry> entries_;
  };

  NodeStack elementStack;
  NodeStack definitionInstanceStack;
  NodeStack usageInstanceStack;
  std::vector<std::string> pathStack;
  std::unordered_map<std::string, std::string> classUuids;
  std::unordered_map<std::string, std::string> detailedTypeUuids;
  std::vector<omb_json_node_t*> knownClasses;     // owned copies
  std::vector<omb_json_node_t*> portDefinitions;  // owned copies

  std::string currentName;
  std::string currentUuid;
  std::string description;
  omb_json_node_t* nameNode = nullptr;
  omb_json_node_t* shortNameNode = nullptr;

  bool usageMode = false;
  bool nameSeen = false;
  bool pendingClassName = false;
  bool classJustCreated = false;
  bool itemDefinitionPending = false;
  bool requirementFeatureDeclared = false;
  bool aliasNamePending = false;
  bool endNamePending = false;
  bool featureDirectionSeen = false;
  bool connectorEndsPending = false;
  bool relationalOperatorSeen = false;

  bool inDefinitionBody = false;
  bool inQualifiedName = false;
  bool inAliasMember = false;
  bool inOwnedAnnotation = false;
  bool inDetailedTypeDefinition = false;
  bool inItemDefinition = false;
  bool inFeatureDeclaration = false;
  bool inFeatureValue = false;
  bool inActionBodyItem = false;
  bool inStateBodyItem = false;
  bool inRequirementDefinition = false;
  bool inRequirementUsage = false;
  bool inDefinitionDeclaration = false;
  bool inMultiplicityRange = false;
  bool inEnumeratedValue = false;
  bool inConnectionUsage = false;
  bool inConnectorEnd = false;
  bool inFeatureChain = false;
  bool inPortDefinition = false;
  bool inPrimaryExpression = false;
  bool inFlowConnectionUsage = false;
  bool inFlowEnd = false;

  uint64_t qualificationNamesLeft = 0;
  uint64_t multiplicityBoundsLeft = 0;
  uint64_t chainNamesLeft = 0;
  uint64_t chainPrefixCount = 0;

  // Entry and exit numbers of the trace lines of the rule with this index.
  static std::pair<unsigned, unsigned> traceNumbers(size_t ruleIndex);

 protected:
  // Prints the entry line of a visit now and its exit line when it goes out
  // of scope (after the visit's own work).
  class VisitTrace {
   public:
    VisitTrace(CustomVisitor& visitor, antlr4::ParserRuleContext* ctx);
    ~VisitTrace();
    VisitTrace(const VisitTrace&) = delete;
    VisitTrace& operator=(const VisitTrace&) = delete;
    // The exit line is not printed (a visit of the grammar's family without one).
    void silenceExit() { exit_ = false; }

   private:
    CustomVisitor& visitor_;
    size_t rule_;
    bool exit_ = true;
  };

  // Visits the children of a node without a trace line of its own.
  antlrcpp::Any walk(antlr4::tree::ParseTree* node);
  // The trace stream, and a debug line indented by `depth` (free wording).
  std::ostream& out() { return *trace_; }
  void debugLine(const std::string& text);
  std::string visitName(size_t ruleIndex) const;

  // ---- Member frames ----
  // What a member placed, which decides how closeMember finishes what is
  // left of it.
  enum class MemberKind {
    Usage,           // a usage: its record and instance are dropped
    Package,         // finished by visitRulePackage
    DetailedType,    // attribute and enumeration definitions: into typesRoot
    ItemDefinition,  // a class and a detailed type
    Requirement,     // the record lives in reqsRoot; the instance is dropped
    Definition,      // a class with its instance
    Annotation,      // annotating elements and dependencies: dropped
  };
  struct MemberFrame {
    MemberKind kind;
    size_t elements;
    size_t definitionInstances;
    size_t usageInstances;
  };
  // Notes the stack heights before a member places its records.
  void openMember(MemberKind kind);
  // Finishes what the member placed and no visit took off, and closes the
  // frame.
  void closeMember();
  // What the innermost member still has on a stack (0 outside every member).
  size_t ownElements() const;
  size_t ownInstances(const NodeStack& stack) const;
  // Takes the top of a stack when it belongs to the innermost member (null
  // otherwise: the records of enclosing elements are never taken).
  NodeStack::Entry takeOwnElement();
  omb_json_node_t* takeOwnInstance(NodeStack& stack);
  // The system-view node placed for the record on top of elementStack.
  omb_json_node_t* instanceOfTop() const;
  // Sets a string member, replacing whatever the key held.
  static void setText(omb_json_node_t* map, const char* key, const std::string& value);

  // The generic finishes.
  void finishClass(omb_json_node_t* record);
  void finishDetailedType(omb_json_node_t* record);
  // Moves `*node` to the end of the "children" of the top of `stack`
  // (created when missing); frees it when the stack is empty.
  void placeUnderTop(NodeStack& stack, omb_json_node_t** node);

  // The placement of a member of a package or definition body.
  void placeMember(SysMLParser::RuleDefinitionElementContext* definition, bool isUsage);

  // The detailed-type identifier for an IO type name (rule shared by the IO
  // builders): the declared one, or a new detailed type in typesRoot.
  std::string _detailedTypeFor(
      const std::string& typeName,
      const std::unordered_map<std::string, std::string>& detailedTypeUuids);

  // Post-processing steps, completed with the system-view steps.
  void _postProcessing_Library_Requirements();
  std::unordered_map<std::string, std::string> _postProcessing_Library_DetailedTyes();
  std::pair<std::unordered_map<std::string, std::string>,
            std::unordered_map<std::string, omb_json_node_t*>>
  _postProcessing_Library_Classes(
      const std::unordered_map<std::string, std::string>& detailedTypeUuidsToReplace);
  void _postProcessing_SystemView(
      omb_json_node_t* view,
      const std::unordered_map<std::string, std::string>& classUuidsToReplace,
      const std::unordered_map<std::string, omb_json_node_t*>& classesByUuuid);

 private:
  void releaseWalkState();

  const std::vector<std::string>& ruleNames_;
  // For each annotating element being visited: whether it pushed records of
  // its own (rather than using those its member placed for it).
  std::vector<bool> annotationsPushed_;
  std::ostream* trace_;
  std::vector<MemberFrame> members_;
};
