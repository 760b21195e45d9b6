// The web build played in Debian's chromium (headless, software WebGL), driven with touch events over the
// DevTools protocol. Started by tests/web/run, which serves the build and says where everything is:
//   DUEL_WEB_URL      the served build-web/ folder
//   DUEL_WEB_RESULTS  a folder for screenshots and logs
//   DUEL_NATIVE_DUEL  the native duel executable, for the same runs without a browser
//   DUEL_SOURCE_DIR   the source tree (input scripts)
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import {decodePng} from './png.mjs';

const base = process.env.DUEL_WEB_URL;
const results = process.env.DUEL_WEB_RESULTS;
const nativeDuel = process.env.DUEL_NATIVE_DUEL;
const source = process.env.DUEL_SOURCE_DIR;
const chromium = process.env.DUEL_CHROMIUM;
// A phone held upright: 390x844 CSS pixels at a device pixel ratio of 2.
const VIEW = {width: 390, height: 844, deviceScaleFactor: 2, hasTouch: true, isMobile: true};

async function launch() {
  const args = ['--headless', '--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update',
                '--disable-sync', '--user-data-dir=' + fs.mkdtempSync(path.join(os.tmpdir(), 'duel-chromium-'))];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({executablePath: chromium, headless: true, args, protocolTimeout: 180000});
}

