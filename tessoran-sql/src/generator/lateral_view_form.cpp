/*
 * Maps the target dialect, or the lack of one, to the form in which a LATERAL VIEW is written,
 * through a single switch that keeps no state.
 */
#include "generator/lateral_view_form.h"

namespace tessoran::gen {

LateralViewForm lateral_view_form(std::optional<DialectType> dialect) {
  using D = DialectType;
  if (!dialect) return LateralViewForm::View;
  switch (*dialect) {
    case D::Generic:
    case D::Hive:
    case D::Spark:
    case D::Databricks:
    case D::Doris: return LateralViewForm::View;
    case D::DuckDb:
    case D::Trino:
    case D::Presto:
    case D::Athena:
    case D::Dune: return LateralViewForm::UnnestJoin;
    case D::Postgres: return LateralViewForm::LateralJoin;
    case D::Snowflake: return LateralViewForm::Flatten;
    case D::TSql:
    case D::Fabric: return LateralViewForm::Apply;
    // A dialect without a case above lands here, including one newly added.
    default: return LateralViewForm::None;
  }
}

}  // namespace tessoran::gen
