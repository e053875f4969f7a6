// Behaviour, requirement, case and view rules: action bodies and nodes,
// successions, states and transitions, calculations, constraints,
// requirements, cases, views, viewpoints and renderings.
#include <gtest/gtest.h>

#include "test_support.h"

namespace ombsysml::test {
namespace {

// The items are pasted verbatim between the braces, so a row supplies its own semicolons:
// inAction("then b;") gives "action def A { then b; }". The wrapper also adds nodes of its own to
// the tree, such as the outer ActionBody, which comes before anything inside the items.
std::string inAction(const std::string& items) { return "action def A { " + items + " }"; }
std::string inState(const std::string& items) { return "state def S { " + items + " }"; }
std::string inCalc(const std::string& items) { return "calc def C { " + items + " }"; }
std::string inReq(const std::string& items) { return "requirement def R { " + items + " }"; }
std::string inCase(const std::string& items) { return "case def X { " + items + " }"; }
// This wraps a view definition, not a view usage. A definition refuses "expose x;", so the expose
// rows spell out "part def D { view v { ... } }" instead of calling this helper.
std::string inView(const std::string& items) { return "view def V { " + items + " }"; }

// The rows fix what one ActionBodyItem takes in. A "then b;" that names a target joins the item
// before it, while "then action b;" declares something new and starts a second item. In the same
// way "if x then b;" is a guarded succession of the preceding action, but "if x { }" is a node of
// its own. A leading "then b;" or "else b;" fails because there is no item for it to follow.
TEST(Behaviour, ActionsAndBodies) {
  // A row holds the text, whether it must be accepted, and optionally a rule name with the
  // children expected under it, where keywords and punctuation stand for themselves. Rejected rows
  // stop after the flag, and some accepted rows do too when acceptance is all they check. A
  // trailing number selects a later node of the same rule.
  runCases({
      {"action def A;", true, "ActionBody", ";"},
      {"action def A { }", true, "ActionBody", "{ }"},
      {inAction("action a = b;"), true, "ActionUsageDeclaration", "UsageDeclaration ValuePart"},
      {inAction("perform action;"), true, "PerformActionUsageDeclaration", "ActionUsageKeyword"},
      {inAction("perform;"), false},
      {inAction("action a;"), true, "ActionBodyItem", "BehaviorUsageMember"},
      {inAction("action def B;"), true, "ActionBodyItem", "DefinitionMember"},
      {inAction("action a send x;"), true, "ActionBodyItem", "ActionNodeMember"},
      {inAction("action a; then b;"), true, "ActionBodyItem", "BehaviorUsageMember TargetSuccessionMember"},
      {inAction("action a; then action b;"), true, "ActionBody", "{ ActionBodyItem ActionBodyItem }"},
      {inAction("action a; if x then b;"), true, "ActionTargetSuccession", "GuardedTargetSuccession UsageBody"},
      {inAction("action a; if x { }"), true, "ActionBody", "{ ActionBodyItem ActionBodyItem }"},
      {inAction("decide; if x then b; else c;"), true, "ActionBodyItem",
       "ActionNodeMember TargetSuccessionMember TargetSuccessionMember"},
      {inAction("then b;"), false},
      {inAction("else b;"), false},
      {inAction("ref merge;"), false},
      {inAction("first s { }"), true, "ActionBodyItem", "InitialNodeMember"},
      {inAction("first s;"), true, "ActionBodyItem", "InitialNodeMember"},
      {inAction("first a then b;"), true, "ActionBodyItem", "NonOccurrenceUsageMember"},
      {inAction("first a if x then b;"), true, "ActionBodyItem", "GuardedSuccessionMember"},
      {inAction("return x;"), false},
  });
}

// A send node keeps three parameter places in a fixed order: payload, via, to. A part left out
// still yields an EmptyParameterMember, so "send x to y" has an empty second place and "send x"
// has two empty ones. The order in the text is fixed as well, which is why "send x to y via p"
// fails.
TEST(Behaviour, AcceptAndSendNodes) {
  // A multiplicity changes which payload form applies. "accept s [1]" is a plain PayloadFeature
  // and cannot be followed by a trigger, so "accept s [1] at t" fails; with a typing, as in
  // "accept s [1] : S at t", the trigger is allowed again. A trigger may also stand without a
  // payload name, as in "accept at t".
  runCases({
      {inAction("accept s;"), true, "AcceptParameterPart", "PayloadParameterMember EmptyParameterMember"},
      {inAction("accept at t;"), true, "PayloadParameter", "TriggerValuePart"},
      {inAction("accept after 5;"), true, "TriggerExpression", "TimeTriggerKind ArgumentMember"},
      {inAction("accept when c;"), true, "TriggerExpression", "ChangeTriggerKind ArgumentExpressionMember"},
      {inAction("accept s at t;"), true, "PayloadParameter", "Identification TriggerValuePart"},
      {inAction("accept s : S when c;"), true, "PayloadParameter",
       "Identification PayloadFeatureSpecializationPart TriggerValuePart"},
      {inAction("accept = v;"), true, "PayloadParameter", "PayloadFeature"},
      {inAction("accept s via p;"), true, "AcceptParameterPart", "PayloadParameterMember via NodeParameterMember"},
      {inAction("accept at t via p { }"), true},
      {inAction("accept;"), false},
      {inAction("accept s to p;"), false},
      {inAction("accept s [1];"), true, "PayloadParameter", "PayloadFeature"},
      {inAction("accept s [1] : S at t;"), true, "PayloadParameter",
       "Identification PayloadFeatureSpecializationPart TriggerValuePart"},
      {inAction("accept s [1] at t;"), false},
      {inAction("send x;"), true, "SendNodeDeclaration", "send NodeParameterMember EmptyParameterMember EmptyParameterMember"},
      {inAction("send x to y;"), true, "SendNodeDeclaration", "send NodeParameterMember EmptyParameterMember to NodeParameterMember"},
      {inAction("send x via p to y;"), true, "SendNodeDeclaration",
       "send NodeParameterMember via NodeParameterMember to NodeParameterMember"},
      {inAction("send x to y via p;"), false},
      {inAction("send x + 1 to y;"), true},
      {inAction("action a accept s { }"), true, "AcceptNodeDeclaration", "ActionNodeUsageDeclaration accept AcceptParameterPart"},
      {inAction("action accept s;"), true, "ActionNodeUsageDeclaration", "ActionUsageKeyword"},
  });
}

// In an assignment the last feature name is split from whatever leads to it. For "a.b -> f().c"
// the TargetExpression covers "a.b -> f()", giving BaseExpression for a, FeatureChainMember for b,
// then ReferenceTyping and ArgumentList for f(); the final ".c" is the assigned feature and stays
// outside. A bare "x" has no leading part, so TargetParameter holds the TargetFeatureMember alone.
TEST(Behaviour, AssignmentControlAndLoopNodes) {
  // An else belongs to the IfNode when a body or another if follows it, and the nested if then
  // sits inside the second ActionBodyParameterMember. "else b;" names a target instead, so it
  // becomes a TargetSuccessionMember beside the node. A "loop" has no condition but keeps its
  // place with an EmptyParameterMember, so the body stays the second parameter, as in "while".
  // Bodies of control nodes take annotations but refuse actions.
  runCases({
      {inAction("assign x := y;"), true, "TargetParameter", "TargetFeatureMember"},
      {inAction("action a assign x := y;"), true, "AssignmentNodeDeclaration",
       "ActionNodeUsageDeclaration assign AssignmentTargetMember FeatureChainMember := NodeParameterMember"},
      {inAction("assign a.b := y;"), true, "TargetParameter", "TargetBinding . TargetFeatureMember"},
      {inAction("assign a[1].b := y;"), true, "TargetExpression", "BaseExpression [ SequenceExpression ]"},
      {inAction("assign a.b -> f().c := y;"), true, "TargetExpression",
       "BaseExpression . FeatureChainMember -> ReferenceTyping ArgumentList"},
      {inAction("if x { }"), true, "IfNode", "ActionNodePrefix if ExpressionParameterMember ActionBodyParameterMember"},
      {inAction("if x { } else { }"), true, "IfNode",
       "ActionNodePrefix if ExpressionParameterMember ActionBodyParameterMember else ActionBodyParameterMember"},
      {inAction("if x { } else if y { } else { }"), true, "IfNode",
       "ActionNodePrefix if ExpressionParameterMember ActionBodyParameterMember else ActionBodyParameterMember", 1},
      {inAction("if x { } else b;"), true, "ActionBodyItem", "ActionNodeMember TargetSuccessionMember"},
      {inAction("while x { } until y;"), true, "WhileLoopNode",
       "ActionNodePrefix while ExpressionParameterMember ActionBodyParameterMember until ExpressionParameterMember ;"},
      {inAction("loop { } until y;"), true, "WhileLoopNode",
       "ActionNodePrefix loop EmptyParameterMember ActionBodyParameterMember until ExpressionParameterMember ;"},
      {inAction("loop { }"), true, "EmptyParameterMember", "EmptyUsage"},
      {inAction("for i in s { }"), true, "ForLoopNode",
       "ActionNodePrefix for ForVariableDeclarationMember in NodeParameterMember ActionBodyParameterMember"},
      {inAction("merge;"), true, "ControlNode", "MergeNode"},
      {inAction("fork f { }"), true, "ForkNode", "ControlNodePrefix fork UsageDeclaration ActionNodeBody"},
      {inAction("individual snapshot join;"), true, "ControlNodePrefix", "RefPrefix individual PortionKind"},
      {inAction("ref merge;"), false},
      {inAction("#M decide;"), false},
      {inAction("decide { action a; }"), false},
      {inAction("decide { doc /* d */ }"), true, "ActionNodeBody", "{ AnnotatingMember }"},
  });
}

// A succession that starts with "then" has no written source, yet its source end is still in the
// tree: "then b" and "then [1] b" both have a MultiplicitySourceEndMember, and the [1] belongs to
// that source end, not to b. Guarded forms put an EmptyParameterMember before the guard.
TEST(Behaviour, Successions) {
  // In the full guarded form the "succession" keyword needs a declaration after it: "succession s
  // first a if x then b;" passes and the same text without s fails, while leaving out both keyword
  // and name is fine.
  runCases({
      {inAction("action a; then b;"), true, "TargetSuccession", "then MultiplicitySourceEndMember ConnectorEndMember"},
      {inAction("action a; then [1] b;"), true, "MultiplicitySourceEnd", "OwnedMultiplicity"},
      {inAction("action a; if x then b;"), true, "GuardedTargetSuccession",
       "EmptyParameterMember GuardExpressionMember then TransitionSuccessionMember"},
      {inAction("action a; else b;"), true, "DefaultTargetSuccession", "EmptyParameterMember else TransitionSuccessionMember"},
      {inAction("action a; then b { }"), true, "ActionTargetSuccession", "TargetSuccession UsageBody"},
      {inAction("first a if x then b;"), true, "GuardedSuccession",
       "first TransitionSourceMember EmptyParameterMember GuardExpressionMember then TransitionSuccessionMember UsageBody"},
      {inAction("succession s first a if x then b;"), true, "GuardedSuccession",
       "SuccessionKeyword UsageDeclaration first TransitionSourceMember EmptyParameterMember GuardExpressionMember then "
       "TransitionSuccessionMember UsageBody"},
      {inAction("succession first a if x then b;"), false},
  });
}

// A transition that follows a state can omit its source, and the empty places in front depend on
// what is written. "accept s then b" has two EmptyParameterMember nodes before the trigger,
// whereas "transition then b" has one before the keyword. A name after "transition" ends this
// short form: "state a; transition t then b;" gives two body items, because the second is a
// complete transition. Trigger, guard and effect come in the order accept, if, do, with one guard
// at most.
TEST(Behaviour, StatesAndTransitions) {
  // The index 1 on "private entry;" is needed because "state def S" around it has a MemberPrefix
  // too, and that one comes first. For effects, "do then b" is an EmptyActionUsage with no
  // semicolon, and a braced body may come before "then", but a semicolon there ends the transition
  // too early and the text is rejected.
  runCases({
      {"state def S;", true, "StateDefBody", ";"},
      {"state def S parallel;", false},
      {inState("entry;"), true, "StateActionUsage", "EmptyActionUsage ;"},
      {inState("exit;"), true, "StateBodyItem", "ExitActionMember"},
      {inState("entry action a;"), true, "PerformedActionUsage", "PerformActionUsageDeclaration"},
      {inState("do accept s;"), true, "PerformedActionUsage", "AcceptNodeDeclaration"},
      {inState("entry; then off;"), true, "StateBodyItem", "EntryActionMember EntryTransitionMember"},
      {inState("entry; if x then off;"), true, "EntryTransitionMember", "MemberPrefix GuardedTargetSuccession ;"},
      {inState("entry if;"), false},
      {inState("state a; then b;"), true, "StateBodyItem", "BehaviorUsageMember TargetTransitionUsageMember"},
      {inState("state a; then state b;"), true, "StateBodyPart", "StateBodyItem StateBodyItem"},
      {inState("state a; accept s then b;"), true, "TargetTransitionUsage",
       "EmptyParameterMember EmptyParameterMember TriggerActionMember then TransitionSuccessionMember ActionBody"},
      {inState("state a; transition then b;"), true, "TargetTransitionUsage",
       "EmptyParameterMember TransitionUsageKeyword then TransitionSuccessionMember ActionBody"},
      {inState("state a; transition t then b;"), true, "StateBodyPart", "StateBodyItem StateBodyItem"},
      {inState("state def T;"), true, "StateBodyItem", "DefinitionMember"},
      {inState("private entry;"), true, "MemberPrefix", "VisibilityIndicator", 1},
      {inState("transition a then b;"), true, "TransitionUsage",
       "TransitionUsageKeyword TransitionSourceMember EmptyParameterMember then TransitionSuccessionMember ActionBody"},
      {inState("transition t first a then b;"), true, "TransitionUsage",
       "TransitionUsageKeyword UsageDeclaration first TransitionSourceMember EmptyParameterMember then "
       "TransitionSuccessionMember ActionBody"},
      {inState("transition first a then b;"), true},
      {inState("transition a accept s if x do action e then b;"), true, "TransitionUsage",
       "TransitionUsageKeyword TransitionSourceMember EmptyParameterMember EmptyParameterMember TriggerActionMember "
       "GuardExpressionMember EffectBehaviorMember then TransitionSuccessionMember ActionBody"},
      {inState("transition a.b then c;"), true, "TransitionSourceMember", "OwnedFeatureChain"},
      {inState("transition a::b then c;"), true, "TransitionSourceMember", "QualifiedName"},
      {inState("transition a do then b;"), true, "EffectBehaviorUsage", "EmptyActionUsage"},
      {inState("transition a do action e { } then b;"), true, "EffectBehaviorUsage", "PerformedActionUsage { }"},
      {inState("transition a do; then b;"), false},
      {inState("transition a if x if y then b;"), false},
      {inState("state a; transition do action e then b;"), true},
      {inState("state a; if x do action e then b;"), true},
      {inState("exhibit s;"), true},
      {inState("exhibit state;"), true, "ExhibitStateUsage", "OccurrenceUsagePrefix exhibit StateUsageKeyword StateUsageBody"},
      {inState("transition a then b;"), true, "TransitionSuccession", "EmptySourceEndMember ConnectorEndMember"},
  });
}

// A calculation body may end in one result expression, written without a semicolon: in "a; b" the
// a is a CalculationBodyItem and b the result. A lone ";" or "{ }" also counts as that result, so
// "a; ;" is an item followed by a result, while "; ;" fails because nothing may come after the
// result.
TEST(Behaviour, CalculationsAndConstraints) {
  // An assertion refers to a constraint by name or declares one after the "constraint" keyword.
  // The declaring form takes no value, unlike "calc c = v", and a "#M" extension must come before
  // "assert", not after it.
  runCases({
      {"calc def C;", true, "CalculationBody", ";"},
      {"calc def;", true},
      {inCalc(""), true, "CalculationBodyPart", ""},
      {inCalc("x"), true, "CalculationBodyPart", "ResultExpressionMember"},
      {inCalc("a; b"), true, "CalculationBodyPart", "CalculationBodyItem ResultExpressionMember"},
      {inCalc(";"), true, "CalculationBodyPart", "ResultExpressionMember"},
      {inCalc("{ }"), true, "CalculationBodyPart", "ResultExpressionMember"},
      {inCalc("a; ;"), true, "CalculationBodyPart", "CalculationBodyItem ResultExpressionMember"},
      {inCalc("; ;"), false},
      {inCalc("return r;"), true, "CalculationBodyItem", "ReturnParameterMember"},
      {inCalc("private return r;"), true, "ReturnParameterMember", "MemberPrefix return UsageElement"},
      {inCalc("return;"), false},
      {"part def D { calc; }", true, "CalculationUsageDeclaration", ""},
      {"part def D { calc c = v; }", true, "CalculationUsageDeclaration", "UsageDeclaration ValuePart"},
      {"constraint def K { x }", true, "CalculationBodyPart", "ResultExpressionMember"},
      {"part def D { assert not c; }", true, "AssertConstraintUsage",
       "OccurrenceUsagePrefix assert not OwnedReferenceSubsetting CalculationBody"},
      {"part def D { assert c [1]; }", true, "AssertConstraintUsage",
       "OccurrenceUsagePrefix assert OwnedReferenceSubsetting FeatureSpecializationPart CalculationBody"},
      {"part def D { assert constraint { x } }", true, "AssertConstraintUsage",
       "OccurrenceUsagePrefix assert ConstraintUsageKeyword CalculationBody"},
      {"part def D { assert constraint c = v; }", false},
      {"part def D { #M assert constraint c; }", true},
      {"part def D { assert #M constraint c; }", false},
  });
}

// The body a member accepts depends on how it is written. "require a" and "frame concern c" take a
// CalculationBody, so an expression is allowed and a subject is not; "frame c" takes a subject.
// The requirement body itself has no result expression: "x" and ";" fail, while "x;" passes as a
// DefinitionBodyItem.
TEST(Behaviour, RequirementsAndConcerns) {
  // In a satisfy usage the value comes before "by", and what follows "by" is a feature name or
  // chain, not a general expression, so "a.b" passes and "(a)" fails. Negation goes after
  // "assert", or stands alone before "satisfy".
  runCases({
      {"requirement def R;", true, "RequirementBody", ";"},
      {inReq("subject v : V;"), true, "RequirementBodyItem", "SubjectMember"},
      {inReq("subject;"), true, "SubjectUsage", "subject Usage"},
      {inReq("public subject v;"), true, "SubjectMember", "MemberPrefix SubjectUsage"},
      {inReq("require constraint { x }"), true, "RequirementConstraintUsage",
       "ConstraintUsageKeyword CalculationUsageDeclaration CalculationBody"},
      {inReq("assume a;"), true, "RequirementConstraintUsage", "OwnedReferenceSubsetting CalculationBody"},
      {inReq("require #M c;"), true, "RequirementConstraintUsage",
       "UsageExtensionKeyword CalculationUsageDeclaration CalculationBody"},
      {inReq("require #M constraint c;"), true, "RequirementConstraintUsage",
       "UsageExtensionKeyword ConstraintUsageKeyword CalculationUsageDeclaration CalculationBody"},
      {inReq("require a : T;"), true, "RequirementConstraintUsage",
       "OwnedReferenceSubsetting FeatureSpecialization CalculationBody"},
      {inReq("require a [1];"), false},
      {inReq("satisfy a [1];"), true},
      {inReq("require a { subject s; }"), false},
      {inReq("require a { x }"), true},
      {inReq("frame c { subject s; }"), true},
      {inReq("frame concern c { subject s; }"), false},
      {inReq("frame concern c { x }"), true, "FramedConcernUsage",
       "ConcernUsageKeyword CalculationUsageDeclaration CalculationBody"},
      {inReq("verify v;"), true, "RequirementBodyItem", "RequirementVerificationMember"},
      {inReq("satisfy r by s;"), true, "SatisfactionReferenceExpression", "FeatureChainMember"},
      {inReq("satisfy r by a.b;"), true},
      {inReq("satisfy r by (a);"), false},
      {inReq("not satisfy r;"), true},
      {inReq("assert not satisfy r;"), true},
      {inReq("not assert satisfy r;"), false},
      {inReq("satisfy r = v by s;"), true},
      {inReq("satisfy r by s = v;"), false},
      {inReq("satisfy by s;"), false},
      {inReq("satisfy requirement;"), true, "SatisfyRequirementUsage",
       "OccurrenceUsagePrefix satisfy RequirementUsageKeyword RequirementBody"},
      {inReq("x"), false},
      {inReq(";"), false},
      {inReq("x;"), true, "RequirementBodyItem", "DefinitionBodyItem"},
      {"part def D { concern c { subject s; } }", true, "RequirementBodyItem", "SubjectMember"},
      {"concern def C { stakeholder s : S; }", true, "RequirementBodyItem", "StakeholderMember"},
      {inReq("actor #M a;"), true, "ActorUsage", "actor UsageExtensionKeyword Usage"},
  });
}

// As the items and the result share their first tokens, what comes later decides between them.
// "@M;" is an item and "@M" the result; "if x { }" is an action node and "if x ? a else b" a
// conditional expression. Changes to the lookahead of a case body must keep these pairs apart. The
// result comes last, so "r subject s;" fails.
TEST(Behaviour, Cases) {
  // "verify" and "include" each need something after them: a reference, a keyword or, for verify,
  // an extension such as "#M". An objective is declared without repeating the "requirement"
  // keyword. A verify usage has a RequirementBody, not the CalculationBody that require uses.
  runCases({
      {"case def X;", true, "CaseBody", ";"},
      {"case def X { }", true, "CaseBody", "{ }"},
      {"case def;", true},
      {inCase("subject s; objective o; r"), true, "CaseBody", "{ CaseBodyItem CaseBodyItem ResultExpressionMember }"},
      {inCase("r subject s;"), false},
      {inCase("a; b"), true, "CaseBody", "{ CaseBodyItem ResultExpressionMember }"},
      {inCase("@M;"), true, "CaseBody", "{ CaseBodyItem }"},
      {inCase("@M"), true, "CaseBody", "{ ResultExpressionMember }"},
      {inCase("if x { }"), true, "CaseBody", "{ CaseBodyItem }"},
      {inCase("if x ? a else b"), true, "CaseBody", "{ ResultExpressionMember }"},
      {inCase(";"), true, "CaseBody", "{ ResultExpressionMember }"},
      {inCase("; ;"), false},
      {inCase("objective;"), true, "ObjectiveRequirementUsage", "CalculationUsageDeclaration RequirementBody"},
      {inCase("objective requirement r;"), false},
      {"part def D { case c = v; }", true, "CaseUsage",
       "OccurrenceUsagePrefix CaseUsageKeyword CalculationUsageDeclaration CaseBody"},
      {inReq("verify requirement r;"), true, "RequirementVerificationUsage",
       "RequirementUsageKeyword CalculationUsageDeclaration RequirementBody"},
      {inReq("verify #M requirement r;"), true, "RequirementVerificationUsage",
       "UsageExtensionKeyword RequirementUsageKeyword CalculationUsageDeclaration RequirementBody"},
      {inReq("verify #M r;"), true, "RequirementVerificationUsage",
       "UsageExtensionKeyword CalculationUsageDeclaration RequirementBody"},
      {inReq("verify #M;"), true},
      {inReq("verify;"), false},
      {"use case def U;", true, "UseCaseDefKeyword", "UseCaseKeyword def"},
      {"part def D { use case u; }", true, "UseCaseUsageKeyword", "UseCaseKeyword"},
      {"use def U;", false},
      {"part def D { include u; }", true},
      {"part def D { include use case; }", true},
      {"part def D { include u :> v = w { } }", true, "IncludeUseCaseUsage",
       "OccurrenceUsagePrefix include OwnedReferenceSubsetting FeatureSpecializationPart ValuePart CaseBody"},
      {"part def D { include; }", false},
      {"part def D { include u v; }", false},
  });
}

// The ending of the exposed name picks the rule. "x" and "x::**" are a MembershipExpose; "x::*"
// and "x::*::**" are a NamespaceExpose. A filter in brackets moves even "x[y]" to NamespaceExpose,
// through FilterPackage, with one FilterPackageMember per bracket pair. The stars cannot repeat:
// "x::*::*" and "x::**::**" fail.
TEST(Behaviour, ViewsViewpointsRenderings) {
  // "render r" refers to a rendering, while the "rendering" keyword or a "#M" extension introduces
  // a Usage that may be left unnamed; "render;" alone has neither and fails.
  runCases({
      {"view def V;", true, "ViewDefinitionBody", ";"},
      {inView("render r; filter f;"), true, "ViewDefinitionBody", "{ ViewDefinitionBodyItem ViewDefinitionBodyItem }"},
      {inView("private render r; public filter f;"), true, "ViewDefinitionBodyItem", "ViewRenderingMember"},
      {inView("expose x;"), false},
      {"part def D { view v { expose x; } }", true, "ViewBodyItem", "Expose"},
      {"part def D { view; view { } view v = w; }", true},
      {"part def D { view v { expose x::**; } }", true, "Expose", "MembershipExpose RelationshipBody"},
      {"part def D { view v { public expose x::y; } }", true, "MembershipExpose",
       "VisibilityIndicator expose ImportedMembership"},
      {"part def D { view v { expose x { } } }", true, "Expose", "MembershipExpose RelationshipBody"},
      {"part def D { view v { expose x::*; } }", true, "NamespaceExpose", "expose ImportedNamespace"},
      {"part def D { view v { expose x::*::**; } }", true, "NamespaceExpose", "expose ImportedNamespace"},
      {"part def D { view v { expose x[y]; } }", true, "NamespaceExpose", "expose FilterPackage"},
      {"part def D { view v { expose x::**[y]; } }", true, "NamespaceExpose", "expose FilterPackage"},
      {"part def D { view v { expose x::*[y][z]; } }", true, "FilterPackage",
       "FilterPackageImport FilterPackageMember FilterPackageMember"},
      {"part def D { view v { expose; } }", false},
      {"part def D { view v { expose x::*::*; } }", false},
      {"part def D { view v { expose x::**::**; } }", false},
      {inView("render r;"), true, "ViewRenderingUsage", "OwnedReferenceSubsetting UsageBody"},
      {inView("render r :> s { }"), true, "ViewRenderingUsage", "OwnedReferenceSubsetting FeatureSpecialization UsageBody"},
      {inView("render rendering r;"), true, "ViewRenderingUsage", "rendering Usage"},
      {inView("render rendering;"), true},
      {inView("render #M r;"), true, "ViewRenderingUsage", "UsageExtensionKeyword Usage"},
      {inView("render #M;"), true},
      {inView("render;"), false},
      {"viewpoint def P { }", true, "RequirementBody", "{ }"},
      {"part def D { viewpoint; }", true, "ViewpointUsage",
       "OccurrenceUsagePrefix ViewpointUsageKeyword CalculationUsageDeclaration RequirementBody"},
      {"rendering def;", true, "RenderingDefinition", "OccurrenceDefinitionPrefix RenderingDefKeyword Definition"},
      {"part def D { rendering r; }", true, "RenderingUsage", "OccurrenceUsagePrefix RenderingUsageKeyword Usage"},
  });
}

}  // namespace
}  // namespace ombsysml::test
