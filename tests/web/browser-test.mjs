// The browser build in a real browser: Debian's chromium, headless, driven by puppeteer-core
// against scripts/serve-web, with a phone's screen and real touch events.
// Usage: scripts/web-test [--shots DIR] (builds first), or node tests/web/browser-test.mjs [--shots DIR]
// Exit status 0 when every check passed; prints its measurements as `figure:` lines.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

// puppeteer-core is installed by scripts/web-test outside the clone (SHELFPOP_NPM_DIR).
const npmDir = process.env.SHELFPOP_NPM_DIR || path.dirname(fileURLToPath(import.meta.url));
const pup = createRequire(path.join(npmDir, 'package.json'))('puppeteer-core');
const puppeteer = pup.default || pup;

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const argv = process.argv.slice(2);
const SHOTS = argv.includes('--shots') ? argv[argv.indexOf('--shots') + 1] : fs.mkdtempSync(path.join(os.tmpdir(), 'shelfpop-shots-'));
fs.mkdirSync(SHOTS, { recursive: true });
const CHROMIUM = process.env.SHELFPOP_CHROMIUM || '/usr/bin/chromium';
// The game's picture in surface pixels: 1080 wide, as tall as the phone's shape makes it (read
// from the page once the menu is up).
const SURFACE = { w: 1080, h: 1920 };

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok' : 'FAIL'}: ${what}`);
  if (!ok) failures++;
  return ok;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function startServer() {
  const server = spawn('python3', [path.join(ROOT, 'scripts/serve-web'), '0'], {
    env: { ...process.env, SHELFPOP_SERVE_QUIET: '1' },
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  return new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error('serve-web did not start')), 10000);
    server.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (m) {
        clearTimeout(timer);
        resolve({ server, url: m[0] });
      }
    });
    server.on('exit', (code) => reject(new Error(`serve-web exited with ${code}`)));
  });
}

// Runs fn(...args) in the page and returns its value. Unlike page.evaluate it does not count
// as a gesture of the player's: the page's sound must wait for a real tap.
const sessions = new WeakMap();
async function inPage(page, fn, ...args) {
  if (!sessions.has(page)) sessions.set(page, await page.createCDPSession());
  const r = await sessions.get(page).send('Runtime.evaluate', {
    expression: `(${fn})(...${JSON.stringify(args)})`, returnByValue: true, awaitPromise: true, userGesture: false,
  });
  if (r.exceptionDetails) {
    const e = r.exceptionDetails;
    throw new Error((e.exception && (e.exception.description || e.exception.value)) || e.text);
  }
  return r.result.value;
}

// One runner line through the page's own function; its answer parsed (null for commands
// that answer nothing).
async function run(page, line) {
  const text = await inPage(page, (l) => window.shelfpop.run(l), line);
  if (!text) return null;
  const j = JSON.parse(text.split('\n')[0]);
  if (j.error) throw new Error(`runner: ${line}: ${j.error}`);
  return j;
}

// Polls until fn() is truthy; bounded by `ms`.
async function until(fn, ms, what) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    try {
      const v = await fn();
      if (v) return v;
    } catch (e) {
      // The game still starting, or the page between two documents (a reload).
      if (!/has not started|context was destroyed|Cannot find (default execution )?context|navigated/.test(String(e))) throw e;
    }
    await sleep(50);
  }
  throw new Error(`timed out waiting for ${what}`);
}

const sceneIs = (page, name) => async () => {
  const ready = await inPage(page, () => !!(window.shelfpop && window.Module && Module.calledRun));
  if (!ready) return false;
  const s = await run(page, 'scene');
  return s && s.scene === name;
};

// Surface pixels (the game's picture) to page pixels, through any letterbox.
async function toPage(page, [x, y]) {
  const r = await inPage(page, () => {
    const b = document.getElementById('canvas').getBoundingClientRect();
    return { x: b.x, y: b.y, w: b.width, h: b.height };
  });
  const s = Math.min(r.w / SURFACE.w, r.h / SURFACE.h);
  return { x: r.x + (r.w - SURFACE.w * s) / 2 + x * s, y: r.y + (r.h - SURFACE.h * s) / 2 + y * s };
}

function componentOf(obj, type) {
  return (obj.components || []).find((c) => c.type === type);
}

