// Text in fonts captured from the system, as Ruffle draws it, against the same strings
// drawn by FreeType from the same font file at the same size (writers/FontMovies.cpp,
// writers/FreeTypeReference.cpp). Row k of each movie shows the first k + 1 characters,
// so glyph k's new ink is row k minus row k - 1, in the screenshot and in the reference
// alike; glyphs that overlap an earlier one (italic ff) are measured the same way on
// both sides.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import { usePlayer } from "./lib/player.mjs";
import { movie } from "./lib/movies.mjs";

const CASES = ["latin-regular", "latin-bold", "latin-italic", "cyrillic", "cjk", "cjk-bold", "symbol-bullet"];

// Rows reach from 48 pixels above their baseline to 12 below (the writer's pitch is 60).
const ABOVE = 48;
const BELOW = 12;
// A pixel belongs to a glyph's ink box when the glyph darkens it by at least this many
// grey levels (a quarter of full coverage): faint anti-aliasing fringes, where two
// rasterisers legitimately differ, stay out of the box.
const INK = 64;
// Paper: grey levels from here to white. Noise: smaller darkening is not ink.
const PAPER = 240;
const NOISE = 8;
// Ruffle's ink of glyph k is looked for this far beyond the columns of FreeType's: a
// glyph placed further off loses part of its box and fails.
const SEARCH = 12;
// Ink boxes, pen positions and baselines may differ from FreeType's by one pixel.
const PIXEL = 1;
// PSNR over the bounding box of the whole string. Measured in headless Chromium: 26.2 to
// 28.7 dB over the cases here (the two rasterisers' anti-aliasing differs a little at
// every edge), while FreeType's own picture against itself moved by one pixel gives
// 10.8 to 14.8 dB. The threshold sits 4 dB under the worst case measured and far above
// a string one pixel off, in another weight or with a glyph missing.
const MIN_PSNR = 22;

function readPgm(file) {
  const bytes = fs.readFileSync(file);
  const header = bytes.subarray(0, 32).toString("latin1").split(/\s+/);
  assert.equal(header[0], "P5");
  const [width, height] = [Number(header[1]), Number(header[2])];
  return { width, height, grey: bytes.subarray(bytes.length - width * height) };
}

function greyOf(picture) {
  const grey = new Uint8Array(picture.width * picture.height);
  for (let i = 0; i < grey.length; i++) {
    grey[i] = Math.round((picture.rgb[3 * i] + picture.rgb[3 * i + 1] + picture.rgb[3 * i + 2]) / 3);
  }
  return { width: picture.width, height: picture.height, grey };
}

// Glyph k's new ink: how much row k darkens the paper that row k - 1 leaves white (or
// nearly) at the same place of its row, within columns `from`..`to`. Returns the ink box
// (pixels at or above INK) and the ink-weighted centre, whose shift is the shift of the
// glyph's pen position and baseline. Ruffle may draw an earlier glyph a few levels
// differently from one row to the next; only paper counts, so that never reads as ink.
function glyphInk(image, rows, k, pitch, from = 0, to = image.width - 1) {
  const { width, grey } = image;
  const baseline = rows[k].baseline;
  let box = null;
  let sum = 0;
  let sx = 0;
  let sy = 0;
  for (let y = baseline - ABOVE; y < baseline + BELOW; y++) {
    for (let x = Math.max(0, from); x <= Math.min(width - 1, to); x++) {
      const before = k === 0 ? 255 : grey[(y - pitch) * width + x];
      if (before < PAPER) continue;
      const ink = before - grey[y * width + x];
      if (ink < NOISE) continue;
      sum += ink;
      sx += ink * x;
      sy += ink * y;
      if (ink < INK) continue;
      if (!box) box = { left: x, right: x, top: y, bottom: y };
      box.left = Math.min(box.left, x);
      box.right = Math.max(box.right, x);
      box.top = Math.min(box.top, y);
      box.bottom = Math.max(box.bottom, y);
    }
  }
  return { box, centre: sum ? { x: sx / sum, y: sy / sum } : null };
}

// Every pixel of a row that is darker than `level`.
function rowBox(image, baseline, level) {
  let box = null;
  for (let y = baseline - ABOVE; y < baseline + BELOW; y++) {
    for (let x = 0; x < image.width; x++) {
      if (image.grey[y * image.width + x] > level) continue;
      if (!box) box = { left: x, right: x, top: y, bottom: y };
      box.left = Math.min(box.left, x);
      box.right = Math.max(box.right, x);
      box.top = Math.min(box.top, y);
      box.bottom = Math.max(box.bottom, y);
    }
  }
  return box;
}

