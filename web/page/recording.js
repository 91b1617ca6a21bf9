// The run recorded as an animated GIF, as gif: records it: each picture the
// screen shows at the time a window would show it, a picture that comes
// within 2 hundredths of the one before replacing it, pictures equal to the
// one before lengthening it, the final picture held for 2 seconds, the whole
// looping. Each frame holds the rectangle that changed, in the 16 colours.
"use strict";

const OrvexRecording = (() => {
  const kIntervalMicros = 1e6 / 60;
  const kShortestDelay = 2, kLongestDelay = 65535, kFinalDelay = 200;
  const kOpSizes = { 1: 6, 2: 1, 3: 1, 4: 2, 5: 6 };
  const kPresent = 3;

  const hundredths = (micros) => Math.floor((micros + 5000) / 10000);
  const same = (a, b) => {
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  };

  function changedRectangle(before, after, width, height) {
    let left = width, right = -1, top = height, bottom = -1;
    for (let y = 0; y < height; ++y) {
      const row = y * width;
      for (let x = 0; x < width; ++x) {
        if (before[row + x] !== after[row + x]) {
          if (x < left) left = x;
          if (x > right) right = x;
          if (y < top) top = y;
          bottom = y;
        }
      }
    }
    return right < 0 ? null : { left, top, width: right - left + 1, height: bottom - top + 1 };
  }

  /// The frames of a run: {left, top, width, height, pixels, delay}.
  /// `play(words)` draws log words onto the picture `picture()` returns.
  function frames(pieces, speed, width, height, play, picture) {
    const out = [];
    let pending = null, pendingStart = 0, held = null, heldStart = 0, shown = null;
    let lastShownNanos = 0, owed = 0, lastMicros = 0;

    const writeFrame = (pixels, delay) => {
      let rectangle = { left: 0, top: 0, width, height };
      if (shown) {
        rectangle = changedRectangle(shown, pixels, width, height);
        if (!rectangle) return;
      }
      const cut = new Uint8Array(rectangle.width * rectangle.height);
      for (let y = 0; y < rectangle.height; ++y) {
        const from = (rectangle.top + y) * width + rectangle.left;
        cut.set(pixels.subarray(from, from + rectangle.width), y * rectangle.width);
      }
      out.push({ ...rectangle, pixels: cut, delay: Math.min(Math.max(delay, kShortestDelay), kLongestDelay) });
      shown = pixels.slice();
    };
    const settle = (start) => {
      if (held && same(held, pending)) return;
      if (held) writeFrame(held, start - heldStart);
      held = pending.slice();
      heldStart = start;
    };
    const presentAt = (pixels, micros) => {
      lastMicros = micros;
      const time = hundredths(micros);
      if (!pending) { pending = pixels.slice(); pendingStart = time; return; }
      if (same(pixels, pending)) return;
      if (time - pendingStart < kShortestDelay) { pending = pixels.slice(); return; }
      settle(pendingStart);
      pending = pixels.slice();
      pendingStart = time;
    };
    // The recording is not slowed down: each picture carries the time the
    // window would have shown it, a whole number of frames after the last.
    const paced = speed > 0 ? speed : 1;
    // Graphics start with the cleared screen, shown at once.
    presentAt(picture(), 0);
    for (const words of pieces) {
      let start = 0;
      for (let at = 0; at < words.length;) {
        const size = kOpSizes[words[at]];
        if (!size) break;
        at += size;
        if (words[at - size] !== kPresent) continue;
        owed += 1 / paced;
        if (owed < 1 - 1e-9) continue;
        play(words.subarray(start, at));
        start = at;
        lastShownNanos += Math.trunc(kIntervalMicros * Math.min(owed, 1e6) * 1000);
        owed = 0;
        presentAt(picture(), Math.trunc(lastShownNanos / 1000));
      }
      play(words.subarray(start));
    }
    // The end: the final picture, whatever the pace folded away.
    const final = picture().slice();
    if (pending) pending = final;
    else { pending = final; pendingStart = hundredths(lastMicros); }
    settle(pendingStart);
    if (held) writeFrame(held, kFinalDelay);
    return out;
  }

  // LZW with variable code sizes, as GIF decoders read it.
  function lzw(indices, minimumCodeSize) {
    const bytes = [];
    let bitBuffer = 0, bitCount = 0;
    const clear = 1 << minimumCodeSize, end = clear + 1;
    let codeSize = minimumCodeSize + 1, next = end + 1;
    let table = new Map();
    const emit = (code) => {
      bitBuffer |= code << bitCount;
      bitCount += codeSize;
      while (bitCount >= 8) { bytes.push(bitBuffer & 255); bitBuffer >>>= 8; bitCount -= 8; }
    };
    emit(clear);
    let prefix = indices[0];
    for (let i = 1; i < indices.length; ++i) {
      const k = indices[i];
      const key = (prefix << 8) | k;
      const code = table.get(key);
      if (code !== undefined) { prefix = code; continue; }
      emit(prefix);
      if (next === 4096) {
        emit(clear);
        next = end + 1;
        codeSize = minimumCodeSize + 1;
        table = new Map();
      } else {
        if (next >= 1 << codeSize) ++codeSize;
        table.set(key, next++);
      }
      prefix = k;
    }
    emit(prefix);
    emit(end);
    if (bitCount > 0) bytes.push(bitBuffer & 255);
    return bytes;
  }

  /// The GIF file of the frames, in the given 0xRRGGBB palette of 16 colours.
  function gif(frameList, width, height, palette) {
    const out = [];
    const word = (value) => out.push(value & 255, (value >> 8) & 255);
    for (const c of "GIF89a") out.push(c.charCodeAt(0));
    word(width);
    word(height);
    out.push(0xf3, 0, 0);  // a global table of 16 colours, 8 bits a primary
    for (const rgb of palette) out.push(rgb >> 16, (rgb >> 8) & 255, rgb & 255);
    out.push(0x21, 0xff, 11);
    for (const c of "NETSCAPE2.0") out.push(c.charCodeAt(0));
    out.push(3, 1, 0, 0, 0);  // loop for ever
    for (const frame of frameList) {
      out.push(0x21, 0xf9, 4, 0x04);  // kept in place for the next frame to draw over
      word(frame.delay);
      out.push(0, 0);
      out.push(0x2c);
      word(frame.left); word(frame.top); word(frame.width); word(frame.height);
      out.push(0, 4);
      const data = lzw(frame.pixels, 4);
      for (let at = 0; at < data.length; at += 255) {
        const block = data.slice(at, at + 255);
        out.push(block.length, ...block);
      }
      out.push(0);
    }
    out.push(0x3b);
    return new Uint8Array(out);
  }

  return { frames, gif };
})();
