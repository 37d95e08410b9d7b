// The page in each of three browser engines, behind one small interface: Debian's chromium through
// Playwright, Debian's firefox-esr through puppeteer-core over WebDriver BiDi, and WebKit through
// Debian's WebKitWebDriver (its MiniBrowser, in a virtual X display) over classic WebDriver.
//
// A window has: goto(url), evaluate(fn, arg), waitFor(fn, arg, what), pointer(kind, x, y) with
// kind 'down' | 'move' | 'up' (CSS pixels of the page), resize(width, height), setScale(ratio),
// screenshot() (PNG bytes), errors (console errors and uncaught exceptions seen; never any in
// WebKit, whose classic WebDriver has no console) and close().
// What WebKit's classic WebDriver cannot do, its window says by throwing: change the device pixel
// ratio of an open page (GDK_SCALE is read when MiniBrowser starts), or resize a full-screen window
// (and a MiniBrowser window has a toolbar and a smallest width: only full screen does it take an
// exact size, the display's).
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { answerContestService, launchBrowser, waitLimit } from './support.mjs';

export const firefoxPath = process.env.BRIVOLT_FIREFOX || '/usr/bin/firefox-esr';
export const webkitDriverPath = process.env.BRIVOLT_WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver';
export const miniBrowserPath = process.env.BRIVOLT_MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// The engines to test: BRIVOLT_WEB_ENGINES (comma-separated) or all three.
export const engineNames = (process.env.BRIVOLT_WEB_ENGINES || 'chromium,firefox,webkit').split(',')
  .map((name) => name.trim()).filter(Boolean);

// Why an engine cannot run here, or null when it can.
export function missing(name) {
  if (name === 'firefox' && !existsSync(firefoxPath)) return `no firefox-esr at ${firefoxPath}`;
  if (name === 'webkit') {
    for (const file of [webkitDriverPath, miniBrowserPath, '/usr/bin/Xvfb', '/usr/bin/openbox']) {
      if (!existsSync(file)) return `no ${file}`;
    }
  }
  return null;
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Polls `check(arg)` in the page until it returns something truthy, and returns that.
async function poll(window, check, arg, what, limitMs = waitLimit.timeout) {
  const giveUp = Date.now() + limitMs;
  for (;;) {
    const value = await window.evaluate(check, arg);
    if (value) return value;
    if (Date.now() > giveUp) throw new Error(`${window.name}: never saw ${what}`);
    await sleep(50);
  }
}

// A window over a Playwright or puppeteer page (they share these calls); `shape` has its
// resize, setScale, screenshot and close.
function pageWindow(name, page, shape) {
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push('uncaught: ' + e.message));
  const window = {
    name, errors,
    goto: (url) => page.goto(url),
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    waitFor: (fn, arg, what, limitMs) => poll(window, fn, arg, what, limitMs),
    async pointer(kind, x, y) {
      if (kind !== 'up') await page.mouse.move(x, y);
      if (kind === 'down') await page.mouse.down();
      if (kind === 'up') await page.mouse.up();
    },
    ...shape,
  };
  return window;
}

// ---- Chromium: Playwright, with the shape changed through the DevTools protocol (a context's
// device scale factor is fixed once made).

async function chromiumSession() {
  const browser = await launchBrowser();
  return {
    close: () => browser.close(),
    async open({ width, height, scale = 1 }) {
      const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: scale });
      await answerContestService(context);
      const page = await context.newPage();
      const cdp = await context.newCDPSession(page);
      let shape = { width, height, scale };
      const apply = () => cdp.send('Emulation.setDeviceMetricsOverride',
        { width: shape.width, height: shape.height, deviceScaleFactor: shape.scale, mobile: false });
      await apply();
      return pageWindow('chromium', page, {
        async resize(w, h) { shape = { ...shape, width: w, height: h }; await apply(); },
        async setScale(s) { shape = { ...shape, scale: s }; await apply(); },
        // In device pixels, as the emulated ratio draws them (Playwright's own takes the context's).
        async screenshot() {
          return Buffer.from((await cdp.send('Page.captureScreenshot', { format: 'png' })).data, 'base64');
        },
        close: () => context.close(),
      });
    },
  };
}

// ---- Firefox: puppeteer-core over WebDriver BiDi; each window in a user context of its own.

async function firefoxSession() {
  const { default: puppeteer } = await import('puppeteer-core');
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: firefoxPath, headless: true, defaultViewport: null,
    // Sound may start without a gesture, as in headless chromium.
    extraPrefsFirefox: { 'media.autoplay.default': 0 },
  });
  return {
    close: () => browser.close(),
    async open({ width, height, scale = 1 }) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      let shape = { width, height, deviceScaleFactor: scale };
      await page.setViewport(shape);
      return pageWindow('firefox', page, {
        async resize(w, h) { shape = { ...shape, width: w, height: h }; await page.setViewport(shape); },
        async setScale(s) { shape = { ...shape, deviceScaleFactor: s }; await page.setViewport(shape); },
        screenshot: () => page.screenshot(),
        close: () => context.close(),
      });
    },
  };
}

