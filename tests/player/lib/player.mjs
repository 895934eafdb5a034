// Plays movies in Ruffle (self-hosted, from node_modules) inside Debian's headless
// Chromium driven by playwright-core. One browser, one page and one Ruffle build are
// shared by every case of a test file; each openMovie() replaces the movie on the page.
//
//   import { usePlayer } from "./lib/player.mjs";
//   const player = usePlayer();             // launched before the first test, closed after
//   test("...", async () => {
//     await player.openMovie(file, 640, 480);
//     await player.click(10, 10);
//     assert.deepEqual(await player.pixel(5, 5), [255, 0, 0]);
//   });
//
// After every test, usePlayer() fails the test on any error Ruffle or the page logged.
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { before, after, afterEach } from "node:test";
import { chromium } from "playwright-core";
import { PNG } from "pngjs";
import { StaticServer } from "./server.mjs";
import { Picture } from "./images.mjs";
import { readSwf } from "./swf-structure.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const ruffleFolder = path.resolve(here, "../node_modules/@ruffle-rs/ruffle");

// The page colour shown until Ruffle paints the stage. Test movies must not use it as
// their background.
export const SENTINEL = [3, 251, 7];

const CHROMIUM = process.env.LV_CHROMIUM || "/usr/bin/chromium";

// Ruffle's options: play at once, no splash, menu or overlays, the stage exactly the
// element's size, getURL raising a confirm dialog (recorded and dismissed) instead of
// navigating, and warnings logged so that they can be read.
const RUFFLE_CONFIG = {
  autoplay: "on",
  splashScreen: false,
  contextMenu: "off",
  unmuteOverlay: "hidden",
  letterbox: "off",
  warnOnUnsupportedContent: false,
  openUrlMode: "confirm",
  allowScriptAccess: true, // lets getURL(..., "_self") reach the confirm dialog
  logLevel: "warn",
  polyfills: false,
  allowFullscreen: false,
  showSwfDownload: false,
  upgradeToHttps: false,
  publicPath: "/ruffle/",
};

const PAGE = `<!doctype html>
<html><head><meta charset="utf-8"><title>player</title>
<style>
html, body { margin: 0; padding: 0; background: rgb(${SENTINEL.join(",")}); overflow: hidden; }
#stage { position: absolute; left: 0; top: 0; }
#stage > * { display: block; }
</style>
<script>
window.RufflePlayer = window.RufflePlayer || {};
window.RufflePlayer.config = ${JSON.stringify(RUFFLE_CONFIG)};
window.lv = { traces: [], traceTimes: [], metadata: false, player: null };
// Ruffle accepts a trace observer only once its instance exists, and drops it when set
// earlier. The instance announces itself on the console before it fetches the movie, so
// the observer is attached right there, before any frame can run.
const consoleLog = console.log.bind(console);
console.log = (...args) => {
  if (typeof args[0] === "string" && args[0].includes("New Ruffle instance created") && window.lv.player) {
    const api = window.lv.player.ruffle ? window.lv.player.ruffle() : window.lv.player;
    api.traceObserver = (message) => {
      window.lv.traces.push(String(message));
      window.lv.traceTimes.push(performance.now());
    };
  }
  consoleLog(...args);
};
// Ruffle draws its notices inside the player's shadow tree; with the GPU off it shows a
// hardware-acceleration notice on the first mouse-over, which swallows clicks.
window.lv.hideNotices = (player) => {
  const style = document.createElement("style");
  style.textContent = "#hardware-acceleration-modal, #context-menu-overlay, #unmute-overlay, " +
    "#splash-screen, #play-button, #virtual-keyboard { display: none !important; }";
  player.shadowRoot.appendChild(style);
};
window.lv.open = (url, width, height) => {
  const holder = document.getElementById("stage");
  holder.replaceChildren();
  window.lv.traces = [];
  window.lv.traceTimes = [];
  window.lv.metadata = false;
  const player = window.RufflePlayer.newest().createPlayer();
  player.style.width = width + "px";
  player.style.height = height + "px";
  holder.appendChild(player);
  window.lv.hideNotices(player);
  player.addEventListener("loadedmetadata", () => { window.lv.metadata = true; });
  window.lv.player = player;
  // Relative URLs in a movie (loadMovieNum of a sound movie, getURL of a page) resolve
  // against the base, as they would against an HTML page placed beside the movies.
  const base = url.substring(0, url.lastIndexOf("/") + 1);
  (player.ruffle ? player.ruffle() : player).load({ url, base, ...window.RufflePlayer.config });
};
window.lv.frames = (n) => new Promise((resolve) => {
  const step = () => (n-- <= 0 ? resolve() : requestAnimationFrame(step));
  step();
});
</script>
<script src="/ruffle/ruffle.js"></script>
</head><body><div id="stage"></div></body></html>`;

