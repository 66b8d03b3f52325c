// The committed replays play in the browser build, headless in its
// WebAssembly: each still finishes its level, and each ends in the same final
// state, digest and all, as the native build's.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {sharedSiteAndBrowser, open, finished, finalState} from './browser.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const replays = fs.readdirSync(path.join(repo, 'tests', 'replays')).filter((f) => f.endsWith('.replay')).sort();
// The native game as scripts/test builds it, unless BEARBLADE_NATIVE names another.
const native = process.env.BEARBLADE_NATIVE || path.join(repo, 'build', 'test', 'app', 'bearblade');

const shared = sharedSiteAndBrowser();

test('there is a native build to compare with', () => {
    assert.ok(fs.existsSync(native), `${native} is missing: run scripts/test first, or set BEARBLADE_NATIVE`);
});

for (const file of replays) {
    const level = path.basename(file, '.replay');
    test(`${level}'s replay finishes its level with the native build's final digest`, async () => {
        const page = await open(shared.browser, shared.site.url, `no-offline&replay=${level}`);
        try {
            const run = await finished(page);
            assert.equal(run.status, 0, `${level}: the replay no longer finishes the level in the browser\n${run.log.slice(0, 3000)}`);
            const want = finalState(execFileSync(native, ['--headless', '--replay', path.join(repo, 'tests', 'replays', file)],
                                                 {encoding: 'utf8', maxBuffer: 64 * 1024 * 1024}));
            assert.equal(finalState(run.log), want);
        } finally {
            await page.close();
        }
    });
}
