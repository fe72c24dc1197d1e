// The page: files in (picker or drop), the options of velmora-render, the map on the canvas,
// the downloads and the gallery. Every map is drawn by worker.js, off this thread.
import {TEXTS} from './texts.js';

// The largest map drawn here: a bitmap and its canvas copy of 2^26 pixels take about 470 MB,
// which a phone's browser still gives a page. Over it the command line's refusal is shown.
const MAX_PIXELS = 2 ** 26;
const THUMBNAIL_SIZE = '160';
// The largest file read: far beyond any level, replay or LGR, short of what a tab can copy.
const MAX_FILE_BYTES = 256 * 2 ** 20;
const COLOR_IDS = ['flower', 'apple', 'killer', 'bike', 'ground', 'sky'];
let standardColors = '';  // the engine's, once it has started

const $ = (id) => document.getElementById(id);
const canvas = $('map');

// ---- the worker, as promises -------------------------------------------------------------
const worker = new Worker('worker.js');
let nextId = 1;
const pending = new Map();
let engineReady;
const engineStarted = new Promise((resolve, reject) => { engineReady = {resolve, reject}; });

worker.onmessage = ({data}) => {
  if (data.id === 0) {
    if (data.ok) engineReady.resolve(data.standardColors); else engineReady.reject(new Error(data.error));
    return;
  }
  const waiter = pending.get(data.id);
  pending.delete(data.id);
  if (data.ok) waiter.resolve(data); else waiter.reject(new Error(data.error));
};
worker.onerror = (event) => engineReady.reject(new Error(event.message || 'worker.js'));

function ask(op, message = {}, transfer = []) {
  const id = nextId++;
  return new Promise((resolve, reject) => {
    pending.set(id, {resolve, reject});
    worker.postMessage({id, op, ...message}, transfer);
  });
}

// ---- texts -------------------------------------------------------------------------------
let language = localStorage.getItem('velmora-language') === 'ru' ? 'ru' : 'en';
const text = (key, ...args) => {
  const t = TEXTS[language][key];
  return typeof t === 'function' ? t(...args) : t;
};

// A message in both languages: {en, ru}; the engine gives the window's Russian where it has it.
let status = {key: 'loading'};
let notices = [];  // {en, ru}
let refusal = null;  // {en, ru}: what data-error holds

const inLanguage = (m) => (language === 'ru' ? m.ru : m.en);
const both = (key, ...args) => ({en: TEXTS.en[key](...args), ru: TEXTS.ru[key](...args)});

function showTexts() {
  document.documentElement.lang = language;
  $('language').value = language;
  for (const element of document.querySelectorAll('[data-text]')) element.textContent = text(element.dataset.text);
  $('status').textContent = status.key
    ? text(status.key) + (status.ms === undefined ? '' : ` ${status.ms} ${text('ms')}`) : inLanguage(status);
  $('notices').replaceChildren(...notices.map((m) => {
    const item = document.createElement('li');
    item.textContent = inLanguage(m);
    return item;
  }));
  if (refusal) canvas.dataset.error = inLanguage(refusal);
  showLabels();
  $('lgr-name').textContent = lgr ? lgr.name : text('noLgr');
}

function setStatus(next) {
  status = next;
  $('status').classList.toggle('error', refusal !== null && !next.key);
  showTexts();
}

// ---- what is open ------------------------------------------------------------------------
let items = [];      // {level, replay}: what the gallery lists
let current = null;  // the item on the canvas
let shown = null;    // the outcome of its last drawing
let lgr = null;      // {name, colors}: the LGR whose colours were taken
let colorsBeforeLgr = null;
let sizeMode = 'scale';  // the size field the user typed in last: velmora-render's option

function readColors() {
  return COLOR_IDS.map((id) => $('color-' + id).value.toUpperCase()).join(',');
}

function writeColors(list) {
  list.split(',').forEach((color, i) => { $('color-' + COLOR_IDS[i]).value = color.toLowerCase(); });
}

