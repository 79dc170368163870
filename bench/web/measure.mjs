// The browser build's figures (the README's table): its time to the first frame and to the
// title in headless Chromium (median of RUNS fresh browsers), and the cost of play: level 0
// played with a tap every 1.5 s for SECONDS, the wasm's own work per frame (the host's
// measure) and the CPU of every Chromium process over that span, in % of a core.
//
//   node bench/web/measure.mjs [RUNS] [SECONDS]     (the site built: scripts/play-web --no-serve)
import { readFileSync, readdirSync } from "node:fs";
import { join, resolve } from "node:path";
import { launch, serve } from "../../tests/web/browser.mjs";

const runs = Number(process.argv[2] || 5);
const seconds = Number(process.argv[3] || 20);
const root = resolve(new URL(".", import.meta.url).pathname, "../..");
const site = await serve(process.env.STARFALL_WEB_SITE || join(root, "build-web/site"));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const probe = "JSON.parse(Module.ccall('starfall_probe', 'string'))";
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// CPU seconds (user + system) of `pid` and its descendants.
function treeCpuSeconds(pid) {
  const children = new Map();
  const times = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      const parent = Number(fields[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
      times.set(Number(entry), (Number(fields[11]) + Number(fields[12])) / 100);
    } catch { /* gone meanwhile */ }
  }
  let total = 0;
  const walk = (p) => { total += times.get(p) || 0; for (const c of children.get(p) || []) walk(c); };
  walk(pid);
  return total;
}

async function openTitle() {
  const browser = await launch();
  const asked = performance.now();
  const tab = await browser.open(site.url);
  await tab.waitFor(`window.Module && Module._starfall_probe && ${probe}.screen === "title"`, "the title", 60);
  const title = performance.now() - asked;
  const firstFrame = (await tab.evaluate("window.starfallPage.firstFrameMs"));
  return { browser, tab, title, firstFrame };
}

const firstFrames = [], titles = [];
for (let i = 0; i < runs; i++) {
  const { browser, title, firstFrame } = await openTitle();
  firstFrames.push(firstFrame);
  titles.push(title);
  await browser.close();
}
console.log(`first frame (from navigation start): median ${median(firstFrames).toFixed(0)} ms of ${runs}`);
console.log(`title (from the page asked for): median ${median(titles).toFixed(0)} ms of ${runs}`);

// Play: title, map, level 0, then the largest group every 1.5 s.
const { browser, tab } = await openTitle();
const tapUntil = async (point, screen) => {
  for (let i = 0; i < 8; i++) {
    await tab.tap(...point);
    try { await tab.waitFor(`${probe}.screen === "${screen}"`, screen, 3); return; } catch { /* again */ }
  }
  throw new Error("did not reach " + screen);
};
await tapUntil([320, 600], "map");
await sleep(1500);
await tapUntil([416, 246], "start");
await tapUntil([320, 353], "level");
await tab.waitFor(`${probe}.guide`, "the guide", 30);
await sleep(800);
await tab.tap(320, 516);
await sleep(2000);
const before = { cpu: treeCpuSeconds(browser.child.pid), at: performance.now(),
                 work: JSON.parse(await tab.evaluate("Module.ccall('starfall_frame_work', 'string')")) };
const until = Date.now() + seconds * 1000;
while (Date.now() < until) {
  const state = await tab.evaluate(probe);
  if (state.screen === "level" && state.move) await tab.tap(...state.move);
  await sleep(1500);
}
const after = { cpu: treeCpuSeconds(browser.child.pid), at: performance.now(),
                work: JSON.parse(await tab.evaluate("Module.ccall('starfall_frame_work', 'string')")) };
const frames = after.work.frames - before.work.frames;
const meanMs = (after.work.meanMs * after.work.frames - before.work.meanMs * before.work.frames) / frames;
const span = (after.at - before.at) / 1000;
console.log(`play (level 0, a tap every 1.5 s, ${span.toFixed(1)} s): ${(frames / span).toFixed(1)} frames/s, ` +
            `wasm work ${meanMs.toFixed(2)} ms a frame (longest of the run ${after.work.maxMs.toFixed(1)} ms), ` +
            `Chromium's processes ${(100 * (after.cpu - before.cpu) / span).toFixed(0)} % of a core`);
await browser.close();
await site.close();
