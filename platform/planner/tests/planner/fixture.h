#pragma once
// A small shop schema registered as a planning context, and helpers that parse, plan and print
// one statement.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "general_parser/parse.h"
#include "planner/binder.h"
#include "planner/plan.h"
#include "quenlith/schema/loader.h"
#include "quenlith/validator/schema_catalog.h"

namespace planner::testing {

// users and orders in the default catalog and schema, a mixed-case table, a table in a second
// schema and one in a second catalog.
inline const quenlith::SchemaDefinition& shop() {
  static const quenlith::SchemaDefinition schema = [] {
    auto loaded = quenlith::load_schema_yaml(R"yaml(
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
      - { name: total, type: BIGINT }
  ledger:
    database: Warehouse
    columns:
      - { name: entry, type: INTEGER }
)yaml");
    EXPECT_TRUE(loaded.has_value());
    return loaded ? *loaded : quenlith::SchemaDefinition{};
  }();
  return schema;
}

inline PlanningContext shop_context() {
  PlannerConfig config{.default_catalog = quenlith::default_catalog_name(shop()),
                       .default_schema = quenlith::default_schema_name(shop()),
                       .information_schema = false};
  PlanningContext context(std::move(config));
  quenlith::register_schema_catalog(context, shop());
  return context;
}

// The plan of the text's only statement, or the planner's error display text.
inline PlanResult<PlanRef> plan_sql(std::string_view sql) {
  static const PlanningContext context = shop_context();
  auto statements = general_parser::parse_statements(sql, general_parser::ParseOptions{});
  if (!statements) return fail(PlanError::internal("parse failed: " + statements.error()));
  if (statements->size() != 1) return fail(PlanError::internal("expected one statement"));
  return plan_statement(context, statements->front());
}

// The printed plan, or "error: " and the display text.
inline std::string plan_text(std::string_view sql) {
  auto plan = plan_sql(sql);
  return plan ? format_plan(**plan) : "error: " + plan.error().display();
}

}  // namespace planner::testing
