// Dremio output through `transpile_sql`.
#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace dremio_test {

TEST(DremioRewrites, CallsAndAggregates) {
  // The format decides its own conversion: '%Y' holds a %-code and becomes YYYY, while
  // 'yyyy-MM-dd' has none and goes into TO_CHAR as written. TO_DATE's 'fmt' is likewise passed on,
  // and GENERATE_SERIES keeps its three arguments in order.
  const Case cases[] = {
      {"SELECT strftime(ts, '%Y'), DATE_FORMAT(d, 'yyyy-MM-dd'), GENERATE_SERIES(1, 10, 2)",
       D::Generic, D::Dremio,
       "SELECT TO_CHAR(ts, 'YYYY'), TO_CHAR(d, 'yyyy-MM-dd'), ARRAY_GENERATE_RANGE(1, 10, 2)"},
      {"SELECT BIT_AND_AGG(DISTINCT x) FILTER (WHERE y), bitwise_or_agg(x)", D::Generic, D::Dremio,
       "SELECT BIT_AND(x), BIT_OR(x)"},
      {"SELECT to_date(s, 'fmt'), SUM(x)", D::Generic, D::Dremio,
       "SELECT TO_DATE(s, 'fmt'), SUM(x)"},
  };
  check_all(cases);
}

}  // namespace dremio_test
}  // namespace tessoran::rewrites_test
