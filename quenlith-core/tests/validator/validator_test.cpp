// The validator end to end: front end, name resolution, classification and the JSON form.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "planner/plan.h"
#include "quenlith/schema/loader.h"
#include "quenlith/validator/validator.h"
#include "tessoran/big_stack.h"

namespace quenlith {
namespace validator_test {

// Exercises the validator from SQL text to result, plan and JSON. The tests share a schema whose
// tables differ in where they live and in letter case: users and orders use the defaults, Events
// has capitals, sales names its own schema and ledger its own database. Some tests run tables of
// statements against expected codes. Others repeat calls across threads, changed schemas and
// frozen schemas, to show that a verdict depends only on the SQL and the schema passed in.
SchemaDefinition shop() {
  auto schema = load_schema_yaml(R"yaml(
tables:
  users:
    columns:
      - { name: id, type: INTEGER }
      - { name: name, type: VARCHAR }
  orders:
    columns:
      - { name: id, type: INTEGER }
      - { name: user_id, type: INTEGER }
      - { name: amount, type: "DECIMAL(10,2)" }
  Events:
    columns:
      - { name: UserId, type: INTEGER }
  sales:
    schema: archive
    columns:
      - { name: total, type: INTEGER }
  ledger:
    database: Warehouse
    columns:
      - { name: entry, type: INTEGER }
)yaml");
  EXPECT_TRUE(schema.has_value());
  return *schema;
}

std::string first_message(const ValidationResult& r) {
  return r.errors.empty() ? "" : r.errors.front().message;
}

TEST(Validator, FrontEnd) {
  const SchemaDefinition schema = shop();
  // message_prefix is compared only for invalid rows. Empty statements are dropped when another
  // one is present, so "SELECT 1;;" is valid, while text with nothing but a semicolon or a comment
  // is an error.
  struct Case {
    const char* sql;
    bool valid;
    const char* message_prefix;
  } cases[] = {
      {"", false, "Empty SQL statement"},
      {";", false, "Empty SQL statement"},
      {"  -- only a comment\n", false, "Empty SQL statement"},
      {"SELECT 1;;", true, ""},
      {"SELECT 1; SELECT 2", true, ""},
      {"SELEC 1", false, "Syntax error: "},
      {"SELECT (1", false, "Syntax error: "},
  };
  for (const Case& c : cases) {
    const ValidationResult r = validate_query(c.sql, schema);
    EXPECT_EQ(r.valid, c.valid) << c.sql << ": " << first_message(r);
    if (!c.valid) {
      ASSERT_EQ(r.errors.size(), 1u) << c.sql;
      EXPECT_EQ(r.errors[0].code, ValidationErrorCode::E000);
      EXPECT_TRUE(first_message(r).starts_with(c.message_prefix))
          << c.sql << ": " << first_message(r);
      EXPECT_FALSE(r.errors[0].location.has_value());
    }
  }
  // The table above checks the code and text; this checks that the typed kind agrees with them.
  if (const ValidationResult r = validate_query("SELEC 1", schema); !r.errors.empty()) {
    EXPECT_TRUE(std::holds_alternative<ValidationErrorKind::SyntaxError>(r.errors[0].kind.value));
  }
}

TEST(Validator, DeepNestingFailsAndLongChainsPlan) {
  const SchemaDefinition schema = shop();
  std::string nested = "SELECT id FROM users";
  // Each pass wraps the query in one more derived table, giving 60 levels around the innermost
  // SELECT. Every level is valid SQL, so the E000 expected below is due to depth alone.
  for (int i = 0; i < 60; ++i) nested = "SELECT id FROM (" + nested + ") AS t" + std::to_string(i);
  const ValidationResult deep = validate_query(nested, schema);
  ASSERT_EQ(deep.errors.size(), 1u);
  EXPECT_EQ(deep.errors[0].code, ValidationErrorCode::E000);

  std::string chain = "SELECT id FROM users WHERE id = 0";
  // Adds 2999 terms to the first one, so the WHERE clause joins 3000 comparisons. It is long but
  // has no nested parentheses, and must still plan.
  for (int i = 1; i < 3000; ++i) chain += " AND id <> " + std::to_string(i);
  EXPECT_TRUE(validate_query(chain, schema).valid);

  // 100000 opening parentheses that are never closed: the call must return an invalid result
  // rather than exhaust the stack.
  std::string hostile(100000, '(');
  EXPECT_FALSE(validate_query("SELECT " + hostile, schema).valid);
  // The length is passed because the text contains a NUL, at which the constructor taking only a
  // pointer would stop. 7 bytes for "SELECT ", then 0xff, 0xfe, NUL, a space and "1" make 12.
  EXPECT_FALSE(validate_query(std::string("SELECT \xff\xfe\0 1", 12), schema).valid);
}

// The verdict does not depend on the calling thread: a caller with room on its own stack tries
// there first, a small or big stack goes straight to a big one, and every failure is reported as
// the big stack reports it.
TEST(Validator, SameVerdictOnEveryCallingThread) {
  const SchemaDefinition schema = shop();
  std::string chain = "SELECT id FROM users WHERE id = 0";
  for (int i = 1; i < 3000; ++i) chain += " AND id <> " + std::to_string(i);
  std::string unary = "SELECT ";
  // The space matters: two adjacent minus signs would start a comment instead of nesting 2000
  // unary operators.
  for (int i = 0; i < 2000; ++i) unary += "- ";
  unary += "id FROM users";
  const std::vector<std::string> texts = {
      "SELECT u.name, sum(o.amount) FROM users u JOIN orders o ON u.id = o.user_id GROUP BY 1",
      "SELECT nme FROM users",
      "SELECT id FROM users; SELECT amount FROM orderz",
      "SELEC 1",
      "",
      chain,
      unary,
      "SELECT id FROM (SELECT id FROM (SELECT id FROM users) a) b"};
  // Comparing serialized results covers messages, suggestions and their order, not just the valid
  // flag.
  auto verdicts = [&] {
    std::vector<std::string> out;
    for (const std::string& sql : texts)
      out.push_back(serialize_validation_result(validate_query(sql, schema)).dump());
    return out;
  };
  const std::vector<std::string> here = verdicts();
  // The sizes are 256 KiB, 8 MiB and the full big stack, which is 32 MiB times the sanitizer
  // scale.
  for (const std::size_t stack :
       {std::size_t{256} << 10, std::size_t{8} << 20, tessoran::kBigStackBytes}) {
    std::vector<std::string> there;
    // The thread is joined before the call returns, so the lambda may write to there by reference
    // and the next line may read it.
    ASSERT_TRUE(tessoran::run_on_big_stack("validate-test", stack, [&] { there = verdicts(); }));
    EXPECT_EQ(there, here) << stack;
  }
  EXPECT_TRUE(validate_query(chain, schema).valid);
}

TEST(Validator, NameResolution) {
  const SchemaDefinition schema = shop();
  // Unquoted table names match regardless of case, so Users finds users, but the quoted "Users"
  // does not. Column names keep the schema's case: UserId must be quoted. Tables without a schema
  // or database of their own answer to public and "quenlith-core", whereas sales and ledger must
  // be qualified. A CTE hides a table of the same name: one exists only in the CTE called users,
  // so that row passes only if the CTE wins.
  struct Case {
    const char* sql;
    ValidationErrorCode code;  // E000 stands for "valid"
  } cases[] = {
      {"SELECT * FROM users", ValidationErrorCode::E000},
      {"SELECT * FROM Users", ValidationErrorCode::E000},
      {"SELECT * FROM public.users", ValidationErrorCode::E000},
      {"SELECT * FROM \"quenlith-core\".public.users", ValidationErrorCode::E000},
      {"SELECT total FROM archive.sales", ValidationErrorCode::E000},
      {"SELECT total FROM sales", ValidationErrorCode::E001},
      {"SELECT entry FROM warehouse.public.ledger", ValidationErrorCode::E000},
      {"SELECT entry FROM ledger", ValidationErrorCode::E001},
      {"SELECT * FROM \"Users\"", ValidationErrorCode::E001},
      {"SELECT * FROM information_schema.tables", ValidationErrorCode::E001},
      {"SELECT \"UserId\" FROM events", ValidationErrorCode::E000},
      {"SELECT UserId FROM events", ValidationErrorCode::E002},
      {"WITH users AS (SELECT 1 AS one) SELECT one FROM users", ValidationErrorCode::E000},
      {"WITH u AS (SELECT id FROM users) SELECT u.id, o.amount FROM u JOIN orders o ON o.user_id = "
       "u.id",
       ValidationErrorCode::E000},
      {"SELECT id FROM users u WHERE EXISTS (SELECT 1 FROM orders o WHERE o.user_id = u.id)",
       ValidationErrorCode::E000},
      {"SELECT id FROM users, orders", ValidationErrorCode::E004},
      {"SELECT x.id FROM users", ValidationErrorCode::E002},
      {"SELECT nosuch(id) FROM users", ValidationErrorCode::E099},
      {"SELECT id FROM users LIMIT -1", ValidationErrorCode::E099},
      {"SELECT id FROM users UNION SELECT id, name FROM users", ValidationErrorCode::E099},
      {"SELECT name, count(*) FROM users GROUP BY id", ValidationErrorCode::E099},
      {"SELECT name, count(*) AS n FROM users GROUP BY name HAVING count(*) > 1 ORDER BY n DESC",
       ValidationErrorCode::E000},
      {"SELECT id, row_number() OVER (PARTITION BY name ORDER BY id) FROM users ORDER BY 2",
       ValidationErrorCode::E000},
      {"SELECT id FROM users INTERSECT SELECT user_id FROM orders", ValidationErrorCode::E000},
      {"SELECT id FROM users ORDER BY name", ValidationErrorCode::E000},
  };
  for (const Case& c : cases) {
    const ValidationResult r = validate_query(c.sql, schema);
    if (c.code == ValidationErrorCode::E000) {
      EXPECT_TRUE(r.valid) << c.sql << ": " << first_message(r);
    } else {
      // Exactly one error is required, so a failed name must not set off further errors in the
      // same statement.
      ASSERT_EQ(r.errors.size(), 1u) << c.sql;
      EXPECT_EQ(r.errors[0].code, c.code) << c.sql << ": " << first_message(r);
    }
  }
}

// Quoting keeps the capital E, so the lookup misses although the schema spells the key just so.
// The suggestion gives that key back, and as it equals the name asked for, its confidence is 1.0.
TEST(Validator, QuotedTableSuggestsTheSchemaKey) {
  const ValidationResult r = validate_query("SELECT * FROM \"Events\"", shop());
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_EQ(r.errors[0].message, "Table 'Events' not found");
  ASSERT_FALSE(r.errors[0].suggestions.empty());
  EXPECT_EQ(std::get<SuggestionKind::DidYouMean>(r.errors[0].suggestions[0].kind.value).name,
            "Events");
  EXPECT_DOUBLE_EQ(r.errors[0].suggestions[0].confidence, 1.0);
}

TEST(Validator, StatementsPlanIndependently) {
  const SchemaDefinition schema = shop();
  // The first statement is fine and the other two fail, so the errors come in statement order, one
  // for each. Failing statements leave no plan, even though one statement was valid.
  auto [bad, no_plan] = validate_query_with_plan(
      "SELECT * FROM users; SELECT * FROM userz; SELECT nme FROM users", schema);
  ASSERT_EQ(bad.errors.size(), 2u);
  EXPECT_EQ(bad.errors[0].code, ValidationErrorCode::E001);
  EXPECT_EQ(bad.errors[1].code, ValidationErrorCode::E002);
  EXPECT_EQ(no_plan, nullptr);

  auto [ok, plan] = validate_query_with_plan("SELECT 1; SELECT 2", schema);
  ASSERT_TRUE(ok.valid);
  ASSERT_NE(plan, nullptr);
  // With several valid statements the returned plan is that of the first: it projects 1, not 2.
  EXPECT_EQ(planner::format_plan(*plan), "Projection: 1\n  EmptyRelation: rows=1\n");

  // A table created by one statement is not visible to the next.
  EXPECT_FALSE(validate_query("CREATE TABLE x (a INT); SELECT * FROM x", schema).valid);
}

TEST(Validator, EachCallSeesTheSchemaItIsGiven) {
  SchemaDefinition schema = shop();
  const char* sql = "SELECT email FROM users";
  EXPECT_FALSE(validate_query(sql, schema).valid);
  // The object is edited in place, so its address is the same as in the call above. A result
  // remembered by address alone would still say that email is missing.
  schema.tables.at("users").columns.push_back(
      schema::ColumnDef{.name = "email", .type = "VARCHAR"});
  auto [ok, plan] = validate_query_with_plan(sql, schema);
  EXPECT_TRUE(ok.valid);
  // A fresh shop() has no email column, so this call must reject the query again. It also comes
  // between making the plan and reading it below, which makes those checks meaningful.
  EXPECT_FALSE(validate_query(sql, shop()).valid);
  // A plan keeps what it was planned against after the catalogs are rebuilt for another schema.
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(planner::format_plan(*plan), "Projection: users.email\n  TableScan: users\n");
  // inputs()[0] is the table scan under the projection. The added column was pushed last, so it
  // must be the last field of the scan's source.
  EXPECT_EQ(plan->inputs()[0]->source()->schema()->fields.back().name, "email");
}

// Every part of the description the catalogs are built from is seen when it alone changes between
// two calls on one thread.
TEST(Validator, CatalogsFollowEachPartOfTheDescription) {
  struct Case {
    const char* sql;
    // Edits a copy of the schema so that the row's SQL no longer resolves. Each edit touches one
    // part only: a column name, the default schema, the default database, a table's own schema or
    // database, or the set of tables.
    std::function<void(SchemaDefinition&)> change;
  };
  const Case cases[] = {
      {"SELECT name FROM users", [](auto& s) { s.tables.at("users").columns[1].name = "nom"; }},
      {"SELECT * FROM public.users", [](auto& s) { s.schema_name = "crm"; }},
      {"SELECT * FROM \"quenlith-core\".public.users", [](auto& s) { s.database = "shop"; }},
      {"SELECT * FROM archive.sales", [](auto& s) { s.tables.at("sales").schema = "old"; }},
      {"SELECT * FROM warehouse.public.ledger",
       [](auto& s) { s.tables.at("ledger").database = "lake"; }},
      {"SELECT * FROM users", [](auto& s) { s.tables.erase("users"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    SchemaDefinition changed = shop();
    c.change(changed);
    // The order valid, invalid, valid is the point of the test: the second call fails if the
    // change goes unnoticed, the third if the changed description lingers.
    EXPECT_TRUE(validate_query(c.sql, shop()).valid);
    EXPECT_FALSE(validate_query(c.sql, changed).valid);
    EXPECT_TRUE(validate_query(c.sql, shop()).valid);
  }

  // Types and nullability reach the plan.
  const SchemaDefinition original = shop();
  SchemaDefinition changed = shop();
  // INTEGER becomes Int32 in the plan and BIGINT Int64. The original leaves nullable unset, which
  // must come out as true, so both properties differ between the two schemas.
  changed.tables.at("users").columns[0].type = "BIGINT";
  changed.tables.at("users").columns[0].nullable = false;
  const SchemaDefinition* schemas[] = {&original, &changed};
  for (const SchemaDefinition* schema : schemas) {
    auto [result, plan] = validate_query_with_plan("SELECT id FROM users", *schema);
    ASSERT_NE(plan, nullptr);
    const planner::Field& id = plan->inputs()[0]->source()->schema()->fields[0];
    // Both pointers refer to the locals above, so comparing addresses tells which schema this
    // round uses.
    const bool is_changed = schema == &changed;
    EXPECT_EQ(id.data_type.id, is_changed ? planner::TypeId::Int64 : planner::TypeId::Int32);
    EXPECT_EQ(id.nullable, !is_changed);
  }
}

// Frozen descriptions are known by address, and mix with descriptions passed by reference.
TEST(Validator, FrozenDescriptionsAndCopiesTakeTurns) {
  const SchemaDefinition with_users = shop();
  SchemaDefinition without_users = shop();
  without_users.tables.erase("users");
  const FrozenSchema frozen_shop = std::make_shared<const SchemaDefinition>(shop());
  const FrozenSchema frozen_without = std::make_shared<const SchemaDefinition>(without_users);
  // Equal in content to frozen_shop but a separate object, so it has another address and must
  // still give the same verdict.
  const FrozenSchema other_frozen_shop = std::make_shared<const SchemaDefinition>(shop());
  // Exactly one of the two pointers is set in each step, and it selects the overload called below.
  // Steps alternate between schemas with and without users, so a verdict carried over from the
  // step before shows up as a mismatch.
  struct Step {
    const SchemaDefinition* by_reference;
    const FrozenSchema* frozen;
    bool valid;
  } steps[] = {
      {nullptr, &frozen_shop, true},    {nullptr, &frozen_without, false},
      {nullptr, &frozen_shop, true},    {&without_users, nullptr, false},
      {nullptr, &frozen_shop, true},    {nullptr, &other_frozen_shop, true},
      {&with_users, nullptr, true},     {nullptr, &frozen_without, false},
      {&without_users, nullptr, false}, {nullptr, &other_frozen_shop, true},
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const Step& step = steps[i];
    const ValidationResult result =
        step.frozen ? validate_query("SELECT id FROM users", *step.frozen)
                    : validate_query("SELECT id FROM users", *step.by_reference);
    EXPECT_EQ(result.valid, step.valid) << "step " << i;
  }
}

TEST(Validator, MessagesAreDeterministic) {
  const SchemaDefinition schema = shop();
  // Both joined tables supply candidates for the misspelt nme, so an unstable order of suggestions
  // would change the serialized text between runs.
  const char* sql = "SELECT nme FROM users JOIN orders ON users.id = orders.user_id";
  const std::string first = serialize_validation_result(validate_query(sql, schema)).dump();
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(serialize_validation_result(validate_query(sql, schema)).dump(), first);
}

TEST(Validator, JsonForm) {
  // The whole string is compared, so adding or renaming a field breaks this test. Keys appear in
  // alphabetical order because nlohmann::json keeps objects sorted by default.
  EXPECT_EQ(
      serialize_validation_result(validate_query("SELECT 1", shop())).dump(),
      R"({"errors":[],"metadata":{"complexity":"low","has_aggregation":false,"has_subquery":false,)"
      R"("join_count":0,"tables_referenced":[]},"valid":true,"warnings":[]})");
  const auto error =
      serialize_validation_result(validate_query("SELECT nme FROM users", shop()))["errors"][0];
  EXPECT_EQ(error["code"], "E002");
  EXPECT_TRUE(error["location"].is_null());
  // The column was written without a qualifier, so table is null, while the suggestion below names
  // the column with its table.
  EXPECT_EQ(error["kind"],
            (nlohmann::json{{"type", "ColumnNotFound"}, {"table", nullptr}, {"column", "nme"}}));
  EXPECT_EQ(error["suggestions"][0]["kind"],
            (nlohmann::json{{"type", "DidYouMean"}, {"name", "users.name"}}));
}

}  // namespace validator_test
}  // namespace quenlith
