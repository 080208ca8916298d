// Operators, predicates, CASE, ordered items, lambdas and the small expression forms.
#include <algorithm>

#include "ast/clauses.h"
#include "ast/operator_binding.h"
#include "ast/ops.h"
#include "ast/query.h"
#include "generator/generator.h"
#include "generator/operands.h"
#include "tessoran/dialect.h"
#include "tokens/unicode.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using D = DialectType;

namespace {

// Says whether a text is an operator spelled as a word: AND qualifies, || and an empty text do
// not. write_operator uses the answer to choose keyword case, and generate_unary_op also uses it
// to decide whether a space follows the operator.
bool all_letters(std::string_view text) {
  // An empty text would otherwise pass through the loop untouched and count as letters.
  if (text.empty()) return false;
  // Operators are ASCII: decode (and allocate) only for other text. A symbol tells at its first
  // byte.
  bool ascii = true;
  for (const char c : text) {
    // The cast matters where char is signed: a byte such as 0xC3 would then be negative and never
    // compare as 0x80 or more.
    if (static_cast<unsigned char>(c) >= 0x80) {
      ascii = false;
      break;
    }
    if (!unicode::is_ascii_alpha(static_cast<char32_t>(c))) return false;
  }
  if (ascii) return true;
  // Decoding starts again from the first byte, so the ASCII letters already passed are checked a
  // second time and whatever follows the first non-ASCII byte is checked here for the first time.
  const unicode::Decoded chars = unicode::decode(text);
  for (char32_t c : chars.chars)
    if (!unicode::is_alphabetic(c)) return false;
  return true;
}

// Keywords made of letters follow the keyword case; symbols are written as they stand.
void write_operator(Generator& g, std::string_view text) {
  if (all_letters(text))
    g.write_keyword(text);
  else
    g.write(text);
}

// The operator of a link in a left-leaning arithmetic chain; empty for anything else, an empty
// handle included (the dispatch reports that one).
std::string_view chain_operator(const Expression& e) {
  // The kind is asked only of a handle that holds a node, so this test has to stay ahead of the
  // switch.
  if (e.empty()) return {};
  switch (e.kind()) {
    case Kind::Add: return "+";
    case Kind::Sub: return "-";
    case Kind::Mul: return "*";
    case Kind::Div: return "/";
    case Kind::Concat: return "||";
    default: return {};
  }
}

// Decides where generate_in and generate_paren lay their content out as an indented block. Only
// the node itself is looked at: a query inside a Paren does not count. Unlike chain_operator, it
// does not test for an empty handle first.
bool is_query(const Expression& e) {
  const Kind k = e.kind();
  return k == Kind::Select || k == Kind::Union || k == Kind::Intersect || k == Kind::Except ||
         k == Kind::Subquery;
}

}  // namespace

// Writes an operand: a Column directly (no trailing comments), anything else through the dispatch.
static Status write_operand(Generator& g, const Expression& e) {
  // This path skips the dispatch, so whatever a column needs besides its reference has to be
  // written here; that is why the outer join mark is handled on the spot.
  if (const auto* c = e.try_get<Kind::Column>()) {
    TESSORAN_GEN_TRY(g.generate_column_reference(*c));
    if (c->join_mark && g.config.outer_join_marks) g.write(" (+)");
    return {};
  }
  return g.generate_expression(e);
}

// Runs `write` between parentheses when they are `needed`.
template <typename Write>
static Status parenthesised_if(Generator& g, bool needed, Write write) {
  // If the write fails, its status is returned at once, with the opening parenthesis already in
  // the output and no closing one. The output is therefore only meaningful when the status is a
  // success.
  if (!needed) return write();
  g.write('(');
  TESSORAN_GEN_TRY(write());
  g.write(')');
  return {};
}

// An operand written as chains write theirs (a column directly, see `write_operand`).
static Status write_chain_operand(Generator& g, Kind parent, const Expression& e, bool right) {
  // Emptiness is tested before the kind is read. An empty operand gets no parentheses and goes on
  // to write_operand, whose dispatch reports it.
  return parenthesised_if(g, !e.empty() && ast::needs_parentheses(parent, e.kind(), right),
                          [&] { return write_operand(g, e); });
}

// Applies the same parenthesis test as write_chain_operand, but sends a column through the
// dispatch as well instead of writing it directly. generate_binary_op uses it for its right
// operand.
Status write_bound_operand(Generator& g, Kind parent, const Expression& operand, bool right) {
  return parenthesised_if(g,
                          !operand.empty() && ast::needs_parentheses(parent, operand.kind(), right),
                          [&] { return g.generate_expression(operand); });
}

