// Generator state, output primitives and the small shared helpers.
#include "generator/generator.h"

#include <charconv>
#include <limits>

#include "ast/ops.h"
#include "generator/text_case.h"
#include "tessoran/big_stack.h"
#include "tessoran/tokenizer.h"
#include "tokens/unicode.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;

namespace {
constexpr std::size_t kInitialOutputBytes = 256;
}  // namespace

Status Generator::generate_expression(const Expression& e) {
  if (stack_guard_.exceeded(nesting_)) {
    return std::unexpected(SqlError::generate("Nesting too deep to write"));
  }
  ++nesting_;
  Status status = dispatch_expression(e);
  --nesting_;
  return status;
}

Result<std::string> Generator::render(const GeneratorConfig& cfg, const Expression& root) {
  Generator gen(cfg);
  gen.statement = &root;
  // Room for a short statement up front: growing from empty reallocated several times each call.
  gen.output.reserve(kInitialOutputBytes);
  if (Status s = gen.generate_expression(root); !s) return std::unexpected(std::move(s).error());
  return std::move(gen.output);
}

void Generator::write_keyword(std::string_view text) {
  if (config.uppercase_keywords)
    output.append(text);
  else
    gen::append_lower(output, text);
}

void Generator::write_indent() {
  for (std::uint32_t i = 0; i < indent_level; ++i) output.append(config.indent);
}

void Generator::write_function_name(std::string_view name) {
  switch (config.function_name_case) {
    case FunctionNameCase::Upper: gen::append_upper(output, name); break;
    case FunctionNameCase::Lower: gen::append_lower(output, name); break;
    case FunctionNameCase::AsIs: output.append(name); break;
  }
}

void Generator::write_clause_break() {
  if (config.pretty) {
    write_newline();
    write_indent();
  } else {
    write_space();
  }
}

Status Generator::generate_list(std::span<const Expression> items, std::string_view sep) {
  prefetch_nodes(items);
  bool first = true;
  for (const Expression& e : items) {
    if (!first) write(sep);
    first = false;
    TESSORAN_GEN_TRY(generate_expression(e));
  }
  return {};
}

Status Generator::write_keyword_clause(std::string_view keyword, const Expression& e) {
  write_space();
  write_keyword(keyword);
  write_space();
  return generate_expression(e);
}

Status Generator::generate_limit_value(const Expression& e) {
  if (config.fold_limit_constants) {
    if (std::optional<std::int64_t> v = eval_integer_constant(e)) {
      char buf[24];
      auto [end, ec] = std::to_chars(buf, buf + sizeof buf, *v);
      write(std::string_view(buf, static_cast<size_t>(end - buf)));
      return {};
    }
  }
  return generate_expression(e);
}

namespace {

std::optional<std::int64_t> parse_int64(std::string_view text) {
  if (text.empty()) return std::nullopt;
  size_t i = 0;
  bool negative = false;
  if (text[0] == '+' || text[0] == '-') {
    negative = text[0] == '-';
    i = 1;
  }
  if (i == text.size()) return std::nullopt;
  // Accumulate as a negative value so that the minimum fits.
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    const int digit = c - '0';
    if (value < (std::numeric_limits<std::int64_t>::min() + digit) / 10) return std::nullopt;
    value = value * 10 - digit;
  }
  if (!negative) {
    if (value == std::numeric_limits<std::int64_t>::min()) return std::nullopt;
    value = -value;
  }
  return value;
}

const ast::Literal* number_literal(const Expression& e) {
  const auto* lit = e.try_get<Kind::Literal>();
  return lit && lit->kind == ast::LiteralKind::Number ? lit : nullptr;
}

}  // namespace

bool is_integer_number_literal(const Expression& e) {
  const ast::Literal* lit = number_literal(e);
  return lit && parse_int64(lit->text).has_value();
}

std::optional<std::string> reject_array_agg_name(const ast::Optional<std::string>& name) {
  if (!name || gen::iequals(*name, "ARRAY_AGG")) return std::nullopt;
  return *name;
}

std::optional<std::int64_t> eval_integer_constant(const Expression& e) {
  if (const ast::Literal* lit = number_literal(e)) return parse_int64(lit->text);
  if (const auto* p = e.try_get<Kind::Paren>()) return eval_integer_constant(p->this_);
  const Kind k = e.kind();
  if (k != Kind::Add && k != Kind::Sub && k != Kind::Mul && k != Kind::Div) return std::nullopt;
  const auto& op = e.as<ast::BinaryOp>();
  const auto l = eval_integer_constant(op.left);
  if (!l) return std::nullopt;
  const auto r = eval_integer_constant(op.right);
  if (!r) return std::nullopt;
  const auto ul = static_cast<std::uint64_t>(*l), ur = static_cast<std::uint64_t>(*r);
  switch (k) {
    case Kind::Add: return static_cast<std::int64_t>(ul + ur);
    case Kind::Sub: return static_cast<std::int64_t>(ul - ur);
    case Kind::Mul: return static_cast<std::int64_t>(ul * ur);
    default:
      if (*r == 0) return std::nullopt;
      // The one overflowing quotient wraps like the other operators.
      if (*r == -1) return static_cast<std::int64_t>(0 - ul);
      return *l / *r;
  }
}

