// The page: the editor, the list of samples and objects, the worker that
// runs each script as it is typed, and the player that shows the run's
// drawing log on the 640 x 480 screen at the pace the animator keeps.
"use strict";

const kFrameInterval = 1000 / 60;  // the window shows at most 60 frames a second
const kTypingPause = 300;          // ms of quiet typing before the script runs again
// The most the editor takes: far more than the animator reads (100 lines of
// 255 characters), little enough to colour again at each key.
const kMaxScriptChars = 256 * 1024;
const kWidth = 640, kHeight = 480;
// The screen's 16 colours, as the graphics screen shows them.
const kPalette = [
  0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
  0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
];
const kOpSize = { 1: 6, 2: 1, 3: 1, 4: 2, 5: 6 };
const kOpPresent = 3, kOpScriptLine = 4;

const $ = (id) => document.getElementById(id);

// The module's code is fetched and compiled once, as soon as the page loads
// (the page's head starts it): this side and every worker (a stopped run's
// replacement too) instantiate it. A server that does not call it
// application/wasm has it compiled from its bytes.
const wasmModule = (window.orvexWasm || Promise.reject(new Error("not started")))
  .catch(() => fetch("orvex.wasm").then((response) => response.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)));

function instantiateFrom(module) {
  return (imports, receive) => {
    WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module));
    return {};
  };
}

const page = {
  orvex: null,          // the module on this side: the player and the samples
  worker: null,
  workerReady: false,
  runId: 0,
  run: null,            // the run being played: {id, look, pieces, done, result, started, text}
  job: null,            // what the worker said it is doing: {kind, id, name}
  queue: [],            // compiles and programs sent to the worker and not answered yet
  watchdog: 0,
  // How long the worker may take over a run or a compile before it is stopped.
  limits: { runTimeout: 15000, compileTimeout: 15000 },
  userObjects: new Map(),  // name -> bytes the user added, sent again to a new worker
  objects: [],
  typingTimer: 0,
  translateWaiters: new Map(),
  firstPictureAt: 0,
  notice: "",           // what went wrong on opening, shown until the user changes something
};

// ---------------------------------------------------------------- player

