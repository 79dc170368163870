// The browser build end to end: the real page (build-web/site) served on 127.0.0.1 and played
// in a real headless Chromium through its mouse and keyboard events, as a player would.
//
// STARFALL_WEB_SITE   the built site (default build-web/site)
// STARFALL_DESKTOP    the desktop binary, for the reference screenshot (default build/hosts/desktop/starfall)
// STARFALL_DATA       the data pack it plays (default build/data)
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

import { launch, serve } from "./browser.mjs";
import { colourAt, readPng } from "./png.mjs";

const root = resolve(import.meta.dirname ?? new URL(".", import.meta.url).pathname, "../..");
const siteDir = process.env.STARFALL_WEB_SITE || join(root, "build-web/site");
const desktop = process.env.STARFALL_DESKTOP || join(root, "build/hosts/desktop/starfall");
const dataDir = process.env.STARFALL_DATA || join(root, "build/data");

// Design points of the pack's screens on a 640 x 1136 canvas (as the desktop campaign test).
const kTapTitle = [320, 600];
const kTapLevel0 = [416, 246];  // the button's centre: corner (376, 210) + (40, 36)
const kTapPlay = [320, 353];
const kTapGuidedCell = [320, 516];  // cell (4, 4): level 0's guide accepts only its column of three

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const probeExpression = "JSON.parse(Module.ccall('starfall_probe', 'string'))";
const probe = (tab) => tab.evaluate(probeExpression);
const profileValue = (tab, key) =>
  tab.evaluate(`Module.ccall('starfall_profile_int', 'number', ['string', 'number'], [${JSON.stringify(key)}, -1])`);
const waitForScreen = (tab, screen, seconds = 30) =>
  tab.waitFor(`window.Module && Module._starfall_probe && ${probeExpression}.screen === ${JSON.stringify(screen)}`,
              `the ${screen} screen`, seconds);
// Until every change the game made has been flushed and copied to IndexedDB.
const waitUntilStored = (tab) =>
  tab.waitFor(`!${probeExpression}.unsaved && !window.starfallPage.saving && window.starfallPage.saves > 0`,
              "the profile stored in IndexedDB", 20);

async function withSite(options, body) {
  const site = await serve(siteDir, options);
  try { return await body(site); } finally { await site.close(); }
}

async function withBrowser(options, body) {
  const browser = await launch(options);
  try { return await body(browser); } finally { await browser.close(); }
}

// Taps `point` until `expression` holds (a screen that is still fading in may not take the
// first tap, on a slow machine); fails after `tries` taps.
async function tapUntil(tab, point, expression, what, tries = 6) {
  for (let i = 1; ; i++) {
    await tab.tap(...point);
    try {
      return await tab.waitFor(expression, what, 4);
    } catch (error) {
      if (i >= tries) throw error;
    }
  }
}
const onScreen = (screen) => `${probeExpression}.screen === ${JSON.stringify(screen)}`;

// From the title through the map to level 0 on screen, its guide showing.
async function openLevelZero(tab) {
  await waitForScreen(tab, "title", 60);
  await tapUntil(tab, kTapTitle, onScreen("map"), "the map");
  await sleep(1500);  // the map's scroll to the current level
  await tapUntil(tab, kTapLevel0, onScreen("start"), "level 0's start dialog");
  await tapUntil(tab, kTapPlay, onScreen("level"), "level 0");
  await tab.waitFor(`${probeExpression}.guide`, "level 0's guide", 30);
  await sleep(800);
}

// The guided first move (the guide's hand waits for it).
const playGuidedMove = (tab) => tapUntil(tab, kTapGuidedCell, `!${probeExpression}.guide`, "the guided move");

// Plays on with the largest group until the level ends; the screen it ends on.
async function playToTheEnd(tab, seconds = 150) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const state = await probe(tab);
    if (state.screen === "passed" || state.screen === "failed") return state.screen;
    if (state.screen === "level" && !state.guide && state.move) await tab.tap(...state.move);
    if (Date.now() > until) throw new Error("the level did not end: " + JSON.stringify(state));
    await sleep(1100);  // the pieces fall and settle before the next move
  }
}

