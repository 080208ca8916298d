'use strict';
// transpile and formatSql on texts of doubling size: the memory a call takes grows with the text,
// by a small multiple of it, and is given back once the call is over. Each size runs in a child
// process of its own, which reports the peak resident memory the call added and what it still
// held after a full collection.
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { spawnSync } = require('node:child_process');

const INDEX = path.join(__dirname, '..', '..', 'index.js');
const MB = 1 << 20;
const STATEMENT = 'SELECT a, b + 1 AS c FROM t WHERE a = 1 AND b IN (2, 3);\n';

// Runs `call` on `count` copies of STATEMENT in a fresh process.
const CHILD = `
const m = require(${JSON.stringify(INDEX)});
const [call, count] = [process.argv[1], Number(process.argv[2])];
const run = (sql) => (call === 'transpile' ? m.transpile(sql, 'generic', 'postgres') : m.formatSql(sql));
const sql = Buffer.from(${JSON.stringify(STATEMENT)}.repeat(count)).toString();
run('SELECT 1');
global.gc();
const before = process.memoryUsage.rss();
const result = run(sql);
const peak = process.resourceUsage().maxRSS * 1024 - before;
const statements = call === 'transpile' ? result.transpiled_sql.length : result.formatted_sql.split(';\\n').length;
const ok = result.success;
result.original_sql = result.transpiled_sql = result.formatted_sql = null;
global.gc();
console.log(JSON.stringify({ ok, statements, peak, after: process.memoryUsage.rss() - before }));
`;

function measure(call, count) {
  const out = spawnSync(process.execPath, ['--expose-gc', '-e', CHILD, call, String(count)], { encoding: 'utf8' });
  assert.equal(out.status, 0, out.stderr);
  return JSON.parse(out.stdout);
}

for (const call of ['transpile', 'formatSql']) {
  // AddressSanitizer's shadow memory and quarantine hold memory of their own: measured without it.
  const sanitized = (process.env.LD_PRELOAD || '').includes('asan');
  test(`${call}: memory a small multiple of the text, given back after the call`, { skip: sanitized }, () => {
    for (const mb of [4, 8, 16]) {
      const count = Math.round((mb * MB) / STATEMENT.length);
      const { ok, statements, peak, after } = measure(call, count);
      assert.ok(ok);
      assert.equal(statements, count);
      const bytes = count * STATEMENT.length;
      // The tokens of the whole text take about 17 bytes per byte of this text, the copies of the
      // text and the results a few more; a tree kept per statement would take several times that.
      assert.ok(peak < 64 * bytes, `${mb} MB: the call added ${(peak / MB).toFixed(0)} MB`);
      // A large call gives the allocator's free pages back as it ends. What stays is the
      // JavaScript heap's growth and the free top of the helper thread's arena, which the
      // allocator keeps up to its trim threshold (at most 64 MB, whatever the text); without the
      // trim 8 to 12 bytes per byte stayed, and a tree kept after the call would hold over a hundred.
      assert.ok(after < 2 * bytes + 64 * MB, `${mb} MB: ${(after / MB).toFixed(0)} MB still held after the call`);
    }
  });
}
