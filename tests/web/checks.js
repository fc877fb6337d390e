// Checks of the page's scripts under node: each check a label and a
// function that throws (an assert) when it fails; the failures counted.
'use strict';

let failures = 0;

function check(label, fn) {
  try {
    fn();
  } catch (e) {
    failures++;
    console.log(`FAIL ${label}: ${e.message}`);
  }
}

// Prints `summary` with the failures counted and ends with status 1 when
// there was one.
function finish(summary) {
  console.log(`${summary}${failures} failure(s)`);
  process.exit(failures ? 1 : 0);
}

module.exports = { check, finish };
