'use strict';
// Loads the compiled add-on. Its exports object already lists the functions in
// registration order followed by `Schema`, so it is re-exported as it stands.
const path = require('node:path');

// QUENLITH_BUILD_DIR picks another build of the add-on (the sanitizer tests use it).
const addon = path.join(__dirname, process.env.QUENLITH_BUILD_DIR || 'build', 'quenlith_core.node');
try {
  module.exports = require(addon);
} catch (err) {
  if (err && err.code === 'MODULE_NOT_FOUND') {
    throw new Error('quenlith-core: the native add-on is not built; run `npm run build` first');
  }
  throw err;
}
