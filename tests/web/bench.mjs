// Figures of the web build in headless chromium (software WebGL through SwiftShader), printed, never asserted:
//   - the page's time to the main menu (three fresh loads);
//   - the GameScene frame at 720x1280 (pixel ratio 1, the native benchmark's size): the interval between the
//     page's animation frames with the game's 60 fps cap lifted and chromium's frame-rate limit and vsync off,
//     so each interval is one whole frame (the game's callback, then chromium drawing it), over a few hundred
//     frames; and the time in the game's callback alone;
//   - the native WindowedGameScene/ours benchmark at the same size under Xvfb with Mesa's software GL, when the
//     native build has bench/duel_bench and xvfb-run is there, and the ratio of the two.
// Started by `tests/web/run BUILD_WEB_DIR --bench`, with the same environment as the tests.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {launchChromium} from './chromium.mjs';

const base = process.env.DUEL_WEB_URL;
const FRAMES = 400;
const sorted = (values) => values.slice().sort((a, b) => a - b);
const median = (values) => sorted(values)[Math.floor(values.length / 2)];
const percentile = (values, p) => sorted(values)[Math.min(values.length - 1, Math.floor(values.length * p))];
const mean = (values) => values.reduce((a, b) => a + b, 0) / values.length;

async function waitForConsole(page, text, timeout) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no "${text}" within ${timeout} ms`)), timeout);
    page.on('console', (m) => { if (m.text().startsWith(text)) { clearTimeout(timer); resolve(Date.now()); } });
  });
}

// Page to main menu: navigation start to the line that says the menu is up.
const interactive = [];
for (let run = 0; run < 3; ++run) {
  const browser = await launchChromium();
  try {
    const page = await browser.newPage();
    await page.setViewport({width: 390, height: 844, deviceScaleFactor: 2, hasTouch: true, isMobile: true});
    const menu = waitForConsole(page, 'Entered view state MainMenu.', 120000);
    const started = Date.now();
    await page.goto(base + '/?fullscreen=0&offline=0&seed=1', {timeout: 120000});
    interactive.push((await menu) - started);
  } finally {
    await browser.close();
  }
}
console.log(`web: page to main menu (median of 3 fresh loads): ${median(interactive)} ms  [${interactive.join(', ')}]`);

// The frame.
const browser = await launchChromium(['--disable-gpu-vsync', '--disable-frame-rate-limit']);
let web;
try {
  const page = await browser.newPage();
  await page.setViewport({width: 720, height: 1280, deviceScaleFactor: 1});
  // Times every animation-frame callback (the game's main loop runs in them) and when each began.
  await page.evaluateOnNewDocument(() => {
    window.duelFrames = [];
    const request = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => request((now) => {
      const start = performance.now();
      callback(now);
      window.duelFrames.push([start, performance.now() - start]);
    });
  });
  const arrived = waitForConsole(page, 'Camera arrived', 120000);
  await page.goto(base + '/?fullscreen=0&offline=0&seed=1', {timeout: 120000});
  await arrived;
  const capLifted = await page.evaluate(() => {
    if (typeof Module._duel_set_target_frame_rate !== 'function') return false;
    Module._duel_set_target_frame_rate(-1);
    return true;
  });
  await page.evaluate(() => { window.duelFrames = []; });
  await page.waitForFunction((n) => window.duelFrames.length > n, {timeout: 300000, polling: 100}, FRAMES);
  const frames = (await page.evaluate(() => window.duelFrames)).slice(0, FRAMES + 1);
  const intervals = frames.slice(1).map((f, i) => f[0] - frames[i][0]);
  const callbacks = frames.map((f) => f[1]);
  web = median(intervals);
  console.log(`web: GameScene frame at 720x1280${capLifted ? '' : ' (the game\'s 60 fps cap could not be lifted)'}: ` +
              `interval median ${web.toFixed(2)} ms, mean ${mean(intervals).toFixed(2)}, 90th percentile ` +
              `${percentile(intervals, 0.9).toFixed(2)} over ${intervals.length} frames; the game's callback median ` +
              `${median(callbacks).toFixed(2)} ms`);
} finally {
  await browser.close();
}

// The native frame at the same size, software GL.
const native = path.join(path.dirname(path.dirname(process.env.DUEL_NATIVE_DUEL)), 'bench', 'duel_bench');
let xvfb = '';
try { xvfb = execFileSync('sh', ['-c', 'command -v xvfb-run'], {encoding: 'utf8'}).trim(); } catch (e) { xvfb = ''; }
if (fs.existsSync(native) && xvfb) {
  const out = execFileSync(xvfb, ['-a', '-s', '-screen 0 1280x1400x24', native, '--benchmark_filter=^WindowedGameScene/ours/',
                                  '--benchmark_format=json', '--benchmark_min_time=2'],
                           {encoding: 'utf8', env: {...process.env, LIBGL_ALWAYS_SOFTWARE: '1'}, stdio: ['ignore', 'pipe', 'ignore'],
                            timeout: 300000});
  const result = JSON.parse(out).benchmarks.find((b) => b.name.startsWith('WindowedGameScene/ours'));
  if (result && !result.error_occurred) {
    const ms = result.real_time * ({ns: 1e-6, us: 1e-3, ms: 1, s: 1e3}[result.time_unit] || 1);
    console.log(`native: WindowedGameScene/ours at 720x1280 under Xvfb, software GL: ${ms.toFixed(2)} ms a frame ` +
                `(real time, ${result.iterations} frames)`);
    if (web) console.log(`web/native frame: ${(web / ms).toFixed(2)}`);
  } else {
    console.log('native: WindowedGameScene/ours did not run: ' + (result ? result.error_message : 'no result'));
  }
} else {
  console.log('native: no bench/duel_bench beside the native duel, or no xvfb-run: no native frame to compare');
}
const wasm = fs.readFileSync(path.join(process.env.DUEL_WEB_DIR, 'duel.wasm'));
console.log(`web: duel.wasm ${(wasm.length / 1e6).toFixed(2)} MB, ${(zlib.gzipSync(wasm, {level: 9}).length / 1e6).toFixed(2)} MB gzipped`);
