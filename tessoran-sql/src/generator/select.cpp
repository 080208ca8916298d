// SELECT, set operations, WITH, subqueries and VALUES.
#include <cctype>
#include <string_view>

#include "ast/aggregate_kinds.h"
#include "ast/from.h"
#include "ast/func1.h"
#include "ast/query.h"
#include "ast/walk.h"
#include "generator/derived_table_names.h"
#include "generator/generator.h"
#include "generator/text_case.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using D = DialectType;

namespace {

// Whether written text begins with the bare word TOP followed by what a reader takes for the
// count of a TOP clause at the start of a select list: a parenthesis, a number, a parameter or
// a quoted name (`TOP ? x`, `TOP(1)`). Keywords (`TOP AS x`, `TOP IS NULL`) leave TOP a column.
bool leads_with_top_clause(std::string_view text) {
  // The length test comes first because text[3] is read below. The shortest text that gets past
  // this line has four characters, such as TOP( or TOPS.
  if (text.size() < 4 || !gen::iequals(text.substr(0, 3), "TOP")) return false;
  const std::size_t next = text.find_first_not_of(' ', 3);
  if (next == std::string_view::npos) return false;
  // With no blank after TOP, only an opening parenthesis can start a count: TOP(1) goes on, while
  // TOPIC and TOP.x stop here.
  if (next == 3 && text[3] != '(') return false;  // a longer word, or TOP.x
  // The cast is needed because isdigit is undefined for negative values, which a signed char gives
  // for bytes above 127.
  const auto c = static_cast<unsigned char>(text[next]);
  // Only the first character after the blanks decides: TOP 5 and TOP @n match, TOP + 1 and TOP AS
  // x do not.
  return std::isdigit(c) ||
         std::string_view("(?:$@\"`[").find(text[next]) != std::string_view::npos;
}

// `e` with its value in parentheses, an alias kept outside them.
Expression parenthesized_value(const Expression& e) {
  // The tree is const and stays as it was, so the parentheses are put into a clone.
  Expression copy = e.clone();
  // `value` refers to a place inside the copy, so the assignment below changes the copy itself.
  // For TOP(1) AS x it is the call under the alias, which gives (TOP(1)) AS x.
  Expression& value = copy.is(Kind::Alias) ? copy.get<Kind::Alias>().this_ : copy;
  value = Expression::make<Kind::Paren>(ast::Paren{.this_ = std::move(value)});
  return copy;
}

// `FROM dual` and nothing else: Oracle's one-row table, which a target without it reads as a
// SELECT without FROM. A star or a column of the table keeps it (its column is DUMMY).
bool reads_only_dual(const ast::Select& s) {
  // s.from is dereferenced without a test, so the caller has to check it first, as generate_select
  // does.
  if (s.from->expressions.size() != 1 || !s.joins.empty() || !s.lateral_views.empty() || s.connect)
    return false;
  const auto* table = s.from->expressions[0].try_get<ast::Kind::Table>();
  // Anything that ties the query to this table keeps the FROM. A quoted "dual" may be an ordinary
  // table, and a trailing comment would be lost together with the clause.
  if (table == nullptr || table->name.quoted || table->schema || table->catalog || table->alias ||
      table->table_sample || !table->trailing_comments.empty() ||
      !gen::iequals(table->name.name, "dual"))
    return false;
  for (const ast::Expression& e : s.expressions) {
    if (e.is(ast::Kind::Star)) return false;
    const auto* column = e.try_get<ast::Kind::Column>();
    // An unqualified column of another name does not keep the table; a qualified one does,
    // whatever its name.
    if (column && (column->table || gen::iequals(column->name.name, "dummy"))) return false;
  }
  return true;
}

// Walks the expression depth first and stops at the first hit. Window functions count too: they
// are computed over the query's rows, so a sample drawn earlier would change their values.
bool has_aggregate(const Expression& e) {
  if (e.is(Kind::WindowFunction) || ast::is_aggregate_kind(e.kind())) return true;
  if (e.is(Kind::Subquery) || e.is(Kind::Select)) return false;  // their own rows
  for (const Expression* child : ast::child_nodes(e))
    if (has_aggregate(*child)) return true;
  return false;
}

// The LIMIT to write: LIMIT ALL (no limit) only where the reader takes it, nothing elsewhere.
const ast::Limit* written_limit(const ast::Select& s, const GeneratorConfig& config) {
  // A null result covers both a query without LIMIT and a LIMIT ALL that the target does not take,
  // so callers need only one test. Otherwise the pointer leads into `s` and must not outlive it.
  if (!s.limit || (!config.limit_all && ast::is_limit_all(*s.limit))) return nullptr;
  return &*s.limit;
}

// A sample of the query's result (Teradata's SAMPLE after WHERE, GROUP BY, HAVING and QUALIFY)
// that other targets can draw from the FROM rows instead: nothing between them filters, groups
// or combines rows. `after_from` asks too that nothing be written between the table and the
// sample, for targets that only sample a table (nor the alias, where the sample precedes it).
bool samples_from_rows(const ast::Select& s, bool after_from, const GeneratorConfig& config) {
  // Each of these changes which rows reach the result. Ten rows sampled before a WHERE, for
  // instance, could leave only three after it, where a sample of the result would give ten.
  if (!s.from || !s.joins.empty() || !s.lateral_views.empty() || s.where_clause || s.group_by ||
      s.having || s.qualify || s.distinct || s.distinct_on || s.windows || s.connect || s.top)
    return false;
  for (const Expression& e : s.expressions)
    if (has_aggregate(e)) return false;
  if (!after_from) return true;
  // These clauses would be written between the table and the sample. The limit is judged by
  // written_limit, so a LIMIT ALL that the target drops does not count.
  if (s.from->expressions.size() != 1 || s.order_by || written_limit(s, config) || s.offset ||
      s.fetch || s.limit_by || s.distribute_by || s.cluster_by || s.sort_by)
    return false;
  const auto* table = s.from->expressions[0].try_get<Kind::Table>();
  return table != nullptr && !table->table_sample && !(table->alias && config.sample_before_alias);
}

// Teradata and DuckDB sample the query's rows before ORDER BY.
bool sample_before_order_by(const Generator& g) { return g.is_any(D::Teradata, D::DuckDb); }

// These dialects write s.top as a TOP clause. For the others generate_select turns a plain TOP
// into LIMIT and refuses PERCENT and WITH TIES.
bool top_dialect(const Generator& g) { return g.is_any(D::TSql, D::Teradata, D::Fabric); }

// Dialects whose OFFSET stands only after a LIMIT, and the LIMIT that keeps every row.
std::string_view unbounded_limit(const Generator& g) {
  // MySQL and its relatives get the largest unsigned 64-bit value, SQLite gets -1, which it reads
  // as no limit. An empty view means that no LIMIT has to be made up for the target.
  if (g.is_any(D::MySql, D::SingleStore, D::TiDb, D::Doris, D::StarRocks))
    return "18446744073709551615";
  if (g.is(D::Sqlite)) return "-1";
  return {};
}

}  // namespace

