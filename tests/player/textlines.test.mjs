// Underlines, strike-outs and transparent text as Ruffle draws them: the movies
// lumivane-convert --keep-animations made of the text-lines fixture deck (single, double
// and heavy underlines, single and double strike-outs, an underline in another font, red
// text at 75 % transparency, a link) against LibreOffice's own drawing of the same slide
// (the slide-image engine's picture, shown at the same size; see paired-decks.sh).
// Every line under or through the text lies where LibreOffice draws it, as thick, the
// transparent text has LibreOffice's pale colour, and the link LibreOffice's colour and
// underline (black and plain in the .odp; blue and underlined as the OOXML import sets
// it in the .pptx), and letters the office joins into a ligature ("ti" in Carlito) stand
// where its ligature stands: no gap in the word, no letter over the next one.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { usePlayer } from "./lib/player.mjs";
import { movie, moviesFolder } from "./lib/movies.mjs";
import { marked, maskOf, rowBands, wordSpans } from "./lib/ink.mjs";

// One and a half times LibreOffice's 96 dpi size of the slide: the thinnest lines (each
// of a double underline) are then 2 to 3 pixels thick, apart by as much.
const WIDTH = 1440;
const HEIGHT = 1080;
// A pixel with a channel below this is drawn on (the pale text included).
const DRAWN = 235;
// A pixel darker than this is ink: a line's edge rows count when at least half covered.
const INK = 128;
// A row is a line under or through the text when it is ink over this share of the
// text's width (letters alone cover at most about half).
const BAR = 0.9;
// How far a line's top and bottom may lie from LibreOffice's, in pixels (LibreOffice
// rounds each line to whole pixels).
const EDGE = 2;
// Up to this many blank rows lie between a line of text and its underline (lines of text
// lie 15 or more apart).
const LINE_GAP = 9;

// What is drawn on (the pale text included), and what is ink.
const drawnOf = (picture) => ({ ...maskOf(picture, (r, g, b) => Math.min(r, g, b) < DRAWN), rgb: picture.rgb });
const inkOf = (picture) => maskOf(picture, (r, g, b) => Math.min(r, g, b) < INK);

// The runs of rows of a band (of `drawn`) that are ink across the text's width, as
// [top, bottom].
function bars(p, ink, band) {
  let left = p.width;
  let right = -1;
  for (let y = band.top; y <= band.bottom; y++) {
    for (let x = 0; x < p.width; x++) {
      if (marked(p, x, y)) {
        left = Math.min(left, x);
        right = Math.max(right, x);
      }
    }
  }
  const found = [];
  for (let y = band.top; y <= band.bottom; y++) {
    let count = 0;
    for (let x = left; x <= right; x++) count += marked(ink, x, y) ? 1 : 0;
    const bar = count >= BAR * (right - left + 1);
    const last = found[found.length - 1];
    if (bar && last && last[1] === y - 1) last[1] = y;
    else if (bar) found.push([y, y]);
  }
  return found;
}

// Fewer blank columns than this lie inside a word (up to 13 between Carlito's letters at
// 40 pt; a space with the letters' sides leaves 27 or more, a letter missing from its
// place about 30).
const WORD_GAP = 20;

// The mean colour of the pixels drawn on in a band.
function meanColor(p, band) {
  const sum = [0, 0, 0];
  let n = 0;
  for (let y = band.top; y <= band.bottom; y++) {
    for (let x = 0; x < p.width; x++) {
      if (!marked(p, x, y)) continue;
      const i = 3 * (y * p.width + x);
      for (let c = 0; c < 3; c++) sum[c] += p.rgb[i + c];
      n++;
    }
  }
  return sum.map((s) => Math.round(s / Math.max(n, 1)));
}

describe("underlines, strike-outs and transparent text in Ruffle", () => {
  const player = usePlayer();

  for (const type of ["odp", "pptx"]) {
    test(`textlines.${type}: every line where LibreOffice draws it; the pale text pale`, async () => {
      await player.openMovie(movie(`${type}/office/textlines.swf`), WIDTH, HEIGHT);
      const officeShot = await player.screenshot();
      await player.openMovie(movie(`${type}/textlines.swf`), WIDTH, HEIGHT);
      await player.waitMs(300);
      const shownShot = await player.screenshot();
      fs.writeFileSync(path.join(moviesFolder(), type, "office.png"), officeShot.toPng());
      fs.writeFileSync(path.join(moviesFolder(), type, "shown.png"), shownShot.toPng());
      const office = drawnOf(officeShot);
      const shown = drawnOf(shownShot);
      const officeInk = inkOf(officeShot);
      const shownInk = inkOf(shownShot);

      const lines = rowBands(office, LINE_GAP);
      assert.equal(lines.length, 9, `lines of LibreOffice's drawing: ${JSON.stringify(lines)}`);
      // The bars of each line (the pale text's line aside).
      const expectedBars = [1, 2, 1, 1, 2, 1, undefined, type === "odp" ? 0 : 1];
      for (let k = 0; k < 8; k++) {
        if (expectedBars[k] === undefined) continue;
        const band = { top: lines[k].top - 4, bottom: lines[k].bottom + 4 };
        const want = bars(office, officeInk, band);
        const got = bars(shown, shownInk, band);
        const where = `line ${k + 1} (rows ${lines[k].top}..${lines[k].bottom})`;
        assert.equal(want.length, expectedBars[k], `${where}: LibreOffice's bars ${JSON.stringify(want)}`);
        assert.equal(got.length, want.length, `${where}: bars ${JSON.stringify(got)}, LibreOffice's ${JSON.stringify(want)}`);
        for (let b = 0; b < want.length; b++) {
          const off = Math.max(Math.abs(got[b][0] - want[b][0]), Math.abs(got[b][1] - want[b][1]));
          assert.ok(off <= EDGE, `${where}: bar ${JSON.stringify(got[b])}, LibreOffice's ${JSON.stringify(want[b])}`);
        }
      }

      // Red at 75 % transparency: pale pink, never black; the link in LibreOffice's colour.
      for (const [k, what] of [[6, "pale text"], [7, "link"]]) {
        const band = { top: lines[k].top - 3, bottom: lines[k].bottom + 3 };
        const want = meanColor(office, band);
        const got = meanColor(shown, band);
        for (let c = 0; c < 3; c++) {
          assert.ok(Math.abs(got[c] - want[c]) <= 30, `${what} ${JSON.stringify(got)}, LibreOffice's ${JSON.stringify(want)}`);
        }
      }

      // "Evaluation Institute": two words, their ends where LibreOffice's are.
      const band = { top: lines[8].top - 3, bottom: lines[8].bottom + 3 };
      const want = wordSpans(officeInk, band, WORD_GAP);
      const got = wordSpans(shownInk, band, WORD_GAP);
      assert.equal(want.length, 2, `LibreOffice's words ${JSON.stringify(want)}`);
      assert.equal(got.length, 2, `words ${JSON.stringify(got)}, LibreOffice's ${JSON.stringify(want)}`);
      for (let k = 0; k < 2; k++) {
        const off = Math.max(Math.abs(got[k].left - want[k].left), Math.abs(got[k].right - want[k].right));
        assert.ok(off <= 2, `word ${k}: ${JSON.stringify(got[k])}, LibreOffice's ${JSON.stringify(want[k])}`);
      }
    });
  }
});
