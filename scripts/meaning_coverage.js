#!/usr/bin/env node
'use strict';
// Which mapped calls and operators the meaning tables hold no row for, per source dialect.
//
// A call is mapped in a source dialect when the library reads it there, some engine target
// (PostgreSQL, SQLite, MySQL, DuckDB) writes it otherwise than as written, and the call is the
// dialect's own: the dialect's writer keeps it, and either reading it there changes what a target
// writes (a reader's rule or a source meaning) or the dialect's writer spells the name (a target's
// rule for a name its own writer needs). Found by transpiling probes over plain columns, so no
// hand-kept list can fall behind the rewrites; the names probed are the words the SQL library's
// sources spell in quotes (call tables, parser, writers). A call is covered when a row of the
// dialect (its own file or a family group) calls it.
//
//   node scripts/meaning_coverage.js [--dialect NAME] [--json]
// BUILD_DIR selects the build that holds the transpile tool (default build).
const fs = require('node:fs');
const path = require('node:path');
const { transpileLines } = require('../tests/engines/transpile_tool');
const { ROWS } = require('../tests/engines/meaning_rows');

const ROOT = path.resolve(__dirname, '..');
const SOURCES = ['postgres', 'mysql', 'sqlite', 'duckdb', 'bigquery', 'snowflake', 'spark', 'tsql',
  'oracle', 'redshift', 'trino', 'clickhouse'];
const TARGETS = ['postgres', 'sqlite', 'mysql', 'duckdb'];
// The rewrite folders whose writers spell a dialect's own calls.
const WRITERS = {
  postgres: ['postgres'], redshift: ['postgres'], mysql: ['mysql', 'mysql_family'], sqlite: ['sqlite'],
  duckdb: ['duckdb'], bigquery: ['bigquery'], snowflake: ['snowflake'], spark: ['spark', 'hive'],
  tsql: ['tsql'], oracle: ['oracle'], trino: ['trino', 'presto'], clickhouse: ['clickhouse'],
};
// Names the probes find that are not the dialect's own calls (another dialect's name that the
// dialect's writer spells as a rule's input, or a shape the dialect does not take), judged by hand.
// DATETRUNC is T-SQL's and DuckDB's name, where PostgreSQL, Redshift and Spark spell DATE_TRUNC;
// MySQL and SQLite have neither, SQLite no REGEXP_REPLACE, T-SQL no MOD, Oracle no % (its MOD is a
// call); CURRENT_DATE takes no arguments.
const NOT_OWN = {
  postgres: 'CONVERT_TIMEZONE CURRENT_DATE DATEADD DATETRUNC DATE_DIFF DATE_FORMAT FLATTEN REGEXP SHA2 SPLIT ' +
    'STRFTIME TIME TIMEFROMPARTS TIMESTAMP TIMESTAMPDIFF TIME_FROM_PARTS UNIX_TIMESTAMP',
  mysql: 'ARRAY_AGG ARRAY_JOIN ARRAY_SIZE CONVERT_TIMEZONE DATEADD DATETRUNC DATE_PART DATE_TRUNC FLATTEN GETDATE ' +
    'JSON_EXTRACT_PATH_TEXT PARSE_JSON RANDOM SYSTIMESTAMP TIME_FROM_PARTS TO_CHAR',
  sqlite: 'ARRAY_AGG DATEDIFF DATETRUNC DATE_PART DATE_TRUNC EDITDIST3 FLATTEN GREATEST LEAST REGEXP_REPLACE ' +
    'TO_TIMESTAMP ^',
  duckdb: 'COLLECT_LIST FROM_UNIXTIME TIMESTAMPADD TO_DATE',
  bigquery: 'ARRAY_PREPEND ARRAY_SIZE DATE_PART DAY ELEMENT_AT FLATTEN HOUR LISTAGG MAP MINUTE MONTH QUARTER ' +
    'TIMESTAMPADD TO_DATE TO_TIME TO_TIMESTAMP YEAR',
  snowflake: 'FROM_UNIXTIME REGEXP_EXTRACT',
  spark: 'DATETRUNC OBJECT_CONSTRUCT',
  tsql: 'CHR DATE_SUB FLATTEN MOD PARSE_JSON RANDOM REPLACE UUID',
  oracle: 'ARRAY_AGG ARRAY_PREPEND DATEDIFF DATE_PART DAY ELEMENT_AT FLATTEN GENERATE_SERIES HOUR IFNULL MAP MINUTE ' +
    'MONTH QUARTER REGEXP_EXTRACT SYSDATETIME YEAR % ^ IS DISTINCT FROM',
  redshift: 'BOOLAND_AGG BOOLOR_AGG CURRENT_DATE DATE DATETRUNC EDITDISTANCE FLATTEN FROM_UNIXTIME GENERATE_UUID ' +
    'GEN_RANDOM_UUID GET_PATH JSON_EXTRACT_PATH LEVENSHTEIN LOGICAL_AND LOGICAL_OR NEWID REGEXP REGEXP_EXTRACT ' +
    'REGEXP_LIKE REPLACE SPLIT STDEV STDEVP STRFTIME TIME TIMEFROMPARTS TIMESTAMP TIMESTAMPDIFF TIME_FROM_PARTS ' +
    'UNICODE UNIX_TIMESTAMP UUID VAR VARP #>>',
  trino: 'ARRAY_PREPEND ARRAY_SIZE DATE_PART GET_PATH PARSE_JSON REGEXP REGEXP_SUBSTR VAR',
  clickhouse: 'APPROX_DISTINCT ARRAY_SIZE DATETRUNC DATE_PART REPLACE STDDEV TO_TIMESTAMP VARIANCE ^ IS DISTINCT FROM',
};
// Calls no fixed value can check (the session's user, random draws over a range).
const NO_VALUE = ['SESSION_USER', 'CURRENT_USER', 'UNIFORM'];
// Calls whose argument no row can build on the engines: Oracle's collections are instances of
// declared types, so CARDINALITY's meaning (NULL for an empty one) is checked by the C++ tests.
const NO_ARGUMENT = { oracle: 'CARDINALITY' };
const listed = (lists, source, name) => ` ${lists[source] || ''} `.includes(` ${name} `);
const excluded = (source, name) =>
  NO_VALUE.includes(name) || listed(NOT_OWN, source, name) || listed(NO_ARGUMENT, source, name);
