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
      51: 'this FULL OUTER JOIN (over CTEs, with a window) is not rewritten; MySQL has none',
      67: 'MariaDB returns no row where DuckDB returns one (WITH ROLLUP in a ranked derived table)',
      97: 'the UNION ALL that replaces its FULL OUTER JOIN is not accepted by MariaDB',
    },
  },
};
