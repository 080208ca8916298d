'use strict';
// Tables of the DDL fixtures an engine does not make from the fixture written for its dialect,
// by fixture, engine and table, with the reason: features the engine has no counterpart of, which
// the writer refuses or the engine rejects.
const NO_SCHEMA = 'the schema sales is not made there (CREATE SCHEMA ... AUTHORIZATION)';
const AFTER = (table) => `it copies ${table}, which is not made there`;
const ON_UPDATE = 'a column ON UPDATE CURRENT_TIMESTAMP (no value set on update there): refused';

module.exports = {
  'postgres.sql': {
    duckdb: {
      'sales.customers': NO_SCHEMA,
      'sales.orders': 'PARTITION BY RANGE (a partitioned table)',
      'sales.orders_2024': 'PARTITION OF',
      'sales.orders_default': 'PARTITION OF',
      'sales.order_lines': 'a STORED generated column',
      'sales.audit_log': 'EXCLUDE USING gist and a range type',
      'sales.staging': 'LIKE with INCLUDING / EXCLUDING options',
      recent_orders: AFTER('sales.orders'),
    },
    sqlite: {
      'sales.customers': 'no schemas (a qualified name names an attached database)',
      'sales.orders': 'no schemas',
      'sales.orders_2024': 'PARTITION OF',
      'sales.orders_default': 'PARTITION OF',
      'sales.order_lines': 'no schemas',
      'sales.audit_log': 'no schemas',
      'sales.staging': 'UNLOGGED and LIKE',
      recent_orders: AFTER('sales.orders'),
    },
    mariadb: {
      'sales.customers': NO_SCHEMA,
      'sales.orders': 'DEFAULT nextval() of a sequence',
      'sales.orders_2024': 'PARTITION OF',
      'sales.orders_default': 'PARTITION OF',
      'sales.order_lines': 'DEFERRABLE INITIALLY DEFERRED foreign keys',
      'sales.audit_log': 'range types (TSTZRANGE) and EXCLUDE',
      'sales.staging': 'LIKE with INCLUDING / EXCLUDING options',
      recent_orders: AFTER('sales.orders'),
    },
  },
  'mysql.sql': {
    postgres: {
      customers: ON_UPDATE,
      orders: AFTER('customers'),
      order_archive: AFTER('orders'),
      tmp_totals: AFTER('orders'),
    },
    sqlite: {
      customers: ON_UPDATE,
    },
    duckdb: {
      customers: ON_UPDATE,
      orders: 'FOREIGN KEY with ON UPDATE CASCADE (no referential actions)',
      order_archive: AFTER('orders'),
      tmp_totals: AFTER('orders'),
    },
  },
};
