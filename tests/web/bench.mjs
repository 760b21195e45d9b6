// Figures of the web build in headless chromium (software WebGL through SwiftShader), printed, never asserted:
//   - start on the phone profile (390x844 at a pixel ratio of 3, drawn at 2), three fresh loads: page start to
//     the first drawn frame, to the main menu, and to a playable menu (its camera settled); the bytes the page
//     was sent and what they come to gzipped (the budget is 3 MB); beside the native start to the first frame
//     (StartToFirstFrame/ours) when the native build has bench/duel_bench and xvfb-run is there;
//   - the GameScene frame at 720x1280 (pixel ratio 1, the native benchmark's size): the interval between the
//     page's animation frames with the game's 60 fps cap lifted and chromium's frame-rate limit and vsync off,
//     so each interval is one whole frame (the game's callback, then chromium drawing it), over a few hundred
//     frames; and the time in the game's callback alone;
//   - a scripted duel at 720x1280 (level 1 won by the input script tests/data/scripts/level1_win.txt, drawn):
//     the median frame of the countdown, the aiming and the shootout;
//   - the native WindowedGameScene/ours and WindowedPlay/win at the same size under Xvfb with Mesa's software
//     GL, and the ratios of the two.
// Started by `tests/web/run BUILD_WEB_DIR --bench`, with the same environment as the tests.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {launchChromium} from './chromium.mjs';

const base = process.env.DUEL_WEB_URL;
const webDir = process.env.DUEL_WEB_DIR;
const FRAMES = 400;
const PHONE = {width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true};
const sorted = (values) => values.slice().sort((a, b) => a - b);
const median = (values) => sorted(values)[Math.floor(values.length / 2)];
const percentile = (values, p) => sorted(values)[Math.min(values.length - 1, Math.floor(values.length * p))];
const mean = (values) => values.reduce((a, b) => a + b, 0) / values.length;
const ms = (v) => (v === undefined ? '-' : v.toFixed(0));

// The page's own clock (from navigation start) at each console line it logs, and its animation frames.
function instrument(page) {
  return page.evaluateOnNewDocument(() => {
    window.duelLines = [];
    const log = console.log.bind(console);
    console.log = (...a) => { window.duelLines.push([performance.now(), String(a[0])]); log(...a); };
    window.duelFrames = [];
    const request = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => request((now) => {
      const start = performance.now();
      callback(now);
      window.duelFrames.push([start, performance.now() - start]);
    });
  });
}
const lineTime = (lines, pattern) => (lines.find(([, text]) => pattern.test(text)) || [])[0];
const waitForLine = (page, pattern, timeout) =>
  page.waitForFunction((source) => window.duelLines.some(([, text]) => new RegExp(source).test(text)),
                       {timeout, polling: 50}, pattern.source);

// The native benchmark `filter` under Xvfb with software GL, or null.
function nativeBench(filter) {
  const native = path.join(path.dirname(path.dirname(process.env.DUEL_NATIVE_DUEL)), 'bench', 'duel_bench');
  let xvfb = '';
  try { xvfb = execFileSync('sh', ['-c', 'command -v xvfb-run'], {encoding: 'utf8'}).trim(); } catch (e) { xvfb = ''; }
  if (!fs.existsSync(native) || !xvfb) return null;
  try {
    const out = execFileSync(xvfb, ['-a', '-s', '-screen 0 1280x1400x24', native, '--benchmark_filter=' + filter,
                                    '--benchmark_format=json', '--benchmark_min_time=2'],
                             {encoding: 'utf8', env: {...process.env, LIBGL_ALWAYS_SOFTWARE: '1'},
                              stdio: ['ignore', 'pipe', 'ignore'], timeout: 600000});
    return JSON.parse(out).benchmarks.filter((b) => !b.error_occurred && b.run_type !== 'aggregate');
  } catch (error) {
    console.log(`native: ${filter} did not run: ${error.message.split('\n')[0]}`);
    return null;
  }
}
const toMs = (b) => b.real_time * ({ns: 1e-6, us: 1e-3, ms: 1, s: 1e3}[b.time_unit] || 1);

