// Table options that follow the column list of CREATE TABLE: WITH pairs, MySQL options, the
// Hive and Spark storage clauses with ROW FORMAT, the Doris/StarRocks key and distribution
// clauses, SYSTEM_VERSIONING, distribution and sort attributes, and the clauses kept as text.
#include <string>
#include <utility>
#include <vector>

#include "ast/clauses.h"
#include "ast/coldef.h"
#include "ast/dml.h"
#include "ast/func2_a.h"
#include "ast/props.h"
#include "ast/query.h"
#include "parser/build.h"
#include "parser/ddl_readers.h"
#include "parser/expressions.h"
#include "parser/query.h"
#include "parser/text_case.h"
#include "parser/token_text.h"
#include "parser/try.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using T = TokenType;
using D = DialectType;
using Pairs = std::vector<std::pair<std::string, std::string>>;

namespace {

// Fills the operand of a clause whose word was read but whose string or expression was not, so
// LOCATION without a path still yields a LocationProperty instead of an error.
Expression null_node() { return Expression::make<Kind::Null>(ast::Null{}); }
// Puts the quotes back around the text a string token holds and changes nothing between them.
// Option values kept as text need this, or 'ORC' and ORC would read the same.
std::string quoted_string(const Token& t) { return "'" + t.text + "'"; }
bool is_name_token(const Parser& p) { return p.is_identifier_token(); }

Expression eq(Expression left, Expression right) {
  return build::binary(Kind::Eq, std::move(left), std::move(right));
}

}  // namespace

// The key of a key-value list: one string (never joined with a string after it), or a dotted
// name whose parts may be keywords (delta.appendOnly, spark.sql.shuffle.partitions), read as a
// column reference; any other key is a primary.
Result<Expression> parse_property_key(Parser& p) {
  if (p.check(T::String)) return build::string_literal(p.advance().text);
  if (!p.is_identifier_token() && !p.check_keyword()) return p.parse_primary();
  // Takes the current token whatever its kind, so callers must first check that it can be a name.
  // Only a quoted token marks its part as quoted, which lets a quoted and a plain part stand in
  // one dotted key.
  auto part = [&p] {
    const Token& token = p.advance();
    return build::identifier(token.text, token.token_type == T::QuotedIdentifier);
  };
  // Looks one token past the dot before anything is consumed: a dot is taken only when a name or
  // keyword follows it, and otherwise stays for the caller.
  auto at_next_part = [&p] {
    const Token* next = p.peek_at(1);
    return p.check(T::Dot) && next != nullptr &&
           (next->token_type == T::Identifier || next->token_type == T::QuotedIdentifier ||
            next->token_type == T::Var || is_keyword(next->token_type));
  };
  ast::Identifier first = part();
  if (!at_next_part()) return build::column(std::move(first));
  p.advance();
  // The first two parts make a qualified column, and each further part wraps what was built so
  // far. For spark.sql.shuffle.partitions that is column sql qualified by spark, then a Dot for
  // shuffle, then a Dot for partitions.
  Expression key = build::column(part(), std::move(first));
  while (at_next_part()) {
    p.advance();
    key = Expression::make<Kind::Dot>(ast::DotAccess{.this_ = std::move(key), .field = part()});
  }
  return key;
}

// ( key [[=] value], ... ): a key alone, or an `Eq` of key and value; the equals sign may be
// left out before a value, as Spark allows. Empty lists and a trailing comma pass.
Result<std::vector<Expression>> parse_key_value_primaries(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(T::LParen));
  std::vector<Expression> items;
  while (!p.check(T::RParen)) {
    TESSORAN_TRY(Expression key, parse_property_key(p));
    bool equals = p.match_token(T::Eq);
    // Without an equals sign, a value is read only if something other than a comma, the closing
    // parenthesis or the end follows. So ('a' 'b', c) gives an Eq of 'a' and 'b' and then c alone,
    // while a written equals sign makes the value compulsory.
    if (equals || (!p.check(T::Comma) && !p.check(T::RParen) && !p.at_end())) {
      // A value with a leading minus goes to the unary reader, so that k = -1 is read with its
      // sign.
      TESSORAN_TRY(Expression value, p.check(T::Dash) ? p.parse_unary() : p.parse_primary());
      items.push_back(eq(std::move(key), std::move(value)));
    } else {
      items.push_back(std::move(key));
    }
    if (!p.match_token(T::Comma)) break;
  }
  TESSORAN_TRY_VOID(p.expect(T::RParen));
  return items;
}

namespace {

// Reads [WITH] SERDEPROPERTIES [( ... )]. WITH is consumed on trial: if SERDEPROPERTIES does not
// follow, the position goes back, because that WITH may open some other clause. The with_ field
// records whether the word was written, and a missing list leaves the expressions empty.
Result<OptExpr> parse_serde_properties(Parser& p) {
  std::size_t saved = p.current;
  bool with = p.match_token(T::With);
  if (!p.match_token(T::SerdeProperties)) {
    p.current = saved;
    return OptExpr();
  }
  ast::SerdeProperties serde;
  if (with) serde.with_ = build::boolean(true);
  if (p.check(T::LParen)) {
    TESSORAN_TRY(serde.expressions, parse_key_value_primaries(p));
  }
  return OptExpr(Expression::make<Kind::SerdeProperties>(std::move(serde)));
}

Result<Expression> parse_wrapped_expressions_tuple(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(T::LParen));
  TESSORAN_TRY(std::vector<Expression> items, p.parse_expression_list());
  TESSORAN_TRY_VOID(p.expect(T::RParen));
  return Expression::make<Kind::Tuple>(ast::Tuple{.expressions = std::move(items)});
}

// Compared with upper-cased token text, so new entries must be in capitals. A type missing here
// makes its partition column go to the expression reader instead of becoming a column definition.
constexpr std::string_view kPartitionTypeWords[] = {
    "INT",     "MAP",     "CHAR",    "DATE",     "FLOAT",    "ARRAY",    "BIGINT",
    "DOUBLE",  "STRING",  "BINARY",  "STRUCT",   "INTEGER",  "TINYINT",  "DECIMAL",
    "NUMERIC", "VARCHAR", "BOOLEAN", "SMALLINT", "DATETIME", "TIMESTAMP"};

// Serves for both the column name and the type word, since either may arrive as a plain name or as
// a type token. A quoted identifier is not among them, so a quoted name is not taken for a typed
// column.
bool is_partition_name_kind(TokenType t) {
  switch (t) {
    case T::Identifier:
    case T::Var:
    case T::Boolean:
    case T::TinyInt:
    case T::SmallInt:
    case T::Int:
    case T::BigInt:
    case T::Float:
    case T::Double:
    case T::Timestamp:
    case T::Date: return true;
    default: return false;
  }
}

// Tells Hive's PARTITIONED BY (dt DATE) from a list of plain columns or calls by looking at two
// adjacent tokens without consuming them. In (dt, region) a comma follows dt and in years(ts) a
// parenthesis follows, so both are left to the expression reader.
bool at_typed_partition_column(const Parser& p) {
  const Token* next = p.peek_at(1);
  if (p.at_end() || next == nullptr) return false;
  if (!is_partition_name_kind(p.peek().token_type) || !is_partition_name_kind(next->token_type))
    return false;
  std::string word = upper_text(next->text);
  for (std::string_view type : kPartitionTypeWords)
    if (word == type) return true;
  return false;
}

