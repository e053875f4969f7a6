// The expression ladder: operator levels, classification, primary and base
// expressions, invocations, arguments, literals and names.
#include <gtest/gtest.h>

#include "test_support.h"

namespace ombsysml::test {
namespace {

// Places an expression as the value of an attribute.
std::string expr(const std::string& e) { return "part def D { attribute x = " + e + "; }"; }

TEST(Expressions, OperatorLevels) {
  runCases({
      {expr("a"), true, "ClassificationExpression", "RelationalExpression"},
      {expr("if a ? b else c"), true, "ConditionalExpression",
       "ConditionalOperator NullCoalescingExpression ? OwnedExpressionReference else OwnedExpressionReference"},
      {expr("if if a ? b else c ? d else e"), false},
      {expr("if (if a ? b else c) ? d else e"), true},
      {expr("if a ? if b ? c else d else e"), true, "ConditionalExpression",
       "ConditionalOperator NullCoalescingExpression ? OwnedExpressionReference else OwnedExpressionReference", 1},
      {expr("if a ? b else c ?? d"), true, "NullCoalescingExpression",
       "ImpliesExpression NullCoalescingOperator ImpliesExpressionReference", 2},
      {expr("a ?? b ?? c"), true, "NullCoalescingExpression",
       "ImpliesExpression NullCoalescingOperator ImpliesExpressionReference NullCoalescingOperator "
       "ImpliesExpressionReference"},
      {expr("a implies b implies c"), true, "ImpliesExpression",
       "OrExpression ImpliesOperator OrExpressionReference ImpliesOperator OrExpressionReference"},
      {expr("a | b or c | d"), true, "OrExpression",
       "XorExpression OrOperator XorExpression ConditionalOrOperator XorExpressionReference OrOperator XorExpression"},
      {expr("a or b and c"), true, "AndExpression",
       "EqualityExpression ConditionalAndOperator EqualityExpressionReference", 1},
      {expr("a and b or c"), true, "OrExpression", "XorExpression ConditionalOrOperator XorExpressionReference"},
      {expr("a xor b & c"), true, "XorExpression", "AndExpression XorOperator AndExpression"},
      {expr("a xor b & c"), true, "AndExpression", "EqualityExpression AndOperator EqualityExpression", 1},
      {expr("a | b xor c"), true, "OrExpression", "XorExpression OrOperator XorExpression"},
      {expr("a == b !== c"), true, "EqualityExpression",
       "ClassificationExpression EqualityOperator ClassificationExpression EqualityOperator ClassificationExpression"},
      {expr("a hastype B"), true, "ClassificationExpression",
       "RelationalExpression ClassificationTestOperator TypeReferenceMember"},
      {expr("a as B"), true, "ClassificationExpression", "RelationalExpression CastOperator TypeResultMember"},
      {expr("istype B"), true, "ClassificationExpression",
       "SelfReferenceExpression ClassificationTestOperator TypeReferenceMember"},
      {expr("istype B"), true, "EmptyFeature", ""},
      {expr("@B"), true, "ClassificationTestOperator", "@"},
      {expr("as B"), true, "ClassificationExpression", "SelfReferenceExpression CastOperator TypeResultMember"},
      {expr("a::b::c @@ M"), true, "ClassificationExpression",
       "MetadataReference MetaClassificationTestOperator TypeReferenceMember"},
      {expr("a meta M"), true, "ClassificationExpression", "MetadataReference MetaCastOperator TypeResultMember"},
      {expr("a.b @@ M"), false},
      {expr("a hastype B hastype C"), false},
      {expr("(a hastype B) hastype C"), true},
      {expr("a + ;"), true, "BaseExpression", "BodyExpression", 1},
      {"part def D { attribute x = ; ; }", true, "BaseExpression", "BodyExpression"},
      {expr("a == ]"), false},
  });
}

// Additive and relational operators chain within one flat node, so "a + b - c" has three operands
// side by side. Ranges and prefix signs do not repeat: "1..2..3" and "- - a" are rejected, and
// "-(-a)" needs its parentheses.
TEST(Expressions, RelationalToPrimary) {
  // Spacing matters in "a * *": it is a product whose right operand is the infinity literal, while
  // "a ** b" has a single power operator. A trailing comma is allowed in "(a,)", and "(a, b)"
  // nests its tail as another SequenceExpression. In "a.f()" the whole dotted name becomes the
  // chain that types the invocation. After "->" come a function name, an argument list or a body,
  // and "#" needs parentheses around its index.
  runCases({
      {expr("a + b - c"), true, "AdditiveExpression",
       "MultiplicativeExpression AdditiveOperator MultiplicativeExpression AdditiveOperator MultiplicativeExpression"},
      {expr("a < b < c"), true, "RelationalExpression",
       "RangeExpression RelationalOperator RangeExpression RelationalOperator RangeExpression"},
      {expr("a ** b"), true, "ExponentiationExpression", "UnaryExpression ExponentiationOperator UnaryExpression"},
      {expr("a * *"), true, "MultiplicativeExpression", "ExponentiationExpression MultiplicativeOperator ExponentiationExpression"},
      {expr("-1"), true, "UnaryExpression", "UnaryOperator ExtentExpression"},
      {expr("- - a"), false},
      {expr("-(-a)"), true},
      {expr("1..2"), true, "RangeExpression", "AdditiveExpression .. AdditiveExpression"},
      {expr("1..2..3"), false},
      {expr("all A::B"), true, "ExtentExpression", "all TypeResultMember"},
      {expr("()"), true, "BaseExpression", "NullExpression"},
      {expr("(())"), true, "BaseExpression", "( SequenceExpression )"},
      {expr("(a,)"), true, "SequenceExpression", "OwnedExpression ,"},
      {expr("(a, b)"), true, "SequenceExpression", "OwnedExpression , SequenceExpression"},
      {expr("a::b.metadata"), true, "BaseExpression", "MetadataAccessExpression"},
      {expr("a.b.metadata"), false},
      {expr("f()"), true, "BaseExpression", "InvocationExpression"},
      {expr("a.f()"), true, "OwnedFeatureTyping", "OwnedFeatureChain"},
      {expr("a.b"), true, "PrimaryExpression", "BaseExpression . FeatureChainMember"},
      {expr("a.b.c"), true, "FeatureChainMember", "OwnedFeatureChain"},
      {expr("a[1].b"), true, "PrimaryExpression", "BaseExpression [ SequenceExpression ] . FeatureChainMember"},
      {expr("a -> f g"), true, "PrimaryExpression", "BaseExpression -> ReferenceTyping FunctionReferenceExpression"},
      {expr("a -> f (b)"), true, "PrimaryExpression", "BaseExpression -> ReferenceTyping ArgumentList"},
      {expr("a -> f { }"), true, "PrimaryExpression", "BaseExpression -> ReferenceTyping BodyExpression"},
      {expr("a.{ }"), true, "PrimaryExpression", "BaseExpression . BodyExpression"},
      {expr("a.?{ }"), true, "PrimaryExpression", "BaseExpression .? BodyExpression"},
      {expr("a#(1)"), true, "PrimaryExpression", "BaseExpression # ( SequenceExpression )"},
      {expr("a # 1"), false},
  });
}

// An argument list is wholly positional or wholly named, so mixing fails in either order, and
// unlike a sequence it takes no trailing comma. "f(a == 1)" stays positional because the lexer
// reads "==" as one token, leaving no "=" to name an argument.
TEST(Expressions, ReferencesArgumentsLiterals) {
  // A real number with a dot is put together by the parser, not the lexer: "1.5" arrives as 1, a
  // dot and 5, so the expected children are "1 . 5". That is also why "1.a" can be read as a
  // feature access on the literal 1. Without a dot, "2e10" is a single token.
  runCases({
      {expr("f()"), true, "ArgumentList", "( )"},
      {expr("f(1, \"s\")"), true, "PositionalArgumentList", "ArgumentMember , ArgumentMember"},
      {expr("f(a = 1, b = \"s\")"), true, "NamedArgumentList", "NamedArgumentMember , NamedArgumentMember"},
      {expr("f(a = 1)"), true, "NamedArgument", "ParameterRedefinition = ArgumentValue"},
      {expr("f(a::b = 1)"), true, "ParameterRedefinition", "QualifiedName"},
      {expr("f(a == 1)"), true, "ArgumentList", "( PositionalArgumentList )"},
      {expr("f(1, a = 1)"), false},
      {expr("f(a = 1, 1)"), false},
      {expr("f(1,)"), false},
      {expr("a::b.c"), true, "FeatureChainMember", "QualifiedName"},
      {expr("null"), true, "NullExpression", "null"},
      {expr("42"), true, "LiteralExpression", "LiteralInteger"},
      {expr("1.5"), true, "RealValue", "1 . 5"},
      {expr("1.5e3"), true, "RealValue", "1 . 5e3"},
      {expr(".5"), true, "RealValue", ". 5"},
      {expr("2e10"), true, "RealValue", "2e10"},
      {expr("1.a"), true, "PrimaryExpression", "BaseExpression . FeatureChainMember"},
      {expr("*"), true, "LiteralExpression", "LiteralInfinity"},
      {expr("true"), true, "BooleanValue", "true"},
      {expr("\"text\""), true, "LiteralString", "\"text\""},
  });
}

// A Qualification keeps every name but the last, each with its "::", so "A::B::C" gives "Name ::
// Name ::" and C stays outside it. With "A::B::*" the imported name is therefore just B behind the
// qualification A, and "A::*" has no qualification at all.
TEST(Expressions, NamesAndKinds) {
  // "import in;" fails because "in" is a keyword and cannot serve as a plain name. The last two
  // rows use the index to reach a later node of the same rule: 2 picks "inout" after "in" and
  // "out", and 1 picks "require" after "assume".
  runCases({
      {"import A::B::C;", true, "Qualification", "Name :: Name ::"},
      {"import A::B::*;", true, "QualifiedName", "Qualification Name"},
      {"import A::*;", true, "QualifiedName", "Name"},
      {"import A::B::**;", true, "ImportedMembership", "QualifiedName :: **"},
      {"import in;", false},
      {"part def D { in x; out y; inout z; }", true, "FeatureDirection", "inout", 2},
      {"requirement def R { assume a; require b; frame c; }", true, "RequirementConstraintKind", "require", 1},
  });
}

}  // namespace
}  // namespace ombsysml::test