function psnr(a, b, box) {
  let squares = 0;
  let n = 0;
  for (let y = box.top; y <= box.bottom; y++) {
    for (let x = box.left; x <= box.right; x++) {
      const d = a.grey[y * a.width + x] - b.grey[y * b.width + x];
      squares += d * d;
      n++;
    }
  }
  return squares === 0 ? Infinity : 10 * Math.log10((255 * 255 * n) / squares);
}

describe("Text in captured fonts in Ruffle", () => {
  const player = usePlayer();
  const figures = [];

  for (const name of CASES) {
    test(`${name}: glyphs, pen positions and baselines as FreeType draws them`, async () => {
      const layout = JSON.parse(fs.readFileSync(movie(`${name}.json`), "utf8"));
      const reference = readPgm(movie(`${name}.pgm`));
      assert.equal(reference.width, layout.width);
      await player.openMovie(movie(`${name}.swf`), layout.width, layout.height);
      const picture = await player.screenshot();
      fs.writeFileSync(movie(`${name}.swf`).replace(/\.swf$/, "-shown.png"), picture.toPng());
      const shot = greyOf(picture);
      assert.equal(shot.width, layout.width);
      assert.equal(shot.height, layout.height);
      assert.ok(player.swf.codes.includes(48), "the font is a DefineFont2");

      const { rows, pitch } = layout;
      let boxError = 0;
      let penError = 0;
      let baselineError = 0;
      for (let k = 0; k < rows.length; k++) {
        const code = `U+${rows[k].code.toString(16).toUpperCase().padStart(4, "0")}`;
        const expected = glyphInk(reference, rows, k, pitch);
        const shown = expected.box && glyphInk(shot, rows, k, pitch, expected.box.left - SEARCH, expected.box.right + SEARCH);
        assert.ok(expected.box, `${code}: FreeType draws ink`);
        assert.ok(shown.box, `${code} (glyph ${k}): Ruffle draws no ink`);
        for (const edge of ["left", "right", "top", "bottom"]) {
          const d = Math.abs(shown.box[edge] - expected.box[edge]);
          boxError = Math.max(boxError, d);
          assert.ok(d <= PIXEL, `${code} (glyph ${k}): ink box ${JSON.stringify(shown.box)}, FreeType's ${JSON.stringify(expected.box)}`);
        }
        const dx = shown.centre.x - expected.centre.x;
        const dy = shown.centre.y - expected.centre.y;
        penError = Math.max(penError, Math.abs(dx));
        baselineError = Math.max(baselineError, Math.abs(dy));
        assert.ok(Math.abs(dx) <= PIXEL, `${code} (glyph ${k}): pen position off by ${dx.toFixed(2)} px`);
        assert.ok(Math.abs(dy) <= PIXEL, `${code} (glyph ${k}): baseline off by ${dy.toFixed(2)} px`);
      }

      // Nothing is drawn outside the rows' text.
      for (const row of rows) {
        const expected = rowBox(reference, row.baseline, 254);
        const shown = rowBox(shot, row.baseline, 254 - INK);
        for (const edge of ["left", "top"]) assert.ok(shown[edge] >= expected[edge] - PIXEL, `row at ${row.baseline}: ink at ${JSON.stringify(shown)}`);
        for (const edge of ["right", "bottom"]) assert.ok(shown[edge] <= expected[edge] + PIXEL, `row at ${row.baseline}: ink at ${JSON.stringify(shown)}`);
      }

      // The whole string, over its bounding box only.
      const last = rows[rows.length - 1].baseline;
      const box = rowBox(reference, last, 254);
      const quality = psnr(shot, reference, box);
      figures.push(
        `${name.padEnd(14)} PSNR ${quality.toFixed(2)} dB, ink box ≤ ${boxError} px, ` +
          `pen ≤ ${penError.toFixed(2)} px, baseline ≤ ${baselineError.toFixed(2)} px (${layout.file})`,
      );
      assert.ok(quality >= MIN_PSNR, `PSNR ${quality.toFixed(2)} dB over ${JSON.stringify(box)}`);
    });
  }

  test("figures", () => {
    for (const line of figures) console.log(line);
  });
});
