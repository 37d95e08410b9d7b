// The page in every window shape, the same tests in each engine (shapes-<engine>.test.mjs run
// them): loading at a phone's size in device pixels, a wide window showing the whole field between
// quiet margins, a resize, a change of device pixel ratio, and a run played with the mouse to its
// summary. Screenshots of each shape are left in build/web-shots/<engine>-*.png.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { PNG } from 'pngjs';
import { engineNames, engineSession, missing } from './engines.mjs';
import { repoRoot, serveSite, untilStill, wentAside } from './support.mjs';

const shots = path.join(repoRoot, 'build', 'web-shots');
mkdirSync(shots, { recursive: true });

const phone = { width: 390, height: 844 };
const wide = { width: 1280, height: 720 };
const slow = 90_000;  // the longest a run is given to reach an obstacle in a slow engine
const playColour = [0xff, 0x4f, 0x8b];

// What the game says of itself: state, score, "screen" [w, h] and "field" [left, width] in pixels,
// "shield" as fractions of the canvas, "summary" on the start screen after a run.
const describeGame = (window) => window.evaluate(() => JSON.parse(Module.ccall('brivolt_describe', 'string', [], [])));

// The canvas: its drawing buffer and its size on the page.
const canvasOf = (window) => window.evaluate(() => {
  const c = document.getElementById('canvas');
  const box = c.getBoundingClientRect();
  return { buffer: [c.width, c.height], css: [box.width, box.height], ratio: devicePixelRatio };
});

// Errors the page met, less the contest date service's: it is answered only where the driver
// routes requests (chromium); elsewhere nothing listens at its address.
const pageErrors = (window) => window.errors.filter((line) => !/8088|contest|CORS|Cross-Origin/i.test(line));

async function openGame(window, url) {
  await window.goto(url);
  await window.waitFor(() => window.Module && Module.calledRun && Module._brivolt_frame_count() > 2, null,
    'the frame loop');
}

// Whether the drawing buffer is the canvas's page size times the ratio and the game's screen is the
// drawing buffer.
const fullSize = () => {
  const c = document.getElementById('canvas');
  const box = c.getBoundingClientRect();
  const d = JSON.parse(Module.ccall('brivolt_describe', 'string', [], []));
  return c.width === Math.round(box.width * devicePixelRatio) && c.height === Math.round(box.height * devicePixelRatio)
    && d.screen[0] === c.width && d.screen[1] === c.height;
};

// Waits until the canvas is drawn at its full size, and returns the canvas and the game's account.
async function drawnAtFullSize(window, what) {
  await window.waitFor(fullSize, null, what, 5_000);
  return { canvas: await canvasOf(window), game: await describeGame(window) };
}

// After the page has taken a new shape (`taken` tells), the very next frames draw at its full size.
async function redrawnAtOnce(window, taken, arg, what) {
  await window.waitFor(taken, arg, what, 5_000);
  await frames(window, 2);
  assert.ok(await window.evaluate(fullSize), `${window.name}: two frames after ${what} the canvas is not at full size`);
  return { canvas: await canvasOf(window), game: await describeGame(window) };
}

// The field a screen of `w`×`h` pixels shows the game in: [left, width].
function expectedField(w, h) {
  if (w * 16 <= h * 9) return [0, w];
  const width = Math.floor((h * 9 + 8) / 16);
  return [Math.floor((w - width) / 2), width];
}

// Where the control bound to `op` is, in canvas pixels and in CSS pixels of the page.
async function control(window, op) {
  const found = await window.evaluate((name) => JSON.parse(Module.ccall('brivolt_find_control', 'string',
    ['string'], [name])), op);
  if (!found.found) return null;
  const { buffer, css } = await canvasOf(window);
  return { px: [found.x * buffer[0], found.y * buffer[1]], css: [found.x * css[0], found.y * css[1]] };
}

async function click(window, [x, y]) {
  await window.pointer('down', x, y);
  await window.pointer('up', x, y);
}

// Waits until the game has run `n` more frames.
async function frames(window, n) {
  const from = await window.evaluate(() => Module._brivolt_frame_count());
  await window.waitFor((until) => Module._brivolt_frame_count() >= until, from + n, `${n} frames`);
}