// The front layer of every box on the board: its slots with their item kinds and screen points.
async function boardView(page) {
  const boxes = (await run(page, 'find BoxHolder')).paths;
  const views = [];
  for (const p of boxes) {
    const box = (await run(page, `dump "${p}"`)).object;
    const layers = (componentOf(box, 'BoxHolder').fields.layers || []).filter((l) => l);
    const byPath = new Map();
    (function walk(o) { byPath.set(o.path, o); (o.children || []).forEach(walk); })(box);
    let front = null;
    for (let i = layers.length - 1; i >= 0; i--) {
      const l = byPath.get(layers[i]);
      if (l && l.activeInHierarchy) { front = l; break; }
    }
    if (!front) continue;
    const slots = [];
    for (const s of front.children || []) {
      const slot = componentOf(s, 'ItemSlot');
      if (!slot) continue;
      const item = (s.children || [])[0];
      const drag = item && componentOf(item, 'Drag');
      slots.push({
        screen: s.screen,
        free: !item && slot.fields.isAvailable,
        kind: drag ? drag.fields.itemName : null,
        item: item ? { screen: item.screen, draggable: !!(drag && drag.enabled) } : null,
      });
    }
    views.push({ path: p, slots });
  }
  return views;
}

// A drag that completes a triple: a box with two of a kind and a free slot, and that kind
// draggable in another box.
function tripleMove(views) {
  for (const to of views) {
    const free = to.slots.find((s) => s.free);
    if (!free) continue;
    const counts = {};
    for (const s of to.slots) if (s.kind) counts[s.kind] = (counts[s.kind] || 0) + 1;
    for (const [kind, n] of Object.entries(counts)) {
      if (n !== 2) continue;
      for (const from of views) {
        if (from === to) continue;
        const s = from.slots.find((x) => x.kind === kind && x.item && x.item.draggable);
        if (s) return { from: s.item.screen, to: free.screen, kind };
      }
    }
  }
  return null;
}

// A drag that builds a pair beside a free slot, for a board that offers no triple yet.
function pairMove(views) {
  for (const to of views) {
    if (to.slots.filter((s) => s.free).length < 2) continue;
    for (const s of to.slots) {
      if (!s.kind) continue;
      for (const from of views) {
        if (from === to) continue;
        const m = from.slots.find((x) => x.kind === s.kind && x.item && x.item.draggable);
        if (m) return { from: m.item.screen, to: to.slots.find((x) => x.free).screen, kind: s.kind, pair: true };
      }
    }
  }
  return null;
}

// Any item to a free slot of another box (one with its kind first): the board moves on.
function anyMove(views) {
  let best = null;
  for (const to of views) {
    const free = to.slots.find((s) => s.free);
    if (!free) continue;
    for (const from of views) {
      if (from === to) continue;
      for (const s of from.slots) {
        if (!s.item || !s.item.draggable) continue;
        const same = to.slots.some((x) => x.kind === s.kind);
        if (!best || (same && !best.same)) best = { from: s.item.screen, to: free.screen, kind: s.kind, pair: true, same };
      }
    }
  }
  return best;
}

async function touchDrag(page, from, to, steps, frameTimes, midShot) {
  const a = await toPage(page, from);
  const b = await toPage(page, to);
  const cdp = await page.createCDPSession();
  const point = (p) => [{ x: p.x, y: p.y, id: 1, radiusX: 2, radiusY: 2, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(a) });
  await sleep(60);
  await inPage(page, () => {
    window.__frames = [];
    const tick = (t) => { window.__frames.push(t); if (window.__frames.length < 100000 && window.__measuring) requestAnimationFrame(tick); };
    window.__measuring = true;
    requestAnimationFrame(tick);
  });
  for (let i = 1; i <= steps; i++) {
    const p = { x: a.x + ((b.x - a.x) * i) / steps, y: a.y + ((b.y - a.y) * i) / steps };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(p) });
    await sleep(16);
  }
  const frames = await inPage(page, () => { window.__measuring = false; return window.__frames; });
  if (midShot) {
    await sleep(300);  // the finger held still over the target: the item under it on screen
    await page.screenshot({ path: midShot });
  }
  for (let i = 1; i < frames.length; i++) frameTimes.push(frames[i] - frames[i - 1]);
  await sleep(60);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

