'use strict';
// What the generated expressions are made of: the fixture's columns and the calls and operators
// of the four engine dialects, each with its result type, its argument types and its spelling in
// each dialect that has it ($1, $2 ... stand for the arguments; a dialect without an entry has no
// such call). Types: I integer, N decimal, S text, D date, B truth value. An argument type written
// `lit:NAME` takes a literal from LITERALS[NAME], spelt the same in every dialect.

const DIALECTS = ['postgres', 'sqlite', 'mysql', 'duckdb'];

// The fixture: eight rows of boundary values (NULL, zero, negatives, halves, empty and padded
// text, multi-byte letters, month ends, 29 February, year ends, a Sunday). Decimals are binary
// fractions, so SQLite's floating-point storage holds them exactly.
const FIXTURE = {
  table: 'dv',
  columns: [['id', 'INTEGER'], ['i', 'INTEGER'], ['j', 'INTEGER'], ['n', 'DECIMAL(10, 2)'],
    ['s', 'VARCHAR(20)'], ['t', 'VARCHAR(20)'], ['d', 'DATE']],
  rows: [
    [1, -7, 2, '2.50', 'abc', 'b', '2024-02-29'],
    [2, 0, -2, '-2.50', '', 'B', '2023-12-31'],
    [3, 1, 0, '0.00', null, 'ab', '2024-01-31'],
    [4, 2, 3, '1.25', ' a b ', null, null],
    [5, 7, null, null, 'ÄÖü', '', '2021-01-03'],
    [6, null, 1, '0.75', 'Hello World', 'é', '2020-12-31'],
    [7, 10, 4, '10.00', 'x%_y', 'lo', '2024-03-31'],
    [8, -1, -3, '-0.50', '12', 'a', '2000-02-28'],
  ],
};

const COLUMNS = { I: ['i', 'j'], N: ['n'], S: ['s', 't'], D: ['d'] };

const LITERALS = {
  int: ['0', '1', '2', '3', '10', '(-1)', '(-3)'],
  small: ['(-2)', '(-1)', '0', '1', '2', '4'],
  digits: ['(-1)', '0', '1', '2'],
  months: ['1', '(-1)', '12', '13', '(-13)'],
  dec: ['0.5', '2.25', '(-1.5)', '100.00'],
  text: ["'x'", "''", "'Ab'", "' '", "'b'"],
  pattern: ["'a%'", "'%b'", "'_b%'", "'A%'", "'%\u00e9'", "'x\\%%'"],
  date: ["'2024-01-31'", "'2023-03-01'"],
  part: ['YEAR', 'MONTH', 'DAY'],
};

const all = (text) => Object.fromEntries(DIALECTS.map((d) => [d, text]));
const but = (text, others) => ({ ...all(text), ...others });

// Date literals: a typed literal where the dialect has one, else the text.
const DATE_LITERAL = { postgres: 'DATE $1', sqlite: '$1', mysql: 'DATE $1', duckdb: 'DATE $1' };