// Shared by PREWHERE, WHERE, HAVING and QUALIFY. Pretty output puts the condition on its own
// deeper lines through generate_and_chain; compact output keeps it on the keyword's line.
Status Generator::generate_condition_clause(std::string_view keyword, const Expression& cond) {
  write_clause_break();
  write_keyword(keyword);
  if (config.pretty) {
    // The level goes up before the first indent and comes down only after the chain, so the chain
    // is generated at the deeper level throughout.
    ++indent_level;
    write_newline();
    write_indent();
    TESSORAN_GEN_TRY(generate_and_chain(cond));
    --indent_level;
  } else {
    write_space();
    TESSORAN_GEN_TRY(generate_expression(cond));
  }
  return {};
}

Status Generator::generate_model(const ast::Model& m) {
  // Its rules are Oracle's own text: no other reader has cell references.
  if (!is(D::Oracle)) return refuse("MODEL");
  write_clause_break();
  write_keyword("MODEL");
  auto words = [this](const std::vector<std::string>& options) {
    for (const std::string& o : options) {
      write_space();
      write_keyword(o);
    }
  };
  auto columns = [this](std::string_view keyword, const std::vector<Expression>& items) -> Status {
    write_space();
    write_keyword(keyword);
    write(" (");
    TESSORAN_GEN_TRY(generate_list(items));
    write(')');
    return {};
  };
  // The two option lists have different places: m.options directly after MODEL, m.main_options
  // after MEASURES and before the rules.
  words(m.options);
  if (!m.partition_by.empty()) TESSORAN_GEN_TRY(columns("PARTITION BY", m.partition_by));
  // DIMENSION BY and MEASURES are written without a test for emptiness, because Oracle requires
  // both; PARTITION BY is optional.
  TESSORAN_GEN_TRY(columns("DIMENSION BY", m.dimension_by));
  TESSORAN_GEN_TRY(columns("MEASURES", m.measures));
  words(m.main_options);
  write_space();
  write(m.rules);
  return {};
}

// Called from one of two places in generate_select, before ORDER BY or after the row limits, as
// sample_before_order_by decides. Both test s.sample first, since it is dereferenced here at once.
Status Generator::generate_query_sample(const ast::Select& s) {
  const ast::Sample& sample = *s.sample;
  // DuckDB's USING SAMPLE draws from the FROM rows, Teradata's SAMPLE from the result; other
  // targets only sample a table, so the clause must follow it directly.
  const bool own_form =
      !config.dialect || (sample.is_using_sample ? is(D::DuckDb) : is(D::Teradata));
  // DuckDB and Teradata can sample a whole query, so for them the clause need not follow the table
  // directly. For other targets the second argument asks for that as well.
  if (!own_form && !samples_from_rows(s, !is_any(D::DuckDb, D::Teradata), config))
    return refuse("SAMPLE of a query's result");
  // The clause writes its own leading blank, keyword (USING SAMPLE, TABLESAMPLE) and seed.
  if (config.pretty) write_newline();
  // The target's own form is written from the original node, with its method and seed as they were
  // read.
  if (own_form) return generate_table_sample_clause(sample);
  ast::Sample written = sample;
  // From here on only the copy changes. Teradata's SAMPLE becomes USING SAMPLE for DuckDB; for
  // other targets the USING form is switched off.
  written.is_using_sample = is(D::DuckDb);
  if (is(D::DuckDb)) {
    // Uniformly, as Teradata draws.
    written.explicit_method = true;
    written.method = ast::SampleMethod::Reservoir;
  } else {
    // The method words of the source's form (RESERVOIR) are not the target's.
    if (is(D::Teradata) && sample.seed) return refuse("a sample seed");
    written.explicit_method = false;
  }
  return generate_table_sample_clause(written);
}