function percentile(values, q) {
  const v = [...values].sort((x, y) => x - y);
  return v.length ? v[Math.min(v.length - 1, Math.floor(q * v.length))] : NaN;
}

// A touch tap on a point of the game's surface.
async function tapSurface(page, point) {
  const p = await toPage(page, point);
  await page.touchscreen.tap(p.x, p.y);
}

const pathsOf = async (page, type) => (await run(page, `find ${type}`)).paths;

// The state of the page's sound ('none' before SDL made it).
const soundState = (page) => inPage(page, () => {
  const ctx = window.Module && Module.SDL2 && Module.SDL2.audioContext;
  return ctx ? ctx.state : 'none';
});

// The simulated networks as the game ships them, but asking for consent (as in the EEA) and
// with ads that come quickly: the second visit plays through the consent form and an ad.
function consentAdsConfig() {
  const cfg = JSON.parse(fs.readFileSync(path.join(ROOT, 'data/ads-sim.json'), 'utf8'));
  cfg.consent = { ...cfg.consent, status: 2, formAvailable: true };
  cfg.primary.defaults = { ...cfg.primary.defaults, latency: 0.3 };
  return JSON.stringify(cfg);
}
const CONSENT_CONFIG = 'qa/consent-ads.json';

async function openPage(browser, problems) {
  const page = await browser.newPage();
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(`console: ${m.text()}`);
    if (process.env.SHELFPOP_WEB_VERBOSE) console.log(`page ${m.type()}: ${m.text()}`);
  });
  page.on('pageerror', (e) => problems.push(`page: ${e}`));
  page.on('requestfailed', (r) => problems.push(`request: ${r.url()} ${r.failure() && r.failure().errorText}`));
  // A phone in portrait: 390x844 CSS pixels at three device pixels each, touch only.
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  return page;
}

// The goods level's countdown, in seconds left.
async function countdown(page) {
  const timer = (await pathsOf(page, 'Timer'))[0];
  return componentOf((await run(page, `dump "${timer}"`)).object, 'Timer').fields.totalTime;
}

// Bottles in each slot of each rack on screen.
async function rackView(page) {
  const parent = (await run(page, 'dump RackCanvas/RackParent')).object;
  return (parent.children || []).filter((r) => r.activeInHierarchy).map((r) => ({
    path: r.path,
    slots: (((r.children || []).find((c) => c.name === 'Slots') || {}).children || []).map((s) => ({
      screen: s.screen,
      bottle: (s.children || [])[0] || null,
    })),
  }));
}
const bottlesIn = (views, rack) => views.find((r) => r.path === rack).slots.filter((s) => s.bottle).length;

