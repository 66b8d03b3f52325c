// The page around the game: its plain messages, the prompt to turn a phone,
// one tab at a time on the saves, and a start with no network once visited.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {sharedSiteAndBrowser, open, until, finished, phone} from './browser.mjs';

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

// The saves' database in IndexedDB as a file of the emscripten file system
// keeps it: one object store of entries by path, indexed by time.
async function plantSaves(page, version, mode) {
    await page.evaluate((version, mode) => new Promise((done, fail) => {
        const request = indexedDB.open('/saves', version);
        request.onupgradeneeded = () => {
            const store = request.result.createObjectStore('FILE_DATA');
            store.createIndex('timestamp', 'timestamp', {unique: false});
            const at = new Date(2026, 0, 1);
            store.put({timestamp: at, mode: 0o40777}, '/saves');
            store.put({timestamp: at, mode, contents: new Uint8Array([1, 2, 3])}, '/saves/progress.db');
        };
        request.onsuccess = () => {
            request.result.close();
            done();
        };
        request.onerror = () => fail(request.error);
    }), version, mode);
}

// What IndexedDB holds of the saves: the database's version and its entries.
const savedInBrowser = (page) => page.evaluate(() => new Promise((done, fail) => {
    const request = indexedDB.open('/saves');
    request.onsuccess = () => {
        const db = request.result;
        const all = db.transaction('FILE_DATA').objectStore('FILE_DATA').getAll();
        all.onsuccess = () => {
            db.close();
            done({version: db.version, entries: all.result.map((e) => [e.mode, Array.from(e.contents || [])])});
        };
        all.onerror = () => fail(all.error);
    };
    request.onerror = () => fail(request.error);
}));

// Saves that IndexedDB cannot give back stop the game as an unreadable file
// does: a plain message, exit status 1, and what was stored left as it was
// (a damaged progress.db, read, would be moved aside).
const file = 0o100644;
for (const [what, version, mode, refuseToOpen] of [
    ['IndexedDB refuses to open', 21, file, true],
    ['the database is of a later version than the game opens', 1000, file, false],
    ['the saved progress is stored as neither a file nor a folder', 21, 0o20666, false],
]) {
    test(`saves the browser cannot read stop the game and change nothing: ${what}`, () => inContext(async (context) => {
        const look = await context.newPage();
        await look.goto(shared.site.url + 'icon.svg');
        await plantSaves(look, version, mode);
        const before = await savedInBrowser(look);
        const page = await context.newPage();
        if (refuseToOpen)
            await page.evaluateOnNewDocument(() => {
                IDBFactory.prototype.open = function () {
                    throw new DOMException('The site may not store data.', 'SecurityError');
                };
            });
        const run = await finished(await open(context, shared.site.url, 'no-offline', phone, page), 60000);
        assert.equal(run.status, 1);
        assert.match(await messageOf(page), /saved progress cannot be read/);
        assert.match(run.log, /bearblade: cannot keep saved progress in \/saves: /);
        assert.deepEqual(await savedInBrowser(look), before);
    }));
}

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
