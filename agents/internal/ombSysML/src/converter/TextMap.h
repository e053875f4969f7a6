// TextMap: the converter's tables by text (class identifiers, names, record
// identifiers), looked up by any text without making a std::string of it.
//
// The post-processing of a large model looks up hundreds of thousands of
// identifiers in tables of as many entries, far larger than the caches: a
// lookup costs what it reads from memory.  A node-based hash map reads its
// bucket, the node before the one it wants, that node and the key's heap
// text.  Here a lookup reads one slot (the key's full hash and where its
// entry is) and the entry, which holds the key's text right behind it.
//
// What the converter asks of a table, with the meaning std::unordered_map
// gives it: find, count, emplace (keeping an existing entry), operator[],
// clear, size, empty, reserve.  An entry stays where it is until clear():
// pointers to entries and to their values survive later insertions.
// No iteration and no erasure of single entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

namespace SysMLUtils {

template <typename Value>
class TextMap {
 public:
  struct Entry {
    std::string_view first;  // the table's own copy of the key
    Value second;
  };
  using iterator = Entry*;
  using const_iterator = const Entry*;

  TextMap() = default;
  TextMap(std::initializer_list<std::pair<std::string_view, Value>> entries) {
    for (const auto& [key, value] : entries) emplace(key, value);
  }
  TextMap(const TextMap& other) { *this = other; }
  TextMap& operator=(const TextMap& other) {
    if (this == &other) return *this;
    clear();
    reserve(other.size());
    for (const Entry* entry : other.entries_) emplace(entry->first, entry->second);
    return *this;
  }
  TextMap(TextMap&& other) noexcept { swap(other); }
  TextMap& operator=(TextMap&& other) noexcept {
    if (this != &other) {
      clear();
      swap(other);
    }
    return *this;
  }
  ~TextMap() { destroyEntries(); }

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  iterator end() { return nullptr; }
  const_iterator end() const { return nullptr; }

  iterator find(std::string_view key) { return lookup(key, hashOf(key)); }
  const_iterator find(std::string_view key) const {
    return const_cast<TextMap*>(this)->lookup(key, hashOf(key));
  }
  size_t count(std::string_view key) const { return find(key) != nullptr ? 1 : 0; }

  // Adds the entry unless the key has one; the entry for the key, and
  // whether it was added.
  template <typename V>
  std::pair<iterator, bool> emplace(std::string_view key, V&& value) {
    const uint64_t hash = hashOf(key);
    if (Entry* found = lookup(key, hash)) return {found, false};
    return {add(key, hash, std::forward<V>(value)), true};
  }

  Value& operator[](std::string_view key) {
    const uint64_t hash = hashOf(key);
    if (Entry* found = lookup(key, hash)) return found->second;
    return add(key, hash, Value())->second;
  }

  void reserve(size_t entries) {
    size_t slots = 16;
    while (slots < 2 * entries) slots *= 2;
    if (slots > slots_.size()) rehash(slots);
  }

  void clear() {
    destroyEntries();
    entries_.clear();
    slots_.clear();
    chunks_.clear();
    top_ = end_ = nullptr;
  }

 private:
  struct Slot {
    uint64_t hash;
    Entry* entry;  // null: free
  };

  static uint64_t hashOf(std::string_view key) { return std::hash<std::string_view>{}(key); }

  Entry* lookup(std::string_view key, uint64_t hash) {
    if (slots_.empty()) return nullptr;
    const size_t mask = slots_.size() - 1;
    for (size_t i = size_t(hash) & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (slot.entry == nullptr) return nullptr;
      if (slot.hash == hash && slot.entry->first == key) return slot.entry;
    }
  }

  template <typename V>
  Entry* add(std::string_view key, uint64_t hash, V&& value) {
    if (2 * (entries_.size() + 1) > slots_.size())
      rehash(slots_.empty() ? 16 : 2 * slots_.size());
    // The entry, then its key's text, in the table's own memory.
    const size_t bytes = (sizeof(Entry) + key.size() + alignof(Entry) - 1) & ~(alignof(Entry) - 1);
    char* room = allocate(bytes);
    char* text = room + sizeof(Entry);
    if (!key.empty()) std::memcpy(text, key.data(), key.size());
    Entry* entry = new (room) Entry{std::string_view(text, key.size()), std::forward<V>(value)};
    entries_.push_back(entry);
    place(hash, entry);
    return entry;
  }

  void place(uint64_t hash, Entry* entry) {
    const size_t mask = slots_.size() - 1;
    size_t i = size_t(hash) & mask;
    while (slots_[i].entry != nullptr)
      i = (i + 1) & mask;
    slots_[i] = Slot{hash, entry};
  }

  void rehash(size_t slots) {
    std::vector<Slot> old(slots, Slot{0, nullptr});
    old.swap(slots_);
    for (const Slot& slot : old)
      if (slot.entry != nullptr) place(slot.hash, slot.entry);
  }

  char* allocate(size_t bytes) {
    if (bytes > size_t(end_ - top_)) {
      const size_t size = bytes > kChunkBytes / 4 ? bytes : kChunkBytes;
      chunks_.push_back(std::unique_ptr<char[]>(new char[size]));
      char* chunk = chunks_.back().get();
      if (size != kChunkBytes) return chunk;  // a chunk of its own: the current one goes on
      top_ = chunk;
      end_ = chunk + size;
    }
    char* room = top_;
    top_ += bytes;
    return room;
  }

  void destroyEntries() {
    for (Entry* entry : entries_) entry->~Entry();
  }

  void swap(TextMap& other) noexcept {
    std::swap(slots_, other.slots_);
    std::swap(entries_, other.entries_);
    std::swap(chunks_, other.chunks_);
    std::swap(top_, other.top_);
    std::swap(end_, other.end_);
  }

  static constexpr size_t kChunkBytes = size_t(64) << 10;

  std::vector<Slot> slots_;
  std::vector<Entry*> entries_;
  std::vector<std::unique_ptr<char[]>> chunks_;
  char* top_ = nullptr;
  char* end_ = nullptr;
};

}  // namespace SysMLUtils