// Start on the phone.
const starts = [];
let sent = null;
for (let run = 0; run < 3; ++run) {
  const browser = await launchChromium();
  try {
    const page = await browser.newPage();
    await page.setViewport(PHONE);
    await instrument(page);
    const client = await page.target().createCDPSession();
    await client.send('Network.enable');
    const urls = new Map();
    let bytes = 0;
    client.on('Network.responseReceived', (e) => urls.set(e.requestId, e.response.url));
    client.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
    await page.goto(base + '/?fullscreen=0&offline=0&seed=1', {timeout: 120000});
    await waitForLine(page, /^Page: first frame drawn/, 120000);
    await page.waitForFunction(() => true);
    const menuDeadline = Date.now() + 180000;
    while (Date.now() < menuDeadline) {
      const lines = await page.evaluate(() => window.duelLines);
      if (lineTime(lines, /^Camera arrived/) !== undefined) break;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    const lines = await page.evaluate(() => window.duelLines);
    starts.push({first: await page.evaluate(() => window.duelFirstFrame), menu: lineTime(lines, /^Entered view state MainMenu\.$/),
                 playable: lineTime(lines, /^Camera arrived/)});
    if (!sent) {
      // What the server sent (it does not compress), and the same files gzipped as a server that does would.
      let gzipped = 0;
      for (const url of new Set(urls.values())) {
        const file = path.join(webDir, decodeURIComponent(new URL(url).pathname));
        if (new URL(url).origin === new URL(base).origin && fs.existsSync(file) && fs.statSync(file).isFile())
          gzipped += zlib.gzipSync(fs.readFileSync(file), {level: 9}).length;
      }
      sent = {bytes, gzipped, files: new Set(urls.values()).size};
    }
  } finally {
    await browser.close();
  }
}
const pick = (key) => starts.map((s) => s[key]).filter((v) => v !== undefined);
console.log(`web (phone 390x844, pixel ratio 3, drawn at 2), median of ${starts.length} fresh loads: page start to first frame ` +
            `${ms(median(pick('first')))} ms, to the main menu ${ms(median(pick('menu')))} ms, to a playable menu (camera ` +
            `settled) ${ms(median(pick('playable')))} ms  [first frames ${pick('first').map(ms).join(', ')}]`);
console.log(`web: sent ${(sent.bytes / 1e6).toFixed(2)} MB in ${sent.files} files (uncompressed by this server); ` +
            `${(sent.gzipped / 1e6).toFixed(2)} MB gzipped (budget 3 MB)`);
const nativeStart = nativeBench('^StartToFirstFrame/ours/');
if (nativeStart && nativeStart.length)
  console.log(`native: start to first frame (StartToFirstFrame/ours, 720x1280 under Xvfb, software GL): ${toMs(nativeStart[0]).toFixed(0)} ms`);

// The frame, and the scripted duel.
let web, duel = null;
const browser = await launchChromium(['--disable-gpu-vsync', '--disable-frame-rate-limit']);
try {
  const page = await browser.newPage();
  await page.setViewport({width: 720, height: 1280, deviceScaleFactor: 1});
  await instrument(page);
  await page.goto(base + '/?fullscreen=0&offline=0&seed=1', {timeout: 120000});
  await waitForLine(page, /^Camera arrived/, 120000);
  const capLifted = await page.evaluate(() => {
    if (typeof Module._engine_set_target_frame_rate !== 'function') return false;
    Module._engine_set_target_frame_rate(-1);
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

  // The duel, as the native WindowedPlay/win plays it: the same script, the cap lifted from the start.
  const play = await browser.newPage();
  await play.setViewport({width: 720, height: 1280, deviceScaleFactor: 1});
  await instrument(play);
  await play.evaluateOnNewDocument(() => {
    const lift = setInterval(() => {
      if (window.Module && typeof Module._engine_set_target_frame_rate === 'function') {
        Module._engine_set_target_frame_rate(-1);
        clearInterval(lift);
      }
    }, 5);
  });
  await play.goto(base + '/?fullscreen=0&offline=0&seed=7&play=test-data/level1_win.txt', {timeout: 120000});
  try {
    await waitForLine(play, /^Entered view state LevelSuccess\.$/, 300000);
  } catch (error) {
    console.log('web: the scripted duel did not reach the success screen: ' + error.message.split('\n')[0]);
  }
  const lines = await play.evaluate(() => window.duelLines);
  const playFrames = await play.evaluate(() => window.duelFrames);
  const phases = [['countdown', /StartCountdownEvent \(\)/], ['aiming', /(PlayerFirstInputEvent|EndCountdownEvent) \(\)/],
                  ['shootout', /EnableUiGameControlsEvent \(False\)/], ['end', /^Entered view state Level(Success|Failed)\.$/]];
  const at = phases.map(([, pattern]) => lineTime(lines, pattern));
  duel = {};
  for (let i = 0; i + 1 < phases.length; ++i) {
    if (at[i] === undefined || at[i + 1] === undefined) continue;
    const inside = playFrames.filter(([start]) => start >= at[i] && start < at[i + 1]);
    const gaps = inside.slice(1).map((f, k) => f[0] - inside[k][0]);
    if (gaps.length) duel[phases[i][0]] = {median: median(gaps), frames: gaps.length};
  }
  console.log('web: scripted duel at 720x1280 (level1_win.txt), median frame: ' +
              (Object.entries(duel).map(([k, v]) => `${k} ${v.median.toFixed(2)} ms (${v.frames})`).join(', ') || 'no phase seen'));
} finally {
  await browser.close();
}

// The native frames at the same size, software GL.
const scene = nativeBench('^WindowedGameScene/ours/');
if (scene && scene.length) {
  const frame = toMs(scene[0]);
  console.log(`native: WindowedGameScene/ours at 720x1280 under Xvfb, software GL: ${frame.toFixed(2)} ms a frame ` +
              `(real time, ${scene[0].iterations} frames)`);
  if (web) console.log(`web/native frame: ${(web / frame).toFixed(2)}`);
} else if (!scene) {
  console.log('native: no bench/duel_bench beside the native duel, or no xvfb-run: no native frame to compare');
}
const played = nativeBench('^WindowedPlay/win/');
if (played && played.length) {
  const counters = played[0];
  const parts = [];
  for (const phase of ['countdown', 'aiming', 'shootout']) {
    const key = Object.keys(counters).find((k) => new RegExp(`^\\d+\\.${phase}\\.frame_ms$`).test(k));
    if (!key) continue;
    const native = counters[key];
    parts.push(`${phase} ${native.toFixed(2)} ms` + (duel && duel[phase] ? ` (web/native ${(duel[phase].median / native).toFixed(2)})` : ''));
  }
  console.log('native: WindowedPlay/win at 720x1280, median frame: ' + (parts.join(', ') || 'no phase'));
}
const wasm = fs.readFileSync(path.join(webDir, 'duel.wasm'));
console.log(`web: duel.wasm ${(wasm.length / 1e6).toFixed(2)} MB, ${(zlib.gzipSync(wasm, {level: 9}).length / 1e6).toFixed(2)} MB gzipped`);
