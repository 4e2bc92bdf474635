// Plays the browser build as a phone player would: headless Chromium with a phone viewport and
// touch emulation, several fingers at once through the DevTools protocol's touch events, the game's
// trace read from the page's console. Started by tests/web/run (scripts/web test).
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import puppeteer from "puppeteer-core";

const URL_BASE = process.env.KELVANE_WEB_URL;
const OUT = process.env.KELVANE_WEB_OUT;
const NATIVE = process.env.KELVANE_BINARY;
// A landscape phone: 844 x 390 CSS pixels at a device pixel ratio of 2.
const PHONE = { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true };
const PORTRAIT = { ...PHONE, width: 390, height: 844, isLandscape: false };
// Any 16:9 canvas lays the interface out on 1920 x 1080 units, as in the simulator; a small one
// draws fastest in software.
const SIM_SCREEN = { ...PHONE, width: 320, height: 180, deviceScaleFactor: 1 };
const PHONE_AGENT = "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36";
const TIMEOUT_MS = 120_000;

let browser;

before(async () => {
  const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--hide-scrollbars"];
  // Chromium's sandbox cannot start as root.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  browser = await puppeteer.launch({
    executablePath: process.env.KELVANE_CHROMIUM,
    headless: true,  // --headless=new
    args,
    userDataDir: mkdtempSync(join(tmpdir(), "kelvane-web-")),
  });
});

after(async () => {
  if (browser) await browser.close();
});

// Opens the page with `query` in a browser context of its own (fresh storage, unless `context` is
// given) and collects the trace lines the game prints to the console.
async function open(viewport, query, context = null) {
  const page = await (context || (await browser.createBrowserContext())).newPage();
  await page.emulate({ viewport, userAgent: PHONE_AGENT });
  const run = { page, trace: [], errors: [], other: [] };
  page.on("console", (message) => {
    const text = message.text();
    if (text.startsWith("{")) {
      try {
        run.trace.push(JSON.parse(text));
        return;
      } catch {}
    }
    (message.type() === "error" ? run.errors : run.other).push(text);
  });
  page.on("pageerror", (error) => run.errors.push(String(error)));
  await page.goto(URL_BASE + "?" + query, { waitUntil: "load" });
  run.cdp = await page.createCDPSession();
  return run;
}

