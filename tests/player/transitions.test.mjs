// Slide transitions as Ruffle plays them: a red slide replaced by a green one on a blue
// stage, shot at chosen frames; the share of the stage showing the green slide must be
// within 1 % of the share the transition's geometry gives, and every transition ends on
// the green slide alone. Movies and shares come from writers/TransitionMovies.cpp.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import { usePlayer } from "./lib/player.mjs";
import { movie } from "./lib/movies.mjs";

describe("Slide transitions in Ruffle", () => {
  const player = usePlayer();
  const cases = JSON.parse(fs.readFileSync(movie("cases.json"), "utf8"));

  for (const c of cases) {
    test(`${c.name}: the green slide covers ${(c.share * 100).toFixed(1)} % of the stage`, async () => {
      await player.openMovie(movie(`${c.name}.swf`), c.W, c.H);
      await player.waitForTraces(1, 30000);
      await player.waitMs(100);
      const shot = await player.screenshot();
      const green = shot.count([0, 255, 0], 60) / (c.W * c.H);
      assert.ok(Math.abs(green - c.share) <= 0.01, `${c.name}: green covers ${(green * 100).toFixed(2)} %, expected ${(c.share * 100).toFixed(2)} %`);
      if (c.share === 1) assert.equal(shot.count([255, 0, 0], 60), 0, "nothing of the red slide is left");
    });
  }
});