function missing(what) {
  return new Error(
    `${what} is missing: run \`bash scripts/install-deps.sh\` from the project root ` +
      `(it installs Debian's chromium and runs \`npm ci\` in tests/player).`,
  );
}

export class Player {
  constructor() {
    this.server = new StaticServer();
    this.browser = null;
    this.page = null;
    this.stage = { width: 0, height: 0 };
    this.console = []; // { type, level, text } of every console message and page error
    this.dialogList = []; // { type, message } of every dialog, dismissed
    this.checkedConsole = 0; // console messages already checked for errors
  }

  async start() {
    if (!fs.existsSync(path.join(ruffleFolder, "ruffle.js"))) throw missing("tests/player/node_modules");
    if (!fs.existsSync(CHROMIUM)) throw missing(CHROMIUM);
    this.server.addFolder("/ruffle/", ruffleFolder);
    this.server.addPage("/", PAGE);
    await this.server.start();
    this.browser = await chromium.launch({
      executablePath: CHROMIUM,
      headless: true,
      chromiumSandbox: false,
      args: [
        "--disable-gpu",
        "--disable-quic",
        "--no-first-run",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--autoplay-policy=no-user-gesture-required",
      ],
    });
    const context = await this.browser.newContext({ viewport: { width: 800, height: 600 }, deviceScaleFactor: 1 });
    this.page = await context.newPage();
    this.page.on("console", (m) => this.console.push(consoleEntry(m.type(), m.text())));
    this.page.on("pageerror", (e) => this.console.push({ type: "error", level: "ERROR", text: String(e) }));
    this.page.on("dialog", async (d) => {
      this.dialogList.push({ type: d.type(), message: d.message() });
      await d.dismiss().catch(() => {});
    });
    await this.page.goto(this.server.origin + "/");
    await this.page.waitForFunction(() => window.RufflePlayer && window.RufflePlayer.newest);
  }

  async close() {
    if (this.browser) await this.browser.close().catch(() => {});
    await this.server.stop();
    this.browser = null;
  }

  // Makes a file (a neighbouring movie, a picture) reachable from the page; returns its URL.
  url(file) {
    return this.server.addFile(file);
  }

