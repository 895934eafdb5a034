// Where the movies of the running test file are: the folder its writer program filled,
// named by LV_PLAYER_MOVIES (set by CTest; see CMakeLists.txt).
import fs from "node:fs";
import path from "node:path";

export function moviesFolder() {
  const folder = process.env.LV_PLAYER_MOVIES;
  if (!folder) throw new Error("LV_PLAYER_MOVIES is not set: run player tests through ctest (label player)");
  return folder;
}

// The path of one file the writer made; a clear error when it is missing.
export function movie(name) {
  const file = path.join(moviesFolder(), name);
  if (!fs.existsSync(file)) throw new Error(`${file} was not written: did the movie writer run?`);
  return file;
}

// Every .swf file under `root`, at any depth.
export function listMovies(root) {
  const out = [];
  if (!fs.existsSync(root)) return out;
  for (const entry of fs.readdirSync(root, { withFileTypes: true, recursive: true })) {
    if (entry.isFile() && entry.name.toLowerCase().endsWith(".swf")) {
      out.push(path.join(entry.parentPath ?? entry.path, entry.name));
    }
  }
  return out.sort();
}
