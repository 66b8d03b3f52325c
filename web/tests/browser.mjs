// Debian's chromium, headless with software WebGL, driven by puppeteer-core,
// and the helpers the browser tests share.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {before, after} from 'node:test';
import puppeteer from 'puppeteer-core';
import {serve} from './serve.mjs';

// The browser named by BEARBLADE_CHROMIUM, else chromium on the PATH.
function chromiumPath() {
    if (process.env.BEARBLADE_CHROMIUM) return process.env.BEARBLADE_CHROMIUM;
    for (const dir of (process.env.PATH || '').split(path.delimiter)) {
        for (const name of ['chromium', 'chromium-browser']) {
            const file = path.join(dir, name);
            if (fs.existsSync(file)) return file;
        }
    }
    throw new Error('chromium was not found on the PATH (install the Debian package chromium, or set BEARBLADE_CHROMIUM)');
}

export async function launch() {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'bearblade-chromium-'));
    const args = [
        '--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
        '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update',
        '--disable-sync', '--autoplay-policy=no-user-gesture-required', `--user-data-dir=${profile}`,
    ];
    // Chromium's sandbox refuses to run as root.
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    const browser = await puppeteer.launch({executablePath: chromiumPath(), headless: true, args, protocolTimeout: 600000});
    const close = browser.close.bind(browser);
    browser.close = async () => {
        await close();
        fs.rmSync(profile, {recursive: true, force: true});
    };
    return browser;
}

// The loopback site and one browser that a test file's tests share: started
// before its first test, closed after its last.
export function sharedSiteAndBrowser() {
    const shared = {site: null, browser: null};
    before(async () => {
        shared.site = await serve(0);
        shared.browser = await launch();
    });
    after(async () => {
        await shared.browser?.close();
        await shared.site?.close();
    });
    return shared;
}

// A landscape phone, 2400 x 1080 pixels at a pixel ratio of 2.75, and a 16:9 tablet.
export const phone = {width: Math.round(2400 / 2.75), height: Math.round(1080 / 2.75), deviceScaleFactor: 2.75,
                      isMobile: true, hasTouch: true, isLandscape: true};
export const tablet = {width: 1280, height: 720, deviceScaleFactor: 1.5, isMobile: true, hasTouch: true, isLandscape: true};

// A page of the game with the page's log kept, on `viewport`. Its pictures
// come from the loopback server (a missing one unless `query` names a site),
// so a test never reaches past this machine. A page made beforehand (to set
// up what it finds on load) may be given.
export async function open(browser, base, query = '', viewport = phone, page = null) {
    page = page || await browser.newPage();
    await page.setViewport(viewport);
    page.lines = [];
    page.on('console', (message) => page.lines.push(message.text()));
    page.on('pageerror', (error) => page.lines.push('page error: ' + error.message));
    const params = new URLSearchParams(query);
    if (!params.has('site')) params.set('site', base + 'fault/missing');
    await page.goto(base + '?' + params.toString());
    return page;
}

// Fingers on the touch screen, as many as a test puts down at once. Each
// event names only the finger it moves: an event listing the fingers still
// down is not read as lifting the one left out, and lifts another instead.
export class Fingers {
    constructor(page) {
        this.page = page;
        this.down = new Map();
    }
    async press(id, x, y) {
        this.down.set(id, await this.page.touchscreen.touchStart(x, y));
    }
    async move(id, x, y) {
        await this.down.get(id).move(x, y);
    }
    async lift(id) {
        await this.down.get(id).end();
        this.down.delete(id);
    }
}

export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Waits until `test(view)` holds for the game's view of itself; the view.
export async function until(page, what, test, timeout = 60000) {
    const end = Date.now() + timeout;
    let view = {};
    while (Date.now() < end) {
        view = await page.evaluate(() => (window.bearblade ? window.bearblade.view() : {})).catch(() => ({}));
        if (test(view)) return view;
        await sleep(100);
    }
    throw new Error(`timed out waiting for ${what}; last view: ${JSON.stringify(view).slice(0, 2000)}\n` +
                    `page log:\n${page.lines.slice(-40).join('\n')}`);
}

export const shown = (view, pathEnd) => (view.ui || []).find((e) => e.path === pathEnd || e.path.endsWith('/' + pathEnd));

// Taps the interface element whose path ends with `pathEnd`, once it is shown.
export async function tap(page, pathEnd, timeout = 30000) {
    const view = await until(page, `${pathEnd} to be shown`, (v) => shown(v, pathEnd), timeout);
    const e = shown(view, pathEnd);
    await page.touchscreen.tap(e.x, e.y);
    return e;
}

// Waits for the end of a run that ends by itself (a replay, a headless run);
// its exit status and log.
export async function finished(page, timeout = 300000) {
    await page.waitForFunction(() => window.bearblade && window.bearblade.exitStatus !== null, {timeout, polling: 200});
    return {status: await page.evaluate(() => window.bearblade.exitStatus), log: page.lines.join('\n')};
}

export function finalState(log) {
    const at = log.indexOf('final scene: ');
    return at < 0 ? '(no final state)' : log.slice(at).split('\n').slice(0, 3).join('\n');
}
