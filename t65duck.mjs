import { DuckDBInstance } from '@duckdb/node-api';
const db = await DuckDBInstance.create(':memory:');
const c = await db.connect();
const texts = ['', 'a', 'ab', 'abc', 'abcd', 'aé€d', ' '];
await c.run("CREATE TABLE y AS SELECT * FROM (VALUES " + texts.map((t,i)=>`(${i}, '${t}')`).join(',') + ") v(i, t)");
const srcs = { y: 'y', nullif: "(SELECT i, NULLIF('abc', t) AS t FROM y)", nullif1: "(SELECT i, NULLIF(' ', t) AS t FROM y)", un: "(SELECT 0 i, 'ab' t UNION ALL SELECT 1, 'abcdef')" };
const out = {};
for (const [name, src] of Object.entries(srcs))
for (let k = -3; k <= 1; k++) for (let n = -4; n <= -1; n++) {
  const rows = (await c.runAndReadAll(`SELECT t, SUBSTR(t, ${k}, ${n}), SUBSTR(t, ${k}, ${n}) = '' FROM ${src} ORDER BY i`)).getRows();
  for (const [t, q2] of rows) if (t !== null && q2 !== '') console.log(name, JSON.stringify({t,k,n,q2}));
}
const cs = (await c.runAndReadAll(`SELECT SUBSTR('abc', 0, -1), SUBSTR('abc', -1, -1), SUBSTR('abc', -3, -1), SUBSTR('abc', -4, -1)`)).getRows();
console.log(JSON.stringify(cs));
