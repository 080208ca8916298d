'use strict';
// Reasons and small fixtures shared by the meaning tables.
const NO_REGEX = 'SQLite has no regular expression calls';
const NO_GREATEST = 'SQLite has no GREATEST or LEAST';
const NO_ARROW = { mariadb: 'MariaDB has no ->> operator' };
const KEPT = 'kept as written: the engine has no such call';
// `known` for rows whose call stays as written on `engines`, which lack it.
const kept = (...engines) => Object.fromEntries(engines.map((e) => [e, KEPT]));
// An aggregate `call` over a column x holding `values` (SQL literals), as a scalar subquery.
const over = (call, values) =>
  `(SELECT ${call} FROM (${values.map((v, i) => (i ? `SELECT ${v}` : `SELECT ${v} AS x`)).join(' UNION ALL ')}) t)`;

module.exports = { NO_REGEX, NO_GREATEST, NO_ARROW, KEPT, kept, over };
