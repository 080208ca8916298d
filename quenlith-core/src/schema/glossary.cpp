/*
 * Finds the glossary entries and table columns that fit a search term and ranks them by
 * confidence. resolve_glossary_term shows a Resolver all glossary entries first and then all
 * columns, and finally takes the sorted list. Every visit appends to one shared list and also
 * reads it to hold back weaker repeats, so the order of visits affects the result. Names are
 * compared in lower case.
 */
#include "quenlith/schema/glossary.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

#include "quenlith/common/jaro_winkler.h"
#include "quenlith/common/unicode_case.h"

namespace quenlith {
namespace {

constexpr double kSynonymConfidence = 0.95;
constexpr double kDescriptionConfidence = 0.7;
constexpr double kColumnSynonymConfidence = 0.9;
// Keeps a column found by name below one found by synonym: a perfect similarity of 1.0 gives 0.85,
// under 0.9.
constexpr double kColumnNameWeight = 0.85;
// Tested against the raw similarity, before any weight, so a column match can be reported with as
// little as 0.75 * 0.85 = 0.6375.
constexpr double kMinSimilarity = 0.75;
// Counted in UTF-8 bytes, not characters: "id" is too short to search descriptions with, while a
// single three-byte character is long enough.
constexpr std::size_t kMinDescriptionTermBytes = 3;

class Resolver {
 public:
  Resolver(std::string_view term) : term_(unicode_lower(term)) {}

  // An exact hit on the key or the term ends the visit. Otherwise the checks add up, and one entry
  // can give both a Synonym and a Description match.
  void visit_glossary_entry(const std::string& key, const GlossaryTerm& entry) {
    auto add = [&](MatchSource source, double confidence) {
      matches_.push_back({entry.term, entry.column_ref, entry.definition, confidence, source});
    };
    const std::string entry_term = unicode_lower(entry.term);
    if (term_ == unicode_lower(key) || term_ == entry_term) {
      add(MatchSource::ExactTerm, 1.0);
      return;
    }
    if (std::any_of(entry.synonyms.begin(), entry.synonyms.end(),
                    [&](const std::string& s) { return unicode_lower(s) == term_; })) {
      add(MatchSource::Synonym, kSynonymConfidence);
    }
    if (entry.description && term_.size() >= kMinDescriptionTermBytes &&
        unicode_lower(*entry.description).find(term_) != std::string::npos) {
      add(MatchSource::Description, kDescriptionConfidence);
    }
    const double similarity = jaro_winkler(term_, entry_term);
    // Looks through everything matched so far, so a fuzzy match is dropped when this entry already
    // matched by synonym or description, or when an earlier entry with the same term did.
    const bool term_matched = std::any_of(matches_.begin(), matches_.end(),
                                          [&](const TermMatch& m) { return m.term == entry.term; });
    if (similarity >= kMinSimilarity && similarity < 1.0 && !term_matched) {
      add(MatchSource::FuzzyName, similarity);
    }
  }

  void visit_column(const std::string& table, const schema::ColumnDef& column) {
    const ColumnReference reference{table, column.name};
    auto add = [&](std::string term, MatchSource source, double confidence) {
      matches_.push_back({std::move(term), reference, std::nullopt, confidence, source});
    };
    for (const std::string& synonym : column.synonyms) {
      // The list already holds the glossary matches, so a column that a matched entry refers to is
      // not added again. The same test stops two synonyms that differ only in case from adding the
      // column twice.
      if (unicode_lower(synonym) == term_ && !column_matched(reference)) {
        add(synonym, MatchSource::ColumnSynonym, kColumnSynonymConfidence);
      }
    }
    const double similarity = jaro_winkler(term_, unicode_lower(column.name));
    if (similarity >= kMinSimilarity && !column_matched(reference)) {
      add(column.name, MatchSource::FuzzyName, similarity * kColumnNameWeight);
    }
  }

  std::vector<TermMatch> take_sorted() {
    // Stability matters for ties: equal confidences keep visiting order, which puts glossary
    // matches ahead of columns.
    std::stable_sort(matches_.begin(), matches_.end(), [](const TermMatch& a, const TermMatch& b) {
      return a.confidence > b.confidence;
    });
    // Moves the list out, so the Resolver is spent after this call.
    return std::move(matches_);
  }

 private:
  bool column_matched(const ColumnReference& reference) const {
    // A match without a column never equals a reference, so such glossary matches hold back no
    // column.
    return std::any_of(matches_.begin(), matches_.end(),
                       [&](const TermMatch& m) { return m.matched_column == reference; });
  }

  std::string term_;
  std::vector<TermMatch> matches_;
};

}  // namespace

std::string_view match_source_name(MatchSource source) {
  // Indexed by the enum's numeric value; the names must keep the enumerators' order.
  static constexpr std::array<std::string_view, 5> kNames{"ExactTerm", "Synonym", "Description",
                                                          "FuzzyName", "ColumnSynonym"};
  return kNames[static_cast<std::size_t>(source)];
}

nlohmann::json TermMatch::to_json() const {
  // Stays null when the match has no column, so the member is present in either case.
  nlohmann::json column = nullptr;
  if (matched_column) {
    column = {{"table", matched_column->table}, {"column", matched_column->column}};
  }
  return {
      {"term", term},
      {"matched_column", std::move(column)},
      {"matched_definition", matched_definition ? nlohmann::json(*matched_definition) : nullptr},
      {"confidence", confidence},
      {"source", match_source_name(source)}};
}

nlohmann::json term_matches_to_json(const std::vector<TermMatch>& matches) {
  nlohmann::json list = nlohmann::json::array();
  for (const TermMatch& match : matches) list.push_back(match.to_json());
  return list;
}

std::vector<TermMatch> resolve_glossary_term(std::string_view term,
                                             const SchemaDefinition& schema) {
  Resolver resolver(term);
  // The glossary is optional; without one, only columns can match.
  if (schema.glossary) {
    for (const auto& [key, entry] : schema.glossary->terms)
      resolver.visit_glossary_entry(key, entry);
  }
  for (const auto& [table, def] : schema.tables) {
    for (const schema::ColumnDef& column : def.columns) resolver.visit_column(table, column);
  }
  return resolver.take_sorted();
}

}  // namespace quenlith
