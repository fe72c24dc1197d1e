// Debian's chromium, headless, in a fresh profile, driven by puppeteer-core; and the page's
// ways in and out that the tests share.
import {execFileSync} from 'node:child_process';
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import puppeteer from 'puppeteer-core';

export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  try {
    return execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim();
  } catch {
    throw new Error('chromium is not on PATH (apt-get install chromium, or set CHROMIUM)');
  }
}

export async function launchBrowser() {
  const profile = mkdtempSync(join(tmpdir(), 'velmora-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                `--user-data-dir=${profile}`];
  // Root (CI's container) cannot start chromium's sandbox.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: chromiumPath(), headless: true, args,
                                          protocolTimeout: 120000});
  const close = async () => {
    await browser.close();
    rmSync(profile, {recursive: true, force: true});
  };
  return {browser, close};
}

// Opens the page and waits until its engine can take a file; gives the milliseconds that took
// from the start of the navigation.
export async function openPage(browser, url, viewport = {width: 1280, height: 900}) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  const started = Date.now();
  await page.goto(url, {waitUntil: 'load'});
  await page.waitForSelector('html[data-engine="ready"]', {timeout: 30000});
  return {page, readyMs: Date.now() - started, errors};
}

// The canvas's outcome after the files are chosen in the page's one file input: {ready} or
// {error: message}.
export async function chooseFiles(page, paths) {
  await page.evaluate(() => {
    const map = document.getElementById('map');
    delete map.dataset.ready;
    delete map.dataset.error;
  });
  const input = await page.$('input[type="file"]');
  await input.uploadFile(...paths);
  return mapOutcome(page);
}

export async function mapOutcome(page) {
  await page.waitForFunction(() => {
    const map = document.getElementById('map');
    return map.hasAttribute('data-ready') || map.hasAttribute('data-error');
  }, {timeout: 60000});
  return page.evaluate(() => {
    const map = document.getElementById('map');
    return map.hasAttribute('data-ready') ? {ready: true} : {error: map.dataset.error};
  });
}

// Clears the outcome, runs the change, and waits for the map it brings.
export async function afterChange(page, change) {
  await page.evaluate(() => {
    const map = document.getElementById('map');
    delete map.dataset.ready;
    delete map.dataset.error;
  });
  await change();
  return mapOutcome(page);
}

// The canvas's pixels: {width, height, rgba (a Buffer, 4 bytes a pixel, top row first)}.
export async function canvasPixels(page, selector = '#map') {
  const {width, height, base64} = await page.evaluate((sel) => {
    const canvas = document.querySelector(sel);
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let binary = '';
    for (let i = 0; i < data.length; i += 0x8000)
      binary += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return {width: canvas.width, height: canvas.height, base64: btoa(binary)};
  }, selector);
  return {width, height, rgba: Buffer.from(base64, 'base64')};
}

// For a map too large to carry over: its size and the SHA-256 of its RGBA pixels.
export async function canvasDigest(page, selector = '#map') {
  return page.evaluate(async (sel) => {
    const canvas = document.querySelector(sel);
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', data));
    return {width: canvas.width, height: canvas.height,
            sha256: [...digest].map((b) => b.toString(16).padStart(2, '0')).join('')};
  }, selector);
}

// A colour picker set as the user sets it: the value, then the input event.
export async function setColor(page, id, value) {
  await page.$eval(`#${id}`, (input, v) => {
    input.value = v;
    input.dispatchEvent(new Event('input', {bubbles: true}));
  }, value);
}