// Also serves CLUSTER BY and SORT BY, whose items are Ordered nodes too. Pretty output gives each
// key its own line with the comma ending the line before; compact output leaves the list to
// generate_ordered_list.
Status Generator::generate_order_by_clause(std::string_view keyword,
                                           std::span<const ast::Ordered> items) {
  write_clause_break();
  write_keyword(keyword);
  if (config.pretty) {
    ++indent_level;
    bool first = true;
    for (const ast::Ordered& o : items) {
      if (!first) write(',');
      first = false;
      write_newline();
      write_indent();
      TESSORAN_GEN_TRY(generate_ordered(o));
    }
    --indent_level;
    return {};
  }
  write_space();
  return generate_ordered_list(items);
}

Status Generator::generate_distribute_by_clause(std::span<const Expression> items) {
  write_clause_break();
  write_keyword("DISTRIBUTE BY");
  write_space();
  return generate_list(items);
}

Status Generator::generate_window_clause(std::span<const ast::NamedWindow> windows) {
  // An empty list must write nothing, since a bare WINDOW keyword is not valid SQL.
  if (windows.empty()) return {};
  write_clause_break();
  write_keyword("WINDOW");
  write_space();
  bool first = true;
  for (const ast::NamedWindow& w : windows) {
    if (!first) write(", ");
    first = false;
    TESSORAN_GEN_TRY(generate_identifier(w.name));
    write_space();
    write_keyword("AS");
    write(" (");
    TESSORAN_GEN_TRY(generate_over(w.spec));
    write(')');
  }
  return {};
}