// ---- string literals and comments ----------------------------------------------------------

namespace {

enum class Escapes : std::uint8_t {
  Standard,
  Postgres,
  Redshift,
  MySql,
  Hive,
  BigQuery,
  Snowflake,
  Athena
};

Escapes escapes_for(const Generator& g) {
  if (!g.config.dialect) return Escapes::Standard;
  switch (*g.config.dialect) {
    case DialectType::Postgres: return Escapes::Postgres;
    case DialectType::Redshift: return Escapes::Redshift;
    case DialectType::MySql:
    case DialectType::SingleStore:
    case DialectType::TiDb:
    case DialectType::ClickHouse: return Escapes::MySql;
    case DialectType::Hive:
    case DialectType::Spark:
    case DialectType::Databricks: return Escapes::Hive;
    case DialectType::Athena: return g.hive_ddl_mode ? Escapes::Hive : Escapes::Athena;
    case DialectType::BigQuery: return Escapes::BigQuery;
    case DialectType::Snowflake: return Escapes::Snowflake;
    default: return Escapes::Standard;
  }
}

// The escape of one byte, or empty when it is copied. Multi-byte characters never need one.
std::string_view escape_of(Escapes mode, char c) {
  switch (mode) {
    case Escapes::Standard:
    case Escapes::Postgres: return c == '\'' ? "''" : "";
    // Athena reads backslash escapes in queries too (see write_string_literal).
    case Escapes::Athena: return c == '\'' ? "''" : c == '\\' ? "\\\\" : "";
    // A backslash escapes the next character when read back, so it is doubled as well.
    case Escapes::Redshift: return c == '\'' ? "\\'" : c == '\\' ? "\\\\" : "";
    case Escapes::MySql:
    case Escapes::Hive:
      switch (c) {
        case '\0': return "\\0";
        case '\t': return "\\t";
        case '\n': return "\\n";
        case '\r': return "\\r";
        case '\'': return mode == Escapes::MySql ? "''" : "\\'";
        case '\\': return "\\\\";
        default: return "";
      }
    case Escapes::BigQuery:
      switch (c) {
        case '\0': return "\\0";
        case '\a': return "\\a";
        case '\b': return "\\b";
        case '\t': return "\\t";
        case '\n': return "\\n";
        case '\v': return "\\v";
        case '\f': return "\\f";
        case '\r': return "\\r";
        case '\'': return "\\'";
        case '\\': return "\\\\";
        default: return "";
      }
    case Escapes::Snowflake:
      switch (c) {
        case '\t': return "\\t";
        case '\n': return "\\n";
        case '\r': return "\\r";
        case '\'': return "\\'";
        case '\\': return "\\\\";
        default: return "";
      }
  }
  return "";
}

}  // namespace

void Generator::write_string_literal(std::string_view text) {
  const Escapes mode = escapes_for(*this);
  output.reserve(output.size() + text.size() + 2);
  write('\'');
  size_t run = 0;  // start of the pending unescaped run
  for (size_t i = 0; i < text.size(); ++i) {
    std::string_view esc = escape_of(mode, text[i]);
    // Athena's queries keep a backslash that escapes nothing (`'\d+'`): only one that would be
    // read as an escape, or would escape the closing quote, is doubled.
    if (mode == Escapes::Athena && text[i] == '\\' && i + 1 < text.size() &&
        !backslash_escape(static_cast<unsigned char>(text[i + 1])))
      continue;
    if (esc.empty()) continue;
    output.append(text.substr(run, i - run));
    output.append(esc);
    run = i + 1;
  }
  output.append(text.substr(run));
  write('\'');
}

void Generator::write_comment(std::string_view text) {
  write(block_comment(text, config.nested_comments));
}

std::string block_comment(std::string_view text, bool nested_comments) {
  if (text.size() >= 4 && text.starts_with("/*") && text.ends_with("*/"))
    text = text.substr(2, text.size() - 4);
  else if (text.starts_with("--"))
    text = text.substr(2);
  // Trim Unicode white space at both ends.
  const unicode::Decoded chars = unicode::decode(text);
  size_t begin = 0, end = chars.chars.size();
  while (begin < end && unicode::is_whitespace(chars.chars[begin])) ++begin;
  while (end > begin && unicode::is_whitespace(chars.chars[end - 1])) --end;
  // A "*/" inside the text (from a line comment) would close the block early and let the rest
  // be read as SQL; a "/*" would open a nested comment where comments nest, so that the block
  // never closes. A blank goes between the two characters of each.
  std::string body;
  for (size_t i = begin; i < end; ++i) {
    const char32_t c = chars.chars[i];
    unicode::append_utf8(body, c);
    const char32_t next = i + 1 < end ? chars.chars[i + 1] : U'\0';
    if ((c == U'*' && next == U'/') || (nested_comments && c == U'/' && next == U'*')) body += ' ';
  }
  return "/* " + body + " */";
}

}  // namespace tessoran
