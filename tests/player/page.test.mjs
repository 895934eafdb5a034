// The player pages lumivane-convert writes (--player-page; see page-decks.sh), opened in
// Chromium as a user would: served over http from the output folder, the movie plays
// through the Ruffle copy placed beside it; opened as a file, the page explains itself.
import { describe, test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { PNG } from "pngjs";
import { usePlayer } from "./lib/player.mjs";
import { StaticServer } from "./lib/server.mjs";
import { Picture, colorDistance, decodeJpegFile } from "./lib/images.mjs";
import { readSwf, TagType } from "./lib/swf-structure.mjs";

const movies = process.env.LV_PLAYER_MOVIES;
if (!movies) throw new Error("LV_PLAYER_MOVIES names no folder: run this through CTest");
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "lv-page-jpeg-"));
const player = usePlayer();

// The slide JPEG of each frame that shows one (an empty end frame shows none: null).
function frameJpegs(file) {
  const swf = readSwf(file);
  return swf.frames.map((tags, frame) => {
    const bitmap = tags.find((t) => t.type === TagType.DefineBitmap);
    if (!bitmap) return null;
    let bytes = Buffer.from(bitmap.data);
    if (bytes[0] === 0xff && bytes[1] === 0xd9 && bytes[2] === 0xff && bytes[3] === 0xd8) bytes = bytes.subarray(4);
    const out = path.join(scratch, `${path.basename(file)}-${frame + 1}.jpg`);
    fs.writeFileSync(out, bytes);
    return decodeJpegFile(out);
  });
}

function matches(shot, jpeg, skip) {
  for (let y = 0; y < jpeg.height; y += 2) {
    for (let x = 0; x < jpeg.width; x += 2) {
      if (skip && x >= skip.x && y >= skip.y) continue;
      if (colorDistance(shot.pixel(x, y), jpeg.pixel(x, y)) > 3) return false;
    }
  }
  return true;
}

// The page's player area as a picture.
async function stageShot() {
  const box = await player.page.locator("#lumivane-player").boundingBox();
  const png = await player.page.screenshot({ clip: box, type: "png", animations: "allow" });
  const decoded = PNG.sync.read(png);
  return Picture.fromRgba(decoded.width, decoded.height, decoded.data);
}

// Waits until the stage shows frame `n` (1-based) of `jpegs`; returns whether it did.
async function waitForFrame(jpegs, n, { skip = null, timeoutMs = 20000 } = {}) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const shot = await stageShot();
    const jpeg = jpegs[n - 1];
    if (jpeg ? matches(shot, jpeg, skip) : shot.isUniform(shot.pixel(0, 0))) return true;
    if (Date.now() > deadline) return false;
    await player.waitMs(100);
  }
}

// Opens a page over http and waits for Ruffle's player in it. The hardware-acceleration
// notice Ruffle shows in a browser without a GPU (this test's Chromium) would swallow
// the first click, so it is hidden, as the harness does.
async function openPage(url) {
  await player.page.goto(url);
  await player.page.waitForFunction(() => {
    const holder = document.getElementById("lumivane-player");
    return holder && holder.firstElementChild && holder.firstElementChild.shadowRoot;
  }, null, { timeout: 30000, polling: 50 });
  await player.page.evaluate(() => {
    const ruffle = document.getElementById("lumivane-player").firstElementChild;
    const style = document.createElement("style");
    style.textContent = "#hardware-acceleration-modal, #context-menu-overlay { display: none !important; }";
    ruffle.shadowRoot.appendChild(style);
  });
}

async function clickStage(x, y) {
  const box = await player.page.locator("#lumivane-player").boundingBox();
  await player.page.mouse.click(box.x + x, box.y + y);
  await player.waitMs(300);
}

