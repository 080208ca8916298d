// FROM items with a body of their own: JSON_TABLE column lists, OPENJSON, XMLTABLE (with its
// XMLNAMESPACES list), ROWS FROM, staged files and semantic views.
#include <string>
#include <utility>
#include <vector>

#include "ast/coldef.h"
#include "ast/dml.h"
#include "ast/from.h"
#include "ast/func1.h"
#include "ast/func2_a.h"
#include "ast/func2_b.h"
#include "ast/func2_c.h"
#include "ast/names.h"
#include "ast/ops.h"
#include "ast/props.h"
#include "parser/build.h"
#include "parser/ddl_readers.h"
#include "parser/expressions.h"
#include "parser/query.h"
#include "parser/query_internal.h"
#include "parser/query_table.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using namespace query_detail;

namespace {

Expression tuple(std::vector<Expression> items) {
  return Expression::make<Kind::Tuple>(ast::Tuple{.expressions = std::move(items)});
}

// A column name of OPENJSON and XMLTABLE: a name or keyword as an Identifier, or a literal (which
// names no column); nothing when no such value starts here.
OptExpr parse_column_name_value(Parser& p) {
  // Words are tried before literals, and a keyword counts as a plain name. Only the token type
  // tells whether the name was quoted, so the flag is taken here, before the token is left behind.
  if (p.is_identifier_token() || p.check_keyword()) {
    const Token& t = p.advance();
    return Expression::make<Kind::Identifier>(
        ast::Identifier{.name = t.text, .quoted = t.token_type == TT::QuotedIdentifier});
  }
  if (OptExpr literal = p.parse_string_literal()) return literal;
  return p.parse_number_literal();
}

// A column type where one may stand; a type that does not parse counts as absent.
std::optional<ast::DataType> try_column_type(Parser& p) {
  // PATH is kept out because the type is optional: in `id PATH '$.id'` the word after the name
  // would otherwise be read as a type called PATH, and the path string would be left over.
  if (!(p.check(TT::Identifier) || p.check(TT::Var) || p.check_keyword()) ||
      p.check_identifier_text("PATH"))
    return std::nullopt;
  // A failed type read may already have moved past some tokens. Going back to `start` lets the
  // caller try the same tokens as something else, such as a constraint, and turns the error into
  // "no type".
  std::size_t start = p.current;
  auto type = p.parse_column_data_type();
  if (!type) {
    p.current = start;
    return std::nullopt;
  }
  return std::move(*type);
}

// Reads one entry of a COLUMNS list. An entry without a name gives an empty result and no error,
// so the list reader skips it and its own check for ")" decides whether the input is valid.
Result<OptExpr> parse_json_table_column(Parser& p) {
  // NESTED is tested before any name is read. Its inner list goes back through
  // parse_json_table_columns, which calls this function again, so nested definitions form a tree
  // of JSONColumnDef and JSONSchema nodes.
  if (p.match_text_seq({"NESTED"})) {
    p.match_text_seq({"PATH"});
    ast::JSONColumnDef nested{.path = p.parse_string_literal()};
    TESSORAN_TRY(nested.nested_schema, parse_json_table_columns(p));
    return OptExpr(Expression::make<Kind::JSONColumnDef>(std::move(nested)));
  }
  OptExpr name = p.parse_identifier_like();
  if (!name) return OptExpr{};
  ast::JSONColumnDef column{.this_ = std::move(name)};
  if (p.match_text_seq({"FOR", "ORDINALITY"})) {
    column.ordinality = build::boolean(true);
  } else if (const std::size_t start = p.current; auto type = try_column_type(p)) {
    // The position saved in the condition is that of the first type token, and try_column_type
    // stops behind the last one, so the text passed along covers the type alone. The column keeps
    // its type as text, not as a DataType.
    column.kind = data_type_to_text(*type, p.spaced_text_of_tokens(start, p.current));
  }
  // The path comes last: `id INT PATH '$.id'` gives the name id, a type text made from INT and the
  // path literal. A column without PATH leaves `path` empty.
  if (p.match_text_seq({"PATH"})) column.path = p.parse_string_literal();
  return OptExpr(Expression::make<Kind::JSONColumnDef>(std::move(column)));
}

}  // namespace