// Collects the links from the outermost operator down to the innermost, then writes them in
// reverse. For a - b + c it is called with the +, collects + and then -, writes a, and then adds -
// b and + c. The trailing comments of the outermost link are not written here: the caller has to
// write them after this returns, as generate_binary_op does.
Status Generator::generate_arithmetic_chain(Kind kind, const ast::BinaryOp& op,
                                            std::string_view text) {
  // The left spine is walked iteratively so that long chains need no stack. It ends at an operand
  // that needs its parentheses.
  struct Link {
    // Points into the tree without owning the node, so the tree must stay unchanged while the
    // spine is in use.
    const ast::BinaryOp* op;
    Kind kind;
    std::string_view text;
  };
  // Starts with the outermost operator, so the spine is never empty and its back is always the
  // parent of the operand that left points to.
  std::vector<Link> spine{{&op, kind, text}};
  const Expression* left = &op.left;
  // The test is made against the nearest parent, not the top of the chain. If a sum under * needs
  // parentheses, then for (a + b) * c the walk stops at once and a + b is written as a single
  // operand, in parentheses.
  while (!chain_operator(*left).empty() &&
         !ast::needs_parentheses(spine.back().kind, left->kind(), false)) {
    // The link is recorded before left moves down, because its node, kind and text are all read
    // from the operand that left still points to.
    spine.push_back({&left->as<ast::BinaryOp>(), left->kind(), chain_operator(*left)});
    left = &left->as<ast::BinaryOp>().left;
  }
  // The operand at the bottom of the spine comes first in the text, and its parent is the last
  // link collected.
  TESSORAN_GEN_TRY(write_chain_operand(*this, spine.back().kind, *left, false));
  for (auto it = spine.rbegin(); it != spine.rend(); ++it) {
    const ast::BinaryOp& node = *it->op;
    // Comments keep their place around the operator: those of the left side come before it, and
    // its own come between it and the right operand.
    write_comments(node.left_comments);
    write_space();
    write_operator(*this, it->text);
    write_comments(node.operator_comments);
    write_space();
    TESSORAN_GEN_TRY(write_chain_operand(*this, it->kind, node.right, true));
    // Trailing comments of inner chain links come after their right operand.
    if (it + 1 != spine.rend()) write_comments(node.trailing_comments);
  }
  return {};
}

// Writes one operator and hands an arithmetic chain on its left to generate_arithmetic_chain. In a
// + b < c the chain writes a + b, and this method adds < c. The right operand is tested as a right
// operand, which lets a - (b - c) be told apart from a - b - c.
Status Generator::generate_binary_op(Kind kind, const ast::BinaryOp& op, std::string_view text) {
  prefetch_node(op.right);
  // This is the same test that continues the walk inside the chain. A left operand that is empty,
  // is no arithmetic link or needs parentheses takes the other branch, which can add them.
  if (!chain_operator(op.left).empty() && !ast::needs_parentheses(kind, op.left.kind(), false)) {
    const auto& left = op.left.as<ast::BinaryOp>();
    TESSORAN_GEN_TRY(generate_arithmetic_chain(op.left.kind(), left, chain_operator(op.left)));
    // The chain leaves out the trailing comments of its outermost link, so they are written here,
    // before this operator's own comments.
    write_comments(left.trailing_comments);
  } else {
    TESSORAN_GEN_TRY(write_chain_operand(*this, kind, op.left, false));
  }
  write_comments(op.left_comments);
  // In pretty Snowflake output each AND or OR opens a new line. The comparison is with the
  // upper-case spelling, so a caller has to pass the text in that form to get the line break.
  if (config.pretty && is(D::Snowflake) && (text == "AND" || text == "OR")) {
    write_newline();
    write_indent();
    write_keyword(text);
  } else {
    write_space();
    write_operator(*this, text);
  }
  write_comments(op.operator_comments);
  write_space();
  TESSORAN_GEN_TRY(write_bound_operand(*this, kind, op.right, true));
  write_comments(op.trailing_comments);
  return {};
}

// Puts each condition of a left-leaning AND chain on its own line, without recursing along the
// left side. For a AND b AND c, rights holds c and then b; a is written first, and the reverse
// walk adds AND b and AND c. A condition that is no AND leaves rights empty and is written as it
// is.
Status Generator::generate_and_chain(const Expression& condition) {
  std::vector<const Expression*> rights;
  const Expression* left = &condition;
  while (left->is(Kind::And)) {
    rights.push_back(&left->as<ast::BinaryOp>().right);
    left = &left->as<ast::BinaryOp>().left;
  }
  TESSORAN_GEN_TRY(generate_expression(*left));
  for (auto it = rights.rbegin(); it != rights.rend(); ++it) {
    write_newline();
    write_indent();
    write_keyword("AND");
    write_space();
    TESSORAN_GEN_TRY(generate_expression(**it));
  }
  return {};
}

