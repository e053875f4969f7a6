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

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <unordered_map>
#include <unordered_set>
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
  // Visits return nothing: the empty result, which costs no allocation (the
  // base visitor's null result is an object on the heap).
  antlrcpp::Any defaultResult() override { return antlrcpp::Any(); }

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

#define OMBSYSML_VISIT(Rule) \
  antlrcpp::Any visit##Rule(SysMLParser::Rule##Context* ctx) override

  // ---- Definitions and feature declarations ----
  OMBSYSML_VISIT(RuleDefinitionElement);
  OMBSYSML_VISIT(RuleFeatureDeclaration);
  OMBSYSML_VISIT(RuleOwnedFeatureTyping);
  OMBSYSML_VISIT(RuleOwnedSubclassification);
  OMBSYSML_VISIT(RuleBasicDefinitionPrefix);
  OMBSYSML_VISIT(RuleFeatureDirection);
  OMBSYSML_VISIT(RuleMultiplicityPart);
  OMBSYSML_VISIT(RuleOwnedMultiplicity);
  OMBSYSML_VISIT(RuleMultiplicityRange);
  OMBSYSML_VISIT(RuleOwnedSubsetting);
  OMBSYSML_VISIT(RuleOwnedReferenceSubsetting);
  OMBSYSML_VISIT(RuleOwnedRedefinition);
  OMBSYSML_VISIT(RuleDefinitionBodyItem);
  OMBSYSML_VISIT(RuleNonOccurrenceUsageMember);

  // ---- Usage members and prefixes ----
  OMBSYSML_VISIT(RuleOccurrenceUsageMember);
  OMBSYSML_VISIT(RuleStructureUsageMember);
  OMBSYSML_VISIT(RuleBehaviorUsageMember);
  OMBSYSML_VISIT(RuleRefPrefix);
  OMBSYSML_VISIT(RuleBasicUsagePrefix);
  OMBSYSML_VISIT(RuleDefaultReferenceUsage);
  OMBSYSML_VISIT(RuleNonOccurrenceUsageElement);
  OMBSYSML_VISIT(RuleOccurrenceUsageElement);

  // ---- Attributes and enumerations ----
  OMBSYSML_VISIT(RuleAttributeDefinition);
  OMBSYSML_VISIT(RuleEnumerationDefinition);
  OMBSYSML_VISIT(RuleAttributeUsage);
  OMBSYSML_VISIT(RuleEnumerationUsageMember);

  // ---- Items, parts and ports ----
  OMBSYSML_VISIT(RuleItemDefinition);
  OMBSYSML_VISIT(RulePartDefinition);
  OMBSYSML_VISIT(RuleItemUsage);
  OMBSYSML_VISIT(RulePartUsage);
  OMBSYSML_VISIT(RulePortDefinition);
  OMBSYSML_VISIT(RulePortUsage);
  OMBSYSML_VISIT(RuleConjugatedPortTyping);

  // ---- Connections, flows and interfaces ----
  OMBSYSML_VISIT(RuleConnectorEnd);
  OMBSYSML_VISIT(RuleBindingConnector);
  OMBSYSML_VISIT(RuleConnectionDefinition);
  OMBSYSML_VISIT(RuleConnectionUsage);
  OMBSYSML_VISIT(RuleConnectorPart);
  OMBSYSML_VISIT(RuleFlowConnectionDefinition);
  OMBSYSML_VISIT(RuleFlowConnectionUsage);
  OMBSYSML_VISIT(RuleFlowConnectionDeclaration);
  OMBSYSML_VISIT(RuleFlowEnd);
  OMBSYSML_VISIT(RuleFlowEndSubsetting);
  OMBSYSML_VISIT(RuleFeatureChainPrefix);
  OMBSYSML_VISIT(RuleFlowRedefinition);
  OMBSYSML_VISIT(RuleInterfaceDefinition);
  OMBSYSML_VISIT(RuleDefaultInterfaceEnd);
  OMBSYSML_VISIT(RuleInterfaceUsage);
  OMBSYSML_VISIT(RuleInterfaceEnd);
  OMBSYSML_VISIT(RuleFeatureChain);
  OMBSYSML_VISIT(RuleOwnedFeatureChaining);

  // ---- Actions and states ----
  OMBSYSML_VISIT(RuleActionDefinition);
  OMBSYSML_VISIT(RuleActionUsage);
  OMBSYSML_VISIT(RulePerformActionUsage);
  OMBSYSML_VISIT(RuleStateDefinition);
  OMBSYSML_VISIT(RuleEntryActionMember);
  OMBSYSML_VISIT(RuleDoActionMember);
  OMBSYSML_VISIT(RuleExitActionMember);
  OMBSYSML_VISIT(RuleStateActionUsage);
  OMBSYSML_VISIT(RuleStateUsage);
  OMBSYSML_VISIT(RuleExhibitStateUsage);

  // ---- Requirements and expressions ----
  OMBSYSML_VISIT(RuleRequirementDefinition);
  OMBSYSML_VISIT(RuleRequirementUsage);
  OMBSYSML_VISIT(RuleRequirementConstraintMember);
  OMBSYSML_VISIT(RuleRequirementConstraintKind);
  OMBSYSML_VISIT(RuleEqualityExpression);
  OMBSYSML_VISIT(RuleRelationalExpression);
  OMBSYSML_VISIT(RuleRelationalOperator);
  OMBSYSML_VISIT(RulePrimaryExpression);
  OMBSYSML_VISIT(RuleFeatureReferenceExpression);
  OMBSYSML_VISIT(RuleFeatureReferenceMember);
  OMBSYSML_VISIT(RuleLiteralString);
  OMBSYSML_VISIT(RuleLiteralInteger);
  OMBSYSML_VISIT(RuleRealValue);
  OMBSYSML_VISIT(RuleLiteralInfinity);
