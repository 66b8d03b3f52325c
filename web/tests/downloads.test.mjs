// The promotion picture on the menu, downloaded through the browser's fetch
// from a site on the same loopback server: a good picture is shown, and every
// fault of the native download tests falls back to the logo.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {sharedSiteAndBrowser, open, until, shown, sleep} from './browser.mjs';

const shared = sharedSiteAndBrowser();

const promotion = 'Services canvas/Promotion';
const logo = 'Services canvas/Bear logo';

async function menuWithSite(fault) {
    // A fresh profile's worth of saves each time: the pages share one browser.
    const context = await shared.browser.createBrowserContext();
    const page = await open(context, shared.site.url, `no-offline&input=promotion&site=${shared.site.url}fault/${fault}`);
    page.context = context;
    return page;
}

test('a picture that downloads and decodes is shown', async () => {
    const page = await menuWithSite('ok');
    try {
        await until(page, 'the picture to be fetched', () => shared.site.asked.includes('/fault/ok/images/ads_internal.jpg'));
        await sleep(1500);
        const v = await until(page, 'the promotion', (v) => shown(v, promotion) && !shown(v, logo), 1000);
        assert.ok(shown(v, promotion + '/Picture'));
    } finally {
        await page.context.close();
    }
});

for (const fault of ['missing', '500', 'text', 'giant', 'to-file', 'to-ftp', 'loop', 'endless', 'too-long', 'silent']) {
    test(`a download that fails (${fault}) falls back to the logo`, async () => {
        const page = await menuWithSite(fault);
        try {
            await until(page, 'the promotion to be asked for', () => page.lines.some((l) => l.includes('COUNTER')));
            await until(page, 'the logo in place of the promotion', (v) => shown(v, logo) && !shown(v, promotion), 30000);
        } finally {
            await page.context.close();
        }
    });
}