// Reads what follows PARTITIONED, which the caller has consumed. Items of the three forms may be
// mixed in one list, and the result holds a Tuple even for a single item or an empty list.
Result<Expression> parse_partitioned_by(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(T::By));
  TESSORAN_TRY_VOID(p.expect(T::LParen));
  std::vector<Expression> items;
  while (!p.check(T::RParen) && !p.at_end()) {
    // This word commits the item to a call, so a parenthesis must follow. The name keeps its
    // written case: bucket(16, id) becomes a function named bucket with the arguments 16 and id.
    if (p.check_identifier_text("BUCKET") || p.check_identifier_text("TRUNCATE")) {
      std::string name = p.advance().text;
      TESSORAN_TRY_VOID(p.expect(T::LParen));
      TESSORAN_TRY(std::vector<Expression> args, p.parse_expression_list());
      TESSORAN_TRY_VOID(p.expect(T::RParen));
      items.push_back(build::function(std::move(name), std::move(args)));
    } else if (at_typed_partition_column(p)) {
      ast::ColumnDef column{.name = build::identifier(p.advance().text)};
      TESSORAN_TRY(column.data_type, p.parse_column_data_type());
      items.push_back(Expression::make<Kind::ColumnDef>(std::move(column)));
    } else {
      TESSORAN_TRY(Expression item, p.parse_expression());
      items.push_back(std::move(item));
    }
    if (!p.match_token(T::Comma)) break;
  }
  TESSORAN_TRY_VOID(p.expect(T::RParen));
  return Expression::make<Kind::PartitionedByProperty>(ast::PartitionedByProperty{
      .this_ = Expression::make<Kind::Tuple>(ast::Tuple{.expressions = std::move(items)})});
}

// Reads what follows CLUSTERED, as in BY (id) SORTED BY (ts) INTO 8 BUCKETS. SORTED BY and INTO
// may each be left out, but SORTED BY is looked for first, so it has to come before INTO. Once
// INTO is read, the word BUCKETS is required.
Result<Expression> parse_clustered_by(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(T::By));
  TESSORAN_TRY_VOID(p.expect(T::LParen));
  ast::ClusteredByProperty clustered;
  TESSORAN_TRY(clustered.expressions, p.parse_expression_list());
  TESSORAN_TRY_VOID(p.expect(T::RParen));
  if (p.match_identifier("SORTED")) {
    TESSORAN_TRY_VOID(p.expect(T::By));
    TESSORAN_TRY(clustered.sorted_by, parse_wrapped_expressions_tuple(p));
  }
  if (p.match_token(T::Into)) {
    TESSORAN_TRY(clustered.buckets, p.parse_expression());
    if (!p.match_identifier("BUCKETS"))
      return std::unexpected(SqlError::parse("Expected BUCKETS after INTO <n>"));
  }
  return Expression::make<Kind::ClusteredByProperty>(std::move(clustered));
}

// STORED AS and USING share this node, and the flag is what tells them apart later: it is set for
// STORED AS and left empty for USING.
Expression file_format(Expression format, bool hive) {
  ast::FileFormatProperty property{.this_ = std::move(format)};
  if (hive) property.hive_format = build::boolean(true);
  return Expression::make<Kind::FileFormatProperty>(std::move(property));
}

// One storage clause; false when none starts here.
Result<bool> parse_hive_clause(Parser& p, std::vector<Expression>& out) {
  if (p.match_token(T::Row)) {
    if (p.match_token(T::Format)) {
      TESSORAN_TRY(Expression format, parse_row_format(p));
      out.push_back(std::move(format));
    }
    return true;
  }
  if (p.match_identifier("STORED")) {
    if (p.match_token(T::As)) {
      if (p.check(T::String)) {
        out.push_back(file_format(build::string_literal(p.advance().text), true));
      } else if (is_name_token(p)) {
        out.push_back(file_format(build::identifier_expr(p.advance().text), true));
      } else if (p.match_token(T::InputFormat)) {
        // INPUTFORMAT 'a' OUTPUTFORMAT 'b' names two classes, which go together into one file
        // format node. If OUTPUTFORMAT is not written, its field stays empty.
        ast::InputOutputFormat formats{.input_format = p.parse_string_literal()};
        if (p.match_identifier("OUTPUTFORMAT")) formats.output_format = p.parse_string_literal();
        out.push_back(
            file_format(Expression::make<Kind::InputOutputFormat>(std::move(formats)), true));
      } else if (!p.at_end() && p.check_safe_keyword()) {
        // The general keyword test comes last, after INPUTFORMAT has had its turn, so that word
        // opens the form with two class names and is not stored as the name of a format.
        out.push_back(file_format(build::identifier_expr(p.advance().text), true));
      } else {
        return false;
      }
      return true;
    }
    if (p.match_token(T::By)) {
      OptExpr handler = p.parse_string_literal();
      out.push_back(Expression::make<Kind::StorageHandlerProperty>(
          ast::StorageHandlerProperty{.this_ = handler ? handler.take() : null_node()}));
      return true;
    }
    return true;
  }
  if (p.match_token(T::Using)) {
    if (p.check(T::String)) {
      out.push_back(file_format(build::string_literal(p.advance().text), false));
    } else if (is_name_token(p) || (!p.at_end() && p.check_safe_keyword())) {
      out.push_back(file_format(build::identifier_expr(p.advance().text), false));
    } else {
      return false;
    }
    return true;
  }
  if (p.match_identifier("LOCATION")) {
    OptExpr path = p.parse_string_literal();
    out.push_back(Expression::make<Kind::LocationProperty>(
        ast::LocationProperty{.this_ = path ? path.take() : null_node()}));
    return true;
  }
  if (p.match_identifier("TBLPROPERTIES")) {
    TESSORAN_TRY(std::vector<Expression> items, parse_key_value_primaries(p));
    // TBLPROPERTIES and Spark's OPTIONS both become Properties nodes. This one leaves
    // data_source_options at its default, and the OPTIONS branch below sets it, which is how the
    // two lists are told apart.
    out.push_back(
        Expression::make<Kind::Properties>(ast::Properties{.expressions = std::move(items)}));
    return true;
  }
  // Spark's data-source options (also in Hive-dialect scripts run by Spark); elsewhere OPTIONS
  // is the table's own option list, read later.
  if (p.is_dialect_any({D::Hive, D::Spark, D::Databricks}) && p.check_identifier_text("OPTIONS") &&
      p.check_next(T::LParen)) {
    p.advance();
    TESSORAN_TRY(std::vector<Expression> items, parse_key_value_primaries(p));
    out.push_back(Expression::make<Kind::Properties>(
        ast::Properties{.expressions = std::move(items), .data_source_options = true}));
    return true;
  }
  // A table comment among Spark's clauses (USING delta COMMENT 'x' TBLPROPERTIES ...).
  if (p.check(T::Comment) && p.check_next(T::String)) {
    // Both tokens were checked before this step, so a COMMENT without a string after it is left
    // unread for another reader.
    p.advance();
    out.push_back(Expression::make<Kind::SchemaCommentProperty>(
        ast::SchemaCommentProperty{.this_ = build::string_literal(p.advance().text)}));
    return true;
  }
  if (p.match_identifier("DISTRIBUTED")) {
    // The helper gives nothing unless BY HASH or BY RANDOM follows, and a node is added only when
    // one was read.
    TESSORAN_TRY(OptExpr distributed, parse_distributed_by(p));
    if (distributed) {
      out.push_back(distributed.take());
      return true;
    }
  }
  if (p.match_identifier("CLUSTERED")) {
    TESSORAN_TRY(Expression clustered, parse_clustered_by(p));
    out.push_back(std::move(clustered));
    return true;
  }
  if (p.match_identifier("PARTITIONED")) {
    TESSORAN_TRY(Expression partitioned, parse_partitioned_by(p));
    out.push_back(std::move(partitioned));
    return true;
  }
  return false;
}

