// The browser build beside the native one, in one run: download size, launch
// time, the headless frame of level 1 and of the busiest level in
// WebAssembly and natively, and the frame rate of level 1 drawn with
// Chromium's software WebGL at 1280 x 720. Writes docs/performance-web.md.
//     node bench/web/bench.mjs NATIVE_BINARY      (scripts/web bench runs it)
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import {fileURLToPath} from 'node:url';
import {launch, open, until, finished, sleep, phone} from '../../web/tests/browser.mjs';
import {serve} from '../../web/tests/serve.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const native = process.argv[2] || path.join(repo, 'build', 'release', 'app', 'bearblade');
// A headless frame is about 0.01 ms natively, so a run of a few thousand is
// over before WebAssembly's optimised code takes over, and start-up dwarfs
// it. Each figure is the difference of a long run and one twice as long,
// divided by the frames between: start-up and warm-up fall out.
const frames = 60000;
const pairs = 5;
const rows = [];

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
}

const stats = (each) => ({median: median(each), low: Math.min(...each), high: Math.max(...each)});
const spread = (m, digits, unit) => `${m.median.toFixed(digits)}${unit} (${m.low.toFixed(digits)}–${m.high.toFixed(digits)})`;

// Milliseconds per frame natively and in the browser, pair after pair side
// by side, so a change in the machine's load meets both alike; and their ratio.
async function sideBySide(browser, base, scene) {
    const nativeMs = [], webMs = [], ratio = [];
    for (let i = 0; i < pairs; i++) {
        const n = (nativeRunMs(scene, 2 * frames) - nativeRunMs(scene, frames)) / frames;
        const short = await browserRunMs(browser, base, scene, frames);
        const w = (await browserRunMs(browser, base, scene, 2 * frames) - short) / frames;
        nativeMs.push(n);
        webMs.push(w);
        ratio.push(w / n);
    }
    return {native: stats(nativeMs), web: stats(webMs), ratio: stats(ratio)};
}

function nativeRunMs(scene, n) {
    const start = process.hrtime.bigint();
    execFileSync(native, ['--headless', '--scene', scene, '--frames', String(n)], {stdio: 'ignore'});
    return Number(process.hrtime.bigint() - start) / 1e6;
}

async function browserRunMs(browser, base, scene, n) {
    const context = await browser.createBrowserContext();
    const page = await open(context, base, `no-offline&headless=1&scene=${scene}&frames=${n}`);
    await finished(page);
    const ms = await page.evaluate(() => window.bearblade.mainMs);
    await context.close();
    return ms;
}

// Frames per second of level 1 in the page, three turns of five seconds;
// `settings` (when given) saved in the page's settings file first.
async function drawnFps(browser, base, settings) {
    const context = await browser.createBrowserContext();
    const page = await open(context, base, 'no-offline&scene=LVL_01', {width: 1280, height: 720, deviceScaleFactor: 1});
    await until(page, 'level 1', (v) => v.scene === 'LVL_01');
    if (settings) {
        await page.evaluate((text) => new Promise((done) => {
            FS.writeFile('/saves/settings.json', text);
            FS.syncfs(false, done);
        }), JSON.stringify(settings));
        await page.reload();
        await until(page, 'level 1 again', (v) => v.scene === 'LVL_01');
    }
    await sleep(2000);
    const turns = [];
    for (let i = 0; i < 3; i++)
        turns.push(await page.evaluate(() => new Promise((done) => {
            let count = 0;
            const start = performance.now();
            const tick = () => {
                count += 1;
                if (performance.now() - start < 5000) requestAnimationFrame(tick);
                else done(count / ((performance.now() - start) / 1000));
            };
            requestAnimationFrame(tick);
        })));
    await context.close();
    return turns;
}

