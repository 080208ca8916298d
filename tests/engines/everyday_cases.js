'use strict';
// Everyday queries as analysts write them in twelve dialects, over one small fixture, with the rows
// each must return (worked out by hand from the fixture below; the reasoning of the tricky ones is
// beside them). `unordered` compares the rows as a multiset where the query leaves their order open;
// the pairs that do not pass yet are in everyday_known.js.

// emp: salaries sum to 400.75; bonus is 10, NULL, 5, NULL, 7; names in mixed case.
// orders: amount per employee 1: 30 + 7 = 37, 2: 15 + 8 = 23, 3: NULL, 4: 12; per month
// January 37, February 15, March 20; qty sums to 17.
const FIXTURE = [
  'CREATE TABLE emp (id INTEGER, name VARCHAR(20), dept VARCHAR(10), salary DECIMAL(10, 2), ' +
    'bonus INTEGER, hired DATE, mgr INTEGER)',
  "INSERT INTO emp VALUES (1, 'Alice', 'eng', 100.50, 10, '2020-01-15', NULL), " +
    "(2, 'bob', 'eng', 80.00, NULL, '2021-03-01', 1), (3, 'CAROL', 'ops', 90.25, 5, '2019-07-31', 1), " +
    "(4, 'dave', 'ops', 60.00, NULL, '2022-12-25', 3), (5, 'Eve', NULL, 70.00, 7, '2023-02-28', NULL)",
  'CREATE TABLE orders (id INTEGER, emp_id INTEGER, amount INTEGER, qty INTEGER, order_day DATE, ' +
    'status VARCHAR(10))',
  "INSERT INTO orders VALUES (1, 1, 30, 3, '2024-01-05', 'open'), (2, 1, 7, 2, '2024-01-20', 'closed'), " +
    "(3, 2, 15, 4, '2024-02-10', 'open'), (4, 3, NULL, 1, '2024-02-29', 'Closed'), " +
    "(5, 4, 12, 5, '2024-03-15', NULL), (6, 2, 8, 2, '2024-03-31', 'open')",
];

// Shared answers.
const BONUS_OR_ZERO = [[1, 10], [2, 0], [3, 5], [4, 0], [5, 7]];
const SOME_NONE = [[1, 'some'], [2, 'none'], [3, 'some'], [4, 'none'], [5, 'some']];
// amount / qty over the rows with an amount: 30/3, 7/2, 15/4, 12/5, 8/2.
const REAL_QUOTIENTS = [[1, 10], [2, 3.5], [3, 3.75], [5, 2.4], [6, 4]];
const INTEGER_QUOTIENTS = [[1, 10], [2, 3], [3, 3], [5, 2], [6, 4]];
// 2022-12-25 to 2024-03-01: 365 days to 2023-12-25, then 6 + 31 + 29 + 1 = 67 (2024 is a leap year);
// 2023-02-28 to 2024-03-01: 365 to 2024-02-28, then 2 (the 29th and the 1st).
const DAYS_TO_MARCH = [[4, 432], [5, 367]];
// Month boundaries from hired to 2024-03-15: 4 * 12 + 2 for 2020-01, 12 + 3 for 2022-12.
const MONTHS_TO_MARCH = [[1, 50], [4, 15]];
const NAMES_BY_DEPT = (sep) => [['eng', `Alice${sep}bob`], ['ops', `CAROL${sep}dave`]];
// bonus ascending with NULLs last (ties of NULL broken by id), and with NULLs first.
const BONUS_NULLS_LAST = [[3, 5], [5, 7], [1, 10], [2, null], [4, null]];
const BONUS_NULLS_FIRST = [[2, null], [4, null], [3, 5], [5, 7], [1, 10]];

