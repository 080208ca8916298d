'use strict';
// The build's transpile tool, which the engine tests run to write SQL for each engine.
const assert = require('node:assert');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const ROOT = path.resolve(__dirname, '../..');
const TOOL = path.resolve(ROOT, process.env.BUILD_DIR || 'build', 'tests/engines/tessoran_transpile');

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

// Every file (absolute paths) read as `read` and written for `write` in one run of the tool:
// {file: {sql} | {error}}.
function transpileFiles(read, write, files) {
  const out = execFileSync(TOOL, [read, write, ...files], { encoding: 'utf8', maxBuffer: 1 << 26 });
  const result = {};
  for (const chunk of out.split(/^-- (?=\/)/m).filter(Boolean)) {
    const newline = chunk.indexOf('\n');
    const body = chunk.slice(newline + 1).trim();
    result[chunk.slice(0, newline)] = body.startsWith('-- error: ')
      ? { error: body.slice(10) } : { sql: body.replace(/;$/, '') };
  }
  return result;
}

// Each of `statements` read as `read` and written for `write`, in one run of the tool: a list of
// {sql} | {error} in the same order.
function transpileMany(read, write, statements) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'transpile-'));
  try {
    const files = statements.map((sql, i) => {
      const file = path.join(dir, `${i}.sql`);
      fs.writeFileSync(file, sql);
      return file;
    });
    const written = transpileFiles(read, write, files);
    return files.map((f) => written[f]);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// Each of `lines` (one statement each, no line breaks) read as `read` and written for `write`, in
// one run of the tool: a list of {sql} | {error} in the same order.
function transpileLines(read, write, lines) {
  const out = execFileSync(TOOL, [read, write, '--lines'],
    { input: lines.map((l) => `${l}\n`).join(''), encoding: 'utf8', maxBuffer: 1 << 28 });
  return out.split('\n').slice(0, lines.length)
    .map((l) => (l.startsWith('-- error: ') ? { error: l.slice(10) } : { sql: l }));
}

// The statement written for `write`; a test fails on a statement the tool refuses.
function transpileOrFail(read, write, sql) {
  const { sql: written, error } = transpileOne(read, write, sql);
  assert.ok(error === undefined, `${read} -> ${write}: -- error: ${error}`);
  return written;
}

module.exports = { TOOL, transpileOne, transpileFiles, transpileMany, transpileLines, transpileOrFail };