async function waitFor(run, what, predicate) {
  const deadline = Date.now() + TIMEOUT_MS;
  for (;;) {
    const found = predicate();
    if (found) return found;
    if (run.errors.length) assert.fail(`${what}: the page reported ${run.errors.join(" | ")}`);
    if (Date.now() > deadline) assert.fail(`${what}: not seen in ${TIMEOUT_MS / 1000} s`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

const traced = (run, event, match = () => true) => run.trace.find((line) => line.event === event && match(line));

// Where the game says a control is now, in CSS pixels (null when it is not on screen).
async function controlRect(run, name) {
  const text = await run.page.evaluate(
    (n) => (typeof Module !== "undefined" && Module.calledRun ? Module.ccall("kelvane_control_rect", "string", ["string"], [n]) : ""),
    name,
  );
  return text ? JSON.parse(text) : null;
}

async function control(run, name) {
  const deadline = Date.now() + TIMEOUT_MS;
  for (;;) {
    const rect = await controlRect(run, name);
    if (rect) return { x: rect.x + rect.width / 2, y: rect.y + rect.height / 2, rect };
    if (run.errors.length) assert.fail(`control ${name}: the page reported ${run.errors.join(" | ")}`);
    if (Date.now() > deadline) assert.fail(`control ${name}: not on screen in ${TIMEOUT_MS / 1000} s`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

const frames = (run) => run.page.evaluate(() => (Module.frameStats ? Module.frameStats.frames : 0));

// Lets the page draw `count` more frames.
async function waitFrames(run, count) {
  const target = (await frames(run)) + count;
  for (const deadline = Date.now() + TIMEOUT_MS; (await frames(run)) < target; ) {
    if (Date.now() > deadline) assert.fail(`${count} frames not drawn in ${TIMEOUT_MS / 1000} s`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// The fingers on the glass: every call lists all touch points down after it, as the protocol wants.
async function touch(run, type, points) {
  await run.cdp.send("Input.dispatchTouchEvent", {
    type,
    touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

async function tap(run, name) {
  const at = await control(run, name);
  await touch(run, "touchStart", [{ ...at, id: 9 }]);
  await waitFrames(run, 2);
  await touch(run, "touchEnd", []);
  await waitFrames(run, 2);
}

const poses = (run) => run.trace.filter((line) => line.event === "player_pose");
const yawDifference = (a, b) => Math.abs((((b - a) % 360) + 540) % 360 - 180);

test("three fingers at once in the arena: walk, turn the view and hold Attack", { timeout: 10 * TIMEOUT_MS }, async () => {
  const run = await open(PHONE, "seed=7&fixed-step&trace=console&trace-pose=0.25");
  // The consent form, then the arena button, each tapped with a finger.
  await waitFor(run, "the consent form", () => traced(run, "consent_event", (l) => l.name === "FormShown"));
  await tap(run, "ConsentAccept");
  await waitFor(run, "consent given", () => traced(run, "store", (l) => l.key === "Consent_Accepted" && l.value === 1));
  await tap(run, "ArenaButton");
  await waitFor(run, "the arena", () => traced(run, "scene_load", (l) => l.name === "Arena"));
  const stick = await control(run, "Joystick");
  await waitFrames(run, 5);
  // The console brings trace lines after the frames that made them: on a busy machine the first
  // pose may not have come yet.
  const start = await waitFor(run, "the player's first pose", () => poses(run).at(-1));

  // Finger 1 holds the joystick toward the pistol ahead and to the right, until it is picked up.
  const reach = Math.min(stick.rect.width, stick.rect.height) * 0.3;
  const thumb = { id: 1, x: stick.x, y: stick.y };
  await touch(run, "touchStart", [thumb]);
  await waitFrames(run, 2);
  thumb.x += reach * 0.75;
  thumb.y -= reach * 0.66;
  await touch(run, "touchMove", [thumb]);
  await waitFor(run, "the pistol picked up", () => traced(run, "pick_up_taken"));

  // Finger 2 drags the view on the open screen while finger 1 still walks.
  const view = { id: 2, x: PHONE.width * 0.6, y: PHONE.height * 0.25 };
  await touch(run, "touchStart", [thumb, view]);
  for (let step = 0; step < 12; ++step) {
    thumb.x = stick.x;
    thumb.y = stick.y - reach;  // straight ahead now
    view.x += 12;
    await touch(run, "touchMove", [thumb, view]);
    await waitFrames(run, 1);
  }

  // Finger 3 holds Attack while the other two stay down.
  const attack = await control(run, "Attack");
  const trigger = { id: 3, x: attack.x, y: attack.y };
  await touch(run, "touchStart", [thumb, view, trigger]);
  const shot = await waitFor(run, "a shot of the player's weapon", () =>
    traced(run, "weapon_shot", (l) => l.who === "You" || l.who === "Player"));
  for (let step = 0; step < 8; ++step) {
    view.x += 8;
    await touch(run, "touchMove", [thumb, view, trigger]);
    await waitFrames(run, 1);
  }
  await run.page.screenshot({ path: join(OUT, "arena-touch.png") });
  await touch(run, "touchEnd", []);
  await waitFrames(run, 20);
  // Touches neither scrolled nor zoomed the page; the first tap asked for full screen.
  const page = await run.page.evaluate(() => ({
    scrollX, scrollY, scale: visualViewport.scale,
    fullScreen: document.fullscreenElement ? document.fullscreenElement.id : null,
  }));
  assert.deepEqual(page, { scrollX: 0, scrollY: 0, scale: 1, fullScreen: "canvas" });

  const end = poses(run).at(-1);
  const walked = Math.hypot(end.position[0] - start.position[0], end.position[2] - start.position[2]);
  assert.ok(walked > 2, `the player walked ${walked.toFixed(2)} units`);
  assert.ok(yawDifference(start.yaw, end.yaw) > 10, `the player turned from ${start.yaw} to ${end.yaw} degrees`);
  assert.equal(shot.weapon, "Pistol");
  assert.deepEqual(run.errors, []);
  await run.page.close();
});

test("portrait, the device pixel ratio, and a hidden tab pausing the game", { timeout: 10 * TIMEOUT_MS }, async () => {
  const run = await open(PORTRAIT, "seed=7&fixed-step&trace=console&trace-pose=0.25");
  await waitFor(run, "the consent form", () => traced(run, "consent_event", (l) => l.name === "FormShown"));
  await tap(run, "ConsentAccept");
  await tap(run, "ArenaButton");
  await waitFor(run, "the arena", () => traced(run, "scene_load", (l) => l.name === "Arena"));
  await control(run, "Joystick");
  const canvas = await run.page.evaluate(() => {
    const c = document.getElementById("canvas");
    return [c.width, c.height, c.clientWidth, c.clientHeight];
  });
  assert.deepEqual(canvas, [PORTRAIT.width * 2, PORTRAIT.height * 2, PORTRAIT.width, PORTRAIT.height]);
  await waitFrames(run, 10);
  await run.page.screenshot({ path: join(OUT, "arena-portrait.png") });

  // The tab goes to the background and comes back, as when the player switches apps.
  const setHidden = (hidden) =>
    run.page.evaluate((h) => {
      Object.defineProperty(document, "hidden", { value: h, configurable: true });
      Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible", configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
  await setHidden(true);
  await waitFrames(run, 2);
  const posesWhenHidden = poses(run).length;
  await waitFrames(run, 40);
  assert.equal(poses(run).length, posesWhenHidden, "no game frames while the tab is hidden");
  await setHidden(false);
  await waitFrames(run, 40);
  assert.ok(poses(run).length > posesWhenHidden, "the game goes on when the tab comes back");
  assert.deepEqual(run.errors, []);

  // Stored values outlive the page: the next visit counts a second session and asks no consent.
  const again = await open(PORTRAIT, "seed=7&fixed-step&trace=console", run.page.browserContext());
  await waitFor(again, "the second session", () => traced(again, "store", (l) => l.key === "Session_Count"));
  assert.equal(traced(again, "store", (l) => l.key === "Session_Count").value, 2);
  await waitFrames(again, 60);
  assert.equal(traced(again, "consent_event", (l) => l.name === "FormShown"), undefined);
  await run.page.close();
  await again.page.close();
});

// Runs the page to the end of --seconds and returns its trace.
async function runToEnd(viewport, query) {
  const run = await open(viewport, query);
  await waitFor(run, "the end of the run", () => traced(run, "sim_end"));
  await run.page.close();
  return run;
}

function nativeTrace(args) {
  const file = join(OUT, "native.trace.jsonl");
  execFileSync(NATIVE, ["sim", ...args, "--trace", file, "--quiet", "--no-progress"], { stdio: "ignore" });
  return readFileSync(file, "utf8").trim().split("\n").map((line) => JSON.parse(line));
}

// The first line where two traces part, for a message that shows where and how.
function firstDifference(browserLines, nativeLines) {
  const count = Math.max(browserLines.length, nativeLines.length);
  for (let i = 0; i < count; ++i) {
    const b = JSON.stringify(browserLines[i]), n = JSON.stringify(nativeLines[i]);
    if (b !== n) return `line ${i + 1}:\n  browser ${b}\n  native  ${n}`;
  }
  return null;
}

const comparisons = [
  {
    name: "a scripted walk, turn and shots in the arena",
    script: "arena-script.jsonl",
    args: ["--scene", "1", "--seed", "7", "--seconds", "8", "--trace-pose", "0.5"],
  },
  {
    name: "the autopilot in the arena for 20 s",
    args: ["--scene", "1", "--seed", "3", "--seconds", "20", "--autopilot"],
  },
];

for (const c of comparisons) {
  test(`the browser traces as the native simulator: ${c.name}`, { timeout: 10 * TIMEOUT_MS, skip: !existsSync(NATIVE) && "no native build" }, async () => {
    const scriptFile = c.script && join(import.meta.dirname, c.script);
    const query = [];
    for (let i = 0; i < c.args.length; ++i) {
      const key = c.args[i].slice(2), next = c.args[i + 1];
      if (next !== undefined && !next.startsWith("--")) query.push(`${key}=${encodeURIComponent(next)}`), ++i;
      else query.push(key);
    }
    if (scriptFile) query.push("script=" + encodeURIComponent("data:text/plain," + encodeURIComponent(readFileSync(scriptFile, "utf8"))));
    const browserRun = await runToEnd(SIM_SCREEN, `${query.join("&")}&fixed-step&quiet&trace=console`);
    const native = nativeTrace([...c.args, ...(scriptFile ? ["--script", scriptFile] : [])]);
    const difference = firstDifference(browserRun.trace, native);
    assert.equal(difference, null, `the traces part at ${difference}`);
  });
}

const percentile = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.floor((sorted.length * p) / 100))];

test("frame time over 600 frames of the autopilot on a phone screen", { timeout: 10 * TIMEOUT_MS }, async () => {
  // Ten seconds of game at 60 frames a second, without the trace (the console would be timed too).
  const run = await open(PHONE, "scene=1&seed=3&seconds=10&autopilot&fixed-step&quiet");
  for (const deadline = Date.now() + 5 * TIMEOUT_MS; !(await run.page.evaluate(() => Module.runEnded)); ) {
    if (Date.now() > deadline) assert.fail("600 frames not drawn in time");
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  const stats = await run.page.evaluate(() => Module.frameStats);
  await run.page.close();
  assert.equal(stats.frames, 600);
  const work = [...stats.workMs].sort((a, b) => a - b);
  const intervals = stats.at.slice(1).map((t, i) => t - stats.at[i]).sort((a, b) => a - b);
  const mean = (v) => v.reduce((a, b) => a + b, 0) / v.length;
  const figures = {
    viewport: `${PHONE.width} x ${PHONE.height} CSS px at ${PHONE.deviceScaleFactor}x`,
    frames: stats.frames,
    work_ms: { mean: mean(work), median: percentile(work, 50), p95: percentile(work, 95), max: work.at(-1) },
    interval_ms: { mean: mean(intervals), median: percentile(intervals, 50), p95: percentile(intervals, 95) },
  };
  writeFileSync(join(OUT, "frame-times.json"), JSON.stringify(figures, null, 2) + "\n");
  console.log(`# frame time: ${JSON.stringify(figures)}`);
});