// The value of a WITH option pair as text.
Result<std::string> parse_option_value_text(Parser& p) {
  if (p.check(T::String)) return quoted_string(p.advance());
  // Rebuilds a parenthesised value from its tokens, with nested parentheses counted by depth. The
  // loop stops in front of the parenthesis that closes the value, so the expect after it both
  // consumes that token and reports input that ended too early.
  if (p.match_token(T::LParen)) {
    std::string text = "(";
    int depth = 1;
    TokenType previous = T::LParen;
    while (!p.at_end()) {
      if (p.check(T::RParen) && depth == 1) break;
      const Token& t = p.advance();
      if (t.token_type == T::LParen) ++depth;
      if (t.token_type == T::RParen) --depth;
      bool punctuation =
          t.token_type == T::Comma || t.token_type == T::LParen || t.token_type == T::RParen;
      bool after_paren = previous == T::LParen || previous == T::RParen;
      // A space goes before a token unless it is a comma or parenthesis or comes right after a
      // parenthesis. Tokens a INT , b thus give (a INT, b): none before a, one before INT, none
      // before the comma, one before b.
      if (!punctuation && !after_paren) text += ' ';
      text += t.token_type == T::String ? quoted_string(t) : t.text;
      previous = t.token_type;
    }
    TESSORAN_TRY_VOID(p.expect(T::RParen));
    return text + ")";
  }
  // The bracket is checked along with the word, so an option value that is merely called array is
  // read as a plain word at the end of the function.
  if (p.check_identifier_text("ARRAY") && p.check_next(T::LBracket)) {
    std::string text = p.advance().text + "[";
    p.advance();
    // Appends one name or requoted string and reports whether there was one. Since the first
    // element may be missing, ARRAY[] passes, and ARRAY['a','b'] comes out as ARRAY['a', 'b']
    // whatever blanks the source had.
    auto element = [&p, &text] {
      if (p.is_identifier_token()) {
        text += p.advance().text;
        return true;
      }
      if (p.check(T::String)) {
        text += quoted_string(p.advance());
        return true;
      }
      return false;
    };
    if (element()) {
      while (p.match_token(T::Comma)) {
        text += ", ";
        if (!element()) break;
      }
    }
    TESSORAN_TRY_VOID(p.expect(T::RBracket));
    return text + "]";
  }
  if (p.check(T::Number)) return p.advance().text;
  // What is left must be a bare word, kept without quotes; anything else is an error, so each
  // option has a value.
  return p.expect_identifier_or_keyword();
}

// Declared ahead because the reader used after a column list hands DISTSTYLE and BACKUP over to
// the strict reader defined below it.
Result<bool> parse_distribution_attribute(Parser& p, std::vector<Expression>& out);

// After a column list: DISTKEY (name), [COMPOUND] SORTKEY name | (names), read leniently (a
// missing closing parenthesis is accepted, a parenthesis without a name gives nothing).
Result<bool> parse_distribution_attribute_after_list(Parser& p, std::vector<Expression>& out) {
  // Collects the names of a sort key with or without parentheses and adds at most one property.
  // The caller has consumed SORTKEY and passes in whether COMPOUND stood before it.
  auto sort_key = [&p, &out](bool compound) -> Result<void> {
    std::vector<Expression> names;
    if (!p.match_token(T::LParen)) {
      if (OptExpr name = p.parse_identifier_like()) names.push_back(name.take());
    } else {
      while (OptExpr name = p.parse_identifier_like()) {
        names.push_back(name.take());
        if (!p.match_token(T::Comma)) break;
      }
      p.match_token(T::RParen);
    }
    if (names.empty()) return {};
    // One name is stored by itself and several as a Tuple, the same shape as the strict reader
    // builds, so later code meets one form from both.
    Expression key =
        names.size() == 1
            ? std::move(names.front())
            : Expression::make<Kind::Tuple>(ast::Tuple{.expressions = std::move(names)});
    ast::SortKeyProperty property{.this_ = std::move(key)};
    if (compound) property.compound = build::boolean(true);
    out.push_back(Expression::make<Kind::SortKeyProperty>(std::move(property)));
    return {};
  };
  if (p.match_identifier("DISTKEY")) {
    if (p.match_token(T::LParen)) {
      OptExpr name = p.parse_identifier_like();
      p.match_token(T::RParen);
      if (name)
        out.push_back(
            Expression::make<Kind::DistKeyProperty>(ast::DistKeyProperty{.this_ = name.take()}));
    }
    return true;
  }
  // Both words are asked for together, so COMPOUND counts only when SORTKEY follows it.
  if (p.match_text_seq({"COMPOUND", "SORTKEY"})) {
    TESSORAN_TRY_VOID(sort_key(true));
    return true;
  }
  if (p.match_identifier("SORTKEY")) {
    TESSORAN_TRY_VOID(sort_key(false));
    return true;
  }
  // These two have a single reading, shared with the strict function; only the key clauses differ
  // after a column list.
  if (p.check_identifier_text("DISTSTYLE") || p.check_identifier_text("BACKUP"))
    return parse_distribution_attribute(p, out);
  return false;
}

// DISTKEY (column) before AS: the strict reading.
Result<bool> parse_distribution_attribute(Parser& p, std::vector<Expression>& out) {
  // The caller must have checked that the current token is an opening parenthesis, since it is
  // skipped unseen. At least one name is required, so the list passed to sort_key is not empty and
  // its front() is valid.
  auto read_names = [&p]() -> Result<std::vector<Expression>> {
    p.advance();  // (
    std::vector<Expression> names;
    do {
      TESSORAN_TRY(std::string name, p.expect_identifier());
      names.push_back(build::identifier_expr(std::move(name)));
    } while (p.match_token(T::Comma));
    TESSORAN_TRY_VOID(p.expect(T::RParen));
    return names;
  };
  auto sort_key = [](std::vector<Expression> names, bool compound) {
    Expression key =
        names.size() == 1
            ? std::move(names.front())
            : Expression::make<Kind::Tuple>(ast::Tuple{.expressions = std::move(names)});
    ast::SortKeyProperty property{.this_ = std::move(key)};
    if (compound) property.compound = build::boolean(true);
    return Expression::make<Kind::SortKeyProperty>(std::move(property));
  };
  if (p.match_identifier("DISTKEY")) {
    if (!p.check(T::LParen)) return true;
    p.advance();
    TESSORAN_TRY(std::string name, p.expect_identifier());
    TESSORAN_TRY_VOID(p.expect(T::RParen));
    out.push_back(Expression::make<Kind::DistKeyProperty>(
        ast::DistKeyProperty{.this_ = build::identifier_expr(std::move(name))}));
    return true;
  }
  if (p.check_identifier_text("COMPOUND") || p.check_identifier_text("INTERLEAVED")) {
    bool compound = upper_text(p.advance().text) == "COMPOUND";
    if (p.match_identifier("SORTKEY") && p.check(T::LParen)) {
      TESSORAN_TRY(std::vector<Expression> names, read_names());
      out.push_back(sort_key(std::move(names), compound));
    }
    return true;
  }
  if (p.match_identifier("SORTKEY")) {
    if (p.check(T::LParen)) {
      TESSORAN_TRY(std::vector<Expression> names, read_names());
      out.push_back(sort_key(std::move(names), false));
    }
    return true;
  }
  if (p.match_identifier("DISTSTYLE")) {
    if (p.check_text("ALL") || p.check_text("EVEN") || p.check_text("AUTO") || p.check_text("KEY"))
      // A style word as written (ALL is reserved: as a name it would be quoted).
      out.push_back(Expression::make<Kind::DistStyleProperty>(ast::DistStyleProperty{
          .this_ = Expression::make<Kind::Var>(ast::Var{.this_ = std::string(p.advance().text)})}));
    return true;
  }
  if (p.match_identifier("BACKUP")) {
    if (p.check_text("YES") || p.check_text("NO"))
      out.push_back(Expression::make<Kind::BackupProperty>(
          ast::BackupProperty{.this_ = build::identifier_expr(p.advance().text)}));
    return true;
  }
  return false;
}

