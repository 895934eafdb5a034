// The clicks an animated movie (lumivane-convert --keep-animations) takes on each slide,
// and the clicks that change nothing on the stage when it is played in Ruffle.
//
//     node bench/movie_clicks.mjs MOVIE
//
// Prints one JSON line: {"movie": path, "clicks": [n, ...], "unchanged": [[slide, click], ...]},
// `clicks` per slide the clicks before the one that leaves it (its build steps), and
// `unchanged` the clicks (slide from 1, click from 1 within the slide, the leaving click
// counted as the last) after which the stage, once still, shows what it showed before.
// The movie's frames tell where each click leads (movie_frames.mjs): frames whose
// script stops the movie (those that wait for a mask clip resume by themselves and are
// left out), and each slide's end frame, the one that loads or empties level 10. Uses the
// player tests' harness (tests/player, after `npm ci` there).
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const lib = path.join(here, "..", "tests", "player", "lib");
const { Player } = await import(path.join(lib, "player.mjs"));
const { readSwf } = await import(path.join(lib, "swf-structure.mjs"));
const { clickFrames, samePicture, settledPicture } = await import(path.join(here, "movie_frames.mjs"));

const [movie, mode] = process.argv.slice(2);
if (!movie) {
  console.error("usage: node bench/movie_clicks.mjs MOVIE [--no-play]");
  process.exit(2);
}

const swf = readSwf(movie);
const { stops, ends } = clickFrames(swf);

// A slide's clicks: its stopping frames after the previous slide's end frame, up to and
// with its own (which waits for the click that leaves it).
const slideOf = stops.map((frame) => {
  const s = ends.findIndex((end) => frame <= end);
  return s < 0 ? ends.length - 1 : s;
});
const clicks = ends.map((_, s) => Math.max(0, slideOf.filter((x) => x === s).length - 1));

const unchanged = [];
if (mode !== "--no-play") {
  const player = new Player();
  await player.start();
  const width = Math.round(swf.width);
  const height = Math.round(swf.height);
  for (const f of fs.readdirSync(path.dirname(movie))) {
    if (f.endsWith(".swf")) player.url(path.join(path.dirname(movie), f));
  }
  try {
    await player.openMovie(movie, width, height, { checkStructure: false });
    let shot = await settledPicture(player);
    const within = new Map();
    for (let i = 0; i + 1 < stops.length; i++) {
      const s = slideOf[i];
      within.set(s, (within.get(s) ?? 0) + 1);
      await player.click(Math.round(width / 2), height - 3);
      const next = await settledPicture(player);
      if (samePicture(next, shot)) unchanged.push([s + 1, within.get(s)]);
      shot = next;
    }
  } finally {
    await player.close();
  }
}
console.log(JSON.stringify({ movie, clicks, unchanged }));