// The blocks follow the order in which a reader expects the clauses, so moving one changes the SQL
// and not just its layout. A form the target lacks is rewritten, left out or refused. A refusal
// can come after text has been appended, so the output is a whole statement only when the status
// is a success.
Status Generator::generate_select(const ast::Select& s) {
  prefetch_record(s);
  prefetch_nodes(s.expressions);
  if (s.from) prefetch_nodes(s.from->expressions);
  if (s.where_clause) prefetch_node(s.where_clause->this_);
  // Later steps test this pointer and not s.limit. Otherwise a LIMIT ALL that the target drops
  // would still bring in a TOP or a FETCH.
  const ast::Limit* limit = written_limit(s, config);
  for (const std::string& c : s.leading_comments) {
    write_comment(c);
    write_space();
  }
  if (s.with) {
    TESSORAN_GEN_TRY(generate_with(*s.with));
    write_clause_break();
  }
  // These go after the WITH but still before the SELECT keyword, while leading_comments go ahead
  // of the WITH.
  for (const std::string& c : s.post_select_comments) {
    write_comment(c);
    write_space();
  }
  write_keyword("SELECT");
  if (s.hint) TESSORAN_GEN_TRY(generate_hint(*s.hint));

  // TOP n PERCENT and TOP … WITH TIES have no LIMIT form: writing the bare count would change
  // which rows come back.
  if (s.top && !top_dialect(*this) && (s.top->percent || s.top->with_ties))
    return refuse("TOP with PERCENT or WITH TIES");

  // DISTINCT and TOP.
  const bool tsql_limit_as_top = is(D::TSql) && !s.top && limit && !s.offset;
  if (s.distinct) {
    write_space();
    write_keyword("DISTINCT");
  }
  // Remembers that a real TOP clause stands before the select list. After TOP 5, a first column
  // named TOP can no longer be taken for the clause, so the check on the first item is skipped.
  const bool top_written = (top_dialect(*this) && s.top) || tsql_limit_as_top;
  if (top_dialect(*this) && s.top) {
    write_space();
    write_keyword("TOP");
    if (s.top->parenthesized) {
      write(" (");
      TESSORAN_GEN_TRY(generate_expression(s.top->this_));
      write(')');
    } else {
      write_space();
      TESSORAN_GEN_TRY(generate_expression(s.top->this_));
    }
    if (s.top->percent) {
      write_space();
      write_keyword("PERCENT");
    }
    if (s.top->with_ties) {
      write_space();
      write_keyword("WITH TIES");
    }
  } else if (tsql_limit_as_top) {
    // T-SQL has no LIMIT, so LIMIT 10 becomes TOP 10. This is used only without an OFFSET, because
    // T-SQL does not allow TOP and OFFSET in the same query; with one, the count goes out as FETCH
    // NEXT further down.
    write_space();
    write_keyword("TOP");
    // T-SQL takes a bare number after TOP but wants other counts in parentheses: LIMIT 10 gives
    // TOP 10, LIMIT @n gives TOP (@n).
    const bool number = limit->this_.is(Kind::Literal) &&
                        limit->this_.get<Kind::Literal>().kind == ast::LiteralKind::Number;
    write(number ? " " : " (");
    TESSORAN_GEN_TRY(generate_expression(limit->this_));
    if (!number) write(')');
  }
  // Only ON and its list are written here; the DISTINCT in front comes from s.distinct above.
  if (s.distinct_on) {
    write_space();
    write_keyword("ON");
    write(" (");
    TESSORAN_GEN_TRY(generate_list(*s.distinct_on));
    write(')');
  }
  // MySQL's planner and cache modifiers (SQL_CALC_FOUND_ROWS, STRAIGHT_JOIN ...) leave the rows
  // as they are; other readers, the generic one too, would take them for a column. Teradata's
  // NORMALIZE merges rows: without it the result changes.
  const bool mysql_family = is_any(D::MySql, D::SingleStore, D::TiDb, D::Doris, D::StarRocks);
  for (const std::string& m : s.operation_modifiers) {
    // The prefix test also catches longer forms such as NORMALIZE ON OVERLAPS. Modifiers without
    // the prefix are dropped without an error outside the MySQL family.
    const bool normalize = m.starts_with("NORMALIZE");
    if (normalize && !is(D::Teradata)) return refuse("NORMALIZE");
    if (normalize ? is(D::Teradata) : mysql_family) {
      write_space();
      write_keyword(m);
    }
  }
  // This is the form of BigQuery's SELECT AS STRUCT and SELECT AS VALUE.
  if (s.kind) {
    write_space();
    write_keyword("AS");
    write_space();
    write_keyword(*s.kind);
  }

  // Select list.
  if (!s.expressions.empty()) {
    if (config.pretty) {
      write_newline();
      ++indent_level;
    } else {
      write_space();
    }
    bool first = true;
    for (const Expression& e : s.expressions) {
      if (!first) {
        write(',');
        if (config.pretty)
          write_newline();
        else
          write_space();
      }
      if (config.pretty) write_indent();
      // Marks where the item begins in the output, so that its text can be read back and, if need
      // be, cut off again.
      const std::size_t start = output.size();
      TESSORAN_GEN_TRY(generate_expression(e));
      // A first item that begins with a column or call named TOP and what reads as a count goes
      // in parentheses where no TOP clause was written before it.
      if (first && !top_written && leads_with_top_clause(std::string_view(output).substr(start))) {
        // How the item begins is judged on its written text, so it is written first, then removed
        // and written anew. SELECT TOP(1) AS x, where TOP is a function, becomes SELECT (TOP(1))
        // AS x.
        output.resize(start);
        TESSORAN_GEN_TRY(generate_expression(parenthesized_value(e)));
      }
      first = false;
    }
    if (config.pretty) --indent_level;
  }

  if (s.into) {
    write_clause_break();
    write_keyword(s.into->bulk_collect ? "BULK COLLECT INTO" : "INTO");
    if (s.into->temporary) {
      write_space();
      write_keyword("TEMPORARY");
    }
    if (s.into->unlogged) {
      write_space();
      write_keyword("UNLOGGED");
    }
    write_space();
    // A list of targets takes precedence; this_ is used only when the list is empty.
    if (!s.into->expressions.empty())
      TESSORAN_GEN_TRY(generate_list(s.into->expressions));
    else
      TESSORAN_GEN_TRY(generate_expression(s.into->this_));
  }

  // FROM and joins. Where the target has the one-row table, its name is a word of the target
  // (reserved in MySQL), written bare as read: the name writer would quote it into a table of
  // that name.
  const bool only_dual = s.from && reads_only_dual(s);
  // FROM is left out in just one case: dual is all the query reads and the target has no such
  // table. SELECT 1 FROM dual then becomes SELECT 1.
  if (s.from && !(!config.dual_table && only_dual)) {
    write_clause_break();
    write_keyword("FROM");
    write_space();
    if (only_dual)
      write(s.from->expressions[0].get<ast::Kind::Table>().name.name);
    else
      TESSORAN_GEN_TRY(generate_from_items(s.from->expressions));
  }
  for (const ast::Join& j : s.joins) TESSORAN_GEN_TRY(generate_join(j));
  // Deferred conditions follow all the joins, innermost first, hence the reverse walk. In a JOIN b
  // JOIN c ON x ON y, the first ON belongs to the join with c and the last to the join with b; a
  // forward walk would swap x and y.
  for (auto it = s.joins.rbegin(); it != s.joins.rend(); ++it) {
    if (!it->deferred_condition) continue;
    TESSORAN_GEN_TRY(generate_join_condition(*it));
  }
  for (const ast::LateralView& lv : s.lateral_views) TESSORAN_GEN_TRY(generate_lateral_view(lv));

  // Filters, grouping and windows.
  if (s.prewhere) TESSORAN_GEN_TRY(generate_condition_clause("PREWHERE", *s.prewhere));
  if (s.where_clause) TESSORAN_GEN_TRY(generate_condition_clause("WHERE", s.where_clause->this_));
  if (s.connect) TESSORAN_GEN_TRY(generate_connect(*s.connect));
  if (s.group_by) {
    const ast::GroupBy& g = *s.group_by;
    write_clause_break();
    write_keyword("GROUP BY");
    // g.all has three states: unset writes no word, true writes ALL, false writes DISTINCT. Keys
    // may still follow the word.
    if (g.all) {
      write_space();
      write_keyword(*g.all ? "ALL" : "DISTINCT");
    }
    if (!g.expressions.empty()) TESSORAN_GEN_TRY(generate_group_keys(g.expressions, true));
    if (g.totals) {
      write_space();
      write_keyword("WITH TOTALS");
    }
  }
  if (s.having) TESSORAN_GEN_TRY(generate_condition_clause("HAVING", s.having->this_));
  if (s.model) TESSORAN_GEN_TRY(generate_model(*s.model));
  // WINDOW can stand on either side of QUALIFY. The two calls below have opposite tests, so
  // exactly one of them runs and the clause is not written twice.
  const auto windows = [&]() -> Status {
    return s.windows ? generate_window_clause(*s.windows) : Status{};
  };
  if (s.qualify_after_window) TESSORAN_GEN_TRY(windows());
  if (s.qualify) TESSORAN_GEN_TRY(generate_condition_clause("QUALIFY", s.qualify->this_));
  if (!s.qualify_after_window) TESSORAN_GEN_TRY(windows());
  if (s.distribute_by)
    TESSORAN_GEN_TRY(generate_distribute_by_clause(s.distribute_by->expressions));
  if (s.cluster_by)
    TESSORAN_GEN_TRY(generate_order_by_clause("CLUSTER BY", s.cluster_by->expressions));
  if (s.sort_by) TESSORAN_GEN_TRY(generate_order_by_clause("SORT BY", s.sort_by->expressions));
  // First of two places for the sample. The call after the row limits has the opposite test, so a
  // query is sampled once.
  if (s.sample && sample_before_order_by(*this)) TESSORAN_GEN_TRY(generate_query_sample(s));
  if (s.order_by) {
    TESSORAN_GEN_TRY(generate_order_by_clause(
        s.order_by->siblings ? "ORDER SIBLINGS BY" : "ORDER BY", s.order_by->expressions));
  } else if (is_any(D::TSql, D::Fabric) && (s.fetch || (s.offset && is(D::TSql)))) {
    // OFFSET and FETCH follow an ORDER BY only; an OFFSET written below needs no second one.
    write_clause_break();
    // The constant subquery gives T-SQL the ORDER BY it insists on without asking for a real
    // order. A FETCH alone also needs an OFFSET before it, so OFFSET 0 ROWS is added when the
    // query has none.
    write_keyword(s.offset ? "ORDER BY (SELECT NULL)" : "ORDER BY (SELECT NULL) OFFSET 0 ROWS");
  }

  // Row limiting.
  bool fetch_done = false;
  // Trino and Presto read OFFSET before LIMIT, the reverse of the other targets: LIMIT 10 OFFSET 5
  // is written as OFFSET 5 LIMIT 10.
  if (is_any(D::Trino, D::Presto) && s.offset) {
    write_clause_break();
    write_keyword("OFFSET");
    write_space();
    TESSORAN_GEN_TRY(generate_limit_value(s.offset->this_));
    if (s.offset->rows.value_or(false) && offset_keeps_rows()) {
      write_space();
      write_keyword("ROWS");
    }
    if (limit) {
      write_clause_break();
      write_keyword("LIMIT");
      write_space();
      TESSORAN_GEN_TRY(generate_limit_value(limit->this_));
      if (limit->percent) {
        write_space();
        write_keyword("PERCENT");
      }
    }
  } else {
    // T-SQL is left out because its count goes out as TOP above or as FETCH NEXT after the OFFSET
    // below.
    if (limit && !is(D::TSql)) {
      write_clause_break();
      write_keyword("LIMIT");
      write_space();
      TESSORAN_GEN_TRY(generate_limit_value(limit->this_));
      if (limit->percent) {
        write_space();
        write_keyword("PERCENT");
      }
    } else if (!limit && s.top && !top_dialect(*this) && !s.top->percent && !s.top->with_ties) {
      // A TOP read from another dialect becomes a LIMIT here: TOP 5 gives LIMIT 5. The forms with
      // PERCENT or WITH TIES were already refused above.
      write_clause_break();
      write_keyword("LIMIT");
      write_space();
      TESSORAN_GEN_TRY(generate_expression(s.top->this_));
    }
    if (s.offset) {
      // A FETCH that the target writes as LIMIT has to come before the OFFSET, so it is written
      // early. fetch_done then keeps the later FETCH step from writing it again.
      if (s.fetch && fetch_as_limit(*s.fetch)) {
        write_clause_break();  // LIMIT before OFFSET
        TESSORAN_GEN_TRY(generate_fetch(*s.fetch));
        fetch_done = true;
      } else if (!limit && !(s.top && !top_dialect(*this)) && !unbounded_limit(*this).empty()) {
        // A lone OFFSET needs a LIMIT in front for these targets: OFFSET 5 becomes LIMIT
        // 18446744073709551615 OFFSET 5 for MySQL and LIMIT -1 OFFSET 5 for SQLite.
        write_clause_break();
        write_keyword("LIMIT");
        write_space();
        write(unbounded_limit(*this));
      }
      write_clause_break();
      write_keyword("OFFSET");
      write_space();
      TESSORAN_GEN_TRY(generate_limit_value(s.offset->this_));
      if (is(D::TSql)) {
        write_space();
        write_keyword("ROWS");
        // The limit that was kept out of TOP is written here: LIMIT 10 OFFSET 5 becomes OFFSET 5
        // ROWS FETCH NEXT 10 ROWS ONLY.
        if (limit) {
          write_space();
          write_keyword("FETCH NEXT");
          write_space();
          TESSORAN_GEN_TRY(generate_limit_value(limit->this_));
          write_space();
          write_keyword("ROWS ONLY");
        }
      } else if (s.offset->rows.value_or(false) && offset_keeps_rows()) {
        write_space();
        write_keyword("ROWS");
      }
    }
  }

  // Elsewhere the limit would count the rows of the whole result.
  if (s.limit_by && !is(D::ClickHouse)) return refuse("LIMIT BY");
  if (is(D::ClickHouse)) {
    // BY continues the LIMIT written just before, as in LIMIT 2 BY id, so a blank precedes it and
    // not a clause break. No other clause may come between the two.
    if (s.limit_by && !s.limit_by->empty()) {
      write_space();
      write_keyword("BY");
      write_space();
      TESSORAN_GEN_TRY(generate_list(*s.limit_by));
    }
    // SETTINGS and FORMAT belong to ClickHouse. For other targets they are left out without a
    // refusal, unlike LIMIT BY.
    if (s.settings) {
      write_clause_break();
      write_keyword("SETTINGS");
      write_space();
      TESSORAN_GEN_TRY(generate_list(*s.settings));
    }
    if (s.format) {
      write_clause_break();
      write_keyword("FORMAT");
      write_space();
      TESSORAN_GEN_TRY(generate_expression(*s.format));
    }
  }

  if (s.fetch && !fetch_done) {
    write_clause_break();
    TESSORAN_GEN_TRY(generate_fetch(*s.fetch));
  }

  // This late place still works for targets that only sample a table: generate_query_sample
  // refuses a query with clauses such as WHERE, ORDER BY or LIMIT in between.
  if (s.sample && !sample_before_order_by(*this)) TESSORAN_GEN_TRY(generate_query_sample(s));

  // With the option off, locks are left out without an error.
  if (config.write_row_locks) {
    for (const ast::Lock& l : s.locks) {
      write_clause_break();
      TESSORAN_GEN_TRY(generate_lock(l));
    }
  }

  // for_xml holds the options of both forms and for_json only picks the keyword, so an empty list
  // writes neither clause.
  if (!s.for_xml.empty()) {
    // Only T-SQL engines return a query's rows as one JSON text.
    if (s.for_json && !is_any(D::TSql, D::Fabric)) return refuse("FOR JSON");
    write_clause_break();
    write_keyword(s.for_json ? "FOR JSON" : "FOR XML");
    bool first = true;
    for (const Expression& o : s.for_xml) {
      if (!first) write(',');
      first = false;
      if (config.pretty) {
        write_newline();
        write_indent();
        write("  ");
      } else {
        write_space();
      }
      TESSORAN_GEN_TRY(generate_expression(o));
    }
  }

  // The hint is stored as text and not as nodes. It comes last because T-SQL reads OPTION only at
  // the end of a statement; other targets drop it.
  if (s.option && is_any(D::TSql, D::Fabric)) {
    write_space();
    write(*s.option);
  }
  return {};
}

