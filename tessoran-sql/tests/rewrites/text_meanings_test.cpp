// Text calls spelt alike and read otherwise: case folding, LIKE's and regular expressions' case,
// LENGTH in characters or bytes, zero and negative positions and lengths, REPLACE of '', casts
// between text and bytes. Each keeps its reader's meaning, or is
// refused where no form has it for every text; read and written in one dialect it stays as it is.
#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace text_meanings_test {

TEST(TextMeanings, CaseFoldingLengthAndConcatenation) {
  const Case cases[] = {
      // SQLite folds ASCII letters alone.
      {"SELECT UPPER(s), LOWER(s), UPPER('ab') FROM t", D::Sqlite, D::Postgres,
       "SELECT TRANSLATE(s, 'abcdefghijklmnopqrstuvwxyz', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ'), "
       "TRANSLATE(s, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'), UPPER('ab') FROM "
       "t"},
      {"SELECT UPPER(s), LOWER('Ab') FROM t", D::Postgres, D::DuckDb,
       "SELECT UPPER(s), LOWER('Ab') FROM t"},
      {"SELECT UPPER('Ab'), LOWER(NULL) FROM t", D::Postgres, D::Sqlite,
       "SELECT UPPER('Ab'), LOWER(NULL) FROM t"},
      {"SELECT UPPER(s) FROM t", D::Sqlite, D::Sqlite, "SELECT UPPER(s) FROM t"},
      // Oracle's `||` reads NULL as no characters, and no characters as NULL.
      {"SELECT a || NULL || 'x', a || b FROM t", D::Oracle, D::Postgres,
       "SELECT NULLIF(COALESCE(a, '') || '' || 'x', ''), NULLIF(COALESCE(a, '') || COALESCE(b, "
       "''), '') FROM t"},
      {"SELECT a || b FROM t", D::Oracle, D::Oracle, "SELECT a || b FROM t"},
      // MySQL's LENGTH counts bytes.
      {"SELECT LENGTH(s), CHAR_LENGTH(s) FROM t", D::Postgres, D::MySql,
       "SELECT CHAR_LENGTH(s), CHAR_LENGTH(s) FROM t"},
      {"SELECT LENGTH(s), CHAR_LENGTH(s) FROM t", D::MySql, D::MySql,
       "SELECT LENGTH(s), CHAR_LENGTH(s) FROM t"},
      {"SELECT LENGTH(s), CHAR_LENGTH(s), LENGTH('ab') FROM t", D::MySql, D::Postgres,
       "SELECT OCTET_LENGTH(s), LENGTH(s), LENGTH('ab') FROM t"},
      {"SELECT LENGTH(s) FROM t", D::MySql, D::Sqlite, "SELECT LENGTH(CAST(s AS BLOB)) FROM t"},
      // ClickHouse's lower and upper fold ASCII letters, lowerUTF8 and upperUTF8 every one.
      {"SELECT lower(s), upperUTF8(s), lowerUTF8(s) FROM t", D::ClickHouse, D::DuckDb,
       "SELECT TRANSLATE(s, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'), UPPER(s), "
       "LOWER(s) FROM t"},
      {"SELECT lower(s), lowerUTF8('ab') FROM t", D::ClickHouse, D::Sqlite,
       "SELECT LOWER(s), LOWER('ab') FROM t"},
      {"SELECT UPPER(s) FROM t", D::Postgres, D::ClickHouse, "SELECT upperUTF8(s) FROM t"},
      // The MySQL-compatible targets count characters with CHAR_LENGTH; LENGTH counts bytes.
      {"SELECT CHAR_LENGTH(s), LENGTH(s) FROM t", D::TiDb, D::TiDb,
       "SELECT CHAR_LENGTH(s), LENGTH(s) FROM t"},
      {"SELECT CHAR_LENGTH(s), LENGTH(s) FROM t", D::SingleStore, D::TiDb,
       "SELECT CHAR_LENGTH(s), LENGTH(s) FROM t"},
      {"SELECT CHARACTER_LENGTH(s), LENGTH(s) FROM t", D::TiDb, D::SingleStore,
       "SELECT CHAR_LENGTH(s), LENGTH(s) FROM t"},
      {"SELECT LENGTH(s) FROM t", D::Postgres, D::StarRocks, "SELECT CHAR_LENGTH(s) FROM t"},
      {"SELECT LENGTH(s), CHAR_LENGTH(s) FROM t", D::MySql, D::Doris,
       "SELECT LENGTH(s), CHAR_LENGTH(s) FROM t"},
  };
  check_all(cases);
  const Refusal refused[] = {
      {"SELECT UPPER(s) FROM t", D::Postgres, D::Sqlite,
       "Unsupported: UPPER of letters beyond ASCII is not supported in sqlite"},
      {"SELECT LOWER('É') FROM t", D::DuckDb, D::Sqlite,
       "Unsupported: LOWER of letters beyond ASCII is not supported in sqlite"},
      {"SELECT UPPER(s) FROM t", D::Sqlite, D::MySql,
       "Unsupported: UPPER of ASCII letters only is not supported in mysql"},
      {"SELECT upperUTF8(s) FROM t", D::ClickHouse, D::Sqlite,
       "Unsupported: UPPER of letters beyond ASCII is not supported in sqlite"},
  };
  check_all(refused);
}