// A drag: the game takes hold of the shield at the press (a physics step later), then the moves; the
// button stays down until the shield has stopped.
async function dragBy(window, [x, y], dx, steps = 6) {
  await window.pointer('down', x, y);
  await frames(window, 3);
  for (let i = 1; i <= steps; ++i) {
    await window.pointer('move', x + (dx * i) / steps, y);
    await frames(window, 1);
  }
  await untilStill(async () => (await describeGame(window)).shield[0], () => frames(window, 3));
  await window.pointer('up', x + dx, y);
}

async function waitForState(window, check, what, limitMs = 30_000) {
  const giveUp = Date.now() + limitMs;
  for (;;) {
    const run = await describeGame(window);
    if (check(run)) return run;
    if (Date.now() > giveUp) throw new Error(`${window.name} never got to ${what}; last seen ${JSON.stringify(run)}`);
    await new Promise((done) => setTimeout(done, 50));
  }
}

async function screenshot(window, name) {
  const bytes = await window.screenshot();
  writeFileSync(path.join(shots, `${window.name}-${name}.png`), bytes);
  return PNG.sync.read(bytes);
}

function colourAt(png, x, y) {
  const i = (Math.round(y) * png.width + Math.round(x)) * 4;
  return [png.data[i], png.data[i + 1], png.data[i + 2]];
}

const near = (a, b, tolerance = 40) => a.every((v, i) => Math.abs(v - b[i]) <= tolerance);
const light = ([r, g, b]) => r + g + b;

// The play control is drawn where the game says it is, at the screenshot's scale: a drawing
// stretched from a smaller buffer, or squeezed into part of the canvas, puts it elsewhere.
async function playControlDrawn(window, png, game) {
  const play = await control(window, 'playgame');
  assert.ok(play, 'the play control is on screen');
  const scale = png.width / game.screen[0];
  // Left of the play triangle, inside the round button (300 of the field's 1080 reference pixels).
  const x = (play.px[0] - 0.3 * (300 / 1080) * game.field[1]) * scale;
  const seen = colourAt(png, x, play.px[1] * scale);
  assert.ok(near(seen, playColour), `${window.name}: ${seen} at the play control, not its colour`);
}