// The share of the pixels in rows [top, bottom) (from the top) of two same-sized pictures
// that differ by more than 40 in a channel from every pixel within one pixel of them in the
// other: the two renderers (software on the desktop, WebGL here) sample the atlases' edges a
// little differently, and what differs beyond that is a different picture.
function differingShare(a, b, top, bottom) {
  let differing = 0, total = 0;
  const distance = (i, j) => Math.max(...[0, 1, 2].map((k) => Math.abs(a.pixels[i + k] - b.pixels[j + k])));
  for (let y = top; y < bottom; y++) {
    for (let x = 0; x < a.width; x++) {
      const i = (y * a.width + x) * 4;
      let best = 255;
      for (let dy = -1; dy <= 1 && best > 40; dy++) {
        for (let dx = -1; dx <= 1 && best > 40; dx++) {
          const yy = y + dy, xx = x + dx;
          if (yy < 0 || xx < 0 || yy >= b.height || xx >= b.width) continue;
          best = Math.min(best, distance(i, (yy * b.width + xx) * 4));
        }
      }
      if (best > 40) differing++;
      total++;
    }
  }
  return differing / total;
}

// The desktop's passed screen, headless on a copy of the pack whose level 0 one guided move
// passes (as the desktop campaign test does): the same dialog, its stars and buttons.
function desktopPassedScreen() {
  const dir = mkdtempSync(join(tmpdir(), "starfall-web-desktop-"));
  try {
    const pack = join(dir, "pack");
    cpSync(dataDir, pack, { recursive: true });
    const levelFile = join(pack, "level/levelPoint.xml");
    let levels = readFileSync(levelFile, "utf8");
    const from = levels.indexOf("<key>level0</key>"), to = levels.indexOf("<key>level1</key>");
    let level0 = levels.slice(from, to);
    for (const [key, value] of [["MaxStep", "2"], ["starScore", "10,20,30"], ["DelElement", "3,0,0,0,0,0"]]) {
      level0 = level0.replace(new RegExp(`(<key>${key}</key>\\s*<string>)[^<]*`), `$1${value}`);
    }
    writeFileSync(levelFile, levels.slice(0, from) + level0 + levels.slice(to));
    writeFileSync(join(dir, "play.txt"), `1.5 tap ${kTapTitle.join(" ")}\n2.6 tap ${kTapLevel0.join(" ")}\n` +
      `3.3 tap ${kTapPlay.join(" ")}\n11.5 tap ${kTapGuidedCell.join(" ")}\n24.0 screenshot passed.png\n`);
    const run = spawnSync(desktop, ["--headless", "--data", pack, "--profile", join(dir, "profile.sqlite"),
                                    "--script", join(dir, "play.txt")],
                          { cwd: dir, env: { ...process.env, STARFALL_LOG_QUIET: "1" }, encoding: "utf8" });
    assert.equal(run.status, 0, "the desktop run: " + run.stderr);
    return readPng(readFileSync(join(dir, "passed.png")));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

test("a fresh profile plays level 0 to its passed screen, which looks like the desktop's, and keeps the pass", async () => {
  await withSite({}, (site) => withBrowser({}, async (browser) => {
    const started = Date.now();
    const tab = await browser.open(site.url);
    await waitForScreen(tab, "title", 60);
    const page = await tab.evaluate("window.starfallPage");
    console.log(`# figures: first frame ${Math.round(page.firstFrameMs)} ms, title ${Date.now() - started} ms after the page was asked for`);
    assert.equal(page.soundStarted, false, "no sound before a gesture");

    await openLevelZero(tab);
    assert.equal(await tab.evaluate("window.starfallPage.soundStarted"), true, "the first tap started the sound");
    await playGuidedMove(tab);
    assert.equal(await playToTheEnd(tab), "passed");
    assert.ok(await profileValue(tab, "LEVEL0") > 0, "level 0's score is stored");

    // Once the stars and buttons are in (the desktop's picture is taken as long after).
    await sleep(6000);
    const browserShot = readPng(await tab.screenshot());
    const desktopShot = desktopPassedScreen();
    assert.deepEqual([browserShot.width, browserShot.height], [desktopShot.width, desktopShot.height]);
    // The buttons' row and the score's caption: the score, the stars and the board behind
    // differ between the two plays, and confetti flies over everything, hence up to 5%.
    for (const [top, bottom, what] of [[745, 835, "the buttons"], [310, 345, "the score's caption"]]) {
      const share = differingShare(browserShot, desktopShot, top, bottom);
      assert.ok(share < 0.05, `${what} differ from the desktop's in ${(share * 100).toFixed(1)}% of their pixels`);
    }

    // A reload: the map shows level 0 finished (the blue badge), level 1 current (orange).
    await waitUntilStored(tab);
    await tab.reload();
    await waitForScreen(tab, "title", 60);
    await tapUntil(tab, kTapTitle, onScreen("map"), "the map");
    await sleep(2000);
    const map = readPng(await tab.screenshot());
    const finished = colourAt(map, 416, 240), current = colourAt(map, 497, 350);
    assert.ok(finished.b > finished.r + 40, "level 0's finished badge: " + JSON.stringify(finished));
    assert.ok(current.r > current.b + 60, "level 1's current badge: " + JSON.stringify(current));
  }));
});

test("a reload in the middle of a level and a killed browser lose nothing that was flushed", async () => {
  const userDataDir = mkdtempSync(join(tmpdir(), "starfall-web-profile-"));
  try {
    await withSite({}, async (site) => {
      let livesAfterMove;
      await withBrowser({ userDataDir }, async (browser) => {
        const tab = await browser.open(site.url);
        await openLevelZero(tab);
        const lives = await profileValue(tab, "Life");
        await playGuidedMove(tab);  // the level's first move spends its lives
        await tab.waitFor(`Module.ccall('starfall_profile_int', 'number', ['string', 'number'], ['Life', -1]) < ${lives}`,
                          "the lives spent", 10);
        livesAfterMove = await profileValue(tab, "Life");
        await waitUntilStored(tab);
        await tab.reload();
        await waitForScreen(tab, "title", 60);
        assert.equal(await profileValue(tab, "Life"), livesAfterMove, "after the reload");

        // Spent again, then the browser is killed outright.
        await openLevelZero(tab);
        await playGuidedMove(tab);
        await tab.waitFor(`Module.ccall('starfall_profile_int', 'number', ['string', 'number'], ['Life', -1]) < ${livesAfterMove}`,
                          "the lives spent again", 10);
        livesAfterMove = await profileValue(tab, "Life");
        await waitUntilStored(tab);
        await browser.kill();
      });
      await withBrowser({ userDataDir }, async (browser) => {
        const tab = await browser.open(site.url);
        await waitForScreen(tab, "title", 60);
        assert.equal(await profileValue(tab, "Life"), livesAfterMove, "after the killed browser");
      });
    });
  } finally {
    rmSync(userDataDir, { recursive: true, force: true });
  }
});

test("Escape and the browser's back gesture are the back key", async () => {
  await withSite({}, (site) => withBrowser({}, async (browser) => {
    const tab = await browser.open(site.url);
    for (const back of [() => tab.key("Escape", "Escape", 27), () => tab.evaluate("history.back()")]) {
      await waitForScreen(tab, "title", 60);
      await tapUntil(tab, kTapTitle, onScreen("map"), "the map");
      await sleep(1500);
      await back();
      await waitForScreen(tab, "title", 10);  // the map's back returns to the title
    }
  }));
});

test("the canvas is the page's largest letterbox, sharp at the pixel ratio, and follows the page", async () => {
  await withSite({}, (site) => withBrowser({}, async (browser) => {
    const canvasSize = (tab) => tab.evaluate(`(() => { const c = document.getElementById("canvas");
      const r = c.getBoundingClientRect(); return [c.width, c.height, r.width, r.height]; })()`);
    const tab = await browser.open(site.url, { width: 900, height: 600, scale: 2 });
    await waitForScreen(tab, "title", 60);
    assert.deepEqual(await canvasSize(tab), [676, 1200, 338, 600], "landscape: bars left and right, 2 pixels a CSS pixel");
    await tab.send("Emulation.setDeviceMetricsOverride", { width: 400, height: 900, deviceScaleFactor: 1, mobile: false });
    await tab.waitFor(`document.getElementById("canvas").getBoundingClientRect().width === 400`, "the resized canvas", 10);
    assert.deepEqual(await canvasSize(tab), [400, 710, 400, 710], "portrait: bars above and below");
    // Taps land where they are meant to on the resized canvas.
    await tapUntil(tab, kTapTitle, onScreen("map"), "the map");
  }));
});

test("a second tab on the same profile says so and does not play", async () => {
  await withSite({}, (site) => withBrowser({}, async (browser) => {
    const first = await browser.open(site.url);
    await waitForScreen(first, "title", 60);
    const second = await browser.open(site.url);
    const said = await second.waitFor("window.starfallPage && window.starfallPage.stopped", "the second tab's message", 20);
    assert.match(said, /already open in another tab/);
    assert.equal(await second.evaluate("typeof window.Module"), "undefined", "the second tab never ran the game");
    assert.equal((await probe(first)).screen, "title", "the first tab plays on");
  }));
});

test("a data pack that cannot be fetched is said on the page", async () => {
  await withSite({ refuse: ["starfall.data"] }, (site) => withBrowser({}, async (browser) => {
    const tab = await browser.open(site.url);
    const said = await tab.waitFor("window.starfallPage && window.starfallPage.stopped", "the page's message", 30);
    assert.match(said, /could not be loaded: could not fetch starfall\.data \(404/);
    assert.equal(await tab.evaluate("document.getElementById('status').hidden"), false, "shown to the player");
  }));
});
