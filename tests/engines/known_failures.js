'use strict';
// Queries an engine cannot run as transpiled, or whose rows legitimately differ, with the reason.
// {set: {engine: {query: reason}}}
module.exports = {
  tpch: {},
  tpcds: {
    sqlite: {
      ...Object.fromEntries(['05', '14', '18', '22', '67', '77', '80'].map((q) =>
        [q, 'refused: SQLite has no ROLLUP'])),
      ...Object.fromEntries(['70', '86'].map((q) => [q, 'refused: SQLite has no GROUPING()'])),
    },
    mariadb: {
      ...Object.fromEntries(['05', '14', '22', '67', '77', '80'].map((q) =>
        [q, 'MariaDB gives WITH ROLLUP no grand-total row over an empty input, where the ' +
          'standard ROLLUP (DuckDB) gives one; the fixture leaves these groups empty'])),
      ...Object.fromEntries(['18', '70', '86'].map((q) =>
        [q, 'MariaDB has no GROUPING() function (MySQL 8 has)'])),
      64: 'MariaDB sometimes plans the join of the two CTEs from statistics gathered in the ' +
        'background while the data loads; with the wrong ones it runs for many minutes and ' +
        'is stopped after one',
    },
  },
};
