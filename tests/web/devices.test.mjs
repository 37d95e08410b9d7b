// The browser's device services as the game reaches them: HTTP GET through the browser, new tabs,
// reachability, the clipboard and vibration.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  answerContestService, browserSession, openGame, phone, waitForRun, waitLimit, watchConsole,
} from './support.mjs';

const session = browserSession();

async function withGame(run, contestReply = undefined, pageScript = undefined) {
  // No offline worker: it would answer the page's requests before the tests' routes could.
  const context = await session.browser.newContext({ ...phone, serviceWorkers: 'block' });
  const asked = await answerContestService(context, contestReply);
  if (pageScript) await context.addInitScript(pageScript);
  try {
    const page = await context.newPage();
    const log = watchConsole(page);
    await openGame(page, session.site.url);
    await run(page, log, context, asked);
  } finally {
    await context.close();
  }
}

// A GET by the game's HTTP client, waited for until it is handed back.
async function httpGet(page, url, timeoutSeconds = 0) {
  const id = await page.evaluate(([u, t]) => Module.ccall('brivolt_http_get', 'number', ['string', 'number'], [u, t]),
    [url, timeoutSeconds]);
  assert.ok(id >= 0, 'the page has an HTTP client');
  const handle = await page.waitForFunction((n) => {
    const reply = JSON.parse(Module.ccall('brivolt_http_reply', 'string', ['number'], [n]));
    return reply.done ? reply : false;
  }, id, waitLimit);
  return handle.jsonValue();
}

test('HTTP GET hands back the status and body the server sent, and says why when none came', async () => {
  await withGame(async (page) => {
    const served = [];
    await page.route('**/dates/**', (route) => {
      const name = new URL(route.request().url()).pathname.split('/').pop();
      served.push(name);
      if (name === 'open') return route.fulfill({ status: 200, body: '2025-06-01T00:00:00+00:00/2025-06-30/now' });
      if (name === 'gone') return route.fulfill({ status: 404, body: 'no such window' });
      if (name === 'refused') return route.abort('connectionrefused');
      return undefined;  // 'silent': never answered
    });
    const cases = [
      { name: 'open', status: 200, body: '2025-06-01T00:00:00+00:00/2025-06-30/now', error: '' },
      { name: 'gone', status: 404, body: 'no such window', error: '' },
      { name: 'refused', status: 0, body: '', error: /no reply/ },
      { name: 'silent', status: 0, body: '', error: /^timed out after 0\.4 s$/, timeout: 0.4 },
    ];
    for (const c of cases) {
      const reply = await httpGet(page, new URL(`dates/${c.name}`, session.site.url).href, c.timeout);
      assert.equal(reply.status, c.status, c.name);
      assert.equal(reply.body, c.body, c.name);
      if (c.error instanceof RegExp) assert.match(reply.error, c.error, c.name);
      else assert.equal(reply.error, c.error, c.name);
    }
    // Asked again, the server is asked again: no reply comes from a cache.
    await httpGet(page, new URL('dates/open', session.site.url).href);
    assert.deepEqual(served, ['open', 'gone', 'refused', 'silent', 'open']);
  });
});

test('the game asks the contest date service through the browser and shows the banner in the window', async () => {
  const now = Date.now();
  const iso = (ms) => new Date(ms).toISOString().replace(/\.\d+Z$/, '+00:00');
  const cases = [
    { name: 'inside the window', reply: `${iso(now - 86_400_000)}/${iso(now + 86_400_000)}/${iso(now)}`, shown: true },
    { name: 'after it', reply: `${iso(now - 2 * 86_400_000)}/${iso(now - 86_400_000)}/${iso(now)}`, shown: false },
    { name: 'a garbled reply', reply: 'closed for today', shown: false, line: /contest dates: field 1/ },
  ];
  for (const c of cases) {
    await withGame(async (page, log, context, asked) => {
      const run = await waitForRun(page, (r) => r.contest !== undefined && asked.length > 0 && r.frames > 30,
        'the contest check');
      assert.deepEqual(asked, ['GET'], c.name);
      if (c.shown) await waitForRun(page, (r) => r.contest, `the banner (${c.name})`);
      else assert.equal(run.contest, false, c.name);
      if (c.line) assert.ok(log.lines.some((l) => c.line.test(l)), `${c.name}: ${log.lines.join('\n')}`);
    }, c.reply);
  }
});

test('a web link opens in a new tab that cannot reach back to the game; other links are refused', async () => {
  await withGame(async (page, log, context) => {
    await context.route('https://brivolt.example/**', (route) => route.fulfill({ status: 200, body: 'listing' }));
    const open = (url) => page.evaluate((u) => Module.ccall('brivolt_open_url', 'number', ['string'], [u]), url);
    // Browsers open tabs only soon after a tap, as when the game's link control is tapped.
    await page.touchscreen.tap(195, 120);
    const [opened, took] = await Promise.all([context.waitForEvent('page', waitLimit),
      open('https://brivolt.example/get?from=game')]);
    assert.equal(took, 1);
    await opened.waitForLoadState();
    assert.equal(opened.url(), 'https://brivolt.example/get?from=game');
    assert.equal(await opened.evaluate(() => window.opener === null), true, 'the tab has no way back to the game');

    const pages = context.pages().length;
    for (const url of ['file:///data/screenshot.png', 'market://details?id=x', 'javascript:alert(1)']) {
      assert.equal(await open(url), 0, url);
    }
    assert.equal(context.pages().length, pages, 'no tab for a refused link');
    assert.ok(log.lines.some((line) => line.includes('opens only web links')), log.lines.join('\n'));
  });
});

test('reachability follows the browser going offline and back', async () => {
  await withGame(async (page, log, context) => {
    const reachable = () => page.evaluate(() => Module.ccall('brivolt_network_reachable', 'number', [], []));
    assert.equal(await reachable(), 1);
    await context.setOffline(true);
    assert.equal(await reachable(), 0);
    await context.setOffline(false);
    assert.equal(await reachable(), 1);
  });
});

test('the clipboard takes a text where the page may write to it', async () => {
  await withGame(async (page, log, context) => {
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: new URL(session.site.url).origin });
    const text = 'Can you beat my score? ✓';
    assert.equal(await page.evaluate((t) => Module.ccall('brivolt_copy_text', 'number', ['string'], [t]), text), 1);
    await page.waitForFunction((t) => navigator.clipboard.readText().then((now) => now === t), text, waitLimit);
  });
});

test('vibration reaches the browser\'s vibration interface where it has one, and nothing happens where not', async () => {
  // A phone's interface, noting what it is given (a desktop browser has one that does nothing).
  const recording = () => {
    window.buzzes = [];
    Object.defineProperty(Navigator.prototype, 'vibrate', {
      configurable: true, value: (pattern) => { window.buzzes.push(pattern); return true; } });
  };
  await withGame(async (page, log) => {
    await page.evaluate(() => Module.ccall('brivolt_vibrate', null, ['number'], [30]));
    assert.deepEqual(await page.evaluate(() => window.buzzes), [[30]]);
    assert.deepEqual(log.errors, []);
  }, undefined, recording);

  const none = () => { delete Navigator.prototype.vibrate; };
  await withGame(async (page, log) => {
    assert.equal(await page.evaluate(() => 'vibrate' in navigator), false);
    await page.evaluate(() => Module.ccall('brivolt_vibrate', null, ['number'], [30]));
    assert.deepEqual(log.errors, [], 'no interface, no complaint');
  }, undefined, none);
});