// [name, result, [argument types], spellings]
const CALLS = [
  // Integers
  ['add', 'I', ['I', 'I'], all('($1 + $2)')],
  ['sub', 'I', ['I', 'I'], all('($1 - $2)')],
  ['mul', 'I', ['I', 'I'], all('($1 * $2)')],
  ['intdiv', 'I', ['I', 'I'], { postgres: '($1 / $2)', sqlite: '($1 / $2)', mysql: '($1 DIV $2)', duckdb: '($1 // $2)' }],
  ['mod', 'I', ['I', 'I'], all('($1 % $2)')],
  ['mod_call', 'I', ['I', 'I'], { postgres: 'MOD($1, $2)', mysql: 'MOD($1, $2)' }],
  ['abs', 'I', ['I'], all('ABS($1)')],
  ['sign', 'I', ['I'], all('SIGN($1)')],
  ['bit_and', 'I', ['I', 'I'], all('($1 & $2)')],
  ['bit_or', 'I', ['I', 'I'], all('($1 | $2)')],
  ['bit_not', 'I', ['I'], all('(~$1)')],
  ['length', 'I', ['S'], all('LENGTH($1)')],
  ['char_length', 'I', ['S'], { postgres: 'CHAR_LENGTH($1)', mysql: 'CHAR_LENGTH($1)', duckdb: 'LENGTH($1)' }],
  ['position', 'I', ['S', 'S'], { postgres: 'STRPOS($1, $2)', sqlite: 'INSTR($1, $2)', mysql: 'INSTR($1, $2)', duckdb: 'STRPOS($1, $2)' }],
  ['position_in', 'I', ['S', 'S'], { postgres: 'POSITION($2 IN $1)', mysql: 'LOCATE($2, $1)', duckdb: 'POSITION($2 IN $1)' }],
  ['extract', 'I', ['lit:part', 'D'], { postgres: 'EXTRACT($1 FROM $2)', sqlite: null, mysql: 'EXTRACT($1 FROM $2)', duckdb: 'EXTRACT($1 FROM $2)' }],
  ['year', 'I', ['D'], { sqlite: "CAST(STRFTIME('%Y', $1) AS INTEGER)", mysql: 'YEAR($1)', duckdb: 'YEAR($1)' }],
  ['month', 'I', ['D'], { sqlite: "CAST(STRFTIME('%m', $1) AS INTEGER)", mysql: 'MONTH($1)', duckdb: 'MONTH($1)' }],
  ['day_of_week', 'I', ['D'], { postgres: 'EXTRACT(DOW FROM $1)', sqlite: "CAST(STRFTIME('%w', $1) AS INTEGER)", mysql: 'DAYOFWEEK($1)', duckdb: 'DAYOFWEEK($1)' }],
  ['day_of_year', 'I', ['D'], { postgres: 'EXTRACT(DOY FROM $1)', sqlite: "CAST(STRFTIME('%j', $1) AS INTEGER)", mysql: 'DAYOFYEAR($1)', duckdb: 'DAYOFYEAR($1)' }],
  ['week', 'I', ['D'], { postgres: 'EXTRACT(WEEK FROM $1)', sqlite: "CAST(STRFTIME('%W', $1) AS INTEGER)", mysql: 'WEEK($1)', duckdb: 'WEEK($1)' }],
  ['iso_week', 'I', ['D'], { postgres: 'EXTRACT(WEEK FROM $1)', mysql: 'WEEK($1, 3)', duckdb: 'WEEKOFYEAR($1)' }],
  ['weekday', 'I', ['D'], { postgres: 'EXTRACT(ISODOW FROM $1)', mysql: 'WEEKDAY($1)', duckdb: 'WEEKDAY($1)' }],
  ['day_of_month', 'I', ['D'], { postgres: 'EXTRACT(DAY FROM $1)', sqlite: "CAST(STRFTIME('%d', $1) AS INTEGER)", mysql: 'DAYOFMONTH($1)', duckdb: 'DAYOFMONTH($1)' }],
  ['day_diff', 'I', ['D', 'D'], { postgres: '($1 - $2)', sqlite: 'CAST(JULIANDAY($1) - JULIANDAY($2) AS INTEGER)', mysql: 'DATEDIFF($1, $2)', duckdb: "DATEDIFF('day', $2, $1)" }],
  ['dec_to_int', 'I', ['N'], { postgres: 'CAST($1 AS INTEGER)', sqlite: 'CAST($1 AS INTEGER)', mysql: 'CAST($1 AS SIGNED)', duckdb: 'CAST($1 AS INTEGER)' }],
  ['text_to_int', 'I', ['S'], { postgres: 'CAST($1 AS INTEGER)', sqlite: 'CAST($1 AS INTEGER)', mysql: 'CAST($1 AS SIGNED)', duckdb: 'CAST($1 AS INTEGER)' }],
  ['floor', 'I', ['N'], all('FLOOR($1)')],
  ['ceil', 'I', ['N'], all('CEIL($1)')],
  ['coalesce', 'I', ['I', 'I'], all('COALESCE($1, $2)')],
  ['ifnull', 'I', ['I', 'I'], { sqlite: 'IFNULL($1, $2)', mysql: 'IFNULL($1, $2)', duckdb: 'IFNULL($1, $2)' }],
  ['nullif', 'I', ['I', 'I'], all('NULLIF($1, $2)')],
  ['greatest', 'I', ['I', 'I'], { postgres: 'GREATEST($1, $2)', sqlite: 'MAX($1, $2)', mysql: 'GREATEST($1, $2)', duckdb: 'GREATEST($1, $2)' }],
  ['least', 'I', ['I', 'I'], { postgres: 'LEAST($1, $2)', sqlite: 'MIN($1, $2)', mysql: 'LEAST($1, $2)', duckdb: 'LEAST($1, $2)' }],
  ['case', 'I', ['B', 'I', 'I'], all('CASE WHEN $1 THEN $2 ELSE $3 END')],
  ['int_literal', 'I', ['lit:int'], all('$1')],
  // Decimals
  ['dec_add', 'N', ['N', 'N'], all('($1 + $2)')],
  ['dec_sub', 'N', ['N', 'I'], all('($1 - $2)')],
  ['dec_mul', 'N', ['N', 'N'], all('($1 * $2)')],
  ['dec_div', 'N', ['N', 'N'], all('($1 / $2)')],
  ['int_div_exact', 'N', ['I', 'I'], { mysql: '($1 / $2)', duckdb: '($1 / $2)' }],
  ['round', 'N', ['N'], all('ROUND($1)')],
  ['round_to', 'N', ['N', 'lit:digits'], all('ROUND($1, $2)')],
  ['trunc_to', 'N', ['N', 'lit:digits'], { postgres: 'TRUNC($1, $2)', mysql: 'TRUNCATE($1, $2)' }],
  ['dec_abs', 'N', ['N'], all('ABS($1)')],
  ['int_to_dec', 'N', ['I'], all('CAST($1 AS DECIMAL(10, 2))')],
  ['dec_coalesce', 'N', ['N', 'N'], all('COALESCE($1, $2)')],
  ['dec_case', 'N', ['B', 'N', 'N'], all('CASE WHEN $1 THEN $2 ELSE $3 END')],
  ['dec_literal', 'N', ['lit:dec'], all('$1')],
  // Text
  ['concat_op', 'S', ['S', 'S'], { postgres: '($1 || $2)', sqlite: '($1 || $2)', duckdb: '($1 || $2)' }],
  ['concat', 'S', ['S', 'S'], { postgres: 'CONCAT($1, $2)', mysql: 'CONCAT($1, $2)', duckdb: 'CONCAT($1, $2)' }],
  ['upper', 'S', ['S'], all('UPPER($1)')],
  ['lower', 'S', ['S'], all('LOWER($1)')],
  ['trim', 'S', ['S'], all('TRIM($1)')],
  ['ltrim', 'S', ['S'], all('LTRIM($1)')],
  ['rtrim', 'S', ['S'], all('RTRIM($1)')],
  ['substr3', 'S', ['S', 'lit:small', 'lit:small'], { postgres: 'SUBSTR($1, $2, $3)', sqlite: 'SUBSTR($1, $2, $3)', mysql: 'SUBSTRING($1, $2, $3)', duckdb: 'SUBSTRING($1, $2, $3)' }],
  ['substr2', 'S', ['S', 'lit:small'], { postgres: 'SUBSTR($1, $2)', sqlite: 'SUBSTR($1, $2)', mysql: 'SUBSTRING($1, $2)', duckdb: 'SUBSTRING($1, $2)' }],
  ['left', 'S', ['S', 'lit:small'], { postgres: 'LEFT($1, $2)', mysql: 'LEFT($1, $2)', duckdb: 'LEFT($1, $2)' }],
  ['right', 'S', ['S', 'lit:small'], { postgres: 'RIGHT($1, $2)', mysql: 'RIGHT($1, $2)', duckdb: 'RIGHT($1, $2)' }],
  ['replace', 'S', ['S', 'S', 'S'], all('REPLACE($1, $2, $3)')],
  ['lpad', 'S', ['S', 'lit:small', 'lit:text'], { postgres: 'LPAD($1, $2, $3)', mysql: 'LPAD($1, $2, $3)', duckdb: 'LPAD($1, $2, $3)' }],
  ['rpad', 'S', ['S', 'lit:small', 'lit:text'], { postgres: 'RPAD($1, $2, $3)', mysql: 'RPAD($1, $2, $3)', duckdb: 'RPAD($1, $2, $3)' }],
  ['reverse', 'S', ['S'], { postgres: 'REVERSE($1)', mysql: 'REVERSE($1)', duckdb: 'REVERSE($1)' }],
  ['repeat', 'S', ['S', 'lit:small'], { postgres: 'REPEAT($1, $2)', mysql: 'REPEAT($1, $2)', duckdb: 'REPEAT($1, $2)' }],
  ['int_to_text', 'S', ['I'], { postgres: 'CAST($1 AS TEXT)', sqlite: 'CAST($1 AS TEXT)', mysql: 'CAST($1 AS CHAR)', duckdb: 'CAST($1 AS VARCHAR)' }],
  ['text_coalesce', 'S', ['S', 'S'], all('COALESCE($1, $2)')],
  ['text_nullif', 'S', ['S', 'S'], all('NULLIF($1, $2)')],
  ['text_case', 'S', ['B', 'S', 'S'], all('CASE WHEN $1 THEN $2 ELSE $3 END')],
  ['date_format', 'S', ['D', 'format'], { postgres: 'TO_CHAR($1, $2)', sqlite: 'STRFTIME($2, $1)', mysql: 'DATE_FORMAT($1, $2)', duckdb: 'STRFTIME($1, $2)' }],
  ['text_literal', 'S', ['lit:text'], all('$1')],
  // Dates
  ['add_days', 'D', ['D', 'lit:int'], { postgres: '($1 + $2)', sqlite: "DATE($1, $2 || ' days')", mysql: 'DATE_ADD($1, INTERVAL $2 DAY)', duckdb: 'CAST($1 + INTERVAL ($2) DAY AS DATE)' }],
  ['add_months', 'D', ['D', 'lit:months'], { postgres: "CAST($1 + $2 * INTERVAL '1 month' AS DATE)", sqlite: "DATE($1, $2 || ' months')", mysql: 'DATE_ADD($1, INTERVAL $2 MONTH)', duckdb: 'CAST($1 + INTERVAL ($2) MONTH AS DATE)' }],
  ['month_start', 'D', ['D'], { postgres: "CAST(DATE_TRUNC('month', $1) AS DATE)", sqlite: "DATE($1, 'start of month')", duckdb: "CAST(DATE_TRUNC('month', $1) AS DATE)" }],
  ['last_day', 'D', ['D'], { sqlite: "DATE($1, 'start of month', '+1 month', '-1 day')", mysql: 'LAST_DAY($1)', duckdb: 'LAST_DAY($1)' }],
  ['add_days_op', 'D', ['D', 'lit:int'], { postgres: '($1 + $2)', duckdb: '($1 + $2)' }],
  ['week_start', 'D', ['D'], { postgres: "CAST(DATE_TRUNC('week', $1) AS DATE)", duckdb: "CAST(DATE_TRUNC('week', $1) AS DATE)" }],
  ['date_coalesce', 'D', ['D', 'D'], all('COALESCE($1, $2)')],
  ['date_literal', 'D', ['lit:date'], DATE_LITERAL],
  // Truth values
  ['eq', 'B', ['I', 'I'], all('($1 = $2)')],
  ['lt', 'B', ['I', 'I'], all('($1 < $2)')],
  ['dec_le', 'B', ['N', 'N'], all('($1 <= $2)')],
  ['text_eq', 'B', ['S', 'S'], all('($1 = $2)')],
  ['text_lt', 'B', ['S', 'S'], all('($1 < $2)')],
  ['date_lt', 'B', ['D', 'D'], all('($1 < $2)')],
  ['is_null', 'B', ['I'], all('($1 IS NULL)')],
  ['text_is_null', 'B', ['S'], all('($1 IS NULL)')],
  ['like', 'B', ['S', 'lit:pattern'], all('($1 LIKE $2)')],
  ['ilike', 'B', ['S', 'lit:pattern'], { postgres: '($1 ILIKE $2)', duckdb: '($1 ILIKE $2)' }],
  ['between', 'B', ['I', 'I', 'I'], all('($1 BETWEEN $2 AND $3)')],
  ['in', 'B', ['I', 'lit:int', 'lit:int'], all('($1 IN ($2, $3))')],
  ['not', 'B', ['B'], all('(NOT $1)')],
  ['and', 'B', ['B', 'B'], all('($1 AND $2)')],
  ['or', 'B', ['B', 'B'], all('($1 OR $2)')],
];

