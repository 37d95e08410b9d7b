// Shared by the page tests: a static server for the built site and Debian's chromium through playwright-core.
import { createServer } from 'node:http';
import { after, before } from 'node:test';
import { readFile, stat } from 'node:fs/promises';
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

export const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
export const siteDir = process.env.BRIVOLT_WEB_SITE || path.join(repoRoot, 'build', 'web', 'site');
export const chromiumPath = process.env.BRIVOLT_CHROMIUM || '/usr/bin/chromium';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ttf': 'font/ttf',
  '.txt': 'text/plain; charset=utf-8',
};

// Serves `root` on 127.0.0.1 at a free port. Resolves to { url, close, requests } where `requests`
// lists every path asked for.
export function serveSite(root = siteDir) {
  const requests = [];
  const server = createServer(async (request, response) => {
    const urlPath = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    requests.push(urlPath);
    const file = path.join(root, urlPath.endsWith('/') ? urlPath + 'index.html' : urlPath);
    if (!file.startsWith(root)) {
      response.writeHead(403).end();
      return;
    }
    try {
      if (!(await stat(file)).isFile()) throw new Error('not a file');
      const body = await readFile(file);
      response.writeHead(200, {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
      });
      response.end(body);
    } catch {
      response.writeHead(404).end('not found');
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      resolve({
        url: `http://127.0.0.1:${port}/`,
        requests,
        close: () => new Promise((done) => server.close(done)),
      });
    });
  });
}

// The contest date service the game asks at every start (the "contestServiceUrl" setting).
export const contestServiceUrl = JSON.parse(readFileSync(path.join(repoRoot, 'content', 'settings.json'), 'utf8'))
  .contestServiceUrl;

// Answers the game's contest date requests in `context` with `reply` ("start/end/now"); by default a
// window long closed, so the contest banner stays hidden. Returns the list of requests answered.
export async function answerContestService(context, reply = '2020-01-01T00:00:00+00:00/2020-01-31T00:00:00+00:00/'
    + new Date().toISOString()) {
  const asked = [];
  await context.route(contestServiceUrl, (route) => {
    asked.push(route.request().method());
    return route.fulfill({ status: 200, body: reply,
      headers: { 'Access-Control-Allow-Origin': '*', 'Content-Type': 'text/plain' } });
  });
  return asked;
}

export function launchBrowser() {
  if (!existsSync(chromiumPath)) throw new Error(`no chromium at ${chromiumPath} (apt-get install chromium)`);
  return chromium.launch({
    executablePath: chromiumPath,
    headless: true,
    args: [
      '--no-sandbox',
      // WebGL without a GPU.
      '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader',
    ],
  });
}

