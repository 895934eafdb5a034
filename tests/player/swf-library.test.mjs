// The SWF library and its ActionScript compiler as Ruffle plays them: pictures, buttons,
// key handlers, timers, masks, transforms and quoted strings. Movies come from
// writers/SwfLibraryMovies.cpp.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import { usePlayer } from "./lib/player.mjs";
import { decodeJpegFile, colorDistance, JPEG_TOLERANCE } from "./lib/images.mjs";
import { movie } from "./lib/movies.mjs";
import { clipEventNames } from "./lib/swf-structure.mjs";

const RED = [220, 40, 40];
const GREEN = [40, 160, 60];
const BLUE = [40, 70, 200];
const WHITE = [255, 255, 255];
const FRAME_COLORS = [RED, GREEN, BLUE];

function assertColor(actual, expected, what, tolerance = 2) {
  assert.ok(colorDistance(actual, expected) <= tolerance, `${what}: shows ${actual}, expected ${expected}`);
}

describe("SWF library in Ruffle", () => {
  const player = usePlayer();

  // Which of the three coloured frames the stage shows (1-based), from its centre.
  async function frameNow() {
    const shot = await player.screenshot();
    const centre = shot.pixel(shot.width >> 1, shot.height >> 1);
    const index = FRAME_COLORS.findIndex((c) => colorDistance(c, centre) <= 2);
    assert.ok(index >= 0, `the stage shows ${centre}, not a frame colour`);
    assert.ok(shot.isUniform(centre), "a frame fills the whole stage with one colour");
    return index + 1;
  }

  // The frame shown once the player has caught up: on a loaded machine an input may take
  // longer than the player's settling time to show, so the stage is looked at again until
  // it shows `expected` or two seconds have passed with no change to it.
  async function shownFrame(expected) {
    let frame = await frameNow();
    for (let waited = 0; expected !== undefined && frame !== expected && waited < 2000; waited += 50) {
      await player.waitMs(50);
      frame = await frameNow();
    }
    return frame;
  }

  test("a full-stage JPEG shows the picture as decoded", async () => {
    await player.openMovie(movie("jpeg-stage.swf"), 640, 480);
    const expected = decodeJpegFile(movie("jpeg-stage.jpg"));
    assert.equal(expected.width, 640);
    assert.equal(expected.height, 480);
    const { max, where, withinOne } = (await player.screenshot()).compare(expected);
    assert.ok(max <= JPEG_TOLERANCE.max, `largest difference ${max} at ${JSON.stringify(where)}`);
    assert.ok(withinOne >= JPEG_TOLERANCE.withinOne, `only ${(withinOne * 100).toFixed(2)}% within one level`);
    const codes = player.swf.codes;
    assert.equal(player.swf.header.frameCount, 1);
    assert.ok(codes.includes(21), "the picture is stored as a JPEG (DefineBitsJPEG2)");
    const shape = codes.findIndex((c) => c === 2 || c === 22 || c === 32);
    assert.ok(codes.indexOf(21) < shape, "the bitmap is defined before the shape that fills with it");
  });

  test("an invisible stage-wide button advances one frame per click", async () => {
    await player.openMovie(movie("stage-button.swf"), 240, 180);
    assert.equal(await shownFrame(1), 1, "the button has no visible state");
    await player.mouseMove(120, 90);
    assert.equal(await shownFrame(), 1, "hovering shows nothing");
    const clicks = [
      [10, 10, 2],
      [230, 170, 3],
      [120, 90, 3], // the last frame stays
    ];
    for (const [x, y, frame] of clicks) {
      await player.click(x, y);
      assert.equal(await shownFrame(frame), frame, `after a click at (${x}, ${y})`);
    }
    const buttons = player.swf.placementsAt(200);
    assert.equal(buttons.length, 1, "the button is placed once, in frame 1, at depth 200");
    assert.equal(buttons[0].frame, 0);
  });

  test("a key-down clip action moves frames on the navigation keys", async () => {
    await player.openMovie(movie("keyboard.swf"), 240, 180);
    assert.equal(await shownFrame(1), 1);
    const steps = [
      ["ArrowRight", 2],
      ["ArrowRight", 3],
      ["ArrowRight", 3],
      ["ArrowLeft", 2],
      ["ArrowUp", 1],
      ["ArrowUp", 1],
      ["ArrowDown", 2],
      ["PageDown", 3],
      ["PageUp", 2],
      ["Space", 3],
      ["a", 3],
    ];
    for (const [key, frame] of steps) {
      await player.key(key);
      assert.equal(await shownFrame(frame), frame, `after ${key}`);
    }
    const [handler] = player.swf.placementsAt(10);
    assert.ok(handler, "the handler clip sits at depth 10");
    assert.equal(handler.clipActions.length, 1);
    assert.deepEqual(clipEventNames(handler.clipActions[0]), ["keyDown"]);
  });

  test("a timed frame action plays on after its delay, once per frame", async () => {
    // Each frame traces the movie's own clock (getTimer) as it runs. The page's clock
    // would not do: on a loaded machine a stalled tick delivers traces late and then
    // together, so their arrival times say little about the delays between frames. Even
    // the movie's clock can be read late within a stalled tick (a gap of 184 ms was seen
    // while other tests ran), so the movie is played again, at most three times, until
    // one play shows both delays; a timer that does not wait fails every play.
    const gapsOfPlays = [];
    for (let play = 0; play < 3; play++) {
      await player.openMovie(movie("timed.swf"), 160, 120);
      await player.waitForTraces(6);
      const traces = await player.traces();
      assert.deepEqual(traces.filter((t, i) => i % 2 === 0), ["frame 1", "frame 2", "frame 3"]);
      const times = traces.filter((t, i) => i % 2 === 1).map(Number);
      const gaps = [times[1] - times[0], times[2] - times[1]];
      gapsOfPlays.push(gaps);
      if (gaps.every((gap) => gap >= 450)) break;
    }
    const last = gapsOfPlays[gapsOfPlays.length - 1];
    assert.ok(last.every((gap) => gap >= 450),
      `frames 2 and 3 ran before the 500 ms delay (ms after the frame before, per play): ${JSON.stringify(gapsOfPlays)}`);
    assert.equal(await shownFrame(3), 3);
    // The interval was cleared: another play() on the last frame would wrap to frame 1.
    await player.waitMs(1200);
    assert.equal((await player.traces()).length, 6, "no frame runs again");
    assert.equal(await shownFrame(), 3, "the last frame stops");
  });

  test("a mask shows its items only inside it", async () => {
    await player.openMovie(movie("mask.swf"), 200, 200);
    const shot = await player.screenshot();
    const points = [
      // inside the circle of radius 60 around (100, 100)
      [100, 100, BLUE, "the bar inside the mask"],
      [100, 60, RED, "the rectangle inside the mask"],
      [60, 140, RED, "the rectangle inside the mask, lower left"],
      [155, 100, BLUE, "the bar near the mask's right edge"],
      // outside the circle
      [100, 30, WHITE, "the rectangle outside the mask"],
      [170, 100, WHITE, "the bar outside the mask"],
      [52, 52, WHITE, "inside the circle's bounding box, outside the circle"],
      [190, 190, WHITE, "far corner"],
      // above the mask's reach
      [15, 15, GREEN, "the unmasked square"],
    ];
    for (const [x, y, color, what] of points) assertColor(shot.pixel(x, y), color, `${what} (${x}, ${y})`);
    assert.equal(shot.count([0, 0, 0], 40), 0, "the mask itself is never drawn");
    const mask = player.swf.placements().find((p) => p.clipDepth);
    assert.equal(mask.clipDepth, 3);
  });

  test("scaled and rotated items land where expected", async () => {
    await player.openMovie(movie("transforms.swf"), 400, 300);
    const shot = await player.screenshot();
    const near = (actual, expected, what, slack = 1.5) =>
      assert.ok(Math.abs(actual - expected) <= slack, `${what}: ${actual}, expected ${expected}`);

    const scaled = shot.boundsOf(RED, 30, { x: 0, y: 0, width: 200, height: 150 });
    assert.ok(scaled, "the scaled rectangle is shown");
    near(scaled.left, 50, "scaled left");
    near(scaled.top, 40, "scaled top");
    near(scaled.width, 80, "scaled width (40 × 2)");
    near(scaled.height, 60, "scaled height (20 × 3)");

    const diamond = shot.boundsOf(BLUE, 30);
    const half = 20 * Math.SQRT2;
    near(diamond.left, 250 - half, "diamond left", 2);
    near(diamond.right, 250 + half - 1, "diamond right", 2);
    near(diamond.top, 150 - half, "diamond top", 2);
    near(diamond.bottom, 150 + half - 1, "diamond bottom", 2);
    assertColor(shot.pixel(233, 133), WHITE, "a corner of the unrotated square is empty");

    // Positive angles turn counter-clockwise on the screen: the bar rises to the right.
    const along = (d) => [Math.round(100 + d * Math.cos(Math.PI / 6)), Math.round(220 - d * Math.sin(Math.PI / 6))];
    for (const d of [10, 30, 50]) assertColor(shot.pixel(...along(d)), GREEN, `bar at ${d} units`);
    assertColor(shot.pixel(143, 245), WHITE, "the bar does not fall to the right");

    // Scaling applies in the character's own axes, before the rotation.
    const both = shot.boundsOf(RED, 30, { x: 300, y: 0, width: 100, height: 300 });
    near(both.left, 340, "scaled and rotated left");
    near(both.top, 40, "scaled and rotated top");
    near(both.width, 20, "scaled and rotated width");
    near(both.height, 80, "scaled and rotated height");
  });

  // The texts a movie traced, as the writer listed them, with the trace lines expected:
  // the text (a carriage return shows as a line feed), then its character codes.
  function expectedTraces(name) {
    const texts = fs.readFileSync(movie(`${name}.txt`), "utf8").split("\0").slice(0, -1);
    return texts.flatMap((t) => [t.replace(/\r/g, "\n"), [...t].map((ch) => ch.codePointAt(0) + " ").join("")]);
  }

  test("strings quoted for scripts reach the player unchanged", async () => {
    const expected = expectedTraces("quoted-traces");
    await player.openMovie(movie("quoted-traces.swf"), 160, 120);
    await player.waitForTraces(expected.length);
    await player.waitMs(200);
    assert.deepEqual(await player.traces(), expected);
    assert.deepEqual(player.dialogs(), [], "no text escaped its string");
  });

  test("accented Latin-1 text and the euro sign reach a version 5 movie as the same characters", async () => {
    const expected = expectedTraces("latin1-traces");
    await player.openMovie(movie("latin1-traces.swf"), 160, 120);
    await player.waitForTraces(expected.length);
    assert.deepEqual(await player.traces(), expected);
  });
});
