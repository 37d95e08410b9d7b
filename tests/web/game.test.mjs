// The game itself in a real browser, played with a finger: a run from the play control to its
// summary, the progress it leaves after a reload, and sharing the summary's picture.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import {
  animationFrames, browserSession, describe, drag, findControl, gameRunning, gemRecord, openGame, progress, repoRoot,
  seedStore, tapControl, waitForRun, wentAside, withPhone,
} from './support.mjs';

const shots = path.join(repoRoot, 'build', 'web-shots');
const invitation = /^Can you beat my score\? Download from https?:\/\/\S+$/;
const slow = 60_000;  // the longest a run is given to reach an obstacle

mkdirSync(shots, { recursive: true });
const session = browserSession();

const withPhoneHere = (run, options) => withPhone(session, run, options);

const number = (text) => Number.parseInt(text, 10);

// Moves the shield to the left edge, out of the cookie's way, and says where it went.
async function shieldAside(page) {
  const before = await describe(page);
  await drag(page, [0.6, 0.7], [0.05, 0.7]);
  const after = await describe(page);
  return { before, after };
}

// A hunter's catch ends a run on its own: a reload with no revive offer and no summary. The course may
// bring one while the shield is held away; the player then starts another run, holds the shield away
// again and waits on. Gives the first run state that `wanted` accepts.
async function awayUntil(page, wanted, what) {
  for (let catches = 0; catches < 3; catches++) {
    const reloads = (await describe(page)).reloads;
    const seen = await waitForRun(page, (run) => wanted(run) || (run.reloads > reloads && run.state === 'start'),
      what, slow);
    if (wanted(seen)) return seen;
    await animationFrames(page, 10);
    const now = await describe(page);
    if (wanted(now)) return now;
    await tapControl(page, 'playgame');
    await waitForRun(page, (run) => run.state === 'running', 'a run after a catch');
    await waitForRun(page, (run) => number(run.score) > 0, 'a score above 0 after a catch');
    await shieldAside(page);
  }
  throw new Error(`${what}: a hunter caught the cookie three times`);
}

test('a run with a finger: play, drag, score, pause, revive, burst, and the progress kept', async () => {
  await withPhoneHere(async (page, log, context) => {
    // Four runs played before (no intro) and 40 gems, enough for a revive.
    await seedStore(context, { gamesplay: 4, music: 1, tyuiop: gemRecord(40) });
    // The phone's vibration interface, noting what the game asks of it.
    await context.addInitScript(() => {
      window.buzzes = [];
      Object.defineProperty(Navigator.prototype, 'vibrate', {
        configurable: true, value: (pattern) => { window.buzzes.push(pattern); return true; } });
    });
    await openGame(page, session.site.url);
    await page.waitForFunction(() => getComputedStyle(document.getElementById('loading')).display === 'none');
    await waitForRun(page, (run) => run.state === 'start', 'the start screen');
    assert.equal((await progress(page)).gems, 40);
    await animationFrames(page, 10);
    await page.screenshot({ path: path.join(shots, 'start-screen.png') });

    await tapControl(page, 'playgame');
    await waitForRun(page, (run) => run.state === 'running', 'a running run');

    // Pausing stops the climb and the score; resuming goes on from there. (While the shield still
    // guards the cookie, so no obstacle ends the run first.)
    await tapControl(page, 'PauseGame');
    const paused = await waitForRun(page, (run) => run.state === 'paused', 'the pause');
    assert.equal(paused.timeScale, 0);
    assert.equal(await findControl(page, 'PauseGame'), null, 'the pause control gives way to the resume control');
    await animationFrames(page, 20);
    assert.equal((await describe(page)).score, paused.score, 'the score holds while paused');
    await tapControl(page, 'PlayGame');
    const resumed = await waitForRun(page, (run) => run.state === 'running', 'the resumed run');
    assert.equal(resumed.timeScale, 1);
    const scoring = await waitForRun(page, (run) => number(run.score) > 0, 'a score above 0');
    assert.equal(scoring.state, 'running');
    await page.screenshot({ path: path.join(shots, 'mid-run.png') });

    const moved = await shieldAside(page);
    assert.ok(wentAside(moved.before, moved.after), `the shield follows the finger: ${moved.before.shield} to ${moved.after.shield} (${moved.after.state})`);

    // With the shield away an obstacle reaches the cookie: the revive offer; 25 of the 40 gems revive.
    const hit = await awayUntil(page, (run) => run.state === 'revive', 'the revive offer');
    assert.equal(hit.timeScale, 0);
    await tapControl(page, 'Revive');
    await waitForRun(page, (run) => run.state === 'running', 'the revived run');
    assert.equal((await progress(page)).gems, 15, 'the revive is paid from the stored balance');

    // No chance left: the next obstacle bursts the cookie and the start screen shows the run's summary.
    const { score: revivedScore, reloads: reloadsBefore } = await describe(page);
    const revived = number(revivedScore);
    await shieldAside(page);
    // The burst's slow motion lasts about a second: a busy machine may see only the start screen after it.
    // A run begun after a hunter's catch has its chance again: it is given up at the offer.
    const ended = (run) => run.state === 'burst' || run.state === 'revive' || (run.state === 'start' && run.summary);
    if ((await awayUntil(page, ended, 'the burst')).state === 'revive') await tapControl(page, 'explodeCookie');
    const home = await waitForRun(page, (run) => run.state === 'start' && run.reloads > reloadsBefore && run.summary,
      'the start screen with the run\'s summary');
    const caught = home.reloads > reloadsBefore + 1;
    const score = number(home.summary.score);
    assert.ok(score > 0 && (caught || score >= revived), `${home.summary.score} after ${revived} at the revive`);
    assert.equal(home.summary.best, home.summary.score, 'the first finished run is the best one');
    const kept = await progress(page);
    assert.deepEqual([kept.score, kept.best], [score, score]);
    assert.equal(kept.gems, 15 + number(home.gems), 'the run\'s gems join the balance');
    assert.ok(await findControl(page, 'shareAll'), 'the summary offers sharing');
    const buzzes = JSON.stringify(await page.evaluate(() => window.buzzes));
    assert.ok(buzzes.includes('[45]') && buzzes.includes('[70,40,110]'), `a buzz at the hit and the burst: ${buzzes}`);

    // The page again, as a player coming back: the same best score and gem balance.
    await page.reload();
    await gameRunning(page);
    await waitForRun(page, (run) => run.state === 'start', 'the start screen after the reload');
    assert.deepEqual(await progress(page), kept);
    assert.deepEqual(log.errors, []);
    // The page's font is cut to the characters the game shows: every text of the run had its glyphs.
    assert.deepEqual(log.lines.filter((line) => line.includes('has no glyph')), []);
  });
});

