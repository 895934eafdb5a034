// Plays the movies lumivane-convert --keep-animations made of the fixture decks (see
// animated-decks.sh) in Ruffle: each click runs one build step or goes on to the next
// slide, the slide sound is loaded at level 10 without load errors on other slides (whose
// end frames empty level 10), a click on a link opens the deck's address, and a 16:9 deck
// shows its whole width.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { usePlayer } from "./lib/player.mjs";
import { readSwf, TagType } from "./lib/swf-structure.mjs";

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

  test("a slide's sound loads when its last build is complete; a group builds on its click", async () => {
    const sound = fs.readdirSync(movies).find((n) => /^sound-builds\._snd\d{4}\.swf$/.test(n));
    assert.ok(sound, "the sound movie is beside the movie");
    const requests = [];
    const onRequest = (r) => requests.push(decodeURIComponent(new URL(r.url()).pathname));
    player.page.on("request", onRequest);
    try {
      player.url(path.join(movies, sound));
      const { width, height } = await open("sound-builds.swf");
      const loads = () => requests.filter((p) => p.endsWith("/" + sound)).length;
      const first = await settled();
      let before = first;
      // Slide 1 waits for its two builds, and the sound comes with the second; slide 2
      // shows without its group, which enters on the next click; then slide 3.
      for (let click = 1; click <= 5; click++) {
        await player.click(Math.round(width / 2), Math.round(height - 20));
        const after = await settled();
        assert.ok(!same(before, after), `click ${click} changed nothing`);
        before = after;
        await player.waitMs(500);
        const expected = click === 1 ? 0 : 1;
        assert.equal(loads(), expected,
          `after click ${click} the sound movie was requested ${loads()} times: ${requests.join(", ")}`);
      }
      // The last slide has no builds: the next click starts the movie again.
      await player.click(Math.round(width / 2), Math.round(height - 20));
      assert.ok(same(first, await settled()), "the clicks did not match the builds");
    } finally {
      player.page.off("request", onRequest);
    }
  });

  test("a list built by its first level brings each bullet in with the lines under it", async () => {
    for (const f of fs.readdirSync(movies)) {
      if (/^objectmodel-media\._snd\d{4}\.swf$/.test(f)) player.url(path.join(movies, f));
    }
    const { width, height } = await open("objectmodel-media.swf");
    const first = await settled();
    // "Alpha" with its second-level "Beta", then "Gamma": two clicks, a third to the
    // second slide, and a fourth (that slide has no builds) starts the movie again.
    let before = first;
    for (let click = 1; click <= 3; click++) {
      await player.click(Math.round(width / 2), Math.round(height - 20));
      const after = await settled();
      assert.ok(!same(before, after), `click ${click} changed nothing`);
      before = after;
    }
    await player.click(Math.round(width / 2), Math.round(height - 20));
    assert.ok(same(first, await settled()), "the clicks did not match the list's two groups");
  });

  // The loads at level 11 in frame order: [frame, address] ("" empties the level).
  function level11Loads(file) {
    const swf = readSwf(path.join(movies, file));
    const loads = [];
    swf.frames.forEach((_, frame) => {
      for (const bytes of swf.frameActions(frame)) {
        for (let p = 0; p < bytes.length && bytes[p] !== 0; ) {
          const code = bytes[p++];
          if (code < 0x80) continue;
          const length = bytes[p] | (bytes[p + 1] << 8);
          p += 2;
          if (code === 0x83) {
            const [url, target] = bytes.subarray(p, p + length).toString("latin1").split("\0");
            if (target === "_level11") loads.push([frame, url]);
          }
          p += length;
        }
      }
    });
    return loads;
  }

  test("a transition's sound starts with its transition and stops at the next, unless it loops", async () => {
    const named = (re) => fs.readdirSync(movies).filter((n) => re.test(n)).sort();
    // The .pptx: both sounds embedded; the loop is lost on the way through the office's
    // OOXML filter, so the next transition stops each.
    const embedded = named(/^transition-sounds\._snd\d{4}\.swf$/);
    assert.equal(embedded.length, 2, fs.readdirSync(movies).join(", "));
    assert.deepEqual(level11Loads("transition-sounds.swf").map(([, url]) => url),
      [embedded[0], "", embedded[1], ""]);
    // The .odp: the gallery's sounds, linked; the applause loops on over the last slide,
    // its movie going round instead of stopping at its end.
    const linked = named(/^transition-sounds_snd\d{4}\.swf$/);
    assert.equal(linked.length, 2);
    assert.deepEqual(level11Loads("transition-sounds-2.swf").map(([, url]) => url),
      [linked[0], "", linked[1]]);
    const applause = readSwf(path.join(movies, linked[1]));
    assert.equal(applause.frameActions(applause.frames.length - 1).length, 0, "the looping sound stops");
    const curve = readSwf(path.join(movies, linked[0]));
    assert.ok(curve.frameActions(curve.frames.length - 1).length > 0, "the sound that does not loop goes on past its end");

    // In Ruffle the sound is asked for on the click that starts its transition.
    const requests = [];
    const onRequest = (r) => requests.push(decodeURIComponent(new URL(r.url()).pathname));
    player.page.on("request", onRequest);
    try {
      for (const f of embedded) player.url(path.join(movies, f));
      const { width, height } = await open("transition-sounds.swf");
      const asked = (name) => requests.filter((p) => p.endsWith("/" + name)).length;
      let before = await settled();
      for (let click = 1; click <= 4; click++) {
        await player.click(Math.round(width / 2), Math.round(height - 20));
        const after = await settled();
        assert.ok(!same(before, after), `click ${click} changed nothing`);
        before = after;
        assert.equal(asked(embedded[0]), 1, `after click ${click}: ${requests.join(", ")}`);
        assert.equal(asked(embedded[1]), click >= 3 ? 1 : 0, `after click ${click}: ${requests.join(", ")}`);
      }
    } finally {
      player.page.off("request", onRequest);
    }
  });

  test("a link run and a text with a click action open exactly the deck's addresses", async () => {
    const { width, height } = await open("animated.swf");
    const swf = readSwf(path.join(movies, "animated.swf"));
    // Each click area: its button's address and the middle of its hit shape on the stage
    // (where the slide places it: the slide items' depths).
    const areas = [];
    for (const button of swf.tags.filter((t) => t.type === TagType.DefineButton)) {
      const script = Buffer.concat(button.actions.map((a) => Buffer.from(a.actions))).toString("latin1");
      const address = /https?:[^\0]*/.exec(script)?.[0];
      if (!address) continue; // the stage-wide button that plays on
      const placed = swf.placements().find((p) => p.characterId === button.id && p.depth >= 8002 && p.depth <= 16001);
      const hit = button.records.find((r) => r.stateHitTest);
      const bounds = swf.character(hit.characterId).bounds;
      const x = (placed.matrix.translateX + hit.matrix.translateX + (bounds.xMin + bounds.xMax) / 2) / 20;
      const y = (placed.matrix.translateY + hit.matrix.translateY + (bounds.yMin + bounds.yMax) / 2) / 20;
      areas.push({ address, x: Math.round(x), y: Math.round(y) });
    }
    assert.deepEqual(areas.map((a) => a.address).sort(),
      ["https://example.org/action", "https://example.org/lumivane"], JSON.stringify(areas));

    // To slide 4: slide 2 and its two builds, slide 3, slide 4. Each step is waited for
    // until the stage shows it (the counting of clicks is the test above's): on a busy
    // machine the player may not take a click that comes while it is still loading.
    let before = await settled();
    for (let step = 1; step <= 5; step++) {
      let after = before;
      for (let attempt = 0; attempt < 3 && same(before, after); attempt++) {
        await player.click(Math.round(width / 2), Math.round(height - 20));
        after = await settled();
      }
      assert.ok(!same(before, after), `step ${step} never showed`);
      before = after;
    }
    for (const area of areas) {
      const before = player.dialogs().length;
      // The player raises the dialog a little later on a busy machine. There, a click that
      // follows the dialog of the one before is also lost now and then (2 of 3 runs beside
      // two busy processes; likely the dialog, which only this harness raises, blocking the
      // page between the press and its release): it is clicked again when no dialog came.
      for (let attempt = 0; attempt < 3 && player.dialogs().length === before; attempt++) {
        await player.click(area.x, area.y);
        for (let waited = 0; waited < 5000 && player.dialogs().length === before; waited += 100)
          await player.waitMs(100);
      }
      await player.waitMs(300);
      const raised = player.dialogs().slice(before);
      assert.equal(raised.length, 1, `${area.address} at ${area.x},${area.y}: ${JSON.stringify(raised)}`);
      assert.equal(raised[0].type, "confirm");
      assert.ok(raised[0].message.includes(area.address), `${raised[0].message}\nexpected ${area.address}`);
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