TEST(TextMeanings, LikeCase) {
  const Case cases[] = {
      // Case told apart: GLOB in SQLite (its own wildcards escaped), a binary collation in MySQL.
      {"SELECT s LIKE 'A_b%', s NOT LIKE 'x*?[%', s LIKE 'a!%%' ESCAPE '!' FROM t", D::Postgres,
       D::Sqlite, "SELECT s GLOB 'A?b*', NOT s GLOB 'x[*][?][[]*', s GLOB 'a%*' FROM t"},
      {"SELECT s LIKE 'a%' FROM t", D::DuckDb, D::MySql,
       "SELECT s LIKE CAST('a%' AS CHAR CHARACTER SET utf8mb4) COLLATE utf8mb4_bin FROM t"},
      {"SELECT s FROM t WHERE s LIKE 'a%'", D::Postgres, D::TSql,
       "SELECT s FROM t WHERE s LIKE 'a%' COLLATE Latin1_General_CS_AS"},
      // A pattern without letters reads alike under every rule.
      {"SELECT s LIKE '1_%', s LIKE '%-%' FROM t", D::MySql, D::Postgres,
       "SELECT s LIKE '1_%', s LIKE '%-%' FROM t"},
      // ASCII letters alike and the others apart: TRANSLATE of the 26 letters.
      {"SELECT s LIKE 'Ab%', s LIKE p FROM t", D::Sqlite, D::DuckDb,
       "SELECT TRANSLATE(s, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz') LIKE "
       "'ab%', TRANSLATE(s, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz') LIKE "
       "TRANSLATE(p, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz') FROM t"},
      // A pattern of ASCII characters matches other letters through `%` and `_` alone.
      {"SELECT s LIKE 'Ab%' FROM t", D::Sqlite, D::MySql,
       "SELECT LOWER(s) LIKE CAST(LOWER('Ab%') AS CHAR CHARACTER SET utf8mb4) COLLATE "
       "utf8mb4_bin FROM t"},
      // Every letter alike, accents apart: ILIKE, or LOWER under MySQL's binary collation.
      {"SELECT s LIKE 'ab%' FROM t", D::TSql, D::DuckDb, "SELECT s ILIKE 'ab%' FROM t"},
      {"SELECT s ILIKE 'ab%' FROM t", D::Postgres, D::MySql,
       "SELECT LOWER(s) LIKE CAST(LOWER('ab%') AS CHAR CHARACTER SET utf8mb4) COLLATE "
       "utf8mb4_bin FROM t"},
      {"SELECT s ILIKE 'Ab%' FROM t", D::DuckDb, D::Sqlite, "SELECT s LIKE 'Ab%' FROM t"},
      {"SELECT s ILIKE 'Ab%' FROM t", D::Postgres, D::DuckDb, "SELECT s ILIKE 'Ab%' FROM t"},
      {"SELECT s LIKE 'Ab%' FROM t", D::MySql, D::MySql, "SELECT s LIKE 'Ab%' FROM t"},
      // ClickHouse's like(s, p) is the operator, its text first.
      {"SELECT like(s, 'a%'), notLike(s, 'a%'), ilike(s, '1%') FROM t", D::ClickHouse, D::Sqlite,
       "SELECT s GLOB 'a*', NOT s GLOB 'a*', LOWER(s) LIKE LOWER('1%') FROM t"},
      // A regular expression match tells case apart, but in MySQL's default collation.
      {"SELECT s ~ 'a', s ~ '[0-9]', REGEXP_LIKE(s, p) FROM t", D::Postgres, D::MySql,
       "SELECT s REGEXP CAST('a' AS CHAR CHARACTER SET utf8mb4) COLLATE utf8mb4_bin, s REGEXP "
       "'[0-9]', s REGEXP CAST(p AS CHAR CHARACTER SET utf8mb4) COLLATE utf8mb4_bin FROM t"},
      {"SELECT s REGEXP 'a', s REGEXP '[0-9]' FROM t", D::MySql, D::Postgres,
       "SELECT s ~* 'a', s ~ '[0-9]' FROM t"},
  };
  check_all(cases);
  const Refusal refused[] = {
      // MySQL's default collation ignores accents too, which no other engine's LIKE does.
      {"SELECT s LIKE 'a%' FROM t", D::MySql, D::Postgres,
       "Unsupported: LIKE ignoring case and accents is not supported in postgres"},
      {"SELECT s LIKE p FROM t", D::Postgres, D::Sqlite,
       "Unsupported: LIKE with a computed pattern that tells case apart is not supported in "
       "sqlite"},
      {"SELECT s ILIKE '%é' FROM t", D::Postgres, D::Sqlite,
       "Unsupported: ILIKE of letters beyond ASCII is not supported in sqlite"},
      {"SELECT s LIKE 'é%' FROM t", D::Sqlite, D::MySql,
       "Unsupported: LIKE ignoring the case of ASCII letters only is not supported in mysql"},
  };
  check_all(refused);
}

