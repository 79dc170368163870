// A headless Chromium driven over the DevTools protocol through a pipe (--remote-debugging-pipe:
// commands on fd 3, answers on fd 4, each message NUL-terminated JSON), and a static file
// server on 127.0.0.1 for the page. No packages beyond Node's own.
import { spawn } from "node:child_process";
import { createServer } from "node:http";
import { mkdtempSync, rmSync, readFileSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, extname, normalize } from "node:path";

export const chromiumPath = process.env.STARFALL_CHROMIUM || "/usr/bin/chromium";

// Starts Chromium with a profile folder of its own (`userDataDir`, made when not given; kept
// across restarts when given). Flags: no network of its own, software WebGL.
export async function launch({ userDataDir, width = 640, height = 1136 } = {}) {
  const ownDir = !userDataDir;
  const dataDir = userDataDir || mkdtempSync(join(tmpdir(), "starfall-chromium-"));
  const args = [
    "--headless=new", "--remote-debugging-pipe", `--user-data-dir=${dataDir}`,
    "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
    "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
    "--disable-quic", "--disable-default-apps", "--disable-extensions", "--mute-audio",
    "--autoplay-policy=user-gesture-required", `--window-size=${width},${height}`, "about:blank",
  ];
  // Chromium refuses to run as root inside its sandbox.
  if (process.getuid && process.getuid() === 0) args.unshift("--no-sandbox");
  const child = spawn(chromiumPath, args, { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
  let stderr = "";
  child.stdio[2].on("data", (chunk) => { stderr = (stderr + chunk).slice(-4000); });
  const browser = new Browser(child, dataDir, ownDir, () => stderr);
  await browser.send("Target.setDiscoverTargets", { discover: true });
  return browser;
}

class Browser {
  constructor(child, dataDir, ownDir, stderr) {
    this.child = child;
    this.dataDir = dataDir;
    this.ownDir = ownDir;
    this.stderr = stderr;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.exited = new Promise((resolve) => child.on("exit", resolve));
    let buffer = "";
    child.stdio[4].on("data", (chunk) => {
      buffer += chunk.toString("utf8");
      let end;
      while ((end = buffer.indexOf("\0")) >= 0) {
        const message = JSON.parse(buffer.slice(0, end));
        buffer = buffer.slice(end + 1);
        this.receive(message);
      }
    });
    child.on("exit", () => {
      for (const { reject } of this.pending.values()) reject(new Error("the browser exited\n" + stderr()));
      this.pending.clear();
    });
  }

  receive(message) {
    if (message.id && this.pending.has(message.id)) {
      const { resolve, reject, method } = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (message.error) reject(new Error(`${method}: ${message.error.message}`));
      else resolve(message.result);
      return;
    }
    for (const listener of this.listeners) listener(message);
  }

  send(method, params = {}, sessionId) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.child.stdio[3].write(JSON.stringify(message) + "\0");
    });
  }

  // A new tab showing `url`, with a viewport of `width` x `height` CSS pixels.
  async open(url, { width = 640, height = 1136, scale = 1 } = {}) {
    const { targetId } = await this.send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await this.send("Target.attachToTarget", { targetId, flatten: true });
    const tab = new Tab(this, targetId, sessionId);
    await tab.send("Page.enable");
    await tab.send("Runtime.enable");
    await tab.send("Emulation.setDeviceMetricsOverride",
                   { width, height, deviceScaleFactor: scale, mobile: false });
    await tab.navigate(url);
    return tab;
  }

  // Ends the browser at once, as a crash or a killed process would (SIGKILL: nothing is
  // written on the way out).
  async kill() {
    this.child.kill("SIGKILL");
    await this.exited;
  }

  async close() {
    if (this.child.exitCode === null && this.child.signalCode === null) {
      try { await Promise.race([this.send("Browser.close"), this.exited]); } catch { /* gone already */ }
      await Promise.race([this.exited, new Promise((r) => setTimeout(r, 5000))]);
      if (this.child.exitCode === null) this.child.kill("SIGKILL");
    }
    if (this.ownDir) rmSync(this.dataDir, { recursive: true, force: true });
  }
}