// The first visit: menu, Play, a triple, the background, a reload, the mouse, the back action.
async function firstVisit(browser, url, problems) {
  const page = await openPage(browser, problems);
  await page.goto(url, { waitUntil: 'load' });
  await until(() => inPage(page, () => window.shelfpop && window.shelfpop.firstFrameAt), 60000, 'the first frame');
  await until(sceneIs(page, 'Scenes/MainMenu'), 60000, 'the main menu');
  const menuAt = await inPage(page, () => performance.now());
  const firstFrame = await inPage(page, () => window.shelfpop.firstFrameAt);
  console.log(`figure: navigation to first frame ${(firstFrame / 1000).toFixed(2)} s`);
  console.log(`figure: navigation to main menu (interactive) ${(menuAt / 1000).toFixed(2)} s`);
  check(true, 'the game reaches its main menu');
  const backing = await inPage(page, () => { const c = document.getElementById('canvas'); return [c.width, c.height]; });
  check(backing[0] === 390 * 3 && backing[1] === 844 * 3, `the canvas draws at the device's pixel ratio (${backing.join('x')})`);
  // The game's picture takes the phone's shape (the root canvas's centre is the picture's).
  const centre = (await run(page, 'dump MenuCanvas')).object.screen;
  check(Math.abs(centre[1] / centre[0] - 844 / 390) < 0.01,
    `the game's picture fills the phone's screen (${2 * centre[0]}x${2 * centre[1]}, no bars)`);
  SURFACE.w = 2 * centre[0];
  SURFACE.h = 2 * centre[1];
  await sleep(1500);  // the menu's opening animations
  await page.screenshot({ path: path.join(SHOTS, 'web-menu.png') });

  // The browser holds the sound back until the player touches the page.
  const soundBefore = await soundState(page);
  await tapSurface(page, (await run(page, 'dump MenuCanvas/Home/PlayButton')).object.screen);
  await until(sceneIs(page, 'Scenes/GamPlayNew'), 30000, 'a goods level after the tap on Play');
  check(true, 'a touch tap on Play starts a goods level');
  const soundAfter = await until(async () => { const s = await soundState(page); return s === 'running' && s; }, 5000,
    'the sound to start after the first tap').catch(() => soundState(page));
  check(soundBefore === 'suspended' && soundAfter === 'running', `the sound starts with the first tap (${soundBefore}, then ${soundAfter})`);
  await sleep(2500);  // the board's entrance

  // A page out of sight is a phone app in the background: the countdown that ran a moment
  // ago stands still until the page is back. Checked on the fresh board: a cleared one has
  // stopped its countdown for good.
  const c0 = await countdown(page);
  await sleep(1000);
  const c1 = await countdown(page);
  const other = await browser.newPage();
  await other.bringToFront();
  const hidden = await inPage(page, () => document.visibilityState);
  const away = Date.now();
  await sleep(3000);
  await page.bringToFront();
  await until(() => inPage(page, () => document.visibilityState === 'visible'), 5000, 'the page in sight again');
  const awaySeconds = (Date.now() - away) / 1000;
  const c2 = await countdown(page);
  await other.close();
  check(c0 - c1 > 0.5 && hidden === 'hidden' && c1 - c2 < 1,
    `a hidden page goes to the background: the countdown ran ${(c0 - c1).toFixed(2)} s in a second in sight, ` +
    `${(c1 - c2).toFixed(2)} s over ${awaySeconds.toFixed(1)} s ${hidden}`);

  const frameTimes = [];
  let cleared = false;
  for (let attempt = 0; attempt < 10 && !cleared; attempt++) {
    const views = await boardView(page);
    const move = tripleMove(views) || pairMove(views) || anyMove(views);
    if (!move) break;
    const before = (await pathsOf(page, 'Drag')).length;
    await touchDrag(page, move.from, move.to, 20, frameTimes, attempt === 0 ? path.join(SHOTS, 'web-mid-drag.png') : null);
    await sleep(1500);
    const after = (await pathsOf(page, 'Drag')).length;
    cleared = !move.pair && after <= before - 3;
    if (!cleared && !move.pair) console.log(`note: a drag of ${move.kind} left ${after} of ${before} items`);
  }
  check(cleared, 'a touch drag moves an item and a triple clears');
  console.log(`figure: frame pacing during drags: median ${percentile(frameTimes, 0.5).toFixed(1)} ms, ` +
    `99th percentile ${percentile(frameTimes, 0.99).toFixed(1)} ms over ${frameTimes.length} frames`);
  await page.screenshot({ path: path.join(SHOTS, 'web-level.png') });


  // Progress is written through to the browser's storage: what the store holds now is
  // what it holds after a reload.
  await run(page, 'pref-set WebCheck int 4711');
  const prefs = (await run(page, 'prefs')).prefs;
  await until(() => inPage(page, () => window.shelfpop.synced()), 10000, 'the store copied to the browser');
  await page.reload({ waitUntil: 'load' });
  await until(sceneIs(page, 'Scenes/MainMenu'), 60000, 'the main menu after the reload');
  const again = (await run(page, 'prefs')).prefs;
  check(again.WebCheck === 4711, 'a value set before a reload reads back after it');
  check(prefs.TotalStars !== undefined && again.TotalStars === prefs.TotalStars,
    `a reload keeps the stars (${prefs.TotalStars} before, ${again.TotalStars} after)`);
  // A mouse plays as well as a finger.
  await sleep(1500);
  const levels = await toPage(page, (await run(page, 'dump MenuCanvas/Home/LevelsButton')).object.screen);
  await page.mouse.click(levels.x, levels.y);
  await until(sceneIs(page, 'Levels'), 30000, 'the level selection after a mouse click on Levels');
  check(true, 'a mouse click on Levels opens the level selection');
  await sleep(1500);
  await inPage(page, () => history.back());
  await until(sceneIs(page, 'Scenes/MainMenu'), 30000, 'the main menu after the browser\'s back action');
  check(true, "the browser's back action leads back to the main menu");
  await page.close();
}