// name [type] [FOR ORDINALITY | column constraints], the constraints folded into the definition.
Result<OptExpr> parse_table_function_column(Parser& p) {
  // An empty result means that no column starts here, which parse_xmltable takes as the end of its
  // list. Errors come only from the constraints, because a type that fails to parse counts as
  // absent.
  OptExpr value = parse_column_name_value(p);
  if (!value) return OptExpr{};
  ast::Identifier name;
  // A definition needs an Identifier, so the possible kinds of value are reduced to one name. A
  // string or number ends in the last branch and gives no column.
  if (auto* id = value->try_get<Kind::Identifier>()) {
    name = std::move(*id);
  } else if (auto* column = value->try_get<Kind::Column>()) {
    name = std::move(column->name);
  } else if (auto* var = value->try_get<Kind::Var>()) {
    name = ast::Identifier{.name = std::move(var->this_)};
  } else {
    return OptExpr{};
  }
  // The row-number column keeps its meaning: a column definition has no place for it.
  if (p.match_text_seq({"FOR", "ORDINALITY"})) {
    return OptExpr(Expression::make<Kind::JSONColumnDef>(
        ast::JSONColumnDef{.this_ = Expression::make<Kind::Identifier>(std::move(name)),
                           .ordinality = build::boolean(true)}));
  }
  ast::ColumnDef column{.name = std::move(name)};
  if (auto type = try_column_type(p)) column.data_type = std::move(*type);
  // Constraints are read until the reader finds none. They may come in any number, and a real
  // error inside one leaves the function through the macro.
  for (;;) {
    TESSORAN_TRY(OptExpr constraint, parse_column_constraint(p));
    if (!constraint) break;
    fold_column_constraint(column, constraint.take());
  }
  return OptExpr(Expression::make<Kind::ColumnDef>(std::move(column)));
}

