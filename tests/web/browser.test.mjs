// The web build played in Debian's chromium (headless, software WebGL), driven with touch events over the
// DevTools protocol. Started by tests/web/run, which serves the build and says where everything is:
//   DUEL_WEB_URL      the served build-web/ folder
//   DUEL_WEB_DIR      that folder on disk
//   DUEL_WEB_RESULTS  a folder for screenshots and logs
//   DUEL_WEB_TMP      a scratch folder, removed after the run
//   DUEL_NATIVE_DUEL  the native duel executable, for the same runs without a browser
//   DUEL_SOURCE_DIR   the source tree (input scripts, the page's server)
// Every wait is for something the page shows or logs, with a generous limit for a slow machine; an input the
// game was not ready for yet is made again until its answer is logged, not after a guessed pause.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync, spawn} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {launchChromium} from './chromium.mjs';
import {decodePng} from './png.mjs';

const base = process.env.DUEL_WEB_URL;
const results = process.env.DUEL_WEB_RESULTS;
const scratch = process.env.DUEL_WEB_TMP;
const nativeDuel = process.env.DUEL_NATIVE_DUEL;
const source = process.env.DUEL_SOURCE_DIR;
// A phone held upright: 390x844 CSS pixels at a device pixel ratio of 3 (the page draws at 2 at most).
const VIEW = {width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true};
const MAX_PIXEL_RATIO = 2;
// The shapes the page is played in: the phone upright and on its side, a tablet both ways.
const PROFILES = {
  phone: VIEW,
  'phone on its side': {width: 844, height: 390, deviceScaleFactor: 3, hasTouch: true, isMobile: true},
  tablet: {width: 820, height: 1180, deviceScaleFactor: 2, hasTouch: true, isMobile: true},
  'tablet on its side': {width: 1180, height: 820, deviceScaleFactor: 2, hasTouch: true, isMobile: true},
};
const LOAD_MS = 180000;  // page to main menu; about 2 s on a quiet machine
const STEP_MS = 60000;   // one step of play

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A page whose console lines are kept, with waits for a line.
async function openPage(browser, url, view = VIEW, beforeLoad = null) {
  const page = await browser.newPage();
  await page.setViewport(view);
  if (beforeLoad) await beforeLoad(page);
  const lines = [];
  const waiters = new Set();
  let failure = null;
  const settle = (w, error, line) => {
    clearTimeout(w.timer);
    waiters.delete(w);
    if (error) w.reject(error); else w.resolve(line);
  };
  page.on('console', (message) => {
    const text = message.text();
    lines.push(text);
    for (const w of [...waiters]) if (w.pattern.test(text)) settle(w, null, text);
  });
  // A page that aborts will log nothing more: every wait ends at once.
  page.on('pageerror', (error) => {
    lines.push('pageerror: ' + error.message);
    failure = new Error('the page failed: ' + error.message);
    for (const w of [...waiters]) settle(w, failure);
  });
  // The line count now, for waiting on lines logged from here on.
  page.mark = () => lines.length;
  // Resolves with the first line matching `pattern` logged since `from`, including those already logged.
  page.waitForLine = (pattern, timeout = STEP_MS, from = 0) => {
    const seen = lines.slice(from).find((line) => pattern.test(line));
    if (seen !== undefined) return Promise.resolve(seen);
    if (failure) return Promise.reject(failure);
    return new Promise((resolve, reject) => {
      const w = {pattern, resolve, reject};
      w.timer = setTimeout(() => settle(w, new Error(`no console line like ${pattern} within ${timeout} ms; last lines:\n` +
                                                     lines.slice(from).slice(-15).join('\n'))), timeout);
      waiters.add(w);
    });
  };
  page.failed = () => failure !== null;
  page.lines = lines;
  await page.goto(url, {timeout: LOAD_MS});
  return page;
}

// Makes an input until `pattern` is logged (after the first attempt), trying again every `every` ms: a button
// that is still sliding in or a frame that has not read the input yet only costs one more attempt.
async function untilLogged(page, act, pattern, {every = 4000, timeout = STEP_MS} = {}) {
  const from = page.mark();
  const deadline = Date.now() + timeout;
  for (;;) {
    await act();
    try {
      return await page.waitForLine(pattern, Math.max(1, Math.min(every, deadline - Date.now())), from);
    } catch (error) {
      if (Date.now() >= deadline || page.failed()) throw error;
    }
  }
}

