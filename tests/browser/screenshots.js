// Screenshots of the page for a person to look at: a desktop and a phone width, in English and
// in Russian, with a gallery open and with a refusal.
//   node screenshots.js OUTDIR
import {mkdirSync, mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';

import {chooseFiles, launchBrowser, openPage} from './browser.js';
import {WEB_BUILD, writeExamples} from './native.js';
import {startServer} from './static_server.js';

const out = resolve(process.argv[2] ?? 'screenshots');
mkdirSync(out, {recursive: true});
const work = mkdtempSync(join(tmpdir(), 'velmora-shots-'));
writeExamples(work);
writeFileSync(join(work, 'noise.lev'), Buffer.from(Array.from({length: 999}, (_, i) => (i * 7919) & 255)));
const server = await startServer(WEB_BUILD);
const {browser, close} = await launchBrowser();
try {
  for (const [name, viewport] of [['desktop', {width: 1280, height: 900}],
                                  ['phone', {width: 390, height: 844, isMobile: true, hasTouch: true}]]) {
    const {page} = await openPage(browser, server.url, viewport);
    await chooseFiles(page, ['nested.lev', 'across.lev', 'grid.vel', 'ride131.rec', 'ride131.lev'].map((f) => join(work, f)));
    await page.waitForFunction(() => [...document.querySelectorAll('#gallery-list canvas')].every((c) => c.width > 0));
    await page.screenshot({path: join(out, `${name}-gallery-en.png`), fullPage: true});
    await page.select('#language', 'ru');
    await page.select('#zoom', '2');
    await page.screenshot({path: join(out, `${name}-gallery-ru.png`), fullPage: true});
    await page.select('#language', 'en');
    await chooseFiles(page, [join(work, 'noise.lev'), join(work, 'across120.rec')]);
    await page.screenshot({path: join(out, `${name}-refused.png`), fullPage: true});
    await page.close();
  }
} finally {
  await close();
  await server.close();
  rmSync(work, {recursive: true, force: true});
}
console.log(out);
