// Prepended to the programs built for Node. Node 18 and later have a fetch of their own, which
// emscripten's loader takes for the browser's and asks for the .wasm by a path it cannot read;
// hidden here, the loader reads the file from disk, with or without --no-experimental-fetch.
var fetch;
