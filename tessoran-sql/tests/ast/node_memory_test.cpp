// Memory of the tree: lists of nodes share the node pool with the nodes, and records are released
// field by field. A block returned under the wrong size would be handed out again while still in
// use, so the lists below are checked item by item after the pool has recycled their blocks; the
// release of records with rarely set fields is checked for leaks by the sanitizer build.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ast/names.h"
#include "ast/query.h"

namespace tessoran::ast {
namespace node_memory_test {

Expression num(std::size_t n) {
  return Expression::make<Kind::Literal>(Literal::number(std::to_string(n)));
}

// Grown one item at a time, so every growth returns a buffer to the pool and takes a bigger one.
std::vector<Expression> numbered_list(std::size_t length, std::size_t first) {
  std::vector<Expression> list;
  for (std::size_t i = 0; i < length; ++i) list.push_back(num(first + i));
  return list;
}

void expect_numbered(const std::vector<Expression>& list, std::size_t first) {
  for (std::size_t i = 0; i < list.size(); ++i)
    ASSERT_EQ(list[i].get<Kind::Literal>().text, std::to_string(first + i)) << "item " << i;
}

// Lengths on both sides of the pool's largest block (2 KiB: 128 handles).
constexpr std::size_t kLengths[] = {1, 2, 3, 5, 17, 64, 127, 128, 129, 300};

TEST(NodeMemory, ListsKeepTheirItemsWhileThePoolRecyclesBlocks) {
  for (int round = 0; round < 3; ++round) {
    std::vector<std::vector<Expression>> lists;
    for (std::size_t length : kLengths) lists.push_back(numbered_list(length, length * 1000));
    lists.erase(lists.begin() + 1);  // its blocks serve the copies below
    std::vector<std::vector<Expression>> copies;
    for (const auto& list : lists) {
      std::vector<Expression> copy;
      for (const Expression& e : list) copy.push_back(e.clone());
      copies.push_back(std::move(copy));
    }
    for (std::size_t i = 0; i < lists.size(); ++i) {
      const std::size_t first = lists[i].size() * 1000;
      expect_numbered(lists[i], first);
      expect_numbered(copies[i], first);
    }
  }
}

TEST(NodeMemory, ListsMadeOnOneThreadAreReleasedOnAnother) {
  std::vector<std::vector<Expression>> made;
  std::thread maker([&] {
    for (std::size_t length : kLengths) made.push_back(numbered_list(length, length));
  });
  maker.join();  // the maker's thread has ended: its lists live on
  for (const auto& list : made) expect_numbered(list, list.size());

  std::thread releaser([&] { made.clear(); });
  releaser.join();
  const std::vector<Expression> after = numbered_list(300, 7);
  expect_numbered(after, 7);
}

TEST(NodeMemory, RecordsWithRareFieldsSetAreReleasedWhole) {
  const std::string long_text(64, 'x');  // past any inline string buffer
  Expression select = Expression::emplace<Kind::Select>();
  Select& s = select.get<Kind::Select>();
  s.expressions = numbered_list(3, 0);
  s.settings = numbered_list(2, 10);
  s.distinct_on = numbered_list(1, 20);
  s.format = num(30);
  s.kind = long_text;
  s.option = long_text;
  s.operation_modifiers = {long_text};
  s.leading_comments = {long_text, long_text};
  s.for_xml = numbered_list(2, 40);

  TableRef table{.name = Identifier{.name = long_text, .trailing_comments = {long_text}},
                 .schema = Identifier::new_(long_text),
                 .column_aliases = {Identifier::new_(long_text)},
                 .hints = numbered_list(2, 50),
                 .system_time = long_text,
                 .partitions = {Identifier::new_(long_text)},
                 .identifier_func = num(60)};
  s.from = From{.expressions = {}};
  s.from->expressions.push_back(Expression::make<Kind::Table>(std::move(table)));

  const Expression copy = select.clone();
  EXPECT_EQ(copy, select);
  select = Expression();
  EXPECT_EQ(copy.get<Kind::Select>().option, long_text);
}

}  // namespace node_memory_test
}  // namespace tessoran::ast
