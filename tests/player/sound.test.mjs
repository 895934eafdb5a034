// Sound movies as Ruffle plays them: a slide's sound movie loads at level 10 by file name
// from the host movie's folder, without any error. Movies come from writers/SoundMovies.cpp.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import { usePlayer } from "./lib/player.mjs";
import { movie } from "./lib/movies.mjs";
import { readSwf } from "./lib/swf-structure.mjs";

describe("sound movies in Ruffle", () => {
  const player = usePlayer();

  test("a sound movie is well formed and plays alone", async () => {
    const name = fs.readFileSync(movie("sound-name.txt"), "utf8");
    assert.match(name, /^deck_snd\d{4}\.swf$/);
    const swf = readSwf(movie(name));
    assert.equal(swf.version, 5);
    assert.equal(swf.frameRate, 15);
    const names = swf.tagNames();
    assert.equal(names.filter((n) => n === "SoundStreamHead").length, 1);
    assert.ok(names.filter((n) => n === "SoundStreamBlock").length >= 1);
    // Two seconds of sound at 15 frames per second, plus the stopping frame.
    assert.ok(swf.header.frameCount >= 31 && swf.header.frameCount <= 33, `${swf.header.frameCount} frames`);
    await player.openMovie(movie(name), 10, 10);
    await player.waitMs(500);
  });

  test("a host movie finds the sound movie at level 10", async () => {
    const name = fs.readFileSync(movie("sound-name.txt"), "utf8");
    const frames = readSwf(movie(name)).header.frameCount;
    await player.openMovie(movie("sound-host.swf"), 200, 100);
    const traces = await player.waitForTraces(1);
    assert.deepEqual(traces, [`level10 ${frames}`]);
  });

  test("a load of no address empties level 10 without a load error", async () => {
    const name = fs.readFileSync(movie("sound-name.txt"), "utf8");
    player.url(movie(name));
    await player.openMovie(movie("sound-unload-host.swf"), 200, 100);
    const traces = await player.waitForTraces(2, 15000);
    assert.deepEqual(traces, ["loaded", "emptied"]);
  });
});