// ---- set operations -------------------------------------------------------------------------

template <class SetOp>
Status Generator::generate_set_operation(const SetOp& op, std::string_view word) {
  if (op.with) {
    TESSORAN_GEN_TRY(generate_with(*op.with));
    write_space();
  }
  TESSORAN_GEN_TRY(generate_expression(op.left));
  write_clause_break();
  if (op.side) {
    write_keyword(*op.side);
    write_space();
  }
  if (op.kind) {
    write_keyword(*op.kind);
    write_space();
  }
  write_keyword(word);
  // A caller that passes MINUS gets no ALL or DISTINCT after it. The other words keep the
  // quantifier that was read, and ALL wins if both flags are set.
  if (word != "MINUS") {
    if (op.all) {
      write_space();
      write_keyword("ALL");
    } else if (op.distinct) {
      write_space();
      write_keyword("DISTINCT");
    }
  }
  // CORRESPONDING also matches columns by name, so both flags lead to the same words, written
  // once.
  if (op.by_name || op.corresponding) {
    write_space();
    write_keyword("BY NAME");
  }
  if (!op.on_columns.empty()) {
    write_space();
    write_keyword("ON");
    write(" (");
    TESSORAN_GEN_TRY(generate_list(op.on_columns));
    write(')');
  }
  write_clause_break();
  TESSORAN_GEN_TRY(generate_expression(op.right));
  const auto trailing_break = [&] {
    if (config.pretty)
      write_newline();
    else
      write_space();
  };
  // Oracle and T-SQL have no LIMIT: the rows are limited by OFFSET ... ROWS and FETCH, which
  // T-SQL reads only after an ORDER BY.
  const bool fetch_form = (op.limit || op.offset) && is_any(D::Oracle, D::TSql, D::Fabric);
  if (op.order_by) {
    trailing_break();
    write_keyword("ORDER BY");
    write_space();
    TESSORAN_GEN_TRY(generate_ordered_list(op.order_by->expressions));
  } else if (fetch_form && !is(D::Oracle)) {
    // Oracle reads FETCH without an ORDER BY; T-SQL and Fabric get a constant one that sets no
    // real order.
    trailing_break();
    write_keyword("ORDER BY (SELECT NULL)");
  }
  if (fetch_form) {
    // LIMIT 10 alone becomes FETCH FIRST 10 ROWS ONLY for Oracle. For T-SQL and Fabric it needs an
    // OFFSET in front, so a 0 is supplied: OFFSET 0 ROWS FETCH FIRST 10 ROWS ONLY.
    if (op.offset || !is(D::Oracle)) {
      trailing_break();
      write_keyword("OFFSET");
      write_space();
      if (op.offset)
        TESSORAN_GEN_TRY(generate_expression(*op.offset));
      else
        write('0');
      write_space();
      write_keyword("ROWS");
    }
    if (op.limit) {
      trailing_break();
      write_keyword("FETCH FIRST");
      write_space();
      TESSORAN_GEN_TRY(generate_expression(*op.limit));
      write_space();
      write_keyword("ROWS ONLY");
    }
  }
  // This LIMIT and the OFFSET after it are skipped when the fetch form has already written the
  // same values.
  if (op.limit && !fetch_form) {
    trailing_break();
    write_keyword("LIMIT");
    write_space();
    TESSORAN_GEN_TRY(generate_expression(*op.limit));
  }
  if (op.offset && !fetch_form) {
    trailing_break();
    write_keyword("OFFSET");
    write_space();
    TESSORAN_GEN_TRY(generate_expression(*op.offset));
  }
  if (op.distribute_by) {
    write_space();
    write_keyword("DISTRIBUTE BY");
    write_space();
    TESSORAN_GEN_TRY(generate_list(op.distribute_by->expressions));
  }
  if (op.sort_by) {
    write_space();
    write_keyword("SORT BY");
    write_space();
    TESSORAN_GEN_TRY(generate_ordered_list(op.sort_by->expressions));
  }
  if (op.cluster_by) {
    write_space();
    write_keyword("CLUSTER BY");
    write_space();
    TESSORAN_GEN_TRY(generate_ordered_list(op.cluster_by->expressions));
  }
  return {};
}

