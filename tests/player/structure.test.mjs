// Every movie that any player test's writer wrote (under LV_PLAYER_MOVIES_ROOT) reads
// cleanly with the independent SWF readers: header, every tag, frame counts.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readSwf } from "./lib/swf-structure.mjs";
import { listMovies } from "./lib/movies.mjs";

const root = process.env.LV_PLAYER_MOVIES_ROOT;

test("every written movie reads with swf-parser and a strict tag walk", () => {
  assert.ok(root, "LV_PLAYER_MOVIES_ROOT is not set: run player tests through ctest");
  const movies = listMovies(root);
  assert.ok(movies.length > 0, `no movies under ${root}`);
  const failures = [];
  for (const file of movies) {
    try {
      const swf = readSwf(file);
      assert.equal(swf.header.frameCount, swf.frames.length);
    } catch (e) {
      failures.push(e.message);
    }
  }
  assert.deepEqual(failures, [], `${failures.length} of ${movies.length} movies are malformed`);
});