// A phone held upright: 390x844 CSS pixels at device pixel ratio 3, touch input.
export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// Records console lines and uncaught errors of a page.
export function watchConsole(page) {
  const lines = [];
  const errors = [];
  page.on('console', (message) => {
    lines.push(message.text());
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push('uncaught: ' + error.message));
  return { lines, errors };
}

export const waitLimit = { timeout: 30_000 };

// Loads the page and waits for the game's frame loop to have run at least one frame.
export async function openGame(page, url) {
  await page.goto(url);
  await gameRunning(page);
}

// Waits for the program to have started and run a frame.
export function gameRunning(page) {
  return page.waitForFunction(() => window.Module && Module.calledRun && Module._brivolt_frame_count() > 0,
    null, waitLimit);
}

// Frames the game has run.
export function frameCount(page) {
  return page.evaluate(() => Module._brivolt_frame_count());
}

// Waits for `n` of the browser's animation frames.
export function animationFrames(page, n) {
  return page.evaluate((count) => new Promise((done) => {
    let left = count;
    const tick = () => (--left <= 0 ? done() : requestAnimationFrame(tick));
    requestAnimationFrame(tick);
  }), n);
}

// ---- The game inside the page, read and played through the program's exported functions.

// The run as the game reports it: { state, score, level, gems, timeScale, frames, reloads, shield }.
export function describe(page) {
  return page.evaluate(() => JSON.parse(Module.ccall('brivolt_describe', 'string', [], [])));
}

// What the store keeps: { best, score, gems }.
export function progress(page) {
  return page.evaluate(() => JSON.parse(Module.ccall('brivolt_progress', 'string', [], [])));
}

// Polls the game's description until `check` passes on it and returns that description; fails with
// the last one seen when the game does not get there within `limitMs`.
export async function waitForRun(page, check, what, limitMs = waitLimit.timeout) {
  const giveUp = Date.now() + limitMs;
  let run;
  for (;;) {
    run = await describe(page);
    if (check(run)) return run;
    if (Date.now() > giveUp) throw new Error(`the game never got to ${what}; last seen ${JSON.stringify(run)}`);
    await animationFrames(page, 2);
  }
}

// A point given as fractions of the canvas, in the page's CSS pixels.
export async function onCanvas(page, fx, fy) {
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  return { x: box.left + fx * box.width, y: box.top + fy * box.height };
}

// Where the first shown, clickable control bound to `op` is, in CSS pixels; null when none is.
export async function findControl(page, op) {
  const found = await page.evaluate((name) => JSON.parse(Module.ccall('brivolt_find_control', 'string', ['string'],
    [name])), op);
  return found.found ? onCanvas(page, found.x, found.y) : null;
}

// Taps the control bound to `op` with a finger.
export async function tapControl(page, op) {
  const at = await findControl(page, op);
  if (!at) throw new Error(`no control for ${op} on screen`);
  await page.touchscreen.tap(at.x, at.y);
}

// Waits (`wait` between readings, at most 20 times) until `read` gives the same value twice running. A drag
// keeps its finger down until the shield has stopped: a loaded browser may hand the game the last moves
// frames later, and a lift stops the shield where it is.
export async function untilStill(read, wait) {
  let last = await read();
  for (let tries = 0; tries < 20; ++tries) {
    await wait();
    const now = await read();
    if (now === last) return;
    last = now;
  }
}

// Whether the shield went aside with a drag to the left, from the run's description before it to the one
// after. Held away, the shield may let an obstacle through before the drag is over: the revive offer then
// stops the game where the shield had got to, so any clear move left counts.
export function wentAside(before, after) {
  const moved = before.shield[0] - after.shield[0];
  return after.state === 'revive' ? moved > 0.02 : moved > 0.2;
}

// A finger drag from one canvas point to another (fractions of the canvas), in `steps` moves.
export async function drag(page, from, to, steps = 12) {
  const cdp = await page.context().newCDPSession(page);
  const a = await onCanvas(page, from[0], from[1]);
  const b = await onCanvas(page, to[0], to[1]);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: a.x, y: a.y }] });
  for (let i = 1; i <= steps; ++i) {
    await animationFrames(page, 1);
    const t = i / steps;
    await cdp.send('Input.dispatchTouchEvent', {
      type: 'touchMove', touchPoints: [{ x: a.x + (b.x - a.x) * t, y: a.y + (b.y - a.y) * t }] });
  }
  await untilStill(async () => (await describe(page)).shield?.[0], () => animationFrames(page, 3));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// The gem balance record as the game stores it: ten little-endian integers after the integer-array
// kind byte, the balance scrambled into element 6, Base64 text.
export function gemRecord(balance) {
  const bytes = Buffer.alloc(1 + 10 * 4);
  bytes[0] = 1;
  for (let i = 0; i < 10; ++i) bytes.writeInt32LE(i === 6 ? balance * 7 - 3 : 1000 + i, 1 + 4 * i);
  return bytes.toString('base64');
}

// Starts every page of `context` on a store holding `values` (once per tab: reloads keep what the
// game wrote since).
export function seedStore(context, values) {
  return context.addInitScript((text) => {
    if (sessionStorage.getItem('brivolt.seeded')) return;
    sessionStorage.setItem('brivolt.seeded', '1');
    localStorage.setItem('brivolt.store', text);
  }, JSON.stringify({ format: 1, values }));
}

// One served site and one browser for a test file: opened before its tests, closed after them.
export function browserSession() {
  const session = { site: null, browser: null };
  before(async () => {
    session.site = await serveSite();
    session.browser = await launchBrowser();
  });
  after(async () => {
    await session.browser?.close();
    await session.site?.close();
  });
  return session;
}

// Runs `run(page, log, context)` on a fresh phone whose contest service is answered.
export async function withPhone(session, run, options = {}) {
  const context = await session.browser.newContext({ ...phone, ...options });
  await answerContestService(context);
  try {
    const page = await context.newPage();
    const log = watchConsole(page);
    await run(page, log, context);
  } finally {
    await context.close();
  }
}
