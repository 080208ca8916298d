// A corpus of short statements of the kinds real scripts hold, shared by the benchmarks that
// compare a short statement's cost with a long query's.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

namespace bench {

// Short statements built from templates with random names, literals of every kind, expressions,
// casts, CASE, calls, joins and VALUES rows. Seeded, so every run sees the same corpus.
inline std::vector<std::string> short_statements(std::size_t count) {
  // One generator feeds all the helpers below, so adding, removing or reordering a single draw
  // changes the statements that follow it. The engine's sequence is fixed by the standard; taking
  // remainders avoids the library distributions, whose results may differ between implementations.
  std::mt19937 random(16);
  // Returns std::string rather than a pointer so that callers can join pieces with `+`. An
  // initializer_list has no operator[], hence the indexing through begin(); the list must not be
  // empty.
  auto pick = [&](std::initializer_list<const char*> options) {
    return std::string(options.begin()[random() % options.size()]);
  };
  auto number = [&] { return std::to_string(random() % 100000); };
  auto column = [&] {
    return pick({"id", "name", "price", "qty", "created_at", "status", "email", "total", "region",
                 "score"});
  };
  auto table = [&] { return pick({"users", "orders", "items", "payments", "events", "accounts"}); };
  auto literal = [&] {
    // Twelve kinds with about equal odds; the default takes the value 11.
    switch (random() % 12) {
      case 0: return number();
      case 1: return number() + "." + number();
      case 2: return std::string("1.5e") + std::to_string(random() % 20);
      case 3: return "'" + column() + "_" + number() + "'";
      // The explicit std::string matters: the lambda's return type is deduced, and a bare literal
      // here would clash with the other branches and not compile.
      case 4: return std::string("'it''s'");
      case 5: return pick({"TRUE", "FALSE", "NULL"});
      case 6:
        // Months run from 01 to 09 and days from 10 to 19, so the date always exists and needs no
        // padding: draws of 4 and 7 give '2024-05-17'.
        return "DATE '2024-0" + std::to_string(1 + random() % 9) + "-1" +
               std::to_string(random() % 10) + "'";
      case 7: return "INTERVAL '" + std::to_string(1 + random() % 30) + " days'";
      // Minutes run from 10 to 59, which keeps them at two digits.
      case 8: return "TIMESTAMP '2023-05-01 12:" + std::to_string(10 + random() % 50) + ":00'";
      case 9: return "$" + std::to_string(1 + random() % 5);
      case 10: return "-" + number();
      default: return "'" + number() + "'::numeric";
    }
  };
  // A column or a literal with even odds, so both kinds turn up on the right of an operator.
  auto operand = [&] { return random() % 2 ? column() : literal(); };
  auto expression = [&] {
    switch (random() % 9) {
      case 0: return column() + " + " + operand() + " * " + number();
      case 1:
        return "CAST(" + column() + " AS " +
               pick({"INTEGER", "TEXT", "NUMERIC(10, 2)", "DATE", "BIGINT"}) + ")";
      case 2: return column() + "::" + pick({"int", "text", "varchar(20)", "double precision"});
      case 3:
        // Two branches and an ELSE, with the three results drawn separately, so their types may
        // differ. The text only has to be well formed, not to run against a database.
        return "CASE WHEN " + column() + " > " + number() + " THEN " + literal() + " WHEN " +
               column() + " IS NULL THEN " + literal() + " ELSE " + literal() + " END";
      case 4: return pick({"upper", "lower", "length", "abs", "round"}) + "(" + column() + ")";
      case 5: return "coalesce(" + column() + ", " + literal() + ")";
      case 6:
        return pick({"count(*)", "sum(total)", "max(price)", "avg(score)", "min(created_at)"});
      case 7:
        return "substring(" + column() + " FROM 1 FOR " + std::to_string(1 + random() % 9) + ")";
      default: return operand();
    }
  };
  auto condition = [&] {
    switch (random() % 6) {
      case 0: return column() + " = " + literal();
      // The bounds are drawn independently, so the lower one may be the larger, as in BETWEEN 90
      // AND 12; the syntax is the same either way.
      case 1: return column() + " BETWEEN " + number() + " AND " + number();
      case 2: return column() + " IN (" + literal() + ", " + literal() + ", " + literal() + ")";
      case 3: return column() + " LIKE '%" + column() + "%'";
      case 4: return column() + " IS NOT NULL AND " + column() + " <> " + literal();
      default:
        return "(" + column() + " > " + number() + " OR " + column() + " < " + number() + ")";
    }
  };
  std::vector<std::string> statements;
  // Each turn adds exactly one statement, so the result holds `count` of them, and a count of zero
  // gives an empty vector.
  while (statements.size() < count) {
    std::string sql;
    // Seven shapes with about equal odds, from a bare SELECT of literals to a three-way join. The
    // pieces inside vary separately, so length differs within a shape as well.
    switch (random() % 7) {
      case 0: sql = "SELECT " + expression() + " FROM " + table() + " WHERE " + condition(); break;
      case 1:
        sql = "SELECT " + expression() + " AS a, " + expression() + " AS b FROM " + table() +
              " t WHERE " + condition() + " ORDER BY 1 LIMIT " + number();
        break;
      case 2:
        sql = "SELECT u.id, " + expression() +
              " FROM users u JOIN orders o ON o.user_id = u.id LEFT JOIN " + table() +
              " x ON x.id = o." + column() + " WHERE " + condition();
        break;
      case 3:
        // Each of the three rows has two values, since rows of a VALUES list must agree in width.
        sql = "VALUES (" + literal() + ", " + literal() + "), (" + literal() + ", " + literal() +
              "), (" + literal() + ", " + literal() + ")";
        break;
      case 4:
        sql = "SELECT " + column() + ", " + expression() + " FROM " + table() + " GROUP BY " +
              column() + " HAVING count(*) > " + number();
        break;
      case 5: sql = "SELECT " + literal() + ", " + literal() + ", " + expression(); break;
      default:
        sql = "SELECT * FROM (VALUES (" + literal() + ", " + literal() + ")) AS v(a, b) WHERE " +
              condition();
    }
    // No shape ends in a semicolon; a caller that joins statements into one text has to add the
    // separators.
    statements.push_back(std::move(sql));
  }
  return statements;
}

}  // namespace bench
