// Right-to-left and vertical text as Ruffle draws it: the movies lumivane-convert
// --keep-animations made of the right-to-left fixture decks (Hebrew, Arabic wrapped over
// three lines, a right-to-left paragraph with a Latin word and digits, a left-to-right one
// with a Hebrew word, Arabic with lam-alef ligatures and a word drawn in two colours) and
// of the vertical-text deck (CJK and Latin written top to bottom, CJK in a box turned by
// 90 degrees), against LibreOffice's own drawing of the same slide (the slide-image
// engine's picture, shown at the same size; see righttoleft-decks.sh). On every line (or
// column) of text the words stand where LibreOffice has them, in its order, and their ink
// is LibreOffice's: Arabic letters joined, not side by side in their isolated forms, and
// no run drawn in its text's order instead of from its right end.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { usePlayer } from "./lib/player.mjs";
import { movie, moviesFolder } from "./lib/movies.mjs";
import { marked, maskOf, rowBands, wordSpans } from "./lib/ink.mjs";

// Both movies are shown at LibreOffice's 96 dpi size of the 4:3 slide.
const WIDTH = 960;
const HEIGHT = 720;
// A pixel darker than this is ink.
const INK = 160;
// Fewer blank columns than this lie inside a word: letters at 24 pt leave up to 6, a
// space 12 or more.
const WORD_GAP = 9;
// How far a word's ends may lie from LibreOffice's, in pixels.
const EDGE = 2;
// The least share of a line's ink both pictures hold (intersection over union), at the
// best shift of up to one pixel: anti-aliasing keeps it below 1 (0.78 to 0.85 measured
// with the same glyphs); Arabic letters in their isolated forms gave 0.34 to 0.51.
const OVERLAP = 0.65;

const inkOf = (picture) => maskOf(picture, (r, g, b) => (r + g + b) / 3 < INK);
const lines = (p) => rowBands(p);
const words = (p, band) => wordSpans(p, band, WORD_GAP);

// The share of ink the two pictures share in a band, `shown` moved by (dx, dy).
function overlap(office, shown, band, dx, dy) {
  let both = 0;
  let either = 0;
  for (let y = band.top; y <= band.bottom; y++) {
    for (let x = 0; x < office.width; x++) {
      const a = marked(office, x, y);
      const b = marked(shown, x + dx, y + dy);
      if (a && b) both++;
      if (a || b) either++;
    }
  }
  return either ? both / either : 1;
}

// The picture turned a quarter (its columns become rows), so that columns of vertical text
// read as lines and their characters as words.
function transposed(p) {
  const mask = new Uint8Array(p.width * p.height);
  for (let y = 0; y < p.height; y++) {
    for (let x = 0; x < p.width; x++) mask[x * p.height + y] = p.mask[y * p.width + x];
  }
  return { width: p.height, height: p.width, mask };
}

function bestOverlap(office, shown, band) {
  let best = 0;
  for (let dy = -1; dy <= 1; dy++) {
    for (let dx = -1; dx <= 1; dx++) best = Math.max(best, overlap(office, shown, band, dx, dy));
  }
  return best;
}

describe("right-to-left and vertical text in Ruffle", () => {
  const player = usePlayer();

  for (const type of ["odp", "pptx"]) {
    test(`righttoleft.${type}: every line's words where LibreOffice draws them, with its ink`, async () => {
      await player.openMovie(movie(`${type}/office/righttoleft.swf`), WIDTH, HEIGHT);
      const officeShot = await player.screenshot();
      await player.openMovie(movie(`${type}/righttoleft.swf`), WIDTH, HEIGHT);
      await player.waitMs(300);
      const shownShot = await player.screenshot();
      // Both pictures stay beside the movies, for a look when the comparison fails.
      fs.writeFileSync(path.join(moviesFolder(), type, "office.png"), officeShot.toPng());
      fs.writeFileSync(path.join(moviesFolder(), type, "shown.png"), shownShot.toPng());

      // Hebrew; Arabic on three lines; the mixed line; the Latin line; Arabic with
      // lam-alef ligatures and a word whose end is red.
      compareLines(inkOf(officeShot), inkOf(shownShot), 7, "line at rows");
    });
  }

  test("vertical.pptx: every column's characters where LibreOffice draws them, with its ink", async () => {
    await player.openMovie(movie("vertical/office/vertical.swf"), WIDTH, HEIGHT);
    const officeShot = await player.screenshot();
    await player.openMovie(movie("vertical/vertical.swf"), WIDTH, HEIGHT);
    await player.waitMs(300);
    const shownShot = await player.screenshot();
    fs.writeFileSync(path.join(moviesFolder(), "vertical", "office.png"), officeShot.toPng());
    fs.writeFileSync(path.join(moviesFolder(), "vertical", "shown.png"), shownShot.toPng());
    // The box turned by 90 degrees, and the vertical box's two columns (LibreOffice draws
    // their CJK characters on their side, as the Latin ones).
    compareLines(transposed(inkOf(officeShot)), transposed(inkOf(shownShot)), 3, "column at x");
  });
});

// Both pictures' lines of text (`count` of them in LibreOffice's) hold the same words, their
// ends within EDGE pixels of LibreOffice's, and share its ink.
function compareLines(office, shown, count, what) {
  const bands = lines(office);
  assert.equal(bands.length, count, `lines of LibreOffice's drawing: ${JSON.stringify(bands)}`);
  for (const line of bands) {
    // A little room on either side for a baseline one pixel off.
    const band = { top: line.top - 2, bottom: line.bottom + 2 };
    const where = `${what} ${line.top}..${line.bottom}`;
    const expected = words(office, band);
    const drawn = words(shown, band);
    assert.equal(drawn.length, expected.length, `${where}: words ${JSON.stringify(drawn)}, LibreOffice's ${JSON.stringify(expected)}`);
    for (let k = 0; k < expected.length; k++) {
      const off = Math.max(Math.abs(drawn[k].left - expected[k].left), Math.abs(drawn[k].right - expected[k].right));
      assert.ok(off <= EDGE, `${where}, word ${k}: ${JSON.stringify(drawn[k])}, LibreOffice's ${JSON.stringify(expected[k])}`);
    }
    const shared = bestOverlap(office, shown, band);
    assert.ok(shared >= OVERLAP, `${where}: ${shared.toFixed(2)} of the ink shared with LibreOffice's`);
  }
}
