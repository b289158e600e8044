// The browser page in headless Chromium: what the server sends (compressed,
// within the download budget), the first frame, keys through the splash and
// the main menu into level 1, a screenshot that shows the field, and a reload
// that keeps a setting (the preference store in IndexedDB).
// Run by scripts/web-test, which builds and serves the page:
//   node tests/web/page_test.js URL CHROMIUM PLAYWRIGHT_CORE_DIR OUT_DIR
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const [url, chromiumPath, playwrightDir, outDir] = process.argv.slice(2);
const { chromium } = require(playwrightDir);

let failures = 0, passes = 0;
function check(ok, what) {
  if (ok) { passes++; console.log(`ok: ${what}`); }
  else { failures++; console.log(`FAIL: ${what}`); }
}

// A key held for a few frames, as a finger on a keyboard does: the game reads
// presses once a frame.
async function key(page, name) {
  await page.keyboard.down(name);
  await page.waitForTimeout(120);
  await page.keyboard.up(name);
  await page.waitForTimeout(200);
}

// RGBA pixels of a PNG screenshot, decoded by the page itself.
async function pixels(page, png) {
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    return { w: img.width, h: img.height, data: Array.from(g.getImageData(0, 0, img.width, img.height).data) };
  }, png.toString('base64'));
}

function region(img, x0, y0, x1, y1) {
  const out = [];
  for (let y = y0; y < y1; y++)
    for (let x = x0; x < x1; x++) {
      const i = (y * img.w + x) * 4;
      out.push(img.data[i], img.data[i + 1], img.data[i + 2]);
    }
  return out;
}

const meanDiff = (a, b) => a.reduce((s, v, i) => s + Math.abs(v - b[i]), 0) / a.length;

async function waitFirstFrame(page, t0) {
  await page.waitForFunction(() => window.steelFirstFrameAt !== undefined, null, { timeout: 90000 });
  // One more animation frame, so the first frame has been presented.
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
  return Date.now() - t0;
}

// The page's download, gzipped (what a host without brotli sends), may be
// at most this: a phone on a slow line waits for all of it before the first
// frame.
const BUDGET = 4000000;
const FILES = ['index.html', 'index.js', 'index.wasm', 'index.data'];

// One file as the server sends it for this Accept-Encoding (null: none sent).
function fetchRaw(file, encoding) {
  return new Promise((resolve, reject) => {
    const headers = encoding ? { 'Accept-Encoding': encoding } : {};
    http.get(new URL(file, url), { headers }, (res) => {
      let bytes = 0;
      res.on('data', (d) => { bytes += d.length; });
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, bytes }));
    }).on('error', reject);
  });
}

async function checkDownload() {
  let gzip = 0, br = 0;
  for (const f of FILES) {
    const plain = await fetchRaw(f, null);
    const gz = await fetchRaw(f, 'gzip, deflate');
    const best = await fetchRaw(f, 'gzip, deflate, br');
    check(plain.status === 200 && !plain.headers['content-encoding'], `${f}: sent as it is without Accept-Encoding`);
    check(gz.headers['content-encoding'] === 'gzip' && gz.bytes < plain.bytes && /Accept-Encoding/i.test(gz.headers.vary || ''),
          `${f}: sent gzipped (${gz.bytes} of ${plain.bytes} bytes) with Vary: Accept-Encoding`);
    if (f === 'index.wasm') check(gz.headers['content-type'] === 'application/wasm', `${f}: typed application/wasm`);
    check(['br', 'gzip'].includes(best.headers['content-encoding']) && best.bytes <= gz.bytes,
          `${f}: a browser that takes brotli gets ${best.headers['content-encoding']} (${best.bytes} bytes)`);
    gzip += gz.bytes;
    br += best.bytes;
  }
  const margin = 100 * (BUDGET - gzip) / BUDGET;
  console.log(`web: download ${gzip} bytes gzipped, ${br} as a browser gets it; budget ${BUDGET} gzipped, ` +
              `${margin.toFixed(1)} % to spare`);
  check(gzip <= BUDGET, `the page's download (${gzip} bytes gzipped) is within its budget of ${BUDGET}`);
}

