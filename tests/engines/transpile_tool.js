'use strict';
// The build's transpile tool, which the engine tests run to write SQL for each engine.
const assert = require('node:assert');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const ROOT = path.resolve(__dirname, '../..');
const TOOL = path.join(ROOT, process.env.BUILD_DIR || 'build', 'tests/engines/tessoran_transpile');

// One statement read as `read` and written for `write`: {sql} without its semicolon, or {error}.
function transpileOne(read, write, sql) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'transpile-'));
  try {
    const file = path.join(dir, 'q.sql');
    fs.writeFileSync(file, sql);
    const out = execFileSync(TOOL, [read, write, file], { encoding: 'utf8' });
    const body = out.slice(out.indexOf('\n') + 1).trim();
    return body.startsWith('-- error: ') ? { error: body.slice(10) } : { sql: body.replace(/;$/, '') };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The statement written for `write`; a test fails on a statement the tool refuses.
function transpileOrFail(read, write, sql) {
  const { sql: written, error } = transpileOne(read, write, sql);
  assert.ok(error === undefined, `${read} -> ${write}: -- error: ${error}`);
  return written;
}

module.exports = { TOOL, transpileOne, transpileOrFail };