// The options as velmora-render takes them, for the current item.
function request(item, overrides = {}) {
  const r = {level: item.level, arrows: $('arrows').checked, colors: readColors(), maxPixels: MAX_PIXELS};
  if (item.replay) r.replay = item.replay;
  const value = $(sizeMode).value.trim();
  if (value !== '') r[sizeMode] = value;
  return {...r, ...overrides};
}

function showLabels() {
  const item = current;
  $('file-label').textContent = item ? text('file') + (item.replay ? `${item.replay} → ${item.level}` : item.level) : '';
  $('title-label').textContent = shown && shown.ok
    ? `${text('title')}${shown.title}  ·  ${text('size')}${shown.width} × ${shown.height}` : '';
}

// ---- drawing -----------------------------------------------------------------------------
let drawing = false, drawAgain = false;

// The canvas loses data-ready at once, so that whoever waits for it sees only the new map's.
function beginDraw() {
  delete canvas.dataset.ready;
  delete canvas.dataset.error;
  refusal = null;
  setDownloads(false);
}

function setDownloads(enabled) {
  for (const f of ['png', 'bmp', 'svg']) $('download-' + f).disabled = !enabled;
}

// No map: the canvas empties, and says why.
function refuse(message) {
  refusal = message;
  canvas.width = 0;
  canvas.height = 0;
  applyZoom();
  canvas.dataset.error = inLanguage(message);
  delete canvas.dataset.ready;
  $('status').classList.add('error');
  // The fields typed in keep their text; the others showed the size of a map no longer there.
  for (const id of ['width', 'height']) if (sizeMode !== id) $(id).value = '';
}

async function draw() {
  if (!current) return;
  beginDraw();
  if (drawing) { drawAgain = true; return; }
  drawing = true;
  try {
    do {
      drawAgain = false;
      setStatus({key: 'drawing'});
      const item = current;
      const reply = await ask('draw', {request: request(item)});
      if (drawAgain || item !== current) continue;  // a newer drawing is wanted
      shown = reply.result;
      notices = notices.filter((m) => !m.warning);
      for (let i = 0; i < reply.result.warnings.length; i++)
        notices.push({en: reply.result.warnings[i], ru: reply.result.warningsRu[i], warning: true});
      if (!reply.result.ok) {
        refuse({en: reply.result.message, ru: reply.result.messageRu});
        setStatus({en: reply.result.message, ru: reply.result.messageRu});
        continue;
      }
      showSizeFields(reply.result);
      if (!paint(canvas, reply.result, reply.pixels)) {
        const why = both('canvasTooLarge', item.replay ?? item.level, reply.result.width, reply.result.height);
        refuse(why);
        setStatus(why);
        continue;
      }
      applyZoom();
      setDownloads(true);
      canvas.dataset.drawMs = String(Math.round(reply.ms));  // the engine's time, for measurements
      canvas.dataset.ready = '';
      setStatus({key: 'drawn', ms: Math.round(reply.ms)});
    } while (drawAgain);
  } catch (error) {
    refuse({en: String(error.message), ru: String(error.message)});
    setStatus({en: String(error.message), ru: String(error.message)});
  } finally {
    drawing = false;
  }
}

// Puts the pixels on the canvas. False when the browser's canvas cannot hold a map of that
// size: it then stays blank without a word, which its last pixel read back shows.
function paint(target, result, pixels) {
  target.width = result.width;
  target.height = result.height;
  if (result.width <= 0 || result.height <= 0) return true;
  const context = target.getContext('2d');
  if (!context) return false;
  context.putImageData(new ImageData(new Uint8ClampedArray(pixels.buffer), result.width, result.height), 0, 0);
  const last = context.getImageData(result.width - 1, result.height - 1, 1, 1).data;
  return last.every((value, i) => value === pixels[pixels.length - 4 + i]);
}

// As the window's size fields: the one typed in keeps its text, the others show the map's.
function showSizeFields(result) {
  if (sizeMode !== 'width') $('width').value = String(result.width);
  if (sizeMode !== 'height') $('height').value = String(result.height);
  if (sizeMode !== 'scale') $('scale').value = '';
}

