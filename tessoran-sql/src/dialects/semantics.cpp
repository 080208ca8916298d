// Each dialect's NULL order, integer division, unit letters and lateral aliases, in numbering
// order; what its one-argument LOG computes and whether its EXTRACT and SIGN give fractions.
#include "dialects/semantics.h"

#include <array>

namespace tessoran::dialects {
namespace {

using N = NullOrdering;
using V = Division;
using L = UnitLetters;

// Dialects whose engines this library does not know well enough to say are Unknown: a
// transpile from or to them keeps the text as written.
constexpr std::array<DialectSemantics, kDialectCount> kSemantics = {{
    {N::Unknown, V::Real},                // Generic: `/` as the SQLite and Presto writers read it
    {N::Large, V::Integer, false, true},  // Postgres
    {N::Small, V::Real, false, false, false, false, true},                          // MySql
    {N::Small, V::Real},                                                            // BigQuery
    {N::Large, V::Real, false, false, false, false, false, L::Snowflake, true},     // Snowflake
    {N::Last, V::Real, false, false, true, true, false, L::Unknown, true},          // DuckDb
    {N::Small, V::Integer},                                                         // Sqlite
    {N::Small, V::Real},                                                            // Hive
    {N::Small, V::Real, true, false, false, false, false, L::Unknown, true},        // Spark
    {N::Last, V::Integer},                                                          // Trino
    {N::Last, V::Integer},                                                          // Presto
    {N::Large, V::Integer, false, false, false, false, false, L::Snowflake, true},  // Redshift
    {N::Small, V::Integer, false, false, false, false, false, L::TSql},             // TSql
    {N::Large, V::Real},                                                            // Oracle
    {N::Last, V::Real, false, false, false, false, false, L::Unknown, true},        // ClickHouse
    {N::Small, V::Real, true, false, false, false, false, L::Unknown, true},        // Databricks
    {N::Last, V::Integer},                                                          // Athena
    {N::Small, V::Integer, false, false, false, false, false, L::Unknown, true},    // Teradata
    {N::Small, V::Real},                                                            // Doris
    {N::Small, V::Real},                                                            // StarRocks
    {N::Large, V::Integer, false, true},                                            // Materialize
    {N::Large, V::Integer, false, true},                                            // RisingWave
    {N::Small, V::Real},                                                            // SingleStore
    {N::Small, V::Real},       // CockroachDb: integers divide into a DECIMAL
    {N::Small, V::Real},       // TiDb
    {N::Unknown, V::Unknown},  // Druid
    {N::Unknown, V::Unknown},  // Solr
    {N::Unknown, V::Unknown},  // Tableau
    {N::Last, V::Integer},     // Dune
    {N::Small, V::Integer, false, false, false, false, false, L::TSql},  // Fabric
    {N::Last, V::Unknown},                                               // Drill
    {N::Last, V::Unknown},                                               // Dremio
    {N::Last, V::Real},                                                  // Exasol
    {N::Large, V::Integer},                                              // DataFusion
}};

using D = DialectType;
constexpr D kDecimalLogs[] = {D::Generic,     D::Postgres,  D::DuckDb,      D::Sqlite,
                              D::Redshift,    D::Teradata,  D::Materialize, D::RisingWave,
                              D::CockroachDb, D::DataFusion};
constexpr D kNaturalLogs[] = {D::MySql, D::BigQuery, D::Hive,        D::Spark,
                              D::TSql,  D::Fabric,   D::ClickHouse,  D::Databricks,
                              D::Drill, D::Dremio,   D::SingleStore, D::TiDb};

constexpr D kFractionalExtracts[] = {D::Postgres, D::Materialize};

}  // namespace

bool fractional_extract_and_sign(DialectType dialect) {
  for (D d : kFractionalExtracts)
    if (d == dialect) return true;
  return false;
}

bool typed_by_value(DialectType dialect) { return dialect == D::Sqlite; }

OneArgumentLog one_argument_log(DialectType dialect) {
  for (D d : kDecimalLogs)
    if (d == dialect) return OneArgumentLog::Decimal;
  for (D d : kNaturalLogs)
    if (d == dialect) return OneArgumentLog::Natural;
  return OneArgumentLog::Unknown;
}

const DialectSemantics& dialect_semantics(DialectType dialect) {
  const auto index = static_cast<std::size_t>(dialect);
  static constexpr DialectSemantics kNone{};
  return index < kSemantics.size() ? kSemantics[index] : kNone;
}

}  // namespace tessoran::dialects