// TTL elements [action], ... [WHERE ...] [GROUP BY ... [SET ...]].
Result<Expression> parse_merge_tree_ttl(Parser& p) {
  // TTL itself has been consumed by the caller. Each element is an expression, wrapped in an
  // action node only if an action word follows it. WHERE and GROUP BY come after the whole list
  // and belong to the TTL as a whole, not to its last element.
  ast::MergeTreeTTL ttl;
  for (;;) {
    std::size_t saved = p.current;
    // The result is kept rather than passed up with the try macro, because a failure here is not
    // yet an error: the fallback below reads the same tokens again as text.
    auto element = p.parse_bitwise_or();
    Expression item;
    if (element) {
      item = std::move(*element);
    } else {
      // An element the expression reader cannot read is kept as its text, up to the next clause
      // word or separator outside parentheses.
      p.current = saved;
      // Clause words and commas end the text only at depth 0. In f(a, b) TO DISK 'x' the comma is
      // passed at depth 1, the parenthesis after b brings the depth back to 0, and TO then stops
      // the scan with f(a, b) collected.
      int depth = 0;
      while (!p.at_end()) {
        if (depth == 0 && (p.check(T::Comma) || p.check_text("TO") || p.check_text("SET") ||
                           p.check_text("GROUP") || p.check_text("WHERE") ||
                           p.check_text("DELETE") || p.check_text("RECOMPRESS")))
          break;
        // A closing parenthesis met at depth 0 belongs to an enclosing construct and is left
        // there; at any greater depth the test fails and its side effect lowers the count.
        if (p.check(T::RParen) && depth-- == 0) break;
        if (p.check(T::LParen)) ++depth;
        p.advance();
      }
      // Nothing could be collected, so the list ends here; without this check an empty text would
      // be added as an element.
      if (p.current == saved) break;
      std::string text = join_token_texts_with_layout(p.tokens, saved, p.current);
      item = Expression::make<Kind::Var>(ast::Var{.this_ = std::move(text)});
    }
    // Built before it is known whether an action follows, and dropped if none does. The expression
    // moves into it only in the has_action branch, so a plain element is stored as it is.
    ast::MergeTreeTTLAction action{.this_ = Expression()};
    bool has_action = true;
    if (p.match_text("DELETE")) {
      action.delete_ = build::boolean(true);
    } else if (p.match_text_seq({"TO", "DISK"})) {
      action.to_disk = p.parse_string_literal();
    } else if (p.match_text_seq({"TO", "VOLUME"})) {
      action.to_volume = p.parse_string_literal();
    } else if (p.match_identifier("RECOMPRESS")) {
      auto codec = p.parse_bitwise_or();
      if (codec) action.recompress = std::move(*codec);
    } else {
      has_action = false;
    }
    if (has_action) {
      action.this_ = std::move(item);
      item = Expression::make<Kind::MergeTreeTTLAction>(std::move(action));
    }
    // For d + INTERVAL 1 DAY DELETE the item added is an action holding the expression and the
    // delete flag; without DELETE it is the bare expression.
    ttl.expressions.push_back(std::move(item));
    if (!p.match_token(T::Comma)) break;
  }
  if (p.match_token(T::Where)) {
    TESSORAN_TRY(Expression condition, p.parse_expression());
    ttl.where_ = Expression::make<Kind::Where>(ast::Where{.this_ = std::move(condition)});
  }
  if (p.match_token(T::Group)) {
    TESSORAN_TRY_VOID(p.expect(T::By));
    TESSORAN_TRY(std::vector<Expression> keys, p.parse_expression_list());
    ttl.group = Expression::make<Kind::Group>(ast::Group{.expressions = std::move(keys)});
    // SET is looked for only after GROUP BY, since its assignments say how the grouped rows are
    // aggregated.
    if (p.match_token(T::Set)) {
      TESSORAN_TRY(std::vector<Expression> sets, p.parse_expression_list());
      ttl.aggregates = Expression::make<Kind::Tuple>(ast::Tuple{.expressions = std::move(sets)});
    }
  }
  return Expression::make<Kind::MergeTreeTTL>(std::move(ttl));
}

// A value of the dictionary clauses: a primary, or else a variable or placeholder.
OptExpr parse_primary_or_placeholder(Parser& p) {
  std::size_t saved = p.current;
  auto value = p.parse_primary();
  if (value) return OptExpr(std::move(*value));
  // The failed attempt may have consumed tokens, so the second reader must start again from the
  // saved position.
  p.current = saved;
  return p.parse_var_or_placeholder();
}

// SOURCE | LAYOUT ( KIND ( key value [,] ... ) ), the word consumed; none without a parenthesis.
Result<OptExpr> parse_dictionary_property(Parser& p, std::string word) {
  if (!p.match_token(T::LParen)) return OptExpr();
  // The kind's name can come back as an Identifier or a Var node, and either gives its text. Any
  // other node, or none, leaves the text empty and ends in the error below.
  OptExpr kind_name = p.parse_identifier_like();
  std::string kind;
  if (kind_name && kind_name->is(Kind::Identifier)) kind = kind_name->get<Kind::Identifier>().name;
  if (kind_name && kind_name->is(Kind::Var)) kind = kind_name->get<Kind::Var>().this_;
  if (kind.empty()) return std::unexpected(SqlError::parse("Expected dictionary property kind"));
  ast::DictProperty property{.this_ = build::identifier_expr(std::move(word)),
                             .kind = std::move(kind)};
  if (p.match_token(T::LParen)) {
    std::vector<Expression> pairs;
    // Reads keys and values in turn. For HOST 'h' PORT 9000 the pairs are (HOST, 'h') and (PORT,
    // 9000), and for an empty list such as the one in FLAT() the loop stops at once with no
    // settings.
    for (;;) {
      OptExpr key = p.parse_identifier_like();
      // A key may be a word that the name reader refuses, such as a keyword, so any token other
      // than a comma or closing parenthesis is then taken as the key by its text.
      if (!key && !p.at_end() && !p.check(T::RParen) && !p.check(T::Comma))
        key = build::identifier_expr(p.advance().text);
      OptExpr value = parse_primary_or_placeholder(p);
      if (!key && !value) break;
      if (key && value)
        pairs.push_back(
            Expression::make<Kind::Tuple>(ast::Tuple{.expressions = {key.take(), value.take()}}));
      // Pairs are separated by blanks as the engine writes them, or by commas.
      p.match_token(T::Comma);
      // Stops before another round would try to read a key from the closing parenthesis. That
      // token ends the inner list; the outer parenthesis of SOURCE or LAYOUT has its own expect
      // further down.
      if (p.check(T::RParen)) break;
    }
    TESSORAN_TRY_VOID(p.expect(T::RParen));
    if (!pairs.empty())
      property.settings =
          Expression::make<Kind::Tuple>(ast::Tuple{.expressions = std::move(pairs)});
  }
  TESSORAN_TRY_VOID(p.expect(T::RParen));
  return OptExpr(Expression::make<Kind::DictProperty>(std::move(property)));
}