class Player {
  constructor(canvas) {
    this.context = canvas.getContext("2d");
    this.image = this.context.createImageData(kWidth, kHeight);
    this.palette = 0;  // the screen's colours in the module's memory, for its pictures
    this.playing = true;
    this.speed = 1;
    this.buffer = 0;
    this.bufferWords = 0;
    this.reset(null);
    const tick = (time) => { this.tick(time); requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
  }

  // Starts the picture of a run from its beginning.
  reset(run) {
    this.run = run;
    this.piece = 0;
    this.offset = 0;
    this.owed = 0;
    this.lastShown = performance.now();
    this.scriptLine = 0;
    this.ended = false;
    this.frames = 0;
    if (page.orvex) page.orvex._orvex_player_reset(run ? run.look : 0);
    this.blit();
  }

  // Copies a stretch of the log into the module and draws it.
  draw(words) {
    if (!words.length) return;
    if (this.bufferWords < words.length) {
      if (this.buffer) page.orvex._free(this.buffer);
      this.bufferWords = Math.max(words.length, 1 << 15);
      this.buffer = page.orvex._malloc(this.bufferWords * 2);
    }
    page.orvex.HEAP16.set(words, this.buffer >> 1);
    page.orvex._orvex_player_apply(this.buffer, words.length);
  }

  blit() {
    const orvex = page.orvex;
    if (!orvex) return;
    if (!this.palette) {
      this.palette = orvex._malloc(4 * kPalette.length);
      orvex.HEAPU32.set(kPalette, this.palette >> 2);
    }
    const at = orvex._orvex_player_rgba(this.palette);
    this.image.data.set(orvex.HEAPU8.subarray(at, at + kWidth * kHeight * 4));
    this.context.putImageData(this.image, 0, 0);
    this.frames += 1;
    if (!page.firstPictureAt && this.run && this.frames > 1) {
      page.firstPictureAt = performance.now();
      performance.mark("orvex-first-picture");
      // The frame that shows it on the screen.
      requestAnimationFrame(() => performance.mark("orvex-first-frame"));
    }
  }

  // The first picture of a run is shown at once, not a frame later.
  showFirst() {
    if (!this.run || this.ended || !this.playing) return;
    const outcome = this.advance(performance.now(), false);
    this.blit();
    if (outcome === "end") this.finish();
    showPlace();
  }

  // Goes through the log up to the next picture the screen would show: a
  // present the speed does not fold into a later one. Returns "frame",
  // "wait" (the log has no more yet) or "end". With `due` it stops before a
  // frame that is not due yet at that time.
  advance(now, paced) {
    const run = this.run;
    while (run && this.piece < run.pieces.length) {
      const words = run.pieces[this.piece];
      const start = this.offset;
      let at = start;
      while (at < words.length) {
        const op = words[at];
        const size = kOpSize[op];
        if (!size) { at = words.length; break; }
        if (op === kOpScriptLine) this.scriptLine = words[at + 1];
        if (op === kOpPresent) {
          const last = run.done && this.piece === run.pieces.length - 1 && at + 1 === words.length;
          let frame = last;
          let due = now;
          if (!last && this.speed > 0) {
            const owed = this.owed + 1 / this.speed;
            // The slack lets four quarters make a whole frame.
            if (owed >= 1 - 1e-9) {
              frame = true;
              due = this.lastShown + kFrameInterval * Math.min(owed, 1e6);
            } else {
              this.owed = owed;
            }
          } else if (!last) {
            frame = now - this.lastShown >= kFrameInterval;
          }
          if (frame && paced && due > now + kFrameInterval / 2) {
            this.draw(words.subarray(start, at));
            this.offset = at;
            return "wait";
          }
          if (frame) {
            at += size;
            this.draw(words.subarray(start, at));
            this.offset = at;
            this.owed = 0;
            // A frame shown late starts the count afresh, as the window's does.
            this.lastShown = paced && due >= now - kFrameInterval ? due : now;
            if (at >= words.length) { this.piece += 1; this.offset = 0; }
            return "frame";
          }
        }
        at += size;
      }
      this.draw(words.subarray(start, at));
      this.piece += 1;
      this.offset = 0;
    }
    return run && run.done ? "end" : "wait";
  }

  tick(now) {
    if (!this.run || this.ended || !this.playing) return;
    let outcome;
    if (this.speed > 0) {
      outcome = this.advance(now, true);
    } else {
      // No pacing: as much as a frame's time allows, then the picture.
      const until = performance.now() + 8;
      do outcome = this.advance(now, false); while (outcome === "frame" && performance.now() < until);
    }
    if (outcome === "frame" || outcome === "end") this.blit();
    if (outcome === "end") this.finish();
    showPlace();
  }

  step() {
    if (!this.run || this.ended) return;
    this.playing = false;
    const outcome = this.advance(performance.now(), false);
    this.blit();
    if (outcome === "end") this.finish();
    showPlace();
    showPlayButton();
  }

  // Jumps to the final picture.
  toEnd() {
    if (!this.run) return;
    if (!this.ended) {
      for (; this.piece < this.run.pieces.length; ++this.piece, this.offset = 0) {
        this.draw(this.run.pieces[this.piece].subarray(this.offset));
      }
      this.blit();
      this.finish();
    }
  }

  finish() {
    this.ended = true;
    showPlayButton();
    showRunEnd();
  }
}

// ---------------------------------------------------------------- editor

const editor = {
  text: $("script"),
  gutter: $("gutter"),
  highlight: $("highlight"),
  error: null,  // {line, column}
  currentLine: 0,

  escape(text) {
    return text.replace(/[&<>]/g, (c) => ({ "&": "&amp;", "<": "&lt;", ">": "&gt;" })[c]);
  },

  render() {
    const lines = this.text.value.split("\n");
    let html = "";
    lines.forEach((line, index) => {
      let body = "";
      let at = 0;
      const errorHere = this.error && this.error.line === index + 1;
      const mark = (from, to, klass) => {
        if (!errorHere || this.error.column < from + 1 || this.error.column > to) {
          return `<span class="${klass}">${this.escape(line.slice(from, to))}</span>`;
        }
        const c = this.error.column - 1;
        return `<span class="${klass}">${this.escape(line.slice(from, c))}<span class="error-column">${this.escape(line[c] || " ")}</span>${this.escape(line.slice(c + 1, to))}</span>`;
      };
      for (const span of ScriptText.spans(line)) {
        if (span.start > at) body += mark(at, span.start, "");
        body += mark(span.start, span.start + span.length, "hl-" + span.kind);
        at = span.start + span.length;
      }
      if (at < line.length || (errorHere && this.error.column > line.length)) {
        body += mark(at, Math.max(line.length, errorHere ? this.error.column : 0), "");
      }
      html += errorHere ? `<span class="error-line">${body}</span>\n` : body + "\n";
    });
    this.highlight.innerHTML = html;
    let gutter = "";
    for (let i = 1; i <= lines.length; ++i) {
      const klass = this.error && this.error.line === i ? ` class="error-marker" data-line="${i}"`
                  : i === this.currentLine ? ' class="current"' : "";
      gutter += `<div${klass}>${i}</div>`;
    }
    this.gutter.innerHTML = gutter;
    this.syncScroll();
  },

  setCurrentLine(line) {
    if (line === this.currentLine) return;
    const rows = this.gutter.children;
    if (rows[this.currentLine - 1] && !rows[this.currentLine - 1].classList.contains("error-marker")) {
      rows[this.currentLine - 1].className = "";
    }
    this.currentLine = line;
    if (rows[line - 1] && !rows[line - 1].classList.contains("error-marker")) rows[line - 1].className = "current";
  },

  syncScroll() {
    this.highlight.scrollTop = this.text.scrollTop;
    this.highlight.scrollLeft = this.text.scrollLeft;
    this.gutter.scrollTop = this.text.scrollTop;
  },
};

// ---------------------------------------------------------------- worker

function startWorker() {
  if (page.worker) page.worker.terminate();
  clearTimeout(page.watchdog);
  page.job = null;
  page.workerReady = false;
  const worker = page.worker = new Worker("worker.js");
  // A worker not handed the compiled module fetches its own.
  wasmModule.then((module) => worker.postMessage({ type: "module", module }),
                  () => worker.postMessage({ type: "module", module: null }));
  // What a stopped worker said last is not heard.
  worker.onmessage = (event) => { if (worker === page.worker) onWorkerMessage(event.data); };
  worker.onerror = (event) => {
    setMessage("The page's worker failed: " + (event.message || "unknown error"), true);
  };
  for (const [name, bytes] of page.userObjects) worker.postMessage({ type: "object", name, bytes });
}

// Stops the worker and starts another with the work that was waiting:
// the object sources not compiled yet, the programs not written yet and
// the editor's run when it has not ended.
function restartWorker() {
  startWorker();
  for (const job of page.queue) page.worker.postMessage(job);
  const run = page.run;
  if (run && !run.done) page.worker.postMessage({ type: "run", id: run.id, text: run.text, look: run.look });
}

// Each piece of work the worker takes on is watched: one that goes on too
// long is given up, and the worker with it.
function watchJob(message) {
  clearTimeout(page.watchdog);
  page.job = message;
  const run = page.run;
  if (message.kind === "run" && !(run && run.id === message.id)) {
    // A run the editor no longer wants: its worker is not left to finish it.
    restartWorker();
    return;
  }
  const limit = message.kind === "compile" ? page.limits.compileTimeout : page.limits.runTimeout;
  page.watchdog = setTimeout(() => {
    if (page.job !== message) return;
    if (message.kind === "run") {
      run.done = true;
      run.result = { end: "stopped", limit: "The script did not end in time; it was stopped." };
      showRunResult(run.result);
    } else {
      forgetJob(message.id);
      setMessage(message.kind === "compile"
        ? `${message.name}: the compiler took longer than ${page.limits.compileTimeout / 1000} seconds; it was stopped and nothing was added.`
        : "The program took too long to write; it was stopped.", true);
    }
    restartWorker();
  }, limit);
}

function forgetJob(id) {
  page.queue = page.queue.filter((job) => job.id !== id);
  if (page.job && page.job.id === id) {
    clearTimeout(page.watchdog);
    page.job = null;
  }
}

function onWorkerMessage(message) {
  switch (message.type) {
    case "ready":
      if (!page.workerReady) performance.mark("orvex-worker-ready");
      page.workerReady = true;
      page.objects = message.objects;
      for (const name of page.userObjects.keys()) if (!page.objects.includes(name)) page.objects.push(name);
      showObjects();
      break;
    case "started":
      watchJob(message);
      break;
    case "log":
      if (page.run && message.id === page.run.id) {
        if (!page.run.pieces.length) performance.mark("orvex-first-log");
        page.run.pieces.push(message.words);
      } else {
        page.worker.postMessage({ type: "spare", buffers: [message.words.buffer] }, [message.words.buffer]);
      }
      break;
    case "done":
      forgetJob(message.id);
      if (page.run && message.id === page.run.id) {
        page.run.done = true;
        page.run.result = message.result;
        showRunResult(message.result);
      }
      break;
    case "compiled":
      forgetJob(message.id);
      showCompiled(message.name, message.result);
      break;
    case "translated": {
      forgetJob(message.id);
      const waiter = page.translateWaiters.get(message.id);
      page.translateWaiters.delete(message.id);
      if (waiter) waiter(message.result);
      break;
    }
  }
}

// Hands the worker a compile or a program to write; it is sent again to a
// worker that replaces this one before it is done.
function postJob(job) {
  page.queue.push(job);
  page.worker.postMessage(job);
}

// Runs the editor's script from the start. A run still going is given up:
// its worker is stopped and another takes its place.
function runScript() {
  clearTimeout(page.typingTimer);
  const run = {
    id: ++page.runId, look: Number($("look").value), pieces: [], done: false, result: null,
    started: performance.now(), text: scriptText(), fromWorker: true,
  };
  const running = page.job && page.job.kind === "run";
  const before = page.run;
  page.run = run;
  player.reset(run);
  if (running) restartWorker();
  // Ahead of the run, which writes its log into them.
  giveBackLog(before);
  if (!running) page.worker.postMessage({ type: "run", id: run.id, text: run.text, look: run.look });
  player.playing = true;
  showPlayButton();
  setStatus("Running");
}

// The log of a run the page no longer shows goes back to the worker, which
// writes the next runs' logs into its buffers.
function giveBackLog(run) {
  if (!run || !run.fromWorker || !page.worker) return;
  const buffers = [...new Set(run.pieces.map((words) => words.buffer))].filter((buffer) => buffer.byteLength);
  run.pieces = [];
  page.worker.postMessage({ type: "spare", buffers }, buffers);
}

// The sample the page opens with is played from the run the page was built
// with, or run on this side, whose module is ready well before the worker's:
// the samples end within milliseconds. Every other script, a link's too,
// runs in the worker.
function runSampleHere(name) {
  const run = {
    id: ++page.runId, look: Number($("look").value), pieces: [], done: false, result: null,
    started: performance.now(), text: scriptText(),
  };
  page.run = run;
  const orvex = page.orvex;
  const made = "/opening/" + name + ".log";
  if (run.look === 0 && orvex.FS.analyzePath(made).exists) {
    const bytes = orvex.FS.readFile(made);
    run.pieces.push(new Int16Array(bytes.buffer, bytes.byteOffset, bytes.length >> 1).slice());
    run.result = JSON.parse(orvex.FS.readFile(made + ".json", { encoding: "utf8" }));
  } else {
    orvex.onLogPiece = (words) => run.pieces.push(words.slice());
    orvex.FS.writeFile("/opening.m3d", run.text);
    orvex.FS.chdir("/objects");
    run.result = JSON.parse(orvex.ccall("orvex_run", "string", ["string", "number"], ["/opening.m3d", run.look]));
  }
  run.done = true;
  player.reset(run);
  player.playing = true;
  player.showFirst();
  showPlayButton();
  showRunResult(run.result);
}

// The text the animator would read: lines as typed, one line end each.
function scriptText() {
  return editor.text.value;
}

// ---------------------------------------------------------------- reports

function setMessage(text, isError) {
  $("message").textContent = text;
  $("message").className = isError ? "message error" : "message";
}

function setStatus(text) { $("status").textContent = text; }

function showRunResult(result) {
  editor.error = null;
  if (result.exception) {
    setMessage("The run failed: " + result.exception, true);
  } else if (result.error) {
    const line = result.error.line;
    const lines = scriptText().split("\n");
    // The interpreter says where it stood; a build that does not is helped by the text.
    const column = result.error.column > 0 ? result.error.column
                 : line >= 1 ? ScriptText.errorColumn(result.error.kind, result.error.message, lines[line - 1] || "") : 1;
    editor.error = line >= 1 ? { line, column } : null;
    setMessage(line >= 1 ? `Line ${line}, column ${column}: ${result.error.message}` : result.error.message, true);
  } else if (result.limit) {
    setMessage(result.limit, true);
  } else if (page.notice) {
    // What the page said on opening stays until the user changes something.
    setMessage(page.notice, true);
  } else {
    setMessage(`${result.scriptLines} lines, ${result.linesRead} read, ${result.paints} paints` +
               (result.ms === undefined ? "" : `, run in ${result.ms.toFixed(1)} ms`), false);
  }
  editor.render();
}

function showPlace() {
  if (!player.run) return;
  editor.setCurrentLine(player.scriptLine);
  if (!player.ended) setStatus(`${player.playing ? "Playing" : "Paused"} - line ${player.scriptLine}, picture ${player.frames}`);
}

function showRunEnd() {
  const result = player.run && player.run.result;
  const ending = !result ? "Ended" : result.error ? "Ended with an error" : result.limit ? "Stopped" : "Ended";
  setStatus(`${ending} - ${player.frames} pictures`);
  document.body.dataset.played = String(player.run ? player.run.id : 0);
}

function showPlayButton() {
  $("play").textContent = player.playing && !player.ended ? "Pause" : "Play";
}

function showObjects() {
  $("object-list").textContent = page.objects.slice().sort().join(", ");
}

function showCompiled(name, result) {
  const report = $("compile-report");
  report.hidden = false;
  const made = result.objects ? result.objects.map((o) => o.name) : [];
  report.textContent = `${name}: ${result.exception ? "failed: " + result.exception : "exit code " + result.exit}\n` +
    (result.report || "") + (made.length ? `Objects made: ${made.join(", ")}\n` : "");
  for (const object of result.objects || []) {
    page.userObjects.set(object.name, object.bytes);
    if (!page.objects.includes(object.name)) page.objects.push(object.name);
  }
  showObjects();
  if (made.length) scheduleRun(0);
}

// ---------------------------------------------------------------- objects

async function addFiles(files) {
  for (const file of files) {
    if (file.size > 16 << 20) {
      setMessage(`${file.name} is larger than 16 MB; it was not added.`, true);
      continue;
    }
    const bytes = new Uint8Array(await file.arrayBuffer());
    if (/\.3dd$/i.test(file.name)) {
      postJob({ type: "compile", id: ++page.runId, name: file.name, bytes });
    } else if (/\.3d[2s]$/i.test(file.name)) {
      page.userObjects.set(file.name, bytes);
      page.worker.postMessage({ type: "object", name: file.name, bytes });
      if (!page.objects.includes(file.name)) page.objects.push(file.name);
      showObjects();
      scheduleRun(0);
    } else {
      setMessage(`${file.name}: only .3d2, .3ds and .3dd files are taken.`, true);
    }
  }
}

// ---------------------------------------------------------------- sharing

async function compress(text) {
  const stream = new Blob([text]).stream().pipeThrough(new CompressionStream("deflate-raw"));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

// A few bytes of a link may unpack to gigabytes: unpacking stops past the
// most a script may take (null then).
async function decompress(bytes, limit) {
  const reader = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("deflate-raw")).getReader();
  const parts = [];
  let total = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    total += value.length;
    if (total > limit) {
      reader.cancel();
      return null;
    }
    parts.push(value);
  }
  const out = new Uint8Array(total);
  let at = 0;
  for (const part of parts) { out.set(part, at); at += part.length; }
  return out;
}