module.exports = { FIXTURE, CASES: {
  snowflake: [
    { sql: "SELECT id, IFF(bonus IS NULL, 'none', 'some') FROM emp ORDER BY id", rows: SOME_NONE },
    { sql: 'SELECT id, NVL2(bonus, bonus * 2, 0) FROM emp ORDER BY id',
      rows: [[1, 20], [2, 0], [3, 10], [4, 0], [5, 14]] },
    { sql: 'SELECT id, ZEROIFNULL(bonus) + 1 FROM emp ORDER BY id',
      rows: [[1, 11], [2, 1], [3, 6], [4, 1], [5, 8]] },
    // Highest salary per department; the NULL department is a partition of its own.
    { sql: 'SELECT id, dept, salary FROM emp ' +
        'QUALIFY ROW_NUMBER() OVER (PARTITION BY dept ORDER BY salary DESC) = 1 ORDER BY id',
      rows: [[1, 'eng', 100.5], [3, 'ops', 90.25], [5, null, 70]] },
    // Totals 37, 23, NULL, 12: the two highest with NULL ranked last.
    { sql: 'SELECT emp_id, SUM(amount) AS total FROM orders GROUP BY emp_id ' +
        'QUALIFY RANK() OVER (ORDER BY SUM(amount) DESC NULLS LAST) <= 2 ORDER BY emp_id',
      rows: [[1, 37], [2, 23]] },
    // An alias used later in the SELECT that defines it.
    { sql: 'SELECT id, salary + 10 AS raised, raised * 2 AS doubled FROM emp WHERE id <= 2 ORDER BY id',
      rows: [[1, 110.5, 221], [2, 90, 180]] },
    // Real division, and 0 where the divisor is 0 (qty - 2 is 1, 0, 2, -1, 3, 0).
    { sql: 'SELECT id, DIV0(amount, qty - 2) FROM orders ORDER BY id',
      rows: [[1, 30], [2, 0], [3, 7.5], [4, null], [5, 4], [6, 0]] },
    { sql: "SELECT id, DATEDIFF(month, hired, '2024-03-15'::DATE) FROM emp WHERE id IN (1, 4) ORDER BY id",
      rows: MONTHS_TO_MARCH },
    { sql: "SELECT id, INITCAP(name), LPAD(TO_VARCHAR(id), 3, '0') FROM emp WHERE id <= 3 ORDER BY id",
      rows: [[1, 'Alice', '001'], [2, 'Bob', '002'], [3, 'Carol', '003']] },
    { sql: "SELECT dept, LISTAGG(name, ',') WITHIN GROUP (ORDER BY id) FROM emp " +
        'WHERE dept IS NOT NULL GROUP BY dept ORDER BY dept', rows: NAMES_BY_DEPT(',') },
    { sql: "SELECT DATE_TRUNC('month', order_day)::DATE AS m, SUM(amount) FROM orders GROUP BY m ORDER BY m",
      rows: [['2024-01-01', 37], ['2024-02-01', 15], ['2024-03-01', 20]] },
    // Ascending order puts NULLs last by default.
    { sql: 'SELECT id, bonus FROM emp ORDER BY bonus, id', rows: BONUS_NULLS_LAST },
    // An alias named in WHERE: only 'CAROL' starts with C once upper-cased.
    { sql: "SELECT id, UPPER(name) AS u FROM emp WHERE u LIKE 'C%' ORDER BY id", rows: [[3, 'CAROL']] },
  ],
  bigquery: [
    // qty - 2 is 0 for orders 2 and 6: NULL there.
    { sql: 'SELECT id, SAFE_DIVIDE(amount, qty - 2) FROM orders ORDER BY id',
      rows: [[1, 30], [2, null], [3, 7.5], [4, null], [5, 4], [6, null]] },
    { sql: 'SELECT id, IF(bonus IS NULL, 0, bonus) FROM emp ORDER BY id', rows: BONUS_OR_ZERO },
    { sql: 'SELECT id, amount / qty FROM orders WHERE amount IS NOT NULL ORDER BY id', rows: REAL_QUOTIENTS },
    { sql: "SELECT id, DATE_DIFF(DATE '2024-03-01', hired, DAY) FROM emp WHERE id IN (4, 5) ORDER BY id",
      rows: DAYS_TO_MARCH },
    { sql: "SELECT FORMAT_DATE('%Y-%m', order_day) AS m, COUNT(*) FROM orders GROUP BY m ORDER BY m",
      rows: [['2024-01', 2], ['2024-02', 2], ['2024-03', 2]] },
    { sql: "SELECT dept, STRING_AGG(name, '|' ORDER BY id) FROM emp WHERE dept IS NOT NULL " +
        'GROUP BY dept ORDER BY dept', rows: NAMES_BY_DEPT('|') },
    { sql: "SELECT id, COALESCE(CAST(bonus AS STRING), 'n/a') FROM emp ORDER BY id",
      rows: [[1, '10'], [2, 'n/a'], [3, '5'], [4, 'n/a'], [5, '7']] },
    { sql: 'SELECT COUNTIF(amount > 10), LOGICAL_AND(qty > 1) FROM orders', rows: [[3, false]] },
    { sql: 'SELECT id, EXTRACT(YEAR FROM hired), LAST_DAY(hired, MONTH) FROM emp WHERE id IN (3, 5) ORDER BY id',
      rows: [[3, 2019, '2019-07-31'], [5, 2023, '2023-02-28']] },
    { sql: 'SELECT * EXCEPT (salary, bonus, hired, mgr) FROM emp WHERE id = 1', rows: [[1, 'Alice', 'eng']] },
    // Each employee's latest order.
    { sql: 'SELECT emp_id, order_day FROM orders WHERE TRUE ' +
        'QUALIFY ROW_NUMBER() OVER (PARTITION BY emp_id ORDER BY order_day DESC) = 1 ORDER BY emp_id',
      rows: [[1, '2024-01-20'], [2, '2024-03-31'], [3, '2024-02-29'], [4, '2024-03-15']] },
    { sql: "SELECT id, UPPER(name) FROM emp WHERE LOWER(name) LIKE 'c%' OR STARTS_WITH(name, 'A') ORDER BY id",
      rows: [[1, 'ALICE'], [3, 'CAROL']] },
  ],
  tsql: [
    { sql: 'SELECT TOP 2 id, salary FROM emp ORDER BY salary DESC', rows: [[1, 100.5], [3, 90.25]] },
    // qty sorted: 1 (order 4), 2 (orders 2 and 6), 3, ...: the second place is tied.
    { sql: 'SELECT TOP 2 WITH TIES id, qty FROM orders ORDER BY qty', rows: [[4, 1], [2, 2], [6, 2]],
      unordered: true },
    { sql: 'SELECT id, ISNULL(bonus, 0) + 1 FROM emp ORDER BY id', rows: [[1, 11], [2, 1], [3, 6], [4, 1], [5, 8]] },
    { sql: "SELECT id, DATEDIFF(MONTH, hired, '2024-03-15') FROM emp WHERE id IN (1, 4) ORDER BY id",
      rows: MONTHS_TO_MARCH },
    { sql: 'SELECT id, DATEPART(year, hired), MONTH(hired) FROM emp WHERE id <= 2 ORDER BY id',
      rows: [[1, 2020, 1], [2, 2021, 3]] },
    // CONCAT takes a NULL part as empty text.
    { sql: "SELECT id, CONCAT(name, '-', dept) FROM emp ORDER BY id",
      rows: [[1, 'Alice-eng'], [2, 'bob-eng'], [3, 'CAROL-ops'], [4, 'dave-ops'], [5, 'Eve-']] },
    // A character class: departments starting with e or f.
    { sql: "SELECT id FROM emp WHERE dept LIKE '[e-f]%' ORDER BY id", rows: [[1], [2]] },
    // A NULL amount makes the condition unknown: the ELSE branch.
    { sql: "SELECT id, IIF(amount > 10, 'big', 'small') FROM orders ORDER BY id",
      rows: [[1, 'big'], [2, 'small'], [3, 'big'], [4, 'small'], [5, 'big'], [6, 'small']] },
    { sql: "SELECT id, LEN(name), LEFT(name, 2), CHARINDEX('e', name) FROM emp WHERE id <= 2 ORDER BY id",
      rows: [[1, 5, 'Al', 5], [2, 3, 'bo', 0]] },
    { sql: 'SELECT id, amount / qty FROM orders WHERE amount IS NOT NULL ORDER BY id', rows: INTEGER_QUOTIENTS },
    { sql: 'SELECT dept, COUNT(*) FROM emp GROUP BY dept HAVING COUNT(*) > 1 ORDER BY dept',
      rows: [['eng', 2], ['ops', 2]] },
    { sql: "SELECT o.id, e.name FROM orders AS o JOIN emp AS e ON e.id = o.emp_id WHERE o.order_day >= '2024-03-01' " +
        'ORDER BY o.id', rows: [[5, 'dave'], [6, 'bob']] },
  ],
  oracle: [
    { sql: 'SELECT id, NVL(bonus, 0) FROM emp ORDER BY id', rows: BONUS_OR_ZERO },
    { sql: "SELECT id, DECODE(dept, 'eng', 'E', 'ops', 'O', 'X') FROM emp ORDER BY id",
      rows: [[1, 'E'], [2, 'E'], [3, 'O'], [4, 'O'], [5, 'X']] },
    { sql: "SELECT id, NVL2(bonus, 'y', 'n') FROM emp ORDER BY id",
      rows: [[1, 'y'], [2, 'n'], [3, 'y'], [4, 'n'], [5, 'y']] },
    { sql: 'SELECT id FROM (SELECT id FROM emp ORDER BY salary DESC) WHERE ROWNUM <= 2', rows: [[1], [3]],
      unordered: true },
    { sql: "SELECT id, TO_CHAR(hired, 'YYYY-MM') FROM emp WHERE id <= 2 ORDER BY id",
      rows: [[1, '2020-01'], [2, '2021-03']] },
    { sql: 'SELECT id, TRUNC(salary), MOD(id, 2) FROM emp ORDER BY id',
      rows: [[1, 100, 1], [2, 80, 0], [3, 90, 1], [4, 60, 0], [5, 70, 1]] },
    { sql: "SELECT dept, LISTAGG(name, ',') WITHIN GROUP (ORDER BY id) FROM emp WHERE dept IS NOT NULL " +
        'GROUP BY dept ORDER BY dept', rows: NAMES_BY_DEPT(',') },
    { sql: 'SELECT id, INITCAP(name) FROM emp ORDER BY id',
      rows: [[1, 'Alice'], [2, 'Bob'], [3, 'Carol'], [4, 'Dave'], [5, 'Eve']] },
    // INSTR is case-sensitive; 'dave' has no 'o'.
    { sql: "SELECT id, SUBSTR(name, 2, 2), INSTR(name, 'o') FROM emp WHERE id IN (2, 4) ORDER BY id",
      rows: [[2, 'ob', 2], [4, 'av', 0]] },
    { sql: 'SELECT LEVEL FROM dual CONNECT BY LEVEL <= 3', rows: [[1], [2], [3]], unordered: true },
    { sql: 'SELECT id, amount / qty FROM orders WHERE amount IS NOT NULL ORDER BY id', rows: REAL_QUOTIENTS },
    // Descending order puts NULLs first by default: employee 3's total is NULL.
    { sql: 'SELECT emp_id, SUM(amount) AS total FROM orders GROUP BY emp_id ORDER BY total DESC',
      rows: [[3, null], [1, 37], [2, 23], [4, 12]] },
  ],
  mysql: [
    { sql: 'SELECT id, IFNULL(bonus, 0) FROM emp ORDER BY id', rows: BONUS_OR_ZERO },
    { sql: "SELECT id, IF(amount > 10, 'big', 'small') FROM orders ORDER BY id",
      rows: [[1, 'big'], [2, 'small'], [3, 'big'], [4, 'small'], [5, 'big'], [6, 'small']] },
    { sql: "SELECT DATE_FORMAT(order_day, '%Y-%m') AS m, SUM(amount) FROM orders GROUP BY m ORDER BY m",
      rows: [['2024-01', 37], ['2024-02', 15], ['2024-03', 20]] },
    // CONCAT is NULL when any part is.
    { sql: "SELECT id, CONCAT(name, '-', dept) FROM emp ORDER BY id",
      rows: [[1, 'Alice-eng'], [2, 'bob-eng'], [3, 'CAROL-ops'], [4, 'dave-ops'], [5, null]] },
    { sql: "SELECT id, DATEDIFF('2024-03-01', hired) FROM emp WHERE id IN (4, 5) ORDER BY id", rows: DAYS_TO_MARCH },
    { sql: "SELECT dept, GROUP_CONCAT(name ORDER BY id SEPARATOR '/') FROM emp WHERE dept IS NOT NULL " +
        'GROUP BY dept ORDER BY dept', rows: NAMES_BY_DEPT('/') },
    { sql: 'SELECT id, amount DIV qty, amount / qty FROM orders WHERE amount IS NOT NULL ORDER BY id',
      rows: [[1, 10, 10], [2, 3, 3.5], [3, 3, 3.75], [5, 2, 2.4], [6, 4, 4]] },
    { sql: 'SELECT id, YEAR(hired), MONTH(hired) FROM emp WHERE id <= 2 ORDER BY id',
      rows: [[1, 2020, 1], [2, 2021, 3]] },
    { sql: "SELECT id, MID(name, 2, 2), SUBSTRING_INDEX(CONCAT(name, '@x.org'), '@', 1) FROM emp " +
        'WHERE id <= 2 ORDER BY id', rows: [[1, 'li', 'Alice'], [2, 'ob', 'bob']] },
    // Ascending order puts NULLs first.
    { sql: 'SELECT id, bonus FROM emp ORDER BY bonus, id', rows: BONUS_NULLS_FIRST },
    { sql: 'SELECT id FROM emp ORDER BY id LIMIT 2, 2', rows: [[3], [4]] },
    // Departments eng (180.50), ops (150.25), NULL (70.00), then the grand total.
    { sql: 'SELECT dept, COUNT(*), SUM(salary) FROM emp GROUP BY dept WITH ROLLUP',
      rows: [['eng', 2, 180.5], ['ops', 2, 150.25], [null, 1, 70], [null, 5, 400.75]], unordered: true },
  ],
  postgres: [
    { sql: "SELECT id FROM emp WHERE name ILIKE '%a%' ORDER BY id", rows: [[1], [3], [4]] },
    { sql: 'SELECT dept, COUNT(*) FILTER (WHERE bonus IS NOT NULL) FROM emp WHERE dept IS NOT NULL ' +
        'GROUP BY dept ORDER BY dept', rows: [['eng', 1], ['ops', 1]] },
    // Each employee's latest order.
    { sql: 'SELECT DISTINCT ON (emp_id) emp_id, id FROM orders ORDER BY emp_id, order_day DESC',
      rows: [[1, 2], [2, 6], [3, 4], [4, 5]] },
    // Integer division: 37 / 2 and 23 / 2.
    { sql: 'SELECT emp_id, SUM(amount) / COUNT(*) FROM orders GROUP BY emp_id ORDER BY emp_id',
      rows: [[1, 18], [2, 11], [3, null], [4, 12]] },
    // 2024-01-05 is a Friday, 2024-01-20 a Saturday (Sunday is 0).
    { sql: 'SELECT id, EXTRACT(DOW FROM order_day) FROM orders WHERE id <= 2 ORDER BY id', rows: [[1, 5], [2, 6]] },
    { sql: "SELECT string_agg(name, ', ' ORDER BY id) FROM emp WHERE dept = 'eng'", rows: [['Alice, bob']] },
    { sql: "SELECT id, date_trunc('month', order_day)::date FROM orders WHERE id IN (1, 4) ORDER BY id",
      rows: [[1, '2024-01-01'], [4, '2024-02-01']] },
    // 7 > 7 is false; NULL amounts are skipped.
    { sql: 'SELECT bool_and(amount > 7), bool_or(amount > 20) FROM orders', rows: [[false, true]] },
    { sql: "SELECT id, (order_day - INTERVAL '1 month')::date FROM orders WHERE id = 4", rows: [[4, '2024-01-29']] },
    { sql: 'SELECT e.name, x.total FROM emp AS e LEFT JOIN LATERAL (SELECT SUM(amount) AS total FROM orders AS o ' +
        'WHERE o.emp_id = e.id) AS x ON TRUE ORDER BY e.id',
      rows: [['Alice', 37], ['bob', 23], ['CAROL', null], ['dave', 12], ['Eve', null]] },
    { sql: 'SELECT dept, COUNT(*) FROM emp GROUP BY ROLLUP (dept)',
      rows: [['eng', 2], ['ops', 2], [null, 1], [null, 5]], unordered: true },
    { sql: 'SELECT id, COALESCE(bonus, 0) * 2 FROM emp ORDER BY id',
      rows: [[1, 20], [2, 0], [3, 10], [4, 0], [5, 14]] },
  ],
  duckdb: [
    { sql: 'SELECT id, amount // qty FROM orders WHERE amount IS NOT NULL ORDER BY id', rows: INTEGER_QUOTIENTS },
    // Real division: 37 / 2 and 23 / 2.
    { sql: 'SELECT emp_id, SUM(amount) / COUNT(*) FROM orders GROUP BY emp_id ORDER BY emp_id',
      rows: [[1, 18.5], [2, 11.5], [3, null], [4, 12]] },
    { sql: 'SELECT dept, COUNT(*) AS n FROM emp WHERE dept IS NOT NULL GROUP BY ALL ORDER BY dept',
      rows: [['eng', 2], ['ops', 2]] },
    { sql: 'SELECT * EXCLUDE (salary, bonus, hired, mgr) FROM emp WHERE id = 2', rows: [[2, 'bob', 'eng']] },
    { sql: 'SELECT id, dept, salary FROM emp ' +
        'QUALIFY ROW_NUMBER() OVER (PARTITION BY dept ORDER BY salary) = 1 ORDER BY id',
      rows: [[2, 'eng', 80], [4, 'ops', 60], [5, null, 70]] },
    { sql: 'SELECT id, COALESCE(bonus, 0) AS b, b + id AS s FROM emp ORDER BY id',
      rows: [[1, 10, 11], [2, 0, 2], [3, 5, 8], [4, 0, 4], [5, 7, 12]] },
    { sql: "SELECT id FROM emp WHERE name ILIKE 'e%' ORDER BY id", rows: [[5]] },
    { sql: "SELECT id, strftime(hired, '%Y/%m') FROM emp WHERE id <= 2 ORDER BY id",
      rows: [[1, '2020/01'], [2, '2021/03']] },
    { sql: "SELECT id, datediff('month', hired, DATE '2024-03-15') FROM emp WHERE id IN (1, 4) ORDER BY id",
      rows: MONTHS_TO_MARCH },
    // Orders 1, 3 and 6 are open ('Closed' and NULL are not); four employees have orders.
    { sql: "SELECT count(*) FILTER (WHERE status = 'open'), count(DISTINCT emp_id) FROM orders", rows: [[3, 4]] },
    // greatest skips NULL arguments.
    { sql: 'SELECT id, greatest(bonus, 6) FROM emp ORDER BY id', rows: [[1, 10], [2, 6], [3, 6], [4, 6], [5, 7]] },
    // Descending order puts NULLs last by default.
    { sql: 'SELECT id, bonus FROM emp ORDER BY bonus DESC, id',
      rows: [[1, 10], [5, 7], [3, 5], [2, null], [4, null]] },
  ],
  spark: [
    { sql: 'SELECT id, NVL(bonus, 0) FROM emp ORDER BY id', rows: BONUS_OR_ZERO },
    // CAST to INT truncates the fraction: 100.50 gives 100.
    { sql: 'SELECT id, CAST(salary AS INT) FROM emp ORDER BY id',
      rows: [[1, 100], [2, 80], [3, 90], [4, 60], [5, 70]] },
    { sql: "SELECT date_format(order_day, 'yyyy-MM') AS m, count(*) FROM orders " +
        "GROUP BY date_format(order_day, 'yyyy-MM') ORDER BY m",
      rows: [['2024-01', 2], ['2024-02', 2], ['2024-03', 2]] },
    // sort_array sorts by code point: 'Alice' < 'bob', 'CAROL' < 'dave'.
    { sql: "SELECT dept, concat_ws(',', sort_array(collect_list(name))) FROM emp WHERE dept IS NOT NULL " +
        'GROUP BY dept ORDER BY dept', rows: NAMES_BY_DEPT(',') },
    // id - 3 is -2 .. 2; pmod keeps the result in 0 .. 3.
    { sql: 'SELECT id, pmod(id - 3, 4) FROM emp ORDER BY id', rows: [[1, 2], [2, 3], [3, 0], [4, 1], [5, 2]] },
    { sql: "SELECT id, datediff('2024-03-01', hired) FROM emp WHERE id IN (4, 5) ORDER BY id", rows: DAYS_TO_MARCH },
    { sql: 'SELECT id, amount / qty FROM orders WHERE amount IS NOT NULL ORDER BY id', rows: REAL_QUOTIENTS },
    { sql: "SELECT id, if(bonus IS NULL, 'none', 'some') FROM emp ORDER BY id", rows: SOME_NONE },
    { sql: 'SELECT id, x FROM emp LATERAL VIEW explode(array(1, 2)) t AS x WHERE id = 1 ORDER BY x',
      rows: [[1, 1], [1, 2]] },
    // Ascending order puts NULLs first by default.
    { sql: 'SELECT id, bonus FROM emp ORDER BY bonus, id', rows: BONUS_NULLS_FIRST },
    { sql: 'SELECT id, upper(substr(name, 1, 1)) || lower(substr(name, 2)) FROM emp ORDER BY id',
      rows: [[1, 'Alice'], [2, 'Bob'], [3, 'Carol'], [4, 'Dave'], [5, 'Eve']] },
    { sql: 'SELECT id, year(hired), add_months(hired, 1) FROM emp WHERE id = 1', rows: [[1, 2020, '2020-02-15']] },
    // An alias used later in the SELECT that defines it: bonus 10, 5, 7 of employees 1, 3, 5.
    { sql: 'SELECT id, bonus * 2 AS b2, b2 + id AS s FROM emp WHERE bonus IS NOT NULL ORDER BY id',
      rows: [[1, 20, 21], [3, 10, 13], [5, 14, 19]] },
  ],
  trino: [
    { sql: 'SELECT id, if(bonus IS NULL, 0, bonus) FROM emp ORDER BY id', rows: BONUS_OR_ZERO },
    { sql: "SELECT id, date_diff('day', hired, DATE '2024-03-01') FROM emp WHERE id IN (4, 5) ORDER BY id",
      rows: DAYS_TO_MARCH },
    { sql: 'SELECT id, amount / qty FROM orders WHERE amount IS NOT NULL ORDER BY id', rows: INTEGER_QUOTIENTS },
    // A negative start counts from the end.
    { sql: 'SELECT id, substr(name, -2) FROM emp WHERE id <= 2 ORDER BY id', rows: [[1, 'ce'], [2, 'ob']] },
    // Every pair swapped: 'bo' becomes 'ob', the lone 'b' stays.
    { sql: "SELECT id, regexp_replace(name, '(.)(.)', '$2$1') FROM emp WHERE id = 2", rows: [[2, 'obb']] },
    { sql: "SELECT dept, array_join(array_agg(name ORDER BY id), ',') FROM emp WHERE dept IS NOT NULL " +
        'GROUP BY dept ORDER BY dept', rows: NAMES_BY_DEPT(',') },
    { sql: 'SELECT count_if(amount > 10), bool_and(qty > 0) FROM orders', rows: [[3, true]] },
    { sql: 'SELECT id, try_cast(status AS integer) FROM orders WHERE id <= 2 ORDER BY id', rows: [[1, null], [2, null]] },
    // 2024-01-05 is a Friday, 2024-02-29 a Thursday (Monday is 1).
    { sql: "SELECT id, CAST(date_trunc('month', order_day) AS DATE), day_of_week(order_day) FROM orders " +
        'WHERE id IN (1, 4) ORDER BY id', rows: [[1, '2024-01-01', 5], [4, '2024-02-01', 4]] },
    { sql: "SELECT id, coalesce(status, 'none') FROM orders WHERE lower(status) = 'closed' OR status IS NULL " +
        'ORDER BY id', rows: [[2, 'closed'], [4, 'Closed'], [5, 'none']] },
    // Descending order puts NULLs last too: employee 3's NULL total is not among the first two.
    { sql: 'SELECT emp_id, SUM(amount) AS total FROM orders GROUP BY emp_id ORDER BY total DESC LIMIT 2',
      rows: [[1, 37], [2, 23]] },
    { sql: 'SELECT id, x FROM emp CROSS JOIN UNNEST(ARRAY[1, 2]) AS t(x) WHERE id = 1 ORDER BY x',
      rows: [[1, 1], [1, 2]] },
  ],
  redshift: [
    { sql: 'SELECT id, NVL(bonus, 0) FROM emp ORDER BY id', rows: BONUS_OR_ZERO },
    // A NULL department matches no search value: the default.
    { sql: "SELECT id, DECODE(dept, 'eng', 1, 0) FROM emp ORDER BY id", rows: [[1, 1], [2, 1], [3, 0], [4, 0], [5, 0]] },
    { sql: "SELECT id, DATEDIFF(day, hired, '2024-03-01') FROM emp WHERE id IN (4, 5) ORDER BY id", rows: DAYS_TO_MARCH },
    { sql: "SELECT dept, LISTAGG(name, ',') WITHIN GROUP (ORDER BY id) FROM emp WHERE dept IS NOT NULL " +
        'GROUP BY dept ORDER BY dept', rows: NAMES_BY_DEPT(',') },
    { sql: 'SELECT id, amount / qty FROM orders WHERE amount IS NOT NULL ORDER BY id', rows: INTEGER_QUOTIENTS },
    { sql: 'SELECT TOP 2 id FROM emp ORDER BY salary DESC', rows: [[1], [3]] },
    { sql: 'SELECT id, NVL2(bonus, 1, 0) FROM emp ORDER BY id', rows: [[1, 1], [2, 0], [3, 1], [4, 0], [5, 1]] },
    { sql: "SELECT id, DATE_TRUNC('month', order_day)::DATE FROM orders WHERE id IN (3, 6) ORDER BY id",
      rows: [[3, '2024-02-01'], [6, '2024-03-01']] },
    { sql: "SELECT id FROM emp WHERE name ILIKE '%E' ORDER BY id", rows: [[1], [4], [5]] },
    { sql: "SELECT id, LEN(name), CHARINDEX('e', name) FROM emp WHERE id <= 2 ORDER BY id",
      rows: [[1, 5, 5], [2, 3, 0]] },
    // Over the two rows left by WHERE: qty 3 and 2 of 5.
    { sql: 'SELECT id, RATIO_TO_REPORT(qty) OVER () FROM orders WHERE id <= 2 ORDER BY id', rows: [[1, 0.6], [2, 0.4]] },
    // Ascending order puts NULLs last by default.
    { sql: 'SELECT id, bonus FROM emp ORDER BY bonus, id', rows: BONUS_NULLS_LAST },
    // Aliases in later items and in WHERE: doubled salaries 201, 160, 180.5 pass.
    { sql: 'SELECT id, salary * 2 AS dbl, dbl + 1 AS plus FROM emp WHERE dbl > 150 ORDER BY id',
      rows: [[1, 201, 202], [2, 160, 161], [3, 180.5, 181.5]] },
  ],
  clickhouse: [
    { sql: 'SELECT id, ifNull(bonus, 0) FROM emp ORDER BY id', rows: BONUS_OR_ZERO },
    // Open orders have qty 3, 4 and 2.
    { sql: "SELECT countIf(amount > 10), sumIf(qty, status = 'open') FROM orders", rows: [[3, 9]] },
    { sql: 'SELECT id, toYear(hired) FROM emp WHERE id <= 2 ORDER BY id', rows: [[1, 2020], [2, 2021]] },
    { sql: 'SELECT id, toStartOfMonth(order_day) FROM orders WHERE id IN (2, 4) ORDER BY id',
      rows: [[2, '2024-01-01'], [4, '2024-02-01']] },
    // Each employee's latest order.
    { sql: 'SELECT emp_id, id FROM orders ORDER BY emp_id, order_day DESC LIMIT 1 BY emp_id',
      rows: [[1, 2], [2, 6], [3, 4], [4, 5]] },
    // A NULL amount satisfies no condition.
    { sql: "SELECT id, multiIf(amount > 20, 'big', amount > 10, 'mid', 'small') FROM orders ORDER BY id",
      rows: [[1, 'big'], [2, 'small'], [3, 'mid'], [4, 'small'], [5, 'mid'], [6, 'small']] },
    { sql: "SELECT id, lowerUTF8(name), concat(name, '!') FROM emp WHERE id IN (3, 5) ORDER BY id",
      rows: [[3, 'carol', 'CAROL!'], [5, 'eve', 'Eve!']] },
    { sql: 'SELECT id, intDiv(amount, qty), amount / qty FROM orders WHERE amount IS NOT NULL ORDER BY id',
      rows: [[1, 10, 10], [2, 3, 3.5], [3, 3, 3.75], [5, 2, 2.4], [6, 4, 4]] },
    { sql: 'SELECT dept, uniqExact(name), argMax(name, salary) FROM emp WHERE dept IS NOT NULL ' +
        'GROUP BY dept ORDER BY dept', rows: [['eng', 2, 'Alice'], ['ops', 2, 'CAROL']] },
    { sql: "SELECT id, dateDiff('day', hired, toDate('2024-03-01')) FROM emp WHERE id IN (4, 5) ORDER BY id",
      rows: DAYS_TO_MARCH },
    // Ascending order puts NULLs last by default.
    { sql: 'SELECT id, bonus FROM emp ORDER BY bonus, id', rows: BONUS_NULLS_LAST },
    { sql: "SELECT id, if(bonus > 6, 'hi', 'lo') FROM emp ORDER BY id",
      rows: [[1, 'hi'], [2, 'lo'], [3, 'lo'], [4, 'lo'], [5, 'hi']] },
    // amount * qty is 90, 14, 60, NULL, 60, 16: above 40 for orders 1, 3 and 5.
    { sql: 'SELECT id, amount * qty AS total, total - amount AS rest FROM orders WHERE total > 40 ORDER BY id',
      rows: [[1, 90, 60], [3, 60, 45], [5, 60, 48]] },
  ],
  sqlite: [
    { sql: 'SELECT id, ifnull(bonus, 0) FROM emp ORDER BY id', rows: BONUS_OR_ZERO },
    { sql: 'SELECT id, amount / qty FROM orders WHERE amount IS NOT NULL ORDER BY id', rows: INTEGER_QUOTIENTS },
    // 'Alice' and 'bob' with one two-character separator, in either order; both departments are 'eng'.
    { sql: "SELECT length(group_concat(name, '; ')), group_concat(dept, '+') FROM emp WHERE id <= 2",
      rows: [[10, 'eng+eng']] },
    { sql: "SELECT id, substr(name, 2, 2), instr(name, 'o') FROM emp WHERE id IN (2, 4) ORDER BY id",
      rows: [[2, 'ob', 2], [4, 'av', 0]] },
    { sql: "SELECT id, strftime('%Y-%m', hired) FROM emp WHERE id <= 2 ORDER BY id",
      rows: [[1, '2020-01'], [2, '2021-03']] },
    // LIKE ignores the case of ASCII letters.
    { sql: "SELECT id FROM emp WHERE name LIKE 'a%' OR name LIKE 'c%' ORDER BY id", rows: [[1], [3]] },
    { sql: "SELECT id, iif(bonus IS NULL, 'none', 'some') FROM emp ORDER BY id", rows: SOME_NONE },
    // CAST to INTEGER truncates the fraction: 100.50 gives 100.
    { sql: 'SELECT id, CAST(salary AS INTEGER) FROM emp ORDER BY id',
      rows: [[1, 100], [2, 80], [3, 90], [4, 60], [5, 70]] },
    // Ascending order puts NULLs first.
    { sql: 'SELECT id, bonus FROM emp ORDER BY bonus, id', rows: BONUS_NULLS_FIRST },
    // total() is 0.0 over only NULLs where sum() is NULL.
    { sql: 'SELECT emp_id, total(amount), sum(amount) FROM orders GROUP BY emp_id ORDER BY emp_id',
      rows: [[1, 37, 37], [2, 23, 23], [3, 0, null], [4, 12, 12]] },
    { sql: "SELECT id, coalesce(status, 'none') || '!' FROM orders WHERE id >= 4 ORDER BY id",
      rows: [[4, 'Closed!'], [5, 'none!'], [6, 'open!']] },
    { sql: 'SELECT max(amount), min(order_day), count(DISTINCT emp_id) FROM orders',
      rows: [[30, '2024-01-05', 4]] },
  ],
} };
