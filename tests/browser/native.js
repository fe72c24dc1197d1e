// The native programs the page is held against: the examples written by velmora-examples, the
// maps velmora-render draws of them, and a 24-bit bitmap's pixels as RGBA.
import {execFileSync} from 'node:child_process';
import {existsSync, readFileSync} from 'node:fs';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const NATIVE_BUILD = resolve(ROOT, process.env.VELMORA_NATIVE_BUILD ?? 'build/debug');
export const WEB_BUILD = resolve(ROOT, process.env.VELMORA_WEB_BUILD ?? 'build/web');

function program(name) {
  const path = join(NATIVE_BUILD, name);
  if (!existsSync(path)) throw new Error(`${path} is missing: build the native programs first`);
  return path;
}

export const velmoraRender = () => program('src/cli/velmora-render');
export const velmoraExamples = () => program('tools/examples/velmora-examples');
// One thread's drawing of a level, first and median of rounds (tools/web.sh builds it natively).
export const velmoraDrawTime = () => program('tools/examples/velmora-draw-time');

export function writeExamples(folder) {
  execFileSync(velmoraExamples(), [folder]);
}

export function writeSynthetic(size, file) {
  execFileSync(velmoraExamples(), ['--synthetic', size, file]);
}

// Runs velmora-render in `folder` (so its messages name the files as the page does) and gives
// the map file's bytes; a refusal throws with velmora-render's message.
export function nativeMap(folder, args, output) {
  execFileSync(velmoraRender(), [...args, '-o', output], {cwd: folder, stdio: ['ignore', 'ignore', 'pipe']});
  return readFileSync(join(folder, output));
}

export function nativeRefusal(folder, args) {
  try {
    execFileSync(velmoraRender(), [...args, '-o', 'refused.bmp'], {cwd: folder, stdio: ['ignore', 'ignore', 'pipe']});
  } catch (error) {
    return error.stderr.toString().trim();
  }
  throw new Error(`velmora-render drew ${args.join(' ')}`);
}

// A 24-bit bitmap file's pixels, top row first, as the canvas's RGBA.
export function bmpPixels(bytes) {
  const offset = bytes.readUInt32LE(10);
  const width = bytes.readInt32LE(18);
  const height = bytes.readInt32LE(22);
  if (bytes.readUInt16LE(28) !== 24 || height < 0) throw new Error('not a bottom-up 24-bit bitmap');
  const stride = Math.ceil((width * 3) / 4) * 4;
  const rgba = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; y++) {
    const row = offset + (height - 1 - y) * stride;
    for (let x = 0; x < width; x++) {
      const from = row + x * 3, to = (y * width + x) * 4;
      rgba[to] = bytes[from + 2];
      rgba[to + 1] = bytes[from + 1];
      rgba[to + 2] = bytes[from];
      rgba[to + 3] = 255;
    }
  }
  return {width, height, rgba};
}
