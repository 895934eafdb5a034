// Where an animated movie (lumivane-convert --keep-animations) waits for clicks: the
// frames whose script stops the movie (those that wait for a mask clip resume by
// themselves and are left out) and each slide's end frame, the one that loads or empties
// level 10; and the still picture a click leads to. Shared by end_frames.mjs and
// movie_clicks.mjs.
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const { TagType } = await import(path.join(here, "..", "tests", "player", "lib", "swf-structure.mjs"));

// Whether an action list stops the movie, and whether it loads into level 10.
function scan(bytes) {
  let stop = false;
  let level10 = false;
  for (let p = 0; p < bytes.length && bytes[p] !== 0; ) {
    const code = bytes[p++];
    if (code === 0x07) stop = true;
    if (code < 0x80) continue;
    const length = bytes[p] | (bytes[p + 1] << 8);
    p += 2;
    if (code === 0x83) {
      const [, target] = bytes.subarray(p, p + length).toString("latin1").split("\0");
      if (target === "_level10") level10 = true;
    }
    p += length;
  }
  return { stop, level10 };
}

// { stops, ends }: the frame numbers (from 0) that wait for a click, and the slides' end
// frames, each in order, of a movie read by swf-structure.mjs's readSwf.
export function clickFrames(swf) {
  const stops = [];
  const ends = [];
  swf.frames.forEach((tags, frame) => {
    let stop = false;
    let end = false;
    for (const actions of swf.frameActions(frame)) {
      const s = scan(actions);
      stop ||= s.stop;
      end ||= s.level10;
    }
    const clip = tags.some((t) => t.type === TagType.PlaceObject && t.clipDepth !== undefined &&
      t.clipDepth > 0 && swf.character(t.characterId)?.type === TagType.DefineSprite);
    if (stop && !clip) stops.push(frame);
    if (end) ends.push(frame);
  });
  return { stops, ends };
}

// Whether two screenshots show the same picture.
export function samePicture(a, b) {
  return a.compare(b).max <= 8;
}

// The picture once the stage has been still for longer than any transition holds one (a
// cut through black holds black for 9 frames, 0.6 s), or the last one after `timeoutMs`.
export async function settledPicture(player, timeoutMs = 10000) {
  let last = await player.screenshot();
  let stillSince = Date.now();
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    await player.waitMs(120);
    const shot = await player.screenshot();
    if (!samePicture(shot, last)) {
      last = shot;
      stillSince = Date.now();
    } else if (Date.now() - stillSince >= 1200) {
      break;
    }
  }
  return last;
}
