// The page in a real browser: loading, the canvas, the frame loop, sound, hiding, storage, offline play.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, statSync } from 'node:fs';
import path from 'node:path';
import {
  animationFrames, browserSession, frameCount, gameRunning, openGame, phone, repoRoot, siteDir, waitLimit, withPhone,
} from './support.mjs';

const session = browserSession();

const withPhoneHere = (run, options) => withPhone(session, run, options);

test('the page loads the game, fills the screen and draws no more pixels than the 1080x1920 design', async () => {
  await withPhoneHere(async (page, log) => {
    await openGame(page, session.site.url);
    const first = await frameCount(page);
    await page.waitForFunction((n) => Module._brivolt_frame_count() > n + 2, first, waitLimit);

    assert.ok(log.lines.includes('[info] Frame loop running'), log.lines.join('\n'));
    await page.waitForFunction(() => getComputedStyle(document.getElementById('loading')).display === 'none',
      null, waitLimit);

    const canvas = () => page.evaluate(() => {
      const c = document.getElementById('canvas');
      const box = c.getBoundingClientRect();
      return { width: c.width, height: c.height, cssWidth: box.width, cssHeight: box.height,
               scrollable: document.documentElement.scrollHeight > innerHeight };
    });
    // At device scale 3 the phone's 1170x2532 device pixels would be more than the design's field:
    // the buffer is the canvas's shape at the design's 1920 pixels of height, shown over the whole screen.
    assert.deepEqual(await canvas(), { width: 887, height: 1920, cssWidth: 390, cssHeight: 844, scrollable: false });
    assert.ok(log.lines.includes('[info] Canvas 887x1920 device pixels'), log.lines.join('\n'));

    // Turning to another size keeps the cap.
    await page.setViewportSize({ width: 430, height: 932 });
    await page.waitForFunction(() => document.getElementById('canvas').width === 886, null, waitLimit);
    const turned = await canvas();
    assert.deepEqual([turned.width, turned.height, turned.cssWidth], [886, 1920, 430]);
    const screen = await page.evaluate(() => JSON.parse(Module.ccall('brivolt_describe', 'string', [], [])).screen);
    assert.deepEqual(screen, [886, 1920], 'the game draws at the buffer\'s size');

    assert.deepEqual(log.errors, []);
  });
});

test('the first tap starts the sound and asks once for persistent storage', async () => {
  await withPhoneHere(async (page, log) => {
    await openGame(page, session.site.url);
    // Headless chromium lets sound play without a gesture; a phone's browser holds it suspended like this.
    await page.evaluate(() => Module.SDL2.audioContext.suspend());
    await animationFrames(page, 3);
    assert.equal(await page.evaluate(() => Module.SDL2.audioContext.state), 'suspended');
    assert.equal(await page.evaluate(() => localStorage.getItem('brivolt.persist-asked')), null);

    await page.touchscreen.tap(200, 400);
    await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, waitLimit);
    assert.equal(await page.evaluate(() => localStorage.getItem('brivolt.persist-asked')), '1');
    assert.deepEqual(log.errors, []);
  });
});

test('a hidden page stops the frames and the sound, and both come back with it', async () => {
  await withPhoneHere(async (page) => {
    await openGame(page, session.site.url);
    await page.touchscreen.tap(200, 400);
    await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, waitLimit);

    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { value: h, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);

    await setHidden(true);
    await animationFrames(page, 2);
    const hiddenAt = await frameCount(page);
    await animationFrames(page, 10);
    assert.equal(await frameCount(page), hiddenAt, 'frames ran while the page was hidden');
    await page.waitForFunction(() => Module.SDL2.audioContext.state === 'suspended', null, waitLimit);

    await setHidden(false);
    await page.waitForFunction((n) => Module._brivolt_frame_count() > n + 2, hiddenAt, waitLimit);
    await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, waitLimit);
  });
});

test('damaged saved progress is set aside and the game goes on', async () => {
  await withPhoneHere(async (page, log, context) => {
    await context.addInitScript(() => {
      if (!sessionStorage.getItem('seeded')) {
        sessionStorage.setItem('seeded', '1');
        localStorage.setItem('brivolt.store', '{"format": 1, "values": {');
      }
    });
    await openGame(page, session.site.url);
    const kept = await page.evaluate(() => Object.keys(localStorage)
      .filter((key) => key.startsWith('brivolt.store.damaged-'))
      .map((key) => localStorage.getItem(key)));
    assert.deepEqual(kept, ['{"format": 1, "values": {']);
    assert.ok(log.errors.some((line) => line.includes('Saved progress is damaged')), log.errors.join('\n'));
  });
});