// A word operator is followed by a space, as in NOT x. A symbol is written tight against its
// operand, as in -x, unless the operand's own text begins with a symbol.
Status Generator::generate_unary_op(Kind kind, const ast::UnaryOp& op, std::string_view text) {
  // Within this method the lambda hides the file's write_operand function, so both calls below go
  // through the dispatch and the prefix parenthesis test.
  const auto write_operand = [&] {
    return parenthesised_if(*this, ast::prefix_needs_parentheses(kind, op.this_.kind()),
                            [&] { return generate_expression(op.this_); });
  };
  if (all_letters(text)) {
    write_keyword(text);
    write_space();
    return write_operand();
  }
  write(text);
  // The first character of the operand is known only once it has been generated, so its position
  // is kept and a space is inserted there afterwards. For a minus before -1 the output ends in two
  // minus signs and a 1, and the insertion turns it into - -1. An operand in parentheses begins
  // with ( and stays tight.
  const std::size_t operand_start = output.size();
  TESSORAN_GEN_TRY(write_operand());
  // An operand that begins with a symbol would read back glued to the operator: `- -1` as a
  // comment, `~ *` as `~*`, `~ ~1` as `~~`.
  if (operand_start < output.size() &&
      std::string_view("!#%&*+-/<=>?@^|~").find(output[operand_start]) != std::string_view::npos)
    output.insert(operand_start, 1, ' ');
  return {};
}

Status Generator::generate_d_pipe(const ast::DPipe& d) {
  TESSORAN_GEN_TRY(generate_expression(d.this_));
  write(" || ");
  return generate_expression(d.expression);
}

// The operator_ field selects the form. Without it, a Var in this_ is a prefix operator and
// expression is its operand. With it, the operator stands between this_ and expression, either as
// a bare symbol or as OPERATOR(...).
Status Generator::generate_operator(const ast::Operator& o) {
  if (!o.operator_ && o.this_.is(ast::Kind::Var)) {
    // A prefix operator (`@-@ path`): only readers that keep operator runs whole read it back.
    const std::string& symbol = o.this_.get<ast::Kind::Var>().this_;
    if (!config.bare_operators) return refuse("the operator " + symbol);
    write(symbol);
    write_space();
    return generate_expression(o.expression);
  }
  if (o.operator_ && o.operator_->is(ast::Kind::Var)) {
    // A symbol operator read bare goes back bare. Every reader takes `@?`, but only the
    // PostgreSQL family keeps a user-defined one such as `@@@` whole; the others split it into
    // other operators.
    const std::string& symbol = o.operator_->get<ast::Kind::Var>().this_;
    if (symbol != "@?" && !config.bare_operators) return refuse("the operator " + symbol);
  } else if (o.operator_ && !config.bare_operators) {
    return refuse("OPERATOR()");  // a qualified operator name reads only in the PostgreSQL family
  }
  // Every refusal made by this method itself comes before this point, so it leaves no half-written
  // operator behind.
  TESSORAN_GEN_TRY(generate_expression(o.this_));
  write_space();
  if (o.operator_ && o.operator_->is(ast::Kind::Var)) {
    write(o.operator_->get<ast::Kind::Var>().this_);
  } else if (o.operator_) {
    // The operator's name as read (`pg_catalog.+`): a qualified symbol, not one name.
    const auto* name = o.operator_->try_get<ast::Kind::Identifier>();
    write_keyword("OPERATOR");
    write('(');
    // Only an unquoted Identifier is written straight from its name. A quoted one, or a node of
    // another kind, goes through the dispatch.
    if (name != nullptr && !name->quoted)
      write(name->name);
    else
      TESSORAN_GEN_TRY(generate_expression(*o.operator_));
    write(')');
  }
  write_space();
  return generate_expression(o.expression);
}

Status Generator::generate_at_index(const ast::AtIndex& a) {
  TESSORAN_GEN_TRY(generate_expression(a.this_));
  write_space();
  write_keyword("AT");
  write_space();
  return generate_expression(a.expression);
}

Status Generator::generate_prior(const ast::Prior& p) {
  write_keyword("PRIOR");
  write_space();
  return generate_expression(p.this_);
}