// A page whose console lines are kept, with a wait for a line.
async function openPage(browser, query) {
  const page = await browser.newPage();
  await page.setViewport(VIEW);
  const lines = [];
  const waiters = [];
  page.on('console', (message) => {
    const text = message.text();
    lines.push(text);
    for (const w of waiters.slice()) if (w.pattern.test(text)) { waiters.splice(waiters.indexOf(w), 1); w.resolve(text); }
  });
  // A page that aborts will log nothing more: every wait ends at once.
  page.on('pageerror', (error) => {
    lines.push('pageerror: ' + error.message);
    for (const w of waiters.splice(0)) w.reject(new Error('the page failed: ' + error.message));
  });
  page.lines = lines;
  page.waitForLine = (pattern, timeout = 60000) => {
    const seen = lines.find((line) => pattern.test(line));
    if (seen) return Promise.resolve(seen);
    return new Promise((resolve, reject) => {
      const w = {pattern, resolve, reject};
      waiters.push(w);
      setTimeout(() => reject(new Error('no console line like ' + pattern + ' within ' + timeout + ' ms; last lines:\n' +
                                         lines.slice(-15).join('\n'))), timeout);
    });
  };
  page.waitForNewLine = (pattern, timeout = 60000) => {
    const from = lines.length;
    return new Promise((resolve, reject) => {
      const w = {pattern, resolve, reject};
      waiters.push(w);
      setTimeout(() => reject(new Error('no new console line like ' + pattern + ' within ' + timeout + ' ms; lines since:\n' +
                                         lines.slice(from).slice(-15).join('\n'))), timeout);
    });
  };
  await page.goto(base + query);
  return page;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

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

test('the main menu appears; a tap on play starts a level; a drag registers a shot', async (t) => {
  const browser = await launch();
  try {
    const page = await openPage(browser, '/?fullscreen=0&seed=1');
    const startedAt = Date.now();
    await page.waitForLine(/^Entered view state MainMenu\.$/);
    t.diagnostic('main menu after ' + (Date.now() - startedAt) + ' ms');
    await page.waitForLine(/^Camera arrived/, 30000);
    await sleep(500);
    const shot = await page.screenshot({type: 'png'});
    fs.writeFileSync(path.join(results, 'main_menu.png'), shot);
    const image = decodePng(Buffer.from(shot));
    assert.equal(image.width, VIEW.width * VIEW.deviceScaleFactor, 'the canvas fills the viewport in device pixels');
    const {play, store, settings} = menuButtons(image);
    const minimum = image.width * image.height * 0.01;
    assert.ok(play.count > minimum && store.count > minimum && settings.count > minimum,
              `the three menu buttons are drawn (pixels: play ${play.count}, store ${store.count}, settings ${settings.count})`);
    assert.ok(play.y > image.height / 2 && play.y < store.y && store.y < settings.y,
              'play above store above settings, in the lower half');
    const sky = region(image, (r, g, b) => b > 150 && b > r && g > 120);
    assert.ok(sky.count > minimum && sky.y < image.height / 3, 'the sky is drawn at the top');

    // The touch lands where it is made: the centre of the orange button as the screenshot shows it.
    await page.touchscreen.tap(play.x / VIEW.deviceScaleFactor, play.y / VIEW.deviceScaleFactor);
    await page.waitForLine(/^Entered view state Gameplay\.$/, 30000);
    await page.waitForLine(/^Analytic Event: Level_Start \(Level1\)\.$/, 5000);
    await sleep(1500);  // the camera flies to the duel and the store opens
    // The store's DUEL! button at the bottom centre starts the duel.
    await page.touchscreen.tap(VIEW.width / 2, VIEW.height * (1 - 125 / 1280));
    await page.waitForLine(/EventManager\.TriggerEvent StartLevelEvent/, 30000);
    await sleep(300);
    await dragUp(page, 300 / 720);
    await page.waitForLine(/EventManager\.TriggerEvent PlayerStartDragEvent/, 10000);
    await page.waitForLine(/EventManager\.TriggerEvent RegisterPlayerShotEvent \(ShotAimingData\)/, 10000);
    fs.writeFileSync(path.join(results, 'play_console.txt'), page.lines.join('\n') + '\n');
    const errors = page.lines.filter((line) => /^(Error|Exception|pageerror)/.test(line));
    assert.deepEqual(errors, [], 'no errors or exceptions logged');
  } finally {
    await browser.close();
  }
});

test('the input script of a native headless run gives the same transcript in the page, and a reload keeps the wallet', async (t) => {
  const script = 'level1_win.txt';
  const browser = await launch();
  try {
    const page = await openPage(browser, `/?script=test-data/${script}&seconds=14&seed=7`);
    await page.waitForFunction('window.duelTranscript !== undefined', {timeout: 180000});
    const web = stripPaths(await page.evaluate(() => window.duelTranscript));
    fs.writeFileSync(path.join(results, 'level1_win.web.transcript'), web);

    const data = fs.mkdtempSync(path.join(os.tmpdir(), 'duel-native-'));
    const nativeFile = path.join(data, 'transcript.txt');
    execFileSync(nativeDuel, ['--headless', '--seconds', '14', '--seed', '7', '--data-dir', path.join(data, 'store'),
                              '--script', path.join(source, 'tests/data/scripts', script), '--transcript', nativeFile],
                 {stdio: 'ignore'});
    const native = stripPaths(fs.readFileSync(nativeFile, 'utf8'));
    assert.ok(native.split('\n').length > 50, 'the native run logged the level');
    assert.equal(web, native, 'the page and the native headless runner log the same lines at the same frames');

    // The level was won: the wallet holds the bounty. The page copies its saves to IndexedDB after each write;
    // once that is done, a fresh load of the page must show the same wallet as the native game does on the
    // native store.
    await page.waitForFunction('!Module.duelSavesPending()', {timeout: 30000});
    const showWallet = path.join(data, 'show_wallet.txt');
    fs.writeFileSync(showWallet, 't=0.5 key G\n');
    const nativeDump = path.join(data, 'ui.txt');
    execFileSync(nativeDuel, ['--headless', '--seconds', '4', '--data-dir', path.join(data, 'store'),
                              '--script', showWallet, '--dump-ui', nativeDump], {stdio: 'ignore'});
    const walletOf = (dump) => (/Wallet\/Amount Text "([^"]*)"/.exec(dump) || [])[1];
    const expected = walletOf(fs.readFileSync(nativeDump, 'utf8'));
    assert.ok(expected && expected !== '$25', 'the native store holds more than a fresh wallet: ' + expected);

    const again = await openPage(browser, '/?fullscreen=0&dump-ui=1');
    await again.waitForLine(/^Entered view state MainMenu\.$/);
    await again.keyboard.press('g');
    await again.waitForLine(/^Entered view state Gameplay\.$/, 30000);
    await sleep(500);
    await again.keyboard.press('F9');
    await again.waitForFunction(() => { try { Module.FS.stat('/state/ui-dump.txt'); return true; } catch (e) { return false; } },
                                {timeout: 10000});
    const dump = await again.evaluate(() => Module.FS.readFile('/state/ui-dump.txt', {encoding: 'utf8'}));
    assert.equal(walletOf(dump), expected, 'the wallet after the reload');
    fs.rmSync(data, {recursive: true, force: true});
  } finally {
    await browser.close();
  }
});