// Screenshots until `problem(image)` finds nothing wrong; the last picture is kept as `name` either way, and
// the last problem is the failure.
async function waitForPicture(page, name, problem, timeout = STEP_MS) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const png = Buffer.from(await page.screenshot({type: 'png'}));
    const image = decodePng(png);
    const wrong = problem(image);
    if (!wrong || Date.now() >= deadline) {
      fs.writeFileSync(path.join(results, name), png);
      assert.equal(wrong, null, `${name} after ${timeout} ms`);
      return image;
    }
    await sleep(250);
  }
}

async function withBrowser(body) {
  const browser = await launchChromium();
  try {
    return await body(browser);
  } finally {
    await browser.close();
  }
}

// The build served by a server of this test's own: its address is a fresh origin (no service worker, no
// saves from other tests), and it can be stopped to take the network away.
async function serveBuild() {
  const server = spawn('python3', [path.join(source, 'scripts/web-serve.py'), process.env.DUEL_WEB_DIR, '0', '--quiet'],
                       {stdio: ['ignore', 'pipe', 'inherit']});
  const exited = new Promise((resolve) => server.once('exit', resolve));
  const url = await new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const m = /at (http:\/\/127\.0\.0\.1:\d+)\//.exec(out);
      if (m) resolve(m[1]);
    });
    exited.then((code) => reject(new Error('the server ended before serving (exit ' + code + '): ' + out)));
  });
  return {url, stop: async () => { server.kill('SIGTERM'); await exited; }};
}

// Pixels of a colour family in an image, and their bounding box and centre (image pixels).
function region(image, match) {
  let count = 0, sx = 0, sy = 0, minX = Infinity, minY = Infinity, maxX = -1, maxY = -1;
  for (let y = 0; y < image.height; ++y)
    for (let x = 0; x < image.width; ++x) {
      const o = (y * image.width + x) * 4;
      if (!match(image.pixels[o], image.pixels[o + 1], image.pixels[o + 2])) continue;
      ++count; sx += x; sy += y;
      minX = Math.min(minX, x); maxX = Math.max(maxX, x); minY = Math.min(minY, y); maxY = Math.max(maxY, y);
    }
  return {count, x: sx / count, y: sy / count, minX, minY, maxX, maxY};
}

// The main menu's three buttons: play (orange), store (green), settings (blue), stacked in the lower half.
function menuButtons(image) {
  const play = region(image, (r, g, b) => r > 200 && g > 95 && g < 150 && b < 70);
  const store = region(image, (r, g, b) => r < 90 && g > 160 && b > 60 && b < 130);
  const settings = region(image, (r, g, b) => r < 100 && g > 100 && g < 160 && b > 190);
  return {play, store, settings};
}

// A drag up the screen, as a thumb does along the aiming bar: from 3 % above the bottom to 93 %.
async function dragUp(page, xFraction) {
  const x = VIEW.width * xFraction;
  const from = VIEW.height * (1 - 40 / 1280), to = VIEW.height * (1 - 1192 / 1280);
  await page.touchscreen.touchStart(x, from);
  for (let i = 1; i <= 4; ++i) {
    await sleep(50);
    await page.touchscreen.touchMove(x, from + (to - from) * i / 4);
  }
  await page.touchscreen.touchEnd();
}

function stripPaths(transcript) {
  return transcript.split('\n').filter((line) => !/^[0-9]+ (Data folder|Log file|Preference store|Content folder)/.test(line))
    .join('\n');
}

// Where the buttons of the main menu are, or what is wrong with the picture.
function menuProblem(image) {
  const {play, store, settings} = menuButtons(image);
  const minimum = image.width * image.height * 0.01;
  if (!(play.count > minimum && store.count > minimum && settings.count > minimum))
    return `the three menu buttons are not all drawn (pixels: play ${play.count}, store ${store.count}, settings ${settings.count})`;
  if (!(play.y > image.height / 2 && play.y < store.y && store.y < settings.y))
    return `not play above store above settings in the lower half (centres at ${play.y}, ${store.y}, ${settings.y})`;
  const sky = region(image, (r, g, b) => b > 150 && b > r && g > 120);
  if (!(sky.count > minimum && sky.y < image.height / 3)) return 'no sky at the top';
  return null;
}

