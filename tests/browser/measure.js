// The page's speed and size, printed rather than asserted (a shared machine's timings are no
// test): how soon a fresh page can take a file, the big synthetic level drawn at 4.8 in the
// browser and by native velmora-render on one core, side by side in rounds, and the bytes of
// the engine and the page's scripts.
//   VELMORA_NATIVE_BUILD=build/release node measure.js [ROUNDS]
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync, statSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

import {afterChange, chooseFiles, launchBrowser, openPage} from './browser.js';
import {velmoraDrawTime, velmoraRender, WEB_BUILD, writeSynthetic} from './native.js';
import {startServer} from './static_server.js';

const rounds = Number(process.argv[2] ?? 5);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const work = mkdtempSync(join(tmpdir(), 'velmora-measure-'));
const big = join(work, 'big.lev');
writeSynthetic('big', big);
const bigBytes = readFileSync(big).toString('base64');

// velmora-render's own timings of one run on core 0: reading (with nesting), drawing, the file.
function native() {
  const started = process.hrtime.bigint();
  const out = execFileSync('taskset', ['-c', '0', velmoraRender(), big, '-o', '/dev/null', '--timings'],
                           {encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe']});
  const wall = Number(process.hrtime.bigint() - started) / 1e6;
  const t = Object.fromEntries(out.trim().split('\n').map((l) => l.split(/[:= ]+/)).map(([k, v]) => [k, Number(v)]));
  return {read: t.read_ms, nesting: t.nesting_ms, render: t.render_ms, bmp: t.bmp_ms,
          engine: t.read_ms + t.nesting_ms + t.render_ms + t.bmp_ms, wall};
}

// The page's worker.js on its own, in the page: the engine's timings of the same steps.
async function browserEngine(page, bytes) {
  return page.evaluate(async (b64) => {
    const data = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const worker = new Worker('worker.js');
    const replies = new Map();
    worker.onmessage = ({data: m}) => replies.get(m.id)?.(m);
    const ask = (id, message) => new Promise((resolve) => { replies.set(id, resolve); worker.postMessage({id, ...message}); });
    await new Promise((resolve) => replies.set(0, resolve));
    await ask(1, {op: 'open', files: [{name: 'big.lev', bytes: data.buffer}]});
    const started = performance.now();
    const reply = await ask(2, {op: 'draw', request: {level: 'big.lev', maxPixels: 2 ** 26}});
    const call = performance.now() - started;
    worker.terminate();
    return {...reply.result.timings, worker: reply.ms, call};
  }, bytes);
}

// The drawing alone on one thread, the first into fresh memory as a single run draws it.
function nativeDrawing() {
  const out = execFileSync(velmoraDrawTime(), [big, '4.8', '1'], {encoding: 'utf8'});
  return Number(/draw_ms_first (\S+)/.exec(out)[1]);
}

const server = await startServer(WEB_BUILD);
const {browser, close} = await launchBrowser();
try {
  const ready = [];
  for (let i = 0; i < rounds; i++) {
    const {page, readyMs} = await openPage(browser, server.url);
    ready.push(readyMs);
    await page.close();
  }
  const {page} = await openPage(browser, server.url);
  const rows = [];
  for (let i = 0; i < rounds; i++) {
    const n = native();
    const drawing = nativeDrawing();
    const started = Date.now();
    // Each round opens the file afresh: reading, nesting and drawing, as the native run does.
    const outcome = i === 0 ? await chooseFiles(page, [big])
                            : await afterChange(page, () => page.click('#default-size'));
    if (!outcome.ready) throw new Error(JSON.stringify(outcome));
    const wall = Date.now() - started;
    const engine = Number(await page.$eval('#map', (c) => c.dataset.drawMs));
    const e = await browserEngine(page, bigBytes);
    rows.push({nativeEngine: n.engine, nativeWall: n.wall, browserEngine: engine, browserWall: wall,
               nRead: n.read, nNesting: n.nesting, nRender: n.render, nBmp: n.bmp,
               nDrawing: drawing, bRead: e.readMs, bNesting: e.nestingMs, bRender: e.renderMs, bBmp: e.writeMs, bWorker: e.worker});
  }
  const size = await page.$eval('#map', (c) => `${c.width}x${c.height}`);
  console.log(`page ready (navigation to engine started), ${rounds} loads: median ${median(ready)} ms, max ${Math.max(...ready)} ms`);
  console.log(`big synthetic at 4.8 (${size}), ${rounds} rounds, median ms:`);
  const m = (k) => median(rows.map((r) => r[k]));
  console.log(`  native velmora-render on core 0: read+nesting+render+bmp ${m('nativeEngine').toFixed(1)}, whole process ${m('nativeWall').toFixed(1)}`);
  console.log(`  browser worker (read, nesting, drawing, bmp to /dev/null, RGBA): ${m('browserEngine').toFixed(1)}; choice to data-ready ${m('browserWall').toFixed(1)}`);
  console.log(`  ratio browser worker / native: ${(m('browserEngine') / m('nativeEngine')).toFixed(2)}`);
  console.log(`  steps, native | browser: read ${m('nRead').toFixed(1)} | ${m('bRead').toFixed(1)}, nesting ` +
              `${m('nNesting').toFixed(1)} | ${m('bNesting').toFixed(1)}, drawing ${m('nRender').toFixed(1)} | ` +
              `${m('bRender').toFixed(1)}, bmp ${m('nBmp').toFixed(1)} | ${m('bBmp').toFixed(1)}; ` +
              `the fresh worker's whole draw ${m('bWorker').toFixed(1)}`);
  console.log(`  drawing alone on one thread, first into fresh memory: native velmora-draw-time ` +
              `${m('nDrawing').toFixed(1)}, browser engine ${m('bRender').toFixed(1)}: ` +
              `${(m('bRender') / m('nDrawing')).toFixed(2)} x`);
  const bytes = (f) => statSync(join(WEB_BUILD, f)).size;
  const engineBytes = bytes('velmora-web.wasm') + bytes('velmora-web.js');
  const pageBytes = ['index.html', 'app.js', 'worker.js', 'texts.js', 'style.css'].reduce((sum, f) => sum + bytes(f), 0);
  console.log(`size: velmora-web.wasm ${bytes('velmora-web.wasm')} + velmora-web.js ${bytes('velmora-web.js')} = ${engineBytes} bytes; ` +
              `with the page's own files ${engineBytes + pageBytes} bytes`);
} finally {
  await close();
  await server.close();
  rmSync(work, {recursive: true, force: true});
}
