// Shared by the page tests: a static server for the built site and Debian's chromium through playwright-core.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { existsSync } from 'node:fs';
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