Status Generator::generate_collation(const ast::CollationExpr& c) {
  TESSORAN_GEN_TRY(generate_expression(c.this_));
  write_space();
  write_keyword("COLLATE");
  write_space();
  // Single quotes win if both flags are set; with neither, the collation is written bare.
  const char* q = c.quoted ? "'" : c.double_quoted ? "\"" : "";
  write(q);
  write(c.collation);
  write(q);
  return {};
}

Status Generator::generate_space_separated(const Expression& left, const Expression& right) {
  TESSORAN_GEN_TRY(generate_expression(left));
  write_space();
  return generate_expression(right);
}

Status Generator::generate_anonymous_call(const Expression& callee,
                                          std::span<const Expression> args) {
  TESSORAN_GEN_TRY(generate_expression(callee));
  write('(');
  TESSORAN_GEN_TRY(generate_list(args));
  write(')');
  return {};
}

// ---- predicates -----------------------------------------------------------------------------

Status Generator::generate_in(const ast::In& in) {
  // The right side is chosen in a fixed order: UNNEST first, then the expression list when there
  // is no query, and last the query or a bare operand.
  TESSORAN_GEN_TRY(generate_expression(in.this_));
  // GLOBAL only chooses where a distributed subquery runs, not what IN finds: other targets drop
  // it.
  if (in.global && is(D::ClickHouse)) {
    write_space();
    write_keyword("GLOBAL");
  }
  if (in.not_) {
    write_space();
    write_keyword("NOT");
  }
  write_space();
  write_keyword("IN");
  if (in.unnest) {
    write_space();
    write_keyword("UNNEST");
    write('(');
    TESSORAN_GEN_TRY(generate_expression(*in.unnest));
    write(')');
    return {};
  }
  if (!in.query) {
    // Only a list of one element has special forms, in ClickHouse and DuckDB. Longer lists and an
    // empty one go straight to the parentheses below.
    if (in.expressions.size() == 1) {
      const Expression& only = in.expressions.front();
      // Parentheses stay after NOT IN, where the reader takes no bare operand, and after GLOBAL.
      if (is(D::ClickHouse) && !in.global && !in.not_) {
        // An array literal becomes a plain list, so x IN [1, 2] is written x IN (1, 2).
        if (const auto* arr = only.try_get<Kind::Array>()) {
          write(" (");
          TESSORAN_GEN_TRY(generate_list(arr->expressions));
          write(')');
          return {};
        }
        write_space();
        return generate_expression(only);
      }
      // A lone name stays bare because it may stand for a list to search; in parentheses it would
      // be a list holding that one value.
      if (is(D::DuckDb) &&
          (only.is(Kind::Identifier) || only.is(Kind::Column) || only.is(Kind::Dot))) {
        write_space();
        return generate_expression(only);
      }
    }
    write(" (");
    TESSORAN_GEN_TRY(generate_list(in.expressions));
    write(')');
    return {};
  }
  const Expression& q = *in.query;
  // The query field may also hold an operand that is no query. It is then written without
  // parentheses.
  if (in.expressions.empty() && !is_query(q)) {
    write_space();
    return generate_expression(q);
  }
  write(" (");
  const bool block = is_query(q) && config.pretty;
  if (block) {
    write_newline();
    // The level is raised before write_indent so that the query's first line is already indented,
    // and lowered again before the indent of the closing parenthesis.
    ++indent_level;
    write_indent();
  }
  TESSORAN_GEN_TRY(generate_expression(q));
  if (block) {
    write_newline();
    --indent_level;
    write_indent();
  }
  write(')');
  return {};
}

Status Generator::generate_between(const ast::Between& b) {
  TESSORAN_GEN_TRY(generate_expression(b.this_));
  if (b.not_) {
    write_space();
    write_keyword("NOT");
  }
  TESSORAN_GEN_TRY(write_keyword_clause("BETWEEN", b.low));
  write_space();
  write_keyword("AND");
  write_space();
  return generate_expression(b.high);
}

// Covers a star used as the operand of a pattern, such as * LIKE 'a%', which only DuckDB output
// keeps. generate_like_op and generate_similar_to call it before they write anything.
Status Generator::refuse_star_pattern(const ast::Expression& operand) const {
  if (!operand.is(Kind::Star) || is(D::DuckDb)) return {};
  return refuse("a name pattern on a star");
}

