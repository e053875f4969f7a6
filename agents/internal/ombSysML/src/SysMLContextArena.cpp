/*
 * Hands out room by moving top_ up through blocks of 2 MB and takes it back by moving it down.
 * allocate goes on to the next block when the current one lacks room; releaseAfter destroys
 * contexts newest first, then has rewindTo set the top to the oldest one destroyed. Blocks above
 * that point stay held for reuse until clear.
 */
#include "SysMLContextArena.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

#include "antlr4-runtime.h"

namespace ombsysml {

namespace detail {

// `i` may be at most size(), since one call adds a single block.
char* Blocks::at(size_t i) {
  if (i < blocks_.size()) return blocks_[i];
  void* room = std::aligned_alloc(kBytes, kBytes);
  if (room == nullptr) throw std::bad_alloc();
  madvise(room, kBytes, MADV_HUGEPAGE);
  blocks_.push_back(static_cast<char*>(room));
  return blocks_.back();
}

void Blocks::clear() {
  for (char* b : blocks_)
    std::free(b);
  blocks_.clear();
  blocks_.shrink_to_fit();
}

}  // namespace detail

ContextArena::~ContextArena() { clear(); }

void* ContextArena::allocate(size_t size, size_t align) {
  auto fits = [&](char* top) {
    // `align` must be a power of two: a top of 0x1003 with align 8 gives 0x100a, masked to 0x1008.
    const auto aligned = (reinterpret_cast<uintptr_t>(top) + align - 1) & ~uintptr_t(align - 1);
    return reinterpret_cast<char*>(aligned);
  };
  if (top_ != nullptr) {
    char* at = fits(top_);
    if (at + size <= end_) {
      top_ = at + size;
      ++total_;
      return at;
    }
  }
  if (size + align > detail::Blocks::kBytes) throw std::bad_alloc();
  // The next block: a spare one kept from an earlier rewind, or a new one.
  const size_t next = top_ == nullptr ? 0 : current_ + 1;
  char* begin = blocks_.at(next);
  current_ = next;
  end_ = begin + detail::Blocks::kBytes;
  char* at = fits(begin);
  top_ = at + size;
  ++total_;
  return at;
}

void ContextArena::rewindTo(void* address) {
  char* a = static_cast<char*>(address);
  for (size_t i = current_ + 1; i-- > 0;) {
    char* begin = blocks_.at(i);
    if (a >= begin && a < begin + detail::Blocks::kBytes) {
      current_ = i;
      top_ = a;
      end_ = begin + detail::Blocks::kBytes;
      return;
    }
  }
}

void ContextArena::releaseAfter(antlr4::tree::ParseTree* node) {
  void* first = nullptr;
  while (!made_.empty() && made_.back() != node) {
    antlr4::tree::ParseTree* last = made_.back();
    made_.pop();
    // Taken before the destructor runs, as the cast needs the living object's dynamic type.
    first = dynamic_cast<void*>(last);  // where its room starts
    last->~ParseTree();
  }
  if (first != nullptr) rewindTo(first);
}

void ContextArena::clear() {
  while (!made_.empty()) {
    // Contexts live inside the blocks, so their destructors must run before blocks_.clear().
    made_.back()->~ParseTree();
    made_.pop();
  }
  made_.release();
  blocks_.clear();
  current_ = 0;
  top_ = end_ = nullptr;
  total_ = 0;
}

}  // namespace ombsysml