describe("player pages", () => {
  const server = new StaticServer();
  let origin = "";
  before(async () => {
    server.addFolder("/", movies);
    origin = await server.start();
  });
  after(async () => server.stop());

  test("the page plays the movie at its size; a click advances", async () => {
    const swf = readSwf(path.join(movies, "whole/fixture.swf"));
    const jpegs = frameJpegs(path.join(movies, "whole/fixture.swf"));
    await openPage(`${origin}/whole/fixture.html`);
    const box = await player.page.locator("#lumivane-player").boundingBox();
    assert.deepEqual([box.width, box.height], [swf.width, swf.height]);
    assert.ok(await waitForFrame(jpegs, 1), "the first frame shows the first slide");
    await clickStage(5, 5);
    assert.ok(await waitForFrame(jpegs, 2, { timeoutMs: 5000 }), "a click shows the second slide");
    const title = await player.page.locator("#lumivane-title").textContent();
    assert.equal(title, "fixture");
    assert.equal(await player.page.title(), "fixture");
    assert.ok(fs.existsSync(path.join(movies, "whole/ruffle/ruffle.js")));
  });

  test("split pages link Prev/Next and each plays its movie", async () => {
    const pages = fs.readdirSync(path.join(movies, "split")).filter((f) => f.endsWith(".html")).sort();
    assert.equal(pages.length, 6, pages.join(", "));
    await openPage(`${origin}/split/fixture.html`);
    assert.equal(await player.page.locator("a", { hasText: "Prev" }).count(), 0);
    for (let n = 2; n <= 6; n++) {
      await player.page.locator("a", { hasText: "Next" }).click();
      await player.page.waitForURL(`**/fixture_000${n}.html`);
      await openPage(player.page.url());
      const jpegs = frameJpegs(path.join(movies, `split/fixture_000${n}.swf`));
      assert.ok(await waitForFrame(jpegs, 1), `page ${n} shows slide ${n}`);
      assert.equal(await player.page.locator("a", { hasText: "Prev" }).getAttribute("href"),
        n === 2 ? "fixture.html" : `fixture_000${n - 1}.html`);
    }
    assert.equal(await player.page.locator("a", { hasText: "Next" }).count(), 0);
  });

  test("no print and a blank end: label, print style, and the last slide still reachable", async () => {
    const file = path.join(movies, "ends/fixture.swf");
    const swf = readSwf(file);
    const labels = swf.frames.map((tags) => tags.filter((t) => t.type === TagType.FrameLabel).map((t) => t.name));
    assert.deepEqual(labels[0], ["!#p"]);
    assert.ok(labels.slice(1).every((l) => l.length === 0));
    const jpegs = frameJpegs(file);
    const slides = jpegs.length - 1;
    assert.equal(jpegs.at(-1), null, "the last frame is empty");

    await openPage(`${origin}/ends/fixture.html`);
    const skip = { x: swf.width - 109, y: swf.height - 31 };
    assert.ok(await waitForFrame(jpegs, 1, { skip }));
    // The bar's last button: the last slide, not the empty end.
    await clickStage(skip.x + 94, skip.y + 16);
    assert.ok(await waitForFrame(jpegs, slides, { skip, timeoutMs: 5000 }), "last button → last slide");
    // Next from the last slide: the empty end frame, the background alone.
    await clickStage(skip.x + 68, skip.y + 16);
    const end = await stageShot();
    assert.ok(colorDistance(end.pixel(10, 10), [0, 0, 0]) <= 2, `end frame is the background: ${end.pixel(10, 10)}`);
    assert.ok(colorDistance(end.pixel(swf.width / 2, swf.height / 2), [0, 0, 0]) <= 2);
    // And back.
    await clickStage(skip.x + 42, skip.y + 16);
    assert.ok(await waitForFrame(jpegs, slides, { skip, timeoutMs: 5000 }), "previous → last slide");

    await player.page.emulateMedia({ media: "print" });
    const printed = await player.page.locator("#lumivane-player").evaluate((e) => getComputedStyle(e).display);
    await player.page.emulateMedia({ media: "screen" });
    assert.equal(printed, "none");
    const htm = fs.readFileSync(path.join(movies, "ends/fixture.htm"), "utf8");
    assert.match(htm, /<STYLE media="print">OBJECT, EMBED \{ display: none; \}<\/STYLE>/);
  });

  test("opened as a file, the page says how to view it and starts no player", async () => {
    const folder = path.join(movies, "whole");
    await player.page.goto("file://" + path.join(folder, "fixture.html"));
    const notice = player.page.locator("#lumivane-file-notice");
    await notice.waitFor({ state: "visible", timeout: 10000 });
    const text = await notice.textContent();
    assert.match(text, /^Browsers do not run the Ruffle player in a page opened as a file/);
    assert.ok(text.includes(`lumivane-convert --preview --output-dir '${folder}'`), text);
    assert.equal(await player.page.locator("#lumivane-player").isVisible(), false);
    assert.equal(await player.page.evaluate(() => typeof window.RufflePlayer?.newest), "undefined");
  });
});