const MAIN_MENU = /^Entered view state MainMenu\.$/;

test('the main menu appears; a tap on play starts a level; a drag registers a shot', async (t) => {
  await withBrowser(async (browser) => {
    const startedAt = Date.now();
    const page = await openPage(browser, base + '/?fullscreen=0&seed=1');
    await page.waitForLine(MAIN_MENU, LOAD_MS);
    t.diagnostic('main menu after ' + (Date.now() - startedAt) + ' ms');
    await page.waitForLine(/^Camera arrived/);
    const image = await waitForPicture(page, 'main_menu.png', menuProblem);
    // The drawing buffer: the viewport at the capped pixel ratio, not the phone's 3.
    const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    assert.deepEqual(canvas, [VIEW.width * MAX_PIXEL_RATIO, VIEW.height * MAX_PIXEL_RATIO], 'the canvas\'s drawing size');

    // The touch lands where it is made: the centre of the orange button as the screenshot shows it.
    const {play} = menuButtons(image);
    await untilLogged(page, () => page.touchscreen.tap(play.x / VIEW.deviceScaleFactor, play.y / VIEW.deviceScaleFactor),
                      /^Entered view state Gameplay\.$/);
    await page.waitForLine(/^Analytic Event: Level_Start \(Level1\)\.$/);
    // The store's DUEL! button at the bottom centre starts the duel once the store has come in.
    await page.waitForLine(/EventManager\.TriggerEvent ShowIngameStoreCanvasEvent/);
    await untilLogged(page, () => page.touchscreen.tap(VIEW.width / 2, VIEW.height * (1 - 125 / 1280)),
                      /EventManager\.TriggerEvent StartLevelEvent/);
    const dragsFrom = page.mark();
    await untilLogged(page, () => dragUp(page, 300 / 720), /EventManager\.TriggerEvent RegisterPlayerShotEvent \(ShotAimingData\)/);
    assert.ok(page.lines.slice(dragsFrom).some((line) => /EventManager\.TriggerEvent PlayerStartDragEvent/.test(line)),
              'the drag started before the shot registered');
    fs.writeFileSync(path.join(results, 'play_console.txt'), page.lines.join('\n') + '\n');
    const errors = page.lines.filter((line) => /^(Error|Exception|pageerror)/.test(line));
    assert.deepEqual(errors, [], 'no errors or exceptions logged');
  });
});

test('the input script of a native headless run gives the same transcript in the page, and a reload keeps the wallet', async () => {
  const script = 'level1_win.txt';
  await withBrowser(async (browser) => {
    const page = await openPage(browser, base + `/?script=test-data/${script}&seconds=14&seed=7`);
    await page.waitForFunction('window.duelTranscript !== undefined', {timeout: LOAD_MS + STEP_MS});
    const web = stripPaths(await page.evaluate(() => window.duelTranscript));
    fs.writeFileSync(path.join(results, 'level1_win.web.transcript'), web);

    const data = fs.mkdtempSync(path.join(scratch, 'native-'));
    const nativeFile = path.join(data, 'transcript.txt');
    execFileSync(nativeDuel, ['--headless', '--seconds', '14', '--seed', '7', '--data-dir', path.join(data, 'store'),
                              '--script', path.join(source, 'tests/data/scripts', script), '--transcript', nativeFile],
                 {stdio: 'ignore', timeout: STEP_MS});
    const native = stripPaths(fs.readFileSync(nativeFile, 'utf8'));
    assert.ok(native.split('\n').length > 50, 'the native run logged the level');
    assert.equal(web, native, 'the page and the native headless runner log the same lines at the same frames');

    // The level was won: the wallet holds the bounty. The page copies its saves to IndexedDB after each write;
    // once that is done, a fresh load of the page must show the same wallet as the native game does on the
    // native store.
    await page.waitForFunction('!Module.duelSavesPending()', {timeout: STEP_MS});
    const showWallet = path.join(data, 'show_wallet.txt');
    fs.writeFileSync(showWallet, 't=0.5 key G\n');
    const nativeDump = path.join(data, 'ui.txt');
    execFileSync(nativeDuel, ['--headless', '--seconds', '4', '--data-dir', path.join(data, 'store'),
                              '--script', showWallet, '--dump-ui', nativeDump], {stdio: 'ignore', timeout: STEP_MS});
    const walletOf = (dump) => (/Wallet\/Amount Text "([^"]*)"/.exec(dump) || [])[1];
    const expected = walletOf(fs.readFileSync(nativeDump, 'utf8'));
    assert.ok(expected && expected !== '$25', 'the native store holds more than a fresh wallet: ' + expected);

    const again = await openPage(browser, base + '/?fullscreen=0&dump-ui=1');
    await again.waitForLine(MAIN_MENU, LOAD_MS);
    await untilLogged(again, () => again.keyboard.press('g'), /^Entered view state Gameplay\.$/);
    // F9 writes the UI dump; the wallet's text is there once the gameplay screen is up.
    const readDump = () => again.evaluate(() => {
      try { return Module.FS.readFile('/state/ui-dump.txt', {encoding: 'utf8'}); } catch (e) { return ''; }
    });
    let wallet;
    const deadline = Date.now() + STEP_MS;
    do {
      await again.keyboard.press('F9');
      await sleep(200);
      wallet = walletOf(await readDump());
    } while (wallet !== expected && Date.now() < deadline);
    assert.equal(wallet, expected, 'the wallet after the reload');
  });
});

