// DROP of every object kind, and ALTER TABLE / INDEX with their actions. ALTER of other objects
// is kept as the statement's text.
#include <string>
#include <utility>
#include <vector>

#include "ast/ddl.h"
#include "ast/util.h"
#include "parser/build.h"
#include "parser/ddl_readers.h"
#include "parser/query.h"
#include "parser/stmt.h"
#include "parser/text_case.h"
#include "parser/token_text.h"
#include "parser/try.h"

namespace tessoran {

using ast::AlterTableAction;
using ast::Expression;
using ast::Kind;
using T = TokenType;

namespace {

// Returns true for CASCADE alone. RESTRICT is consumed but reported as false, the same as when
// neither word is there, so a tree built from DROP ... RESTRICT cannot be told from one without
// the word. At most one of the two is read.
bool match_cascade_or_restrict(Parser& p) {
  if (p.match_token(T::Cascade)) return true;
  p.match_token(T::Restrict);
  return false;
}

// Joins the parts into one string: a . b . c comes back as "a.b.c". The callers wrap that in a
// single identifier, so the tree does not record where one part ends. A dot with no identifier
// after it is an error.
Result<std::string> parse_dotted_name(Parser& p) {
  TESSORAN_TRY(std::string name, p.expect_identifier());
  while (p.match_token(T::Dot)) {
    TESSORAN_TRY(std::string part, p.expect_identifier());
    name += "." + part;
  }
  return name;
}

// The optional tells a missing list from an empty one: DROP FUNCTION f gives nullopt, while DROP
// FUNCTION f() gives an empty vector.
Result<std::optional<std::vector<ast::DataType>>> parse_parameter_types(Parser& p) {
  if (!p.match_token(T::LParen)) return std::nullopt;
  std::vector<ast::DataType> types;
  // The loop below reads a type before it looks for a comma, so an empty list has to be caught
  // here.
  if (!p.check(T::RParen)) {
    do {
      TESSORAN_TRY(ast::DataType type, p.parse_column_data_type());
      types.push_back(std::move(type));
    } while (p.match_token(T::Comma));
  }
  TESSORAN_TRY_VOID(p.expect(T::RParen));
  return types;
}

// Shared by FUNCTION and PROCEDURE, and entered on that word, which the first step skips. K and
// Record must belong together: the filled Record becomes the payload of the node of kind K, and it
// needs the fields if_exists, name, parameters and cascade.
template <Kind K, class Record>
Result<Expression> parse_drop_routine(Parser& p) {
  p.advance();
  Record drop;
  drop.if_exists = match_if_exists(p);
  TESSORAN_TRY(drop.name, parse_table_name(p));
  TESSORAN_TRY(drop.parameters, parse_parameter_types(p));
  drop.cascade = match_cascade_or_restrict(p);
  return Expression::make<K>(std::move(drop));
}

// The same sequence as parse_drop_routine without a parameter list, also entered on the object
// word. A parenthesis after the name is left unread here.
template <Kind K, class Record>
Result<Expression> parse_drop_qualified(Parser& p) {
  p.advance();
  Record drop;
  drop.if_exists = match_if_exists(p);
  TESSORAN_TRY(drop.name, parse_table_name(p));
  drop.cascade = match_cascade_or_restrict(p);
  return Expression::make<K>(std::move(drop));
}

// The tokens from `start` to the current one as a `Command`, each in its kept form.
Expression command_of(Parser& p, std::size_t start) {
  std::vector<std::pair<std::string, TokenType>> pieces;
  // The range is half open: the token under the cursor is not taken. Callers must first move past
  // the last token they want in the text.
  for (std::size_t i = start; i < p.current; ++i) {
    const Token& t = p.tokens[i];
    pieces.emplace_back(kept_token_text(p, t), t.token_type);
  }
  return Expression::make<Kind::Command>(ast::Command{.this_ = join_token_texts(pieces)});
}

// The whole statement from `start` to its end as a `Command`.
Expression command_of_rest(Parser& p, std::size_t start) {
  while (!p.at_end() && !p.check(T::Semicolon)) p.advance();
  // The loop has stopped at a semicolon or at the end of input, so the semicolon is neither
  // consumed nor part of the text.
  return command_of(p, start);
}

// DROP ROLE [IF EXISTS] name, ... with ROLE current: kept as its text, which reads the same
// wherever roles exist.
Result<Expression> parse_drop_role(Parser& p, std::size_t start) {
  // The cursor is on ROLE or USER, since parse_drop sends both words here.
  p.advance();
  // The result can be dropped because the text is rebuilt from `start` and so already holds these
  // words. The call is needed to move the cursor past them.
  match_if_exists(p);
  do {
    // The first pass reads the name and the second the host. For 'bob'@'localhost', the name is
    // read with host false, the T::DAt token is consumed, and the next pass reads the host and
    // leaves the loop. Since host is tested first, a further T::DAt token is not consumed. A plain
    // name ends after one pass.
    for (bool host = false;; host = true) {  // MySQL's 'name'@'host'
      if (!p.match_token(T::String)) {
        auto name = p.parse_identifier_or_keyword();
        if (!name) return std::unexpected(name.error());
      }
      if (host || !p.match_token(T::DAt)) break;
    }
  } while (p.match_token(T::Comma));
  return command_of(p, start);
}

// DROP of an object the tree keeps as text (stages, file formats, extensions, streams, tags):
// [IF EXISTS] name, ... [CASCADE | RESTRICT]. `words` is the number of object words.
Result<Expression> parse_drop_as_text(Parser& p, std::size_t start, std::size_t words) {
  // Moves past the object words to IF EXISTS or the first name. The count has to be the one
  // text_object_words returned for this position, which is 2 for FILE FORMAT.
  p.current += words;
  match_if_exists(p);
  do {
    // The name is parsed to move the cursor and to reject a malformed one. The parsed reference is
    // not stored, because the command text carries it.
    TESSORAN_TRY(ast::TableRef name, parse_table_name(p));
  } while (p.match_token(T::Comma));
  match_cascade_or_restrict(p);
  return command_of(p, start);
}

// The number of words naming an object whose DROP is kept as text; 0 for any other word.
std::size_t text_object_words(Parser& p) {
  // This function consumes nothing, so after a result of 0 parse_drop can still inspect the same
  // token.
  for (std::string_view word : {"STAGE", "EXTENSION", "STREAM", "TAG"})
    if (p.check_text(word)) return 1;
  // There may be no following token, hence the null test before its text is read. FILE without
  // FORMAT gives 0 and falls through to the switch in parse_drop.
  const Token* next = p.peek_at(1);
  if ((p.check_text("FILE") || p.check(T::File)) && next != nullptr &&
      upper_text(next->text) == "FORMAT")
    return 2;
  return 0;
}

// DROP TABLE and DROP DICTIONARY, entered on the object word: [IF EXISTS] names [ON CLUSTER c]
// [CASCADE [CONSTRAINTS] | RESTRICT] [PURGE] [SYNC].
Result<Expression> parse_drop_table(Parser& p, bool temporary) {
  ast::DropTable drop{.temporary = temporary};
  // Any word other than TABLE is skipped and recorded as DICTIONARY without being checked here, so
  // callers must enter on one of those two words.
  if (!p.match_token(T::Table)) {
    p.advance();
    drop.table_modifier = "DICTIONARY";
  }
  drop.if_exists = match_if_exists(p);
  do {
    TESSORAN_TRY(ast::TableRef name, parse_table_name(p));
    drop.names.push_back(std::move(name));
  } while (p.match_token(T::Comma));
  // The cluster clause belongs to the whole statement and is read once, after the last name.
  TESSORAN_TRY(drop.on_cluster, parse_on_cluster(p));
  // The two flags are alternatives: CASCADE CONSTRAINTS sets cascade_constraints and leaves
  // cascade untouched, while a plain CASCADE does the reverse. RESTRICT is consumed without a
  // trace in the tree.
  if (p.match_token(T::Cascade)) {
    if (p.match_identifier("CONSTRAINTS")) {
      drop.cascade_constraints = true;
    } else {
      drop.cascade = true;
    }
  } else {
    p.match_token(T::Restrict);
  }
  // The order is fixed: PURGE, then SYNC. In SYNC PURGE the second word would be left unread.
  drop.purge = p.match_identifier("PURGE");
  drop.sync = p.match_identifier("SYNC");
  return Expression::make<Kind::DropTable>(std::move(drop));
}

// ---- ALTER COLUMN ------------------------------------------------------------------------------

Result<ast::AlterColumnAction> parse_type_tail(Parser& p) {
  // Starts on the first token of the type, after any TYPE word. COLLATE must come before USING, as
  // in TYPE TEXT COLLATE x USING f(c). Either clause may be absent.
  ast::AlterColumnAction::SetDataType set{};
  TESSORAN_TRY(set.data_type, p.parse_column_data_type());
  if (p.match_token(T::Collate)) {
    TESSORAN_TRY(set.collate, p.expect_identifier_or_keyword());
  }
  if (p.match_token(T::Using)) {
    TESSORAN_TRY(set.using_, p.parse_expression());
  }
  return ast::AlterColumnAction{std::move(set)};
}

}  // namespace

// Expects the column name to have been read already, and parses what is done to that column. The
// keyword forms are tested first because the last test accepts any identifier as the start of a
// type. It lies outside the unnamed namespace, so other source files can call it too.
Result<ast::AlterColumnAction> parse_alter_column(Parser& p) {
  using A = ast::AlterColumnAction;
  if (p.match_token(T::Comment)) {
    TESSORAN_TRY(std::string text, p.expect_string());
    return A{A::Comment{std::move(text)}};
  }
  if (p.match_token(T::Drop)) {
    if (p.match_token(T::Default)) return A{A::DropDefault{}};
    // Both words are checked before either is consumed, so the cursor moves by two or not at all.
    // The SET branch below does the same.
    if (p.check(T::Not) && p.check_next(T::Null)) {
      p.current += 2;
      return A{A::DropNotNull{}};
    }
    return std::unexpected(SqlError::parse("Expected NOT NULL or DEFAULT after DROP"));
  }
  if (p.match_token(T::Set)) {
    if (p.match_token(T::Default)) {
      TESSORAN_TRY(Expression value, p.parse_primary());
      return A{A::SetDefault{std::move(value)}};
    }
    if (p.check(T::Not) && p.check_next(T::Null)) {
      p.current += 2;
      return A{A::SetNotNull{}};
    }
    if (p.match_identifier("DATA")) {
      // TYPE can arrive as its own token kind or as a plain identifier, so both are tried. The
      // word is optional here: SET DATA INT gives the same action as SET DATA TYPE INT.
      if (!p.match_token(T::Type)) p.match_identifier("TYPE");
      return parse_type_tail(p);
    }
    // OPTIONS counts as this clause when a parenthesis follows. One token is skipped, which leaves
    // the parenthesis for parse_wrapped_assignments.
    if (p.check_identifier_text("OPTIONS") && p.check_next(T::LParen)) {
      p.advance();
      TESSORAN_TRY(std::vector<Expression> options, p.parse_wrapped_assignments());
      return A{A::SetOptions{std::move(options)}};
    }
    if (p.match_identifier("VISIBLE")) return A{A::SetVisible{}};
    if (p.match_identifier("INVISIBLE")) return A{A::SetInvisible{}};
    return std::unexpected(
        SqlError::parse("Expected NOT NULL, DEFAULT, VISIBLE, or INVISIBLE after SET"));
  }
  // A bare type keyword (ALTER COLUMN c INT, the T-SQL form) is a type change as well.
  if (p.match_token(T::Type) || p.match_identifier("TYPE") || p.is_identifier_token() ||
      p.is_data_type_word())
    return parse_type_tail(p);
  // Reached when the token is none of the keywords above and cannot begin a type either.
  return std::unexpected(SqlError::parse("Expected SET, DROP, or TYPE in ALTER COLUMN"));
}

namespace {

// ---- ALTER TABLE actions ----------------------------------------------------------------------

Result<std::vector<ast::ColumnDef>> parse_wrapped_column_defs(Parser& p) {
  // Reads the parentheses itself, so callers arrive with the opening one still unread. The loop
  // parses one definition before it looks for a comma, so at least one column is needed.
  TESSORAN_TRY_VOID(p.expect(T::LParen));
  std::vector<ast::ColumnDef> columns;
  do {
    TESSORAN_TRY(ast::ColumnDef column, parse_column_def(p));
    columns.push_back(std::move(column));
  } while (p.match_token(T::Comma));
  TESSORAN_TRY_VOID(p.expect(T::RParen));
  return columns;
}

// Called right after a column definition, as in ADD c INT AFTER b. When neither word is there it
// consumes nothing and returns nullopt, which is not an error.
Result<std::optional<ast::ColumnPosition>> parse_column_position(Parser& p) {
  if (p.match_token(T::First)) return ast::ColumnPosition{ast::ColumnPosition::First{}};
  if (p.match_token(T::After)) {
    TESSORAN_TRY(std::string name, p.expect_identifier());
    return ast::ColumnPosition{ast::ColumnPosition::After{build::identifier(std::move(name))}};
  }
  return std::nullopt;
}

// PARTITION (k = v, ...) [LOCATION 'path'] after ADD [IF NOT EXISTS]; items that do not parse are
// left out.
Result<AlterTableAction> parse_add_partition(Parser& p, bool if_not_exists) {
  TESSORAN_TRY_VOID(p.expect(T::LParen));
  ast::Partition partition;
  do {
    // The start of the item is remembered because a failed parse may stop anywhere inside it.
    std::size_t saved = p.current;
    auto item = p.parse_logical_from(3);
    if (item) {
      partition.expressions.push_back(std::move(*item));
    } else {
      // The error is dropped. The cursor returns to the item's first token and skips to the next
      // comma or closing parenthesis, where the loop can go on. With three items of which the
      // middle one fails, the partition keeps the first and the third.
      p.current = saved;
      while (!p.at_end() && !p.check(T::Comma) && !p.check(T::RParen)) p.advance();
    }
  } while (p.match_token(T::Comma));
  // The skip above also stops at the end of input, so a list that is never closed still fails
  // here.
  TESSORAN_TRY_VOID(p.expect(T::RParen));
  AlterTableAction::AddPartition add{
      .partition = Expression::make<Kind::Partition>(std::move(partition)),
      .if_not_exists = if_not_exists};
  if (p.match_text("LOCATION")) {
    TESSORAN_TRY(add.location, p.parse_primary());
  }
  return AlterTableAction{std::move(add)};
}

// The partition specs of DROP PARTITION: (k = v, ...) | ALL | ID expr | expr, several joined by
// ", PARTITION".
Result<AlterTableAction> parse_drop_partition(Parser& p, bool if_exists) {
  AlterTableAction::DropPartition drop{.if_exists = if_exists};
  // One pass reads one partition spec. The list goes on when a comma is directly followed by
  // PARTITION; both tokens are then skipped, and the comma operator's `true` keeps the loop
  // running. Any other comma stays unread, so in DROP PARTITION (a = 1), ADD b INT it is left for
  // parse_alter_table to start the next action.
  do {
    std::vector<std::pair<ast::Identifier, Expression>> spec;
    // The parenthesised form gives one pair per item: (ds = '1', hr = 2), PARTITION (ds = '2')
    // becomes two specs, with two pairs and one.
    if (p.match_token(T::LParen)) {
      do {
        TESSORAN_TRY(std::string name, p.expect_identifier());
        TESSORAN_TRY_VOID(p.expect(T::Eq));
        TESSORAN_TRY(Expression value, p.parse_expression());
        spec.emplace_back(build::identifier(std::move(name)), std::move(value));
      } while (p.match_token(T::Comma));
      TESSORAN_TRY_VOID(p.expect(T::RParen));
    } else if (p.match_text("ALL")) {
      // ALL has no value of its own, so it is stored as a pair named ALL with the value true. This
      // and the forms below fit the name and value shape through a fixed name, by which a reader
      // of the tree can tell them apart.
      spec.emplace_back(build::identifier("ALL"), build::boolean(true));
    } else if (p.match_text("ID")) {
      TESSORAN_TRY(Expression value, p.parse_expression());
      spec.emplace_back(build::identifier("ID"), std::move(value));
    } else {
      TESSORAN_TRY(Expression value, p.parse_expression());
      // A bare expression has no column name. The name "__expr__" marks it, so code that reads the
      // specs must know this name and not treat it as a column.
      spec.emplace_back(build::identifier("__expr__"), std::move(value));
    }
    drop.partitions.push_back(std::move(spec));
  } while (p.check(T::Comma) && p.check_next(T::Partition) && (p.current += 2, true));
  return AlterTableAction{std::move(drop)};
}

// Entered after ADD. The plain column form comes last because it is the fallback: constraints,
// indexes and partitions must be recognised by their opening words before the text is read as a
// column definition.
Result<AlterTableAction> parse_add_action(Parser& p) {
  if (p.match_token(T::Constraint)) {
    TESSORAN_TRY(ast::Identifier name, p.parse_identifier());
    TESSORAN_TRY(ast::TableConstraint constraint, parse_table_constraint(p, std::move(name)));
    return AlterTableAction{AlterTableAction::AddConstraint{std::move(constraint)}};
  }
  // The keyword is checked but not consumed, because parse_table_constraint needs it to tell which
  // constraint it has. The nullopt stands for a constraint without a name.
  if (p.check(T::ForeignKey) || p.check(T::PrimaryKey) || p.check(T::Check)) {
    TESSORAN_TRY(ast::TableConstraint constraint, parse_table_constraint(p, std::nullopt));
    return AlterTableAction{AlterTableAction::AddConstraint{std::move(constraint)}};
  }
  // UNIQUE is handled as an index here, so ADD UNIQUE (a) gives an index constraint of kind
  // "UNIQUE".
  if (p.check(T::Index) || p.check(T::Key) || p.check(T::Unique) ||
      p.check_identifier_text("FULLTEXT") || p.check_identifier_text("SPATIAL")) {
    ast::TableConstraint::Index index;
    if (p.match_token(T::Unique)) {
      index.kind = "UNIQUE";
    } else if (p.match_identifier("FULLTEXT")) {
      index.kind = "FULLTEXT";
    } else if (p.match_identifier("SPATIAL")) {
      index.kind = "SPATIAL";
    }
    // KEY is tried when INDEX did not match, so at most one of them is consumed. ADD KEY k (a)
    // sets the flag, ADD INDEX k (a) does not, and ADD UNIQUE (a) has neither word.
    if (!p.match_token(T::Index) && p.match_token(T::Key)) index.use_key_keyword = true;
    // The name is optional: in ADD INDEX (a) the parenthesis comes at once and no name is read.
    if (!p.check(T::LParen) && !p.check(T::Using)) {
      TESSORAN_TRY(index.name, p.parse_identifier());
    }
    TESSORAN_TRY_VOID(p.expect(T::LParen));
    TESSORAN_TRY(index.columns, parse_index_column_names(p));
    TESSORAN_TRY_VOID(p.expect(T::RParen));
    index.modifiers = parse_constraint_attributes(p);
    return AlterTableAction{
        AlterTableAction::AddConstraint{ast::TableConstraint{std::move(index)}}};
  }
  // Here the parentheses are required and a trailing CASCADE is recorded. The list without COLUMNS
  // further down takes no CASCADE.
  if (p.match_identifier("COLUMNS")) {
    TESSORAN_TRY(std::vector<ast::ColumnDef> columns, parse_wrapped_column_defs(p));
    bool cascade = p.match_token(T::Cascade);
    return AlterTableAction{
        AlterTableAction::AddColumns{.columns = std::move(columns), .cascade = cascade}};
  }
  if (p.match_token(T::Partition)) return parse_add_partition(p, false);
  // All four tokens are checked before any is consumed, because ADD IF NOT EXISTS c INT opens with
  // the same three words. That form has to reach match_if_not_exists below with its tokens unread.
  if (p.check(T::If) && p.check_next(T::Not) && p.check_at(2, T::Exists) &&
      p.check_at(3, T::Partition)) {
    p.current += 4;
    return parse_add_partition(p, true);
  }
  bool column_word = p.match_token(T::Column);
  // A parenthesis directly after ADD opens a list of columns, as in ADD (a INT, b INT). After the
  // word COLUMN it is not treated as a list.
  if (!column_word && p.check(T::LParen)) {
    TESSORAN_TRY(std::vector<ast::ColumnDef> columns, parse_wrapped_column_defs(p));
    return AlterTableAction{AlterTableAction::AddColumns{.columns = std::move(columns)}};
  }
  AlterTableAction::AddColumn add{.column = {}};
  add.if_not_exists = match_if_not_exists(p);
  TESSORAN_TRY(add.column, parse_column_def(p));
  TESSORAN_TRY(add.position, parse_column_position(p));
  return AlterTableAction{std::move(add)};
}

// Redshift ALTER DISTSTYLE ALL | EVEN | AUTO | KEY DISTKEY column, ALTER DISTKEY column and
// ALTER [COMPOUND] SORTKEY (columns) | AUTO | NONE; none when no such word follows ALTER.
Result<std::optional<AlterTableAction>> parse_redshift_alter_action(Parser& p) {
  using A = AlterTableAction;
  if (p.match_identifier("DISTSTYLE")) {
    // The styles are a closed list: any other word is an error, not a style kept as written.
    A::AlterDistStyle dist;
    if (p.check_text("ALL") || p.check_text("EVEN") || p.check_text("AUTO")) {
      // The style is stored in upper case, so `even` and `EVEN` give the same tree.
      dist.style = upper_text(p.advance().text);
      return A{std::move(dist)};
    }
    if (!p.match_text("KEY"))
      return std::unexpected(SqlError::parse("Expected ALL, EVEN, AUTO, or KEY after DISTSTYLE"));
    if (!p.match_identifier("DISTKEY"))
      return std::unexpected(SqlError::parse("Expected DISTKEY after DISTSTYLE KEY"));
    dist.style = "KEY";
    // KEY is the one style that names a column: DISTSTYLE KEY DISTKEY c stores the style "KEY" and
    // the column c.
    TESSORAN_TRY(dist.distkey, p.parse_identifier());
    return A{std::move(dist)};
  }
  if (p.match_identifier("DISTKEY")) {
    // The short form keeps no style word: it is written back as it was read.
    A::AlterDistStyle dist;
    TESSORAN_TRY(dist.distkey, p.parse_identifier());
    return A{std::move(dist)};
  }
  // COMPOUND counts as a keyword when SORTKEY follows, so a column called compound can still be
  // altered.
  const bool compound = p.check_identifier_text("COMPOUND") && p.check_next_identifier("SORTKEY");
  if (compound) p.advance();
  // When this returns none, nothing has been consumed: DISTSTYLE and DISTKEY did not match, and
  // COMPOUND was skipped only if SORTKEY was known to follow. The caller can therefore go on from
  // the same token.
  if (!p.match_identifier("SORTKEY")) return std::optional<A>();
  A::AlterSortKey sort{.compound = compound};
  if (p.match_token(T::LParen)) {
    TESSORAN_TRY(std::vector<ast::Identifier> names, p.parse_identifier_list());
    TESSORAN_TRY_VOID(p.expect(T::RParen));
    for (auto& name : names) sort.expressions.push_back(build::column(std::move(name)));
  } else if (compound) {
    // COMPOUND needs a column list, so this test comes before AUTO and NONE, which are accepted
    // after a plain SORTKEY.
    return std::unexpected(SqlError::parse("Expected (columns) after COMPOUND SORTKEY"));
  } else if (p.check_text("AUTO") || p.check_text("NONE")) {
    sort.this_ = upper_text(p.advance().text);
  } else {
    return std::unexpected(SqlError::parse("Expected AUTO, NONE, or (columns) after SORTKEY"));
  }
  return A{std::move(sort)};
}

Result<AlterTableAction> parse_alter_action(Parser& p) {
  // Tried before the forms below, where a word such as DISTSTYLE would be read as a column name.
  // An empty result means the action is an ordinary one.
  if (p.is_dialect(DialectType::Redshift)) {
    TESSORAN_TRY(std::optional<AlterTableAction> action, parse_redshift_alter_action(p));
    if (action) return std::move(*action);
  }
  if (p.match_token(T::Index)) {
    TESSORAN_TRY(ast::Identifier name, p.parse_identifier());
    // INVISIBLE is tried when VISIBLE did not match. One of the two words is required, and
    // `visible` stays false for INVISIBLE.
    bool visible = p.match_identifier("VISIBLE");
    if (!visible && !p.match_identifier("INVISIBLE"))
      return std::unexpected(
          SqlError::parse("Expected VISIBLE or INVISIBLE after ALTER INDEX name"));
    return AlterTableAction{
        AlterTableAction::AlterIndex{.name = std::move(name), .visible = visible}};
  }
  // The word COLUMN is optional: ALTER c SET NOT NULL and ALTER COLUMN c SET NOT NULL give the
  // same action.
  p.match_token(T::Column);
  TESSORAN_TRY(ast::Identifier name, p.parse_identifier());
  TESSORAN_TRY(ast::AlterColumnAction action, parse_alter_column(p));
  return AlterTableAction{
      AlterTableAction::AlterColumn{.name = std::move(name), .action = std::move(action)}};
}

Result<AlterTableAction> parse_drop_action(Parser& p) {
  // IF EXISTS may stand before the object word. It is read first so that each branch below starts
  // on the word that names the object.
  bool if_exists = match_if_exists(p);
  if (p.match_token(T::Column)) {
    // IF EXISTS may also follow COLUMN. The match has to stand left of the ||: with the operands
    // swapped, a true first value would skip the call and leave the second IF EXISTS unread.
    if_exists = match_if_exists(p) || if_exists;
    TESSORAN_TRY(ast::Identifier name, p.parse_identifier());
    bool cascade = p.match_token(T::Cascade);
    return AlterTableAction{AlterTableAction::DropColumn{
        .name = std::move(name), .if_exists = if_exists, .cascade = cascade}};
  }
  if (p.match_token(T::Constraint)) {
    // IF EXISTS may also follow CONSTRAINT, as PostgreSQL writes it.
    if_exists = match_if_exists(p) || if_exists;
    TESSORAN_TRY(ast::Identifier name, p.parse_identifier());
    match_cascade_or_restrict(p);
    return AlterTableAction{
        AlterTableAction::DropConstraint{.name = std::move(name), .if_exists = if_exists}};
  }
  if (p.match_token(T::Partition)) return parse_drop_partition(p, if_exists);
  if (p.match_token(T::PrimaryKey)) {
    // KEY is consumed if it comes as a token of its own after T::PrimaryKey, and its absence is
    // not an error.
    p.match_token(T::Key);
    return AlterTableAction{AlterTableAction::DropPrimaryKey{}};
  }
  // KEY or INDEX introduces an index when something that can be its name follows. Before a comma,
  // CASCADE, a semicolon or the end of input, the word is left for the column form at the end, so
  // DROP key, DROP b treats key as a column. The word is noted before the cursor moves, as
  // use_key_keyword depends on it.
  bool key_word = p.check(T::Key);
  if ((key_word || p.check(T::Index)) && !p.check_next(T::Comma) && !p.check_next(T::Cascade) &&
      !p.check_next(T::Semicolon) && p.peek_at(1) != nullptr) {
    p.advance();
    TESSORAN_TRY(ast::Identifier name, p.parse_identifier());
    return AlterTableAction{
        AlterTableAction::DropIndex{.name = std::move(name), .use_key_keyword = key_word}};
  }
  if (p.check(T::ForeignKey) && p.check_next(T::Key)) {
    p.current += 2;
    TESSORAN_TRY(ast::Identifier name, p.parse_identifier());
    return AlterTableAction{AlterTableAction::DropForeignKey{.name = std::move(name)}};
  }
  // COLUMNS opens a list when a parenthesis follows. Without one it is left to be read as a column
  // name.
  if (p.check_identifier_text("COLUMNS") && p.check_next(T::LParen)) {
    p.current += 2;
    std::vector<ast::Identifier> names;
    do {
      TESSORAN_TRY(ast::Identifier name, p.parse_identifier());
      names.push_back(std::move(name));
    } while (p.match_token(T::Comma));
    TESSORAN_TRY_VOID(p.expect(T::RParen));
    return AlterTableAction{AlterTableAction::DropColumns{.names = std::move(names)}};
  }
  // With no object word, the name is a column: DROP c gives the same action as DROP COLUMN c. An
  // IF EXISTS read at the top still applies.
  TESSORAN_TRY(ast::Identifier name, p.parse_identifier());
  bool cascade = p.match_token(T::Cascade);
  return AlterTableAction{AlterTableAction::DropColumn{
      .name = std::move(name), .if_exists = if_exists, .cascade = cascade}};
}

// Tells a table rename from a column rename. TO directly after RENAME renames the table, and
// COLUMN or a bare name starts old TO new for a column. Some dialects also rename the table
// without TO, and there the token after the name decides.
Result<AlterTableAction> parse_rename_action(Parser& p) {
  bool if_exists = false;
  if (p.match_token(T::Column)) {
    if_exists = match_if_exists(p);
  } else if (p.match_token(T::To)) {
    TESSORAN_TRY(ast::TableRef name, parse_table_name(p));
    return AlterTableAction{AlterTableAction::RenameTable{std::move(name)}};
  } else if (p.is_dialect_any({DialectType::MySql, DialectType::Doris, DialectType::StarRocks,
                               DialectType::SingleStore}) &&
             (p.match_token(T::As) || !p.check_next(T::To))) {
    // MySQL: RENAME [AS] new_name renames the table.
    TESSORAN_TRY(ast::TableRef name, parse_table_name(p));
    // RENAME t2 comes here because no TO follows the name. RENAME a TO b fails the condition and
    // goes on as a column rename, unless AS stands in front.
    return AlterTableAction{AlterTableAction::RenameTable{std::move(name)}};
  } else if (!p.is_identifier_token() && (p.at_end() || !p.check_safe_keyword())) {
    return std::unexpected(SqlError::parse("Expected COLUMN or TO after RENAME"));
  }
  // Reached with or without the word COLUMN. IF EXISTS is read only after COLUMN, so if_exists
  // stays false for the bare form.
  TESSORAN_TRY(ast::Identifier old_name, p.parse_identifier());
  TESSORAN_TRY_VOID(p.expect(T::To));
  TESSORAN_TRY(ast::Identifier new_name, p.parse_identifier());
  return AlterTableAction{AlterTableAction::RenameColumn{
      .old_name = std::move(old_name), .new_name = std::move(new_name), .if_exists = if_exists}};
}

// Reads exactly one action, starting on its first word. Commas between actions belong to the loop
// in parse_alter_table.
Result<AlterTableAction> parse_alter_table_action(Parser& p) {
  if (p.match_token(T::Add)) return parse_add_action(p);
  if (p.match_token(T::Alter)) return parse_alter_action(p);
  if (p.match_token(T::Drop)) return parse_drop_action(p);
  if (p.match_token(T::Rename)) return parse_rename_action(p);
  if (p.match_identifier("MODIFY")) {
    p.match_token(T::Column);
    TESSORAN_TRY(std::string name, p.expect_identifier());
    TESSORAN_TRY(ast::DataType type, p.parse_column_data_type());
    ast::AlterColumnAction::SetDataType set{.data_type = std::move(type)};
    if (p.match_token(T::Collate) &&
        (p.check(T::String) || p.check(T::Identifier) || p.check(T::Var)))
      set.collate = p.advance().text;
    // MODIFY shares the AlterColumn action and its SetDataType payload with ALTER COLUMN c TYPE.
    // The flag is what tells the two spellings apart in the tree.
    return AlterTableAction{
        AlterTableAction::AlterColumn{.name = build::identifier(std::move(name)),
                                      .action = {std::move(set)},
                                      .use_modify_keyword = true}};
  }
  if (p.match_identifier("CHANGE")) {
    p.match_token(T::Column);
    TESSORAN_TRY(std::string old_name, p.expect_identifier());
    TESSORAN_TRY(std::string new_name, p.expect_identifier());
    AlterTableAction::ChangeColumn change{.old_name = build::identifier(std::move(old_name)),
                                          .new_name = build::identifier(std::move(new_name))};
    // The type may be left out: in CHANGE a b and CHANGE a b COMMENT 'x' the test fails and
    // data_type is not set.
    if (!p.at_end() && !p.check(T::Comma) && !p.check(T::Semicolon) && !p.check(T::Comment)) {
      TESSORAN_TRY(change.data_type, p.parse_column_data_type());
    }
    if (p.match_token(T::Comment)) {
      TESSORAN_TRY(change.comment, p.expect_string());
    }
    change.cascade = p.match_token(T::Cascade);
    return AlterTableAction{std::move(change)};
  }
  // A constraint written without ADD gives the same AddConstraint action as one with it. The
  // unnamed forms further down do so too.
  if (p.match_token(T::Constraint)) {
    TESSORAN_TRY(ast::Identifier name, p.parse_identifier());
    TESSORAN_TRY(ast::TableConstraint constraint, parse_table_constraint(p, std::move(name)));
    return AlterTableAction{AlterTableAction::AddConstraint{std::move(constraint)}};
  }
  if (p.match_token(T::Delete)) {
    TESSORAN_TRY_VOID(p.expect(T::Where));
    TESSORAN_TRY(Expression condition, p.parse_expression());
    return AlterTableAction{AlterTableAction::Delete{std::move(condition)}};
  }
  if (p.check(T::ForeignKey) || p.check(T::PrimaryKey) || p.check(T::Unique)) {
    TESSORAN_TRY(ast::TableConstraint constraint, parse_table_constraint(p, std::nullopt));
    return AlterTableAction{AlterTableAction::AddConstraint{std::move(constraint)}};
  }
  if (p.match_token(T::Set)) return parse_alter_table_set(p);
  if (p.match_text("UNSET")) return parse_alter_table_unset(p);
  if (p.match_text("SWAP")) {
    TESSORAN_TRY_VOID(p.expect(T::With));
    TESSORAN_TRY(ast::TableRef other, parse_table_name(p));
    return AlterTableAction{AlterTableAction::SwapWith{std::move(other)}};
  }
  if (p.match_text("CLUSTER")) {
    TESSORAN_TRY_VOID(p.expect(T::By));
    TESSORAN_TRY_VOID(p.expect(T::LParen));
    TESSORAN_TRY(std::vector<ast::Ordered> keys, parse_ordered_list(p));
    TESSORAN_TRY_VOID(p.expect(T::RParen));
    AlterTableAction::ClusterBy cluster;
    // Each key, with its sort order, becomes an expression node of kind Ordered, in the order
    // written.
    for (auto& key : keys)
      cluster.expressions.push_back(Expression::make<Kind::Ordered>(std::move(key)));
    return AlterTableAction{std::move(cluster)};
  }
  if (p.match_token(T::Replace)) {
    if (!p.match_token(T::Partition))
      return std::unexpected(SqlError::parse("Expected PARTITION after REPLACE in ALTER TABLE"));
    AlterTableAction::ReplacePartition replace;
    if (p.match_text("ALL")) {
      replace.partition = build::identifier_expr("ALL");
    } else if (p.match_text("ID")) {
      TESSORAN_TRY(Expression id, p.parse_expression());
      // The pointer refers into `id` and is null when the expression is not a literal, so it is
      // tested before the kind is read.
      const auto* literal = id.try_get<Kind::Literal>();
      bool string = literal != nullptr && literal->kind == ast::LiteralKind::String;
      // For a string literal the quotes are put back around its text: ID '202401' is kept as the
      // raw SQL ID '202401'.
      replace.partition = Expression::make<Kind::Raw>(
          ast::Raw{.sql = string ? "ID '" + literal->text + "'" : std::string("ID ?")});
    } else {
      TESSORAN_TRY(replace.partition, p.parse_expression());
    }
    if (p.match_token(T::From)) {
      TESSORAN_TRY(ast::TableRef source, parse_table_name(p));
      replace.source = Expression::make<Kind::Table>(std::move(source));
    }
    return AlterTableAction{std::move(replace)};
  }
  return std::unexpected(
      SqlError::parse("Expected ADD, DROP, RENAME, ALTER, SET, UNSET, SWAP, CLUSTER, or REPLACE in "
                      "ALTER TABLE, got " +
                      std::string(p.current_kind_name())));
}

Result<Expression> parse_alter_table(Parser& p) {
  p.advance();
  ast::AlterTable alter;
  alter.if_exists = match_if_exists(p);
  bool only = p.match_token(T::Only);
  TESSORAN_TRY(alter.name, parse_table_name(p));
  // parse_table_name assigns the whole of alter.name, so a flag set before that call would be
  // overwritten. ONLY is therefore held in a local until the name is in place.
  alter.name.only = only;
  TESSORAN_TRY(alter.on_cluster, parse_on_cluster(p));
  // This clause limits the whole statement to one partition and comes before the actions. It
  // differs from ADD or DROP PARTITION, which are actions themselves.
  if (p.match_token(T::Partition)) {
    TESSORAN_TRY_VOID(p.expect(T::LParen));
    std::vector<std::pair<ast::Identifier, Expression>> partition;
    do {
      TESSORAN_TRY(std::string name, p.expect_identifier());
      TESSORAN_TRY_VOID(p.expect(T::Eq));
      TESSORAN_TRY(Expression value, p.parse_expression());
      partition.emplace_back(build::identifier(std::move(name)), std::move(value));
    } while (p.match_token(T::Comma));
    TESSORAN_TRY_VOID(p.expect(T::RParen));
    alter.partition = std::move(partition);
  }
  // Lets columns after the first omit ADD. In ADD a INT, b INT, DROP c the first action sets the
  // flag, b is read as another AddColumn and leaves the flag set, and DROP goes through the normal
  // action parser, which clears it.
  bool after_add_column = false;
  for (;;) {
    // These words start the trailing options, which the second loop reads. The test has to come
    // first, or in ADD a INT, LOCK = NONE the word LOCK would be taken for another column.
    if (p.check_identifier_text("ALGORITHM") || p.check_identifier_text("LOCK")) break;
    if (p.check(T::With)) {
      p.advance();
      if (p.match_token(T::Check)) {
        alter.with_check = "WITH CHECK";
      } else if (p.match_identifier("NOCHECK")) {
        alter.with_check = "WITH NOCHECK";
      } else {
        // Neither word followed, so WITH is handed back and the code below sees it as the current
        // token.
        --p.current;
      }
    }
    bool action_word = p.check(T::Add) || p.check(T::Alter) || p.check(T::Drop) ||
                       p.check(T::Rename) || p.check(T::Set);
    if (after_add_column && !action_word && !p.at_end()) {
      p.match_token(T::Column);
      AlterTableAction::AddColumn add{.column = {}};
      add.if_not_exists = match_if_not_exists(p);
      TESSORAN_TRY(add.column, parse_column_def(p));
      TESSORAN_TRY(add.position, parse_column_position(p));
      alter.actions.push_back(AlterTableAction{std::move(add)});
    } else {
      TESSORAN_TRY(AlterTableAction action, parse_alter_table_action(p));
      // Only a single AddColumn sets the flag. A parenthesised list gives AddColumns, so after ADD
      // (a INT, b INT) the next item needs its own action word.
      after_add_column = action.is<AlterTableAction::AddColumn>();
      alter.actions.push_back(std::move(action));
    }
    if (!p.match_token(T::Comma)) break;
  }
  // Reads ALGORITHM = x and LOCK = y in either order, separated by commas. A repeated option
  // overwrites the earlier value, and values are stored in upper case. The first loop has already
  // consumed the comma before the first option.
  for (;;) {
    bool algorithm = p.check_identifier_text("ALGORITHM");
    if (!algorithm && !p.check_identifier_text("LOCK")) break;
    p.advance();
    TESSORAN_TRY_VOID(p.expect(T::Eq));
    // Keywords are accepted as well, since a value such as DEFAULT may not be a plain identifier.
    TESSORAN_TRY(std::string value, p.expect_identifier_or_keyword());
    (algorithm ? alter.algorithm : alter.lock) = upper_text(value);
    if (!p.match_token(T::Comma)) break;
  }
  return Expression::make<Kind::AlterTable>(std::move(alter));
}

Result<Expression> parse_alter_index(Parser& p) {
  p.advance();
  ast::AlterIndex alter;
  TESSORAN_TRY(alter.name, p.parse_identifier_or_keyword());
  if (p.match_token(T::On)) {
    TESSORAN_TRY(alter.table, parse_table_name(p));
  }
  using A = ast::AlterIndexAction;
  // At most one action is read. With none of these words, the actions list stays empty and the
  // node is still returned without an error.
  if (p.match_token(T::Set)) {
    // TABLESPACE is optional here: a name directly after SET is also taken as the tablespace.
    p.match_identifier("TABLESPACE");
    TESSORAN_TRY(ast::Identifier name, p.parse_identifier_or_keyword());
    alter.actions.push_back(A{A::SetTablespace{std::move(name)}});
  } else if (p.match_token(T::Rename)) {
    TESSORAN_TRY_VOID(p.expect(T::To));
    TESSORAN_TRY(ast::Identifier name, p.parse_identifier_or_keyword());
    alter.actions.push_back(A{A::Rename{std::move(name)}});
  } else if (p.match_identifier("VISIBLE")) {
    alter.actions.push_back(A{A::Visible{true}});
  } else if (p.match_identifier("INVISIBLE")) {
    alter.actions.push_back(A{A::Visible{false}});
  }
  return Expression::make<Kind::AlterIndex>(std::move(alter));
}

}  // namespace

Result<Expression> parse_drop_view(Parser& p, bool materialized) {
  // The caller must already have consumed MATERIALIZED and passed it in as the flag. Any word
  // other than VIEW at this point is an error, as in DROP MATERIALIZED TABLE.
  TESSORAN_TRY_VOID(p.expect(T::View));
  ast::DropView drop{.materialized = materialized};
  drop.if_exists = match_if_exists(p);
  TESSORAN_TRY(drop.name, parse_table_name(p));
  TESSORAN_TRY(drop.on_cluster, parse_on_cluster(p));
  return Expression::make<Kind::DropView>(std::move(drop));
}

Result<Expression> parse_drop(Parser& p) {
  // Saved before DROP is consumed, so that the forms kept as text include the word DROP itself.
  std::size_t start = p.current;
  TESSORAN_TRY_VOID(p.expect(T::Drop));
  // Words recognised by their text are tested before the switch, which looks at the token kind
  // alone and would send those it has no case for to the error.
  if (p.check_text("ROLE") || p.check_text("USER")) return parse_drop_role(p, start);
  // Skips TEMPORARY so that parse_drop_table is entered on TABLE, as it requires.
  if (p.check(T::Temporary) && p.check_next(T::Table)) {
    p.advance();
    return parse_drop_table(p, true);
  }
  if (p.check(T::Dictionary) || p.check_text("DICTIONARY")) return parse_drop_table(p, false);
  if (std::size_t words = text_object_words(p); words > 0)
    return parse_drop_as_text(p, start, words);
  switch (p.peek().token_type) {
    case T::Database: {
      p.advance();
      ast::DropDatabase drop;
      drop.if_exists = match_if_exists(p);
      // A database name is one identifier, unlike the dotted names of schemas, indexes and
      // namespaces: in DROP DATABASE a.b the part from the dot on is not read here.
      TESSORAN_TRY(std::string name, p.expect_identifier());
      drop.name = build::identifier(std::move(name));
      TESSORAN_TRY(drop.on_cluster, parse_on_cluster(p));
      return Expression::make<Kind::DropDatabase>(std::move(drop));
    }
    case T::Schema: {
      p.advance();
      ast::DropSchema drop;
      drop.if_exists = match_if_exists(p);
      // DROP SCHEMA c.s stores a single identifier with the text "c.s", not a catalog and a
      // schema.
      TESSORAN_TRY(std::string name, parse_dotted_name(p));
      drop.name = build::identifier(std::move(name));
      drop.cascade = match_cascade_or_restrict(p);
      return Expression::make<Kind::DropSchema>(std::move(drop));
    }
    case T::Table: return parse_drop_table(p, false);
    case T::Function: return parse_drop_routine<Kind::DropFunction, ast::DropFunction>(p);
    case T::Procedure: return parse_drop_routine<Kind::DropProcedure, ast::DropProcedure>(p);
    case T::Index: {
      p.advance();
      ast::DropIndex drop;
      // CONCURRENTLY must come before IF EXISTS. In the other order it would be read as the start
      // of the index name.
      drop.concurrently = p.match_identifier("CONCURRENTLY");
      drop.if_exists = match_if_exists(p);
      TESSORAN_TRY(std::string name, parse_dotted_name(p));
      drop.name = build::identifier(std::move(name));
      if (p.match_token(T::On)) {
        TESSORAN_TRY(drop.table, parse_table_name(p));
      }
      return Expression::make<Kind::DropIndex>(std::move(drop));
    }
    case T::Materialized: p.advance(); return parse_drop_view(p, true);
    case T::Sequence: return parse_drop_qualified<Kind::DropSequence, ast::DropSequence>(p);
    case T::View: return parse_drop_view(p, false);
    case T::Namespace: {
      p.advance();
      ast::DropNamespace drop;
      drop.if_exists = match_if_exists(p);
      TESSORAN_TRY(std::string name, parse_dotted_name(p));
      drop.name = build::identifier(std::move(name));
      drop.cascade = match_cascade_or_restrict(p);
      return Expression::make<Kind::DropNamespace>(std::move(drop));
    }
    case T::Trigger: {
      p.advance();
      ast::DropTrigger drop;
      drop.if_exists = match_if_exists(p);
      TESSORAN_TRY(std::string name, p.expect_identifier());
      drop.name = build::identifier(std::move(name));
      // The table is optional and comes before CASCADE or RESTRICT, so DROP TRIGGER t ON x CASCADE
      // is read in that order.
      if (p.match_token(T::On)) {
        TESSORAN_TRY(drop.table, parse_table_name(p));
      }
      drop.cascade = match_cascade_or_restrict(p);
      return Expression::make<Kind::DropTrigger>(std::move(drop));
    }
    // TYPE and DOMAIN give the same DropType node, so the tree does not record which word was
    // written.
    case T::Type:
    case T::Domain: return parse_drop_qualified<Kind::DropType, ast::DropType>(p);
    default:
      return std::unexpected(
          SqlError::parse("Expected TABLE, VIEW, INDEX, SCHEMA, DATABASE, FUNCTION, PROCEDURE, "
                          "SEQUENCE, TRIGGER, TYPE, or "
                          "NAMESPACE after DROP, got " +
                          std::string(token_type_name(p.peek().token_type))));
  }
}

Result<Expression> parse_alter(Parser& p) {
  // Saved before ALTER is consumed, because the fallback at the end rebuilds the statement from
  // its first token.
  std::size_t start = p.current;
  TESSORAN_TRY_VOID(p.expect(T::Alter));
  // TABLE and INDEX are checked but not consumed, since the functions called here skip the word
  // themselves.
  if (p.check(T::Table)) return parse_alter_table(p);
  if (p.check(T::Index)) return parse_alter_index(p);
  TESSORAN_TRY(ast::OptExpr other, parse_alter_other(p));
  // An empty result means parse_alter_other has no node for this object, and the statement is then
  // kept as text up to its end. A failure inside it is returned as an error and does not lead to
  // the text form.
  if (other) return other.take();
  return command_of_rest(p, start);
}

}  // namespace tessoran
