'use strict';
// Queries an engine cannot run as transpiled, or whose rows legitimately differ, with the reason.
// {set: {engine: {query: reason}}}
module.exports = {
  tpch: {},
  tpcds: {
    mariadb: {
      ...Object.fromEntries(['05', '14', '18', '22', '70', '77', '80', '86'].map((q) =>
        [q, 'MariaDB refuses ORDER BY with GROUP BY ... WITH ROLLUP (MySQL 8 accepts it)'])),
      49: "MariaDB does not resolve the derived table named catalog ('catalog.item': unknown column)",
      51: 'a FULL OUTER JOIN inside a derived table is not rewritten; MySQL has none',
      67: 'MariaDB returns no row where DuckDB returns one (WITH ROLLUP in a ranked derived table)',
      97: "the FULL OUTER JOIN rewrite leaves the query's LIMIT on the first UNION ALL branch",
    },
  },
};
