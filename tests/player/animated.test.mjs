// Plays the movies lumivane-convert --keep-animations made of the fixture decks (see
// animated-decks.sh) in Ruffle: each click runs one build step or goes on to the next
// slide, the slide sound is loaded at level 10 without load errors on other slides (whose
// end frames empty level 10), and a 16:9 deck shows its whole width.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { usePlayer } from "./lib/player.mjs";
import { readSwf } from "./lib/swf-structure.mjs";

const movies = process.env.LV_PLAYER_MOVIES;
if (!movies) throw new Error("LV_PLAYER_MOVIES names no folder: run this through CTest");

const player = usePlayer();

async function open(name) {
  const file = path.join(movies, name);
  const swf = readSwf(file);
  assert.equal(swf.version, 5);
  assert.equal(swf.frameRate, 15);
  const size = { width: Math.round(swf.width), height: Math.round(swf.height) };
  await player.openMovie(file, size.width, size.height);
  return size;
}

function same(a, b) {
  const { max, withinOne } = a.compare(b);
  return max <= 8 || withinOne > 0.999;
}

// Waits until the stage stops changing (effects and transitions run for up to about two
// seconds at 15 frames a second, and may hold one picture for 0.6 s) and returns the
// still picture.
async function settled(timeoutMs = 8000) {
  let last = await player.screenshot();
  let stillSince = Date.now();
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    await player.waitMs(150);
    const shot = await player.screenshot();
    if (!same(shot, last)) {
      last = shot;
      stillSince = Date.now();
    } else if (Date.now() - stillSince >= 1200) {
      return shot;
    }
  }
  throw new Error("the stage never came to rest");
}

describe("animated movies in Ruffle", () => {
  test("every click runs one build step or goes on to the next slide", async () => {
    const requests = [];
    const onRequest = (r) => requests.push(decodeURIComponent(new URL(r.url()).pathname));
    player.page.on("request", onRequest);
    try {
      const sound = path.join(movies, "animated._snd0001.swf");
      assert.ok(fs.existsSync(sound), "the sound movie is beside the movie");
      player.url(sound); // served beside the movie, where the movie looks for it
      const { width, height } = await open("animated.swf");
      // Slide 1; slide 2 and its two builds; slides 3, 4 and 5.
      const clicks = 1 + 3 + 1 + 1;
      const first = await settled();
      let before = first;
      for (let click = 1; click <= clicks; click++) {
        await player.click(Math.round(width / 2), Math.round(height - 20));
        const after = await settled();
        assert.ok(!same(before, after), `click ${click} changed nothing`);
        before = after;
        if (click === 4) {
          // Slide 3 shows: its end frame has loaded the sound movie at level 10.
          await player.waitMs(500);
          assert.ok(requests.some((p) => p.endsWith("/animated._snd0001.swf")),
            `the sound movie was not requested: ${requests.join(", ")}`);
        }
      }
      // A click on the last slide plays on: the movie starts again at the first slide.
      await player.click(Math.round(width / 2), Math.round(height - 20));
      assert.ok(same(first, await settled()), "the movie did not start again");
      // No slide without sound asked for a file (no request, no load error).
      assert.equal(requests.filter((p) => p.endsWith(".swf") && !p.endsWith("/animated.swf") &&
        !p.endsWith("/animated._snd0001.swf")).length, 0, requests.join(", "));
    } finally {
      player.page.off("request", onRequest);
    }
  });

  test("a 16:9 deck shows its whole width", async () => {
    const { width, height } = await open("twelve.swf");
    assert.ok(width > 760, `stage ${width}×${height}`);
    const shot = await settled();
    // The slide's white page reaches the right edge of the stage.
    const [r, g, b] = shot.pixel(width - 4, Math.round(height / 2));
    assert.ok(r > 200 && g > 200 && b > 200, `right edge shows ${[r, g, b]}`);
  });

  test("every slide of the object-model deck is reached by clicks", async () => {
    const { width, height } = await open("objectmodel.swf");
    let before = await settled();
    for (let click = 1; click <= 6; click++) {
      await player.click(Math.round(width / 2), Math.round(height - 20));
      const after = await settled();
      assert.ok(!same(before, after), `click ${click} changed nothing`);
      before = after;
    }
  });
});
