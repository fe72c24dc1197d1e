// The page's drawing thread: it holds the map engine (velmora-web.wasm) and answers the page's
// messages one at a time, so the page stays responsive however long a map takes.
// Message in: {id, op, ...}; message out: {id, ok, ...} or {id, ok: false, error}.
'use strict';

importScripts('velmora-web.js');

const LEVEL_EXTENSIONS = ['.lev', '.leb', '.vel'];

let engine = null;
const waiting = [];  // messages that came before the engine was ready

function extensionOf(name) {
  const dot = name.lastIndexOf('.');
  return dot < 0 ? '' : name.slice(dot).toLowerCase();
}

// What a chosen file is taken as, by its extension as the window does; anything else is tried
// as a level, which says what it is not.
function roleOf(name) {
  const ext = extensionOf(name);
  if (ext === '.rec') return 'replay';
  if (ext === '.lgr') return 'lgr';
  return 'level';
}

function json(pointer) {
  return JSON.parse(engine.UTF8ToString(pointer));
}

function outputBytes() {
  const pointer = engine._vm_output_data();
  const size = engine._vm_output_size();
  // A copy the message can own: the engine's memory is reused by the next call.
  return engine.HEAPU8.slice(pointer, pointer + size);
}

function call(name, ...texts) {
  const types = texts.map(() => 'string');
  return json(engine.ccall(name, 'number', types, texts));
}

function putFile(name, bytes) {
  const pointer = engine._malloc(Math.max(bytes.length, 1));
  try {
    engine.HEAPU8.set(bytes, pointer);
    return engine.ccall('vm_put_file', 'number', ['string', 'number', 'number'],
                        [name, pointer, bytes.length]) === 0;
  } finally {
    engine._free(pointer);
  }
}

const matches = (replay, level) =>
  engine.ccall('vm_matches', 'number', ['string', 'string'], [replay, level]) === 1;

// A new choice of files: each put into the engine and sorted into levels, replays (each with the
// first level of the same choice that passes the identifier test) and LGR files.
function open({files}) {
  engine._vm_clear_files();
  const levels = [], replays = [], lgrs = [], refused = [];
  const seen = new Set();
  for (const file of files) {
    if (seen.has(file.name)) continue;  // the same name twice: the first is kept
    seen.add(file.name);
    if (!putFile(file.name, new Uint8Array(file.bytes))) {
      refused.push(file.name);
      continue;
    }
    ({level: levels, replay: replays, lgr: lgrs})[roleOf(file.name)].push(file.name);
  }
  const paired = replays.map((name) => {
    const header = call('vm_replay', name);
    const level = header.readable ? levels.find((l) => matches(name, l)) ?? null : null;
    return {name, level, header};
  });
  return {levels, replays: paired, lgrs, refused};
}

function draw({request}) {
  const started = performance.now();
  const result = call('vm_draw', JSON.stringify(request));
  const ms = performance.now() - started;
  const pixels = result.ok ? outputBytes() : null;
  return {result, ms, pixels, transfer: pixels ? [pixels.buffer] : []};
}

function save({request, format}) {
  const result = call('vm_save', JSON.stringify(request), format);
  const bytes = result.ok ? outputBytes() : null;
  return {result, bytes, transfer: bytes ? [bytes.buffer] : []};
}

function lgr({name, colors}) {
  return {result: call('vm_lgr', name, colors ?? '')};
}

const OPERATIONS = {open, draw, save, lgr};

function answer(message) {
  const {id, op} = message;
  try {
    const {transfer = [], ...reply} = OPERATIONS[op](message);
    postMessage({id, ok: true, ...reply}, transfer);
  } catch (error) {
    postMessage({id, ok: false, error: String(error && error.message || error)});
  }
}

onmessage = (event) => {
  if (engine) answer(event.data);
  else waiting.push(event.data);
};

createVelmoraEngine().then((module) => {
  engine = module;
  const standardColors = engine.UTF8ToString(engine._vm_standard_colors());
  postMessage({id: 0, ok: true, ready: true, standardColors});
  for (const message of waiting.splice(0)) answer(message);
}, (error) => {
  postMessage({id: 0, ok: false, error: String(error && error.message || error)});
});
