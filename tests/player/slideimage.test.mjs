// Plays slide-image movies (written by writers/SlideImageMovies.cpp through the product's
// builder) in Ruffle: navigation by click, keys and the navigation bar, the bar showing
// itself near the bottom edge, autoplay with real delays, and the background around a
// small slide. Every frame is identified by comparing the stage with its slide's JPEG.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import path from "node:path";
import { usePlayer } from "./lib/player.mjs";
import { colorDistance, decodeJpegFile } from "./lib/images.mjs";

const movies = process.env.LV_PLAYER_MOVIES;
if (!movies) throw new Error("LV_PLAYER_MOVIES names no folder: run this through CTest");

const W = 320;
const H = 240;
const BAR = { x: W - 109, y: H - 31, width: 109, height: 31 };
const BAR_GREY = [196, 196, 196];
// Centres of the bar's buttons, in stage pixels.
const BUTTON = {
  first: [BAR.x + 16, BAR.y + 16],
  previous: [BAR.x + 42, BAR.y + 16],
  next: [BAR.x + 68, BAR.y + 16],
  last: [BAR.x + 94, BAR.y + 16],
};

const player = usePlayer();
const slides = new Map();

function slideJpeg(movie, n) {
  const key = `${movie}-${n}`;
  if (!slides.has(key)) slides.set(key, decodeJpegFile(path.join(movies, `${key}.jpg`)));
  return slides.get(key);
}

// Largest difference between the stage and the slide's JPEG (at the stage's top-left
// corner), leaving out the rectangle `skip`.
function difference(shot, jpeg, skip = null) {
  let max = 0;
  for (let y = 0; y < jpeg.height; y++) {
    for (let x = 0; x < jpeg.width; x++) {
      if (skip && x >= skip.x && x < skip.x + skip.width && y >= skip.y && y < skip.y + skip.height) continue;
      max = Math.max(max, colorDistance(shot.pixel(x, y), jpeg.pixel(x, y)));
    }
  }
  return max;
}

// The slide (1..count) the stage shows, or 0 when it matches none.
async function shownSlide(movie, count, skip = null) {
  const shot = await player.screenshot();
  for (let n = 1; n <= count; n++) {
    if (difference(shot, slideJpeg(movie, n), skip) <= 3) return n;
  }
  return 0;
}

async function expectSlide(movie, count, n, skip = null, why = "") {
  assert.equal(await shownSlide(movie, count, skip), n, `${movie}: slide ${n} expected ${why}`);
}

async function open(movie) {
  await player.openMovie(path.join(movies, `${movie}.swf`), W, H);
}

function near(a, b, tolerance = 24) {
  return colorDistance(a, b) <= tolerance;
}

async function barShown() {
  const p = await player.pixel(BAR.x + 3, BAR.y + 3);
  return near(p, BAR_GREY, 6);
}