test('blocked storage gives one clear line and the game still runs', async () => {
  await withPhoneHere(async (page, log, context) => {
    await context.addInitScript(() => {
      Object.defineProperty(window, 'localStorage', {
        get() { throw new DOMException('The operation is insecure.', 'SecurityError'); },
      });
    });
    await openGame(page, session.site.url);
    const first = await frameCount(page);
    await page.waitForFunction((n) => Module._brivolt_frame_count() > n, first, waitLimit);
    const storageLines = log.errors.filter((line) => line.includes('Saved progress'));
    assert.equal(storageLines.length, 1, log.errors.join('\n'));
    assert.match(storageLines[0], /cannot be read \(SecurityError.*memory only/);
    await page.touchscreen.tap(200, 400);  // asking for persistence must not throw either
    assert.deepEqual(log.errors.filter((line) => line.startsWith('uncaught')), []);
  });
});

test('after one visit the game starts with no network', async () => {
  await withPhoneHere(async (page, log, context) => {
    await openGame(page, session.site.url);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, waitLimit);

    await context.setOffline(true);
    const served = session.site.requests.length;
    await page.reload();
    await gameRunning(page);
    assert.equal(session.site.requests.length, served, `asked the server for ${session.site.requests.slice(served)}`);
    assert.deepEqual(log.errors, []);
  });
});

test('the loading page wears the game\'s font and colours', async () => {
  await withPhoneHere(async (page, log) => {
    await page.goto(session.site.url);
    const look = await page.evaluate(async () => {
      await document.fonts.load('40px "Brivolt Interface"');
      const title = document.querySelector('#loading .title');
      const faces = [...document.fonts].filter((f) => f.family.replace(/"/g, '') === 'Brivolt Interface');
      const style = (el) => getComputedStyle(el);
      return {
        fontLoaded: faces.length > 0 && faces.every((f) => f.status === 'loaded'),
        family: style(title).fontFamily.split(',')[0].replace(/"/g, ''),
        titleColour: style(title).color,
        statusColour: style(document.querySelector('#loading .status')).color,
        page: style(document.getElementById('loading')).backgroundColor,
        bar: style(document.querySelector('#loading .fill')).backgroundColor,
      };
    });
    // The game's interface font; its night sky, ink and soft text, and pink for the player's own things.
    assert.deepEqual(look, { fontLoaded: true, family: 'Brivolt Interface', titleColour: 'rgb(255, 255, 255)',
      statusColour: 'rgb(201, 195, 240)', page: 'rgb(31, 27, 58)', bar: 'rgb(255, 79, 139)' });
    await gameRunning(page);
    assert.deepEqual(log.errors, []);
  });
});

test('the manifest installs a portrait, standalone Brivolt with its icons', async () => {
  const manifest = await (await fetch(new URL('manifest.webmanifest', session.site.url))).json();
  assert.equal(manifest.name, 'Brivolt');
  assert.equal(manifest.display, 'standalone');
  assert.equal(manifest.orientation, 'portrait');
  for (const icon of manifest.icons) {
    const png = Buffer.from(await (await fetch(new URL(icon.src, session.site.url))).arrayBuffer());
    assert.equal(png.subarray(1, 4).toString(), 'PNG', icon.src);
    const [width, height] = icon.sizes.split('x').map(Number);
    assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [width, height], icon.src);
  }
});

test('the whole site is at most 1.0 MB to download, gzipped, and its sounds, font and content are the small forms', async () => {
  // The site's own report of it (gzip -9 of every file, as the build prints it).
  const report = execFileSync('python3', [path.join(repoRoot, 'web', 'build_site.py'), '--report', siteDir],
    { encoding: 'utf8' });
  const total = Number(report.match(/total\s+gzip\s+([\d,]+) B/)[1].replaceAll(',', ''));
  assert.ok(total <= 1_000_000, report);

  // The packed files as the program mounts them (the list in brivolt.js, with where each lies in brivolt.data).
  const listing = [...readFileSync(path.join(siteDir, 'brivolt.js'), 'utf8')
    .matchAll(/"?filename"?:\s*"([^"]+)",\s*"?start"?:\s*(\d+),\s*"?end"?:\s*(\d+)/g)]
    .map((m) => ({ name: m[1], start: Number(m[2]), end: Number(m[3]) }));
  const packed = listing.map((f) => f.name);
  assert.ok(packed.includes('/content/sounds/music.ogg'), packed.join(' '));
  assert.ok(!packed.includes('/content/sounds/music.wav'));
  // One font, downloaded once: the page's own, cut to the characters shown, which the page mounts where
  // the game reads it; its licence beside it. No art sources or notes.
  assert.deepEqual(packed.filter((f) => /\.(ttf|svg|md|txt)$/.test(f)), []);
  const files = JSON.parse(readFileSync(path.join(siteDir, 'files.json'), 'utf8'));
  assert.deepEqual(files.mount, { 'page-font.ttf': '/baked/fonts/BrivoltRounded-Bold.ttf' });
  assert.ok(files.files['page-font.ttf'] < statSync(path.join(repoRoot, 'content', 'fonts', 'Comfortaa-Bold.ttf')).size / 2);
  assert.ok(files.files['page-font-OFL.txt'] > 0);
  // The content's JSON without the whitespace between its tokens, and reading as the source does.
  const data = readFileSync(path.join(siteDir, 'brivolt.data'));
  for (const name of ['/content/scenes/game.json', '/content/settings.json']) {
    const file = listing.find((f) => f.name === name);
    const text = data.subarray(file.start, file.end).toString('utf8');
    assert.ok(!/^\s|\n/.test(text), `${name} keeps its whitespace`);
    const source = readFileSync(path.join(repoRoot, name.slice(1)), 'utf8');
    assert.deepEqual(JSON.parse(text), JSON.parse(source), name);
  }
});
