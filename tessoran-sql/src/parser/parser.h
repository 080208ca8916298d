// The state of one parse and its token cursor.
//
// A `Parser` owns the token list of one SQL text, a cursor into it and the dialect the text is read
// under. Every parsing routine of the library (expressions here and in expressions.h, queries and
// function calls in query.h, statements and DDL) takes the parser mutably, looks at the current
// token, consumes tokens by moving the cursor and returns a node or an `SqlError`.
//
// Conventions shared by all routines:
// - Routines named parse_* that return `Result<ast::OptExpr>` (or another optional) give an empty
//   value, consuming nothing, when their construct does not start here; an error only when it
//   started and is malformed. expect_* routines must find what they look for.
// - Backtracking saves `current` and restores it; errors are values, never exceptions.
// - Recursion is guarded (TESSORAN_ENTER_NESTED): input nested deeper than the parsing
//   thread's stack allows fails with a parse error instead of exhausting the stack.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ast/expression.h"
#include "parser/source_text.h"
#include "parser/text_case.h"
#include "parser/token_set.h"
#include "tessoran/dialect.h"
#include "tessoran/error.h"
#include "tessoran/parse.h"
#include "tessoran/stack_guard.h"
#include "tessoran/token.h"

namespace tessoran {

namespace tokens {
class Scanner;
}

namespace ast {
struct DataType;
struct Identifier;
struct Ordered;
struct Over;
struct StructField;
struct TableRef;
struct WindowFrame;
}  // namespace ast

// One window-frame bound together with the PRECEDING/FOLLOWING keyword as written.
struct FrameBound;

// The parenthesis or angle-bracket mode of a STRUCT/ROW field list.
enum class TypeParameterMode : std::uint8_t { Angle, Paren };

class Parser {
 public:
  // Deepest nesting of expressions, types and statements a parse accepts. The stack the parse
  // may use is bounded as well (see NestingScope), so on any thread the tighter limit applies.
  static constexpr unsigned kMaxNesting = 100000;

  // `sql`, when given, is the text `tokens` were read from; it must outlive the parser.
  Parser(TokenList tokens, std::optional<std::string_view> sql, std::optional<DialectType> dialect);

  // Read, and edited in place; resized only between statements when read statement by statement.
  TokenList tokens;
  std::size_t current = 0;
  std::optional<DialectType> dialect;

  // ---- Cursor --------------------------------------------------------------------------------
  bool at_end() const { return past_end(current); }
  // True when token `i` is past the tokens read, which a parse reading statement by statement
  // notes: its statement may need tokens further on.
  bool past_end(std::size_t i) const {
    if (i < token_count_) [[likely]]
      return false;
    looked_past_end_ = true;
    return true;
  }
  // The cursor tests below run for nearly every token and grammar rule, so they are inline.
  // The current token; at end of input the last token (a synthetic end token for an empty list).
  const Token& peek() const { return past_end(current) ? token_past_end() : tokens[current]; }
  // The token `offset` places after the current one, or nullptr past the end.
  const Token* peek_at(std::size_t offset) const {
    std::size_t i = current + offset;
    return past_end(i) ? nullptr : &tokens[i];
  }
  // Consumes the current token and returns it; at end of input returns the last token and stays.
  const Token& advance() { return past_end(current) ? token_past_end() : tokens[current++]; }
  // The token just consumed; requires current > 0.
  const Token& previous() const { return current == 0 ? peek() : tokens[current - 1]; }
  // The comments after the token just consumed. Usually there are none, which the token's comment
  // entry tells inline; only a token with comments calls out to copy them.
  std::vector<std::string> previous_trailing_comments() const {
    if (current == 0 || token_count_ == 0) return {};
    const Token& token = tokens[(current < token_count_ ? current : token_count_) - 1];
    if (token.comment_entry == 0) return {};
    return copy_trailing_comments(token);
  }