// The template's body lives in this source file, so other files can link only against the
// instances listed here. A new set operation type needs its own line.
template Status Generator::generate_set_operation(const ast::Union&, std::string_view);
template Status Generator::generate_set_operation(const ast::Intersect&, std::string_view);
template Status Generator::generate_set_operation(const ast::Except&, std::string_view);

// ---- WITH, CTEs and subqueries ------------------------------------------------------------

Status Generator::generate_with(const ast::With& w) {
  for (const std::string& c : w.leading_comments) {
    write(c);
    write_space();
  }
  write_keyword("WITH");
  if (w.recursive) {
    write_space();
    write_keyword("RECURSIVE");
  }
  write_space();
  bool first = true;
  for (const ast::Cte& c : w.ctes) {
    if (!first) write(", ");
    first = false;
    // ClickHouse can name a plain expression with the order turned round: WITH 1 AS x, not x AS
    // (SELECT 1). The `continue` skips the column list, the parentheses and the other steps, which
    // belong to the usual form.
    if (is(D::ClickHouse) && !c.alias_first) {
      TESSORAN_GEN_TRY(generate_expression(c.this_));
      write_space();
      write_keyword("AS");
      write_space();
      TESSORAN_GEN_TRY(generate_identifier(c.alias));
      continue;
    }
    TESSORAN_GEN_TRY(generate_identifier(c.alias));
    // BigQuery gets no column list after the name: t(a) AS (...) is written as t AS (...).
    if (!is(D::BigQuery) && !c.columns.empty()) {
      write('(');
      TESSORAN_GEN_TRY(generate_identifiers(c.columns));
      write(')');
    }
    if (!c.key_expressions.empty()) {
      write_space();
      write_keyword("USING KEY");
      write(" (");
      TESSORAN_GEN_TRY(generate_identifiers(c.key_expressions));
      write(')');
    }
    write_space();
    write_keyword("AS");
    // Unset means that the query did not say, so nothing is written; false is an explicit NOT
    // MATERIALIZED.
    if (c.materialized) {
      write_space();
      write_keyword(*c.materialized ? "MATERIALIZED" : "NOT MATERIALIZED");
    }
    write(" (");
    if (config.pretty) {
      write_newline();
      ++indent_level;
      write_indent();
    }
    // For Spark and Databricks a VALUES body is wrapped into a query: t AS (SELECT * FROM VALUES
    // (1), (2)).
    if (is_any(D::Spark, D::Databricks) && c.this_.is(Kind::Values)) {
      write_keyword("SELECT");
      write(" * ");
      write_keyword("FROM");
      write_space();
    }
    TESSORAN_GEN_TRY(generate_expression(c.this_));
    if (config.pretty) {
      write_newline();
      --indent_level;
      write_indent();
    }
    write(')');
    // Both clauses stand after the closing parenthesis, SEARCH before CYCLE, the order PostgreSQL
    // reads them in. Either may be missing.
    for (const ast::OptExpr* clause : {&c.search, &c.cycle}) {
      if (!*clause) continue;
      write_space();
      TESSORAN_GEN_TRY(generate_expression(**clause));
    }
  }
  return {};
}

