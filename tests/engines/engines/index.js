'use strict';
// The engines the tests run transpiled SQL on. Each module exports {name, dialect, available(),
// start()}; start() resolves to {exec(statements), query(sql) -> {rows} | {error}, stop()}.
// Adding an engine is one module and one line here.
module.exports = [require('./duckdb'), require('./postgres'), require('./sqlite'),
  require('./mariadb')];
