// Build effects as Ruffle plays them: a white picture entering a black stage by every
// mechanism, shot at the first, a middle and the last frame, against the area the effect's
// formula gives at that frame. Movies and expected areas come from
// writers/BuildEffectMovies.cpp.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import { usePlayer } from "./lib/player.mjs";
import { movie } from "./lib/movies.mjs";

const W = 320;
const H = 240;

// A pixel counts as drawn when it is closer to white than to black.
function drawn(p) {
  return p[0] + p[1] + p[2] > 3 * 127;
}

// Every pixel whose square lies more than 1 px inside the area must be drawn, every pixel
// more than 1 px outside it must not: the drawn area is within 1 px of the computed one.
function checkArea(shot, area, what) {
  const inside = (x, y, margin) =>
    area.some(([l, t, r, b]) => x >= l + margin && x + 1 <= r - margin && y >= t + margin && y + 1 <= b - margin);
  const outside = (x, y) =>
    !area.some(([l, t, r, b]) => x + 1 > l - 1 && x < r + 1 && y + 1 > t - 1 && y < b + 1);
  const wrong = [];
  for (let y = 0; y < H; y++) {
    for (let x = 0; x < W; x++) {
      const on = drawn(shot.pixel(x, y));
      if (on && outside(x, y)) wrong.push(`drawn at (${x}, ${y})`);
      else if (!on && inside(x, y, 1)) wrong.push(`not drawn at (${x}, ${y})`);
    }
  }
  assert.equal(wrong.length, 0, `${what}: ${wrong.length} pixels wrong, first ${wrong.slice(0, 5).join(", ")}`);
}

function countDrawn(shot) {
  let n = 0;
  shot.forEach((x, y, p) => {
    if (drawn(p)) n++;
  });
  return n;
}

describe("Build effects in Ruffle", () => {
  const player = usePlayer();
  const cases = JSON.parse(fs.readFileSync(movie("cases.json"), "utf8"));

  for (const c of cases) {
    test(`${c.name}: the picture covers what the formula gives`, async () => {
      await player.openMovie(movie(`${c.name}.swf`), W, H);
      await player.waitForTraces(1);
      await player.waitMs(100);
      const shot = await player.screenshot();
      if (c.counted) {
        const n = countDrawn(shot);
        assert.ok(n >= c.minPixels && n <= c.maxPixels, `${c.name}: ${n} pixels drawn, expected ${c.minPixels}..${c.maxPixels}`);
        const bounds = shot.boundsOf([255, 255, 255], 128);
        assert.ok(bounds && bounds.left >= 99 && bounds.right <= 221 && bounds.top >= 59 && bounds.bottom <= 151,
          `${c.name}: drawn outside the box ${JSON.stringify(bounds)}`);
      } else {
        checkArea(shot, c.area, c.name);
      }
    });
  }

  test("a movie with one step of every build value plays to its end", async () => {
    await player.openMovie(movie("every-value.swf"), W, H);
    await player.waitForTraces(1, 120000);
    assert.deepEqual(await player.traces(), ["end"]);
    checkArea(await player.screenshot(), [[100, 60, 220, 150]], "the last step in place");
  });

  test("a wipe on the last of 300 slides of 50 entries still masks", async () => {
    await player.openMovie(movie("long-deck.swf"), W, H);
    await player.waitForTraces(1, 60000);
    await player.waitMs(100);
    const shot = await player.screenshot();
    // Clip frame 11: the left half of the box revealed; the slide's other items, outside
    // the box, stay visible.
    const white = shot.boundsOf([255, 255, 255], 60);
    assert.ok(white, "part of the picture shows");
    assert.ok(Math.abs(white.left - 100) <= 1 && Math.abs(white.right + 1 - 160) <= 1, `revealed ${JSON.stringify(white)}`);
    assert.ok(shot.count([255, 0, 0], 60) > 0, "the slide's items outside the box show");
  });
});