// The second visit, with the consent form asked for: the form, a full-screen ad, a rack level.
async function secondVisit(browser, url, problems) {
  const page = await openPage(browser, problems);
  await page.setRequestInterception(true);
  const config = consentAdsConfig();
  page.on('request', (r) => {
    if (new URL(r.url()).pathname === `/${CONSENT_CONFIG}`) r.respond({ status: 200, contentType: 'application/json', body: config });
    else r.continue();
  });
  await page.goto(`${url}?ads-config=${CONSENT_CONFIG}`, { waitUntil: 'load' });
  const dialog = (await until(async () => {
    const ready = await inPage(page, () => !!(window.shelfpop && window.Module && Module.calledRun));
    return ready && (await pathsOf(page, 'SimConsentDialog'))[0];
  }, 60000, 'the consent form'));
  // The form comes up over the loading screen; the player answers it over the menu (a press
  // held while one scene gives way to the next is dropped with it).
  await until(sceneIs(page, 'Scenes/MainMenu'), 60000, 'the main menu behind the consent form');
  await sleep(1000);
  await page.screenshot({ path: path.join(SHOTS, 'web-consent.png') });
  await tapSurface(page, (await run(page, `dump "${dialog}/Card/Consent"`)).object.screen);
  await until(async () => (await pathsOf(page, 'SimConsentDialog')).length === 0, 10000, 'the consent form to close');
  check(true, 'the consent form shows and a tap on Consent closes it');

  // A full-screen ad covers the game, which stands still under it, and its close button ends it.
  await run(page, 'call showAD showAD.loadInter');
  const ad = await until(async () => {
    const shown = (await pathsOf(page, 'SimAdOverlay'))[0];
    if (!shown) await run(page, 'call showAD showAD.showInt');
    return shown;
  }, 20000, 'an interstitial ad on screen');
  await sleep(500);
  const under = await run(page, 'time');
  await page.screenshot({ path: path.join(SHOTS, 'web-ad.png') });
  await tapSurface(page, (await run(page, `dump "${ad}/Card/Countdown"`)).object.screen);
  await until(async () => (await pathsOf(page, 'SimAdOverlay')).length === 0, 10000, 'the ad to close');
  const after = await run(page, 'time');
  check(under.suspended === true && after.suspended === false,
    'a full-screen ad shows over the suspended game and its close button ends it');

  // The second mode: a touch drag puts a bottle on the empty rack.
  await run(page, 'load RackLevel2');
  await until(sceneIs(page, 'RackLevel2'), 30000, 'the rack level');
  await sleep(2000);
  const racks = await rackView(page);
  const to = racks.find((r) => r.slots.some((s) => !s.bottle));
  const from = to && racks.find((r) => r !== to && r.slots.some((s) => s.bottle));
  if (check(!!from, 'a rack level runs, with a bottle to move and a free slot')) {
    const bottle = from.slots.find((s) => s.bottle).bottle;
    await touchDrag(page, bottle.screen, to.slots.find((s) => !s.bottle).screen, 20, [], null);
    await sleep(1500);
    const moved = bottlesIn(await rackView(page), to.path);
    check(moved === bottlesIn(racks, to.path) + 1, `a touch drag puts a ${bottle.name} on ${to.path} (${moved} bottles there now)`);
  }
  await page.screenshot({ path: path.join(SHOTS, 'web-rack.png') });
  await page.close();
}

async function main() {
  const { server, url } = await startServer();
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--mute-audio'];
  // Chromium's sandbox refuses to run as root; as any other user it stays on.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'shelfpop-browser-'));
  const problems = [];
  let browser = null;
  try {
    browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args, userDataDir: profile });
    await firstVisit(browser, url, problems);
    await secondVisit(browser, url, problems);
    check(problems.length === 0, `the console shows no error${problems.length ? ':\n  ' + problems.join('\n  ') : ''}`);
    console.log(`screenshots: ${SHOTS}`);
  } finally {
    if (browser) await browser.close();
    server.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  return failures;
}

main().then((f) => process.exit(f ? 1 : 0), (e) => { console.error(`FAIL: ${e.stack || e}`); process.exit(1); });
