'use strict';
// DuckDB in process, from its npm package, on an in-memory database.
function load() {
  try { return require('@duckdb/node-api'); } catch { return null; }
}

function available() { return load() !== null; }

async function start() {
  const { DuckDBInstance } = load();
  const instance = await DuckDBInstance.create(':memory:');
  const connection = await instance.connect();
  return {
    async exec(statements) { for (const s of statements) await connection.run(s); },
    async query(sql) {
      try {
        const reader = await connection.runAndReadAll(sql);
        return { rows: reader.getRowsJson() };
      } catch (e) { return { error: String(e.message).trim() }; }
    },
    async queryMany(sqls) {
      const results = [];
      for (const sql of sqls) results.push(await this.query(sql));
      return results;
    },
    async stop() {
      connection.closeSync?.();
      instance.closeSync?.();
    },
  };
}

module.exports = { name: 'duckdb', dialect: 'duckdb', available, start };
