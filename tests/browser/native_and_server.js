// What the tests of the page that runs the engine share: the native
// program's report of a deck, and a local server for the built page.
const { execFileSync } = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

const STAMP = 1765731535;  // 14-DEC-25 16:58:55 UTC

// The native report of a deck's bytes, with the banners' stamp STAMP, run
// through the program's dialogue as an engineer would.
function nativeReport(binary, deckBytes) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vorbelt-native-'));
  try {
    fs.writeFileSync(path.join(dir, 'deck.dat'), deckBytes);
    try {
      execFileSync(binary, [], {
        cwd: dir, input: 'deck.dat\nreport.out\n', stdio: ['pipe', 'ignore', 'ignore'],
        env: { ...process.env, SOURCE_DATE_EPOCH: String(STAMP), TZ: 'UTC' },
      });
    } catch (e) { /* a stopped run keeps its report */ }
    return fs.readFileSync(path.join(dir, 'report.out')).toString('utf8');
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// Serves `webDir` on a free port of 127.0.0.1; with `decksRoot`, a path
// under /decks/ is a file under that folder. Nothing outside them is served.
function serve(webDir, decksRoot) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
    '.dat': 'text/plain', '.txt': 'text/plain' };
  const server = http.createServer((req, res) => {
    const url = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const fromDecks = decksRoot !== undefined && url.startsWith('/decks/');
    const base = fromDecks ? decksRoot : webDir;
    const file = fromDecks ? path.join(decksRoot, url.slice(7)) : path.join(webDir, url);
    if (!file.startsWith(base) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      return res.end();
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    res.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

module.exports = { STAMP, nativeReport, serve };