// The tests in engine `name`: skipped where it is not installed or not among BRIVOLT_WEB_ENGINES.
export function shapeTests(name) {
  const absent = engineNames.includes(name) ? missing(name) : 'not in BRIVOLT_WEB_ENGINES';
  describe(name, { skip: absent || false }, () => {
    let site;
    let session;
    before(async () => {
      site = await serveSite();
      session = await engineSession(name);
    });
    after(async () => {
      await session?.close();
      await site?.close();
    });

    // Opens a window of `shape`, runs `body` in it and closes it.
    async function inWindow(shape, body) {
      const window = await session.open(shape);
      try {
        await body(window);
      } finally {
        await window.close();
      }
    }

    test('at a phone\'s size the page draws the whole screen in device pixels', async () => {
      await inWindow({ ...phone, scale: 2 }, async (window) => {
        await openGame(window, site.url);
        const { canvas, game } = await drawnAtFullSize(window, 'the canvas in device pixels');
        assert.deepEqual(canvas.buffer, [780, 1688]);
        assert.deepEqual(game.field, [0, 780], 'a phone held upright is all field');
        await waitForState(window, (run) => run.state === 'start', 'the start screen');
        const png = await screenshot(window, 'phone-ratio2');
        assert.deepEqual([png.width, png.height], [780, 1688]);
        await playControlDrawn(window, png, game);
        assert.deepEqual(pageErrors(window), []);
      });
    });

    test('at device scale 3 a phone draws no more pixels than the 1080x1920 design, and plays', async () => {
      await inWindow({ ...phone, scale: 3 }, async (window) => {
        await openGame(window, site.url);
        await window.waitFor(() => document.getElementById('canvas').height === 1920, null, 'the capped canvas', 5_000);
        await waitForState(window, (run) => run.state === 'start', 'the start screen');
        const canvas = await canvasOf(window);
        const game = await describeGame(window);
        assert.equal(canvas.ratio, 3);
        // 390x844 at scale 3 is 1170x2532 device pixels; the design's field is 1920 pixels high.
        assert.deepEqual(canvas.buffer, [887, 1920]);
        assert.deepEqual(canvas.css.map(Math.round), [phone.width, phone.height], 'still shown over the whole screen');
        assert.deepEqual(game.screen, canvas.buffer);
        assert.deepEqual(game.field, [0, 887]);
        const png = await screenshot(window, 'phone-ratio3');
        await playControlDrawn(window, png, game);
        // A press lands where it is seen on the scaled-up buffer.
        await click(window, (await control(window, 'playgame')).css);
        await waitForState(window, (run) => ['intro', 'running'].includes(run.state), 'a run started by the press');
        await frames(window, 10);
        assert.ok((await window.evaluate(() => document.getElementById('canvas').height)) <= 1920);
        assert.deepEqual(pageErrors(window), []);
      });
    });

    test('a wide window shows the whole field centred between quiet margins that take no taps', async () => {
      await inWindow({ ...wide, scale: 1 }, async (window) => {
        await openGame(window, site.url);
        const { game } = await drawnAtFullSize(window, 'the canvas in device pixels');
        assert.deepEqual(game.field, [437, 405]);
        await waitForState(window, (run) => run.state === 'start', 'the start screen');
        const png = await screenshot(window, 'wide-ratio1');
        await playControlDrawn(window, png, game);
        // The margins are darker than the field's sky, and quiet: no bright thing in them.
        const sky = colourAt(png, 437 + 20, 700);
        for (const x of [40, 200, 400, 880, 1100, 1240]) {
          const column = [100, 300, 500, 700].map((y) => colourAt(png, x, y));
          assert.ok(column.every((c) => light(c) < light(sky) + 60), `${window.name}: margin at x ${x}: ${column}`);
        }
        const play = await control(window, 'playgame');
        assert.ok(Math.abs(play.px[0] - 640) <= 1, `the play control in the middle: ${play.px}`);

        // A click in the margin beside the play control starts nothing; a drag from the margin
        // moves the shield by its length in the field.
        await click(window, [200, play.css[1]]);
        await new Promise((done) => setTimeout(done, 300));
        const still = await describeGame(window);
        assert.equal(still.state, 'start');
        await dragBy(window, [200, 600], 101);
        const moved = await describeGame(window);
        assert.ok(Math.abs((moved.shield[0] - still.shield[0]) * 1280 - 101) < 4,
          `${window.name}: the shield went from ${still.shield[0] * 1280} to ${moved.shield[0] * 1280}`);
        assert.equal(moved.state, 'start');
        assert.deepEqual(pageErrors(window), []);
      });
    });

    test('a window resized redraws at its new size at once', async () => {
      // MiniBrowser's window has a toolbar and a smallest width: there it starts a little wider.
      const tall = name === 'webkit' ? { width: 480, height: 860 } : phone;
      await inWindow({ ...tall, scale: 1, fullScreen: false }, async (window) => {
        await openGame(window, site.url);
        for (const shape of [wide, tall]) {
          await window.resize(shape.width, shape.height);
          const { canvas, game } = await redrawnAtOnce(window, ([w, h]) => innerWidth === w && innerHeight === h,
            [shape.width, shape.height], `the window at ${shape.width}x${shape.height}`);
          assert.deepEqual(canvas.css, [shape.width, shape.height]);
          assert.deepEqual(game.field, expectedField(...canvas.buffer));
          const png = await screenshot(window, `resized-${shape.width}x${shape.height}`);
          await playControlDrawn(window, png, game);
        }
        assert.deepEqual(pageErrors(window), []);
      });
    });

    if (name !== 'webkit') {
      test('a change of device pixel ratio redraws sharp at once, in every shape', async () => {
        for (const [shapeName, shape] of [['phone', phone], ['wide', wide]]) {
          await inWindow({ ...shape, scale: 1 }, async (window) => {
            await openGame(window, site.url);
            await drawnAtFullSize(window, 'the canvas at ratio 1');
            await waitForState(window, (run) => run.state === 'start', 'the start screen');
            await screenshot(window, `${shapeName}-ratio1`);
            await window.setScale(2);
            const { canvas, game } = await redrawnAtOnce(window, (ratio) => devicePixelRatio === ratio, 2,
              'the ratio 2');
            assert.deepEqual(canvas.buffer, [shape.width * 2, shape.height * 2]);
            assert.deepEqual(game.field, expectedField(...canvas.buffer));
            const png = await screenshot(window, `${shapeName}-ratio2`);
            assert.equal(png.width, shape.width * 2);
            await playControlDrawn(window, png, game);
            assert.deepEqual(pageErrors(window), []);
          });
        }
      });
    } else {
      // Classic WebDriver has no way to change the ratio of an open page: GDK_SCALE is read when
      // the browser starts. The other ratio of each shape is a browser started at it.
      test('a browser started at another device pixel ratio draws sharp in every shape', async () => {
        for (const [shapeName, shape, scale] of [['phone', phone, 1], ['wide', wide, 2]]) {
          await inWindow({ ...shape, scale }, async (window) => {
            await openGame(window, site.url);
            const { canvas, game } = await drawnAtFullSize(window, `the canvas at ratio ${scale}`);
            assert.deepEqual(canvas.buffer, [shape.width * scale, shape.height * scale]);
            await waitForState(window, (run) => run.state === 'start', 'the start screen');
            const png = await screenshot(window, `${shapeName}-ratio${scale}`);
            await playControlDrawn(window, png, game);
          });
        }
      });
    }

    test('a run played with the mouse: play, the shield aside, the burst, the summary kept', async () => {
      await inWindow({ ...phone, scale: 1 }, async (window) => {
        // Four runs played before: no guide. (Stored from a plain page of the site, before the game loads.)
        await window.goto(new URL('icon-192.png', site.url).href);
        await window.evaluate(() => localStorage.setItem('brivolt.store',
          JSON.stringify({ format: 1, values: { gamesplay: 4 } })));
        await openGame(window, site.url);
        // A phone's vibration interface, noting what the game asks of it (desktop engines have none
        // or one that does nothing).
        await window.evaluate(() => {
          window.buzzes = [];
          Object.defineProperty(Navigator.prototype, 'vibrate', {
            configurable: true, value: (pattern) => { window.buzzes.push(pattern); return true; } });
        });
        await waitForState(window, (run) => run.state === 'start', 'the start screen');
        await click(window, (await control(window, 'playgame')).css);
        await waitForState(window, (run) => run.state === 'running', 'a running run');
        // Some height climbed with the shield still guarding the cookie, then the shield aside.
        const before = await waitForState(window, (run) => Number(run.score) > 0, 'a score above 0');
        await dragBy(window, [0.6 * phone.width, 0.7 * phone.height], -0.55 * phone.width);
        const aside = await describeGame(window);
        assert.ok(wentAside(before, aside), `the shield follows the mouse: ${before.shield} ${aside.shield} (${aside.state})`);

        // A hunter's catch ends a run on its own (a reload, no offer, no summary): then play again and
        // hold the shield away again.
        for (let catches = 0; ; ++catches) {
          const reloads = (await describeGame(window)).reloads;
          const seen = await waitForState(window, (run) => run.state === 'revive' ||
            (run.state === 'start' && run.reloads > reloads), 'the revive offer', slow);
          if (seen.state === 'revive') break;
          assert.ok(catches < 2, 'a hunter caught the cookie three times');
          await frames(window, 10);
          await click(window, (await control(window, 'playgame')).css);
          await waitForState(window, (run) => run.state === 'running' && Number(run.score) > 0, 'a run after a catch');
          await dragBy(window, [0.6 * phone.width, 0.7 * phone.height], -0.55 * phone.width);
        }
        await click(window, (await control(window, 'explodeCookie')).css);
        const home = await waitForState(window, (run) => run.state === 'start' && run.reloads >= 1 && run.summary,
          'the start screen with the run\'s summary');
        assert.ok(Number(home.summary.score) > 0, JSON.stringify(home.summary));
        assert.equal(home.summary.best, home.summary.score);
        const kept = await window.evaluate(() => JSON.parse(Module.ccall('brivolt_progress', 'string', [], [])));
        assert.equal(kept.best, Number(home.summary.score));
        const buzzes = await window.evaluate(() => JSON.stringify(window.buzzes));
        assert.ok(buzzes.includes('[45]') && buzzes.includes('[70,40,110]'), `a buzz at the hit and the burst: ${buzzes}`);
        await screenshot(window, 'summary');
        assert.deepEqual(pageErrors(window), []);
      });
    });
  });
}
