'use strict';
// A small deterministic TPC-H data set: the eight tables with a few thousand rows in all, drawn
// from a seeded generator with the vocabularies the 22 queries filter on, so that most queries
// return rows. Every run produces the same rows.

function rng(seed) {
  let state = seed >>> 0;
  const next = () => {
    // xorshift32
    state ^= state << 13; state >>>= 0;
    state ^= state >>> 17;
    state ^= state << 5; state >>>= 0;
    return state / 4294967296;
  };
  return {
    int: (lo, hi) => lo + Math.floor(next() * (hi - lo + 1)),
    pick: (list) => list[Math.floor(next() * list.length)],
    money: (lo, hi) => (lo * 100 + Math.floor(next() * (hi - lo) * 100)) / 100,
    chance: (p) => next() < p,
  };
}

const REGIONS = ['AFRICA', 'AMERICA', 'ASIA', 'EUROPE', 'MIDDLE EAST'];
const NATIONS = [
  ['ALGERIA', 0], ['ARGENTINA', 1], ['BRAZIL', 1], ['CANADA', 1], ['EGYPT', 4], ['ETHIOPIA', 0],
  ['FRANCE', 3], ['GERMANY', 3], ['INDIA', 2], ['INDONESIA', 2], ['IRAN', 4], ['IRAQ', 4],
  ['JAPAN', 2], ['JORDAN', 4], ['KENYA', 0], ['MOROCCO', 0], ['MOZAMBIQUE', 0], ['PERU', 1],
  ['CHINA', 2], ['ROMANIA', 3], ['SAUDI ARABIA', 4], ['VIETNAM', 2], ['RUSSIA', 3],
  ['UNITED KINGDOM', 3], ['UNITED STATES', 1],
];
const COLORS = ['almond', 'antique', 'aquamarine', 'azure', 'blue', 'forest', 'green', 'ivory',
  'khaki', 'lavender', 'lime', 'navy', 'olive', 'orange', 'peach', 'red', 'rose', 'tan'];
const TYPE1 = ['STANDARD', 'SMALL', 'MEDIUM', 'LARGE', 'ECONOMY', 'PROMO'];
const TYPE2 = ['ANODIZED', 'BURNISHED', 'PLATED', 'POLISHED', 'BRUSHED'];
const TYPE3 = ['TIN', 'NICKEL', 'BRASS', 'STEEL', 'COPPER'];
const CONTAINER1 = ['SM', 'LG', 'MED', 'JUMBO', 'WRAP'];
const CONTAINER2 = ['CASE', 'BOX', 'BAG', 'JAR', 'PKG', 'PACK', 'CAN', 'DRUM'];
const SEGMENTS = ['AUTOMOBILE', 'BUILDING', 'FURNITURE', 'MACHINERY', 'HOUSEHOLD'];
const PRIORITIES = ['1-URGENT', '2-HIGH', '3-MEDIUM', '4-NOT SPECIFIED', '5-LOW'];
const INSTRUCT = ['DELIVER IN PERSON', 'COLLECT COD', 'NONE', 'TAKE BACK RETURN'];
const MODES = ['REG AIR', 'AIR', 'RAIL', 'SHIP', 'TRUCK', 'MAIL', 'FOB'];
const WORDS = ['furiously', 'quickly', 'carefully', 'blithely', 'final', 'regular', 'express',
  'pending', 'ironic', 'deposits', 'accounts', 'packages', 'requests', 'special', 'theodolites'];
const COUNTRY_CODES = [13, 31, 23, 29, 30, 18, 17, 10, 11, 25];

const DAY = 86400000;
const START = Date.UTC(1992, 0, 1);
const isoDate = (ms) => new Date(ms).toISOString().slice(0, 10);

