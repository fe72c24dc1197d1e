// The page in Debian's chromium, held against the native velmora-render: the same pixels on the
// canvas, the same bytes in the downloads, the same refusals.
import assert from 'node:assert/strict';
import {createHash} from 'node:crypto';
import {copyFileSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, describe, it} from 'node:test';

import {afterChange, canvasDigest, canvasPixels, chooseFiles, launchBrowser, mapOutcome, openPage, setColor} from './browser.js';
import {bmpPixels, nativeMap, nativeRefusal, WEB_BUILD, writeExamples, writeSynthetic} from './native.js';
import {startServer} from './static_server.js';

// The page's budget, which its refusal names as velmora-render's --max-pixels would.
const PAGE_MAX_PIXELS = 2 ** 26;

let work, server, chromium, page;
const file = (name) => join(work, name);

function assertSameMap(actual, nativeBmp, what) {
  const expected = bmpPixels(nativeBmp);
  assert.deepEqual([actual.width, actual.height], [expected.width, expected.height], `${what}: size`);
  if (!actual.rgba.equals(expected.rgba)) {
    let i = 0;
    while (actual.rgba[i] === expected.rgba[i]) i++;
    const pixel = Math.floor(i / 4);
    assert.fail(`${what}: pixel (${pixel % actual.width}, ${Math.floor(pixel / actual.width)}) differs`);
  }
}

async function assertCanvasIs(args, what) {
  assertSameMap(await canvasPixels(page), nativeMap(work, args, 'native.bmp'), what);
}

// Chromium saves downloads into the folder, under the name the page gives them.
async function downloaded(folder, name) {
  for (let i = 0; i < 600; i++) {
    const done = readdirSync(folder).includes(name) && !readdirSync(folder).some((f) => f.endsWith('.crdownload'));
    if (done && statSync(join(folder, name)).size > 0) return readFileSync(join(folder, name));
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`no download ${name} in ${folder}: ${readdirSync(folder).join(', ')}`);
}

before(async () => {
  work = mkdtempSync(join(tmpdir(), 'velmora-browser-'));
  writeExamples(work);
  server = await startServer(WEB_BUILD);
  chromium = await launchBrowser();
  ({page} = await openPage(chromium.browser, server.url));
});

after(async () => {
  await chromium?.close();
  await server?.close();
  if (work) rmSync(work, {recursive: true, force: true});
});

describe('the contract', () => {
  it('has one file input, the canvas, the options and the downloads by their ids', async () => {
    const found = await page.evaluate(() => ({
      fileInputs: document.querySelectorAll('input[type="file"]').length,
      canvas: document.querySelector('canvas#map') !== null,
      ids: ['scale', 'width', 'height', 'arrows', 'lgr-colors', 'download-png', 'download-bmp', 'download-svg']
        .filter((id) => document.getElementById(id) === null),
    }));
    assert.deepEqual(found, {fileInputs: 1, canvas: true, ids: []});
  });

  it('labels every control, in both languages', async () => {
    for (const language of ['en', 'ru']) {
      await page.select('#language', language);
      const unlabelled = await page.evaluate(() =>
        [...document.querySelectorAll('input, select, button')]
          .filter((c) => !((c.labels && [...c.labels].some((l) => l.textContent.trim())) ||
                           c.textContent.trim() || c.getAttribute('aria-label')))
          .map((c) => c.id || c.outerHTML));
      assert.deepEqual(unlabelled, [], language);
    }
    assert.equal(await page.$eval('label[for="width"]', (l) => l.textContent), 'Ширина:');
    assert.equal(await page.$eval('label[for="color-flower"]', (l) => l.textContent), 'Ромашка:');
    await page.select('#language', 'en');
    assert.equal(await page.$eval('label[for="width"]', (l) => l.textContent), 'Width:');
  });
});