const loadBefore = os.loadavg();
const site = await serve(0);
const browser = await launch();
try {
    // Download: what a first visit fetches, compressed as a server would send it.
    let raw = 0, packed = 0;
    for (const file of ['bearblade.wasm', 'bearblade.data', 'bearblade.js', 'page.js', 'index.html']) {
        const bytes = fs.readFileSync(path.join(repo, 'build', 'web', file));
        raw += bytes.length;
        packed += zlib.gzipSync(bytes, {level: 9}).length;
    }
    rows.push(['Download (wasm, data, scripts, page)', `${(packed / 1048576).toFixed(2)} MB gzip (${(raw / 1048576).toFixed(2)} MB raw)`,
               `${fs.statSync(native).size > 0 ? (fs.statSync(native).size / 1048576).toFixed(1) + ' MB binary' : ''}`, '≤ 8 MB']);

    // Launch, from a loopback server, on the phone.
    const firsts = [], menus = [];
    for (let i = 0; i < 3; i++) {
        const context = await browser.createBrowserContext();
        const page = await open(context, site.url, 'no-offline', phone);
        await until(page, 'the menu', (v) => v.scene === 'MENU' && (v.ui || []).length > 0);
        const t = await page.evaluate(() => ({first: window.bearblade.firstFrame, menu: performance.now()}));
        firsts.push(t.first);
        menus.push(t.menu);
        await context.close();
    }
    rows.push(['Launch to first drawn frame', `${(median(firsts) / 1000).toFixed(2)} s`, '', '≤ 3 s']);
    rows.push(['Launch to the menu', `${(median(menus) / 1000).toFixed(2)} s`, '', '≤ 5 s']);

    // Headless frames: level 1 and the busiest level by the native build's count.
    const levels = Array.from({length: 18}, (_, i) => `LVL_${String(i + 1).padStart(2, '0')}`);
    const glance = Object.fromEntries(levels.map((l) => [l, nativeRunMs(l, frames) - nativeRunMs(l, 0)]));
    const busiest = levels.reduce((a, b) => (glance[b] > glance[a] ? b : a));
    for (const scene of ['LVL_01', busiest]) {
        const m = await sideBySide(browser, site.url, scene);
        rows.push([`Headless frame, ${scene}${scene === busiest ? ' (busiest)' : ''}`, spread(m.web, 4, ' ms'),
                   `${spread(m.native, 4, ' ms')}; ${spread(m.ratio, 2, '×')}`, '≤ 2× native']);
    }

    // Drawn frames of level 1 at 1280 x 720 in software WebGL, as it comes
    // and with the sun's shadows turned off in the settings.
    for (const [label, settings] of [['', null], [', SHADOWS off', {shadows: false}]]) {
        const m = stats(await drawnFps(browser, site.url, settings));
        rows.push([`Level 1 drawn at 1280 × 720, software WebGL${label}`, spread(m, 1, ' fps'), '', '60 fps']);
    }
} finally {
    await browser.close();
    await site.close();
}

const cpu = os.cpus()[0]?.model ?? 'unknown';
const table = ['| Measure | Browser build | Native build | Goal |', '|---|---|---|---|',
               ...rows.map((r) => `| ${r.join(' | ')} |`)].join('\n');
const text = `# Browser build performance\n\nMeasured by \`scripts/web bench\` (bench/web/bench.mjs) on ${new Date().toISOString().slice(0, 10)}, ` +
    `${os.cpus().length} × ${cpu}, headless Chromium with software WebGL, served from 127.0.0.1. ` +
    `A headless frame is the time of a run of ${2 * frames} frames less one of ${frames}, over ${frames}; ` +
    `median of ${pairs} such pairs, natively and in the browser in turn, their range in brackets. The native build is ${path.relative(repo, native)}. ` +
    `Load average ${loadBefore.map((l) => l.toFixed(2)).join(' ')} before the run, ${os.loadavg().map((l) => l.toFixed(2)).join(' ')} after.\n\n${table}\n`;
// The notes under the table (## headings) are written by hand and kept.
const doc = path.join(repo, 'docs', 'performance-web.md');
const before = fs.existsSync(doc) ? fs.readFileSync(doc, 'utf8') : '';
const notes = before.indexOf('\n## ');
fs.writeFileSync(doc, notes < 0 ? text : text + before.slice(notes));
console.log(text);