TEST(TextMeanings, PositionsAndLengths) {
  const Case cases[] = {
      // PostgreSQL counts positions before the first character: -2 .. 1 is one character.
      {"SELECT SUBSTR(s, (-2), 4), SUBSTR(s, 0, 2), SUBSTR(s, -2), SUBSTR(s, 0, n) FROM t",
       D::Postgres, D::MySql,
       "SELECT SUBSTRING(s, 1, 1), SUBSTRING(s, 1, 1), SUBSTRING(s, 1), SUBSTRING(s, 1, n - 1) "
       "FROM t"},
      {"SELECT SUBSTR(s, k, 3), SUBSTR(s, k) FROM t", D::Postgres, D::DuckDb,
       "SELECT SUBSTRING(s, CASE WHEN k < 1 THEN 1 ELSE k END, CASE WHEN k < 1 THEN CASE WHEN 3 + "
       "k - 1 < 0 THEN 0 ELSE 3 + k - 1 END ELSE 3 END), SUBSTRING(s, CASE WHEN k < 1 THEN 1 ELSE "
       "k END) FROM t"},
      // MySQL gives '' from 0 and for a negative length; SQLite takes the characters before.
      {"SELECT SUBSTRING(s, 0, 2), SUBSTRING(s, 2, -1) FROM t", D::MySql, D::DuckDb,
       "SELECT SUBSTRING(s, 1, 0), SUBSTRING(s, 1, 0) FROM t"},
      {"SELECT SUBSTR(s, 3, -5), SUBSTR(s, 4, -2) FROM t", D::Sqlite, D::Postgres,
       "SELECT SUBSTRING(s, 1, 2), SUBSTRING(s, 2, 2) FROM t"},
      {"SELECT SUBSTR(s, 0, 2) FROM t", D::Oracle, D::Postgres,
       "SELECT NULLIF(SUBSTRING(s, 1, 2), '') FROM t"},
      {"SELECT SUBSTR(s, 0, 2), SUBSTR(s, -2, 4) FROM t", D::Postgres, D::Postgres,
       "SELECT SUBSTRING(s, 0, 2), SUBSTRING(s, -2, 4) FROM t"},
      // LEFT and RIGHT of a negative length: all but that many (PostgreSQL), or '' (MySQL).
      {"SELECT LEFT(s, -2), RIGHT(s, n) FROM t", D::Postgres, D::MySql,
       "SELECT LEFT(s, CHAR_LENGTH(s) - 2), RIGHT(s, CASE WHEN n < 0 THEN CHAR_LENGTH(s) + n ELSE "
       "n END) FROM t"},
      {"SELECT LEFT(s, -2), RIGHT(s, n) FROM t", D::MySql, D::DuckDb,
       "SELECT LEFT(s, 0), RIGHT(s, CASE WHEN n < 0 THEN 0 ELSE n END) FROM t"},
      // LPAD of a negative length: '' (PostgreSQL) or NULL (MySQL); of an empty fill, the cut.
      {"SELECT LPAD(s, -1, 'x'), RPAD(s, n, 'x'), LPAD(s, 3, '') FROM t", D::Postgres, D::MySql,
       "SELECT LPAD(s, 0, 'x'), RPAD(s, CASE WHEN n < 0 THEN 0 ELSE n END, 'x'), SUBSTRING(s, 1, "
       "3) FROM t"},
      {"SELECT LPAD(s, -1, 'x'), RPAD(s, n, 'x') FROM t", D::MySql, D::Postgres,
       "SELECT NULL, CASE WHEN n < 0 THEN NULL ELSE RPAD(s, n, 'x') END FROM t"},
      // A search from a start below 1: from the first character (T-SQL), or nowhere (MySQL).
      {"SELECT CHARINDEX('a', s, 0), CHARINDEX('a', s, n) FROM t", D::TSql, D::MySql,
       "SELECT LOCATE('a', s, 1), LOCATE('a', s, CASE WHEN n < 1 THEN 1 ELSE n END) FROM t"},
      {"SELECT LOCATE('a', s, 0), LOCATE('a', s, 2) FROM t", D::MySql, D::Postgres,
       "SELECT CASE WHEN s IS NULL THEN NULL ELSE 0 END, CASE WHEN STRPOS(SUBSTRING(s, 2), 'a') > "
       "0 THEN STRPOS(SUBSTRING(s, 2), 'a') + 2 - 1 ELSE 0 END FROM t"},
      // SQLite's REPLACE of '' keeps the text, MySQL's also one without f, even with a NULL to
      // put.
      {"SELECT REPLACE(s, f, r), REPLACE(s, 'a', r), REPLACE(s, f, 'b') FROM t", D::Sqlite,
       D::Postgres,
       "SELECT CASE WHEN LENGTH(f) = 0 THEN s ELSE REPLACE(s, f, r) END, REPLACE(s, 'a', r), "
       "REPLACE(s, f, 'b') FROM t"},
      {"SELECT REPLACE(s, f, r) FROM t", D::DuckDb, D::MySql,
       "SELECT CASE WHEN r IS NULL THEN NULL ELSE REPLACE(s, f, r) END FROM t"},
      {"SELECT REPLACE(s, 'b', r) FROM t", D::MySql, D::Postgres,
       "SELECT CASE WHEN STRPOS(s, 'b') = 0 THEN s ELSE REPLACE(s, 'b', r) END FROM t"},
      {"SELECT REPLACE(s, 'b', r) FROM t", D::Sqlite, D::MySql,
       "SELECT CASE WHEN r IS NULL THEN NULL ELSE REPLACE(s, 'b', r) END FROM t"},
      // MySQL's REPLACE of arguments all written out reads a NULL replacement first.
      {"SELECT REPLACE('abc', 'z', NULL), REPLACE('abc', '', NULL) FROM t", D::MySql, D::Postgres,
       "SELECT REPLACE('abc', 'z', NULL), CASE WHEN LENGTH('') = 0 THEN 'abc' ELSE REPLACE('abc', "
       "'', NULL) END FROM t"},
      // Whether every argument is written out is judged at every depth: inside a typed call,
      // and in a CASE's branches as well as its operand.
      {"SELECT REPLACE('abc', 'z', FLOOR(NULL)), REPLACE('abc', 'z', CASE 1 WHEN a THEN r END) "
       "FROM t",
       D::MySql, D::Postgres,
       "SELECT REPLACE('abc', 'z', FLOOR(NULL)), CASE WHEN STRPOS('abc', 'z') = 0 THEN 'abc' ELSE "
       "REPLACE('abc', 'z', CASE 1 WHEN a THEN r END) END FROM t"},
      // SQLite counts positions before the first character from a start before the text;
      // DuckDB does so only for constants, and MySQL gives ''.
      {"SELECT SUBSTR(s, -3, 2), SUBSTR('abc', -3, 2) FROM t", D::Sqlite, D::DuckDb,
       "SELECT CASE WHEN LENGTH(s) < 3 THEN SUBSTRING(s, 1, CASE WHEN LENGTH(s) - 1 < 0 THEN 0 "
       "ELSE "
       "LENGTH(s) - 1 END) ELSE SUBSTRING(s, -3, 2) END, SUBSTRING('abc', -3, 2) FROM t"},
      {"SELECT SUBSTR(s, -2, 3) FROM t", D::Sqlite, D::MySql,
       "SELECT CASE WHEN CHAR_LENGTH(s) < 2 THEN SUBSTRING(s, 1, CASE WHEN CHAR_LENGTH(s) + 1 < 0 "
       "THEN 0 ELSE CHAR_LENGTH(s) + 1 END) ELSE SUBSTRING(s, -2, 3) END FROM t"},
      // A computed start: a CASE on its sign gives the reader's start, at least 1 (past the end
      // for '', NULL for Oracle's NULL), and the length less the positions before the text.
      {"SELECT SUBSTR(s, k, 2), SUBSTR(s, STRPOS(s, 'a') + 1) FROM t", D::BigQuery, D::MySql,
       "SELECT SUBSTRING(s, CASE WHEN k = 0 OR CHAR_LENGTH(s) + k < 0 THEN 1 WHEN k < 0 THEN "
       "CHAR_LENGTH(s) + k + 1 ELSE k END, 2), SUBSTRING(s, LOCATE('a', s) + 1) FROM t"},
      {"SELECT SUBSTRING(s, k) FROM t", D::MySql, D::Postgres,
       "SELECT SUBSTRING(s, CASE WHEN k = 0 OR LENGTH(s) + k < 0 THEN LENGTH(s) + 1 WHEN k < 0 "
       "THEN LENGTH(s) + k + 1 ELSE k END) FROM t"},
      {"SELECT SUBSTR(s, k) FROM t", D::Oracle, D::DuckDb,
       "SELECT NULLIF(SUBSTRING(s, CASE WHEN k = 0 THEN 1 WHEN LENGTH(s) + k < 0 THEN NULL WHEN k "
       "< 0 THEN LENGTH(s) + k + 1 ELSE k END), '') FROM t"},
      {"SELECT SUBSTR(s, k, LENGTH(s)) FROM t", D::Sqlite, D::DuckDb,
       "SELECT SUBSTRING(s, CASE WHEN k = 0 THEN 1 WHEN LENGTH(s) + k < 0 THEN 1 WHEN k < 0 THEN "
       "LENGTH(s) + k + 1 ELSE k END, CASE WHEN k = 0 THEN CASE WHEN LENGTH(s) - 1 < 0 THEN 0 ELSE "
       "LENGTH(s) - 1 END WHEN LENGTH(s) + k < 0 THEN CASE WHEN LENGTH(s) + k + LENGTH(s) < 0 THEN "
       "0 ELSE LENGTH(s) + k + LENGTH(s) END WHEN k < 0 THEN LENGTH(s) ELSE LENGTH(s) END) FROM t"},
      {"SELECT SUBSTRING(s, k, 2) FROM t", D::MySql, D::MySql, "SELECT SUBSTRING(s, k, 2) FROM t"},
      // MySQL takes nothing for a negative length, where SQLite takes the characters before.
      {"SELECT SUBSTRING(s, LENGTH(s) + 1, n) FROM t", D::MySql, D::Sqlite,
       "SELECT SUBSTR(s, LENGTH(CAST(s AS BLOB)) + 1, CASE WHEN n < 0 THEN 0 ELSE n END) FROM t"},
      // A computed length from a start of 1 or more: nothing for MySQL where it is negative, the
      // characters before the start for SQLite (as a start and a count of 0 or more); from the
      // first position every reading there is takes nothing, PostgreSQL's excepted.
      {"SELECT SUBSTR(s, 2, n), SUBSTR(s, 1, n) FROM t", D::MySql, D::Sqlite,
       "SELECT SUBSTR(s, 2, CASE WHEN n < 0 THEN 0 ELSE n END), SUBSTR(s, 1, n) FROM t"},
      {"SELECT SUBSTR(s, 2, n), SUBSTR(s, 1, n), SUBSTR(s, 0, n) FROM t", D::Sqlite, D::Postgres,
       "SELECT SUBSTRING(s, CASE WHEN n < -1 THEN 1 WHEN n < 0 THEN 2 + n ELSE 2 END, CASE WHEN n "
       "< -1 THEN 1 WHEN n < 0 THEN 0 - n ELSE n END), SUBSTRING(s, 1, CASE WHEN n < 0 THEN 0 ELSE "
       "n END), SUBSTRING(s, 1, CASE WHEN n - 1 < 0 THEN 0 ELSE n - 1 END) FROM t"},
      {"SELECT SUBSTR(s, 3, a - b), SUBSTR(s, INSTR(s, 'x') + 1, -2) FROM t", D::Sqlite, D::DuckDb,
       "SELECT SUBSTRING(s, CASE WHEN a - b < -2 THEN 1 WHEN a - b < 0 THEN 3 + (a - b) ELSE 3 "
       "END, CASE WHEN a - b < -2 THEN 2 WHEN a - b < 0 THEN 0 - (a - b) ELSE a - b END), "
       "SUBSTRING(s, CASE WHEN STRPOS(s, 'x') + 1 < 3 THEN 1 ELSE STRPOS(s, 'x') + 1 - 2 END, CASE "
       "WHEN STRPOS(s, 'x') + 1 < 3 THEN STRPOS(s, 'x') + 1 - 1 ELSE 2 END) FROM t"},
      // MySQL's '' from 0 or from before a shorter text is NULL for a NULL length.
      {"SELECT SUBSTRING(s, 0, n), SUBSTRING(s, -2, n) FROM t", D::MySql, D::Postgres,
       "SELECT SUBSTRING(s, 1, CASE WHEN n IS NULL THEN NULL ELSE 0 END), CASE WHEN LENGTH(s) < 2 "
       "THEN CASE WHEN n IS NULL THEN NULL ELSE '' END ELSE SUBSTRING(s, LENGTH(s) - 1, CASE WHEN "
       "n < 0 THEN 0 ELSE n END) END FROM t"},
      // DuckDB takes the characters before the start where the text reaches it.
      {"SELECT SUBSTR('abc', 4, -2), SUBSTR(s, 1, n), SUBSTR(s, 4, LENGTH(s)) FROM t", D::DuckDb,
       D::Sqlite, "SELECT SUBSTR('abc', 2, 2), SUBSTR(s, 1, n), SUBSTR(s, 4, LENGTH(s)) FROM t"},
      {"SELECT SUBSTRING(s, 2, LENGTH(s) - 2) FROM t", D::DuckDb, D::MySql,
       "SELECT SUBSTRING(s, CASE WHEN CHAR_LENGTH(s) - 2 < -1 THEN 1 WHEN CHAR_LENGTH(s) - 2 < 0 "
       "THEN 2 + (CHAR_LENGTH(s) - 2) ELSE 2 END, CASE WHEN CHAR_LENGTH(s) - 2 < -1 THEN 1 WHEN "
       "CHAR_LENGTH(s) - 2 < 0 THEN 0 - (CHAR_LENGTH(s) - 2) ELSE CHAR_LENGTH(s) - 2 END) FROM t"},
      {"SELECT SUBSTR(s, 4, -2), SUBSTR(s, 2, n) FROM t", D::DuckDb, D::DuckDb,
       "SELECT SUBSTRING(s, 4, -2), SUBSTRING(s, 2, n) FROM t"},
      // Snowflake reads a start of 0 as 1 and a negative one from the end.
      {"SELECT SUBSTRING(s, 0, 2), SUBSTRING('hello', -3), SUBSTRING(s, 2, -1) FROM t",
       D::Snowflake, D::Postgres,
       "SELECT SUBSTRING(s, 1, 2), SUBSTRING('hello', LENGTH('hello') - 2), SUBSTRING(s, 1, 0) "
       "FROM t"},
      // Oracle gives NULL for a length below 1, from any start; the call then takes 1 or more.
      {"SELECT SUBSTR(s, 2, -1), SUBSTR(s, 0, 0), SUBSTR(s, 2, n), SUBSTR(s, -2, n - 1) FROM t",
       D::Oracle, D::Sqlite,
       "SELECT NULL, NULL, NULLIF(CASE WHEN n < 1 THEN NULL ELSE SUBSTR(s, 2, n) END, ''), "
       "NULLIF(CASE WHEN n - 1 < 1 THEN NULL ELSE CASE WHEN LENGTH(s) < 2 THEN NULL ELSE SUBSTR(s, "
       "-2, n - 1) END END, '') FROM t"},
      {"SELECT SUBSTR(s, 2, n), SUBSTR(s, 1, LENGTH(s) + 1) FROM t", D::Oracle, D::Oracle,
       "SELECT SUBSTR(s, 2, n), SUBSTR(s, 1, LENGTH(s) + 1) FROM t"},
      // BigQuery gives a value only for a length of 0 or more, which every writer reads alike;
      // written for it, a negative length takes nothing.
      {"SELECT SUBSTR(s, 2, n), SUBSTR(s, 0, n), SUBSTR(s, 2, 0) FROM t", D::BigQuery, D::DuckDb,
       "SELECT SUBSTRING(s, 2, n), SUBSTRING(s, 1, n), SUBSTRING(s, 2, 0) FROM t"},
      {"SELECT SUBSTR(s, 2, -1), SUBSTR(s, 1, n) FROM t", D::MySql, D::BigQuery,
       "SELECT SUBSTRING(s, 1, 0), SUBSTRING(s, 1, CASE WHEN n < 0 THEN 0 ELSE n END) FROM t"},
  };
  check_all(cases);
  const Refusal refused[] = {
      {"SELECT LPAD(s, 3, '') FROM t", D::MySql, D::Postgres,
       "Unsupported: LPAD or RPAD with an empty fill is not supported in postgres"},
      {"SELECT LPAD(s, 3, f) FROM t", D::Postgres, D::MySql,
       "Unsupported: LPAD or RPAD with a computed fill is not supported in mysql"},
      {"SELECT INSTR(s, 'a', -1) FROM t", D::Oracle, D::DuckDb,
       "Unsupported: a search backwards from the end is not supported in duckdb"},
      {"SELECT SUBSTRING(s, -3) FROM t", D::Snowflake, D::DuckDb,
       "Unsupported: SUBSTRING from the end of a text that may be shorter is not supported in "
       "duckdb"},
      {"SELECT SUBSTRING(s, -3, 2) FROM t", D::DuckDb, D::Sqlite,
       "Unsupported: SUBSTRING from the end of a text that may be shorter is not supported in "
       "sqlite"},
      {"SELECT SUBSTRING(s, k) FROM t", D::Snowflake, D::Postgres,
       "Unsupported: SUBSTRING from a computed start that may count from the end is not "
       "supported in postgres"},
      {"SELECT SUBSTRING(s, k, 2) FROM t", D::DuckDb, D::Sqlite,
       "Unsupported: SUBSTRING from a computed start that may count from the end is not "
       "supported in sqlite"},
      // What DuckDB takes before a start past the end of the text is not known.
      {"SELECT SUBSTRING(s, 4, -2) FROM t", D::DuckDb, D::Sqlite,
       "Unsupported: SUBSTRING with a negative length past the end of a text is not supported in "
       "sqlite"},
      {"SELECT SUBSTRING(s, 3, n) FROM t", D::DuckDb, D::Postgres,
       "Unsupported: SUBSTRING with a negative length past the end of a text is not supported in "
       "postgres"},
      // SQLite's characters before a start that may be below 1, or counted from the end.
      {"SELECT SUBSTR(s, -2, n) FROM t", D::Sqlite, D::MySql,
       "Unsupported: SUBSTRING with a negative length from a computed or negative start is not "
       "supported in mysql"},
      {"SELECT SUBSTR(s, k, n) FROM t", D::Sqlite, D::DuckDb,
       "Unsupported: SUBSTRING with a negative length from a computed or negative start is not "
       "supported in duckdb"},
      // BigQuery raises an error for a negative length: no writer's value is its answer.
      {"SELECT SUBSTR(s, 2, -1) FROM t", D::BigQuery, D::Postgres,
       "Unsupported: a negative SUBSTRING length, which the source rejects, is not supported in "
       "postgres"},
      {"SELECT SUBSTR(s, 2, FLOOR(RAND() * 3)) FROM t", D::Oracle, D::DuckDb,
       "Unsupported: SUBSTRING with a start or length drawn at random is not supported in duckdb"},
      // The forms read the start and the length more than once: a draw would differ each time.
      {"SELECT SUBSTRING(s, 2, FLOOR(RAND() * 5) - 2) FROM t", D::MySql, D::Sqlite,
       "Unsupported: SUBSTRING with a start or length drawn at random is not supported in sqlite"},
      {"SELECT SUBSTRING(s, FLOOR(RAND() * 5) - 2, 2) FROM t", D::MySql, D::Postgres,
       "Unsupported: SUBSTRING with a start or length drawn at random is not supported in "
       "postgres"},
  };
  check_all(refused);
}