function toBase64Url(bytes) {
  let binary = "";
  for (const b of bytes) binary += String.fromCharCode(b);
  return btoa(binary).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
}

function fromBase64Url(text) {
  const binary = atob(text.replace(/-/g, "+").replace(/_/g, "/"));
  return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

async function copyLink() {
  const packed = toBase64Url(await compress(scriptText()));
  const link = location.href.replace(/#.*$/, "") + "#s=" + packed;
  history.replaceState(null, "", link);
  try {
    await navigator.clipboard.writeText(link);
    setMessage("The link is in the clipboard and the address bar.", false);
  } catch (e) {
    setMessage("The link is in the address bar.", false);
  }
}

async function scriptFromLink() {
  const match = /#s=([A-Za-z0-9_-]*)/.exec(location.hash);
  if (!match) return null;
  const tooLong = `The link's script is longer than the ${kMaxScriptChars.toLocaleString("en")} characters the page takes; a sample is shown instead.`;
  try {
    // UTF-8 takes at most 3 bytes a character of a script.
    const bytes = match[1].length <= kMaxScriptChars * 4 ? await decompress(fromBase64Url(match[1]), kMaxScriptChars * 3) : null;
    const text = bytes && new TextDecoder().decode(bytes);
    if (text === null || text.length > kMaxScriptChars) {
      page.notice = tooLong;
      return null;
    }
    return text;
  } catch (e) {
    page.notice = "The link's script could not be read; a sample is shown instead.";
    return null;
  }
}

function download(name, bytes, type) {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const a = document.createElement("a");
  a.href = url;
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

// The final picture of the run, whatever the player shows now.
async function downloadPng() {
  if (!page.run || !page.run.done) {
    setMessage("The run has not ended yet.", true);
    return;
  }
  player.toEnd();
  const at = page.orvex._orvex_player_pixels();
  const pixels = page.orvex.HEAPU8.slice(at, at + kWidth * kHeight);
  download("orvex.png", await OrvexFiles.indexedPng(pixels, kWidth, kHeight, kPalette), "image/png");
}

// The whole run, recorded as gif: records it at the speed chosen.
function downloadGif() {
  if (!page.run || !page.run.done) {
    setMessage("The run has not ended yet.", true);
    return;
  }
  const orvex = page.orvex;
  orvex._orvex_player_reset(page.run.look);
  const at = orvex._orvex_player_pixels();
  const frames = OrvexRecording.frames(page.run.pieces, player.speed, kWidth, kHeight,
    (words) => player.draw(words), () => orvex.HEAPU8.subarray(at, at + kWidth * kHeight));
  player.piece = page.run.pieces.length;
  player.offset = 0;
  player.blit();
  player.finish();
  page.lastGifFrames = frames.map((f) => f.delay);
  download("orvex.gif", OrvexRecording.gif(frames, kWidth, kHeight, kPalette), "image/gif");
  setMessage(`The recording has ${frames.length} frames.`, false);
}

function translateProgram(flavour) {
  const id = ++page.runId;
  page.translateWaiters.set(id, (result) => {
    if (result.program) download(result.name, result.program, "text/plain");
    setMessage(result.report ? result.report.trim() : "The translator wrote no program.", !result.program);
  });
  postJob({ type: "translate", id, text: scriptText(), flavour });
}

// ---------------------------------------------------------------- layout

// The screen grows by whole steps where there is room and shrinks to fit a
// narrow window.
function fitScreen() {
  const box = $("screen-box");
  const width = Math.max(160, Math.min(box.parentElement.clientWidth, window.innerWidth - 20));
  const step = Math.floor(width / kWidth);
  const scale = step >= 1 ? Math.min(step, Math.max(1, Math.floor((window.innerHeight - 120) / kHeight))) : width / kWidth;
  const canvas = $("screen");
  canvas.style.width = Math.floor(kWidth * scale) + "px";
  canvas.style.height = Math.floor(kHeight * scale) + "px";
}

function scheduleRun(delay) {
  clearTimeout(page.typingTimer);
  page.typingTimer = setTimeout(runScript, delay);
}

// ---------------------------------------------------------------- start

const player = new Player($("screen"));

async function start() {
  let module = null;
  try {
    module = await wasmModule;
  } catch (e) {
    // Left to the module's own loading below.
  }
  page.orvex = await createOrvex({ print() {}, printErr() {}, ...(module ? { instantiateWasm: instantiateFrom(module) } : {}) });
  performance.mark("orvex-module");
  const samples = page.orvex.FS.readdir("/samples").filter((n) => n.endsWith(".m3d")).sort();
  // The worker starts with the same objects; they are listed before it is ready.
  page.objects = page.orvex.FS.readdir("/objects").filter((n) => n !== "." && n !== "..");
  showObjects();
  const select = $("samples");
  for (const name of samples) select.add(new Option(name, name));
  const fromLink = await scriptFromLink();
  if (page.notice) setMessage(page.notice, true);
  if (fromLink !== null) {
    select.add(new Option("(from the link)", ""), 0);
    select.value = "";
    editor.text.value = fromLink;
  } else {
    select.value = samples.includes("demo.m3d") ? "demo.m3d" : samples[0];
    editor.text.value = page.orvex.FS.readFile("/samples/" + select.value, { encoding: "utf8" });
  }
  // The sample is played first; the worker, which only later runs take, is
  // made after it, so that it does not hold back the first picture.
  if (fromLink === null) runSampleHere(select.value);
  else editor.render();
  startWorker();
  if (fromLink !== null) runScript();

  select.addEventListener("change", () => {
    if (!select.value) return;
    page.notice = "";
    editor.text.value = page.orvex.FS.readFile("/samples/" + select.value, { encoding: "utf8" });
    editor.render();
    runScript();
  });
  // Text that would make the script too long is not taken, whether typed,
  // pasted or dropped; the editor keeps what it had.
  editor.text.addEventListener("beforeinput", (event) => {
    const inserted = event.data ?? (event.dataTransfer ? event.dataTransfer.getData("text/plain") : "");
    if (!inserted) return;
    const area = editor.text;
    const length = area.value.length - (area.selectionEnd - area.selectionStart) + inserted.length;
    if (length <= kMaxScriptChars) return;
    event.preventDefault();
    setMessage(`The ${inserted.length.toLocaleString("en")} characters were not inserted: the script would be longer ` +
               `than the ${kMaxScriptChars.toLocaleString("en")} the page takes (the animator reads 100 lines of 255).`, true);
  });
  editor.text.addEventListener("input", () => {
    page.notice = "";
    editor.error = null;
    editor.render();
    if (editor.text.value.length > kMaxScriptChars) {
      clearTimeout(page.typingTimer);
      setMessage(`The script is longer than the ${kMaxScriptChars.toLocaleString("en")} characters the page takes; it is not run.`, true);
      return;
    }
    scheduleRun(kTypingPause);
  });
  editor.text.addEventListener("scroll", () => editor.syncScroll());
  $("play").addEventListener("click", () => {
    if (player.ended) { player.reset(page.run); player.playing = true; }
    else player.playing = !player.playing;
    showPlayButton();
  });
  $("step").addEventListener("click", () => player.step());
  $("restart").addEventListener("click", () => { player.reset(page.run); player.playing = true; showPlayButton(); });
  $("speed").addEventListener("change", () => { player.speed = Number($("speed").value); });
  $("look").addEventListener("change", () => runScript());
  $("copy-link").addEventListener("click", copyLink);
  $("download-png").addEventListener("click", downloadPng);
  $("download-gif").addEventListener("click", downloadGif);
  $("download-dos").addEventListener("click", () => translateProgram(0));
  $("download-win").addEventListener("click", () => translateProgram(1));
  $("object-files").addEventListener("change", (event) => addFiles(event.target.files));
  const drop = document.body;
  drop.addEventListener("dragover", (event) => { event.preventDefault(); $("drop").classList.add("dragging"); });
  drop.addEventListener("dragleave", () => $("drop").classList.remove("dragging"));
  drop.addEventListener("drop", (event) => {
    event.preventDefault();
    $("drop").classList.remove("dragging");
    addFiles(event.dataTransfer.files);
  });
  $("screen").addEventListener("keydown", (event) => {
    if (event.key === " ") { $("play").click(); event.preventDefault(); }
    else if (event.key === "ArrowRight") { player.step(); event.preventDefault(); }
    else if (event.key === "Home") { $("restart").click(); event.preventDefault(); }
  });
  window.addEventListener("resize", fitScreen);
  fitScreen();
}

start();
