// The deck's text below the movie on the player page (transcript-decks.sh): the page's own
// markup passes axe-core's WCAG 2.1 A and AA rules, its headings are in order, its links
// open the deck's addresses, and no markup or script of a deck's reaches it.
import { describe, test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { usePlayer } from "./lib/player.mjs";
import { StaticServer } from "./lib/server.mjs";

const movies = process.env.LV_PLAYER_MOVIES;
if (!movies) throw new Error("LV_PLAYER_MOVIES names no folder: run this through CTest");
const here = path.dirname(fileURLToPath(import.meta.url));
const axeScript = path.join(here, "node_modules", "axe-core", "axe.min.js");
const player = usePlayer();

// Opens a page over http and waits until its script has put Ruffle's player in.
async function openPage(url) {
  await player.page.goto(url);
  await player.page.waitForFunction(() => {
    const holder = document.getElementById("lumivane-player");
    return holder && holder.firstElementChild;
  }, null, { timeout: 30000, polling: 50 });
}

// axe-core's WCAG 2.0 and 2.1 A and AA rules on the page, the player's own element left out.
async function axeViolations() {
  await player.page.addScriptTag({ path: axeScript });
  return player.page.evaluate(async () => {
    const result = await window.axe.run(
      { exclude: [["#lumivane-player > *"]] },
      { runOnly: { type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"] } });
    return result.violations.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(" ")).join(", ")})`);
  });
}

async function headings() {
  return player.page.evaluate(() =>
    [...document.querySelectorAll("h1, h2, h3, h4, h5, h6")].map((h) => [Number(h.tagName[1]), h.textContent]));
}

describe("transcript on the player page", () => {
  const server = new StaticServer();
  let origin = "";
  before(async () => {
    server.addFolder("/", movies);
    origin = await server.start();
    // The deck's link leads off the machine: answered here for the whole file, so that no
    // late request of the page it opens (its icon) fails a later test.
    await player.page.route("https://example.com/**", (route) =>
      route.fulfill({ status: 200, contentType: "text/html", body: "<title>example</title>" }));
  });
  after(async () => server.stop());

  for (const [name, page] of [["slide-image engine, shown", "images/transcript.html"],
    ["animation-preserving engine, folded", "animated/transcript.html"],
    ["a split page", "split/transcript_0003.html"]]) {
    test(`${name}: no WCAG 2.1 A or AA violation, headings in order`, async () => {
      await openPage(`${origin}/${page}`);
      assert.deepEqual(await axeViolations(), []);
      const levels = (await headings()).map(([level]) => level);
      assert.equal(levels[0], 1, "the page starts with its one h1");
      assert.equal(levels.filter((l) => l === 1).length, 1);
      for (let i = 1; i < levels.length; i++)
        assert.ok(levels[i] <= levels[i - 1] + 1, `heading ${i + 1} skips a level: ${levels}`);
    });
  }

  test("the page names the deck, speaks its language and holds every slide's text", async () => {
    await openPage(`${origin}/images/transcript.html`);
    assert.equal(await player.page.title(), "Lumivane transcript fixture");
    assert.equal(await player.page.locator("html").getAttribute("lang"), "en-US");
    assert.equal(await player.page.locator("#lumivane-player").getAttribute("aria-label"),
      "Movie: Lumivane transcript fixture");
    assert.deepEqual((await headings()).map(([, text]) => text), [
      "Lumivane transcript fixture", "Slide 1: Transcript fixture", "Notes", "Slide 2: Lists",
      "Slide 3: Table and group", "Slide 4: Links and pictures", "Slide 5"]);
    assert.equal(await player.page.locator("details").count(), 0, "shown, not folded");
    const hebrew = player.page.locator("p", { hasText: "שלום עולם" });
    assert.equal(await hebrew.getAttribute("lang"), "he-IL");
    assert.equal(await hebrew.getAttribute("dir"), "rtl");
    assert.equal(await player.page.locator("p", { hasText: "你好世界" }).getAttribute("lang"), "zh-CN");
    assert.equal(await player.page.locator("p", { hasText: "Guten Morgen" }).getAttribute("lang"), "de-DE");
    assert.deepEqual((await player.page.locator("table td").allTextContents()).map((t) => t.trim()),
      ["Name", "Value", "Alpha", "1", "Beta", "2"]);
    assert.deepEqual(await player.page.locator(".lumivane-picture").allTextContents(), ["A red square"]);
    assert.equal(await player.page.locator("text=Picture 3").count(), 0, "never a picture's name");
  });

  test("folded slides open on a click; a split page holds its own slide only", async () => {
    await openPage(`${origin}/animated/transcript.html`);
    const folds = player.page.locator("details");
    assert.equal(await folds.count(), 5);
    const member = player.page.locator("p", { hasText: "Group member B" });
    assert.equal(await member.isVisible(), false);
    await player.page.locator("summary", { hasText: "Text of slide 3" }).click();
    assert.equal(await member.isVisible(), true);

    await openPage(`${origin}/split/transcript_0003.html`);
    const texts = (await headings()).map(([, text]) => text);
    assert.deepEqual(texts, ["Lumivane transcript fixture, slide 3 of 5", "Slide 3: Table and group"]);
  });

  test("a transcript link opens the deck's address", async () => {
    const address = "https://example.com/lumivane?page=1&view=full";
    for (const page of ["images/transcript.html", "animated/transcript.html"]) {
      await openPage(`${origin}/${page}`);
      const summary = player.page.locator("summary", { hasText: "Text of slide 4" });
      if (await summary.count()) await summary.click();
      await player.page.locator("a", { hasText: "the example site" }).click();
      await player.page.waitForURL(address, { timeout: 10000 });
    }
  });

  for (const page of ["hostile/transcript-hostile.html", "hostile-animated/transcript-hostile.html"]) {
    test(`a deck's markup and script stay text: ${page}`, async () => {
      await openPage(`${origin}/${page}`);
      await player.waitMs(500);
      assert.equal(await player.page.evaluate(() => window.lvInjected), undefined);
      // The page's own inline script and the Ruffle it loads, nothing else.
      const scripts = await player.page.evaluate(() =>
        [...document.scripts].map((s) => s.src ? new URL(s.src).pathname.replace(/.*\//, "") : "inline"));
      assert.deepEqual(scripts.filter((s) => s === "inline").length, 1, scripts.join(", "));
      assert.equal(await player.page.locator("img").count(), 0);
      assert.equal(await player.page.locator("a[href^='javascript' i]").count(), 0);
      assert.equal(await player.page.locator("a", { hasText: "click <here>" }).count(), 0, "a refused link is plain text");
      const title = await player.page.title();
      assert.ok(title.includes("<script>window.lvInjected = true</script> & \"quoted\" 'single'"), title);
      const heading = await player.page.locator("h2").first().textContent();
      assert.ok(heading.includes("<b>bold</b>"), heading);
      assert.ok((await player.page.locator("body").textContent()).includes("</details><script>"));
      assert.deepEqual(player.dialogs(), []);
    });
  }
});