  // True when the current token exists and has kind `type` (nothing consumed).
  bool check(TokenType type) const {
    return !past_end(current) && tokens[current].token_type == type;
  }
  // True when the token `offset` places ahead exists and has kind `type`.
  bool check_at(std::size_t offset, TokenType type) const {
    const Token* t = peek_at(offset);
    return t != nullptr && t->token_type == type;
  }
  bool check_next(TokenType type) const { return check_at(1, type); }
  bool check_pair(TokenType first, TokenType second) const {
    return check(first) && check_next(second);
  }
  // Consumes `first` followed by `second` when both are there.
  bool match_pair(TokenType first, TokenType second) {
    if (!check_pair(first, second)) return false;
    current += 2;
    return true;
  }

  // Consumes a token of kind `type` or fails with "Expected {}, got {} ('{}') near [{}]".
  Result<void> expect(TokenType type);
  // Consumes one `Gt` closing a type-parameter list, splitting a `GtGt` token in place.
  Result<void> expect_gt();
  // The expectation error for `type` at the current position (nothing consumed).
  [[gnu::cold]] SqlError expected_error(TokenType type) const;
  // "Expected identifier, got {}" naming the current kind or end of input.
  [[gnu::cold]] SqlError expected_identifier_error() const;
  // The name of the current token's kind, or "end of input".
  std::string_view current_kind_name() const;

  bool is_dialect(DialectType d) const { return dialect == d; }
  bool is_dialect_any(std::initializer_list<DialectType> ds) const {
    if (!dialect) return false;
    for (DialectType d : ds)
      if (*dialect == d) return true;
    return false;
  }

  // ---- Token tests ---------------------------------------------------------------------------
  bool match_token(TokenType type) {
    if (!check(type)) return false;
    ++current;
    return true;
  }
  bool check_keyword() const;       // any of the keyword kinds
  bool check_word() const;          // any bare word, ORDER or RESPECT (no keyword kinds) included
  bool check_safe_keyword() const;  // keywords that do not start or join clauses
  bool check_name_part_keyword() const;  // keywords allowed as parts of dotted names
  bool check_column_keyword() const;     // keywords taken as column names
  // Words with a token of their own for one clause (IGNORE NULLS, FOR EACH STATEMENT,
  // TRIM(LEADING ...)) that are plain names everywhere else.
  bool check_soft_word() const;
  // A soft word that may stand as an alias without AS: none that continues the statement after
  // a table or an expression (USING, RETURNING, IGNORE INDEX, CONNECT BY, a statement's first
  // word in scripts without semicolons ...).
  bool check_soft_alias_word() const;
  bool check_reserved_keyword() const;           // reserved words usable as JSON path keys
  bool match_text(std::string_view upper_word);  // any kind, word given in upper case
  bool check_text(std::string_view word) const;  // any kind, word upper-cased here
  bool match_texts(std::initializer_list<std::string_view> words);
  // Differing ASCII first letters, the usual case, settle it inline.
  bool check_text_seq(std::initializer_list<std::string_view> upper_words) const {
    if (upper_words.size() != 0 &&
        (past_end(current) || initials_differ(tokens[current].text, *upper_words.begin())))
      return false;
    return texts_follow(upper_words);
  }
  bool match_text_seq(std::initializer_list<std::string_view> upper_words);
  // Name-like kinds only. Differing ASCII first characters, the usual case, settle it inline.
  bool check_identifier_text(std::string_view word) const {
    if (!is_identifier_token()) return false;
    std::string_view text = tokens[current].text;
    return !initials_differ(text, word) && equals_ignoring_case(text, word);
  }
  bool match_identifier(std::string_view word) {
    if (!check_identifier_text(word)) return false;
    ++current;
    return true;
  }
  bool check_next_identifier(std::string_view word) const;
  bool check_dash_name() const;
  bool is_identifier_token() const {  // Identifier, QuotedIdentifier or Var
    if (past_end(current)) return false;
    TokenType t = tokens[current].token_type;
    return t == TokenType::Identifier || t == TokenType::QuotedIdentifier || t == TokenType::Var;
  }

