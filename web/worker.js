// The page's drawing thread: it holds the map engine (velmora-web.wasm) and answers the page's
// messages one at a time, so the page stays responsive however long a map takes.
// Message in: {id, op, ...}; message out: {id, ok, ...} or {id, ok: false, error}.
'use strict';

importScripts('velmora-web.js');

let engine = null;
const waiting = [];  // messages that came before the engine was ready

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

// A new choice of files: each put into the engine, which sorts them into levels, replays (each
// with the level of the same choice that the request layer pairs it with, or why none) and LGR
// files.
function open({files}) {
  engine._vm_clear_files();
  const put = [], refused = [];
  const seen = new Set();
  for (const file of files) {
    if (seen.has(file.name)) continue;  // the same name twice: the first is kept
    seen.add(file.name);
    (putFile(file.name, new Uint8Array(file.bytes)) ? put : refused).push(file.name);
  }
  const sorted = call('vm_sort', JSON.stringify(put));
  if (sorted.ok === false) throw new Error(sorted.message);
  return {...sorted, refused};
}

// keep: the page's map, which a download then saves; a gallery's tile is not kept.
function draw({request, keep = true}) {
  const started = performance.now();
  const result = json(engine.ccall('vm_draw', 'number', ['string', 'number'],
                                   [JSON.stringify(request), keep ? 1 : 0]));
  const ms = performance.now() - started;
  const pixels = result.ok ? outputBytes() : null;
  return {result, ms, pixels, transfer: pixels ? [pixels.buffer] : []};
}

// The kept map, encoded in the format.
function save({format}) {
  const result = call('vm_save', format);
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