test('a hidden page pauses a running run and leaves the start screen alone', async () => {
  await withPhoneHere(async (page, log, context) => {
    await seedStore(context, { gamesplay: 4 });
    await openGame(page, session.site.url);
    const hide = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { value: h, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);

    await waitForRun(page, (run) => run.state === 'start', 'the start screen');
    await hide(true);
    await hide(false);
    await animationFrames(page, 5);
    const start = await describe(page);
    assert.equal(start.state, 'start');
    assert.equal(start.timeScale, 1);

    await tapControl(page, 'playgame');
    await waitForRun(page, (run) => run.state === 'running', 'a running run');
    await hide(true);
    await hide(false);
    const back = await waitForRun(page, (run) => run.frames > start.frames + 5 && run.state !== 'running',
      'the page back');
    assert.equal(back.state, 'paused');
    assert.ok(await findControl(page, 'PlayGame'), 'the resume control waits for the player');
    assert.deepEqual(log.errors, []);
  });
});

test('a page cannot close itself: the quit dialog\'s Quit closes the dialog and the game goes on', async () => {
  await withPhoneHere(async (page, log) => {
    await openGame(page, session.site.url);
    await waitForRun(page, (run) => run.state === 'start', 'the start screen');
    for (let time = 1; time <= 2; ++time) {
      await tapControl(page, 'showQuit');
      await animationFrames(page, 3);
      assert.ok(await findControl(page, 'quit'), `the quit dialog is open (${time})`);
      await tapControl(page, 'quit');
      const giveUp = Date.now() + 10_000;
      while (await findControl(page, 'quit')) {
        if (Date.now() > giveUp) throw new Error('the quit dialog stayed open');
        await animationFrames(page, 5);
      }
      assert.equal((await describe(page)).state, 'start');
    }
    const before = (await describe(page)).frames;
    await animationFrames(page, 5);
    assert.ok((await describe(page)).frames > before, 'the frames go on');
    await tapControl(page, 'playgame');
    await waitForRun(page, (run) => run.state !== 'start', 'a run started after the dialog closed');
    assert.deepEqual(log.errors, []);
  });
});

// A store with a finished run waiting to be shown: the start screen opens on its summary.
const lastRun = { gamesplay: 4, isScore: 2, score: 57, BestScore: 80 };

