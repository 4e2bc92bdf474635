// Plays the browser build as a phone player would: headless Chromium with a phone viewport and
// touch emulation, several fingers at once through the DevTools protocol's touch events, the game's
// trace read from the page's console. Started by tests/web/run (scripts/web test).
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import puppeteer from "puppeteer-core";

const URL_BASE = process.env.KELVANE_WEB_URL;
const OUT = process.env.KELVANE_WEB_OUT;
const NATIVE = process.env.KELVANE_BINARY;
// A landscape phone: 844 x 390 CSS pixels at a device pixel ratio of 2.
const PHONE = { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true };
const PORTRAIT = { ...PHONE, width: 390, height: 844, isLandscape: false };
// 640 x 360 at 2 is a 1280 x 720 canvas: the interface is then 1920 x 1080 units, as in the simulator.
const SIM_SCREEN = { ...PHONE, width: 640, height: 360 };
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

// Opens the page with `query` and collects the trace lines the game prints to the console.
async function open(viewport, query) {
  const page = await browser.newPage();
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
  const start = poses(run).at(-1);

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

  const end = poses(run).at(-1);
  const walked = Math.hypot(end.position[0] - start.position[0], end.position[2] - start.position[2]);
  assert.ok(walked > 2, `the player walked ${walked.toFixed(2)} units`);
  assert.ok(yawDifference(start.yaw, end.yaw) > 10, `the player turned from ${start.yaw} to ${end.yaw} degrees`);
  assert.equal(shot.weapon, "Pistol");
  assert.deepEqual(run.errors, []);
  await run.page.close();
});