describe('maps equal the native ones', () => {
  for (const level of ['nested.lev', 'across.lev', 'early.leb', 'grid.vel', 'ride131.lev']) {
    it(`draws ${level} at its real size with velmora-render's pixels`, async () => {
      assert.deepEqual(await chooseFiles(page, [file(level)]), {ready: true});
      await assertCanvasIs([level], level);
      const shown = await page.$eval('#map', (c) => [c.width, c.height, c.getBoundingClientRect().width]);
      assert.equal(shown[2], shown[0], 'drawn at 1:1');
    });
  }

  for (const [replay, level] of [['ride131.rec', 'ride131.lev'], ['across120.rec', 'across.lev']]) {
    it(`draws ${replay} over the level chosen with it`, async () => {
      // The level among others: the identifier test picks it.
      assert.deepEqual(await chooseFiles(page, [file('nested.lev'), file(replay), file(level)]), {ready: true});
      await assertCanvasIs(['--replay', replay, level], replay);
    });
  }

  it('says which level a replay chosen alone needs', async () => {
    const outcome = await chooseFiles(page, [file('ride131.rec')]);
    assert.match(outcome.error ?? '', /ride131\.rec.*ride131\.lev/);
    const across = await chooseFiles(page, [file('across120.rec'), file('nested.lev')]);
    assert.equal(across.ready, true, 'the level stands on its own');
    const notice = await page.$eval('#notices', (n) => n.textContent);
    assert.match(notice, /across120\.rec.*identifier/);
  });

  it('pairs a replay by the name it stores, else by its identifier with a warning', async () => {
    // The level under another name, chosen before a level of the name that is not it.
    copyFileSync(file('ride131.lev'), file('renamed.lev'));
    copyFileSync(file('nested.lev'), file('RIDE131.LEV'));
    assert.deepEqual(await chooseFiles(page, [file('RIDE131.LEV'), file('ride131.rec'), file('renamed.lev')]),
                     {ready: true});
    await assertCanvasIs(['--replay', 'ride131.rec', 'renamed.lev'], 'paired by identifier');
    assert.match(await page.$eval('#notices', (n) => n.textContent),
                 /ride131\.rec: warning: RIDE131\.LEV is not the level the replay was recorded on; renamed\.lev, which has its identifier, is drawn instead/);
    rmSync(file('RIDE131.LEV'));
  });

  it('follows the width, the height, the scale, the arrows and the colours', async () => {
    assert.deepEqual(await chooseFiles(page, [file('nested.lev')]), {ready: true});
    const type = (id, value) => afterChange(page, async () => {
      await page.$eval(`#${id}`, (input) => { input.value = ''; });
      await page.type(`#${id}`, value);
    });
    assert.deepEqual(await type('width', '301'), {ready: true});
    await assertCanvasIs(['--width', '301', 'nested.lev'], 'width 301');
    assert.equal(await page.$eval('#width', (i) => i.value), '301');
    assert.deepEqual(await type('height', '77'), {ready: true});
    await assertCanvasIs(['--height', '77', 'nested.lev'], 'height 77');
    assert.deepEqual(await type('scale', '2.5'), {ready: true});
    await assertCanvasIs(['--scale', '2.5', 'nested.lev'], 'scale 2.5');

    assert.deepEqual(await afterChange(page, () => page.click('#arrows')), {ready: true});
    await assertCanvasIs(['--scale', '2.5', '--arrows', 'nested.lev'], 'arrows');

    const colors = ['#102030', '#405060', '#708090', '#A0B0C0', '#D0E0F0', '#123456'];
    const ids = ['flower', 'apple', 'killer', 'bike', 'ground', 'sky'];
    assert.deepEqual(await afterChange(page, async () => {
      for (let i = 0; i < 6; i++) await setColor(page, `color-${ids[i]}`, colors[i].toLowerCase());
    }), {ready: true});
    await assertCanvasIs(['--scale', '2.5', '--arrows', '--colors', colors.join(','), 'nested.lev'], 'colours');

    assert.deepEqual(await afterChange(page, () => page.click('#default-colors')), {ready: true});
    assert.deepEqual(await afterChange(page, () => page.click('#arrows')), {ready: true});
    assert.deepEqual(await afterChange(page, () => page.click('#default-size')), {ready: true});
    await assertCanvasIs(['nested.lev'], 'back to the standard colours and size');
  });

  it('warns at the limit of 24 as velmora-render does', async () => {
    assert.deepEqual(await chooseFiles(page, [file('early.leb')]), {ready: true});
    const outcome = await afterChange(page, async () => {
      await page.$eval('#scale', (input) => { input.value = ''; });
      await page.type('#scale', '30');
    });
    assert.deepEqual(outcome, {ready: true});
    await assertCanvasIs(['--scale', '30', 'early.leb'], 'scale 30 limited');
    assert.match(await page.$eval('#notices', (n) => n.textContent), /early\.leb: warning: the scale is unreasonably large/);
    await page.select('#language', 'ru');
    assert.match(await page.$eval('#notices', (n) => n.textContent),
                 /Установленный масштаб необоснованно велик и может привести к неработоспособности программы/);
    await page.select('#language', 'en');
    await afterChange(page, () => page.click('#default-size'));
  });

  it('takes the colours of an LGR chosen with a level', async () => {
    assert.deepEqual(await chooseFiles(page, [file('example.lgr'), file('nested.lev')]), {ready: true});
    assert.equal(await page.$eval('#lgr-colors', (c) => c.checked), true);
    await assertCanvasIs(['--lgr', 'example.lgr', 'nested.lev'], 'LGR colours');
    assert.deepEqual(await afterChange(page, () => page.click('#lgr-colors')), {ready: true});
    await assertCanvasIs(['nested.lev'], 'LGR colours off');
  });

  it('opens a gallery of several levels, and the one clicked', async () => {
    const levels = ['nested.lev', 'across.lev', 'grid.vel'];
    assert.deepEqual(await chooseFiles(page, levels.map(file)), {ready: true});
    await assertCanvasIs(['nested.lev'], 'the first of the gallery');
    await page.waitForFunction(() => [...document.querySelectorAll('#gallery-list canvas')].every((c) => c.width > 0));
    const tiles = await page.$$eval('#gallery-list button', (b) => b.map((x) => x.textContent));
    assert.deepEqual(tiles, levels);
    const second = (await page.$$('#gallery-list button'))[1];
    assert.deepEqual(await afterChange(page, () => second.click()), {ready: true});
    await assertCanvasIs(['across.lev'], 'the tile clicked');
    // A tile is the thumbnail velmora-render --size 160 makes.
    assertSameMap(await canvasPixels(page, '#gallery-list li:nth-child(3) canvas'),
                  nativeMap(work, ['--size', '160', 'grid.vel'], 'thumb.bmp'), 'thumbnail');
  });
});

