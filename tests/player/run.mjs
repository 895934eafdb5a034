// CTest's entry point for one player test file: checks that the npm packages and the
// browser are installed, then runs the file with Node's test runner.
//   node run.mjs <file.test.mjs>
import fs from "node:fs";
import path from "node:path";
import { spawnSync } from "node:child_process";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const needed = ["@ruffle-rs/ruffle", "playwright-core", "swf-parser", "swf-types", "jpeg-js", "pngjs"];
const absent = needed.filter((name) => !fs.existsSync(path.join(here, "node_modules", name, "package.json")));
const chromium = process.env.LV_CHROMIUM || "/usr/bin/chromium";
const problems = [];
if (absent.length) problems.push(`tests/player/node_modules lacks ${absent.join(", ")}`);
if (!fs.existsSync(chromium)) problems.push(`${chromium} is not installed`);
if (problems.length) {
  console.error(`${problems.join("; ")}.\nRun \`bash scripts/install-deps.sh\` from the project root first.`);
  process.exit(1);
}

const files = process.argv.slice(2).map((f) => path.resolve(here, f));
if (!files.length) {
  console.error("usage: node run.mjs <file.test.mjs>...");
  process.exit(2);
}
const result = spawnSync(process.execPath, ["--test", "--test-reporter=spec", ...files], {
  cwd: here,
  stdio: "inherit",
});
process.exit(result.status ?? 1);
