// Debian's chromium, headless with software WebGL, for the browser tests and the page's figures.
// Each browser gets a profile folder of its own (under $DUEL_WEB_TMP, which tests/web/run removes at the end)
// and the folder goes with the browser, so runs leave nothing behind.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const ARGS = ['--headless', '--disable-gpu', '--use-angle=swiftshader',
              // chromium 156 keeps software WebGL only when asked (the automatic fallback is deprecated).
              '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync', '--disable-default-apps',
              // A page in the background of a busy machine must not be slowed down to a frame a second.
              '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
              '--disable-backgrounding-occluded-windows'];

export async function launchChromium(extraArgs = []) {
  const profile = fs.mkdtempSync(path.join(process.env.DUEL_WEB_TMP || os.tmpdir(), 'duel-chromium-'));
  const args = [...ARGS, ...extraArgs, '--user-data-dir=' + profile];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const removeProfile = () => fs.rmSync(profile, {recursive: true, force: true, maxRetries: 5});
  let browser;
  try {
    browser = await puppeteer.launch({executablePath: process.env.DUEL_CHROMIUM, headless: true, args,
                                      protocolTimeout: 300000, timeout: 120000});
  } catch (error) {
    removeProfile();
    throw error;
  }
  const close = browser.close.bind(browser);
  browser.close = async () => {
    try {
      await close();
    } finally {
      removeProfile();
    }
  };
  return browser;
}