// Writes a CTE node on its own. generate_with does not call this but has its own copy of the
// steps, with pretty layout, the VALUES wrapping and SEARCH or CYCLE added, so a change to the CTE
// syntax usually has to be made in both.
Status Generator::generate_cte(const ast::Cte& c) {
  if (is(D::ClickHouse) && !c.alias_first) {
    TESSORAN_GEN_TRY(generate_expression(c.this_));
    write_space();
    write_keyword("AS");
    write_space();
    return generate_identifier(c.alias);
  }
  TESSORAN_GEN_TRY(generate_identifier(c.alias));
  if (!is(D::BigQuery) && !c.columns.empty()) {
    write('(');
    bool first = true;
    for (const ast::Identifier& col : c.columns) {
      if (!first) write(", ");
      first = false;
      TESSORAN_GEN_TRY(generate_identifier(col));
    }
    write(')');
  }
  if (!c.key_expressions.empty()) {
    write_space();
    write_keyword("USING KEY");
    write(" (");
    bool first = true;
    for (const ast::Identifier& k : c.key_expressions) {
      if (!first) write(", ");
      first = false;
      TESSORAN_GEN_TRY(generate_identifier(k));
    }
    write(')');
  }
  write_space();
  write_keyword("AS");
  write_space();
  if (c.materialized) {
    write_keyword(*c.materialized ? "MATERIALIZED" : "NOT MATERIALIZED");
    write_space();
  }
  write('(');
  TESSORAN_GEN_TRY(generate_expression(c.this_));
  write(')');
  return {};
}