describe('the ways in', () => {
  it('opens files dropped on the page', async () => {
    const bytes = readFileSync(file('early.leb')).toString('base64');
    const outcome = await afterChange(page, () => page.evaluate((b64) => {
      const data = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
      const transfer = new DataTransfer();
      transfer.items.add(new File([data], 'early.leb'));
      for (const type of ['dragenter', 'dragover', 'drop'])
        document.body.dispatchEvent(new DragEvent(type, {dataTransfer: transfer, bubbles: true, cancelable: true}));
    }, bytes));
    assert.deepEqual(outcome, {ready: true});
    await assertCanvasIs(['early.leb'], 'dropped');
    assert.equal(await page.$eval('#drop-cover', (c) => c.hidden), true);
  });

  it('keeps a Cyrillic file name in its messages and its downloads', async () => {
    writeFileSync(file('уровень.lev'), readFileSync(file('nested.lev')));
    writeFileSync(file('шум.lev'), 'POT14 but no level at all');
    assert.deepEqual(await chooseFiles(page, [file('уровень.lev')]), {ready: true});
    await assertCanvasIs(['уровень.lev'], 'уровень.lev');
    assert.match(await page.$eval('#file-label', (l) => l.textContent), /уровень\.lev$/);
    const refused = await chooseFiles(page, [file('шум.lev')]);
    assert.equal(refused.error, nativeRefusal(work, ['шум.lev']));
  });

  it('works with the keyboard alone', async () => {
    assert.deepEqual(await chooseFiles(page, [file('nested.lev'), file('grid.vel')]), {ready: true});
    await page.waitForFunction(() => [...document.querySelectorAll('#gallery-list canvas')].every((c) => c.width > 0));
    const tabTo = async (selector) => {
      await page.evaluate(() => document.activeElement?.blur());
      for (let i = 0; i < 60; i++) {
        await page.keyboard.press('Tab');
        if (await page.evaluate((sel) => document.activeElement === document.querySelector(sel), selector)) return;
      }
      assert.fail(`Tab never reaches ${selector}`);
    };
    await tabTo('#gallery-list li:nth-child(2) button');
    assert.deepEqual(await afterChange(page, () => page.keyboard.press('Enter')), {ready: true});
    await assertCanvasIs(['grid.vel'], 'the tile chosen by Enter');
    await tabTo('#width');
    assert.deepEqual(await afterChange(page, async () => {
      await page.keyboard.down('Control');
      await page.keyboard.press('a');
      await page.keyboard.up('Control');
      await page.keyboard.type('200');
    }), {ready: true});
    await assertCanvasIs(['--width', '200', 'grid.vel'], 'width typed');
    await tabTo('#arrows');
    assert.deepEqual(await afterChange(page, () => page.keyboard.press('Space')), {ready: true});
    await assertCanvasIs(['--width', '200', '--arrows', 'grid.vel'], 'arrows by Space');
    await tabTo('#map-frame');
    await page.keyboard.press('+');
    assert.equal(await page.$eval('#zoom', (z) => z.value), '2');
    assert.equal(await page.$eval('#map', (c) => c.getBoundingClientRect().width), 400);
    await page.select('#zoom', '1');
    await afterChange(page, () => page.click('#arrows'));
    await afterChange(page, () => page.click('#default-size'));
  });
});

