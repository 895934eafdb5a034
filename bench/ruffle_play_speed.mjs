// ruffle_play_speed: the frames per second Ruffle reaches while a mask clip plays, for
// every movie NAME-15.swf and NAME-60.swf in DIR (written by `build_effects --write DIR`
// and `transitions --write DIR`).
//   cd tests/player && node ../../bench/ruffle_play_speed.mjs DIR
// Each mask clip traces every frame and the movie traces "end"; the rate is the traced
// frames over the time from the first to the last. The movies come at 15 frames per
// second (the product's rate) and at 60 (the headroom). See bench/README.md.
import fs from "node:fs";
import path from "node:path";
import { Player } from "../tests/player/lib/player.mjs";

const folder = path.resolve(process.argv[2] || ".");
process.env.LV_PLAYER_MOVIES = folder;
const names = [...new Set(fs.readdirSync(folder).filter((f) => /-(15|60)\.swf$/.test(f)).map((f) => f.replace(/-(15|60)\.swf$/, "")))].sort();
const player = new Player();
await player.start();
try {
  for (const name of names) {
    for (const rate of [15, 60]) {
      const file = path.join(folder, `${name}-${rate}.swf`);
      await player.openMovie(file, 720, 540, { checkStructure: false });
      await player.waitForTraces(2, 120000);
      const start = Date.now();
      let traces = await player.timedTraces();
      while (!traces.some((t) => t.text === "end") && Date.now() - start < 120000) {
        await player.waitMs(200);
        traces = await player.timedTraces();
      }
      const frames = traces.filter((t) => t.text === "f");
      const seconds = (frames[frames.length - 1].at - frames[0].at) / 1000;
      const fps = (frames.length - 1) / seconds;
      console.log(`${name.padEnd(34)} at ${String(rate).padStart(2)} fps: ${frames.length} clip frames in ${seconds.toFixed(2)} s = ${fps.toFixed(1)} fps`);
    }
  }
} finally {
  await player.close();
}
