'use strict';
// How transpile and formatSql grow with their input: for each shape of text at doubling sizes, one
// call in a child process of its own, which reports the call's time, the peak resident memory the
// call added (above what the process held with the text built), and what it still held after the
// call and a full collection. Linear cost shows as steady figures per MB from one size to the
// next; memory given back shows as a small "after" column. Shapes: the TPC queries repeated (many
// statements), a statement followed by line comments only, and short statements each with a line
// comment. Run by `npm run bench`, never by the tests; `node bench/text_growth.bench.js 32`
// doubles up to 32 MB instead of the default 8.
const { tpcQueries, runChild } = require('./common');

// Each shape builds a text of about `bytes` bytes.
const SHAPES = {
  statements(bytes) {
    const queries = tpcQueries().map((q) => q.trim().replace(/;+$/, ''));
    const parts = [];
    let size = 0;
    for (let i = 0; size < bytes; i++) {
      const q = queries[i % queries.length];
      parts.push(q);
      size += q.length + 2;
    }
    return parts.join(';\n');
  },
  'line comments'(bytes) {
    return 'SELECT 1 ' + '-- c\n'.repeat(Math.ceil(bytes / 5));
  },
  'commented statements'(bytes) {
    return 'SELECT a FROM t -- c\n;'.repeat(Math.ceil(bytes / 22));
  },
};

const CALLS = {
  transpile: (quenlith, sql) => quenlith.transpile(sql, 'generic', 'postgres'),
  formatSql: (quenlith, sql) => quenlith.formatSql(sql, 'generic'),
};

function child(call, shape, bytes) {
  const quenlith = require('../index.js');
  const sql = SHAPES[shape](bytes);
  CALLS[call](quenlith, 'SELECT 1'); // loads the dialects and starts the helper threads
  global.gc();
  const before = process.memoryUsage.rss();
  const start = process.hrtime.bigint();
  const result = CALLS[call](quenlith, sql);
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  // maxRSS counts from the start of the process: the text and the add-on were in it before.
  const peak = process.resourceUsage().maxRSS * 1024 - before;
  const ok = result.success;
  global.gc();
  const after = process.memoryUsage.rss() - before;
  console.log(JSON.stringify({ bytes: sql.length, seconds, peak, after, ok }));
}

function run(call, shape, bytes) {
  return runChild(__filename, ['child', call, shape, String(bytes)], ['--expose-gc']);
}

function main(maxMb) {
  const mb = (n) => (n / 1048576).toFixed(1);
  for (const call of Object.keys(CALLS)) {
    for (const shape of Object.keys(SHAPES)) {
      console.log(`\n${call}, ${shape}`);
      console.log('      MB        s    s/MB   peak MB  peak/MB  after MB  ok');
      for (let size = 1; size <= maxMb; size *= 2) {
        const r = run(call, shape, size * 1048576);
        if (r.failed) {
          console.log(`${String(size).padStart(8)}  failed: ${r.failed}`);
          continue;
        }
        const inMb = r.bytes / 1048576;
        console.log(
          `${mb(r.bytes).padStart(8)} ${r.seconds.toFixed(2).padStart(8)} ${(r.seconds / inMb).toFixed(3).padStart(7)}` +
            ` ${mb(r.peak).padStart(9)} ${(r.peak / r.bytes).toFixed(1).padStart(8)} ${mb(r.after).padStart(9)}  ${r.ok}`,
        );
      }
    }
  }
}

if (process.argv[2] === 'child') {
  child(process.argv[3], process.argv[4], Number(process.argv[5]));
} else {
  main(Number(process.argv[2] || 8));
}