// Tokens of date formats that mean the same in each dialect that has them.
const FORMAT_TOKENS = [
  { postgres: 'YYYY', sqlite: '%Y', mysql: '%Y', duckdb: '%Y' },
  { postgres: 'MM', sqlite: '%m', mysql: '%m', duckdb: '%m' },
  { postgres: 'DD', sqlite: '%d', mysql: '%d', duckdb: '%d' },
  { postgres: 'DDD', sqlite: '%j', mysql: '%j', duckdb: '%j' },
  { postgres: 'Mon', mysql: '%b', duckdb: '%b' },
  { postgres: 'Dy', mysql: '%a', duckdb: '%a' },
  { postgres: 'IW', mysql: '%v', duckdb: '%V' },
  { postgres: 'IYYY', mysql: '%x', duckdb: '%G' },
  { postgres: 'ID', duckdb: '%u' },
  { postgres: 'WW' },
  { postgres: 'D', sqlite: '%w', mysql: '%w', duckdb: '%w' },
  { sqlite: '%W', mysql: '%U', duckdb: '%U' },
  { mysql: '%u', duckdb: '%W' },
  { postgres: 'HH24', sqlite: '%H', mysql: '%H', duckdb: '%H' },
];
const FORMAT_SEPARATORS = ['-', '/', ' ', ''];

// Aggregates over a whole column: [name, result, argument type, spellings].
const AGGREGATES = [
  ['count', 'I', 'I', all('COUNT($1)')],
  ['count_distinct', 'I', 'S', all('COUNT(DISTINCT $1)')],
  ['sum', 'I', 'I', all('SUM($1)')],
  ['max', 'S', 'S', all('MAX($1)')],
  ['min', 'I', 'I', all('MIN($1)')],
  ['avg', 'N', 'I', all('AVG($1)')],
  ['dec_sum', 'N', 'N', all('SUM($1)')],
  ['string_agg', 'S', 'S', { postgres: "STRING_AGG($1, ',' ORDER BY id)", mysql: "GROUP_CONCAT($1 ORDER BY id SEPARATOR ',')", duckdb: "STRING_AGG($1, ',' ORDER BY id)" }],
];

module.exports = { DIALECTS, FIXTURE, COLUMNS, LITERALS, CALLS, FORMAT_TOKENS, FORMAT_SEPARATORS, AGGREGATES };
