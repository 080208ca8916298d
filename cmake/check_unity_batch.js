'use strict';
// node check_unity_batch.js STAMP UNITY_SOURCE...
//
// A batched build compiles several files as one translation unit, so what one file keeps to
// itself becomes visible to the files after it. Names that would redefine each other fail to
// compile; this check fails the build for what would compile and silently mean something else:
//   - a file-local function (in an unnamed namespace or `static`) whose name another file of the
//     batch also defines in the same named namespace: a call could pick the other file's overload
//     (a name in another namespace is hidden by the caller's own, so a test file keeps its helpers
//     in a namespace named for the file and its `col` never meets another file's);
//   - a macro a file defines and does not #undef: it would rewrite the files after it.
// Such a file is renamed, or listed in cmake/UnityBuild.cmake to compile alone.
const fs = require('fs');

const KEYWORDS = new Set([
  'alignas', 'alignof', 'decltype', 'noexcept', 'sizeof', 'static_assert', 'typeid', 'operator',
  '__attribute__', 'requires', 'if', 'for', 'while', 'switch', 'return', 'throw',
]);

// Drops comments, string and character literals (kept as an empty token) and preprocessor lines,
// collecting the names of the macros a file defines and undefines.
function stripSource(text, macros) {
  let out = '';
  let i = 0;
  let lineStart = true;
  while (i < text.length) {
    const c = text[i];
    if (lineStart && /[ \t]/.test(c)) { out += c; i++; continue; }
    if (lineStart && c === '#') {
      let end = i;
      while (end < text.length && (text[end] !== '\n' || text[end - 1] === '\\')) end++;
      const m = /^#\s*(define|undef)\s+([A-Za-z_]\w*)/.exec(text.slice(i, end));
      if (m) macros[m[1]].add(m[2]);
      i = end;
      continue;
    }
    lineStart = c === '\n';
    if (c === '/' && text[i + 1] === '/') {
      while (i < text.length && text[i] !== '\n') i++;
    } else if (c === '/' && text[i + 1] === '*') {
      const end = text.indexOf('*/', i + 2);
      i = end < 0 ? text.length : end + 2;
      out += ' ';
    } else if (c === 'R' && text[i + 1] === '"' && !/\w/.test(text[i - 1] || '')) {
      const open = text.indexOf('(', i);
      const delim = ')' + text.slice(i + 2, open) + '"';
      const end = text.indexOf(delim, open);
      i = end < 0 ? text.length : end + delim.length;
      out += '""';
    } else if (c === '"' || (c === "'" && !/[0-9A-Fa-f]/.test(text[i - 1] || ''))) {
      i++;
      while (i < text.length && text[i] !== c) i += text[i] === '\\' ? 2 : 1;
      i++;
      out += '""';
    } else {
      out += c;
      i++;
    }
  }
  return out;
}