// LIFETIME | RANGE ( [MIN a] [MAX b] | value ), the word consumed.
Result<Expression> parse_dictionary_range(Parser& p, std::string word) {
  TESSORAN_TRY_VOID(p.expect(T::LParen));
  ast::DictRange range{.this_ = Expression::make<Kind::Var>(ast::Var{.this_ = std::move(word)})};
  // A name is tried first, then a value, because RANGE gives column names as its bounds and
  // LIFETIME gives numbers.
  auto bound = [&p] {
    OptExpr value = p.parse_identifier_like();
    return value ? std::move(value) : parse_primary_or_placeholder(p);
  };
  if (ascii_iequals(p.peek().text, "MIN") && !p.at_end()) {
    p.advance();
    range.min = bound();
    if (ascii_iequals(p.peek().text, "MAX") && !p.at_end()) {
      p.advance();
      range.max = bound();
    }
  } else {
    // A single value is the upper bound and the lower one becomes 0: LIFETIME(300) is stored as
    // min 0 and max 300, the same as LIFETIME(MIN 0 MAX 300).
    range.max = bound();
    range.min = build::number_literal("0");
  }
  TESSORAN_TRY_VOID(p.expect(T::RParen));
  return Expression::make<Kind::DictRange>(std::move(range));
}

}  // namespace

// Reads ( key = value, ... ), with WITH already consumed. The pairs keep the order of the source
// and any repeated key, and keys keep their case. An empty list and a trailing comma pass, but
// every key needs an equals sign and a value.
Result<Pairs> parse_with_option_pairs(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(T::LParen));
  Pairs pairs;
  while (!p.check(T::RParen)) {
    TESSORAN_TRY(std::string key, p.expect_identifier_or_keyword());
    // The two words PARTITIONED BY are joined into one key, so this option also fits a plain pair.
    // BY is consumed only when the key before it was PARTITIONED.
    if (upper_text(key) == "PARTITIONED" && p.match_token(T::By)) key = "PARTITIONED_BY";
    TESSORAN_TRY_VOID(p.expect(T::Eq));
    TESSORAN_TRY(std::string value, parse_option_value_text(p));
    pairs.emplace_back(std::move(key), std::move(value));
    if (!p.match_token(T::Comma)) break;
  }
  TESSORAN_TRY_VOID(p.expect(T::RParen));
  return pairs;
}

// Returns plain pairs and no error: the first thing that is not a readable option ends the list,
// and what follows is the caller's concern. ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COMMENT='x'
// gives ENGINE with InnoDB, DEFAULT CHARACTER SET with utf8mb4 and COMMENT with the quoted 'x'.
Pairs parse_mysql_table_options(Parser& p) {
  static constexpr std::string_view kWords[] = {
      "ENGINE",           "ROW_FORMAT",         "KEY_BLOCK_SIZE", "PACK_KEYS",  "STATS_AUTO_RECALC",
      "STATS_PERSISTENT", "STATS_SAMPLE_PAGES", "MAX_ROWS",       "MIN_ROWS",   "CHECKSUM",
      "DELAY_KEY_WRITE",  "COMPRESSION",        "CONNECTION",     "TABLESPACE", "ENCRYPTION"};
  Pairs options;
  // Gives the value as text, strings with their quotes and numbers or words as written. When it
  // gives nothing it has consumed nothing, so callers only have to undo the option's own words.
  auto value = [&p]() -> std::optional<std::string> {
    if (p.check(T::String)) return quoted_string(p.advance());
    if (p.check(T::Number) || p.is_identifier_token() || (!p.at_end() && p.check_safe_keyword()))
      return p.advance().text;
    return std::nullopt;
  };
  for (;;) {
    // Options may be separated by commas or only by blanks. The position is saved after the comma,
    // so going back to it does not return the comma.
    p.match_token(T::Comma);
    std::size_t saved = p.current;
    if (p.match_token(T::Default)) {
      // DEFAULT CHARACTER SET / CHARSET / COLLATE [=] value.
      const bool collate = p.match_token(T::Collate);
      const bool character = !collate && p.match_identifier("CHARACTER");
      if (!collate && !character && !p.match_identifier("CHARSET")) {
        // DEFAULT can also begin something that is not a character set or collation, so the word
        // itself is given back before the list ends.
        p.current = saved;
        break;
      }
      if (character) p.match_token(T::Set);
      p.match_token(T::Eq);
      std::optional<std::string> v = value();
      if (!v) {
        p.current = saved;
        break;
      }
      // The spellings are brought to one key: DEFAULT CHARSET=utf8 and DEFAULT CHARACTER SET utf8
      // both give DEFAULT CHARACTER SET with utf8. Code that looks up these options needs to know
      // only that form.
      options.emplace_back(collate ? "DEFAULT COLLATE" : "DEFAULT CHARACTER SET", std::move(*v));
      continue;
    }
    bool word = false;
    for (std::string_view w : kWords) word = word || p.check_identifier_text(w);
    // AUTO_INCREMENT and COLLATE have token types of their own, so the word list cannot match them
    // and they are tested here. The key is then the token's text in capitals, so auto_increment=5
    // gives AUTO_INCREMENT with 5.
    if (word || p.check(T::AutoIncrement) || p.check(T::Collate)) {
      std::string name = upper_text(p.advance().text);
      if (!p.match_token(T::Eq)) break;
      std::optional<std::string> v = value();
      if (!v) break;
      options.emplace_back(std::move(name), std::move(*v));
      continue;
    }
    if (p.match_token(T::Comment)) {
      // The equals sign is optional, but the value must be a string; otherwise COMMENT is given
      // back and the list ends.
      p.match_token(T::Eq);
      if (!p.check(T::String)) {
        p.current = saved;
        break;
      }
      options.emplace_back("COMMENT", quoted_string(p.advance()));
      continue;
    }
    bool character = p.match_identifier("CHARACTER");
    if (character || p.match_identifier("CHARSET")) {
      std::optional<std::string> v;
      // CHARACTER needs SET after it while CHARSET does not, and here, unlike after DEFAULT, the
      // equals sign is required. A failure at any of these steps leaves v empty, and the words
      // already read are given back.
      if ((!character || p.match_token(T::Set)) && p.match_token(T::Eq)) v = value();
      if (!v) {
        p.current = saved;
        break;
      }
      options.emplace_back("CHARACTER SET", std::move(*v));
      continue;
    }
    break;
  }
  return options;
}

// Reads clauses until none starts, in whatever order they were written. The result keeps that
// order, and a clause written twice appears twice.
Result<std::vector<Expression>> parse_hive_table_properties(Parser& p) {
  std::vector<Expression> out;
  for (;;) {
    TESSORAN_TRY(bool read, parse_hive_clause(p, out));
    if (!read) return out;
  }
}