// ---- zoom --------------------------------------------------------------------------------
function applyZoom() {
  const choice = $('zoom').value;
  let factor = Number(choice);
  if (choice === 'fit') {
    const room = $('map-frame').clientWidth;
    factor = canvas.width > 0 ? Math.min(1, room / canvas.width) : 1;
  }
  canvas.style.width = `${canvas.width * factor}px`;
  canvas.style.height = `${canvas.height * factor}px`;
  canvas.classList.toggle('magnified', factor > 1);
}

function stepZoom(step) {
  const select = $('zoom');
  const index = Math.min(select.options.length - 1, Math.max(1, select.selectedIndex + step));
  select.selectedIndex = index;
  applyZoom();
}

// ---- files in ----------------------------------------------------------------------------
async function openFiles(fileList) {
  const files = [...fileList];
  if (files.length === 0) return;
  beginDraw();
  notices = [];
  const kept = files.filter((f) => {
    if (f.size <= MAX_FILE_BYTES) return true;
    notices.push(both('tooLarge', f.name, f.size, MAX_FILE_BYTES));
    return false;
  });
  const read = await Promise.all(kept.map(async (f) => ({name: f.name, bytes: await f.arrayBuffer()})));
  await engineStarted;
  const sorted = await ask('open', {files: read}, read.map((f) => f.bytes));
  for (const name of sorted.refused) notices.push(both('notKept', name));

  for (const name of sorted.lgrs) await takeLgr(name);

  const taken = new Set();
  const next = [];
  for (const replay of sorted.replays) {
    if (!replay.level) {
      notices.push({en: replay.message, ru: replay.messageRu});
    } else {
      if (replay.warning) notices.push({en: replay.warning, ru: replay.warningRu});
      taken.add(replay.level);
      next.push({level: replay.level, replay: replay.name});
    }
  }
  for (const level of sorted.levels) if (!taken.has(level)) next.push({level});

  if (next.length === 0) {
    if (sorted.lgrs.length > 0 && notices.length === 0 && current) {
      draw();  // only an LGR: the open map takes its colours
      return;
    }
    current = null;
    shown = null;
    showGallery([]);
    const why = notices[0] ?? both('noFiles');
    refuse(why);
    setStatus(why);
    return;
  }
  items = next;
  current = items[0];
  shown = null;
  showTexts();
  await draw();
  showGallery(items);
}

async function takeLgr(name) {
  const base = lgr ? colorsBeforeLgr : readColors();
  const {result} = await ask('lgr', {name, colors: base});
  (result.warnings ?? []).forEach((w, i) => notices.push({en: w, ru: result.warningsRu[i]}));
  if (!result.ok) {
    notices.push({en: result.message, ru: result.messageRu});
    if (!current) refuse({en: result.message, ru: result.messageRu});
    showTexts();
    return;
  }
  colorsBeforeLgr = base;
  lgr = {name, colors: result.colors};
  writeColors(result.colors);
  $('lgr-colors').disabled = false;
  $('lgr-colors').checked = true;
  notices.push(both('lgrTaken', name));
  showTexts();
}

// ---- the gallery -------------------------------------------------------------------------
let galleryRun = 0;

async function showGallery(list) {
  const run = ++galleryRun;
  $('gallery').hidden = list.length < 2;
  $('gallery-list').replaceChildren();
  if (list.length < 2) return;
  const tiles = list.map((item) => {
    const li = document.createElement('li');
    const button = document.createElement('button');
    button.type = 'button';
    const small = document.createElement('canvas');
    small.width = 0;
    small.height = 0;
    const caption = document.createElement('span');
    caption.textContent = item.replay ? `${item.replay} → ${item.level}` : item.level;
    button.append(small, caption);
    button.addEventListener('click', () => {
      current = item;
      shown = null;
      showTexts();
      draw();
      $('map-frame').focus();
    });
    li.append(button);
    $('gallery-list').append(li);
    return {item, small, button, caption};
  });
  for (const tile of tiles) {
    if (run !== galleryRun) return;
    const reply = await ask('draw', {request: request(tile.item, {size: THUMBNAIL_SIZE, scale: undefined,
                                                                  width: undefined, height: undefined}),
                                     keep: false});
    if (run !== galleryRun) return;
    if (reply.result.ok && paint(tile.small, reply.result, reply.pixels)) {
      tile.small.setAttribute('aria-hidden', 'true');
    } else {
      tile.button.classList.add('refused');
      tile.button.title = inLanguage({en: reply.result.message, ru: reply.result.messageRu});
    }
  }
}

