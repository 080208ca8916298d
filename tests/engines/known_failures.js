'use strict';
// Queries an engine cannot run as transpiled, or whose rows legitimately differ, with the reason.
// {set: {engine: {query: reason}}}
module.exports = {
  tpch: {},
  tpcds: {},
};
