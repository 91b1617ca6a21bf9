// The worker that runs scripts, compiles object sources and writes programs,
// so that the page never waits for them. Its files: the samples' objects
// (made when the page was built) and the user's in /objects (the current
// folder, where scripts find them), the script being run in /script. The page stops a worker whose run does not
// end and starts another.
"use strict";
importScripts("orvex.js");

let orvex = null;
let currentRun = 0;
const pending = [];
// The buffers of a run the page has let go, filled again with the pieces of
// the next runs: memory new to every piece cost a run that paints more than
// its drawing did.
const spareBuffers = [];
const kMostSpareBytes = 32 << 20;  // as much log as a run may make
let spareBytes = 0;
const kPieceWords = 1 << 18;  // as the module makes its pieces, most of them

function listFiles(folder) {
  return orvex.FS.readdir(folder).filter((name) => name !== "." && name !== "..");
}

function callJson(name, types, args) {
  return JSON.parse(orvex.ccall(name, "string", types, args));
}

// As on DOS, a file whose name differs only in case from one that is there
// replaces that one, under the name it had.
function objectPath(name) {
  const lower = name.toLowerCase();
  const same = listFiles("/objects").find((old) => old.toLowerCase() === lower);
  return "/objects/" + (same || name);
}

// Object sources compile in a folder of their own, so that what the
// compiler wrote can be told apart; the objects then join the others.
function compile(name, bytes) {
  const folder = "/compile";
  for (const old of listFiles(folder)) orvex.FS.unlink(folder + "/" + old);
  orvex.FS.writeFile(folder + "/" + name, bytes);
  orvex.FS.chdir(folder);
  let result;
  try {
    result = callJson("orvex_compile", ["string"], [name]);
  } finally {
    orvex.FS.chdir("/objects");
  }
  result.objects = [];
  for (const made of listFiles(folder)) {
    if (made === name) continue;
    const data = orvex.FS.readFile(folder + "/" + made);
    const path = objectPath(made);
    orvex.FS.writeFile(path, data);
    result.objects.push({ name: path.slice("/objects/".length), bytes: data });
  }
  return result;
}

function addObject(name, bytes) {
  orvex.FS.writeFile(objectPath(name), bytes);
}

function run(message) {
  currentRun = message.id;
  orvex.FS.writeFile("/script/play.m3d", message.text);
  const result = callJson("orvex_run", ["string", "number"], ["/script/play.m3d", message.look]);
  postMessage({ type: "done", id: message.id, result });
}

// The program is written under the name it is downloaded as: its heading names it.
function translate(message) {
  const program = message.flavour ? "OrProgW.pas" : "OrProg.pas";
  orvex.FS.writeFile("/script/script.m3d", message.text);
  orvex.FS.chdir("/script");
  let result;
  try {
    result = callJson("orvex_translate", ["string", "string", "number"], ["script.m3d", program, message.flavour]);
  } finally {
    orvex.FS.chdir("/objects");
  }
  try {
    result.program = orvex.FS.readFile("/script/" + program);
    orvex.FS.unlink("/script/" + program);
  } catch (e) {
    result.program = null;
  }
  result.name = program;
  postMessage({ type: "translated", id: message.id, flavour: message.flavour, result });
}

function handle(message) {
  // The page watches how long each piece of work takes.
  if (message.type !== "object") postMessage({ type: "started", kind: message.type, id: message.id, name: message.name });
  try {
    switch (message.type) {
      case "run": run(message); break;
      case "object": addObject(message.name, message.bytes); break;
      case "compile": {
        const result = compile(message.name, message.bytes);
        postMessage({ type: "compiled", id: message.id, name: message.name, result });
        break;
      }
      case "translate": translate(message); break;
    }
  } catch (e) {
    // What failed is answered as the work would have been, with why.
    const reply = { run: "done", compile: "compiled", translate: "translated" }[message.type];
    const result = { exception: String(e && e.message || e) };
    if (reply) postMessage({ type: reply, id: message.id, name: message.name, flavour: message.flavour, result });
  }
}

onmessage = (event) => {
  if (event.data.type === "spare") {
    for (const buffer of event.data.buffers) {
      if (spareBytes + buffer.byteLength > kMostSpareBytes) break;
      spareBuffers.push(buffer);
      spareBytes += buffer.byteLength;
    }
  } else if (event.data.type === "module") start(event.data.module);
  else if (!orvex) pending.push(event.data);
  else handle(event.data);
};

// The page hands over the module it compiled; without one it is fetched here.
function start(compiled) {
  const instantiateWasm = compiled && ((imports, receive) => {
    WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance, compiled));
    return {};
  });
  createOrvex({
    ...(instantiateWasm ? { instantiateWasm } : {}),
    // The log goes to the page as it is made: the page plays the first
    // pictures while the run goes on.
    onLogPiece(words) {
      let buffer = spareBuffers.pop();
      if (buffer) spareBytes -= buffer.byteLength;
      if (!buffer || buffer.byteLength < words.byteLength) {
        // A whole piece's room, or for the small pieces of a run that paints
        // slowly, the next power of two.
        let room = 1;
        while (room < words.length && room < kPieceWords) room *= 2;
        buffer = new ArrayBuffer(Math.max(room, words.length) * Int16Array.BYTES_PER_ELEMENT);
      }
      const copy = new Int16Array(buffer, 0, words.length);
      copy.set(words);
      postMessage({ type: "log", id: currentRun, words: copy }, [buffer]);
    },
    print() {},
    printErr() {},
  }).then((module) => {
    orvex = module;
    // The samples' objects come made with the module, in /objects.
    orvex.FS.mkdir("/script");
    orvex.FS.mkdir("/compile");
    orvex.FS.chdir("/objects");
    postMessage({ type: "ready", objects: listFiles("/objects") });
    while (pending.length) handle(pending.shift());
  });
}