// The operator word comes from the caller, so one method serves several pattern operators. The
// parts come in the order NOT, operator, quantifier, pattern, ESCAPE, as in a NOT LIKE ANY
// followed by its patterns.
Status Generator::generate_like_op(const ast::LikeOp& l, std::string_view text) {
  TESSORAN_GEN_TRY(refuse_star_pattern(l.left));
  TESSORAN_GEN_TRY(generate_expression(l.left));
  write_space();
  if (l.negated) {
    write_keyword("NOT");
    write_space();
  }
  write_keyword(text);
  if (l.quantifier) {
    write_space();
    write_keyword(*l.quantifier);
  }
  write_space();
  TESSORAN_GEN_TRY(generate_expression(l.right));
  if (l.escape) {
    TESSORAN_GEN_TRY(write_keyword_clause("ESCAPE", *l.escape));
  }
  return {};
}

Status Generator::generate_is_null(const ast::IsNull& n) {
  // Keeps the form NOT x IS NULL apart from x IS NOT NULL. Both mean the same, since NOT binds
  // more loosely than IS. Without not_, postfix_form has no effect.
  if (n.not_ && n.postfix_form) {
    write_keyword("NOT");
    write_space();
    TESSORAN_GEN_TRY(generate_expression(n.this_));
    write_space();
    write_keyword("IS");
    write_space();
    write_keyword("NULL");
    return {};
  }
  TESSORAN_GEN_TRY(generate_expression(n.this_));
  write_space();
  write_keyword("IS");
  if (n.not_) {
    write_space();
    write_keyword("NOT");
  }
  write_space();
  write_keyword("NULL");
  return {};
}

Status Generator::generate_is_true_false(const ast::IsTrueFalse& t, bool value) {
  TESSORAN_GEN_TRY(generate_expression(t.this_));
  write_space();
  write_keyword("IS");
  if (t.not_) {
    write_space();
    write_keyword("NOT");
  }
  write_space();
  write_keyword(value ? "TRUE" : "FALSE");
  return {};
}

// The optional parts follow a fixed order, as in x IS NOT JSON OBJECT WITH UNIQUE KEYS.
Status Generator::generate_is_json(const ast::IsJson& j) {
  TESSORAN_GEN_TRY(generate_expression(j.this_));
  write_space();
  write_keyword("IS");
  if (j.negated) {
    write_space();
    write_keyword("NOT");
  }
  write_space();
  write_keyword("JSON");
  if (j.json_type) {
    write_space();
    write_keyword(*j.json_type);
  }
  if (j.unique_keys) {
    write_space();
    switch (*j.unique_keys) {
      case ast::JsonUniqueKeys::With: write_keyword("WITH UNIQUE KEYS"); break;
      case ast::JsonUniqueKeys::Without: write_keyword("WITHOUT UNIQUE KEYS"); break;
      case ast::JsonUniqueKeys::Shorthand: write_keyword("UNIQUE KEYS"); break;
    }
  }
  return {};
}

Status Generator::generate_exists(const ast::Exists& e) {
  if (e.not_) {
    write_keyword("NOT");
    write_space();
  }
  write_keyword("EXISTS");
  write('(');
  TESSORAN_GEN_TRY(generate_expression(e.this_));
  write(')');
  return {};
}

// Takes either one whole operand on each side or four endpoints, written (a, b) OVERLAPS (c, d).
// The whole operands win if both forms are filled in.
Status Generator::generate_overlaps(const ast::OverlapsExpr& o) {
  if (o.this_ && o.expression) {
    TESSORAN_GEN_TRY(generate_expression(*o.this_));
    write_space();
    write_keyword("OVERLAPS");
    write_space();
    return generate_expression(*o.expression);
  }
  if (!(o.left_start && o.left_end && o.right_start && o.right_end)) return {};
  write('(');
  TESSORAN_GEN_TRY(generate_expression(*o.left_start));
  write(", ");
  TESSORAN_GEN_TRY(generate_expression(*o.left_end));
  write(") ");
  write_keyword("OVERLAPS");
  write(" (");
  TESSORAN_GEN_TRY(generate_expression(*o.right_start));
  write(", ");
  TESSORAN_GEN_TRY(generate_expression(*o.right_end));
  write(')');
  return {};
}

Status Generator::generate_similar_to(const ast::SimilarToExpr& s) {
  TESSORAN_GEN_TRY(refuse_star_pattern(s.this_));
  TESSORAN_GEN_TRY(generate_expression(s.this_));
  if (s.not_) {
    write_space();
    write_keyword("NOT");
  }
  TESSORAN_GEN_TRY(write_keyword_clause("SIMILAR TO", s.pattern));
  if (s.escape) {
    TESSORAN_GEN_TRY(write_keyword_clause("ESCAPE", *s.escape));
  }
  return {};
}