// navigator.share, canShare and the gesture flag replaced by recorders; `canShareFiles` false
// stands for a browser that shares no files.
function stubShare(context, { canShareFiles = true, gesture = true } = {}) {
  return context.addInitScript(({ canShareFiles, gesture }) => {
    window.shared = [];
    Object.defineProperty(navigator, 'canShare', {
      value: (data) => canShareFiles && !!data && Array.isArray(data.files), configurable: true });
    Object.defineProperty(navigator, 'share', {
      configurable: true,
      value: async (data) => {
        const files = await Promise.all((data.files || []).map(async (file) => ({
          name: file.name, type: file.type, bytes: Array.from(new Uint8Array(await file.arrayBuffer())) })));
        window.shared.push({ text: data.text, files });
      },
    });
    if (!gesture && navigator.userActivation) {
      Object.defineProperty(navigator.userActivation, 'isActive', { get: () => false, configurable: true });
    }
  }, { canShareFiles, gesture });
}

function pngSize(bytes) {
  const b = Buffer.from(bytes);
  assert.deepEqual([...b.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a], 'a PNG file');
  return [b.readUInt32BE(16), b.readUInt32BE(20)];
}

test('a share tap hands the Web Share API the PNG of the summary and the invitation', async () => {
  await withPhoneHere(async (page, log, context) => {
    await seedStore(context, lastRun);
    await stubShare(context);
    await openGame(page, session.site.url);
    await waitForRun(page, (run) => run.summary && run.summary.score === '57', 'the summary');
    await page.screenshot({ path: path.join(shots, 'summary.png') });

    await tapControl(page, 'shareAll');
    await page.waitForFunction(() => window.shared.length > 0, null, { timeout: 30_000 });
    const [share] = await page.evaluate(() => window.shared);
    writeFileSync(path.join(shots, 'shared.png'), Buffer.from(share.files[0].bytes));
    assert.match(share.text, invitation);
    assert.equal(share.files.length, 1);
    assert.equal(share.files[0].name, 'screenshot.png');
    assert.equal(share.files[0].type, 'image/png');
    const canvas = await page.evaluate(() => [document.getElementById('canvas').width,
      document.getElementById('canvas').height]);
    // Twice the screen where that stays within 2048 pixels; here the long side is held to 2048.
    const [width, height] = pngSize(share.files[0].bytes);
    assert.equal(height, 2048);
    assert.ok(Math.abs(width - Math.round(canvas[0] * 2048 / canvas[1])) <= 1, `${width}x${height} for ${canvas}`);
    assert.ok(await findControl(page, 'shareAll'), 'the share control is back');
    assert.equal((await page.evaluate(() => window.shared)).length, 1, 'one tap, one share');
    assert.deepEqual(log.errors, []);
  });
});

test('a share whose gesture has run out goes with the next tap', async () => {
  await withPhoneHere(async (page, log, context) => {
    await seedStore(context, lastRun);
    await stubShare(context, { gesture: false });
    await openGame(page, session.site.url);
    await waitForRun(page, (run) => run.summary && run.summary.score === '57', 'the summary');

    await tapControl(page, 'shareAll');
    await page.waitForFunction(() => window.shared !== undefined);
    const staged = () => log.lines.includes('[info] Tap to share');
    for (let i = 0; i < 600 && !staged(); ++i) await animationFrames(page, 1);
    assert.ok(staged(), log.lines.join('\n'));
    assert.equal(await page.evaluate(() => window.shared.length), 0, 'nothing shared without a gesture');

    await page.touchscreen.tap(195, 120);  // the sky above the summary: no control there
    await page.waitForFunction(() => window.shared.length === 1, null, { timeout: 10_000 });
    assert.match(await page.evaluate(() => window.shared[0].text), invitation);
    assert.deepEqual(log.errors, []);
  });
});

test('where files cannot be shared the picture downloads and the invitation is copied', async () => {
  await withPhoneHere(async (page, log, context) => {
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: new URL(session.site.url).origin });
    await seedStore(context, lastRun);
    await stubShare(context, { canShareFiles: false });
    await openGame(page, session.site.url);
    await waitForRun(page, (run) => run.summary && run.summary.score === '57', 'the summary');

    const download = page.waitForEvent('download', { timeout: 30_000 });
    await tapControl(page, 'shareAll');
    const file = await download;
    assert.equal(file.suggestedFilename(), 'screenshot.png');
    const stream = await file.createReadStream();
    const chunks = [];
    for await (const chunk of stream) chunks.push(chunk);
    pngSize(Buffer.concat(chunks));
    await page.waitForFunction(() => navigator.clipboard.readText().then((t) => t.startsWith('Can you beat')),
      null, { timeout: 10_000 });
    assert.match(await page.evaluate(() => navigator.clipboard.readText()), invitation);
    assert.equal(await page.evaluate(() => window.shared.length), 0, 'the share API was not used');
    assert.deepEqual(log.errors, []);
  });
});