test('after one visit the page starts without the network, from the offline copy', async () => {
  const server = await serveBuild();
  try {
    await withBrowser(async (browser) => {
      const page = await openPage(browser, server.url + '/?fullscreen=0');
      await page.waitForLine(MAIN_MENU, LOAD_MS);
      // The worker is active once its install has put every file of the page in its cache.
      const cached = await page.evaluate(async (timeout) => {
        const registration = await Promise.race([navigator.serviceWorker.ready,
                                                 new Promise((resolve) => setTimeout(resolve, timeout, null))]);
        if (!registration) return ['(no service worker became active within ' + timeout + ' ms)'];
        const names = ['./', FILES.js, FILES.wasm, FILES.data, 'manifest.webmanifest'];
        const found = await Promise.all(names.map((name) => caches.match(new URL(name, location.href).href)));
        return names.filter((name, i) => !found[i]);
      }, STEP_MS);
      assert.deepEqual(cached, [], 'files the offline copy lacks');
      // One entry a file: the page's query string names no copy of its own.
      const keys = await page.evaluate(async () => (await (await caches.open('corvane-duel')).keys()).map((r) => r.url));
      assert.deepEqual(keys.filter((url) => new URL(url).search !== ''), [], 'cache entries with a query string');
      assert.equal(new Set(keys).size, keys.length, 'one cache entry a file');

      await server.stop();
      await assert.rejects(fetch(server.url + '/index.html'), 'nothing answers at the page\'s address any more');
      const from = page.mark();
      await page.reload({timeout: LOAD_MS});
      await page.waitForLine(MAIN_MENU, LOAD_MS, from);
      assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'the offline copy served the page');
      const errors = page.lines.slice(from).filter((line) => /^(Error|Exception|pageerror)/.test(line));
      assert.deepEqual(errors, [], 'no errors or exceptions logged offline');
    });
  } finally {
    await server.stop();
  }
});

// The canvases' dump (F9 writes it with ?dump-ui=1), once it has a line like `ready`.
async function dumpUi(page, ready, timeout = STEP_MS) {
  const deadline = Date.now() + timeout;
  for (;;) {
    await page.evaluate(() => { try { Module.FS.unlink('/state/ui-dump.txt'); } catch (e) { /* none yet */ } });
    await page.keyboard.press('F9');
    await sleep(200);
    const text = await page.evaluate(() => {
      try { return Module.FS.readFile('/state/ui-dump.txt', {encoding: 'utf8'}); } catch (e) { return ''; }
    });
    if (ready.test(text) || Date.now() >= deadline) {
      assert.match(text, ready, 'the UI dump');
      return text;
    }
  }
}