Status Generator::generate_quantified_expr(const ast::QuantifiedExpr& q, std::string_view text) {
  TESSORAN_GEN_TRY(generate_expression(q.this_));
  write_space();
  if (q.op) {
    // The table is indexed by the numeric value of the operator, so its order has to match the
    // enum's: value 1 gives <>, value 5 gives >=. An operator added to the enum needs its entry at
    // the same position here.
    static constexpr std::string_view kOps[] = {"=", "<>", "<", "<=", ">", ">="};
    write(kOps[static_cast<size_t>(*q.op)]);
    write_space();
  }
  write_keyword(text);
  write(config.quantifier_paren_unspaced ? "(" : " (");
  TESSORAN_GEN_TRY(generate_expression(q.subquery));
  write(')');
  return {};
}

// ---- CASE, ordering, lambdas -------------------------------------------------------------------

Status Generator::generate_case(const ast::Case& c) {
  const bool block = config.pretty && is(D::Snowflake);
  const auto separator = [&] {
    if (block) {
      write_newline();
      write_indent();
    } else {
      write_space();
    }
  };
  write_keyword("CASE");
  if (c.operand) {
    write_space();
    TESSORAN_GEN_TRY(generate_expression(*c.operand));
  }
  // Raised only after CASE and its operand, so that WHEN, THEN and ELSE each start a line one
  // level deeper. It is lowered before the last separator, which puts END back at the level of
  // CASE.
  if (block) ++indent_level;
  for (const auto& [when, then] : c.whens) {
    separator();
    write_keyword("WHEN");
    write_space();
    TESSORAN_GEN_TRY(generate_expression(when));
    separator();
    write_keyword("THEN");
    write_space();
    TESSORAN_GEN_TRY(generate_expression(then));
  }
  if (c.else_) {
    separator();
    write_keyword("ELSE");
    write_space();
    TESSORAN_GEN_TRY(generate_expression(*c.else_));
  }
  if (block) --indent_level;
  separator();
  write_keyword("END");
  return {};
}

Status Generator::generate_ordered(const ast::Ordered& o) {
  TESSORAN_GEN_TRY(generate_expression(o.this_));
  // DESC wins over explicit_asc, and a plain ascending item is written without a keyword.
  if (o.desc) {
    write_space();
    write_keyword("DESC");
  } else if (o.explicit_asc) {
    write_space();
    write_keyword("ASC");
  }
  if (o.nulls_first) {
    const bool first = *o.nulls_first;
    // NULLS is left out where it would only repeat what the branches below take as the dialect's
    // default. The first group defaults to nulls last, so only NULLS FIRST is written. The second
    // sorts nulls as the largest values: with DESC, NULLS FIRST is dropped and NULLS LAST is
    // written, and ascending order is the reverse. Other dialects get the clause whenever the tree
    // has one.
    bool written = true;
    if (is_any(D::DuckDb, D::Trino, D::Presto, D::ClickHouse, D::Athena, D::Drill, D::Dremio,
               D::Exasol))
      written = first;
    else if (is_any(D::Postgres, D::Snowflake, D::Redshift, D::Oracle))
      written = o.desc ? !first : first;
    if (written) {
      write_space();
      write_keyword("NULLS");
      write_space();
      write_keyword(first ? "FIRST" : "LAST");
    }
  }
  if (o.with_fill) {
    write_space();
    TESSORAN_GEN_TRY(generate_with_fill(*o.with_fill));
  }
  return {};
}

Status Generator::generate_ordered_list(std::span<const ast::Ordered> items) {
  bool first = true;
  for (const ast::Ordered& o : items) {
    if (!first) write(", ");
    first = false;
    TESSORAN_GEN_TRY(generate_ordered(o));
  }
  return {};
}

Status Generator::generate_with_fill(const ast::WithFill& w) {
  write_keyword("WITH FILL");
  // The table holds pointers so that no expression is copied, and its order is the order of the
  // clauses in the text. In the loop, the first dereference reaches the optional and the second
  // its expression.
  const std::pair<const ast::OptExpr*, std::string_view> parts[] = {
      {&w.from_, "FROM"}, {&w.to, "TO"}, {&w.step, "STEP"}};
  for (const auto& [part, keyword] : parts) {
    if (!*part) continue;
    write_space();
    write_keyword(keyword);
    write_space();
    TESSORAN_GEN_TRY(generate_expression(**part));
  }
  if (w.interpolate) {
    write_space();
    write_keyword("INTERPOLATE");
    write(" (");
    TESSORAN_GEN_TRY(generate_expression(*w.interpolate));
    write(')');
  }
  return {};
}

