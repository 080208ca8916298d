/*
 * Runs the lint rules and the tag checks over one SQL text, merges their findings into one sorted
 * list with counts, and writes the result as records or JSON. lint_query parses the text in the
 * generic dialect and builds the context with which findings are placed on lines. The rules run
 * first, then the tag checks, and a failed parse is reported last, because its wording depends on
 * whether the tagger could read the text. The JSON functions replay the record writers, so a field
 * added there appears in both forms.
 */
#include <fmt/format.h>
#include <algorithm>
#include <array>

#include <nlohmann/json.hpp>

#include "general_parser/parse.h"
#include "linter/rules.h"
#include "quenlith/common/json_record_writer.h"
#include "quenlith/linter/lint.h"
#include "quenlith/schema/dialect.h"
#include "quenlith/schema/sql_names.h"
#include "quenlith/tagger/tagger.h"

namespace quenlith {
namespace {

using lint::LintContext;

// Ties a tag to the finding it is reported as. The members are views, so a row must be filled from
// text that outlives it, such as the literals below.
struct TagFindingRow {
  std::string_view tag;
  std::string_view code;
  std::string_view rule;
  LintSeverity severity;
  std::string_view message_with_details;  // empty: details are not used
  std::string_view message;
  std::string_view suggestion;
  std::string_view keyword;  // places the finding in the statement the tag comes from
};

// The length is part of the type, so adding a sixth row means raising the 5. A tag without a row
// here yields no finding. The texts for use with details end in a colon and a space because the
// details are appended directly.
constexpr std::array<TagFindingRow, 5> kTagFindings{{
    {kTagFilterHasFunc, "L027", "function-on-filter-column", LintSeverity::Warning,
     "Function applied to column in WHERE clause prevents index usage: ",
     "Function applied to column in WHERE clause prevents index usage",
     "Move the function to the right side of the comparison or create a computed/functional index",
     "WHERE"},
    {kTagJoinHasFunc, "L028", "function-on-join-column", LintSeverity::Warning,
     "Function applied to column in JOIN condition prevents join optimization: ",
     "Function applied to column in JOIN condition prevents join optimization",
     "Remove the function from the JOIN condition or pre-compute the value in a CTE", "ON"},
    {kTagAggBeforeJoin, "L029", "aggregation-before-join", LintSeverity::Error, "",
     "Aggregation performed before JOIN — consider joining first, then aggregating",
     "Consider joining first, then aggregating, or verify this is intentional", "JOIN"},
    {kTagSelectWithoutLimit, "L030", "select-without-limit", LintSeverity::Warning, "",
     "SELECT without LIMIT may return unbounded results",
     "Add a LIMIT clause to prevent unbounded result sets", "SELECT"},
    {kTagCreateOrReplaceTable, "L031", "create-or-replace-table", LintSeverity::Info, "",
     "CREATE OR REPLACE TABLE silently drops and recreates the table",
     "CREATE OR REPLACE TABLE drops existing data; consider CREATE TABLE IF NOT EXISTS instead",
     "CREATE OR REPLACE TABLE"},
}};

// The line an error text names ("... at line 3, column 7 ..."), if any.
std::optional<std::uint64_t> line_in_error(std::string_view error) {
  const std::size_t at = error.find("line ");
  if (at == std::string_view::npos) return std::nullopt;
  std::uint64_t line = 0;
  std::size_t i = at + 5;
  for (; i < error.size() && error[i] >= '0' && error[i] <= '9'; ++i)
    line = line * 10 + (error[i] - '0');
  // Lines count from one, so a zero is treated like missing digits: the finding gets no line.
  if (i == at + 5 || line == 0) return std::nullopt;
  return line;
}

// Joins the function texts of all details in their order, as in "UPPER(a), LOWER(b)". Details
// without texts add nothing, and an empty result makes tag_findings use the plain message.
std::string details_text(const Tag& tag) {
  std::string text;
  for (const TagDetail& detail : tag.details) {
    if (!detail.function_texts) continue;
    for (const std::string& piece : *detail.function_texts) {
      if (!text.empty()) text += ", ";
      text += piece;
    }
  }
  return text;
}

// `statements` are those the rules read, when the text parsed in the generic dialect. `parsed`
// tells whether the tagger read the text in the schema's dialect.
std::vector<LintFinding> tag_findings(std::string_view sql, SqlDialect dialect,
                                      const std::vector<tessoran::ast::Expression>* statements,
                                      const LintContext& context, bool& parsed) {
  const tessoran::DialectType library_dialect = to_dialect_type(dialect);
  // This tag has no row in kTagFindings, so a result for it would be dropped below in any case.
  const std::vector<std::string> skip{std::string(kTagSelectStar)};
  // In the generic dialect the library reads the text into the very trees the rules have unless
  // the rules' parse dropped a stray semicolon; then the tagger need not parse it again.
  const bool same_trees = statements && library_dialect == tessoran::DialectType::Generic &&
                          !lint::has_stray_semicolon(sql);
  // `statements` may be null, and `same_trees` already includes that test, so it is dereferenced
  // only when present.
  TagAnalysis analysis = same_trees ? tag_parsed_statements(sql, *statements, library_dialect, skip)
                                    : tag_analysis_on_this_thread(sql, library_dialect, skip);
  // Handed back because parse_failure needs it to choose between an error and a note.
  parsed = analysis.parsed;
  std::vector<LintFinding> findings;
  for (const Tag& tag : analysis.tags) {
    if (!tag.triggered) continue;
    auto row = std::find_if(kTagFindings.begin(), kTagFindings.end(),
                            [&](const TagFindingRow& s) { return s.tag == tag.name; });
    if (row == kTagFindings.end()) continue;
    std::string message(row->message);
    if (!row->message_with_details.empty()) {
      if (std::string details = details_text(tag); !details.empty()) {
        message = std::string(row->message_with_details) + details;
      }
    }
    // Only the statement is given, no SELECT, so line_of takes the first occurrence of the keyword
    // in that statement at whatever depth it stands.
    const lint::Anchor anchor{tag.statement};
    findings.push_back(LintFinding{.code = std::string(row->code),
                                   .rule = std::string(row->rule),
                                   .severity = row->severity,
                                   .message = std::move(message),
                                   .suggestion = std::string(row->suggestion),
                                   .line = context.line_of(row->keyword, anchor)});
  }
  return findings;
}

// Findings stay in the order of the rule list. The later sort is stable, so this order still
// decides between findings with the same line and code.
std::vector<LintFinding> rule_findings(const LintContext& context) {
  std::vector<LintFinding> findings;
  for (const auto& rule : lint::all_lint_rules()) {
    std::vector<LintFinding> found = rule->check(context);
    findings.insert(findings.end(), std::make_move_iterator(found.begin()),
                    std::make_move_iterator(found.end()));
  }
  return findings;
}

// Text the rules cannot read is never reported clean: an error when it does not parse at all, a
// note when only the schema's dialect reads it (then the tag checks ran, the rules did not).
LintFinding parse_failure(const std::string& error, bool dialect_parsed, SqlDialect dialect) {
  // True only if the tagger read the text and the schema's dialect maps to something other than
  // generic. A dialect name the library does not know falls back to generic, and the failure is
  // then reported as an error.
  const bool other_dialect =
      dialect_parsed &&
      tessoran::parse_dialect_name(write_name(dialect)).value_or(tessoran::DialectType::Generic) !=
          tessoran::DialectType::Generic;
  LintFinding finding{.code = "L000", .rule = "parse_error"};
  if (other_dialect) {
    finding.severity = LintSeverity::Info;
    finding.message = fmt::format(
        "The lint rules read SQL in the generic dialect and could not read this text, so only "
        "the tag checks ran: {}",
        error);
    finding.suggestion = "Check the findings of the dialect's own validation";
  } else {
    finding.severity = LintSeverity::Error;
    finding.message =
        fmt::format("The SQL text does not parse, so no lint rule could check it: {}", error);
    finding.suggestion = "Fix the syntax error and lint again";
  }
  // When the error text names no line this stays empty, and the finding sorts behind those that
  // have one.
  finding.line = line_in_error(error);
  return finding;
}

}  // namespace

Result<LintResult> lint_query(std::string_view sql, const SchemaDefinition& schema) {
  LintResult result;
  result.sql = std::string(sql);
  // Parsing, the rules and the tag analysis recurse over the tree, so they run on the calling
  // thread's reusable big-stack helper. A failure there fails the call: no findings is no verdict.
  auto ran = general_parser::run_on_big_stack("lint", [&] {
    // A text that does not parse gives the rules no statement.
    tessoran::TokenList tokens;
    const auto statements = lint::parse_statements_generic(sql, &tokens);
    // The context keeps a reference to the statements it is given, so the empty list must be a
    // named object declared before it. A temporary would be gone before the rules run.
    const std::vector<tessoran::ast::Expression> none;
    const LintContext context(sql, schema, statements ? *statements : none, std::move(tokens));
    result.findings = rule_findings(context);
    bool tagger_parsed = false;
    // Null tells tag_findings that there are no trees to share, so the tagger has to read the text
    // itself.
    std::vector<LintFinding> tags = tag_findings(
        sql, schema.dialect, statements ? &*statements : nullptr, context, tagger_parsed);
    result.findings.insert(result.findings.end(), std::make_move_iterator(tags.begin()),
                           std::make_move_iterator(tags.end()));
    // This must follow tag_findings, which sets `tagger_parsed`.
    if (!statements) {
      result.findings.push_back(parse_failure(statements.error(), tagger_parsed, schema.dialect));
    }
  });
  if (!ran) return error(std::move(ran.error()));
  std::stable_sort(result.findings.begin(), result.findings.end(),
                   [](const LintFinding& a, const LintFinding& b) {
                     if (a.line.has_value() != b.line.has_value()) return a.line.has_value();
                     // Past the test above, both have a line or neither has. Two empty ones
                     // compare equal and go on to the code, so only present values are
                     // dereferenced.
                     if (a.line != b.line) return *a.line < *b.line;
                     return a.code < b.code;
                   });
  for (const LintFinding& f : result.findings) {
    // Info findings enter neither count, so both can be zero while the result is still not clean.
    if (f.severity == LintSeverity::Error) ++result.error_count;
    if (f.severity == LintSeverity::Warning) ++result.warning_count;
  }
  // A finding of whatever severity counts here, the parse failure included, so unreadable text is
  // not reported as clean.
  result.clean = result.findings.empty();
  return result;
}

// The switch has no default, which lets a compiler warn when a severity is added without a case.
// The return after it covers values outside the enumeration.
std::string_view serialize_lint_severity(LintSeverity severity) {
  switch (severity) {
    case LintSeverity::Error: return "error";
    case LintSeverity::Warning: return "warning";
    case LintSeverity::Info: return "info";
  }
  return "info";
}

void write_lint_finding(RecordWriter& w, const LintFinding& finding) {
  w.begin_object();
  w.field("code", finding.code);
  w.field("rule", finding.rule);
  w.field("severity", serialize_lint_severity(finding.severity));
  w.field("message", finding.message);
  // Missing optional values leave their key out instead of writing a null, so readers must expect
  // `suggestion`, `line` and `column` to be absent.
  if (finding.suggestion) w.field("suggestion", *finding.suggestion);
  if (finding.line) w.field("line", *finding.line);
  if (finding.column) w.field("column", *finding.column);
  w.end_object();
}

void write_lint_result(RecordWriter& w, const LintResult& result) {
  w.begin_object();
  w.field("sql", result.sql);
  w.key("findings");
  // The element count is announced before the elements, so the loop must write exactly one object
  // per finding.
  w.begin_array(result.findings.size());
  for (const LintFinding& f : result.findings) write_lint_finding(w, f);
  w.end_array();
  w.field("error_count", result.error_count);
  w.field("warning_count", result.warning_count);
  w.field("clean", result.clean);
  w.end_object();
}

// The JSON forms, from the same descriptions.
nlohmann::json serialize_lint_finding(const LintFinding& finding) {
  return record_json([&](RecordWriter& w) { write_lint_finding(w, finding); });
}

// The findings are nested through the one writer passed in, not built separately with
// serialize_lint_finding, so a finding has the same fields alone and inside a result.
nlohmann::json serialize_lint_result(const LintResult& result) {
  return record_json([&](RecordWriter& w) { write_lint_result(w, result); });
}

}  // namespace quenlith