class Tab {
  constructor(browser, targetId, sessionId) {
    this.browser = browser;
    this.targetId = targetId;
    this.sessionId = sessionId;
    this.console = [];
    browser.listeners.push((message) => {
      if (message.sessionId !== sessionId) return;
      if (message.method === "Runtime.consoleAPICalled") {
        this.console.push(message.params.args.map((a) => a.value ?? a.description).join(" "));
      } else if (message.method === "Runtime.exceptionThrown") {
        this.console.push("exception: " + message.params.exceptionDetails.text + " " +
                          (message.params.exceptionDetails.exception?.description || ""));
      }
    });
  }

  send(method, params = {}) { return this.browser.send(method, params, this.sessionId); }

  async navigate(url) {
    await this.send("Page.navigate", { url });
  }

  async reload() {
    await this.send("Page.reload", { ignoreCache: false });
  }

  // The value of a page expression (awaited when it is a promise).
  async evaluate(expression) {
    const result = await this.send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
    if (result.exceptionDetails) {
      throw new Error("page: " + (result.exceptionDetails.exception?.description || result.exceptionDetails.text));
    }
    return result.result.value;
  }

  // Polls `expression` until it is truthy; its value. Fails after `seconds` with `what`.
  async waitFor(expression, what, seconds = 30) {
    const until = Date.now() + seconds * 1000;
    for (;;) {
      let value;
      try { value = await this.evaluate(expression); } catch { value = undefined; }
      if (value) return value;
      if (Date.now() > until) {
        throw new Error(`timed out after ${seconds} s waiting for ${what}\n` + this.console.slice(-20).join("\n"));
      }
      await new Promise((r) => setTimeout(r, 100));
    }
  }

  // A tap at design point (x, y) (640 points wide, y up) on the canvas, as a mouse click.
  async tap(x, y) {
    const box = await this.evaluate(`(() => { const r = document.getElementById("canvas").getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height }; })()`);
    const scale = box.width / 640;
    const px = box.left + x * scale, py = box.top + box.height - y * scale;
    const base = { x: px, y: py, button: "left", clickCount: 1 };
    await this.send("Input.dispatchMouseEvent", { type: "mouseMoved", x: px, y: py });
    await this.send("Input.dispatchMouseEvent", { ...base, type: "mousePressed" });
    await new Promise((r) => setTimeout(r, 60));
    await this.send("Input.dispatchMouseEvent", { ...base, type: "mouseReleased" });
  }

  async key(key, code, keyCode) {
    const base = { key, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode };
    await this.send("Input.dispatchKeyEvent", { ...base, type: "keyDown" });
    await this.send("Input.dispatchKeyEvent", { ...base, type: "keyUp" });
  }

  // The canvas as PNG bytes.
  async screenshot() {
    const box = await this.evaluate(`(() => { const r = document.getElementById("canvas").getBoundingClientRect();
      return { x: r.left, y: r.top, width: r.width, height: r.height }; })()`);
    const { data } = await this.send("Page.captureScreenshot", { format: "png", clip: { ...box, scale: 1 } });
    return Buffer.from(data, "base64");
  }

  async close() {
    await this.browser.send("Target.closeTarget", { targetId: this.targetId });
  }
}

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream" };

// Serves `root` on 127.0.0.1 at a free port; `refuse` names files answered with 404.
export async function serve(root, { refuse = [] } = {}) {
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname)).replace(/^\/+/, "");
    const file = join(root, path === "" ? "index.html" : path);
    if (path.includes("..") || refuse.includes(path) || !existsSync(file)) {
      response.writeHead(404, { "Content-Type": "text/plain" });
      response.end("not found");
      return;
    }
    const body = readFileSync(file);
    response.writeHead(200, { "Content-Type": types[extname(file)] || "application/octet-stream",
                              "Content-Length": body.length, "Cache-Control": "no-store" });
    response.end(body);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((r) => server.close(r)) };
}