// Starts after ROW FORMAT. SERDE takes a class name with optional properties; anything else is
// read as the delimited form, in which the word DELIMITED may itself be missing.
Result<Expression> parse_row_format(Parser& p) {
  // The word is accepted both as its own token and as a plain identifier, so the result does not
  // depend on how the tokenizer classed it.
  if (p.match_token(T::Serde) || p.match_identifier("SERDE")) {
    OptExpr serde_class = p.parse_string_literal();
    ast::RowFormatSerdeProperty property{.this_ = serde_class ? serde_class.take() : null_node()};
    TESSORAN_TRY(property.serde_properties, parse_serde_properties(p));
    return Expression::make<Kind::RowFormatSerdeProperty>(std::move(property));
  }
  p.match_identifier("DELIMITED");
  ast::RowFormatDelimitedProperty delimited;
  // Each delimiter clause is optional but is tried once, in this order, so one written out of turn
  // is left unread. ESCAPED BY is looked for only after FIELDS TERMINATED BY.
  if (p.match_text_seq({"FIELDS", "TERMINATED", "BY"})) {
    delimited.fields = p.parse_string_literal();
    if (p.match_text_seq({"ESCAPED", "BY"})) delimited.escaped = p.parse_string_literal();
  }
  if (p.match_text_seq({"COLLECTION", "ITEMS", "TERMINATED", "BY"}))
    delimited.collection_items = p.parse_string_literal();
  if (p.match_text_seq({"MAP", "KEYS", "TERMINATED", "BY"}))
    delimited.map_keys = p.parse_string_literal();
  if (p.match_text_seq({"LINES", "TERMINATED", "BY"})) delimited.lines = p.parse_string_literal();
  if (p.match_text_seq({"NULL", "DEFINED", "AS"})) delimited.null = p.parse_string_literal();
  TESSORAN_TRY(delimited.serde, parse_serde_properties(p));
  return Expression::make<Kind::RowFormatDelimitedProperty>(std::move(delimited));
}

// Starts after DISTRIBUTED, for the Hive clause loop as well as the Doris and StarRocks options.
// An empty result means that neither BY HASH nor BY RANDOM follows, and both callers add nothing
// then.
Result<OptExpr> parse_distributed_by(Parser& p) {
  ast::DistributedByProperty distributed;
  if (p.match_text_seq({"BY", "HASH"})) {
    distributed.kind = "HASH";
    TESSORAN_TRY(OptExpr names, p.parse_wrapped_id_vars());
    if (names) {
      // The name reader may return a Tuple or a single node; both are flattened, so expressions is
      // a plain list whether HASH names one column or several.
      if (auto* tuple = names->try_get<Kind::Tuple>()) {
        distributed.expressions = std::move(tuple->expressions);
      } else {
        distributed.expressions.push_back(names.take());
      }
    }
  } else if (p.match_text_seq({"BY", "RANDOM"})) {
    distributed.kind = "RANDOM";
  } else {
    return OptExpr();
  }
  if (p.match_identifier("BUCKETS")) {
    // AUTO leaves the bucket count unset; only a written number fills it.
    if (!p.match_identifier("AUTO")) distributed.buckets = p.parse_number_literal();
  }
  TESSORAN_TRY(distributed.order, parse_order_by_clause(p));
  return OptExpr(Expression::make<Kind::DistributedByProperty>(std::move(distributed)));
}

// Two independent parts: the key, distribution and PROPERTIES clauses, for Doris and StarRocks
// only and in that fixed order, then SYSTEM_VERSIONING for any dialect. Each part may be missing,
// and an empty list is a normal result.
Result<std::vector<Expression>> parse_with_table_options(Parser& p) {
  std::vector<Expression> out;
  if (p.is_dialect_any({D::Doris, D::StarRocks})) {
    // The flag is kept because both key clauses share the list reader below and differ only in the
    // node built from it.
    bool unique = p.match_text_seq({"UNIQUE", "KEY"});
    if (unique || p.match_text_seq({"DUPLICATE", "KEY"})) {
      TESSORAN_TRY_VOID(p.expect(T::LParen));
      std::vector<Expression> keys;
      while (OptExpr key = p.parse_identifier_like()) {
        keys.push_back(key.take());
        if (!p.match_token(T::Comma)) break;
      }
      TESSORAN_TRY_VOID(p.expect(T::RParen));
      if (unique) {
        out.push_back(Expression::make<Kind::UniqueKeyProperty>(
            ast::UniqueKeyProperty{.expressions = std::move(keys)}));
      } else {
        out.push_back(Expression::make<Kind::DuplicateKeyProperty>(
            ast::DuplicateKeyProperty{.expressions = std::move(keys)}));
      }
    }
    if (p.match_identifier("DISTRIBUTED")) {
      TESSORAN_TRY(OptExpr distributed, parse_distributed_by(p));
      if (distributed) out.push_back(distributed.take());
    }
    if (p.match_identifier("PROPERTIES")) {
      TESSORAN_TRY(std::vector<Expression> assignments, p.parse_wrapped_assignments());
      if (!assignments.empty())
        out.push_back(Expression::make<Kind::Properties>(
            ast::Properties{.expressions = std::move(assignments)}));
    }
  }
  if (p.check(T::With) && p.check_next(T::LParen)) {
    std::size_t saved = p.current;
    p.advance();
    p.advance();
    if (!p.match_identifier("SYSTEM_VERSIONING")) {
      // This WITH list is some other kind of option list, so both tokens are given back. The
      // clauses collected so far are still returned.
      p.current = saved;
      return out;
    }
    TESSORAN_TRY_VOID(p.expect(T::Eq));
    ast::WithSystemVersioningProperty versioning{.with_ = build::boolean(true)};
    if (p.match_token(T::On)) {
      versioning.on = build::boolean(true);
      TESSORAN_TRY_VOID(parse_system_versioning_options(p, versioning));
    } else if (!p.match_identifier("OFF")) {
      return std::unexpected(SqlError::parse("Expected ON or OFF after SYSTEM_VERSIONING="));
    }
    TESSORAN_TRY_VOID(p.expect(T::RParen));
    out.push_back(Expression::make<Kind::WithSystemVersioningProperty>(std::move(versioning)));
  }
  return out;
}

// Kept as text: a number and its unit are joined by one space, so 6 MONTHS gives the Var 6 MONTHS,
// and a single word such as INFINITE is taken alone.
Result<Expression> parse_retention_period(Parser& p) {
  std::string text;
  if (OptExpr number = p.parse_number_literal()) {
    if (const auto* literal = number->try_get<Kind::Literal>()) text = literal->text + " ";
  }
  if (!p.at_end()) text += p.advance().text;
  return Expression::make<Kind::Var>(ast::Var{.this_ = std::move(text)});
}