Status Generator::generate_subquery(const ast::Subquery& s) {
  prefetch_record(s);
  if (s.lateral) {
    write_keyword("LATERAL");
    write_space();
  }
  const Kind k = s.this_.kind();
  const bool query = k == Kind::Select || k == Kind::Union || k == Kind::Intersect ||
                     k == Kind::Except || k == Kind::Merge;
  // A body that is a Paren node brings its own parentheses; a second pair here would double them.
  const bool parens = k != Kind::Paren;
  // Only a query body is broken over indented lines. Another body, such as a table or a join,
  // stays on the line of its parenthesis.
  const bool block = parens && query && config.pretty;
  if (parens) write('(');
  if (block) {
    write_newline();
    ++indent_level;
    write_indent();
  }
  TESSORAN_GEN_TRY(generate_expression(s.this_));
  // A lambda, because these modifiers belong to one of two places: (SELECT a FROM t LIMIT 5) or
  // (SELECT a FROM t) LIMIT 5. modifiers_inside picks the place, and the lambda runs once.
  const auto modifiers = [&]() -> Status {
    if (s.order_by) {
      write_space();
      write_keyword("ORDER BY");
      write_space();
      TESSORAN_GEN_TRY(generate_ordered_list(s.order_by->expressions));
    }
    if (s.limit) {
      TESSORAN_GEN_TRY(write_keyword_clause("LIMIT", s.limit->this_));
      if (s.limit->percent) {
        write_space();
        write_keyword("PERCENT");
      }
    }
    if (s.offset) {
      TESSORAN_GEN_TRY(write_keyword_clause("OFFSET", s.offset->this_));
    }
    return {};
  };
  if (s.modifiers_inside) TESSORAN_GEN_TRY(modifiers());
  if (block) {
    // The level drops before the indent is written, so the closing parenthesis lines up with the
    // enclosing level and not with the query inside.
    write_newline();
    --indent_level;
    write_indent();
  }
  if (parens) write(')');
  if (!s.modifiers_inside) {
    TESSORAN_GEN_TRY(modifiers());
    if (s.distribute_by) {
      write_space();
      write_keyword("DISTRIBUTE BY");
      write_space();
      TESSORAN_GEN_TRY(generate_list(s.distribute_by->expressions));
    }
    if (s.sort_by) {
      write_space();
      write_keyword("SORT BY");
      write_space();
      TESSORAN_GEN_TRY(generate_ordered_list(s.sort_by->expressions));
    }
    if (s.cluster_by) {
      write_space();
      write_keyword("CLUSTER BY");
      write_space();
      TESSORAN_GEN_TRY(generate_ordered_list(s.cluster_by->expressions));
    }
  }
  // An alias from the query wins. Otherwise derived_names, when set, may supply a name for this
  // subquery, and a null result leaves it without one. The tree itself is not changed.
  const std::string* given = !s.alias && derived_names ? derived_names->name_of(s) : nullptr;
  if (s.alias || given) {
    write_space();
    // Oracle does not accept AS before a table alias, so only the blank is written there.
    if (!is(D::Oracle)) {
      write_keyword("AS");
      write_space();
    }
    TESSORAN_GEN_TRY(generate_identifier(s.alias ? *s.alias : ast::Identifier::new_(*given)));
    // The column names can only follow a table name, so they are written inside this branch: (...)
    // AS t(a, b).
    if (!s.column_aliases.empty()) {
      write('(');
      TESSORAN_GEN_TRY(generate_identifiers(s.column_aliases));
      write(')');
    }
  }
  write_comments(s.trailing_comments);
  return {};
}

// Rows come out as VALUES (1, 2), (3, 4). The blank is written together with each opening
// parenthesis, which is why the comma has none.
Status Generator::generate_values(const ast::Values& v) {
  write_keyword("VALUES");
  bool first = true;
  for (const ast::Tuple& row : v.expressions) {
    if (!first) write(',');
    first = false;
    write(" (");
    TESSORAN_GEN_TRY(generate_list(row.expressions));
    write(')');
  }
  if (v.alias) {
    write_space();
    write_keyword("AS");
    write_space();
    TESSORAN_GEN_TRY(generate_identifier(*v.alias));
    // The column names are reached only through the alias, since a list such as (a, b) directly
    // after the rows would read as one more row.
    if (!v.column_aliases.empty()) {
      write('(');
      TESSORAN_GEN_TRY(generate_identifiers(v.column_aliases));
      write(')');
    }
  }
  return {};
}

}  // namespace tessoran