Status Generator::generate_lambda(const ast::LambdaExpr& l) {
  // The colon form lists its parameters without parentheses or types, as in LAMBDA x, y : x + y.
  if (l.colon) {
    write_keyword("LAMBDA");
    write_space();
    TESSORAN_GEN_TRY(generate_identifiers(l.parameters));
    write(" : ");
  } else {
    // Parameter types are Snowflake's; other readers take untyped parameters.
    const bool typed = (!config.dialect || is_any(D::Snowflake, D::Generic)) &&
                       std::any_of(l.parameter_types.begin(), l.parameter_types.end(),
                                   [](const auto& t) { return t.has_value(); });
    // Any parameter count but one takes parentheses, so an empty list still gives () -> 1, while a
    // single untyped parameter gives x -> x + 1.
    const bool parens = l.parameters.size() != 1 || (typed && l.parameter_types.size() > 1);
    if (parens) write('(');
    for (std::size_t i = 0; i < l.parameters.size(); ++i) {
      if (i > 0) write(", ");
      TESSORAN_GEN_TRY(generate_identifier(l.parameters[i]));
      // The list of types may be shorter than the list of parameters and may have gaps, so the
      // index is checked before the entry is read.
      if (typed && i < l.parameter_types.size() && l.parameter_types[i]) {
        write_space();
        TESSORAN_GEN_TRY(generate_data_type(*l.parameter_types[i]));
      }
    }
    write(parens ? ") -> " : " -> ");
  }
  return generate_expression(l.body);
}

Status Generator::generate_paren(const ast::Paren& p) {
  // A joined table is passed to the dispatch with no parentheses added here; the trailing comments
  // below are written in either case.
  if (p.this_.is(Kind::JoinedTable)) {
    TESSORAN_GEN_TRY(generate_expression(p.this_));
  } else {
    write('(');
    const bool block = config.pretty && is_query(p.this_);
    if (block) {
      write_newline();
      ++indent_level;
      write_indent();
    }
    TESSORAN_GEN_TRY(generate_expression(p.this_));
    if (block) {
      write_newline();
      --indent_level;
    }
    write(')');
  }
  write_comments(p.trailing_comments);
  return {};
}

Status Generator::generate_subscript(const ast::Subscript& s) {
  // Checked first, so that a target without bracket syntax is refused before any output is
  // written.
  TESSORAN_GEN_TRY(refuse_brackets("Subscript"));
  // A call's result is subscripted in parentheses: PostgreSQL reads no bracket after a call, and
  // DuckDB reads one after an aggregate's FILTER as part of the filter's condition.
  const bool call = s.this_.is(Kind::Filter) || s.this_.is(Kind::AggregateFunction) ||
                    s.this_.is(Kind::ArrayAgg) ||
                    (s.this_.is(Kind::Function) && is_any(D::Postgres, D::Redshift));
  if (call) write('(');
  TESSORAN_GEN_TRY(generate_expression(s.this_));
  if (call) write(')');
  write('[');
  TESSORAN_GEN_TRY(generate_expression(s.index));
  write(']');
  return {};
}

Status Generator::generate_at_time_zone(const ast::AtTimeZone& a) {
  // Exasol gets a function call whose source zone is fixed as UTC: ts AT TIME ZONE 'Europe/Paris'
  // becomes CONVERT_TZ(ts, 'UTC', 'Europe/Paris').
  if (is(D::Exasol)) {
    write_keyword("CONVERT_TZ");
    write('(');
    TESSORAN_GEN_TRY(generate_expression(a.this_));
    write(", 'UTC', ");
    TESSORAN_GEN_TRY(generate_expression(a.zone));
    write(')');
    return {};
  }
  TESSORAN_GEN_TRY(generate_expression(a.this_));
  write_space();
  write_keyword("AT TIME ZONE");
  write_space();
  return generate_expression(a.zone);
}

Status Generator::generate_filter(const ast::Filter& f) {
  TESSORAN_GEN_TRY(generate_expression(f.this_));
  write_space();
  write_keyword("FILTER");
  write('(');
  write_keyword("WHERE");
  write_space();
  TESSORAN_GEN_TRY(generate_expression(f.expression));
  write(')');
  return {};
}

