// Underlines, strike-outs and transparent text as Ruffle draws them: the movies
// lumivane-convert --keep-animations made of the text-lines fixture deck (single, double
// and heavy underlines, single and double strike-outs, an underline in another font, red
// text at 75 % transparency, a link) against LibreOffice's own drawing of the same slide
// (the slide-image engine's picture, shown at the same size; see textlines-decks.sh).
// Every line under or through the text lies where LibreOffice draws it, as thick, the
// transparent text has LibreOffice's pale colour, and the link LibreOffice's colour and
// underline (black and plain in the .odp; blue and underlined as the OOXML import sets
// it in the .pptx).
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { usePlayer } from "./lib/player.mjs";
import { movie, moviesFolder } from "./lib/movies.mjs";

// One and a half times LibreOffice's 96 dpi size of the slide: the thinnest lines (each
// of a double underline) are then 3 pixels thick, apart by as much.
const WIDTH = 1440;
const HEIGHT = 1080;
// A pixel with a channel below this is drawn on (the pale text included).
const DRAWN = 235;
// A pixel darker than this is ink: a line's edge rows count when at least half covered.
const INK = 128;
// A row is a line under or through the text when it is ink over this share of the
// text's width (letters alone cover at most about half).
const BAR = 0.9;
// How far a line's top and bottom may lie from LibreOffice's, in pixels.
const EDGE = 1;

function drawnOf(picture) {
  const drawn = new Uint8Array(picture.width * picture.height);
  for (let i = 0; i < drawn.length; i++) {
    const [r, g, b] = picture.rgb.subarray(3 * i, 3 * i + 3);
    const least = Math.min(r, g, b);
    drawn[i] = least < INK ? 2 : least < DRAWN ? 1 : 0;
  }
  return { ...picture, drawn };
}

const at = (p, x, y) => p.drawn[y * p.width + x] >= 1;
const ink = (p, x, y) => p.drawn[y * p.width + x] === 2;

// Fewer blank rows than this lie between a line of text and its underline (lines of text
// lie 15 or more apart).
const LINE_GAP = 9;

// The bands of rows drawn on: one per line of text (its lines with it).
function bands(p) {
  const found = [];
  let open = null;
  for (let y = 0; y < p.height; y++) {
    let any = false;
    for (let x = 0; x < p.width && !any; x++) any = at(p, x, y);
    if (any && !open) open = { top: y, bottom: y };
    else if (any) open.bottom = y;
    else if (open && y - open.bottom > LINE_GAP) {
      found.push(open);
      open = null;
    }
  }
  if (open) found.push(open);
  return found;
}

// The runs of rows of a band drawn on across the text's width, as [top, bottom].
function bars(p, band) {
  let left = p.width;
  let right = -1;
  for (let y = band.top; y <= band.bottom; y++) {
    for (let x = 0; x < p.width; x++) {
      if (at(p, x, y)) {
        left = Math.min(left, x);
        right = Math.max(right, x);
      }
    }
  }
  const found = [];
  for (let y = band.top; y <= band.bottom; y++) {
    let count = 0;
    for (let x = left; x <= right; x++) count += ink(p, x, y) ? 1 : 0;
    const bar = count >= BAR * (right - left + 1);
    const last = found[found.length - 1];
    if (bar && last && last[1] === y - 1) last[1] = y;
    else if (bar) found.push([y, y]);
  }
  return found;
}

// The mean colour of the pixels drawn on in a band.
function meanColor(p, band) {
  const sum = [0, 0, 0];
  let n = 0;
  for (let y = band.top; y <= band.bottom; y++) {
    for (let x = 0; x < p.width; x++) {
      if (!at(p, x, y)) continue;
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

      const lines = bands(office);
      assert.equal(lines.length, 8, `lines of LibreOffice's drawing: ${JSON.stringify(lines)}`);
      // The bars of each line (the pale text's line aside).
      const expectedBars = [1, 2, 1, 1, 2, 1, undefined, type === "odp" ? 0 : 1];
      for (let k = 0; k < 8; k++) {
        if (expectedBars[k] === undefined) continue;
        const band = { top: lines[k].top - 4, bottom: lines[k].bottom + 4 };
        const want = bars(office, band);
        const got = bars(shown, band);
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
    });
  }
});
