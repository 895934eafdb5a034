// Plays an animated movie (lumivane-convert --keep-animations) in Ruffle and writes the
// picture each slide ends on, slide-001.png, slide-002.png, ..., at the stage size or at
// the size given (the player scales the stage to it).
//
//     node bench/end_frames.mjs MOVIE OUT_FOLDER [WIDTH HEIGHT]
//
// The movie's frames tell where each click leads: frames whose script stops the movie
// (those that wait for a mask clip resume by themselves and are left out), and each
// slide's end frame, the one that loads or empties level 10. A slide ends on the last
// stopping frame before its end frame (or on the end frame itself); the script clicks
// from one to the next and waits until the stage has been still for longer than any
// transition holds a picture (a cut through black holds black for 9 frames, 0.6 s). Uses
// the player tests' harness (tests/player, after `npm ci` there).
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const lib = path.join(here, "..", "tests", "player", "lib");
const { Player } = await import(path.join(lib, "player.mjs"));
const { readSwf } = await import(path.join(lib, "swf-structure.mjs"));
const { clickFrames, settledPicture } = await import(path.join(here, "movie_frames.mjs"));

const [movie, out, shownWidth, shownHeight] = process.argv.slice(2);
if (!movie || !out || (shownWidth && !(Number(shownWidth) > 0 && Number(shownHeight) > 0))) {
  console.error("usage: node bench/end_frames.mjs MOVIE OUT_FOLDER [WIDTH HEIGHT]");
  process.exit(2);
}

const swf = readSwf(movie);
const { stops, ends } = clickFrames(swf);

// The click count (index into stops) at which each slide shows its end.
const targets = [];
let previousEnd = -1;
for (const end of ends) {
  let index = -1;
  stops.forEach((frame, i) => {
    if (frame > previousEnd && frame <= end) index = i;
  });
  targets.push(index);
  previousEnd = end;
}

const player = new Player();
await player.start();
const width = shownWidth ? Math.round(Number(shownWidth)) : Math.round(swf.width);
const height = shownWidth ? Math.round(Number(shownHeight)) : Math.round(swf.height);
for (const f of fs.readdirSync(path.dirname(movie))) {
  if (f.endsWith(".swf")) player.url(path.join(path.dirname(movie), f));
}
fs.mkdirSync(out, { recursive: true });

try {
  await player.openMovie(movie, width, height, { checkStructure: false });
  let clicks = 0;
  let shot = await settledPicture(player);
  for (let slide = 0; slide < targets.length; slide++) {
    if (targets[slide] < 0) continue; // a slide whose end the movie never waits on
    while (clicks < targets[slide]) {
      await player.click(Math.round(width / 2), height - 3);
      clicks++;
      shot = await settledPicture(player);
    }
    const name = `slide-${String(slide + 1).padStart(3, "0")}.png`;
    fs.writeFileSync(path.join(out, name), shot.toPng());
  }
} finally {
  await player.close();
}