// Argument shapes: plain columns, and a unit word first for the calls that take one.
const SHAPES = ['()', '(a)', '(a, b)', '(a, b, c)', '(a, b, c, d)', '(day, a)', '(day, a, b)', "('day', a)"];
// Operators and other forms that are not calls, each with the text that finds it in a row.
const FORMS = [
  ['||', 'a || b', /\|\|/], ['+', 'a + b', /\+/], ['/', 'a / b', /\//], ['%', 'a % b', /%/],
  ['DIV', 'a DIV b', /\bDIV\b/i], ['//', 'a // b', /\/\//], ['^', 'a ^ b', /\^/],
  ['**', 'a ** b', /\*\*/], ['&', 'a & b', /&/], ['|', 'a | b', /[^|]\|[^|]/],
  ['<<', 'a << b', /<</], ['>>', 'a >> b', />>/], ['#', 'a # b', /#/], ['~', '~a', /~/],
  ['XOR', 'a XOR b', /\bXOR\b/i], ['MOD', 'a MOD b', /\bMOD\b(?!\s*\()/i],
  ['LIKE', 'a LIKE b', /\bLIKE\b/i], ['ILIKE', 'a ILIKE b', /\bILIKE\b/i],
  ['RLIKE', 'a RLIKE b', /\bRLIKE\b/i], ['REGEXP', 'a REGEXP b', /\bREGEXP\b(?!_)/i],
  ['SIMILAR TO', 'a SIMILAR TO b', /\bSIMILAR\b/i], ['GLOB', 'a GLOB b', /\bGLOB\b/i],
  ['~ (match)', 'a ~ b', /[^!]~\*?\s*'/], ['<=>', 'a <=> b', /<=>/], ['==', 'a == b', /==/],
  ['IS DISTINCT FROM', 'a IS DISTINCT FROM b', /DISTINCT FROM/i],
  ['->', 'a -> b', /->(?!>)/], ['->>', 'a ->> b', /->>/], ['#>>', 'a #>> b', /#>>/],
  ['::', 'a::INT', /::/], ['TRY_CAST', 'TRY_CAST(a AS INT)', /TRY_CAST/i],
  ['SAFE_CAST', 'SAFE_CAST(a AS INT64)', /SAFE_CAST/i],
  ['EXTRACT', 'EXTRACT(DAY FROM a)', /EXTRACT\s*\(/i],
  ['INTERVAL', "a + INTERVAL '1' DAY", /INTERVAL/i],
];

// The quoted words of the SQL library's sources under `dirs` that can name a call.
function quotedWords(dirs) {
  const names = new Set();
  const walk = (dir) => {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
      const file = path.join(dir, entry.name);
      if (entry.isDirectory()) walk(file);
      else if (/\.(cpp|h|def|inc)$/.test(entry.name)) {
        for (const [, word] of fs.readFileSync(file, 'utf8').matchAll(/"([A-Za-z][A-Za-z0-9_]{1,40})"/g)) {
          names.add(word.toUpperCase());
        }
      }
    }
  };
  for (const dir of dirs) walk(path.join(ROOT, 'tessoran-sql/src', dir));
  return names;
}

const normal = (sql) => sql.replace(/\s+/g, ' ').trim().toUpperCase();
const withoutStrings = (sql) => sql.replace(/'(?:[^']|'')*'/g, "''");

// The probes of a source dialect's own calls that some target writes otherwise.
function mappedIn(source, probes) {
  const spelt = quotedWords(WRITERS[source].map((dir) => `rewrites/${dir}`));
  const lines = probes.map((p) => `SELECT ${p.sql} AS v`);
  const own = transpileLines(source, source, lines);
  const kept = probes.filter((p, i) => !own[i].error && normal(own[i].sql) === normal(lines[i]));
  const keptLines = kept.map((p) => `SELECT ${p.sql} AS v`);
  const written = TARGETS.map((t) => transpileLines(source, t, keptLines));
  const native = TARGETS.map((t) => transpileLines(t, t, keptLines));
  return kept.map((p, i) => {
    const differs = (k) => !written[k][i].error && normal(written[k][i].sql) !== normal(keptLines[i]);
    const targets = TARGETS.filter((t, k) => differs(k));
    const readApart = TARGETS.some((t, k) => differs(k) && (native[k][i].error || normal(native[k][i].sql) !== normal(written[k][i].sql)));
    return { ...p, targets, own: p.form || readApart || spelt.has(p.name) };
  }).filter((p) => p.targets.length > 0 && p.own);
}

function main() {
  const args = process.argv.slice(2);
  const only = args.includes('--dialect') ? args[args.indexOf('--dialect') + 1] : null;
  const names = [...quotedWords(['rewrites', 'parser', 'dialects', 'generator'])].sort();
  const report = {};
  for (const source of SOURCES.filter((s) => !only || s === only)) {
    const rows = (ROWS[source] || []).map((r) => withoutStrings(r.sql));
    const called = new Set(rows.flatMap((sql) => [...sql.matchAll(/([A-Za-z_][A-Za-z0-9_]*)\s*\(/g)].map((m) => m[1].toUpperCase())));
    const probes = [
      ...names.flatMap((name) => SHAPES.map((shape) => ({ name, sql: `${name}${shape}` }))),
      ...FORMS.map(([name, sql]) => ({ name, sql, form: true })),
    ];
    const mapped = new Map();
    for (const p of mappedIn(source, probes)) {
      if (!mapped.has(p.name)) mapped.set(p.name, { example: p.sql, targets: p.targets, form: p.form });
    }
    // A call without arguments also counts where a row writes it as a bare word (SYSDATE).
    const word = (name) => rows.some((sql) => new RegExp(`\\b${name}\\b(?!\\s*\\()`, 'i').test(sql));
    const covered = (name, entry) => {
      if (entry.form) return rows.some((sql) => FORMS.find((f) => f[0] === name)[2].test(sql));
      return called.has(name) || (entry.example === `${name}()` && word(name));
    };
    for (const name of mapped.keys()) if (excluded(source, name)) mapped.delete(name);
    const missing = [...mapped].filter(([name, entry]) => !covered(name, entry));
    report[source] = { mapped: mapped.size, missing: Object.fromEntries(missing.map(([n, e]) => [n, e.example])) };
  }
  if (args.includes('--json')) {
    console.log(JSON.stringify(report, null, 1));
    return;
  }
  for (const [source, { mapped, missing }] of Object.entries(report)) {
    const names = Object.keys(missing);
    console.log(`${source}: ${mapped} mapped, ${names.length} without a row`);
    if (names.length) console.log(`  ${names.join(' ')}`);
  }
}

main();
