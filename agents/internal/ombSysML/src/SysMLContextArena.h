// Where the generated parser makes its rule contexts.
//
// The runtime keeps every rule context in a tracker of single heap objects,
// freed only when the parser goes.  The generated parser instead takes them
// from this arena (a member of SysMLParser named like the runtime's tracker,
// which it hides inside the generated rule functions): contexts are laid out
// one after another in large blocks, which costs no allocator header per
// context and no allocator call in the common case.
//
// Without a parse tree, rule invocations nest strictly: when a rule exits,
// every context made after its own one belongs to a rule that has returned
// and that nothing refers to any more.  `releaseAfter` then destroys them and
// reuses their room, so a parse that builds no tree needs room for the open
// rules only.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace antlr4::tree {
class ParseTree;
}

namespace ombsysml {

namespace detail {

// Memory for arenas, in blocks of kBytes aligned on kBytes so that the kernel
// can back them with huge pages: a large parse touches hundreds of megabytes
// of fresh memory, and small pages make that a fault every 4 KB.
class Blocks {
 public:
  static constexpr size_t kBytes = size_t(2) << 20;
  Blocks() = default;
  ~Blocks() { clear(); }
  Blocks(const Blocks&) = delete;
  Blocks& operator=(const Blocks&) = delete;

  // Block `i`, made when it is the next one.
  char* at(size_t i);
  size_t size() const { return blocks_.size(); }
  void clear();

 private:
  std::vector<char*> blocks_;
};

}  // namespace detail

class ContextArena {
 public:
  ContextArena() = default;
  ~ContextArena();
  ContextArena(const ContextArena&) = delete;
  ContextArena& operator=(const ContextArena&) = delete;

  // Same call as the runtime's tracker.
  template <typename T, typename... Args>
  T* createInstance(Args&&... args) {
    void* room = allocate(sizeof(T), alignof(T));
    T* node;
    try {
      node = new (room) T(std::forward<Args>(args)...);
    } catch (...) {
      top_ = static_cast<char*>(room);
      throw;
    }
    made_.push(node);
    return node;
  }

  // Destroys the contexts made after `node` (which stays) and reuses their
  // room.  Only for parses that build no tree (see above).
  void releaseAfter(antlr4::tree::ParseTree* node);

  // Destroys every context.
  void clear();

  // Contexts alive, and contexts made since the last clear().
  size_t alive() const { return made_.size(); }
  size_t made() const { return total_; }
  // Bytes of blocks held.
  size_t reserved() const { return blocks_.size() * detail::Blocks::kBytes; }

 private:
  void* allocate(size_t size, size_t align);
  void rewindTo(void* address);

  // The contexts alive, in the order made: a stack in pieces of fixed size,
  // so that growing it never moves what it holds.
  class Stack {
   public:
    void push(antlr4::tree::ParseTree* node) {
      if (size_ == pieces_.size() * kPiece)
        pieces_.push_back(std::make_unique<antlr4::tree::ParseTree*[]>(kPiece));
      pieces_[size_ / kPiece][size_ % kPiece] = node;
      ++size_;
    }
    antlr4::tree::ParseTree* back() const {
      return pieces_[(size_ - 1) / kPiece][(size_ - 1) % kPiece];
    }
    void pop() { --size_; }
    bool empty() const { return size_ == 0; }
    size_t size() const { return size_; }
    void release() {
      pieces_.clear();
      pieces_.shrink_to_fit();
      size_ = 0;
    }

   private:
    static constexpr size_t kPiece = 8192;
    std::vector<std::unique_ptr<antlr4::tree::ParseTree*[]>> pieces_;
    size_t size_ = 0;
  };

  detail::Blocks blocks_;
  size_t current_ = 0;  // index of the block in use, when top_ is set
  char* top_ = nullptr;
  char* end_ = nullptr;
  Stack made_;
  size_t total_ = 0;
};

}  // namespace ombsysml
