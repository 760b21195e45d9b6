// Figures of the web build in headless chromium (software WebGL), printed, never asserted: the page's time to
// the main menu, and the GameScene frame at 720x1280 (pixel ratio 1, the native benchmark's size): the time the
// browser spends in each frame's callback (the game's frame: input, world step, drawing calls) and the time
// between frames. Started by `tests/web/run --bench`, with the same environment as the tests.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const base = process.env.DUEL_WEB_URL;
const args = ['--headless', '--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-quic',
              '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
              '--user-data-dir=' + fs.mkdtempSync(path.join(os.tmpdir(), 'duel-chromium-'))];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const median = (values) => { const v = values.slice().sort((a, b) => a - b); return v[Math.floor(v.length / 2)]; };

const interactive = [];
const callbacks = [], intervals = [];
for (let run = 0; run < 3; ++run) {
  const browser = await puppeteer.launch({executablePath: process.env.DUEL_CHROMIUM, headless: true, args});
  const page = await browser.newPage();
  await page.setViewport({width: 720, height: 1280, deviceScaleFactor: 1});
  // Times every animation-frame callback: the browser runs the game's frames through them.
  await page.evaluateOnNewDocument(() => {
    window.duelFrames = [];
    const request = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => request((now) => {
      const start = performance.now();
      callback(now);
      window.duelFrames.push([now, performance.now() - start]);
    });
  });
  let menuAt = 0;
  const loaded = Date.now();
  page.on('console', (m) => { if (!menuAt && m.text() === 'Entered view state MainMenu.') menuAt = Date.now(); });
  await page.goto(base + '/?fullscreen=0&offline=0&seed=1');
  await page.waitForFunction('window.duelReady', {timeout: 60000});
  while (!menuAt) await new Promise((r) => setTimeout(r, 20));
  interactive.push(menuAt - loaded);
  await new Promise((r) => setTimeout(r, 3000));  // past the start-up frames
  await page.evaluate(() => { window.duelFrames = []; });
  await new Promise((r) => setTimeout(r, 5000));
  const frames = await page.evaluate(() => window.duelFrames);
  for (let i = 0; i < frames.length; ++i) {
    callbacks.push(frames[i][1]);
    if (i > 0) intervals.push(frames[i][0] - frames[i - 1][0]);
  }
  await browser.close();
}
const wasm = fs.statSync(path.join(process.env.DUEL_WEB_DIR, 'duel.wasm')).size;
console.log(`web: page to main menu (median of 3 loads): ${median(interactive)} ms  [${interactive.join(', ')}]`);
console.log(`web: GameScene frame at 720x1280, median callback ${median(callbacks).toFixed(2)} ms, ` +
            `median interval ${median(intervals).toFixed(2)} ms over ${callbacks.length} frames`);
console.log(`web: duel.wasm ${(wasm / 1e6).toFixed(2)} MB`);
