// Pictures of the browser build on a phone (2400 x 1080 at 2.75) for
// docs/screenshots/web/: the menu and levels 1, 9 and 18.
//     node web/tools/screenshots.mjs      (scripts/web shots runs it)
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {launch, open, until, tap, sleep, phone} from '../tests/browser.mjs';
import {serve} from '../tests/serve.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const out = path.join(repo, 'docs', 'screenshots', 'web');
fs.mkdirSync(out, {recursive: true});
const site = await serve(0);
const browser = await launch();
try {
    for (const scene of ['MENU', 'LVL_01', 'LVL_09', 'LVL_18']) {
        const context = await browser.createBrowserContext();
        const page = await open(context, site.url, `no-offline&scene=${scene}`, phone);
        await until(page, scene, (v) => v.scene === scene && (v.ui || []).length > 0);
        if (scene === 'MENU') await tap(page, 'Consent canvas/Concent/Panel/Button oke');
        // Past a level's intro, and the consent panel gone.
        await sleep(scene === 'MENU' ? 1000 : 4000);
        await page.screenshot({path: path.join(out, `${scene.toLowerCase()}.png`)});
        console.log(`docs/screenshots/web/${scene.toLowerCase()}.png`);
        await context.close();
    }
} finally {
    await browser.close();
    await site.close();
}