TEST(TextMeanings, BytesAndRegularExpressionFlags) {
  const Case cases[] = {
      // An escape in a bytes literal is one byte, a character written out its UTF-8 bytes.
      {"SELECT b'\\xff', b'é', b'a\\x41'", D::BigQuery, D::BigQuery,
       "SELECT b'\\xff', b'\\xc3\\xa9', b'aA'"},
      {"SELECT b'\\xff', b'é'", D::BigQuery, D::DuckDb, "SELECT UNHEX('FF'), UNHEX('C3A9')"},
      {"SELECT b'\\xff\\''", D::BigQuery, D::Postgres, "SELECT CAST('\\xFF27' AS BYTEA)"},
      // BigQuery's casts between STRING and BYTES read UTF-8; PostgreSQL's and DuckDB's a
      // notation of the bytes.
      {"SELECT CAST(s AS BYTES), CAST(b'a' AS STRING), CAST(n AS STRING) FROM t", D::BigQuery,
       D::Postgres,
       "SELECT CAST(CONVERT_TO(s, 'UTF8') AS BYTEA), CAST(CONVERT_FROM(CAST('\\x61' AS BYTEA), "
       "'UTF8') AS TEXT), CAST(n AS TEXT) FROM t"},
      {"SELECT CAST(CAST(s AS BYTES) AS STRING) FROM t", D::BigQuery, D::DuckDb,
       "SELECT CAST(DECODE(CAST(ENCODE(s) AS BLOB)) AS TEXT) FROM t"},
      {"SELECT CAST(s AS BYTES) FROM t", D::BigQuery, D::Sqlite, "SELECT CAST(s AS BLOB) FROM t"},
      // MySQL's match takes its flags inside the pattern (MariaDB has no REGEXP_LIKE); flags
      // without i or c get the reader's case rule.
      {"SELECT REGEXP_LIKE(s, 'b', 'i'), REGEXP_LIKE(s, 'b', 'm'), s ~* p FROM t", D::Postgres,
       D::MySql,
       "SELECT s REGEXP CONCAT('(?i)', 'b'), s REGEXP CONCAT('(?m-i)', 'b'), s REGEXP "
       "CONCAT('(?i)', p) FROM t"},
      {"SELECT REGEXP_LIKE(s, 'b', 'm') FROM t", D::MySql, D::Postgres,
       "SELECT REGEXP_LIKE(s, 'b', 'mi') FROM t"},
  };
  check_all(cases);
  const Refusal refused[] = {
      {"SELECT REGEXP_LIKE(s, 'b', f) FROM t", D::Postgres, D::MySql,
       "Unsupported: a regular expression match with computed flags is not supported in mysql"},
  };
  check_all(refused);
}

}  // namespace text_meanings_test
}  // namespace tessoran::rewrites_test