  // ---- Nesting guard -------------------------------------------------------------------------
  // Counts one level of recursion for its lifetime. Every operand passes here a few times, so the
  // scope is a plain object in the caller's frame and its test inline (see TESSORAN_ENTER_NESTED).
  class NestingScope {
   public:
    explicit NestingScope(Parser& p) : parser_(p) { ++p.nesting_; }
    NestingScope(const NestingScope&) = delete;
    NestingScope& operator=(const NestingScope&) = delete;
    ~NestingScope() { --parser_.nesting_; }
    // True when the level count passed its limit or the thread's stack is nearly used up.
    [[gnu::always_inline]] bool too_deep() const {
      const unsigned outer = parser_.nesting_ - 1;
      return outer >= kMaxNesting || parser_.stack_guard_.exceeded(outer);
    }

   private:
    Parser& parser_;
  };
  [[gnu::cold]] static SqlError nesting_error();

  // ---- Text rebuilt from tokens --------------------------------------------------------------
  std::string spaced_text_of_tokens(std::size_t start, std::size_t end) const;
  // The source text of characters [from, to) (token offsets) as written, comments and spacing
  // included; none when the parser was not given the source.
  std::optional<std::string_view> source_text(std::uint32_t from, std::uint32_t to) const;

  // ---- Statements ----------------------------------------------------------------------------
  // Every statement of the token list, in source order.
  Result<std::vector<ast::Expression>> parse();
  // Hands each statement to `visit` with the comments of its tokens (its `;` included) as soon as
  // it is read, so that one statement's tree is alive at a time; once `visit` says stop, the rest
  // of the text is still read for its parse error, and not handed on.
  Result<void> parse_each(const StatementVisitor& visit);
  // As `parse_each`, reading the tokens from `scanner` a statement at a time into an empty list,
  // so that one statement's tokens are held at a time. A statement that reads past its `;` (a
  // block of statements, a parse error) is read again with every token left, as `parse_each`
  // reads it; a tokenize error is the result as it is there, though statements before it may have
  // been handed to `visit`.
  Result<void> parse_each(tokens::Scanner& scanner, const StatementVisitor& visit);
  // One statement at the cursor (leading semicolons skipped).
  Result<ast::Expression> parse_statement();
  // A parse error with the line and column of the token where parsing stopped filled in.
  [[gnu::cold]] SqlError with_position(SqlError error) const;

  // ---- Identifiers and names -----------------------------------------------------------------
  Result<std::string> expect_identifier_or_keyword();
  Result<std::string> expect_identifier_or_safe_keyword();
  Result<std::string> expect_identifier();
  Result<ast::Identifier> parse_identifier();
  Result<ast::Identifier> parse_identifier_or_keyword();
  Result<ast::Identifier> parse_identifier_or_safe_keyword();
  Result<ast::Identifier> parse_identifier_or_string();
  Result<ast::Identifier> parse_table_part();
  ast::Identifier parse_number_led_identifier();
  bool at_number_led_identifier() const;
  ast::OptExpr parse_string_as_identifier();
  Result<ast::OptExpr> parse_column();
  ast::OptExpr parse_var_or_placeholder();
  Result<ast::OptExpr> parse_wrapped_id_vars();
  Result<std::vector<ast::Identifier>> parse_identifier_list();

  // ---- Literals, parameters and names --------------------------------------------------------
  ast::OptExpr parse_number_literal();
  ast::OptExpr parse_string_literal();
  Result<std::int64_t> expect_number();
  Result<std::string> expect_string();
  ast::OptExpr parse_placeholder();
  ast::OptExpr parse_optional_identifier();
  ast::OptExpr parse_identifier_like();
  ast::OptExpr parse_name_part();
  std::optional<ast::TableRef> parse_qualified_name();