// ---- WebKit: WebKitWebDriver serving MiniBrowser, in an Xvfb display of its own with a window
// manager (full screen needs one). Classic WebDriver over plain HTTP: no request routing, no
// touch, and the device pixel ratio (GDK_SCALE) is set when the browser starts.

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Starts a process in a group of its own, so that it ends with what it started.
function start(command, args, env) {
  const child = spawn(command, args, { env: { ...process.env, ...env }, stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
    detached: true });
  child.on('error', () => {});
  return child;
}

function stop(child) {
  if (child && child.exitCode === null && child.signalCode === null) {
    try { process.kill(-child.pid, 'SIGTERM'); } catch { /* already gone */ }
  }
}

async function webkitSession() {
  return {
    close: async () => {},
    async open({ width, height, scale = 1, fullScreen = true }) {
      const children = [];
      const profile = mkdtempSync(path.join(tmpdir(), 'brivolt-webkit-'));
      const cleanUp = () => {
        for (const child of children.reverse()) stop(child);
        rmSync(profile, { recursive: true, force: true });
      };
      try {
        // Full screen, the page is the display's size; in a window, the display leaves it room.
        const screen = fullScreen ? [width * scale, height * scale] : [1920 * scale, 1200 * scale];
        const xvfb = start('Xvfb', ['-displayfd', '3', '-screen', '0', `${screen[0]}x${screen[1]}x24`, '-nolisten', 'tcp']);
        children.push(xvfb);
        const display = ':' + await new Promise((resolve, reject) => {
          xvfb.stdio[3].once('data', (d) => resolve(String(d).trim()));
          xvfb.once('exit', () => reject(new Error('Xvfb did not start')));
        });
        const env = { DISPLAY: display, GDK_SCALE: String(scale), GDK_DPI_SCALE: '1', XDG_CONFIG_HOME: profile,
          XDG_CACHE_HOME: profile, XDG_DATA_HOME: profile };
        children.push(start('openbox', ['--sm-disable'], env));
        const port = await freePort();
        children.push(start(webkitDriverPath, [`--port=${port}`], env));
        // Classic WebDriver gives no console: the page's errors are not seen here.
        const errors = [];

        const base = `http://127.0.0.1:${port}`;
        const call = async (method, url, body) => {
          const response = await fetch(base + url, { method, headers: { 'Content-Type': 'application/json' },
            body: body === undefined ? undefined : JSON.stringify(body) });
          const reply = await response.json();
          if (reply.value && reply.value.error) throw new Error(`webkit: ${url}: ${reply.value.error}: ${reply.value.message}`);
          return reply.value;
        };
        let session;
        for (let tries = 0; !session; ++tries) {
          try {
            session = await call('POST', '/session', { capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': {
              binary: miniBrowserPath,
              args: ['--automation', ...(fullScreen ? ['--full-screen'] : [])] } } } });
          } catch (e) {
            if (tries > 100) throw e;
            await sleep(100);  // the driver is still starting
          }
        }
        const at = `/session/${session.sessionId}`;
        const execute = (fn, arg) => call('POST', `${at}/execute/sync`,
          { script: `return (${fn}).apply(null, arguments)`, args: arg === undefined ? [] : [arg] });
        const inner = () => execute(() => [innerWidth, innerHeight, outerWidth, outerHeight]);
        if (fullScreen) {
          await poll({ name: 'webkit', evaluate: execute }, ([w, h]) => innerWidth === w && innerHeight === h,
            [width, height], `a full-screen page of ${width}x${height}`);
        }
        const window = {
          name: 'webkit', errors,
          goto: (url) => call('POST', `${at}/url`, { url }),
          evaluate: execute,
          waitFor: (fn, arg, what, limitMs) => poll(window, fn, arg, what, limitMs),
          async pointer(kind, x, y) {
            const actions = kind === 'up' ? [{ type: 'pointerUp', button: 0 }]
              : [{ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport', duration: 0 },
                ...(kind === 'down' ? [{ type: 'pointerDown', button: 0 }] : [])];
            await call('POST', `${at}/actions`,
              { actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions }] });
          },
          async resize(w, h) {
            if (fullScreen) throw new Error('webkit: a full-screen window keeps the display\'s size');
            // The window's rect holds its toolbar too.
            const [iw, ih, ow, oh] = await inner();
            await call('POST', `${at}/window/rect`, { width: w + ow - iw, height: h + oh - ih });
          },
          async setScale() { throw new Error('webkit: the device pixel ratio is fixed when the browser starts'); },
          async screenshot() { return Buffer.from(await call('GET', `${at}/screenshot`), 'base64'); },
          async close() {
            try { await call('DELETE', at); } finally { cleanUp(); }
          },
        };
        if (!fullScreen) await window.resize(width, height);
        return window;
      } catch (e) {
        cleanUp();
        throw e;
      }
    },
  };
}

// One browser of engine `name` for a test file: { open(shape) → window, close() }.
export function engineSession(name) {
  if (name === 'chromium') return chromiumSession();
  if (name === 'firefox') return firefoxSession();
  if (name === 'webkit') return webkitSession();
  throw new Error(`no engine ${name}`);
}