// Fills in the node that the caller has begun. The whole list is optional, so SYSTEM_VERSIONING =
// ON by itself succeeds with the fields untouched.
Result<void> parse_system_versioning_options(Parser& p,
                                             ast::WithSystemVersioningProperty& versioning) {
  if (!p.match_token(T::LParen)) return {};
  while (!p.at_end() && !p.check(T::RParen)) {
    if (p.match_identifier("HISTORY_TABLE")) {
      TESSORAN_TRY_VOID(p.expect(T::Eq));
      TESSORAN_TRY(ast::TableRef table, parse_table_name(p));
      versioning.this_ = Expression::make<Kind::Table>(std::move(table));
    } else if (p.match_identifier("DATA_CONSISTENCY_CHECK")) {
      TESSORAN_TRY_VOID(p.expect(T::Eq));
      TESSORAN_TRY(std::string word, p.expect_identifier_or_keyword());
      versioning.data_consistency = build::identifier_expr(std::move(word));
    } else if (p.match_identifier("HISTORY_RETENTION_PERIOD")) {
      TESSORAN_TRY_VOID(p.expect(T::Eq));
      TESSORAN_TRY(versioning.retention_period, parse_retention_period(p));
    } else {
      // An unknown option is skipped one token at a time, so each round moves forward and the loop
      // ends at the closing parenthesis or at the end of input, where the final expect reports the
      // missing one.
      p.advance();
    }
    p.match_token(T::Comma);
  }
  return p.expect(T::RParen);
}

// Has three outcomes: no value when the clause is absent, the cluster name, or an error once ON
// CLUSTER was read without a name. Both words are checked before either is consumed, so an ON that
// means something else stays in place.
Result<std::optional<ast::OnCluster>> parse_on_cluster(Parser& p) {
  if (!p.is_dialect(D::ClickHouse) || !p.check(T::On) || !p.check_next(T::Cluster))
    return std::nullopt;
  p.advance();
  p.advance();
  if (p.check(T::String)) return ast::OnCluster{.this_ = build::string_literal(p.advance().text)};
  if (OptExpr name = p.parse_identifier_like()) return ast::OnCluster{.this_ = name.take()};
  // Some keywords can serve as cluster names; this comes last, after the string and the ordinary
  // name.
  if (!p.at_end() && p.check_safe_keyword())
    return ast::OnCluster{.this_ = build::identifier_expr(p.advance().text)};
  return std::unexpected(SqlError::parse("Expected cluster name after ON CLUSTER"));
}

// Reads ClickHouse clauses in any order until a token starts none of them, and appends each to the
// list in source order. That stop is success, while a clause that has begun and cannot be finished
// is an error.
Result<void> parse_clickhouse_properties(Parser& p, std::vector<Expression>& properties) {
  for (;;) {
    if (p.match_identifier("ENGINE")) {
      p.match_token(T::Eq);
      if (p.at_end()) return std::unexpected(SqlError::parse("Expected engine name after ENGINE"));
      // Must be read before the next line, because advance moves past the token that says whether
      // the name was quoted.
      bool quoted = p.check(T::QuotedIdentifier);
      Expression engine = build::identifier_expr(p.advance().text, quoted);
      if (p.match_token(T::LParen)) {
        std::vector<Expression> args;
        if (!p.check(T::RParen)) {
          TESSORAN_TRY(args, p.parse_expression_list());
        }
        TESSORAN_TRY_VOID(p.expect(T::RParen));
        // With parentheses the engine becomes a call even if they are empty, so MergeTree() and
        // MergeTree remain two different nodes.
        engine = Expression::make<Kind::Anonymous>(
            ast::Anonymous{.this_ = std::move(engine), .expressions = std::move(args)});
      }
      properties.push_back(
          Expression::make<Kind::EngineProperty>(ast::EngineProperty{.this_ = std::move(engine)}));
    } else if (p.match_token(T::Comment)) {
      Expression comment;
      if (p.check(T::String)) {
        comment = build::string_literal(p.advance().text);
      } else {
        TESSORAN_TRY(comment, p.parse_expression());
      }
      properties.push_back(Expression::make<Kind::SchemaCommentProperty>(
          ast::SchemaCommentProperty{.this_ = std::move(comment)}));
    } else if (p.match_token(T::Partition)) {
      TESSORAN_TRY_VOID(p.expect(T::By));
      TESSORAN_TRY(OptExpr value, p.parse_assignment());
      properties.push_back(Expression::make<Kind::PartitionedByProperty>(
          ast::PartitionedByProperty{.this_ = value ? value.take() : null_node()}));
    } else if (p.match_token(T::PrimaryKey)) {
      // KEY is consumed here only if it arrives as a token of its own after the primary key token.
      p.match_token(T::Key);
      // The parentheses are not recorded: PRIMARY KEY (a) and PRIMARY KEY a both give a list of
      // one expression, and PRIMARY KEY (a, b) gives two.
      if (p.match_token(T::LParen)) {
        std::vector<Expression> items;
        do {
          TESSORAN_TRY(Expression item, p.parse_expression());
          items.push_back(std::move(item));
        } while (p.match_token(T::Comma));
        TESSORAN_TRY_VOID(p.expect(T::RParen));
        properties.push_back(
            Expression::make<Kind::PrimaryKey>(ast::PrimaryKey{.expressions = std::move(items)}));
      } else {
        TESSORAN_TRY(Expression value, p.parse_bitwise_or());
        properties.push_back(
            Expression::make<Kind::PrimaryKey>(ast::PrimaryKey{.expressions = {std::move(value)}}));
      }
    } else if (p.match_token(T::Settings)) {
      TESSORAN_TRY(std::vector<Expression> settings, p.parse_expression_list());
      properties.push_back(Expression::make<Kind::SettingsProperty>(
          ast::SettingsProperty{.expressions = std::move(settings)}));
    } else if (p.match_token(T::Sample)) {
      p.match_token(T::By);
      TESSORAN_TRY(Expression sample, p.parse_expression());
      properties.push_back(
          Expression::make<Kind::SampleProperty>(ast::SampleProperty{.this_ = std::move(sample)}));
    } else if (p.match_token(T::Order)) {
      TESSORAN_TRY_VOID(p.expect(T::By));
      if (p.check(T::LParen)) {
        p.advance();
        std::vector<Expression> keys;
        if (!p.check(T::RParen)) {
          TESSORAN_TRY(keys, p.parse_expression_list());
        }
        TESSORAN_TRY_VOID(p.expect(T::RParen));
        // The parenthesised key is one sort item. ORDER BY (a) keeps its parentheses as a Paren,
        // ORDER BY (a, b) holds a Tuple of two, and ORDER BY () an empty Tuple, which ClickHouse
        // uses for a table without a sorting key.
        Expression key =
            keys.size() == 1
                ? Expression::make<Kind::Paren>(ast::Paren{.this_ = std::move(keys.front())})
                : Expression::make<Kind::Tuple>(ast::Tuple{.expressions = std::move(keys)});
        ast::OrderBy order;
        order.expressions.push_back(ast::Ordered{.this_ = std::move(key)});
        properties.push_back(Expression::make<Kind::OrderBy>(std::move(order)));
      } else {
        TESSORAN_TRY(ast::OrderBy order, parse_order_by_list(p, false));
        properties.push_back(Expression::make<Kind::OrderBy>(std::move(order)));
      }
    } else if (p.match_identifier("TTL")) {
      TESSORAN_TRY(Expression ttl, parse_merge_tree_ttl(p));
      properties.push_back(std::move(ttl));
    } else if (p.check_identifier_text("SOURCE") || p.check_identifier_text("LAYOUT")) {
      // The word is put in capitals because it becomes the name of the property, whatever case the
      // source used.
      std::string word = upper_text(p.advance().text);
      TESSORAN_TRY(OptExpr property, parse_dictionary_property(p, std::move(word)));
      if (property) properties.push_back(property.take());
    } else if (p.match_identifier("LIFETIME")) {
      TESSORAN_TRY(Expression range, parse_dictionary_range(p, "LIFETIME"));
      properties.push_back(std::move(range));
    } else if (p.match_token(T::Range) || p.match_identifier("RANGE")) {
      TESSORAN_TRY(Expression range, parse_dictionary_range(p, "RANGE"));
      properties.push_back(std::move(range));
    } else {
      return {};
    }
  }
}

