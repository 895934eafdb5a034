// Proves the harness itself on movies written byte by byte here, independent of
// Lumivane's SWF library: what the page shows, traces, dialogs and Ruffle's errors reach
// the test, and the structure readers accept well-formed files and reject broken ones.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { usePlayer } from "./lib/player.mjs";
import { readSwf, SwfFile } from "./lib/swf-structure.mjs";
import * as h from "./lib/handmade-swf.mjs";

const dir = fs.mkdtempSync(path.join(os.tmpdir(), "lv-harness-"));
process.on("exit", () => fs.rmSync(dir, { recursive: true, force: true }));

function write(name, bytes) {
  const file = path.join(dir, name);
  fs.writeFileSync(file, bytes);
  return file;
}

const TRICKY = 'He said "it\'s C:\\temp\\new"';

const plain = h.movie({ width: 200, height: 100, tags: [h.setBackgroundColor(200, 30, 40), h.showFrame()] });
const traced = h.movie({
  tags: [h.setBackgroundColor(0, 0, 255), h.doAction(h.pushString(TRICKY), h.trace(), h.stop()), h.showFrame()],
});
const linked = h.movie({
  tags: [h.setBackgroundColor(0, 90, 0), h.doAction(h.getUrl("https://example.com/a?b=1", "_self"), h.stop()), h.showFrame()],
});
const long = h.movie({
  tags: [h.setBackgroundColor(0, 0, 255), h.doAction(h.pushString("x".repeat(100)), h.trace()), h.showFrame()],
});

describe("structure readers", () => {
  test("read a well-formed movie: header, tags, frames", () => {
    const swf = readSwf(write("two-frames.swf", h.movie({ width: 320, height: 240, rate: 15, tags: [h.setBackgroundColor(1, 2, 3), h.showFrame(), h.showFrame()] })));
    assert.equal(swf.version, 5);
    assert.equal(swf.width, 320);
    assert.equal(swf.height, 240);
    assert.equal(swf.frameRate, 15);
    assert.equal(swf.header.frameCount, 2);
    assert.deepEqual(swf.tagNames(), ["SetBackgroundColor", "ShowFrame", "ShowFrame"]);
    assert.deepEqual(swf.codes, [9, 1, 1, 0]);
  });

  const broken = [
    ["a tag cut short", () => long.subarray(0, long.length - 60), /claims|length|bytes/],
    ["bytes after its End tag", () => Buffer.concat([plain, Buffer.from([0, 0])]), /header says|follow/],
    ["a length field too large", () => withLength(plain, plain.length + 4), /header says/],
    ["no End tag", () => withLength(plain.subarray(0, plain.length - 2), plain.length - 2), /runs past/],
    ["a frame count other than the frames shown", () => withFrameCount(plain, 3), /3 frames/],
    ["a compressed signature", () => Buffer.concat([Buffer.from("CWS"), plain.subarray(3)]), /signature/],
  ];
  for (const [name, make, reason] of broken) {
    test(`reject a movie with ${name}`, () => {
      assert.throws(() => new SwfFile(make()), reason);
    });
  }
});

function withLength(bytes, length) {
  const copy = Buffer.from(bytes);
  copy.writeUInt32LE(length, 4);
  return copy;
}

function withFrameCount(bytes, count) {
  const copy = Buffer.from(bytes);
  const rectBytes = Math.ceil((5 + 4 * (copy[8] >> 3)) / 8);
  copy.writeUInt16LE(count, 8 + rectBytes + 2);
  return copy;
}

describe("player", () => {
  const player = usePlayer();

  test("the stage shows the background colour at its exact size", async () => {
    await player.openMovie(write("plain.swf", plain), 200, 100);
    const shot = await player.screenshot();
    assert.equal(shot.width, 200);
    assert.equal(shot.height, 100);
    assert.ok(shot.isUniform([200, 30, 40]), `corner shows ${shot.pixel(0, 0)}, far corner ${shot.pixel(199, 99)}`);
  });

  test("trace() output reaches the test unchanged", async () => {
    await player.openMovie(write("traced.swf", traced), 200, 100);
    assert.deepEqual(await player.waitForTraces(1), [TRICKY]);
  });

  test("getURL raises a dialog that is recorded and dismissed", async () => {
    await player.openMovie(write("linked.swf", linked), 200, 100);
    await player.waitMs(300);
    const dialogs = player.dialogs();
    assert.equal(dialogs.length, 1);
    assert.equal(dialogs[0].type, "confirm");
    assert.match(dialogs[0].message, /https:\/\/example\.com\/a\?b=1/);
    assert.deepEqual(await player.pixel(5, 5), [0, 90, 0], "the page must not navigate away");
  });

  const complaints = [
    ["a truncated tag", () => long.subarray(0, long.length - 60), /Unexpected EOF/],
    ["an unknown action", () => h.movie({ tags: [h.doAction([0x7f]), h.showFrame()] }), /Unknown AVM1 opcode/],
    ["a malformed push", () => h.movie({ tags: [h.doAction([0x96, 5, 0, 0, 0x41]), h.showFrame()] }), /ActionPush/],
    ["an empty stack popped", () => h.movie({ tags: [h.doAction(h.trace()), h.showFrame()] }), /Stack underflow/],
  ];
  for (const [name, make, expected] of complaints) {
    test(`Ruffle's complaint about ${name} is caught`, async () => {
      await player.openMovie(write("broken.swf", make()), 200, 100, { checkStructure: false });
      await player.waitMs(300);
      const errors = player.takeErrors();
      assert.ok(errors.some((e) => expected.test(e)), `errors: ${JSON.stringify(errors)}`);
    });
  }

  test("a movie that does not exist is a clear error", async () => {
    await assert.rejects(player.openMovie(path.join(dir, "missing.swf"), 200, 100), /movie not found/);
  });
});