// ---- downloads ---------------------------------------------------------------------------
function baseName(name) {
  const dot = name.lastIndexOf('.');
  return dot > 0 ? name.slice(0, dot) : name;
}

async function download(format) {
  if (!current || !shown || !shown.ok) return;
  const item = current;
  const {result, bytes} = await ask('save', {format});
  if (!result.ok) {
    setStatus({en: result.message, ru: result.messageRu});
    return;
  }
  const types = {png: 'image/png', bmp: 'image/bmp', svg: 'image/svg+xml'};
  const url = URL.createObjectURL(new Blob([bytes], {type: types[format]}));
  const link = document.createElement('a');
  link.href = url;
  link.download = `${baseName(item.level)}.${format}`;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
  setStatus(both('savedAs', link.download));
}

// ---- controls ----------------------------------------------------------------------------
$('files').addEventListener('change', (event) => {
  openFiles(event.target.files).catch((error) => refuse({en: error.message, ru: error.message}));
  event.target.value = '';
});

for (const id of ['scale', 'width', 'height']) {
  $(id).addEventListener('input', () => {
    sizeMode = id;
    if (current) beginDraw();
    scheduleDraw();
  });
}
let drawTimer = 0;
function scheduleDraw() {
  clearTimeout(drawTimer);
  drawTimer = setTimeout(draw, 250);
}

$('default-size').addEventListener('click', () => {
  sizeMode = 'scale';
  $('scale').value = '4.8';
  draw();
});

for (const id of COLOR_IDS) {
  $('color-' + id).addEventListener('input', () => {
    $('lgr-colors').checked = false;
    if (current) beginDraw();
    scheduleDraw();
  });
}

$('lgr-colors').addEventListener('change', (event) => {
  writeColors(event.target.checked ? lgr.colors : colorsBeforeLgr);
  draw();
});

$('default-colors').addEventListener('click', () => {
  writeColors(standardColors);
  $('lgr-colors').checked = false;
  draw();
});

$('arrows').addEventListener('change', draw);
$('zoom').addEventListener('change', applyZoom);
window.addEventListener('resize', () => { if ($('zoom').value === 'fit') applyZoom(); });
for (const f of ['png', 'bmp', 'svg']) $('download-' + f).addEventListener('click', () => download(f));

$('language').addEventListener('change', (event) => {
  language = event.target.value === 'ru' ? 'ru' : 'en';
  localStorage.setItem('velmora-language', language);
  showTexts();
});

$('options').addEventListener('submit', (event) => event.preventDefault());

// The map frame scrolls with the arrow keys (the browser's own); + and - zoom.
$('map-frame').addEventListener('keydown', (event) => {
  if (event.key === '+' || event.key === '=') { stepZoom(1); event.preventDefault(); }
  if (event.key === '-') { stepZoom(-1); event.preventDefault(); }
});

// Drop anywhere on the page.
let dragDepth = 0;
window.addEventListener('dragenter', (event) => {
  if (![...event.dataTransfer.types].includes('Files')) return;
  dragDepth++;
  $('drop-cover').hidden = false;
});
window.addEventListener('dragleave', () => {
  if (--dragDepth <= 0) { dragDepth = 0; $('drop-cover').hidden = true; }
});
window.addEventListener('dragover', (event) => event.preventDefault());
window.addEventListener('drop', (event) => {
  event.preventDefault();
  dragDepth = 0;
  $('drop-cover').hidden = true;
  openFiles(event.dataTransfer.files).catch((error) => refuse({en: error.message, ru: error.message}));
});

showTexts();
engineStarted.then((colors) => {
  standardColors = colors;
  writeColors(colors);
  document.documentElement.dataset.engine = 'ready';
  setStatus({key: 'ready'});
}, (error) => {
  document.documentElement.dataset.engine = 'failed';
  setStatus({en: `${TEXTS.en.engineFailed}: ${error.message}`, ru: `${TEXTS.ru.engineFailed}: ${error.message}`});
});
