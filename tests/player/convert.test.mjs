// Plays the movies lumivane-convert made of the fixture decks (and sample decks when
// present; see convert-decks.sh) in Ruffle: every frame of every movie is reached the
// way its navigation or autoplay allows and must show the JPEG embedded for it.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { usePlayer } from "./lib/player.mjs";
import { colorDistance, decodeJpegFile } from "./lib/images.mjs";
import { TagType } from "./lib/swf-structure.mjs";

const movies = process.env.LV_PLAYER_MOVIES;
if (!movies) throw new Error("LV_PLAYER_MOVIES names no folder: run this through CTest");

const player = usePlayer();
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "lv-convert-jpeg-"));

// The JPEG each frame defines, decoded (the slide shown by that frame).
function frameJpegs(swf, name) {
  return swf.frames.map((tags, frame) => {
    const bitmap = tags.find((t) => t.type === TagType.DefineBitmap);
    assert.ok(bitmap, `${name}: frame ${frame + 1} defines no bitmap`);
    let bytes = Buffer.from(bitmap.data);
    // DefineBitsJPEG2 may start with an empty stream (FF D9 FF D8) before the image.
    if (bytes[0] === 0xff && bytes[1] === 0xd9 && bytes[2] === 0xff && bytes[3] === 0xd8) bytes = bytes.subarray(4);
    const file = path.join(scratch, `${name.replace(/\W/g, "_")}-${frame + 1}.jpg`);
    fs.writeFileSync(file, bytes);
    return decodeJpegFile(file);
  });
}

function difference(shot, jpeg, skip) {
  let max = 0;
  for (let y = 0; y < jpeg.height; y += 1) {
    for (let x = 0; x < jpeg.width; x += 1) {
      if (skip && x >= skip.x && y >= skip.y) continue;
      const d = colorDistance(shot.pixel(x, y), jpeg.pixel(x, y));
      if (d > max) max = d;
      if (max > 3) return max;
    }
  }
  return max;
}

// Which frame (1..n) the stage shows, or 0 when it matches none of them.
async function shownFrame(jpegs, skip) {
  const shot = await player.screenshot();
  for (let i = 0; i < jpegs.length; i++) {
    if (difference(shot, jpegs[i], skip) <= 3) return i + 1;
  }
  return 0;
}


// Opens a movie at its own stage size; returns its frames' JPEGs.
async function openMovie(file) {
  const { readSwf } = await import("./lib/swf-structure.mjs");
  const swf = readSwf(file);
  assert.equal(swf.version, 5);
  assert.equal(swf.frameRate, 15);
  await player.openMovie(file, swf.width, swf.height);
  const jpegs = frameJpegs(swf, path.relative(movies, file));
  for (const j of jpegs) {
    assert.equal(j.width, swf.width);
    assert.equal(j.height, swf.height);
  }
  return { swf, jpegs };
}

function moviesIn(folder) {
  const dir = path.join(movies, folder);
  if (!fs.existsSync(dir)) return [];
  return fs.readdirSync(dir).filter((f) => f.endsWith(".swf")).sort().map((f) => path.join(dir, f));
}

// Steps through every frame with `advance`, checking each; then checks that the last
// frame stays.
async function walkFrames(file, advance, skip = null) {
  const { jpegs } = await openMovie(file);
  const name = path.basename(file);
  for (let i = 1; i <= jpegs.length; i++) {
    assert.equal(await shownFrame(jpegs, skip), i, `${name}: frame ${i} expected`);
    await advance(i);
  }
  assert.equal(await shownFrame(jpegs, skip), jpegs.length, `${name}: stays on the last frame`);
  return jpegs;
}

// Watches an autoplaying movie and returns the frames it showed, in order, without repeats.
async function watch(jpegs, ms) {
  const seen = [];
  const end = Date.now() + ms;
  while (Date.now() < end) {
    const frame = await shownFrame(jpegs);
    assert.notEqual(frame, 0, "the stage shows none of the movie's slides");
    if (seen.at(-1) !== frame) seen.push(frame);
    await player.waitMs(150);
  }
  return seen;
}

