'use strict';
// Reasons shared by the meaning tables for a row an engine cannot run as written for it.
const NO_REGEX = 'SQLite has no regular expression calls';
const NO_GREATEST = 'SQLite has no GREATEST or LEAST';
const KEPT = 'kept as written: the engine has no such call';
// `known` for rows whose call stays as written on `engines`, which lack it.
const kept = (...engines) => Object.fromEntries(engines.map((e) => [e, KEPT]));

module.exports = { NO_REGEX, NO_GREATEST, KEPT, kept };
