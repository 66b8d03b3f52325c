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
const frames = 6000;
const rows = [];

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
}

// Milliseconds of one native headless run of `scene`, the start-up taken off.
function nativeFrameMs(scene) {
    const run = (n) => {
        const start = process.hrtime.bigint();
        execFileSync(native, ['--headless', '--scene', scene, '--frames', String(n)], {stdio: 'ignore'});
        return Number(process.hrtime.bigint() - start) / 1e6;
    };
    return (median([1, 2, 3].map(() => run(frames))) - median([1, 2, 3].map(() => run(0)))) / frames;
}

async function browserFrameMs(browser, base, scene) {
    const run = async (n) => {
        const context = await browser.createBrowserContext();
        const page = await open(context, base, `no-offline&headless=1&scene=${scene}&frames=${n}`);
        await finished(page);
        const ms = await page.evaluate(() => window.bearblade.mainMs);
        await context.close();
        return ms;
    };
    const full = [], empty = [];
    for (let i = 0; i < 3; i++) {
        full.push(await run(frames));
        empty.push(await run(0));
    }
    return (median(full) - median(empty)) / frames;
}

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
    const nativeMs = Object.fromEntries(levels.map((l) => [l, nativeFrameMs(l)]));
    const busiest = levels.reduce((a, b) => (nativeMs[b] > nativeMs[a] ? b : a));
    for (const scene of ['LVL_01', busiest]) {
        const web = await browserFrameMs(browser, site.url, scene);
        rows.push([`Headless frame, ${scene}${scene === busiest ? ' (busiest)' : ''}`, `${web.toFixed(3)} ms`,
                   `${nativeMs[scene].toFixed(3)} ms (${(web / nativeMs[scene]).toFixed(2)}×)`, '≤ 2× native']);
    }

    // Drawn frames of level 1 at 1280 x 720 in software WebGL.
    const context = await browser.createBrowserContext();
    const page = await open(context, site.url, 'no-offline&scene=LVL_01',
                            {width: 1280, height: 720, deviceScaleFactor: 1});
    await until(page, 'level 1', (v) => v.scene === 'LVL_01');
    await sleep(2000);
    const fps = await page.evaluate(() => new Promise((done) => {
        let count = 0;
        const start = performance.now();
        const tick = () => {
            count += 1;
            if (performance.now() - start < 5000) requestAnimationFrame(tick);
            else done(count / ((performance.now() - start) / 1000));
        };
        requestAnimationFrame(tick);
    }));
    await context.close();
    rows.push(['Level 1 drawn at 1280 × 720, software WebGL', `${fps.toFixed(1)} fps`, '', '60 fps']);
} finally {
    await browser.close();
    await site.close();
}

const cpu = os.cpus()[0]?.model ?? 'unknown';
const table = ['| Measure | Browser build | Native build | Goal |', '|---|---|---|---|',
               ...rows.map((r) => `| ${r.join(' | ')} |`)].join('\n');
const text = `# Browser build performance\n\nMeasured by \`scripts/web bench\` (bench/web/bench.mjs) on ${new Date().toISOString().slice(0, 10)}, ` +
    `${os.cpus().length} × ${cpu}, headless Chromium with software WebGL, served from 127.0.0.1. ` +
    `Headless frames are the mean over ${frames} frames less a run of none, median of three; the native build is ${path.relative(repo, native)}.\n\n${table}\n`;
// The notes under the table (## headings) are written by hand and kept.
const doc = path.join(repo, 'docs', 'performance-web.md');
const before = fs.existsSync(doc) ? fs.readFileSync(doc, 'utf8') : '';
const notes = before.indexOf('\n## ');
fs.writeFileSync(doc, notes < 0 ? text : text + before.slice(notes));
console.log(text);
