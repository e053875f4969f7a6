// Typed children of the generated rule contexts.
//
// A generated accessor such as `ruleName(i)` asks the runtime's
// getRuleContext<T>(i), which runs a dynamic_cast on every child to find the
// ones of type T (a comparison of long mangled names per class it passes).
// A walk reads some 700,000 rule contexts per MB of text, most of them
// through such accessors.  The build has the accessors call these functions
// instead; they give the same answers, by rule index:
//  - every context of a rule is that rule's context class, or one of its
//    labelled alternatives, which derive from it and keep its rule index;
//  - so a child is a T exactly when it is a rule context with T's rule index.
// T's rule index is learned from the first child that a dynamic_cast finds
// to be a T; whether a dynamic type is a rule context at all is remembered
// per thread, per type (ombsysml::rememberedCast).
#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

#include "ParserRuleContext.h"
#include "SysMLVisitorCast.h"

namespace ombsysml {

// `node` as a rule context, or nullptr for a leaf.
inline antlr4::RuleContext* asRuleContext(antlr4::tree::ParseTree* node) {
  return rememberedCast<antlr4::RuleContext, 256>(node);
}

namespace detail {

constexpr size_t kUnknownRule = ~size_t(0);

// The rule index of T, once a context of type T has been seen.
template <typename T>
std::atomic<size_t>& ruleIndexOf() {
  static std::atomic<size_t> index{kUnknownRule};
  return index;
}

// `rule` as a T, or nullptr.
template <typename T>
T* asRule(antlr4::RuleContext* rule) {
  auto& known = ruleIndexOf<T>();
  const size_t index = known.load(std::memory_order_relaxed);
  if (index != kUnknownRule)
    return rule->getRuleIndex() == index ? static_cast<T*>(rule) : nullptr;
  T* typed = dynamic_cast<T*>(rule);
  if (typed != nullptr) known.store(rule->getRuleIndex(), std::memory_order_relaxed);
  return typed;
}

}  // namespace detail

// The i-th child of `ctx` that is a T (getRuleContext<T>(i)).
template <typename T>
T* ruleChild(antlr4::ParserRuleContext* ctx, size_t i) {
  size_t j = 0;
  for (antlr4::tree::ParseTree* child : ctx->children) {
    antlr4::RuleContext* rule = asRuleContext(child);
    if (rule == nullptr) continue;
    if (T* typed = detail::asRule<T>(rule); typed != nullptr && j++ == i) return typed;
  }
  return nullptr;
}

// Every child of `ctx` that is a T (getRuleContexts<T>()).
template <typename T>
std::vector<T*> ruleChildren(antlr4::ParserRuleContext* ctx) {
  std::vector<T*> out;
  for (antlr4::tree::ParseTree* child : ctx->children) {
    antlr4::RuleContext* rule = asRuleContext(child);
    if (rule == nullptr) continue;
    if (T* typed = detail::asRule<T>(rule)) out.push_back(typed);
  }
  return out;
}

}  // namespace ombsysml