describe("lumivane-convert's movies in Ruffle", () => {
  test("click navigation: every frame by a click, back by the left arrow", async () => {
    const [file] = moviesIn("click");
    const jpegs = await walkFrames(file, () => player.click(200, 150));
    await player.key("ArrowLeft");
    assert.equal(await shownFrame(jpegs), jpegs.length - 1);
  });

  test("navigation bar: every frame by its Next button, first and last", async () => {
    const [file] = moviesIn("bar");
    const { swf } = await openMovie(file);
    const barX = swf.width - 109;
    const barY = swf.height - 31;
    const skip = { x: barX, y: barY };
    const jpegs = await walkFrames(file, () => player.click(barX + 68, barY + 16), skip);
    assert.equal(jpegs.length, 12);
    await player.click(barX + 16, barY + 16);
    assert.equal(await shownFrame(jpegs, skip), 1);
    await player.click(barX + 94, barY + 16);
    assert.equal(await shownFrame(jpegs, skip), 12);
  });

  test("bar on demand: keys move through every frame", async () => {
    const [file] = moviesIn("autohide");
    const { swf } = await openMovie(file);
    const skip = { x: swf.width - 109, y: swf.height - 31 };
    await walkFrames(file, () => player.key("ArrowRight"), skip);
  });

  test("no navigation: the first frame stays", async () => {
    const [file] = moviesIn("none");
    const { jpegs } = await openMovie(file);
    assert.equal(await shownFrame(jpegs), 1);
    await player.click(200, 150);
    await player.key("ArrowRight");
    assert.equal(await shownFrame(jpegs), 1);
  });

  test("autoplay once: plays forward by the slide timings and stops on the last", async () => {
    const [file] = moviesIn("once");
    // On a loaded machine Ruffle may start only after the timed slides have passed: the
    // movie is then opened again (up to three times) until a timed slide is seen.
    let jpegs, seen;
    for (let attempt = 0; attempt < 3; ++attempt) {
      ({ jpegs } = await openMovie(file));
      seen = await watch(jpegs, 7500);
      if (seen.length >= 2) break;
    }
    assert.deepEqual([...seen].sort((a, b) => a - b), seen, `frames out of order: ${seen}`);
    // Ruffle takes a moment to start, so the first quick slides may pass unseen; a timed
    // slide is still on screen when watching begins.
    assert.ok(seen.length >= 2 && seen[0] < jpegs.length, `a timed slide was shown first: ${seen}`);
    assert.equal(seen.at(-1), jpegs.length);
  });

  test("autoplay loop: comes back to the first slides after the last", async () => {
    const [file] = moviesIn("loop");
    const { jpegs } = await openMovie(file);
    const seen = await watch(jpegs, 12000);
    const wraps = seen.filter((f, i) => i > 0 && f < seen[i - 1]).length;
    assert.ok(wraps >= 1, `never wrapped: ${seen}`);
  });

  test("split: one one-frame movie per slide, each showing its slide", async () => {
    for (const folder of ["split", "split-loop", "samples-split"]) {
      const files = moviesIn(folder);
      if (folder !== "samples-split") assert.ok(files.length >= 5, folder);
      for (const file of files) {
        const { jpegs } = await openMovie(file);
        assert.equal(jpegs.length, 1, path.basename(file));
        assert.equal(await shownFrame(jpegs), 1, path.basename(file));
        await player.click(100, 100);
        assert.equal(await shownFrame(jpegs), 1, path.basename(file));
      }
    }
  });

  test("sample decks: every frame of every deck by clicks", async (t) => {
    const files = moviesIn("samples");
    if (!files.length) return t.skip("no shared sample decks here");
    for (const file of files) await walkFrames(file, () => player.click(200, 150));
  });
});
