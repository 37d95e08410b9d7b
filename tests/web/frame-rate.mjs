// Frames per second of the page in headless chromium on software GL, a phone (390x844 CSS pixels) at
// device scales 1, 2 and 3: on the start screen, and in the first seconds of a run. A measurement,
// not a test (scripts/web-report runs it); BRIVOLT_FPS_SECONDS sets each measuring span (5 s).
import { launchBrowser, serveSite } from './support.mjs';

const seconds = Number(process.env.BRIVOLT_FPS_SECONDS || 5);
const scales = (process.env.BRIVOLT_FPS_SCALES || '1,2,3').split(',').map(Number);

const describe = (page) => page.evaluate(() => JSON.parse(Module.ccall('brivolt_describe', 'string', [], [])));

async function framesPerSecond(page) {
  const start = await page.evaluate(() => [Module._brivolt_frame_count(), performance.now()]);
  await new Promise((done) => setTimeout(done, seconds * 1000));
  const end = await page.evaluate(() => [Module._brivolt_frame_count(), performance.now()]);
  return ((end[0] - start[0]) * 1000) / (end[1] - start[1]);
}

async function waitFor(page, check, what) {
  const giveUp = Date.now() + 30_000;
  for (;;) {
    const run = await describe(page);
    if (check(run)) return run;
    if (Date.now() > giveUp) throw new Error(`never got to ${what}: ${JSON.stringify(run)}`);
    await new Promise((done) => setTimeout(done, 50));
  }
}

const site = await serveSite();
const browser = await launchBrowser();
const rows = [];
try {
  for (const scale of scales) {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: scale,
      isMobile: true, hasTouch: true });
    // Runs played before: no guide at the first run.
    await context.addInitScript(() => {
      if (!localStorage.getItem('brivolt.store'))
        localStorage.setItem('brivolt.store', JSON.stringify({ format: 1, values: { gamesplay: 4 } }));
    });
    const page = await context.newPage();
    await page.goto(site.url);
    await page.waitForFunction(() => window.Module && Module.calledRun && Module._brivolt_frame_count() > 10,
      null, { timeout: 30_000 });
    const game = await waitFor(page, (run) => run.state === 'start', 'the start screen');
    const startScreen = await framesPerSecond(page);
    const play = await page.evaluate(() => JSON.parse(Module.ccall('brivolt_find_control', 'string', ['string'],
      ['playgame'])));
    await page.touchscreen.tap(play.x * 390, play.y * 844);
    await waitFor(page, (run) => run.state === 'running', 'a running run');
    const inRun = await framesPerSecond(page);
    rows.push({ scale, canvas: game.screen.join('x'), startScreen, inRun });
    await context.close();
  }
} finally {
  await browser.close();
  await site.close();
}

console.log(`Frames per second, headless chromium on software GL, 390x844 phone, ${seconds} s each:`);
console.log('  scale  canvas      start screen  in a run');
for (const r of rows)
  console.log(`  ${String(r.scale).padEnd(6)} ${r.canvas.padEnd(11)} ${r.startScreen.toFixed(1).padStart(12)}  ${r.inRun.toFixed(1).padStart(8)}`);
