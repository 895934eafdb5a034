// Text frames composed from hand-made layout records (writers/TextMovies.cpp), as Ruffle
// plays them: a click on a link run opens exactly the deck's address, runs that merely
// contain a link's text and refused addresses open nothing, and glyphs stand at the
// advances the layout gave them.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import { usePlayer } from "./lib/player.mjs";
import { movie } from "./lib/movies.mjs";

const WIDTH = 480;
const HEIGHT = 360;

// The writer's deck address: Windows-1252 characters, others, quotes, a backslash, a fragment.
const DECK_ADDRESS = 'http://example.com/caf\u00e9\u20ac/?q="quoted"&p=back\\slash&w=\u0416\u5b8b#top';
// What the movie stores: Windows-1252 characters as they are, the others percent-encoded.
const STORED = 'http://example.com/caf\u00e9\u20ac/?q="quoted"&p=back\\slash&w=%D0%96%E5%AE%8B#top';

// Windows-1252 bytes of a text whose characters the code page holds.
const CP1252_HIGH = "\u20ac\u0081\u201a\u0192\u201e\u2026\u2020\u2021\u02c6\u2030\u0160\u2039\u0152\u008d\u017d\u008f" +
  "\u0090\u2018\u2019\u201c\u201d\u2022\u2013\u2014\u02dc\u2122\u0161\u203a\u0153\u009d\u017e\u0178";
function windows1252(text) {
  return Buffer.from(
    [...text].map((ch) => {
      const at = CP1252_HIGH.indexOf(ch);
      if (at >= 0) return 0x80 + at;
      const code = ch.codePointAt(0);
      assert.ok(code < 0x100 && (code < 0x80 || code > 0x9f), `${ch} is not in Windows-1252`);
      return code;
    }),
  );
}

// A pixel darker than this is ink.
const INK = 160;

function layout(name) {
  return JSON.parse(fs.readFileSync(movie(`${name}.json`), "utf8"));
}

function grey(picture, x, y) {
  const [r, g, b] = picture.pixel(x, y);
  return (r + g + b) / 3;
}

// The runs of columns holding ink between rows `top` and `bottom`: [{ left, right }].
function columnSegments(picture, top, bottom, from = 0, to = picture.width - 1) {
  const segments = [];
  let open = null;
  for (let x = from; x <= to; x++) {
    let inked = false;
    for (let y = top; y <= bottom && !inked; y++) inked = grey(picture, x, y) < INK;
    if (inked && !open) open = { left: x, right: x };
    else if (inked) open.right = x;
    else if (open) {
      segments.push(open);
      open = null;
    }
  }
  if (open) segments.push(open);
  return segments;
}

// The same for rows, between columns `left` and `right`.
function rowSegments(picture, left, right, top, bottom) {
  const segments = [];
  let open = null;
  for (let y = top; y <= bottom; y++) {
    let inked = false;
    for (let x = left; x <= right && !inked; x++) inked = grey(picture, x, y) < INK;
    if (inked && !open) open = { top: y, bottom: y };
    else if (inked) open.bottom = y;
    else if (open) {
      segments.push(open);
      open = null;
    }
  }
  if (open) segments.push(open);
  return segments;
}

describe("Text frames in Ruffle", () => {
  const player = usePlayer();

  test("a link run opens exactly the deck's address; other runs open nothing", async () => {
    const where = layout("links");
    await player.openMovie(movie("links.swf"), WIDTH, HEIGHT);

    // The button's script holds the address as a version 5 movie stores it.
    const buttons = player.swf.rawTags.filter((t) => t.code === 34);
    assert.equal(buttons.length, 1, "one click area: the javascript: field and the plain run have none");
    const body = player.swf.bytes.subarray(buttons[0].bodyOffset, buttons[0].bodyOffset + buttons[0].length);
    const expected = windows1252(`${STORED}\0_self\0`);
    assert.ok(body.includes(expected), `the button's script: ${body.toString("latin1")}`);

    // The run is drawn in its own colour (red), not the scheme's link colour (blue).
    const shot = await player.screenshot();
    const red = shot.boundsOf([204, 0, 0], 60, { x: 0, y: 0, width: 120, height: 100 });
    assert.ok(red, "the link run is drawn in its own colour");
    assert.ok(!shot.boundsOf([0, 0, 204], 60, { x: 0, y: 0, width: 120, height: 100 }), "no link colour of the scheme's");

    await player.click(...where.plain);
    await player.click(...where.bad);
    await player.waitMs(300);
    assert.deepEqual(player.dialogs(), [], "only the link run opens anything");

    await player.click(...where.link);
    await player.waitMs(300);
    const dialogs = player.dialogs();
    assert.equal(dialogs.length, 1);
    assert.equal(dialogs[0].type, "confirm");
    // The player reads the address as the browser would from the deck itself.
    const href = new URL(DECK_ADDRESS).href;
    assert.ok(dialogs[0].message.includes(href), `${dialogs[0].message}\nexpected ${href}`);
  });

  test("glyphs stand at their given advances; a turned run turns about its origin", async () => {
    const where = layout("advances");
    await player.openMovie(movie("advances.swf"), WIDTH, HEIGHT);
    const shot = await player.screenshot();
    fs.writeFileSync(movie("advances.swf").replace(/\.swf$/, "-shown.png"), shot.toPng());

    const band = (baseline) => columnSegments(shot, baseline - 20, baseline + 2, 0, 380);
    const given = band(where.given);
    const reference = band(where.reference);
    const natural = band(where.natural);
    assert.equal(reference.length, where.positions.length, JSON.stringify(reference));
    assert.equal(given.length, reference.length, JSON.stringify(given));
    for (let k = 0; k < given.length; k++) {
      for (const edge of ["left", "right"]) {
        const d = Math.abs(given[k][edge] - reference[k][edge]);
        assert.ok(d <= 1, `glyph ${k}: ${JSON.stringify(given[k])}, placed alone ${JSON.stringify(reference[k])}`);
      }
    }
    // The font's own advances put the glyphs elsewhere: the comparison can fail.
    assert.ok(natural.length === 5 && Math.abs(natural[2].left - reference[2].left) > 3, JSON.stringify(natural));

    // Turned by 90 degrees counter-clockwise: the glyphs climb from the origin, their
    // stems left of it, 30 units apart.
    const t = where.turned;
    const rows = rowSegments(shot, t.x - 40, t.x + 40, t.y - t.length - 10, t.y + 10);
    assert.equal(rows.length, 4, JSON.stringify(rows));
    for (let k = 1; k < 4; k++) {
      const d = rows[k].top - rows[k - 1].top;
      assert.ok(Math.abs(d - 30) <= 1, `turned glyphs ${JSON.stringify(rows)}`);
    }
    const ink = shot.boundsOf([0, 0, 0], 100, { x: t.x - 40, y: t.y - t.length - 10, width: 80, height: t.length + 20 });
    assert.ok(ink.right <= t.x + 1 && ink.left >= t.x - 24, `turned ink ${JSON.stringify(ink)}`);
  });
});