describe("slide-image movies in Ruffle", () => {
  test("one slide: one frame, no navigation, no autoplay", async () => {
    await open("one-slide");
    assert.equal(player.swf.header.frameCount, 1);
    await expectSlide("one-slide", 1, 1);
    await player.mouseMove(BAR.x + 50, BAR.y + 15);
    await player.click(100, 100);
    await player.key("ArrowRight");
    await player.key("Space");
    await player.waitMs(600); // longer than the stored timing
    await expectSlide("one-slide", 1, 1, null, "with no bar, after clicks, keys and a wait");
  });

  test("invisible navigation: click anywhere and the seven keys", async () => {
    await open("invisible");
    await expectSlide("invisible", 3, 1);
    const steps = [
      ["click", 2],
      ["click", 3],
      ["click", 3], // nothing happens past the last frame
      ["ArrowLeft", 2],
      ["ArrowUp", 1],
      ["PageUp", 1], // nor before the first
      ["ArrowRight", 2],
      ["PageUp", 1],
      ["ArrowDown", 2],
      ["PageDown", 3],
      ["Space", 3],
      ["ArrowUp", 2],
      ["ArrowLeft", 1],
      ["Space", 2],
    ];
    for (const [input, expected] of steps) {
      if (input === "click") await player.click(40 + expected * 20, 60 + expected * 30);
      else await player.key(input);
      await expectSlide("invisible", 3, expected, null, `after ${input}`);
    }
    // No visible bar, even with the mouse at the bottom-right corner.
    await player.mouseMove(BAR.x + 50, BAR.y + 15);
    await expectSlide("invisible", 3, 2, null, "with the mouse where a bar would be");
  });

  test("bar on demand: hidden until the mouse nears the bottom edge", async () => {
    await open("bar-on-demand");
    await player.mouseMove(100, 50);
    await expectSlide("bar-on-demand", 3, 1, null, "with the bar hidden");
    assert.equal(await barShown(), false);

    await player.mouseMove(100, BAR.y - 3); // 3 pixels above the bar: > -5
    assert.equal(await barShown(), true, "shown 3 pixels above the bar");
    await player.mouseMove(100, BAR.y - 8); // 8 pixels above: hidden
    assert.equal(await barShown(), false, "hidden 8 pixels above the bar");
    await player.mouseMove(100, H - 2);
    assert.equal(await barShown(), true, "shown at the bottom edge");
    await expectSlide("bar-on-demand", 3, 1, BAR, "around the bar");

    // Hovering the last button shifts its face one pixel up and left; its glyph turns
    // from light grey to white. The glyph's vertical bar covers pixel columns 98 and 99
    // of the bar, and 97 and 98 when shifted.
    const [lx, ly] = BUTTON.last;
    const column = (x) => [BAR.x + x, BAR.y + 12];
    const expectColumns = (shot, state, colors) => {
      for (const [x, color] of colors) {
        const shown = shot.pixel(...column(x));
        assert.ok(near(shown, color), `${state}: column ${x} shows ${shown}, expected ${color}`);
      }
    };
    expectColumns(await player.screenshot(), "up", [[97, [64, 64, 64]], [98, [224, 224, 224]], [99, [224, 224, 224]]]);
    await player.mouseMove(lx - 6, ly + 4);
    expectColumns(await player.screenshot(), "over", [[97, [255, 255, 255]], [98, [255, 255, 255]], [99, [64, 64, 64]]]);

    await player.click(...BUTTON.next);
    await expectSlide("bar-on-demand", 3, 2, BAR, "after next");
    await player.click(...BUTTON.last);
    await expectSlide("bar-on-demand", 3, 3, BAR, "after last");
    // The stage button still advances outside the bar; the bar hides when the mouse leaves.
    await player.click(...BUTTON.first);
    await player.click(60, 60);
    await expectSlide("bar-on-demand", 3, 2, null, "after first, then a click on the stage");
    assert.equal(await barShown(), false);
  });

  test("bar always shown: first, previous, next, last", async () => {
    await open("bar-always");
    assert.equal(await barShown(), true);
    await expectSlide("bar-always", 4, 1, BAR);
    const steps = [
      ["next", 2],
      ["next", 3],
      ["next", 4],
      ["next", 4],
      ["previous", 3],
      ["first", 1],
      ["previous", 1],
      ["last", 4],
      ["previous", 3],
    ];
    for (const [button, expected] of steps) {
      await player.click(...BUTTON[button]);
      await expectSlide("bar-always", 4, expected, BAR, `after ${button}`);
      assert.equal(await barShown(), true);
    }
    await player.mouseMove(30, 30);
    assert.equal(await barShown(), true, "shown with the mouse far away");
  });

  // Polls until the stage shows `n`; returns the milliseconds waited.
  async function waitForSlide(movie, count, n, timeoutMs) {
    const start = Date.now();
    while (Date.now() - start < timeoutMs) {
      if ((await shownSlide(movie, count)) === n) return Date.now() - start;
      await player.waitMs(40);
    }
    assert.fail(`${movie}: slide ${n} never showed within ${timeoutMs} ms`);
  }

  // The player's timers follow its own clock, and screenshots lag when the machine is
  // busy, so single durations are noisy: the test watches several cycles and checks the
  // order, the mean period and which slide stays longer.
  test("autoplay loop: each slide for its own delay, then back to the first", async () => {
    await open("autoplay-loop"); // delays 700 and 2100 ms
    const changes = []; // [time, slide]
    const start = Date.now();
    while (Date.now() - start < 12000) {
      const n = await shownSlide("autoplay-loop", 2);
      assert.notEqual(n, 0, "the stage shows one of the two slides");
      if (!changes.length || changes[changes.length - 1][1] !== n) changes.push([Date.now(), n]);
      await player.waitMs(30);
    }
    const shown = { 1: [], 2: [] }; // complete showings only
    for (let i = 1; i + 1 < changes.length; i++) {
      shown[changes[i][1]].push(changes[i + 1][0] - changes[i][0]);
    }
    const mean = (v) => v.reduce((a, b) => a + b, 0) / v.length;
    const trace = JSON.stringify(changes.map(([t, n]) => [t - start, n]));
    assert.ok(shown[1].length >= 2 && shown[2].length >= 2, `at least two loops: ${trace}`);
    const period = mean(shown[1]) + mean(shown[2]);
    assert.ok(period >= 2000 && period <= 4500, `one loop took ${period} ms, expected 2800: ${trace}`);
    assert.ok(mean(shown[2]) > mean(shown[1]), `slide 2 stays longer than slide 1: ${trace}`);
  });

  test("autoplay once: stops on the last slide", async () => {
    await open("autoplay-once"); // delays 1500, 1500, (300 unused)
    await waitForSlide("autoplay-once", 3, 2, 4000);
    await waitForSlide("autoplay-once", 3, 3, 4000);
    await player.waitMs(1500);
    await expectSlide("autoplay-once", 3, 3, null, "1.5 s after reaching the last slide");
    await player.click(50, 50);
    await expectSlide("autoplay-once", 3, 3, null, "after a click: no navigation");
  });

  test("background colour around a slide smaller than the stage", async () => {
    await open("background"); // 0x00FF8000, slides of 160 × 120
    let shot = await player.screenshot();
    for (const [x, y] of [[W - 5, 5], [5, H - 5], [W - 5, H - 5], [170, 130]]) {
      assert.deepEqual(shot.pixel(x, y).map((v, i) => Math.abs(v - [0, 128, 255][i]) <= 1), [true, true, true],
        `background at (${x}, ${y}) is ${shot.pixel(x, y)}`);
    }
    assert.ok(difference(shot, slideJpeg("background", 1)) <= 3, "slide 1 at the top-left corner");
    await player.click(250, 200); // the stage button covers the stage, not just the slide
    shot = await player.screenshot();
    assert.ok(difference(shot, slideJpeg("background", 2)) <= 3, "slide 2 after a click");
  });
});
