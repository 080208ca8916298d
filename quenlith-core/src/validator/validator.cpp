#include "quenlith/validator/validator.h"

#include <memory>
#include <optional>

#include "general_parser/parse.h"
#include "planner/binder.h"
#include "quenlith/tessoran/big_stack_thread.h"
#include "quenlith/validator/classify.h"
#include "quenlith/validator/schema_catalog.h"
#include "tessoran/big_stack.h"
#include "tessoran/stack_guard.h"

namespace quenlith {
namespace {

// The deepest parenthesis nesting the front end accepts.
constexpr std::size_t kRecursionLimit = 50;

// True when both descriptions give the same catalogs: the same default names, table keys and
// places, and columns of the same names, types and nullability.
bool same_catalogs(const SchemaDefinition& a, const SchemaDefinition& b) {
  if (a.database != b.database || a.schema_name != b.schema_name ||
      a.tables.size() != b.tables.size()) {
    return false;
  }
  for (auto i = a.tables.begin(), j = b.tables.begin(); i != a.tables.end(); ++i, ++j) {
    const TableDef& x = i->second;
    const TableDef& y = j->second;
    if (i->first != j->first || x.database != y.database || x.schema != y.schema ||
        x.columns.size() != y.columns.size()) {
      return false;
    }
    for (std::size_t c = 0; c < x.columns.size(); ++c) {
      const schema::ColumnDef& u = x.columns[c];
      const schema::ColumnDef& v = y.columns[c];
      if (u.name != v.name || u.type != v.type || u.nullable != v.nullable) return false;
    }
  }
  return true;
}

// The planning context of the description last validated against on this thread. Callers usually
// validate many queries against one schema; comparing the parts the catalogs are built from is
// far cheaper than rebuilding them. Planning only reads the context, and the providers are
// immutable, so plans that still hold them stay sound after a rebuild. A description shared as
// immutable (`frozen`) is known by its address: while it is held here, no other description can
// take that address, so it is not compared again.
const planner::PlanningContext& context_for(const SchemaDefinition& schema,
                                            const FrozenSchema* frozen) {
  struct Built {
    FrozenSchema frozen;                   // the description, when it came frozen
    std::optional<SchemaDefinition> copy;  // else a copy of it
    planner::PlanningContext context;
    const SchemaDefinition& schema() const { return frozen ? *frozen : *copy; }
  };
  thread_local std::optional<Built> last;
  if (last && frozen != nullptr && last->frozen == *frozen) return last->context;
  if (!last || !same_catalogs(last->schema(), schema)) {
    last.reset();
    planner::PlannerConfig config = set_default_catalog_and_schema({}, default_catalog_name(schema),
                                                                   default_schema_name(schema));
    config.information_schema = false;
    last.emplace(Built{frozen != nullptr ? *frozen : nullptr,
                       frozen != nullptr ? std::nullopt : std::optional(schema),
                       planner::PlanningContext(std::move(config))});
    register_schema_catalog(last->context, build_schema_catalogs(schema));
  } else if (frozen != nullptr) {
    last->frozen = *frozen;
    last->copy.reset();
  }
  return last->context;
}

// Parses and plans on this thread. A `tentative` run gives nothing at its first failure: a stack
// guard may have stopped it, and a thread with more stack could get further.
std::optional<std::pair<ValidationResult, planner::PlanRef>> validate_on_this_thread(
    std::string_view sql, const SchemaDefinition& schema, const FrozenSchema* frozen,
    bool tentative) {
  using Outcome = std::pair<ValidationResult, planner::PlanRef>;
  const planner::PlanningContext& context = context_for(schema, frozen);

  auto statements = general_parser::parse_statements(
      sql, general_parser::ParseOptions{.dialect = tessoran::DialectType::Generic,
                                        .max_nesting = kRecursionLimit});
  if (!statements && tentative) return std::nullopt;
  if (!statements)
    return Outcome{syntax_error_result("Syntax error: " + statements.error(), std::nullopt),
                   nullptr};
  if (statements->empty())
    return Outcome{syntax_error_result("Empty SQL statement", std::nullopt), nullptr};

  ValidationResult result;
  planner::PlanRef first_plan;
  for (const auto& statement : *statements) {
    auto plan = planner::plan_statement(context, statement);
    if (!plan) {
      if (tentative) return std::nullopt;
      for (ValidationError& e : classify_planning_error(plan.error().display(), schema)) {
        result.errors.push_back(std::move(e));
      }
      continue;
    }
    if (!first_plan) first_plan = std::move(*plan);
  }
  result.valid = result.errors.empty();
  if (!result.valid) first_plan = nullptr;
  return Outcome{std::move(result), std::move(first_plan)};
}

// The stack a tentative validation needs above the guards' floor on the calling thread: a fixed
// part, and a part per byte of text, generous enough that a text this stack cannot take makes a
// stage stop with an error rather than anything else.
constexpr std::size_t kRoomToTryHere = std::size_t{2} << 20;
constexpr std::size_t kRoomPerByte = 2048 * tessoran::kSanitizerFrameScale;

// True when the caller's own stack has room for a tentative validation of `text_bytes`.
bool room_to_try_here(std::size_t text_bytes) {
  return quenlith::caller_stack_has_room(kRoomToTryHere + text_bytes * kRoomPerByte);
}

}  // namespace

ValidationResult syntax_error_result(std::string message, std::optional<ErrorLocation> location) {
  ValidationResult result;
  result.valid = false;
  result.errors.push_back(ValidationError{.code = ValidationErrorCode::E000,
                                          .kind = {ValidationErrorKind::SyntaxError{}},
                                          .message = std::move(message),
                                          .location = location});
  return result;
}

planner::PlannerConfig set_default_catalog_and_schema(planner::PlannerConfig config,
                                                      std::string_view catalog,
                                                      std::string_view schema) {
  config.default_catalog = std::string(catalog);
  config.default_schema = std::string(schema);
  return config;
}

namespace {

// Parsing and binding recurse once per nesting level: both run where the stack guards have room
// for any input the front end accepts, a big-stack thread. When only the verdict is wanted, a
// caller with room on a stack of its own first tries there, which spares the hand-over to its
// big-stack helper (on a loaded machine, waking that thread can cost more than a short
// validation): every stage stops with an error before its stack runs out, and only a text that
// plans without any error is answered from there; any other goes to the big stack as before. A
// plan the caller does not want is dropped by the thread that allocated it.
std::pair<ValidationResult, planner::PlanRef> run_validation(std::string_view sql,
                                                             const SchemaDefinition& schema,
                                                             bool keep_plan,
                                                             const FrozenSchema* frozen = nullptr) {
  if (!keep_plan && !tessoran::on_big_stack_thread() && room_to_try_here(sql.size())) {
    try {
      if (auto valid = validate_on_this_thread(sql, schema, frozen, /*tentative=*/true)) {
        valid->second = nullptr;
        return std::move(*valid);
      }
    } catch (...) {
      // Reported by the run below, which meets the same failure.
    }
  }
  std::pair<ValidationResult, planner::PlanRef> out;
  auto ran = general_parser::run_on_big_stack("validate", [&] {
    out = *validate_on_this_thread(sql, schema, frozen, /*tentative=*/false);
    if (!keep_plan) out.second = nullptr;
  });
  if (!ran) {
    ValidationResult failed;
    failed.valid = false;
    failed.errors.push_back(ValidationError{.code = ValidationErrorCode::E099,
                                            .kind = {ValidationErrorKind::Other{ran.error()}},
                                            .message = ran.error()});
    return {std::move(failed), nullptr};
  }
  return out;
}

}  // namespace

std::pair<ValidationResult, planner::PlanRef> validate_query_with_plan(
    std::string_view sql, const SchemaDefinition& schema) {
  return run_validation(sql, schema, true);
}

ValidationResult validate_query(std::string_view sql, const SchemaDefinition& schema) {
  return run_validation(sql, schema, false).first;
}

ValidationResult validate_query(std::string_view sql, const FrozenSchema& schema) {
  return run_validation(sql, *schema, false, &schema).first;
}

std::pair<ValidationResult, planner::PlanRef> validate_query_with_plan_here(
    std::string_view sql, const SchemaDefinition& schema) {
  return *validate_on_this_thread(sql, schema, nullptr, /*tentative=*/false);
}

}  // namespace quenlith