  // ---- Precedence chain ----------------------------------------------------------------------
  Result<ast::Expression> parse_expression();
  Result<ast::OptExpr> parse_assignment();
  Result<ast::Expression> parse_or();
  // The logical operators binding at least as tightly as `min_level`: 1 OR, 2 XOR, 3 AND.
  Result<ast::Expression> parse_logical_from(int min_level);
  Result<ast::Expression> parse_not();
  Result<ast::Expression> parse_comparison();
  // The comparisons and predicates (LIKE, IN, IS, ...) that follow an operand already read.
  Result<ast::Expression> parse_predicates(ast::Expression left);
  Result<ast::OptExpr> parse_escape();
  // `(schema.op)` after OPERATOR: the qualified operator name as written, without blanks.
  Result<std::string> parse_operator_name();
  Result<ast::Expression> parse_bitwise_or();
  // The bitwise operators binding at least as tightly as `min_level`: 1 OR, 2 XOR, 3 AND, 4 shifts.
  Result<ast::Expression> parse_bitwise_from(int min_level);
  Result<ast::Expression> parse_additive();
  Result<ast::Expression> parse_additive_from(ast::Expression left);
  Result<ast::Expression> parse_multiplicative();
  Result<ast::Expression> parse_power();
  Result<ast::Expression> parse_unary();
  ast::OptExpr parse_bitwise();
  Result<ast::Expression> parse_binary_tail(ast::Expression operand);
  // The levels of the chain that one routine can climb to from an operand, tightest first.
  enum class ChainLevel : std::uint8_t { Power, Multiplicative, Additive, Bitwise, Comparison };
  // An operand and the operators after it up to level `top`.
  Result<ast::Expression> parse_chain_up_to(ChainLevel top);
  // True at a token that no level of the chain reads after an operand (a comma, a closing
  // parenthesis, a clause keyword, AND/OR/XOR, the end). Tested about three times per operand, so
  // inline; the set holds no word tested by its text and no token a level below the logical ones
  // consumes.
  bool at_operand_end() const {
    static constexpr TokenSet kOperandEnds{
        TokenType::Comma,    TokenType::RParen,  TokenType::Semicolon, TokenType::From,
        TokenType::As,       TokenType::Then,    TokenType::When,      TokenType::Else,
        TokenType::End,      TokenType::Where,   TokenType::Join,      TokenType::On,
        TokenType::Union,    TokenType::Except,  TokenType::Intersect, TokenType::Having,
        TokenType::Order,    TokenType::OrderBy, TokenType::Group,     TokenType::GroupBy,
        TokenType::Limit,    TokenType::Offset,  TokenType::Inner,     TokenType::Left,
        TokenType::Asc,      TokenType::Desc,    TokenType::Into,      TokenType::Eof,
        TokenType::RBracket, TokenType::And,     TokenType::Or,        TokenType::Xor};
    return past_end(current) || kOperandEnds.contains(tokens[current].token_type);
  }
  Result<ast::Expression> parse_primary();

  // ---- Lists, lambdas and special forms ------------------------------------------------------
  Result<std::vector<ast::Expression>> parse_expression_list();
  Result<std::pair<std::vector<ast::Expression>, ast::OptExpr>> parse_aliased_target();
  Result<std::vector<ast::Expression>> parse_wrapped_aliased_expressions();
  Result<std::vector<ast::Expression>> parse_aliased_arguments();
  Result<ast::Expression> parse_lambda_keyword();
  Result<std::vector<ast::Expression>> parse_lambda();
  Result<ast::OptExpr> parse_if();
  Result<ast::OptExpr> parse_position();
  Result<ast::OptExpr> parse_function_or_odbc_fn();
  Result<ast::OptExpr> parse_xml_element_args();
  Result<std::vector<ast::Expression>> parse_wrapped_assignments();
  Result<ast::Expression> parse_case();

