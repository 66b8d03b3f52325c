// The page around the game: its plain messages, the prompt to turn a phone,
// one tab at a time on the saves, and a start with no network once visited.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {sharedSiteAndBrowser, open, until, phone} from './browser.mjs';

const shared = sharedSiteAndBrowser();

const messageOf = (page) => page.$eval('#message', (m) => (m.hidden ? '' : m.textContent));

async function inContext(body) {
    const context = await shared.browser.createBrowserContext();
    try {
        await body(context);
    } finally {
        await context.close();
    }
}

test('a browser without WebGL 2 is told so plainly', () => inContext(async (context) => {
    const page = await context.newPage();
    await page.evaluateOnNewDocument(() => {
        const real = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
            return kind === 'webgl2' ? null : real.call(this, kind, ...rest);
        };
    });
    await page.goto(shared.site.url + '?no-offline');
    await page.waitForFunction(() => !document.getElementById('message').hidden);
    assert.match(await messageOf(page), /needs? WebGL 2|draws with WebGL 2/);
    assert.ok(!shared.site.asked.includes('/bearblade.wasm'), 'the game is not downloaded for nothing');
}));

test('a phone held upright is asked to turn', () => inContext(async (context) => {
    const page = await context.newPage();
    await page.setViewport({...phone, width: phone.height, height: phone.width, isLandscape: false});
    await page.goto(shared.site.url + '?no-offline');
    const shown = await page.$eval('#rotate', (r) => getComputedStyle(r).display !== 'none');
    assert.ok(shown, 'the prompt to turn the phone shows');
    await page.setViewport(phone);
    const gone = await page.$eval('#rotate', (r) => getComputedStyle(r).display === 'none');
    assert.ok(gone, 'the prompt goes once the phone is turned');
}));

test('a second tab of the game is refused, as a second copy of the program is', () => inContext(async (context) => {
    const first = await open(context, shared.site.url, 'no-offline');
    await until(first, 'the menu', (v) => v.scene === 'MENU');
    const second = await open(context, shared.site.url, 'no-offline');
    await second.waitForFunction(() => !document.getElementById('message').hidden, {timeout: 60000});
    assert.match(await messageOf(second), /another copy of the game is already using the data folder/);
    assert.equal(await first.evaluate(() => window.bearblade.view().scene), 'MENU', 'the first tab plays on');
}));

test('once visited, the game starts with no network', () => inContext(async (context) => {
    const page = await open(context, shared.site.url, '');
    await until(page, 'the menu', (v) => v.scene === 'MENU');
    await page.waitForFunction(async () => {
        const cache = await caches.open('bearblade');
        return (await cache.keys()).length >= 8;
    }, {timeout: 60000, polling: 250});
    await page.setOfflineMode(true);
    await page.reload();
    await until(page, 'the menu, offline', (v) => v.scene === 'MENU');
}));