describe('downloads', () => {
  it('saves PNG, BMP and SVG named after the level, byte for byte the native files', async () => {
    const folder = mkdtempSync(join(tmpdir(), 'velmora-downloads-'));
    try {
      const session = await page.createCDPSession();
      await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: folder});
      writeFileSync(file('уровень.lev'), readFileSync(file('nested.lev')));
      for (const [files, args, name] of [[['nested.lev'], ['nested.lev'], 'nested'],
                                         [['уровень.lev'], ['уровень.lev'], 'уровень'],
                                         [['ride131.rec', 'ride131.lev'], ['--replay', 'ride131.rec', 'ride131.lev'], 'ride131']]) {
        assert.deepEqual(await chooseFiles(page, files.map(file)), {ready: true});
        for (const format of ['png', 'bmp', 'svg']) {
          await page.click(`#download-${format}`);
          const bytes = await downloaded(folder, `${name}.${format}`);
          assert.ok(bytes.equals(nativeMap(work, args, `native.${format}`)), `${name}.${format}`);
        }
      }
    } finally {
      rmSync(folder, {recursive: true, force: true});
    }
  });
});

describe('downloads of a gallery', () => {
  it('saves the map shown, not the last tile drawn', async () => {
    const folder = mkdtempSync(join(tmpdir(), 'velmora-downloads-'));
    try {
      const session = await page.createCDPSession();
      await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: folder});
      assert.deepEqual(await chooseFiles(page, [file('across.lev'), file('grid.vel')]), {ready: true});
      // Every tile drawn: the last is grid.vel's.
      await page.waitForSelector('#gallery-list li:nth-child(2) canvas[aria-hidden="true"]', {timeout: 60000});
      await page.click('#download-png');
      const bytes = await downloaded(folder, 'across.png');
      assert.ok(bytes.equals(nativeMap(work, ['across.lev'], 'native.png')), 'across.png');
    } finally {
      rmSync(folder, {recursive: true, force: true});
    }
  });
});

describe('refusals', () => {
  it('shows a file of random bytes refused, and works on after it', async () => {
    const noise = Buffer.alloc(4096);
    let seed = 12345;
    for (let i = 0; i < noise.length; i++) noise[i] = (seed = (seed * 1103515245 + 12345) >>> 0) >>> 24;
    writeFileSync(file('noise.lev'), noise);
    const refused = await chooseFiles(page, [file('noise.lev')]);
    assert.equal(refused.error, nativeRefusal(work, ['noise.lev']));
    assert.deepEqual(await page.$eval('#map', (c) => [c.width, c.height]), [0, 0]);
    await page.select('#language', 'ru');
    assert.equal(await page.$eval('#map', (c) => c.dataset.error),
                 'noise.lev: Файл не соответствует ни одному из поддерживаемых форматов уровней.');
    await page.select('#language', 'en');
    assert.deepEqual(await chooseFiles(page, [file('grid.vel')]), {ready: true});
    await assertCanvasIs(['grid.vel'], 'after the refusal');
  });

  it('refuses a size or a scale as velmora-render refuses the option', async () => {
    assert.deepEqual(await chooseFiles(page, [file('across.lev')]), {ready: true});
    for (const [id, value] of [['width', '0'], ['height', '12x'], ['scale', '-1'], ['scale', '1e999']]) {
      const outcome = await afterChange(page, async () => {
        await page.$eval(`#${id}`, (input) => { input.value = ''; });
        await page.type(`#${id}`, value);
      });
      assert.equal(outcome.error, nativeRefusal(work, [`--${id}`, value, 'across.lev']).split('\n')[0], `${id} ${value}`);
    }
    assert.deepEqual(await afterChange(page, () => page.click('#default-size')), {ready: true});
    await assertCanvasIs(['across.lev'], 'after the refused options');
  });

  it('draws a big level as velmora-render does, and refuses it over the pixel budget with its message', async () => {
    writeSynthetic('big', file('big.lev'));
    assert.deepEqual(await chooseFiles(page, [file('big.lev')]), {ready: true});
    const native = bmpPixels(nativeMap(work, ['big.lev'], 'native.bmp'));
    assert.deepEqual(await canvasDigest(page), {width: native.width, height: native.height,
                                                sha256: createHash('sha256').update(native.rgba).digest('hex')});
    const outcome = await afterChange(page, async () => {
      await page.$eval('#scale', (input) => { input.value = ''; });
      await page.type('#scale', '24');
    });
    assert.equal(outcome.error, nativeRefusal(work, ['--scale', '24', '--max-pixels', String(PAGE_MAX_PIXELS), 'big.lev']));
    await afterChange(page, () => page.click('#default-size'));
  });
});
