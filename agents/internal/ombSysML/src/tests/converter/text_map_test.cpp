// The converter's tables by text, against std::unordered_map on the same
// operations.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "TextMap.h"

namespace {

using SysMLUtils::TextMap;

// Keys alike at both ends, empty, short and long (one longer than the
// table's blocks), so that slots collide and wrap around.
std::vector<std::string> keyUniverse() {
  // With these five, the 600 passes below give 1205 keys. The 40000 steps therefore return to a
  // key about 33 times on average, which exercises updates and repeated inserts as well as first
  // ones.
  std::vector<std::string> keys{"", "a", "b", "ab", std::string(70000, 'k')};
  for (int i = 0; i < 600; ++i) {
    // These keys are all 36 characters long and share the first 24. They differ only in the last
    // three digits, 000 to 599.
    keys.push_back("1f6d29bf-77c7-5b87-8975-" + std::to_string(100000000000 + i));
    keys.push_back("Copy_" + std::to_string(i) + "_pump");
  }
  return keys;
}

TEST(TextMap, BehavesLikeAnUnorderedMap) {
  const std::vector<std::string> keys = keyUniverse();
  // A fixed seed repeats the same operations on each run, so a failure can be reproduced.
  std::mt19937 random(20261217);
  std::uniform_int_distribution<size_t> pick(0, keys.size() - 1);
  TextMap<int> table;
  std::unordered_map<std::string, int> reference;
  // Holds the address a value had when its key was first inserted. Later emplace calls for the
  // same key leave that address alone, so a value that moved at any point shows up in the final
  // loop.
  std::unordered_map<std::string, const int*> where;  // values must stay put
  for (int step = 0; step < 40000; ++step) {
    const std::string& key = keys[pick(random)];
    switch (random() % 5) {
      case 0: {
        // On a key already present, emplace must add nothing and return the old entry, whose value
        // comes from an earlier step.
        const auto [entry, added] = table.emplace(key, step);
        const auto expected = reference.emplace(key, step);
        ASSERT_EQ(added, expected.second) << key;
        ASSERT_EQ(entry->first, key);
        ASSERT_EQ(entry->second, expected.first->second);
        where.emplace(key, &entry->second);
        break;
      }
      case 1:
        table[key] += 1;
        reference[key] += 1;
        where.emplace(key, &table.find(key)->second);
        break;
      case 2: {
        const auto* found = table.find(std::string_view(key));
        const auto expected = reference.find(key);
        ASSERT_EQ(found == table.end(), expected == reference.end()) << key;
        if (found != table.end()) {
          ASSERT_EQ(found->second, expected->second);
        }
        ASSERT_EQ(table.count(key), reference.count(key));
        break;
      }
      case 3:
        // Runs about once in 1000 steps, so the table has time to fill between clears. The
        // addresses in `where` die with the entries and must go too.
        if (random() % 200 == 0) {
          table.clear();
          reference.clear();
          where.clear();
          ASSERT_TRUE(table.empty());
        }
        break;
      default:
        // Asking for three times the present count makes room well ahead of need, and the values
        // must still keep their addresses.
        if (random() % 100 == 0) table.reserve(reference.size() * 3);
        break;
    }
    ASSERT_EQ(table.size(), reference.size());
  }
  for (const auto& [key, value] : reference) {
    ASSERT_NE(table.find(key), table.end());
    EXPECT_EQ(&table.find(key)->second, where.at(key)) << "moved: " << key;
    EXPECT_EQ(*where.at(key), value);
  }
}

TEST(TextMap, CopiesAndMovesKeepEveryEntry) {
  TextMap<std::string> table{{"Temperature", "t-1"}, {"Pressure", "p-1"}};
  for (int i = 0; i < 1000; ++i) table.emplace("key " + std::to_string(i), std::to_string(i));
  TextMap<std::string> copy = table;
  // Written after the copy was made, so the next check fails if the two tables share entries.
  table["Temperature"] = "changed";
  EXPECT_EQ(copy.find("Temperature")->second, "t-1");
  TextMap<std::string> moved = std::move(copy);
  EXPECT_EQ(moved.size(), 1002u);
  EXPECT_EQ(moved.find("key 999")->second, "999");
  // `copy` was moved from above, so this also checks that such a table can be assigned to again.
  copy = moved;
  EXPECT_EQ(copy.find("Pressure")->second, "p-1");
  // The target still holds 1002 entries here. Reading "changed" rather than "t-1" afterwards shows
  // that they were replaced.
  moved = std::move(table);
  EXPECT_EQ(moved.find("Temperature")->second, "changed");
  EXPECT_EQ(moved.find("absent"), moved.end());
}

}  // namespace