// The dump's elements: kind, path, rectangle (drawable pixels, y up) and, for a text, where its letters are.
function parseDump(text) {
  const items = [];
  for (const line of text.split('\n')) {
    const m = /^(.*?) (Text|Image|Button|Toggle) (.*)@ (-?\d+),(-?\d+) (\d+)x(\d+)(?: color=#[0-9A-F]{8})?(?: ink=(-?\d+),(-?\d+) (\d+)x(\d+))?$/.exec(line);
    if (!m) continue;
    const rect = (x, y, w, h) => ({x: +x, y: +y, w: +w, h: +h});
    items.push({path: m[1], kind: m[2], rest: m[3], rect: rect(m[4], m[5], m[6], m[7]),
                ink: m[8] !== undefined ? rect(m[8], m[9], m[10], m[11]) : null, line});
  }
  return items;
}

// What must not overlap on a screen: the letters of every text, every icon (an image drawn from a picture
// other than a plain panel, bar or disc) and every health bar; an element and what lies within it (a text on
// its button, a chamber in the cylinder) are one thing.
function overlaps(items) {
  const things = [];
  for (const item of items) {
    if (item.kind === 'Text' && item.ink && item.ink.w > 0 && item.ink.h > 0) things.push({path: item.path, r: item.ink, line: item.line});
    else if (item.kind === 'Image' && /HealthBar\/DamageBarParent\/Frame$/.test(item.path)) things.push({path: item.path.replace(/\/Frame$/, ''), r: item.rect, line: item.line});
    else if (item.kind === 'Image' && /sprite=(?!rounded_rect|circle)\S+/.test(item.rest)) things.push({path: item.path, r: item.rect, line: item.line});
  }
  const within = (a, b) => a === b || a.startsWith(b + '/') || b.startsWith(a + '/');
  const cross = (a, b) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  const found = [];
  for (let i = 0; i < things.length; ++i)
    for (let j = i + 1; j < things.length; ++j)
      if (!within(things[i].path, things[j].path) && cross(things[i].r, things[j].r))
        found.push(things[i].line + '\n  over ' + things[j].line);
  return found;
}

// Buttons and toggles under a finger's 44 CSS px either way.
function smallTargets(items, pixelsPerCss) {
  return items.filter((item) => (item.kind === 'Button' || item.kind === 'Toggle') &&
                                (item.rect.w / pixelsPerCss < 44 || item.rect.h / pixelsPerCss < 44))
    .map((item) => `${item.line} (${(item.rect.w / pixelsPerCss).toFixed(0)}x${(item.rect.h / pixelsPerCss).toFixed(0)} CSS px)`);
}

for (const [name, view] of Object.entries(PROFILES)) {
  test(`${name} (${view.width}x${view.height}): every button takes a finger, nothing overlaps`, async (t) => {
    await withBrowser(async (browser) => {
      const page = await openPage(browser, base + '/?fullscreen=0&offline=0&seed=1&dump-ui=1', view);
      await page.waitForLine(MAIN_MENU, LOAD_MS);
      const turned = await page.evaluate(() => [window.duelTurnShown,
                                                getComputedStyle(document.getElementById('turn')).display,
                                                document.getElementById('turn').textContent.trim()]);
      if (name === 'phone on its side') {
        // Too short on its side for 44 px buttons: the page asks to be held upright, over the game.
        assert.deepEqual(turned, [true, 'flex', 'Turn your phone upright to play']);
        fs.writeFileSync(path.join(results, 'turn_your_phone.png'), Buffer.from(await page.screenshot({type: 'png'})));
        return;
      }
      assert.deepEqual(turned.slice(0, 2), [false, 'none'], 'the game is shown, not a request to turn the screen');
      const pixelsPerCss = await page.evaluate(() => Module.canvas.width / Module.canvas.clientWidth);
      assert.ok(pixelsPerCss <= MAX_PIXEL_RATIO + 1e-6, 'drawn at a pixel ratio of ' + pixelsPerCss);
      await page.waitForLine(/^Camera arrived/);
      const screens = [['main menu', () => {}, /MainMenuCanvas\/Panel\/PlayButton Button/],
                       ['store before the duel', () => untilLogged(page, () => page.keyboard.press('g'), /^Entered view state Gameplay\.$/)
                         .then(() => page.waitForLine(/EventManager\.TriggerEvent ShowIngameStoreCanvasEvent/)),
                        /IngameStoreCanvas\/Panel\/StartButton Button/],
                       ['duel', () => untilLogged(page, () => page.keyboard.press('Enter'), /EventManager\.TriggerEvent StartLevelEvent/)
                         .then(() => page.waitForLine(/EventManager\.TriggerEvent EndCountdownEvent/)),
                        /GameplayCanvas\/Controls\/MenuButton Button/]];
      const problems = [], overlapping = [];
      for (const [screen, reach, ready] of screens) {
        await reach();
        const dump = await dumpUi(page, ready);
        const slug = (name + ' ' + screen).replace(/\W+/g, '_');
        fs.writeFileSync(path.join(results, `ui_${slug}.txt`), dump);
        fs.writeFileSync(path.join(results, `ui_${slug}.png`), Buffer.from(await page.screenshot({type: 'png'})));
        const items = parseDump(dump);
        for (const small of smallTargets(items, pixelsPerCss)) problems.push(`${screen}: small target ${small}`);
        for (const over of overlaps(items)) overlapping.push(`${screen}: ${over}`);
      }
      assert.deepEqual(problems, []);
      assert.deepEqual(overlapping, [], 'no text, icon or health bar overlaps another');
    });
  });
}

test('the loading screen stays until the game has drawn its first frame; sound resumes on every gesture', async () => {
  await withBrowser(async (browser) => {
    const page = await openPage(browser, base + '/?fullscreen=0&offline=0&seed=1');
    await page.waitForLine(MAIN_MENU, LOAD_MS);
    await page.waitForLine(/^Page: first frame drawn/);
    const scene = page.lines.findIndex((line) => /^Scene \S+ loaded\.$/.test(line));
    const drawn = page.lines.findIndex((line) => /^Page: first frame drawn after \d+ ms\.$/.test(line));
    assert.ok(scene >= 0 && drawn > scene, `the first frame (line ${drawn}) comes after the scene (line ${scene})`);
    const times = await page.evaluate(() => [window.duelFirstFrame, window.duelReady,
                                             getComputedStyle(document.getElementById('loading')).display]);
    assert.equal(times[1], times[0], 'the loading screen went with the first frame');
    assert.equal(times[2], 'none');

    // The game's audio context, suspended again (as a phone does when a call comes), runs once more after the
    // next gesture of any kind; a tap, then a key.
    await page.waitForFunction(() => window.duelAudioContexts.length > 0, {timeout: STEP_MS});
    for (const gesture of [() => page.touchscreen.tap(10, 10), () => page.keyboard.press('Shift')]) {
      await page.evaluate(() => Promise.all(window.duelAudioContexts.map((c) => c.suspend())));
      assert.deepEqual(await page.evaluate(() => window.duelAudioContexts.map((c) => c.state)), ['suspended']);
      await gesture();
      await page.waitForFunction(() => window.duelAudioContexts.every((c) => c.state === 'running'), {timeout: STEP_MS});
    }
  });
});

// Every frame of the game held to at least `ms` (a phone drawing in software takes about that long), with a thumb
// that plays the duel from inside the page, counted in frames rather than in the test's own time: the game's clock
// advances by each frame's length, so a thumb that waited on the browser's messages would lose the duel whenever
// the machine running the test is slower than the phone it stands for.
//
// A flick as a quick thumb makes it on a slow phone: press, travel and release reach the page while one of its
// frames is still running, so the game reads them all in its next frame. The browser's own touch dispatch waits
// for the page to handle each event before taking the next (a frame each here), so the events are raised on the
// canvas in one go, just before a frame of the game.
const slowFramesWithThumb = (ms, view) => (page) => page.evaluateOnNewDocument((least, view) => {
  const thumb = window.duelThumb = {playing: false, aiming: false, flicks: 0, registered: 0,
                                    pendingSince: -1, readyAt: 0};
  window.duelFrameCount = 0;
  const seen = (text) => {
    if (/EventManager\.TriggerEvent EndCountdownEvent/.test(text)) thumb.aiming = true;
    // The shootout asks for the last shot: a flick from here on is no shot.
    if (/EventManager\.TriggerEvent ForceRegisterPlayerShotEvent/.test(text)) thumb.aiming = false;
    if (/EventManager\.TriggerEvent RegisterPlayerShotEvent \(ShotAimingData\)/.test(text) && thumb.pendingSince >= 0) {
      ++thumb.registered;
      thumb.pendingSince = -1;
      // The gun is ready again after its shot, as a player waits for it: a few frames (at 250 to 333 ms of the
      // game's time each, about a second), well inside the time the gang gives between shots.
      thumb.readyAt = window.duelFrameCount + 3;
    }
  };
  for (const name of ['log', 'info', 'warn', 'error']) {
    const original = console[name].bind(console);
    console[name] = (...args) => { seen(args.map(String).join(' ')); original(...args); };
  }
  const flick = () => {
    const canvas = document.getElementById('canvas');
    const x = view.width * 300 / 720;
    // The travel to the head's marker (0.9 of the aiming bar, which is 720 of the native 720-wide screen's pixels
    // tall), at this screen's scale: the layout follows the width, so the bar is that much shorter here too.
    const from = view.height * (1 - 40 / 1280), to = from - 648 * view.width / 720;
    const fire = (type, y) => {
      const point = new Touch({identifier: 1, target: canvas, clientX: x, clientY: y, pageX: x, pageY: y,
                               screenX: x, screenY: y});
      const held = type === 'touchend' ? [] : [point];
      canvas.dispatchEvent(new TouchEvent(type, {bubbles: true, cancelable: true, touches: held,
                                                 targetTouches: held, changedTouches: [point]}));
    };
    fire('touchstart', from);
    for (let i = 1; i <= 4; ++i) fire('touchmove', from + (to - from) * i / 4);
    fire('touchend', to);
  };
  const beforeFrame = () => {
    if (!thumb.playing || !thumb.aiming) return;
    const frame = window.duelFrameCount;
    if (thumb.pendingSince >= 0) {
      if (frame - thumb.pendingSince < 20) return;
      // No shot came of it: the count of registered flicks against flicks says so.
      thumb.pendingSince = -1;
    }
    if (frame < thumb.readyAt || thumb.flicks >= 12) return;
    flick();
    ++thumb.flicks;
    thumb.pendingSince = frame;
  };
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((now) => {
    const start = performance.now();
    beforeFrame();
    callback(now);
    while (performance.now() - start < least) { /* the frame's own work, drawn out */ }
    ++window.duelFrameCount;
  });
}, ms, view);

// A press, its travel and its release that reach the page within one frame make one drag with its whole travel.
test('a level played with touch on a phone whose frames are slow is won: every flick is a shot', async (t) => {
  await withBrowser(async (browser) => {
    const page = await openPage(browser, base + '/?fullscreen=0&offline=0&seed=1', VIEW, slowFramesWithThumb(250, VIEW));
    await page.waitForLine(MAIN_MENU, LOAD_MS);
    await page.waitForLine(/^Camera arrived/, LOAD_MS);
    const image = await waitForPicture(page, 'slow_main_menu.png', menuProblem);
    const {play} = menuButtons(image);
    await untilLogged(page, () => page.touchscreen.tap(play.x / VIEW.deviceScaleFactor, play.y / VIEW.deviceScaleFactor),
                      /^Entered view state Gameplay\.$/, {timeout: LOAD_MS});
    await page.waitForLine(/EventManager\.TriggerEvent ShowIngameStoreCanvasEvent/, LOAD_MS);
    await untilLogged(page, () => page.touchscreen.tap(VIEW.width / 2, VIEW.height * (1 - 125 / 1280)),
                      /EventManager\.TriggerEvent StartLevelEvent/, {timeout: LOAD_MS});
    // One flick a shot, each once the last one has registered, while aiming is open (from the end of a countdown
    // until the shootout asks for the last shot); the level is won before the aiming ends.
    await page.evaluate(() => { window.duelThumb.playing = true; });
    const won = /^Entered view state LevelSuccess\.$/;
    const ended = /^Entered view state Level(Success|Failed)\.$/;
    const deadline = Date.now() + LOAD_MS;
    while (!page.lines.some((line) => ended.test(line)) && Date.now() < deadline && !page.failed()) await sleep(250);
    const {flicks, registered} = await page.evaluate(() => window.duelThumb);
    fs.writeFileSync(path.join(results, 'slow_play_console.txt'), page.lines.join('\n') + '\n');
    t.diagnostic(`${registered} of ${flicks} flicks registered`);
    await page.waitForLine(won, STEP_MS);
    assert.equal(registered, flicks, 'every flick a shot');
    fs.writeFileSync(path.join(results, 'slow_level_success.png'), Buffer.from(await page.screenshot({type: 'png'})));
  });
});
