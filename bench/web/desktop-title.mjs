// The desktop build's times beside the browser's (measure.mjs): its first frame (its debug
// line) and its title, in a real window under Xvfb. The script's screenshots every 0.25 s
// of game time (about real time in a window, counted from the first frame; the window is
// closed after 30 s) show when the title's logo is up, so the title's time is good to a
// quarter of a second, and if anything late (a screenshot costs the frame it is taken in).
// Median of RUNS.
//
//   node bench/web/desktop-title.mjs [RUNS]     (needs build/hosts/desktop/starfall and xvfb-run)
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { readPng } from "../../tests/web/png.mjs";

const runs = Number(process.argv[2] || 5);
const root = resolve(new URL(".", import.meta.url).pathname, "../..");
const binary = join(root, "build/hosts/desktop/starfall");
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The logo's rows (100 to 230 from the top) of two shots: the share of pixels apart by > 40.
function logoDifference(a, b) {
  let differing = 0, total = 0;
  for (let y = 100; y < 230; y++) {
    for (let x = 0; x < a.width; x++) {
      const i = (y * a.width + x) * 4;
      const d = Math.max(...[0, 1, 2].map((k) => Math.abs(a.pixels[i + k] - b.pixels[i + k])));
      if (d > 40) differing++;
      total++;
    }
  }
  return differing / total;
}

const firstFrames = [], titles = [];
for (let run = 0; run < runs; run++) {
  const dir = mkdtempSync(join(tmpdir(), "starfall-desktop-title-"));
  const times = [];
  for (let t = 0.25; t <= 4.0001; t += 0.25) times.push(t.toFixed(2));
  writeFileSync(join(dir, "s.txt"), times.map((t) => `${t} screenshot ${t}.png`).join("\n") + "\n");
  const result = spawnSync("xvfb-run", ["-a", "-s", "-screen 0 1280x1400x24", binary, "--mute", "--scale", "1",
                                        // A window run goes on after its script: the frames end it (4 s and a margin).
                                        "--frames", "270", "--profile", join(dir, "p.sqlite"), "--script", join(dir, "s.txt")],
                           { cwd: dir, env: { ...process.env, STARFALL_LOG_DEBUG: "1" }, encoding: "utf8",
                             timeout: 30000, killSignal: "SIGTERM", maxBuffer: 1 << 28 });
  const line = /first frame presented after (\d+) ms/.exec(result.stderr + result.stdout);
  const last = readPng(readFileSync(join(dir, "4.00.png")));
  const firstTitle = times.find((t) => existsSync(join(dir, `${t}.png`)) &&
                                       logoDifference(readPng(readFileSync(join(dir, `${t}.png`))), last) < 0.02);
  rmSync(dir, { recursive: true, force: true });
  if (!line || !firstTitle) throw new Error("no figures from the desktop run:\n" + result.stderr.slice(-2000));
  firstFrames.push(Number(line[1]));
  titles.push(Number(line[1]) + 1000 * Number(firstTitle));
}
console.log(`desktop first frame: median ${median(firstFrames)} ms of ${runs}`);
console.log(`desktop title: median ${median(titles)} ms of ${runs} (first frame + the first shot showing the logo)`);
