// A player on a phone: the page loads, the consent panel is tapped away, PLAY
// and level 1 are tapped, the joystick is dragged and JUMP tapped, and the
// bear runs and jumps; a reload carries on with the saved coins and
// checkpoint. Screenshots go to build/web-shots/.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {launch, open, until, tap, shown, sleep, phone, tablet, Fingers} from './browser.mjs';
import {serve} from './serve.mjs';

const shots = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..', 'build', 'web-shots');
let site;
let browser;

before(async () => {
    fs.mkdirSync(shots, {recursive: true});
    site = await serve(0);
});
after(async () => {
    await site.close();
});

const view = (page) => page.evaluate(() => window.bearblade.view());

// Jumps twice first when asked, then holds the joystick pushed right for `ms`;
// the highest the bear got.
async function runRight(page, level, ms, jumpFirst = false, direction = 1) {
    const stick = shown(level, 'Canvas/Joystick');
    const jump = shown(level, 'Canvas/Jump');
    assert.ok(stick && jump, 'the level shows a joystick and a JUMP button');
    const fingers = new Fingers(page);
    // A jump and the air jump at its top, then the stick.
    for (let i = 0; jumpFirst && i < 2; i++) {
        await fingers.press(1, jump.x, jump.y);
        await sleep(60);
        await fingers.lift(1);
        await sleep(i === 0 ? 250 : 0);
    }
    await fingers.press(0, stick.x, stick.y);
    await fingers.move(0, stick.x + 40 * direction, stick.y);
    await fingers.move(0, stick.x + 90 * direction, stick.y);
    let top = -Infinity;
    const start = Date.now();
    while (Date.now() - start < ms) {
        const v = await view(page);
        if (v.player) top = Math.max(top, v.player[1]);
        await sleep(40);
    }
    await fingers.lift(0);
    return top;
}

for (const [name, device] of [['phone', phone], ['tablet', tablet]]) {
    test(`on a ${name}, level 1 is played by touch and a reload keeps its progress`, async () => {
        browser = await launch();
        try {
            const page = await open(browser, site.url, 'no-offline', device);
            await tap(page, 'Consent canvas/Concent/Panel/Button oke');
            await until(page, 'the consent panel to go', (v) => !shown(v, 'Button oke'));
            await page.screenshot({path: path.join(shots, `${name}-menu.png`)});
            await tap(page, 'Canvas/Button play');
            await tap(page, 'Levels/Button_01');
            let level = await until(page, 'level 1', (v) => v.scene === 'LVL_01' && v.player && shown(v, 'Canvas/Joystick'));
            // The level's intro holds the world still for its first moments.
            const still = level.player;
            await sleep(2500);
            level = await view(page);
            const ground = level.player[1];

            // Up to the ledge, then a jump onto it and on to the first checkpoint.
            await runRight(page, level, 2500);
            const moved = (await view(page)).player;
            assert.ok(moved[0] > still[0] + 3, `the bear ran right: from ${still} to ${moved}`);
            const top = await runRight(page, level, 3000, true);
            assert.ok(top > ground + 0.5, `the bear jumped: ground ${ground}, highest ${top}`);
            await page.screenshot({path: path.join(shots, `${name}-level-1.png`)});
            // Over the first checkpoint on foot, back and forth, wherever the jumps ended.
            await runRight(page, level, 1500, false, -1);
            await runRight(page, level, 1500);
            const before = await until(page, 'the first checkpoint', (v) => v.keys && v.keys.chkpoint >= 1, 10000);
            // Saved at the next flush, and in IndexedDB once written back.
            await page.waitForFunction(() => Module.bearbladeSaves.written > 0 && !Module.bearbladeSaves.running);
            await page.reload();
            const after = await until(page, 'the saves read back', (v) => v.keys && 'chkpoint' in v.keys);
            assert.equal(after.keys.chkpoint, before.keys.chkpoint, 'the checkpoint survives a reload');
            assert.equal(after.keys.coins ?? 0, before.keys.coins ?? 0, 'the coins survive a reload');
        } finally {
            await browser.close();
        }
    });
}

// One thumb holds the joystick pushed right while the other taps JUMP: the
// bear jumps without the stick letting go, and runs on.
test('on a phone, a second finger jumps while the first holds the joystick', async () => {
    browser = await launch();
    try {
        const page = await open(browser, site.url, 'no-offline', phone);
        await tap(page, 'Consent canvas/Concent/Panel/Button oke');
        await until(page, 'the consent panel to go', (v) => !shown(v, 'Button oke'));
        await tap(page, 'Canvas/Button play');
        await tap(page, 'Levels/Button_01');
        let level = await until(page, 'level 1', (v) => v.scene === 'LVL_01' && v.player && shown(v, 'Canvas/Joystick'));
        await sleep(2500);  // the level's intro holds the world still
        level = await view(page);
        const ground = level.player[1];
        const stick = shown(level, 'Canvas/Joystick');
        const jump = shown(level, 'Canvas/Jump');
        const fingers = new Fingers(page);
        await fingers.press(0, stick.x, stick.y);
        await fingers.move(0, stick.x + 40, stick.y);
        await fingers.move(0, stick.x + 90, stick.y);
        await sleep(500);
        const running = (await view(page)).player;
        await fingers.press(1, jump.x, jump.y);
        await sleep(60);
        await fingers.lift(1);
        let top = -Infinity;
        const start = Date.now();
        while (Date.now() - start < 1200) {
            top = Math.max(top, (await view(page)).player[1]);
            await sleep(40);
        }
        const after = (await view(page)).player;
        await fingers.lift(0);
        assert.ok(top > ground + 0.5, `the second finger jumped: ground ${ground}, highest ${top}`);
        assert.ok(after[0] > running[0] + 1, `the stick stayed held: from ${running} to ${after}`);
    } finally {
        await browser.close();
    }
});