Status Generator::generate_method_call(const ast::MethodCall& m) {
  TESSORAN_GEN_TRY(generate_expression(m.this_));
  if (output_ends_in_number()) write_space();  // `5 .f()`: not the number `5.`
  write('.');
  // A name beginning with a digit reads as a name only where the tokenizer takes such names, and
  // there only apart from the dot (`.5b` is a number); elsewhere it is quoted.
  const std::string_view method = m.method.name;
  // Only an unquoted name needs this care. A method 5b is written quoted where identifiers may not
  // start with a digit, and as x. 5b, with a space after the dot, where they may.
  const bool digit_led =
      !m.method.quoted && !method.empty() && method[0] >= '0' && method[0] <= '9';
  // Without a configured dialect, the tokenizer rules of the generic one decide.
  if (digit_led && !Dialect::get(config.dialect.value_or(DialectType::Generic))
                        .tokenizer_config.identifiers_can_start_with_digit) {
    // Works on a temporary identifier marked as quoted, so the node in the tree keeps its own
    // flag.
    TESSORAN_GEN_TRY(
        generate_alias_identifier(ast::Identifier{.name = m.method.name, .quoted = true}));
  } else if (digit_led) {
    write_space();
    write(m.method.name);
  } else if (m.method.quoted) {
    TESSORAN_GEN_TRY(generate_alias_identifier(m.method));
  } else {
    write(m.method.name);
  }
  write('(');
  TESSORAN_GEN_TRY(generate_list(m.args));
  write(')');
  return {};
}

// ---- constructors --------------------------------------------------------------------------

Status Generator::generate_tuple(const ast::Tuple& t) {
  // A pair whose second element is a table alias stands for an aliased expression and is written
  // as expr AS alias, without parentheses of its own.
  if (t.expressions.size() == 2 && t.expressions[1].is(Kind::TableAlias)) {
    TESSORAN_GEN_TRY(generate_expression(t.expressions[0]));
    write_space();
    write_keyword("AS");
    write_space();
    return generate_expression(t.expressions[1]);
  }
  // Pretty output puts each element on its own line, with the comma ending the line before. A
  // tuple of one element or none stays on one line.
  if (config.pretty && t.expressions.size() >= 2) {
    write('(');
    write_newline();
    ++indent_level;
    bool first = true;
    for (const Expression& e : t.expressions) {
      if (!first) {
        write(',');
        write_newline();
      }
      first = false;
      write_indent();
      TESSORAN_GEN_TRY(generate_expression(e));
    }
    --indent_level;
    write_newline();
    write(')');
    return {};
  }
  write('(');
  TESSORAN_GEN_TRY(generate_list(t.expressions));
  write(')');
  return {};
}

Status Generator::generate_struct(const ast::Struct& s) {
  // An unnamed field is keyed by its position, counted from zero over all fields, named ones
  // included. A field a with value 1 followed by an unnamed 2 gives the keys 'a' and '_1'.
  const auto key = [&](const ast::Optional<std::string>& name, size_t i) {
    write('\'');
    if (name) {
      write(*name);
    } else {
      write('_');
      write(std::to_string(i));
    }
    write('\'');
  };
  // Snowflake takes the call form even if struct_literal_braces is set. The same two fields come
  // out as OBJECT_CONSTRUCT('a', 1, '_1', 2) there and as {'a': 1, '_1': 2} with braces.
  if (is(D::Snowflake) || config.struct_literal_braces) {
    const bool object = is(D::Snowflake);
    if (object) {
      write_keyword("OBJECT_CONSTRUCT");
      write('(');
    } else {
      write('{');
    }
    size_t i = 0;
    for (const auto& [name, value] : s.fields) {
      if (i) write(", ");
      key(name, i);
      write(object ? ", " : ": ");
      TESSORAN_GEN_TRY(generate_expression(value));
      // Advances for named fields too, since key uses it as the field's position.
      ++i;
    }
    write(object ? ')' : '}');
    return {};
  }
  const bool backticks = is_any(D::Hive, D::Spark, D::Databricks);
  write_keyword("STRUCT");
  write('(');
  bool first = true;
  for (const auto& [name, value] : s.fields) {
    if (!first) write(", ");
    first = false;
    // Every dialect gets the value first, so the text reads back as the same field.
    TESSORAN_GEN_TRY(generate_expression(value));
    // An unnamed field ends with its value, so a named 1 and an unnamed 2 give STRUCT(1 AS a, 2).
    if (!name) continue;
    write_space();
    write_keyword("AS");
    write_space();
    // In the Hive family a name holding a space or a hyphen, such as my-col, is put in backticks,
    // because it would not read back as one name without them.
    const bool quote = backticks && name->find_first_of(" -") != std::string::npos;
    if (quote) write('`');
    write(*name);
    if (quote) write('`');
  }
  write(')');
  return {};
}

}  // namespace tessoran