  // Loads a movie into the page's player with a stage of width × height pixels and
  // returns once its first frame is on screen. Traces and dialogs start afresh. The movie
  // is first read with the independent SWF readers (this.swf); a malformed file fails
  // here unless `checkStructure` is false.
  async openMovie(file, width, height, { timeoutMs = 30000, checkStructure = true } = {}) {
    if (!fs.existsSync(file)) throw new Error(`movie not found: ${file}`);
    this.swf = checkStructure ? readSwf(file) : null;
    this.stage = { width, height };
    this.dialogList = [];
    const viewport = { width: Math.max(800, width), height: Math.max(600, height) };
    await this.page.setViewportSize(viewport);
    await this.page.evaluate(([u, w, h]) => window.lv.open(u, w, h), [this.url(file), width, height]);
    await this.page.waitForFunction(() => window.lv.metadata, null, { timeout: timeoutMs, polling: 50 });
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      const shot = await this.screenshot();
      if (!shot.isUniform(SENTINEL)) {
        this.openedAt = Date.now(); // when the first frame was seen
        break;
      }
      if (Date.now() > deadline) throw new Error(`${path.basename(file)}: the stage was never painted`);
      await this.waitMs(50);
    }
    // Keys reach the movie only while the player has the focus, which it cannot take
    // before its stage exists.
    await this.page.evaluate(() => window.lv.player.focus());
    await this.waitMs(100);
  }

  waitMs(ms) {
    return new Promise((resolve) => setTimeout(resolve, ms));
  }

  // Lets the player handle an input: ~100 ms, then two animation frames.
  async settle() {
    await this.waitMs(100);
    await this.page.evaluate(() => window.lv.frames(2));
  }

  async click(x, y) {
    await this.page.mouse.click(x, y);
    await this.settle();
  }

  async mouseMove(x, y) {
    await this.page.mouse.move(x, y);
    await this.settle();
  }

  // A key by its Playwright name: "ArrowRight", "ArrowLeft", "PageDown", "Space", "a"...
  async key(name) {
    await this.page.keyboard.press(name);
    await this.settle();
  }

  // The stage as RGB pixels (a Picture).
  async screenshot() {
    const { width, height } = this.stage;
    const png = await this.page.screenshot({ clip: { x: 0, y: 0, width, height }, type: "png", animations: "allow" });
    const decoded = PNG.sync.read(png);
    return Picture.fromRgba(decoded.width, decoded.height, decoded.data);
  }

  async pixel(x, y) {
    return (await this.screenshot()).pixel(x, y);
  }

  // Everything the movie traced since it was opened.
  async traces() {
    return this.page.evaluate(() => window.lv.traces.slice());
  }

  // The traces with the page's clock when each arrived: [{ text, at }] (milliseconds).
  async timedTraces() {
    return this.page.evaluate(() => window.lv.traces.map((text, i) => ({ text, at: window.lv.traceTimes[i] })));
  }

  // Waits until the movie has traced at least `count` lines; returns them.
  async waitForTraces(count, timeoutMs = 10000) {
    await this.page.waitForFunction((n) => window.lv.traces.length >= n, count, { timeout: timeoutMs, polling: 20 });
    return this.traces();
  }

  // Dialogs raised since the movie was opened (getURL raises a confirm dialog).
  dialogs() {
    return this.dialogList.slice();
  }

  // Errors logged since the last call: every console error and page error, every error
  // Ruffle logs, and Ruffle's warnings about a malformed movie. Taking them means the
  // test expected them; usePlayer() fails a test that leaves any.
  takeErrors() {
    const fresh = this.console.slice(this.checkedConsole);
    this.checkedConsole = this.console.length;
    return fresh.filter(isError).map((m) => m.text);
  }

  // Ruffle's warnings (level WARN) since the page was opened.
  warnings() {
    return this.console.filter((m) => m.level === "WARN").map((m) => m.text);
  }
}

// Ruffle logs through console.log with its level in the text: "%cERROR%c file:line%c text
// css css css". Keeps the level and the readable text.
function consoleEntry(type, raw) {
  const match = /^%c(ERROR|WARN|INFO|DEBUG|TRACE)%c/.exec(raw);
  const level = match ? match[1] : type === "error" ? "ERROR" : type === "warning" ? "WARNING" : "";
  const text = match ? raw.replace(/%c/g, "").replace(/ color: [^]*$/, "") : raw;
  return { type, level, text };
}

// Ruffle's warnings that mean the movie or its actions are malformed (not merely
// unsupported): failed tag and action reads, and a script that pops an empty stack.
const MALFORMED = /swf::(avm1::)?read|may be corrupt|unexpected eof|error parsing|invalid|unknown tag|length mismatch|stack underflow/i;

function isError(entry) {
  return entry.level === "ERROR" || (entry.level === "WARN" && MALFORMED.test(entry.text));
}

// Registers a shared player for the enclosing test file or describe block: launched
// before its first test, closed after its last, and every test fails on a console error.
export function usePlayer() {
  const player = new Player();
  before(async () => player.start(), { timeout: 60000 });
  after(async () => player.close());
  afterEach(() => {
    const errors = player.takeErrors();
    if (errors.length) throw new Error("Ruffle or the page logged errors:\n" + errors.join("\n"));
  });
  return player;
}