function generate(seed = 20261214) {
  const r = rng(seed);
  const comment = (n) => Array.from({ length: n }, () => r.pick(WORDS)).join(' ');
  const phone = (nation) =>
    `${r.chance(0.6) ? r.pick(COUNTRY_CODES) : 10 + nation}-${r.int(100, 999)}-${r.int(100, 999)}-${r.int(1000, 9999)}`;

  const region = REGIONS.map((name, i) => [i, name, comment(4)]);
  const nation = NATIONS.map(([name, reg], i) => [i, name, reg, comment(5)]);
  const part = [];
  for (let k = 1; k <= 200; k++) {
    const name = Array.from({ length: 5 }, () => r.pick(COLORS)).join(' ');
    const mfgr = r.int(1, 5);
    part.push([k, name, `Manufacturer#${mfgr}`, `Brand#${mfgr}${r.int(1, 5)}`,
      `${r.pick(TYPE1)} ${r.pick(TYPE2)} ${r.pick(TYPE3)}`, r.int(1, 50),
      `${r.pick(CONTAINER1)} ${r.pick(CONTAINER2)}`, r.money(900, 2000), comment(2)]);
  }
  const supplier = [];
  for (let k = 1; k <= 20; k++) {
    const nat = r.int(0, 24);
    const note = r.chance(0.1) ? 'slyly Customer recent Complaints' : comment(4);
    supplier.push([k, `Supplier#${String(k).padStart(9, '0')}`, comment(2), nat, phone(nat),
      r.money(-999, 9999), note]);
  }
  const partsupp = [];
  for (const p of part) {
    for (let j = 0; j < 4; j++) {
      partsupp.push([p[0], ((p[0] + j * 5) % 20) + 1, r.int(1, 9999), r.money(1, 1000), comment(6)]);
    }
  }
  const customer = [];
  for (let k = 1; k <= 150; k++) {
    const nat = r.int(0, 24);
    customer.push([k, `Customer#${String(k).padStart(9, '0')}`, comment(2), nat, phone(nat),
      r.money(-999, 9999), r.pick(SEGMENTS), comment(5)]);
  }
  const orders = [];
  const lineitem = [];
  for (let k = 1; k <= 1500; k++) {
    // Every third customer places no order (Q13, Q22).
    let cust = r.int(1, 150);
    if (cust % 3 === 0) cust = cust - 1;
    const orderDate = START + r.int(0, 2400) * DAY;
    const lines = r.int(1, 7);
    let total = 0;
    let allShipped = true;
    let noneShipped = true;
    for (let n = 1; n <= lines; n++) {
      const p = r.int(1, 200);
      const supp = ((p + r.int(0, 3) * 5) % 20) + 1;
      const quantity = r.int(1, 50);
      const price = Math.round(quantity * part[p - 1][7] * 100) / 100;
      const discount = r.int(0, 10) / 100;
      const tax = r.int(0, 8) / 100;
      const ship = orderDate + r.int(1, 121) * DAY;
      const commit = orderDate + r.int(30, 90) * DAY;
      const receipt = ship + r.int(1, 30) * DAY;
      const shipped = ship <= Date.UTC(1995, 5, 17);
      allShipped &&= shipped;
      noneShipped &&= !shipped;
      const returnflag = receipt <= Date.UTC(1995, 5, 17) ? r.pick(['R', 'A']) : 'N';
      lineitem.push([k, p, supp, n, quantity, price, discount, tax, returnflag,
        shipped ? 'F' : 'O', isoDate(ship), isoDate(commit), isoDate(receipt), r.pick(INSTRUCT),
        r.pick(MODES), comment(3)]);
      total += price * (1 + tax) * (1 - discount);
    }
    const status = allShipped ? 'F' : noneShipped ? 'O' : 'P';
    const note = r.chance(0.05) ? 'carefully special packages requests' : comment(4);
    orders.push([k, cust, status, Math.round(total * 100) / 100, isoDate(orderDate),
      r.pick(PRIORITIES), `Clerk#${String(r.int(1, 50)).padStart(9, '0')}`, 0, note]);
  }
  // In foreign-key order, so engines that check keys accept each table as it comes.
  return { region, nation, part, supplier, partsupp, customer, orders, lineitem };
}

module.exports = { generate, rng };