function tokenize(text) {
  return text.match(/[A-Za-z_]\w*|::|->|\d[\w.']*|\S/g) || [];
}

// The namespace-scope functions a file defines, each with the path of named namespaces around it
// and marked file-local or not.
function namespaceFunctions(tokens) {
  const found = [];
  const scopes = []; // {kind: 'named', 'unnamed', 'linkage' or 'other', names} for each open brace
  let decl = [];
  const atNamespaceScope = () => scopes.every((s) => s.kind !== 'other');
  const finishDeclaration = () => {
    if (atNamespaceScope()) {
      const fn = declaredFunction(decl);
      if (fn) {
        found.push({
          name: fn,
          path: scopes.flatMap((s) => s.names).join('::'),
          local: scopes.some((s) => s.kind === 'unnamed') || decl.includes('static'),
        });
      }
    }
    decl = [];
  };
  for (let i = 0; i < tokens.length; i++) {
    const t = tokens[i];
    if (t === '{') {
      if (!atNamespaceScope()) {
        scopes.push({ kind: 'other', names: [] });
      } else if (decl[0] === 'namespace' || (decl[0] === 'inline' && decl[1] === 'namespace')) {
        // `namespace a::b {` opens both a and b.
        const names = decl.slice(decl.indexOf('namespace') + 1).filter((n) => n !== '::');
        scopes.push({ kind: names.length ? 'named' : 'unnamed', names });
        decl = [];
      } else if (decl[0] === 'extern' && decl.length <= 2) {
        scopes.push({ kind: 'linkage', names: [] });
        decl = [];
      } else {
        finishDeclaration();
        scopes.push({ kind: 'other', names: [] });
      }
    } else if (t === '}') {
      scopes.pop();
      if (atNamespaceScope()) decl = [];
    } else if (t === ';') {
      if (atNamespaceScope()) finishDeclaration();
    } else if (atNamespaceScope()) {
      decl.push(t);
    }
  }
  return found;
}

// The name of the function a namespace-scope declaration declares, or null for anything else.
function declaredFunction(decl) {
  let i = 0;
  if (decl[0] === 'template') i = skipAngles(decl, 1);
  const head = decl[i];
  if (['struct', 'class', 'enum', 'union', 'using', 'typedef', 'friend', 'namespace'].includes(head)) {
    return null;
  }
  let depth = 0;
  for (; i < decl.length; i++) {
    const t = decl[i];
    if (t === '(' || t === '[') {
      const name = decl[i - 1] || '';
      // Names in capitals are macros (a test framework's TEST(...) and the like).
      const isFunctionName = /^[A-Za-z_]\w*$/.test(name) && !/^[A-Z][A-Z0-9_]*$/.test(name);
      if (depth === 0 && t === '(' && isFunctionName && !KEYWORDS.has(name)) {
        return decl[i - 2] === '::' ? null : name;
      }
      if (depth === 0 && name === 'operator') return null;
      depth++;
    } else if (t === ')' || t === ']') {
      depth--;
    } else if (depth === 0 && t === '=') {
      return null;
    }
  }
  return null;
}

function skipAngles(tokens, i) {
  let depth = 0;
  for (; i < tokens.length; i++) {
    if (tokens[i] === '<') depth++;
    else if (tokens[i] === '>' && --depth === 0) return i + 1;
  }
  return i;
}

function checkBatch(unitySource) {
  const files = [...fs.readFileSync(unitySource, 'utf8').matchAll(/^#include "(.+)"$/gm)].map((m) => m[1]);
  const problems = [];
  const byName = new Map(); // name -> [{file, path, local}]
  for (const file of files) {
    const macros = { define: new Set(), undef: new Set() };
    const tokens = tokenize(stripSource(fs.readFileSync(file, 'utf8'), macros));
    for (const name of macros.define) {
      if (!macros.undef.has(name)) problems.push(`${file}: defines macro ${name} without #undef`);
    }
    const seen = new Map(); // name and path -> definition
    for (const fn of namespaceFunctions(tokens)) {
      const key = `${fn.path}::${fn.name}`;
      const def = seen.get(key) || { file, path: fn.path, local: false };
      def.local = def.local || fn.local;
      seen.set(key, def);
    }
    for (const [key, def] of seen) {
      const name = key.slice(key.lastIndexOf('::') + 2);
      if (!byName.has(name)) byName.set(name, []);
      byName.get(name).push(def);
    }
  }
  for (const [name, defs] of byName) {
    for (let i = 0; i < defs.length; i++) {
      for (let j = i + 1; j < defs.length; j++) {
        const [a, b] = [defs[i], defs[j]];
        if (a.file !== b.file && (a.local || b.local) && a.path === b.path) {
          problems.push(`function ${name} is file-local and defined in ${a.file} and ${b.file}`);
        }
      }
    }
  }
  return problems;
}

const [stamp, ...unitySources] = process.argv.slice(2);
const problems = unitySources.flatMap(checkBatch);
if (problems.length) {
  console.error('These files cannot share a batched translation unit (rename, or list the file in ' +
                'cmake/UnityBuild.cmake):\n  ' + problems.join('\n  '));
  process.exit(1);
}
fs.writeFileSync(stamp, '');
