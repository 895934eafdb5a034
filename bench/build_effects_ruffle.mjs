// build_effects_ruffle: the frames per second Ruffle reaches while the dissolve and
// checkerboard masks play on a 720 × 540 stage. Movies from `build_effects --write DIR`.
//   node bench/build_effects_ruffle.mjs DIR
// Each mask clip traces every frame; the rate is the traced frames over the time from the
// first to the last. The movies come at 15 frames per second (the product's rate) and at
// 60 (the headroom). See bench/README.md.
import path from "node:path";
import { Player } from "../tests/player/lib/player.mjs";

const folder = path.resolve(process.argv[2] || ".");
process.env.LV_PLAYER_MOVIES = folder;
const player = new Player();
await player.start();
try {
  for (const name of ["dissolve-full", "dissolve-wide", "checkerboard-across", "checkerboard-down"]) {
    for (const rate of [15, 60]) {
      await player.openMovie(path.join(folder, `${name}-${rate}.swf`), 720, 540, { checkStructure: false });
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
      console.log(`${name.padEnd(22)} at ${String(rate).padStart(2)} fps: ${frames.length} clip frames in ${seconds.toFixed(2)} s = ${fps.toFixed(1)} fps`);
    }
  }
} finally {
  await player.close();
}