(async () => {
  await checkDownload();
  const args = ['--disable-background-networking', '--disable-component-update', '--no-first-run', '--disable-sync',
                '--disable-quic', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
  const browser = await chromium.launch({ executablePath: chromiumPath, args });
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  const encodings = {};
  page.on('response', (r) => {
    const f = new URL(r.url()).pathname.slice(1);
    if (FILES.includes(f)) encodings[f] = r.headers()['content-encoding'];
  });

  // First load: the splash, then the menu.
  let t0 = Date.now();
  await page.goto(url);
  const first = await waitFirstFrame(page, t0);
  console.log(`web: first frame ${first} ms after the page was asked for`);
  check(first < 60000, 'first frame drawn');
  check(FILES.slice(1).every((f) => encodings[f] === 'br' || encodings[f] === 'gzip'),
        'the browser got the script, the code and the data compressed: ' + JSON.stringify(encodings));
  await page.waitForTimeout(4500);
  const menu = await page.screenshot({ path: path.join(outDir, 'menu.png') });

  // Sound off with the mouse (the Sound button, bottom left at 16:9).
  const soundBox = [40, 665, 250, 710];
  const soundOn = region(await pixels(page, menu), ...soundBox);
  const syncedBefore = await page.evaluate(() => Module.steelPrefsSynced);
  await page.mouse.move(145, 687);
  // Held until the button shows itself pressed, as a person's press lasts
  // until they see it. With software GL on a busy machine the game's clock
  // can fall behind the page's, so a press that the menu did not take yet
  // (nothing drawn pressed, nothing changed after the release) is made again.
  const [bx0, by0, bx1, by1] = soundBox;
  const clip = { x: bx0, y: by0, width: bx1 - bx0, height: by1 - by0 };
  const button = async () => region(await pixels(page, await page.screenshot({ clip })), 0, 0, clip.width, clip.height);
  let pressedSeen = false, presses = 0;
  for (const giveUp = Date.now() + 30000; !pressedSeen && Date.now() < giveUp;) {
    presses++;
    await page.mouse.down();
    for (const until = Date.now() + 3000; !pressedSeen && Date.now() < until;) {
      pressedSeen = meanDiff(await button(), soundOn) > 2;
      if (!pressedSeen) await page.waitForTimeout(50);
    }
    await page.mouse.up();
    if (pressedSeen) break;
    await page.waitForTimeout(500);
    if (meanDiff(await button(), soundOn) > 2) break; // taken after all: changed
    await page.waitForTimeout(1000);
  }
  console.log(`web: the press was taken after ${presses} press(es)`);
  await page.waitForFunction((n) => Module.steelPrefsSynced > n, syncedBefore, { timeout: 10000 })
    .then(() => check(true, 'the store was copied to IndexedDB after the change'),
          () => check(false, 'the store was copied to IndexedDB after the change'));
  await page.waitForTimeout(300);
  const soundOff = region(await pixels(page, await page.screenshot({ path: path.join(outDir, 'sound-off.png') })), ...soundBox);
  check(meanDiff(soundOn, soundOff) > 2, 'the Sound button changed when pressed');

  // Keys: the first cartridge, its level grid, level 1.
  await key(page, 'ArrowLeft');
  await key(page, 'Enter');
  await page.waitForTimeout(3000);
  await page.screenshot({ path: path.join(outDir, 'grid.png') });
  await key(page, 'Enter');
  await page.waitForTimeout(5000);
  const level = await pixels(page, await page.screenshot({ path: path.join(outDir, 'level.png') }));
  // The field: the middle of the screen is mostly the field's dark ground
  // with level 1's brick walls (orange-red), inside the grey-blue frame.
  const mid = region(level, 340, 60, 940, 660);
  let ground = 0, brick = 0;
  for (let i = 0; i < mid.length; i += 3) {
    const [r, g, b] = [mid[i], mid[i + 1], mid[i + 2]];
    if (r < 30 && g < 30 && b < 40) ground++;
    if (r > 120 && r > g + 50 && b < 90) brick++;
  }
  const n = mid.length / 3;
  const top = region(level, 300, 8, 980, 16);
  let frame = 0;
  for (let i = 0; i < top.length; i += 3) if (top[i + 2] > top[i] && top[i] > 45 && top[i] < 120) frame++;
  console.log(`web: field ${(100 * ground / n).toFixed(1)} % ground, ${(100 * brick / n).toFixed(1)} % brick, ` +
              `frame ${(300 * frame / top.length).toFixed(1)} % of its top edge`);
  check(ground / n > 0.4 && brick / n > 0.05 && 3 * frame / top.length > 0.5, 'the field of level 1 is drawn');

  // Second load: the setting is still off, read back from IndexedDB.
  t0 = Date.now();
  await page.reload();
  const again = await waitFirstFrame(page, t0);
  console.log(`web: first frame after the reload ${again} ms`);
  const stored = await page.evaluate(() => new TextDecoder().decode(Module.steelFS.readFile('/prefs/prefs.json')));
  check(/"Sound":\s*\{\s*"string":\s*"00"/.test(stored), 'the reloaded store holds Sound off');
  await page.waitForTimeout(4500);
  const reloaded = region(await pixels(page, await page.screenshot({ path: path.join(outDir, 'reloaded.png') })), ...soundBox);
  check(meanDiff(reloaded, soundOff) < meanDiff(reloaded, soundOn) && meanDiff(reloaded, soundOff) < 2,
        'the menu after the reload shows Sound off');

  check(errors.length === 0, 'no errors on the page' + (errors.length ? ': ' + errors.join(' | ') : ''));
  await browser.close();
  console.log(`web: ${passes} passed, ${failures} failed`);
  process.exit(failures ? 1 : 0);
})().catch((e) => { console.log('FAIL: ' + e.message); console.log(`web: ${passes} passed, ${failures + 1} failed`); process.exit(1); });
