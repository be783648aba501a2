// The page in Debian's Chromium, as a player meets it: it reaches Home, a real click on tap to
// play and touch taps on the sky start a flight with balloons, a hidden tab pauses it, a reload
// comes back to Home with the same install date and one more session, the page starts offline
// once loaded, and it logs no error.
//   node web/test/browser.test.mjs [build/web] [screenshot.png]
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import path from 'node:path';

const here = path.dirname(new URL(import.meta.url).pathname);
const root = path.resolve(process.argv[2] || path.join(here, '../../build/web'));
const shot = process.argv[3] || '';
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.json': 'application/json', '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.svg': 'image/svg+xml' };

function findChromium() {
  if (process.env.BF_CHROMIUM) return process.env.BF_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch { /* next */ }
  }
  throw new Error('no chromium on PATH (apt-get install chromium, or set BF_CHROMIUM)');
}

// A static server on the loopback address, on a port the system picks.
function serve() {
  const server = createServer(async (req, res) => {
    const url = new URL(req.url, 'http://x');
    const file = path.join(root, decodeURIComponent(url.pathname === '/' ? '/index.html' : url.pathname));
    if (!file.startsWith(root)) { res.writeHead(403); res.end(); return; }
    try {
      const body = await readFile(file);
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
      res.end(body);
    } catch {
      res.writeHead(404); res.end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

let passed = 0, failed = 0;
function check(what, ok, detail = '') {
  if (ok) { passed++; console.log(`ok   ${what}`); } else { failed++; console.log(`FAIL ${what} ${detail}`); }
}

const server = await serve();
const base = `http://127.0.0.1:${server.address().port}/`;

const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
  '--disable-quic', '--autoplay-policy=no-user-gesture-required'];
if (process.getuid?.() === 0) args.push('--no-sandbox');  // Chromium will not start as root otherwise
const browser = await chromium.launch({ executablePath: findChromium(), headless: false, args });
const context = await browser.newContext({ viewport: { width: 540, height: 960 }, hasTouch: true, deviceScaleFactor: 1 });
const errors = [];
try {
  const page = await context.newPage();
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));

  // The tab goes to the background and comes back, as when the player switches apps.
  const hideAndShow = async (p, awayMs = 0) => {
    const other = await context.newPage();
    await other.bringToFront();
    const hidden = await p.evaluate(() => document.hidden);
    const say = (h) => p.evaluate((v) => {  // a headless window may stay "visible": say it as a browser would
      Object.defineProperty(document, 'hidden', { value: v, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, h);
    if (!hidden) await say(true);
    await p.waitForTimeout(300);
    if (awayMs) {
      await p.evaluate((ms) => {
        window.bfClockOffset += ms;
        sessionStorage.setItem('bfClockOffset', String(window.bfClockOffset));
      }, awayMs);
    }
    await p.bringToFront();
    await other.close();
    if (!hidden) await say(false);
    await p.waitForTimeout(300);
  };
  const state = () => page.evaluate(() => window.bfState && window.bfState());
  const waitFor = async (what, pred, ms) => {
    const end = Date.now() + ms;
    let s = null;
    while (Date.now() < end) {
      s = await state().catch(() => null);
      if (s && pred(s)) return s;
      await page.waitForTimeout(100);
    }
    throw new Error(`${what}: not within ${ms} ms; last state ${JSON.stringify(s && { screen: s.screen, balloons: s.balloons })}`);
  };

  // The page's clock, which the test moves on to stand for time away.
  await context.addInitScript(() => {
    const realNow = Date.now.bind(Date);
    window.bfClockOffset = Number(sessionStorage.getItem('bfClockOffset') || 0);
    Date.now = () => realNow() + window.bfClockOffset;
  });
  const t0 = Date.now();
  await page.goto(base);
  let s = await waitFor('Home', (x) => x.screen === 'Home' && x.frame > 5, 30000);
  const homeMs = Date.now() - t0;
  console.log(`home screen after ${homeMs} ms`);
  check('the page reaches Home', s.screen === 'Home');
  check('bfState() is the runner\'s snapshot, with its controls', Array.isArray(s.controls) && s.controls.length > 0 &&
    typeof s.DateOfInstall === 'string', JSON.stringify(Object.keys(s).slice(0, 8)));
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { w: c.width, h: c.height, cw: c.clientWidth, ch: c.clientHeight, sw: document.documentElement.scrollWidth,
      sh: document.documentElement.scrollHeight };
  });
  check('the canvas fills the viewport', canvas.cw === 540 && canvas.ch === 960 && canvas.w === 540 && canvas.h === 960,
    JSON.stringify(canvas));
  check('the page does not scroll', canvas.sw <= 540 && canvas.sh <= 960, JSON.stringify(canvas));
  const install = s.DateOfInstall, sessions = s.TotalSessions;

  // A real pointer click on tap to play, then finger taps on the sky.
  await page.mouse.click(270, 700);
  s = await waitFor('the flight', (x) => x.screen !== 'Home', 10000);
  for (let i = 0; i < 4; i++) {
    await page.touchscreen.tap(440 + i * 10, 150 + i * 20);
    await page.waitForTimeout(250);
  }
  s = await waitFor('balloons', (x) => x.balloons > 0, 10000);
  check('a click and taps start a flight with balloons', s.balloons > 0, JSON.stringify({ screen: s.screen, balloons: s.balloons }));
  // The frame rate in flight (a measurement: the goal is 60 with vsync on, see docs/web.md).
  const f0 = s.frame, w0 = Date.now();
  await page.waitForTimeout(2000);
  s = await state();
  console.log(`flight at ${((s.frame - f0) * 1000 / (Date.now() - w0)).toFixed(1)} frames a second (540x960)`);
  if (shot) {
    await page.screenshot({ path: shot });
    console.log(`screenshot ${shot}`);
  }

  // A hidden tab pauses the flight; coming back shows the pause screen.
  // The player comes back two hours later: a new session.
  await hideAndShow(page, 2 * 3600 * 1000);
  s = await waitFor('the pause screen', (x) => x.screen === 'Pause', 5000).catch(() => state());
  check('a hidden tab pauses the flight and comes back on the pause screen', s && s.screen === 'Pause',
    JSON.stringify(s && { screen: s.screen }));
  s = await waitFor('the session count', (x) => x.TotalSessions > sessions, 5000).catch(() => state());
  check('coming back after two hours counts a session', s && s.TotalSessions === sessions + 1,
    `${s && s.TotalSessions} vs ${sessions}`);

  // The save reaches the browser's storage; a reload comes back to Home with the same player.
  // Going to the background saves (the session count with it), and the page stores the save.
  const synced = await page.evaluate(() => Module.bfSynced || 0);
  await hideAndShow(page);
  await page.waitForFunction((n) => (Module.bfSynced || 0) > n, synced, { timeout: 10000 });
  await page.reload();
  s = await waitFor('Home after the reload', (x) => x.screen === 'Home' && x.frame > 5, 30000);
  check('a reload comes back to Home', s.screen === 'Home');
  check('with the same install date', s.DateOfInstall === install, `${s.DateOfInstall} vs ${install}`);
  check('and one more session', s.TotalSessions === sessions + 1, `${s.TotalSessions} vs ${sessions}`);
  // Offline once loaded: the service worker keeps the game's files.
  await page.waitForFunction(async () => {
    await navigator.serviceWorker.ready;
    return !!(await caches.match('balloon-flight.wasm')) && !!(await caches.match('balloon-flight.data'));
  }, null, { timeout: 20000, polling: 250 });
  await context.setOffline(true);
  await page.reload();
  s = await waitFor('Home offline', (x) => x.screen === 'Home' && x.frame > 5, 30000).catch(() => null);
  check('the page starts offline once loaded', s && s.screen === 'Home');
  await context.setOffline(false);
  // Escape pauses a flight too.
  await page.mouse.click(270, 700);
  await waitFor('the second flight', (x) => x.screen === 'Hud', 10000);
  await page.keyboard.press('Escape');
  s = await waitFor('the pause screen after Escape', (x) => x.screen === 'Pause', 5000).catch(() => state());
  check('Escape pauses the flight', s && s.screen === 'Pause', JSON.stringify(s && { screen: s.screen }));

  // A phone's screen: the canvas takes the device's pixels, and the runner's options come from
  // the query string (the bot plays, in French).
  const phone = await browser.newContext({ viewport: { width: 360, height: 640 }, hasTouch: true, isMobile: true,
    deviceScaleFactor: 2 });
  // A browser that refuses storage: the game plays on, with a one-line notice.
  await phone.addInitScript(() => Object.defineProperty(window, 'indexedDB', { value: undefined }));
  const p2 = await phone.newPage();
  p2.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  p2.on('pageerror', (e) => errors.push(String(e)));
  await p2.goto(base + '?seed=1&autoplay=1&fixedStep=1&language=French');
  const size = await p2.waitForFunction(() => {
    const st = window.bfState && window.bfState();
    const c = document.getElementById('canvas');
    return st && st.frame > 5 && { w: c.width, h: c.height, language: st.language, screen: st.screen };
  }, null, { timeout: 30000 }).then((h) => h.jsonValue());
  check('the canvas has the device pixel ratio', size.w === 720 && size.h === 1280, JSON.stringify(size));
  check('the language comes from the query string', size.language === 'French', JSON.stringify(size));
  const notice = await p2.evaluate(() => { const n = document.getElementById('notice'); return !n.hidden && n.textContent; });
  check('without storage the page says so in one line and plays', !!notice && !notice.includes('\n'), String(notice));
  const flew = await p2.waitForFunction(() => { const st = window.bfState(); return st.balloons > 0 && st; }, null,
    { timeout: 20000 }).then((h) => h.jsonValue()).catch(() => null);
  check('autoplay from the query string flies', flew && flew.balloons > 0);
  await phone.close();
} catch (e) {
  check('the browser run', false, e.message);
} finally {
  await browser.close();
  server.close();
}
check('the page logs no error', errors.length === 0, errors.slice(0, 5).join(' | '));
console.log(`browser: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