// Repeats one of the two readers until it finds no attribute. The flag picks the lenient reader
// after a column list and the strict one elsewhere, and it stays the same for the whole run.
Result<void> parse_distribution_attributes(Parser& p, std::vector<Expression>& out,
                                           bool after_column_list) {
  for (;;) {
    TESSORAN_TRY(bool read, after_column_list ? parse_distribution_attribute_after_list(p, out)
                                              : parse_distribution_attribute(p, out));
    if (!read) return {};
  }
}

// Starts after PARTITION BY, which is why the text opens with those words. There are three
// results: a structured property for Doris and StarRocks LIST or RANGE, a PartitionedByProperty
// for the forms only MySQL and Oracle read, and otherwise the clause as raw text.
Result<Expression> parse_partition_by_text(Parser& p) {
  constexpr std::string_view kPartitionBy = "PARTITION BY ";
  std::string text(kPartitionBy);
  // The dialect is tested first, so elsewhere a column called linear is not consumed here and is
  // read like any other name.
  const bool linear =
      p.is_dialect_any({D::MySql, D::SingleStore, D::TiDb}) && p.match_identifier("LINEAR");
  if (linear) text += "LINEAR ";
  std::optional<std::string> method;
  // A name directly before a parenthesis counts as the method, be it HASH or a function such as
  // DATE_TRUNC; its arguments are then copied by group_text. LIST and RANGE can also arrive as
  // tokens of their own.
  if ((p.check(T::Identifier) || p.check(T::Var)) && p.check_next(T::LParen)) {
    method = p.advance().text;
  } else if (p.match_token(T::List)) {
    method = "LIST";
  } else if (p.match_token(T::Range)) {
    method = "RANGE";
  }
  bool structured = method && (*method == "LIST" || *method == "RANGE");
  // Only the method word has been consumed at this point, so the structured reader starts at what
  // follows it. This has to come before any text is collected.
  if (structured && p.is_dialect_any({D::Doris, D::StarRocks}))
    return parse_partition_by_property(p, *method);
  if (structured && p.check_identifier_text("COLUMNS") && p.check_next(T::LParen))
    *method += " " + upper_text(p.advance().text);
  // Copies a parenthesised group, whose opening parenthesis must be the current token. The depth
  // changes as each parenthesis is seen, so inner pairs are copied with the rest, while the
  // outermost closing one is consumed without being copied and is added after the loop.
  auto group_text = [&p](std::string& text) {
    p.advance();
    text += "(";
    int depth = 1;
    TokenType previous = T::LParen;
    while (!p.at_end()) {
      if (p.check(T::LParen)) ++depth;
      if (p.check(T::RParen) && --depth == 0) {
        p.advance();
        break;
      }
      const Token& t = p.advance();
      // Blanks are not in the tokens, so one is put back after a comma and between two
      // identifiers: (a,b) becomes (a, b).
      if (previous == T::Comma || (t.token_type == T::Identifier && previous == T::Identifier))
        text += ' ';
      text += t.token_type == T::String ? quoted_string(t) : t.text;
      previous = t.token_type;
    }
    text += ")";
  };
  if (method) text += *method;
  if (p.check(T::LParen)) {
    group_text(text);
  } else if (!method) {
    bool first = true;
    // A plain list such as dt, region, with no method and no outer parenthesis. Each item is one
    // token, with its argument list if it has one, and the loop stops before a token that starts
    // the next clause or ends the statement.
    do {
      if (p.at_end() || p.check(T::RParen) || p.check(T::Semicolon) || p.check(T::Cluster) ||
          p.check(T::As))
        break;
      if (!first) text += ", ";
      first = false;
      text += p.advance().text;
      if (p.check(T::LParen)) {
        p.advance();
        text += "(";
        int depth = 1;
        while (!p.at_end()) {
          if (p.check(T::LParen)) ++depth;
          if (p.check(T::RParen) && --depth == 0) {
            p.advance();
            break;
          }
          text += p.advance().text;
        }
        text += ")";
      }
    } while (p.match_token(T::Comma));
  }
  // MySQL and Oracle go on with PARTITIONS n, SUBPARTITION BY ..., Oracle's INTERVAL (...) and
  // the parenthesised partition definitions: kept as written up to the end of the statement.
  const bool tail =
      p.is_dialect_any({D::MySql, D::SingleStore, D::TiDb, D::Oracle}) &&
      (p.check_identifier_text("PARTITIONS") || p.check_identifier_text("SUBPARTITION") ||
       p.check(T::Interval) || (p.check(T::LParen) && p.check_next(T::Partition)));
  if (tail) {
    std::size_t start = p.current;
    int depth = 0;
    while (!p.at_end()) {
      // These tokens end the clause only outside parentheses, so an AS or SELECT inside a
      // partition definition is copied along with it.
      if (depth == 0 && (p.check(T::Semicolon) || p.check(T::As) || p.check(T::Select))) break;
      if (p.check(T::LParen)) ++depth;
      // A closing parenthesis with no partner in this clause belongs to whatever encloses it and
      // is not consumed.
      if (p.check(T::RParen) && --depth < 0) break;
      p.advance();
    }
    text += " " + p.spaced_text_of_tokens(start, p.current);
  }
  // A linear hash or key, a partition count or partition definitions make the clause one that
  // only MySQL and Oracle read: it becomes a PARTITION BY property holding its text, which the
  // writers of other dialects refuse.
  if (tail || linear) {
    // The property stands for the PARTITION BY words itself, so they are cut from the text:
    // PARTITION BY HASH(id) PARTITIONS 4 is stored as HASH(id) PARTITIONS 4. The raw node returned
    // below keeps them, since nothing else there names the clause.
    return Expression::make<Kind::PartitionedByProperty>(ast::PartitionedByProperty{
        .this_ = Expression::make<Kind::Raw>(ast::Raw{.sql = text.substr(kPartitionBy.size())})});
  }
  return Expression::make<Kind::Raw>(ast::Raw{.sql = std::move(text)});
}

// Starts after CLUSTER BY and rebuilds the clause as raw text with one blank after each comma. At
// least one key is required, and a trailing comma is an error because a key must follow it.
Result<Expression> parse_cluster_by_text(Parser& p) {
  // The parenthesised key list (CLUSTER BY (a, b)) is kept as written as well.
  bool parenthesized = p.match_token(T::LParen);
  std::string text = parenthesized ? "CLUSTER BY (" : "CLUSTER BY ";
  bool first = true;
  do {
    std::string key;
    if (parenthesized) {
      // Inside parentheses a key may be an expression, which is turned back into text; without
      // them each key has to be a single word, so the list ends at the first token that is not a
      // comma.
      TESSORAN_TRY(Expression e, p.parse_expression());
      key = simple_expression_text(e);
    } else {
      TESSORAN_TRY(key, p.expect_identifier_or_keyword());
    }
    if (!first) text += ", ";
    first = false;
    text += key;
  } while (p.match_token(T::Comma));
  if (parenthesized) {
    TESSORAN_TRY_VOID(p.expect(T::RParen));
    text += ")";
  }
  return Expression::make<Kind::Raw>(ast::Raw{.sql = std::move(text)});
}

}  // namespace tessoran
