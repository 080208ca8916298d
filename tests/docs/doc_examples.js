'use strict';
// The examples of a Markdown document: each ```js block, with the ```text block that follows it
// (what it prints) and the nearest heading above it, which names it.
function docExamples(text) {
  const found = [];
  let heading = '';
  const block = /^(#{2,4}) (.*)$|^```js\n([\s\S]*?)^```\n(?:\n*```text\n([\s\S]*?)^```$)?/gm;
  for (const m of text.matchAll(block)) {
    if (m[1]) heading = m[2];
    else found.push({ heading, code: m[3], expected: m[4] });
  }
  return found;
}

module.exports = { docExamples };