#undef OMBSYSML_VISIT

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
      const SysMLUtils::TextMap<std::string>& detailedTypeUuids,
      const omb_json_node_t* portDefinition);
  omb_json_node_t* _createRuvideviIO(
      const omb_json_node_t* port, const omb_json_node_t* feature,
      const SysMLUtils::TextMap<std::string>& detailedTypeUuids,
      const omb_json_node_t* portDefinition);

  // ---- Port expansion, directed features and specialisation ----
  omb_json_node_t* _instantiateSysMLV2port(const omb_json_node_t* classNode,
                                           const std::vector<omb_json_node_t*>& portDefinitions);
  omb_json_node_t* _createInFlightRuvideviClass(const omb_json_node_t* usage);
  omb_json_node_t* _instantiateDirectedFeature(const omb_json_node_t* classNode);
  omb_json_node_t* _generalizedRuvideviClass(const std::vector<omb_json_node_t*>& knownClasses,
                                             const omb_json_node_t* classNode,
                                             const omb_json_node_t* instance);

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
      // The rule that placed the record: a member, or the visit that pushed
      // a work map (null: not known).  Declarations write into a record only
      // when they belong to the element it was placed for.
      const antlr4::tree::ParseTree* opener = nullptr;
    };
    NodeStack() = default;
    ~NodeStack();
    NodeStack(const NodeStack&) = delete;
    NodeStack& operator=(const NodeStack&) = delete;

    void push(omb_json_node_t* node, InstanceSide side = InstanceSide::None, bool owned = true,
              const antlr4::tree::ParseTree* opener = nullptr);
    void push(const Entry& entry) { entries_.push_back(entry); }
    const Entry* topEntry() const { return entries_.empty() ? nullptr : &entries_.back(); }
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
  SysMLUtils::TextMap<std::string> classUuids;
  SysMLUtils::TextMap<std::string> detailedTypeUuids;
  // The finished classes, records of classesRoot (borrowed).
  std::vector<omb_json_node_t*> knownClasses;
  std::vector<omb_json_node_t*> portDefinitions;  // owned copies

  // Faults in the model that the conversion went past (a name that resolves
  // nowhere, a connection to a missing end...): each is also logged as a
  // warning naming the element and its line.
  std::vector<std::string> warnings;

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

  // Writes what the trace holds to its stream and flushes it.
  void flushTrace();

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
  // The text of a node: the texts of its tokens, as getText() gives it,
  // appended without a string stream per rule.
  static std::string textOf(antlr4::tree::ParseTree* node);
  // The trace stream, and a debug line indented by `depth` (free wording).
  std::ostream& out() { return traceOut_; }
  void debugLine(const std::string& text);
  std::string visitName(size_t ruleIndex) const;
  // A connection or flow that gives no link (or a cut of the view): kept in
  // `warnings` and logged with the line, once.
  void warn(const char* function, size_t line, const std::string& text);
  // A name that resolves to nothing: a trace line with the line.
  void traceNote(size_t line, const std::string& text);
  static size_t lineOf(const antlr4::tree::ParseTree* ctx);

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
    const antlr4::tree::ParseTree* owner;  // the member rule that opened it
  };
  // Notes the stack heights before a member places its records.
  void openMember(MemberKind kind, const antlr4::tree::ParseTree* owner);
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
  // The system-view node placed for the record on top of elementStack (null
  // for a work map, which has none).
  omb_json_node_t* instanceOfTop() const;
  // Sets a string member, replacing whatever the key held.
  static void setText(omb_json_node_t* map, const char* key, const std::string& value);

  // Whether the member nearest above `ctx` in the tree opened the innermost
  // frame, so that the records it placed are those of the element of `ctx`.
  bool ownsFrame(const antlr4::tree::ParseTree* ctx) const;
  // Whether the record on top of elementStack was placed for the element
  // that `ctx` declares: its opener lies above `ctx` with no other member
  // between them.  Declarations of elements that have no record of their
  // own (transitions, action nodes, subjects...) thereby never write into
  // the record of the element around them.
  bool ownsTop(const antlr4::tree::ParseTree* ctx) const;
  bool isMemberRule(const antlr4::tree::ParseTree* node) const;
  // The stack on which the innermost member placed its instance, or null.
  NodeStack* ownInstanceStack();
  // Pushes a work map on a stack and takes it back when its visit ends,
  // dropping whatever was left above it.
  size_t pushWork(NodeStack& stack, omb_json_node_t* node, const antlr4::tree::ParseTree* opener,
                  InstanceSide side = InstanceSide::None);
  NodeStack::Entry takeWork(NodeStack& stack, size_t mark);

  // The generic finishes.
  void finishClass(omb_json_node_t* record);
  void finishDetailedType(omb_json_node_t* record);
  // Moves `*node` to the end of the "children" of the top of `stack`
  // (created when missing); frees it when the stack is empty.
  void placeUnderTop(NodeStack& stack, omb_json_node_t** node);

  // The placement of a member of a package or definition body.
  void placeMember(const antlr4::tree::ParseTree* owner,
                   SysMLParser::RuleDefinitionElementContext* definition, bool isUsage);

  // The detailed-type identifier for an IO type name (rule shared by the IO
  // builders): the declared one, or a new detailed type in typesRoot.
  std::string _detailedTypeFor(
      const std::string& typeName,
      const SysMLUtils::TextMap<std::string>& detailedTypeUuids);

  // ---- Lists searched by name (first match) ----
  // Appends a finished class to classesRoot and makes it known.
  void addKnownClass(omb_json_node_t** record);
  void addPortDefinition(omb_json_node_t* record);
  const omb_json_node_t* knownClassNamed(const std::string& name) const;
  const omb_json_node_t* portDefinitionNamed(const std::string& name) const;

  // Trace lines for a usage typed by a name that no earlier definition
  // bears, and for specialised definitions that are not known.
  void traceUnresolvedType(const omb_json_node_t* usage, const char* kind,
                          const antlr4::tree::ParseTree* ctx);
  void traceUnresolvedSpecialisations(const omb_json_node_t* definition,
                                     const antlr4::tree::ParseTree* ctx);

  // ---- Finishing usages (shared by parts, items, references, actions, states) ----
  // Whether a usage is merely an instance of the class its type names; when
  // its name equals its type it gets that name as "className".
  bool isInstanceOfItsType(omb_json_node_t* usage);
  enum class ColourOn { Nothing, Element, LibraryCopy };
  struct Registration {
    const char* list = "features";  // the owner's list that receives the element
    int colour = 0;
    ColourOn colourOn = ColourOn::Nothing;
    bool classLook = false;  // colour 0, icon -1 and the class plug-in
  };
  // Registers a usage element as a library class (a copy in knownClasses, a
  // described copy in classesRoot) and files it in the owner's list; a
  // usage without a name is not registered and is dropped.
  void registerUsageClass(omb_json_node_t* usage, const Registration& how);
  // Appends `*node` to the array `key` of the "sysmlDefinition" of the
  // record on top of elementStack; frees it when there is none.
  void fileInOwner(const char* key, omb_json_node_t** node);
  // The usage finishing of behaviour usages: `keep` lists an instance of its
  // type in the owner's list instead of dropping it.
  void finishBehaviourUsage(const antlr4::ParserRuleContext* ctx, const Registration& how,
                            bool keep);

  // The text of the comparison of a requirement's constraint.
  static antlr4::tree::ParseTree* expressionAround(antlr4::tree::ParseTree* ctx);
  static std::string comparisonText(antlr4::tree::ParseTree* expression);
  void noteComparison(antlr4::tree::ParseTree* ctx);

  // Opens the record of an entry, do or exit action of a state.
  void openStateAction(const antlr4::tree::ParseTree* owner, const char* kind);
  // Files a flow connection record in the "flowConnections" of a node.
  void fileFlow(omb_json_node_t* owner, omb_json_node_t** record);

  // ---- Post-processing steps ----
  // What the document reader demands of the library, before the identifiers
  // are made (CustomVisitorConformance.cpp).
  void _conformLibrary();
  // The same of the references between records and of the view, after them.
  void _conformReferences();
  void _postProcessing_Library_Requirements();
  SysMLUtils::TextMap<std::string> _postProcessing_Library_DetailedTyes();
  std::pair<SysMLUtils::TextMap<std::string>,
            SysMLUtils::TextMap<omb_json_node_t*>>
  _postProcessing_Library_Classes(
      const SysMLUtils::TextMap<std::string>& detailedTypeUuidsToReplace);
  void _postProcessing_Library_Class_Definition(
      const SysMLUtils::TextMap<std::string>& detailedTypeUuidsToReplace,
      omb_json_node_t* definitionNode);
  void _postProcessing_Library_Class_IOAGroup(
      const SysMLUtils::TextMap<std::string>& detailedTypeUuidsToReplace,
      omb_json_node_t* definitionNode, const char* ioType);
  void _postProcessing_Library_Class_IOA(
      const SysMLUtils::TextMap<std::string>& detailedTypeUuidsToReplace,
      omb_json_node_t* ioaNode);
  // Gives every instance typed by a part or item definition copies of that
  // definition's parts (the instance's own parts of the same names stand), at
  // most kMaxPartCopies nodes in one view, and none that would nest the
  // document deeper than kMaxDocumentNesting.
  void _expandTypedInstances(omb_json_node_t* view);
  struct CopyBounds {
    size_t budget;          // nodes that may still be copied
    bool tooDeep = false;   // a copy was left out for its depth
  };
  // `nesting`: the place of the node's map among the maps and arrays open
  // in the document's text.
  void expandInstance(omb_json_node_t* node,
                      const SysMLUtils::TextMap<const omb_json_node_t*>& definitions,
                      std::vector<std::string>& within, CopyBounds& bounds, size_t nesting);
  void _postProcessing_SystemView(
      omb_json_node_t* view,
      const SysMLUtils::TextMap<std::string>& classUuidsToReplace,
      const SysMLUtils::TextMap<omb_json_node_t*>& classesByUuuid);
  void _postProcessing_SystemView_Instance(
      omb_json_node_t* instanceNode, bool updateSelf,
      const SysMLUtils::TextMap<std::string>& classUuidsToReplace);
  void _postProcessing_SystemView_Links(
      omb_json_node_t* systemViewNode, omb_json_node_t* instanceNode,
      const SysMLUtils::TextMap<omb_json_node_t*>& classesByUuuid);

 public:
  // The most copies of parts that one view receives (a deep hierarchy of
  // definitions multiplies its parts at every level).
  static constexpr size_t kMaxPartCopies = 100000;
  // The most maps and arrays that the document's text holds open at once
  // (the JSON generator's limit); the view's map is the third of them
  // (the document's map, "systemViews", the view).
  static constexpr size_t kMaxDocumentNesting = 127;
  static constexpr size_t kViewNesting = 3;
  // Places the children of a system-view node in its children viewport and
  // returns the size of the area they need.
  std::pair<double, double> _layoutSystemViewInstances(omb_json_node_t* arrayNode,
                                                       double viewportWidth,
                                                       double viewportHeight, double y0);

 private:
  antlrcpp::Any visitRoot(SysMLParser::RuleRootNamespaceContext* ctx);
  void releaseWalkState();
  // `scope` is the instance that holds the records (or whose class does):
  // an end is looked up by its chain of names among its parts first, then
  // by its instance's name in `instances`.
  void linkRecords(omb_json_node_t* others, const omb_json_node_t* records, const char* arrayPath,
                   const SysMLUtils::TextMap<omb_json_node_t*>& instances,
                   const SysMLUtils::TextMap<omb_json_node_t*>& classesByUuuid,
                   const omb_json_node_t* scope);
  void linkTree(omb_json_node_t* others, const omb_json_node_t* node,
                const SysMLUtils::TextMap<omb_json_node_t*>& instances,
                const SysMLUtils::TextMap<omb_json_node_t*>& classesByUuuid);

  // The trace: lines collect in a large buffer that goes to the trace
  // stream (and is flushed) when full, before each warning, when the walk
  // ends and before the program stops on a broken invariant (one write per
  // buffer instead of one per line).
  class TraceBuffer : public std::streambuf {
   public:
    explicit TraceBuffer(std::ostream* target);
    ~TraceBuffer() override;
    // A line of the trace: copied in place while the buffer has room.
    void put(const std::string& text) {
      const size_t n = text.size();
      if (std::ptrdiff_t(n) <= epptr() - pptr()) {
        std::memcpy(pptr(), text.data(), n);
        pbump(int(n));
      } else {
        sputn(text.data(), std::streamsize(n));
      }
    }
    void flushToTarget();

   protected:
    int_type overflow(int_type c) override;
    int sync() override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;

   private:
    std::ostream* target_;
    std::vector<char> buffer_;
  };

  const std::vector<std::string>& ruleNames_;
  // For each annotating element being visited: whether it pushed records of
  // its own (rather than using those its member placed for it).
  std::vector<bool> annotationsPushed_;
  mutable TraceBuffer traceBuffer_;
  mutable std::ostream traceOut_;
  // The trace lines of each rule, made once.
  std::vector<std::string> entryLines_;
  std::vector<std::string> exitLines_;
  std::vector<bool> memberRules_;
  std::vector<MemberFrame> members_;
  SysMLUtils::TextMap<size_t> knownClassIndex_;
  SysMLUtils::TextMap<size_t> portDefinitionIndex_;
  // The line of each connection record and port (by its "uuid"), for the
  // link step's warnings and the port expansion's trace.
  SysMLUtils::TextMap<size_t> recordLines_;
  // The instances placed for part and item definitions (by "uuid"), and the
  // type's class of each class made for a usage that adds ports.
  SysMLUtils::TextMap<bool> definitionInstances_;
  SysMLUtils::TextMap<std::string> inFlightTypes_;
  // The input or output that a named port whose definition has a single
  // directed feature gives ("p_x" for the port p of the feature x), by the
  // class's identifier while it is collected: a connection's end that names
  // the port means that IO.  For the link step, by the final identifier
  // ("uuid\nport").
  struct PortIO {
    std::string classUuid, port, io;
  };
  std::vector<PortIO> singleIOPorts_;
  SysMLUtils::TextMap<std::string> portIOs_;
  // Records by "uuid" in classesRoot (the first of each), for the instance
  // step.
  SysMLUtils::TextMap<omb_json_node_t*> classIndex_;
  std::unordered_set<std::string> warned_;
  // The records being built by the connection, flow and interface usage
  // visits, and the end map of the connector or flow end being visited (the
  // usage-side one, or that of a connection inside a definition): the end
  // visits write only into these (null: none), each on the stack it lies on.
  omb_json_node_t* connectionRecord_ = nullptr;
  NodeStack* connectionRecordStack_ = nullptr;
  omb_json_node_t* flowRecord_ = nullptr;
  omb_json_node_t* interfaceRecord_ = nullptr;
  omb_json_node_t* usageEnd_ = nullptr;
  NodeStack* usageEndStack_ = nullptr;
  // The names of the instances that the end being visited goes through
  // (head and camera in head.camera.img), those of each end of the
  // connection or flow being visited, and those of every record filed (by
  // its "uuid"), for the link step.
  using EndPath = std::vector<std::string>;
  EndPath endPath_;
  bool inFlowEndSubsetting_ = false;
  std::vector<EndPath> recordEndPaths_;
  SysMLUtils::TextMap<std::vector<EndPath>> endPaths_;
  // The comparison maps of the relational expressions being visited inside a
  // requirement definition, and whether a comparison was met inside the
  // innermost of them (its text is then that of the whole expression).
  size_t openComparisons_ = 0;
  bool comparisonInside_ = false;
  // Where the records of the last walk live (the results among them): made
  // by each walk, released with the visitor or by the next walk.
  std::unique_ptr<SysMLUtils::NodeArena> arena_;
};