  // ---- Function calls ------------------------------------------------------------------------
  // After the opening parenthesis: the call of a name that has no form of its own.
  Result<ast::Expression> parse_generic_function_call(std::string name, std::string_view upper_name,
                                                      bool quoted);
  Result<std::vector<ast::Expression>> parse_function_args();
  Result<ast::OptExpr> parse_filter_clause();
  Result<ast::OptExpr> parse_simple_function_call();
  Result<ast::Expression> parse_parameterized_aggregate(ast::Expression call);
  Result<ast::OptExpr> parse_query_parameter();
  Result<ast::OptExpr> parse_next_value_for();

  // ---- Postfix forms -------------------------------------------------------------------------
  Result<ast::Expression> parse_cast_postfix(ast::Expression operand);
  Result<ast::Expression> parse_operand_postfix(ast::Expression operand);
  Result<ast::Expression> parse_colon_json_path(ast::Expression operand);
  // The name other parsers use for the colon path after an operand.
  Result<ast::Expression> parse_json_path_after_dot(ast::Expression operand) {
    return parse_colon_json_path(std::move(operand));
  }
  Result<ast::Expression> parse_json_path_segment();
  Result<ast::OptExpr> parse_bracket(ast::OptExpr base);
  ast::OptExpr parse_slice_bound();
  Result<ast::OptExpr> parse_slice(ast::OptExpr start);
  ast::OptExpr parse_comprehension_argument();
  Result<ast::OptExpr> parse_subscripts_and_fields(ast::OptExpr operand);
  Result<ast::Expression> parse_connect_by_root();
  Result<ast::Expression> parse_connect_by_comparison();
  Result<ast::Expression> parse_connect_by_condition();

  // ---- Data types and casts ------------------------------------------------------------------
  Result<ast::DataType> parse_column_data_type();
  bool is_data_type_word() const;
  Result<ast::DataType> parse_cast_type();
  ast::DataType cast_target(ast::DataType type) const;
  // Whether a timestamp type named `upper_name` (TIMESTAMP or TIMESTAMPTZ) holds an instant with
  // its zone: BigQuery's TIMESTAMP does, its zoneless timestamp being DATETIME.
  bool timestamp_is_zoned(std::string_view upper_name) const {
    return upper_name == "TIMESTAMPTZ" ||
           (upper_name == "TIMESTAMP" && is_dialect(DialectType::BigQuery));
  }
  Result<std::pair<std::optional<std::string>, std::optional<std::uint32_t>>>
  parse_wrapped_number_or_identifier_list();
  Result<std::vector<ast::StructField>> parse_type_parameters(TypeParameterMode mode);
  Result<ast::DataType> parse_nested_type(std::string_view upper_word);
  Result<ast::DataType> parse_array_type_suffix(ast::DataType type);
  ast::OptExpr parse_typed_literal();
  Result<ast::Expression> parse_cast();
  Result<ast::Expression> parse_try_cast();
  Result<ast::Expression> parse_safe_cast();

  // ---- Windows -------------------------------------------------------------------------------
  Result<ast::Expression> parse_window_suffixes(ast::Expression node);
  Result<std::optional<ast::WindowFrame>> parse_window_frame();
  Result<FrameBound> parse_frame_bound();
  Result<ast::Expression> parse_window_spec();
  // The parenthesised body after OVER, the opening parenthesis already consumed.
  Result<ast::Over> parse_over_body();

  // ---- Intervals -----------------------------------------------------------------------------
  Result<ast::OptExpr> parse_interval(bool keyword_required);
  bool is_interval_unit_word() const;

 private:
  // The statement loop of `parse` and `parse_each`: hands `take` each statement and the token
  // range it was read from; `take` answers whether to go on handing statements over.
  template <class Take>
  Result<void> parse_statements(Take&& take);
  // What peek and advance give at end of input: the last token, or a synthetic end token for an
  // empty list.
  const Token& token_past_end() const;
  // The trailing comments of `token`, copied: previous_trailing_comments' rare path.
  [[gnu::noinline]] std::vector<std::string> copy_trailing_comments(const Token& token) const;
  // check_text_seq's full test: the tokens from the cursor spell `upper_words` in any case.
  bool texts_follow(std::initializer_list<std::string_view> upper_words) const;

