// Helpers for the expression-parser tests: parse one expression statement and render a tree in
// a compact form that tables of cases can spell out, e.g. Add(a, 1) or Cast(x AS INT).
#pragma once

#include <pthread.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "ast/expression.h"
#include "ast/func1.h"
#include "ast/kind_ops.h"
#include "ast/names.h"
#include "ast/ops.h"
#include "parser/expressions.h"
#include "tessoran/dialect.h"

namespace tessoran::test {

inline void render(const ast::Expression& e, std::string& out);

inline void render_children(const ast::Expression& e, std::string& out) {
  struct Ctx {
    std::string* out;
    bool first = true;
  } ctx{&out};
  out += '(';
  if (e.raw() != nullptr) {
    ast::ops_of(e.kind()).each_child(
        const_cast<void*>(e.raw()),
        [](void* c, ast::Expression& child) {
          auto* ctx = static_cast<Ctx*>(c);
          if (!ctx->first) *ctx->out += ", ";
          ctx->first = false;
          render(child, *ctx->out);
        },
        &ctx);
  }
  out += ')';
}

inline std::string name_text(const ast::Identifier& id) {
  return id.quoted ? "\"" + id.name + "\"" : id.name;
}

inline void render(const ast::Expression& e, std::string& out) {
  using ast::Kind;
  if (!e) {
    out += "<empty>";
    return;
  }
  switch (e.kind()) {
    case Kind::Literal: {
      const auto& lit = e.get<Kind::Literal>();
      if (lit.kind == ast::LiteralKind::Number) {
        out += lit.text;
      } else {
        if (lit.kind != ast::LiteralKind::String) out += ast::ast_enum_name(lit.kind);
        out += "'" + lit.text + "'";
      }
      return;
    }
    case Kind::Null: out += "NULL"; return;
    case Kind::Boolean: out += e.get<Kind::Boolean>().value ? "TRUE" : "FALSE"; return;
    case Kind::Identifier:
      out += "Identifier(" + name_text(e.get<Kind::Identifier>()) + ")";
      return;
    case Kind::Column: {
      const auto& col = e.get<Kind::Column>();
      if (col.table) out += name_text(*col.table) + ".";
      out += name_text(col.name);
      if (col.join_mark) out += "(+)";
      return;
    }
    case Kind::Function: {
      const auto& f = e.get<Kind::Function>();
      out += "Function:" + f.name;
      if (f.no_parens) return;
      render_children(e, out);
      return;
    }
    case Kind::AggregateFunction: out += "Agg:" + e.get<Kind::AggregateFunction>().name; break;
    case Kind::Cast:
    case Kind::TryCast:
    case Kind::SafeCast: {
      const auto& c = e.as<ast::Cast>();
      out += std::string(ast::kind_name(e.kind())) + "(";
      render(c.this_, out);
      out += " AS " + data_type_to_text(c.to, "?") + ")";
      return;
    }
    case Kind::DataType:
      out += "DataType(" + data_type_to_text(e.get<Kind::DataType>(), "?") + ")";
      return;
    default: out += ast::kind_name(e.kind()); break;
  }
  render_children(e, out);
}

inline std::string render(const ast::Expression& e) {
  std::string out;
  render(e, out);
  return out;
}

// One row of a parse table: the text, its dialect (generic when absent) and the expected rendering.
struct ParseCase {
  const char* sql;
  std::optional<DialectType> dialect;
  const char* expected;
};

inline void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.sql; }

// The statements of `sql`, rendered and joined by "; ", or "error: <display text>".
inline std::string parse_rendered(std::string_view sql,
                                  std::optional<DialectType> dialect = std::nullopt) {
  auto statements = dialect ? parse_sql_in_dialect(sql, *dialect) : parse_sql_generic(sql);
  if (!statements) return "error: " + statements.error().to_string();
  std::string out;
  for (const ast::Expression& s : *statements) {
    if (!out.empty()) out += "; ";
    out += render(s);
  }
  return out;
}

// The single statement of `sql`; fails the calling test through the returned error text.
inline Result<ast::Expression> parse_single(std::string_view sql,
                                            std::optional<DialectType> dialect = std::nullopt) {
  auto statements = dialect ? parse_sql_in_dialect(sql, *dialect) : parse_sql_generic(sql);
  if (!statements) return std::unexpected(statements.error());
  if (statements->size() != 1) return std::unexpected(SqlError::internal("not one statement"));
  return std::move(statements->front());
}

// Runs `fn` on a thread with the given stack size and waits for it.
inline void run_with_stack(std::size_t bytes, const std::function<void()>& fn) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, bytes);
  pthread_t thread;
  auto body = [](void* arg) -> void* {
    (*static_cast<const std::function<void()>*>(arg))();
    return nullptr;
  };
  pthread_create(&thread, &attr, body, const_cast<std::function<void()>*>(&fn));
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

}  // namespace tessoran::test