namespace {

// Takes the namespace string already read and adds its name, if one follows. A missing string is
// passed straight through, so parse_xml_namespaces can call this without testing first.
Result<OptExpr> parse_xml_namespace_item(Parser& p, OptExpr item) {
  if (!item) return item;
  if (p.check(TT::As) || p.check(TT::Alias)) {
    p.advance();
    if (p.match_token(TT::LParen)) {
      std::vector<ast::Identifier> names;
      // The Identifier is taken out without a test, so this relies on parse_identifier_like giving
      // that kind whenever it gives anything.
      while (OptExpr name = p.parse_identifier_like()) {
        names.push_back(std::move(name->get<Kind::Identifier>()));
        if (!p.match_token(TT::Comma)) break;
      }
      p.match_token(TT::RParen);
      // `'uri' AS (a, b)` has no single name, so the Alias gets an empty identifier and the names
      // go into its column list. An empty list falls through to the plain name read below.
      if (!names.empty()) {
        return OptExpr(Expression::make<Kind::Alias>(ast::Alias{
            .this_ = item.take(), .alias = ast::Identifier{}, .column_aliases = std::move(names)}));
      }
    }
  }
  // This also runs when no AS was seen, so `'uri' x` and `'uri' AS x` give the same Alias. Without
  // a name the string is returned bare.
  OptExpr name = p.parse_identifier_like();
  if (!name) return item;
  return OptExpr(Expression::make<Kind::Alias>(
      ast::Alias{.this_ = item.take(), .alias = std::move(name->get<Kind::Identifier>())}));
}

Result<OptExpr> parse_xml_namespaces(Parser& p) {
  std::vector<Expression> items;
  do {
    // DEFAULT itself is not stored. `DEFAULT 'u'` becomes the bare literal while `'u' AS x`
    // becomes an Alias, so the missing alias is what marks it in the tuple.
    if (p.match_text_seq({"DEFAULT"})) {
      if (OptExpr uri = p.parse_string_literal()) items.push_back(uri.take());
    } else {
      TESSORAN_TRY(OptExpr item, parse_xml_namespace_item(p, p.parse_string_literal()));
      if (item) items.push_back(item.take());
    }
  } while (p.match_token(TT::Comma));
  // An empty list is reported as no namespaces, not as an empty tuple. The ")" is not touched
  // here; parse_xmltable takes it.
  if (items.empty()) return OptExpr{};
  return OptExpr(tuple(std::move(items)));
}

// The stage path after a stage name: /dir/file.csv written as touching tokens.
std::optional<std::string> parse_stage_location_path(Parser& p) {
  // Without a leading slash nothing is consumed and the stage keeps no path, which differs from a
  // lone slash, kept as "/".
  if (!p.match_token(TT::Slash)) return std::nullopt;
  std::string path = "/";
  while (!p.at_end()) {
    // The token texts are joined without spaces, so `/in/a-1.csv` comes back as one string. The
    // first token of another kind ends the path, for example the "(" that opens the stage options.
    if (check_any(p, {TT::Dot, TT::Dash, TT::Star, TT::Number, TT::Identifier, TT::Var, TT::To}) ||
        p.check_safe_keyword()) {
      path += p.advance().text;
    } else if (p.match_token(TT::Slash)) {
      path += '/';
    } else {
      break;
    }
  }
  return path;
}

Result<void> parse_stage_options(Parser& p, ast::StageReference& stage) {
  // The option list may be left out, and that is a success with both fields unset. The options can
  // come in either order, and a repeated one replaces the earlier value.
  if (!p.match_token(TT::LParen)) return {};
  for (;;) {
    if (p.match_identifier("FILE_FORMAT")) {
      TESSORAN_TRY_VOID(p.expect(TT::FArrow));
      // The word PATTERN can arrive as an ordinary identifier or as a token type of its own, so
      // both are tried.
      TESSORAN_TRY(stage.file_format, p.parse_primary());
    } else if (p.match_identifier("PATTERN") || p.match_token(TT::Pattern)) {
      TESSORAN_TRY_VOID(p.expect(TT::FArrow));
      TESSORAN_TRY(Expression value, p.parse_primary());
      if (auto* literal = value.try_get<Kind::Literal>();
          literal && literal->kind == ast::LiteralKind::String)
        stage.pattern = literal->text;
    } else {
      break;
    }
    // After a comma the loop starts again, and a token that opens no option leaves it. A trailing
    // comma and an empty `()` therefore both reach the check for ")".
    if (!p.match_token(TT::Comma)) break;
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return {};
}

// The common end of the three stage forms. `read_path` is false for the quoted form, whose path
// was already cut out of the string; reading tokens again would overwrite it with nothing.
Result<Expression> finish_stage(Parser& p, ast::StageReference stage, bool read_path) {
  if (read_path) stage.path = parse_stage_location_path(p);
  TESSORAN_TRY_VOID(parse_stage_options(p, stage));
  return Expression::make<Kind::StageReference>(std::move(stage));
}

Result<std::vector<Expression>> parse_semantic_view_items(Parser& p) {
  std::vector<Expression> items;
  for (;;) {
    TESSORAN_TRY(Expression item, p.parse_expression());
    items.push_back(std::move(item));
    // Commas separate items and may also separate clauses. In `METRICS a, DIMENSIONS b` the comma
    // after a is consumed, then DIMENSIONS is recognised and left for parse_semantic_view. Without
    // that look ahead it would be parsed as one more metric.
    if (!p.match_token(TT::Comma)) return items;
    if (p.check_identifier_text("METRICS") || p.check_identifier_text("DIMENSIONS") ||
        p.check_identifier_text("FACTS") || p.check(TT::RParen) || p.check(TT::Where))
      return items;
  }
}

}  // namespace

Result<OptExpr> parse_json_table_columns(Parser& p) {
  // No COLUMNS gives an empty result, which leaves the schema unset in both JSON_TABLE and a
  // NESTED column.
  if (!p.match_text_seq({"COLUMNS"})) return OptExpr{};
  ast::JSONSchema schema;
  // Without a parenthesis exactly one column is read, and a comma after it is left to the caller.
  if (!p.match_token(TT::LParen)) {
    TESSORAN_TRY(OptExpr column, parse_json_table_column(p));
    if (column) schema.expressions.push_back(column.take());
    return OptExpr(Expression::make<Kind::JSONSchema>(std::move(schema)));
  }
  // Each NESTED entry comes back into this function, so the recursion depth follows the input. The
  // level is entered before the first column is read.
  TESSORAN_ENTER_NESTED(p);
  if (!p.check(TT::RParen)) {
    do {
      TESSORAN_TRY(OptExpr column, parse_json_table_column(p));
      // Entries without a name are dropped, so `(a INT, )` gives one column: the comma asks for
      // another, none is found, and the ")" ends the list.
      if (column) schema.expressions.push_back(column.take());
    } while (p.match_token(TT::Comma));
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return OptExpr(Expression::make<Kind::JSONSchema>(std::move(schema)));
}

Result<OptExpr> parse_openjson(Parser& p) {
  ast::OpenJSON json;
  // The "(" must already be consumed. Unlike parse_xmltable, this function takes the ")" itself,
  // because the WITH column list stands behind it.
  TESSORAN_TRY(json.this_, p.parse_expression());
  if (p.match_token(TT::Comma)) json.path = p.parse_string_literal();
  if (!p.match_token(TT::RParen) || !p.match_token(TT::With)) {
    return OptExpr(Expression::make<Kind::OpenJSON>(std::move(json)));
  }
  // Once WITH is taken a column list has to follow; a missing "(" is an error, not a reason to go
  // back.
  TESSORAN_TRY_VOID(p.expect(TT::LParen));
  for (;;) {
    OptExpr name = parse_column_name_value(p);
    if (!name) break;
    ast::OpenJSONColumnDef column{.this_ = name.take()};
    // The type is required here, unlike in the other column readers, so a column without one fails
    // the whole call.
    TESSORAN_TRY(column.data_type, p.parse_column_data_type());
    column.path = p.parse_string_literal();
    // AS JSON stands after the optional path: `d NVARCHAR(MAX) '$.d' AS JSON` fills the name, the
    // type, the path and the flag.
    if (p.match_token(TT::As) && p.match_identifier("JSON")) column.as_json = build::boolean(true);
    json.expressions.push_back(Expression::make<Kind::OpenJSONColumnDef>(std::move(column)));
    if (!p.match_token(TT::Comma)) break;
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return OptExpr(Expression::make<Kind::OpenJSON>(std::move(json)));
}

Result<OptExpr> parse_passing_clause(Parser& p) {
  if (!p.match_text_seq({"PASSING"})) return OptExpr{};
  // BY VALUE and BY REF, before or after an argument, change nothing in what is read.
  auto passing_mechanism = [&p] {
    return p.match_text_seq({"BY", "VALUE"}) || p.match_text_seq({"BY", "REF"});
  };
  passing_mechanism();
  std::vector<Expression> passing;
  // RETURNING and COLUMNS begin the clauses of the caller that come next. Both could pass for
  // column names in an expression, so they are tested before each argument is read.
  while (!p.at_end() && !p.check(TT::RParen) && !p.check_text("RETURNING") &&
         !p.check_text("COLUMNS")) {
    TESSORAN_TRY(OptExpr argument, p.parse_assignment());
    if (!argument) break;
    passing_mechanism();
    // JSON_TABLE names its arguments for the path: PASSING 1 AS x.
    if (p.match_token(TT::As)) {
      TESSORAN_TRY(std::string name, p.expect_identifier());
      argument = Expression::make<Kind::Alias>(
          ast::Alias{.this_ = argument.take(), .alias = ast::Identifier{.name = std::move(name)}});
    }
    passing.push_back(argument.take());
    if (!p.match_token(TT::Comma)) break;
  }
  // PASSING without arguments gives the same result as no PASSING at all, so callers cannot tell
  // the two apart.
  if (passing.empty()) return OptExpr{};
  return OptExpr(tuple(std::move(passing)));
}

Result<Expression> parse_json_table(Parser& p) {
  ast::JSONTable table;
  OptExpr doc = p.parse_bitwise();
  // The node needs a document in `this_`, so a missing one is stored as NULL and an optional
  // FORMAT JSON can wrap it like any other.
  table.this_ = doc ? doc.take() : Expression::make<Kind::Null>({});
  if (p.match_text_seq({"FORMAT", "JSON"})) {
    table.this_ =
        Expression::make<Kind::JSONFormat>(ast::JSONFormat{.this_ = std::move(table.this_)});
  }
  if (p.match_token(TT::Comma)) table.path = p.parse_string_literal();
  TESSORAN_TRY(table.passing, parse_passing_clause(p));
  auto var = [](const char* text) { return Expression::make<Kind::Var>(ast::Var{.this_ = text}); };
  // For `ERROR ON EMPTY` this test matches two words and fails on the third. The EMPTY tests below
  // rely on match_text_seq giving those two words back.
  if (p.match_text_seq({"ERROR", "ON", "ERROR"})) {
    table.error_handling = var("ERROR ON ERROR");
  } else if (p.match_text_seq({"NULL", "ON", "ERROR"})) {
    table.error_handling = var("NULL ON ERROR");
  }
  if (p.match_text_seq({"ERROR", "ON", "EMPTY"})) {
    table.empty_handling = var("ERROR ON EMPTY");
  } else if (p.match_text_seq({"NULL", "ON", "EMPTY"})) {
    table.empty_handling = var("NULL ON EMPTY");
  }
  // COLUMNS is read after the error and empty clauses, then the ")" is required. A clause found in
  // another position is therefore stopped by that check.
  TESSORAN_TRY(table.schema, parse_json_table_columns(p));
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return Expression::make<Kind::JSONTable>(std::move(table));
}

Result<OptExpr> parse_xmltable(Parser& p) {
  ast::XMLTable table;
  if (p.match_text_seq({"XMLNAMESPACES", "("})) {
    TESSORAN_TRY(table.namespaces, parse_xml_namespaces(p));
    // The ")" of the list and the comma before the row path are taken together as one sequence.
    p.match_text_seq({")", ","});
  }
  OptExpr xpath = p.parse_string_literal();
  // The row path has to be a string. Anything else gives an empty result and no error, which
  // leaves the decision to the caller.
  if (!xpath) return OptExpr{};
  table.this_ = xpath.take();
  TESSORAN_TRY(table.passing, parse_passing_clause(p));
  // parse_passing_clause stops in front of RETURNING so that this sequence can still be found
  // here.
  if (p.match_text_seq({"RETURNING", "SEQUENCE", "BY", "REF"})) table.by_ref = build::boolean(true);
  if (p.match_text_seq({"COLUMNS"})) {
    while (!p.at_end() && !p.check(TT::RParen)) {
      // Separators are consumed at the top of the loop, and the check at the bottom only looks for
      // one. The final ")" is seen but not taken; it belongs to the caller.
      if (p.match_token(TT::Comma)) continue;
      TESSORAN_TRY(OptExpr column, parse_table_function_column(p));
      if (!column) break;
      table.columns.push_back(column.take());
      if (!p.check(TT::Comma)) break;
    }
  }
  return OptExpr(Expression::make<Kind::XMLTable>(std::move(table)));
}

Result<Expression> parse_rows_from(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(TT::LParen));
  ast::RowsFrom rows;
  do {
    TESSORAN_TRY(std::string name, p.expect_identifier_or_keyword());
    TESSORAN_TRY_VOID(p.expect(TT::LParen));
    std::vector<Expression> args;
    // An empty argument list is handled here, so parse_function_args is called only when at least
    // one token stands before the ")".
    if (!p.check(TT::RParen)) {
      TESSORAN_TRY(args, p.parse_function_args());
    }
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    Expression fn = Expression::make<Kind::Function>(
        ast::Function{.name = std::move(name), .args = std::move(args)});
    if (p.match_token(TT::As)) {
      TESSORAN_TRY(Expression alias, parse_table_alias_columns(p));
      // An aliased call becomes a tuple of call and alias, while a bare one stays a Function.
      // `ROWS FROM (f(1) AS x(a), g(2))` gives a pair followed by a plain call.
      std::vector<Expression> pair;
      pair.push_back(std::move(fn));
      pair.push_back(std::move(alias));
      fn = tuple(std::move(pair));
    }
    rows.expressions.push_back(std::move(fn));
  } while (p.match_token(TT::Comma));
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  if (p.match_token(TT::With) && p.match_token(TT::Ordinality)) rows.ordinality = true;
  // This alias belongs to the combined rows, behind the outer ")" and WITH ORDINALITY. Those in
  // the loop belong to single calls.
  if (p.match_token(TT::As)) {
    TESSORAN_TRY(rows.alias, parse_table_alias_columns(p));
  }
  return Expression::make<Kind::RowsFrom>(std::move(rows));
}

Result<Expression> parse_stage_reference(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(TT::DAt));
  // The name is built as one string with its marks in it: `@db.sch.%t/in` gives the name
  // "@db.sch.%t" and the path "/in". The three branches are `@%name`, `@~` and a dotted name.
  ast::StageReference stage{.name = "@"};
  if (p.match_token(TT::Percent)) {
    stage.name += '%';
    while (p.check(TT::Var) || p.check(TT::Identifier)) {
      stage.name += p.advance().text;
      if (!p.match_token(TT::Dot)) break;
      stage.name += '.';
    }
  } else if (p.match_token(TT::Tilde)) {
    stage.name += '~';
  } else {
    for (;;) {
      if (p.check(TT::Identifier) || p.check(TT::Var)) {
        stage.name += p.advance().text;
      } else if (p.check(TT::QuotedIdentifier)) {
        // The quotes are put back because the parts are joined into one string; without them a dot
        // inside a quoted part would look like a separator.
        stage.name += '"' + p.advance().text + '"';
      } else if (p.match_token(TT::Percent)) {
        stage.name += '%';
        if (p.check(TT::Var) || p.check(TT::Identifier)) stage.name += p.advance().text;
      } else if (p.check_safe_keyword()) {
        stage.name += p.advance().text;
      } else {
        break;
      }
      // A part is followed either by a dot, which is added and asks for another part, or by the
      // end of the name.
      if (!p.match_token(TT::Dot)) break;
      stage.name += '.';
    }
  }
  return finish_stage(p, std::move(stage), true);
}

Result<Expression> parse_stage_path(Parser& p) {
  // The current token is taken unchecked as the start of the name, so the caller must have
  // recognised it as a stage.
  ast::StageReference stage{.name = p.advance().text};
  while (p.match_token(TT::Dot)) {
    stage.name += '.';
    if (p.check(TT::Identifier) || p.check(TT::Var)) {
      stage.name += p.advance().text;
    } else if (p.match_token(TT::Percent)) {
      stage.name += '%';
      if (p.check(TT::Var) || p.check(TT::Identifier)) stage.name += p.advance().text;
    } else {
      break;
    }
  }
  return finish_stage(p, std::move(stage), true);
}

Result<Expression> parse_stage_file_options(Parser& p) {
  std::string text = p.advance().text;
  ast::StageReference stage{.quoted = true};
  // The name ends at the first slash, and the slash stays with the path as in the other forms:
  // "@s/in/a.csv" gives "@s" and "/in/a.csv". Without a slash the path stays unset.
  if (std::size_t slash = text.find('/'); slash != std::string::npos) {
    stage.name = text.substr(0, slash);
    stage.path = text.substr(slash);
  } else {
    stage.name = std::move(text);
  }
  return finish_stage(p, std::move(stage), false);
}

Result<Expression> parse_semantic_view(Parser& p) {
  ast::SemanticView view;
  TESSORAN_TRY(view.this_, p.parse_primary());
  while (!p.at_end() && !p.check(TT::RParen)) {
    // The three list clauses differ only in the field they fill, so the word picks a target and
    // one reader does the rest. They may come in any order, and a repeated clause replaces its
    // earlier list.
    OptExpr* target = nullptr;
    if (p.match_identifier("METRICS")) {
      target = &view.metrics;
    } else if (p.match_identifier("DIMENSIONS")) {
      target = &view.dimensions;
    } else if (p.match_identifier("FACTS")) {
      target = &view.facts;
    } else if (p.match_token(TT::Where)) {
      // WHERE ends the loop, so no METRICS, DIMENSIONS or FACTS list is read behind it.
      TESSORAN_TRY(view.where_, p.parse_expression());
      break;
    } else {
      break;
    }
    TESSORAN_TRY(auto items, parse_semantic_view_items(p));
    *target = tuple(std::move(items));
  }
  return Expression::make<Kind::SemanticView>(std::move(view));
}

}  // namespace tessoran