  // Forms of parse_primary, split by the construct they start.
  Result<ast::Expression> parse_literal_token();
  Result<ast::Expression> parse_star_form();
  Result<ast::Expression> parse_name_form();
  Result<ast::Expression> parse_keyword_as_name();
  Result<ast::Expression> parse_keyword_qualified_column();
  Result<ast::Expression> parse_keyword_call();
  Result<ast::Expression> parse_current_datetime_function();
  // After a call's opening parenthesis: the function-call parser, then parameterised-aggregate
  // and window suffixes.
  Result<ast::Expression> parse_call_handoff(std::string name, std::string_view upper_name,
                                             bool quoted);
  Result<ast::Expression> parse_parenthesized();
  Result<ast::Expression> parse_parameter_form();
  Result<ast::Expression> parse_bracket_form();
  Result<ast::Expression> parse_brace_form();
  Result<ast::Expression> parse_row_constructor();
  Result<ast::OptExpr> parse_typed_constructor();
  Result<ast::Expression> parse_exists();
  Result<ast::Expression> parse_date_time_word();
  Result<ast::Expression> parse_timestamp_word();
  ast::Expression type_or_typed_literal(ast::DataType type);
  bool at_double_slash() const;
  Result<ast::OptExpr> parse_approximate();
  Result<ast::Expression> parse_connect_by_root_word();
  Result<ast::OptExpr> parse_introducer();
  Result<ast::Expression> parse_interval_word();
  Result<ast::Expression> parse_lambda_body(std::vector<ast::Identifier> parameters);
  Result<ast::OptExpr> parse_typed_lambda();
  Result<ast::Expression> parse_comprehension_tail(ast::Expression element, TokenType closing);
  Result<ast::Expression> parse_in_forms(ast::Expression left, bool negated, bool global);
  Result<ast::Expression> parse_is_forms(ast::Expression left);
  // The operators of one level after an operand already read.
  Result<ast::Expression> parse_logical_tail(int min_level, ast::Expression left);
  Result<ast::Expression> parse_bitwise_tail(int min_level, ast::Expression left);
  Result<ast::Expression> parse_multiplicative_tail(ast::Expression left);
  Result<ast::Expression> parse_power_tail(ast::Expression left);
  Result<ast::OptExpr> parse_not_forms(ast::Expression& left, bool global);
  Result<ast::Expression> parse_bracket_postfix(ast::Expression operand);
  Result<ast::Expression> parse_dot_postfix(ast::Expression operand);
  Result<std::optional<std::string>> parse_custom_type_arguments();
  Result<ast::Expression> parse_expression_statement();
  // After AS in a statement: one name, or a parenthesised list of column names.
  Result<ast::Expression> parse_statement_alias(ast::Expression e,
                                                std::vector<std::string> pre_comments);

  unsigned nesting_ = 0;
  // The token index where the latest expression statement began (none: SIZE_MAX); lets the
  // statement loop tell an expression statement from a statement keyword.
  std::size_t expression_statement_at_ = static_cast<std::size_t>(-1);
  StackGuard stack_guard_;
  // tokens.size(), kept so that the cursor tests, run for nearly every token, need no division.
  std::size_t token_count_ = 0;
  mutable bool looked_past_end_ = false;  // see past_end
  mutable SourceText source_;             // remembers where its last search ended
};

}  // namespace tessoran

// Counts one more level of nesting for the rest of the enclosing block, or returns the nesting
// error from the enclosing routine when the input nests too deep.
#define TESSORAN_ENTER_NESTED(parser)                            \
  const ::tessoran::Parser::NestingScope nesting_scope_(parser); \
  if (nesting_scope_.too_deep()) [[unlikely]]                    \
  return std::unexpected(::tessoran::Parser::nesting_error())
