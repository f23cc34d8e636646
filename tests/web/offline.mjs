// SPDX-License-Identifier: MIT
// The service worker: after the first visit the program loads with no
// server at all; and a new build of the site, served where the old one was,
// replaces the old build's cache and its files.
// Arguments: CMAKE WEB-SOURCE INPUTS... (site.cmake's, as web/ gives them).
import childProcess from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {
    check, control, expectOnly, fail, model, openTest, pass, recordConsole, run, serve, siteFolder, tests, waitFor,
} from './lib.mjs';

const [cmake, source, ...inputs] = process.argv.slice(2);
if (!cmake || !source || !fs.existsSync(path.join(source, 'site.cmake')))
    fail('usage: offline.mjs CMAKE WEB-SOURCE INPUTS...');
const windows = model();
const BUILD_WAIT = 120000;

function cacheName(site) {
    const found = fs.readFileSync(path.join(site, 'sw.js'), 'utf8').match(/const CACHE = "([^"]+)"/);
    return found ? found[1] : fail(`no cache name in ${site}/sw.js`);
}

function styleName(site) {
    const found = fs.readFileSync(path.join(site, 'index.html'), 'utf8').match(/href="(site\.[0-9a-f]+\.css)"/);
    return found ? found[1] : fail(`no style named in ${site}/index.html`);
}

async function cacheNames(page) {
    return page.evaluate(async () => (await caches.keys()).sort());
}

// The site put together again from the same inputs, its style with a line
// more: a new digest, a new name for the style, a new cache.
function rebuild(folder, mark) {
    const web = path.join(folder, 'web');
    fs.cpSync(source, web, { recursive: true });
    fs.appendFileSync(path.join(web, 'site.css'), `/* ${mark} */\n`);
    const site = path.join(folder, 'site');
    const made = childProcess.spawnSync(cmake, [`-DSITE=${site}`, `-DSOURCE=${web}`, ...inputs, '-P', path.join(web, 'site.cmake')],
        { encoding: 'utf8', timeout: BUILD_WAIT });
    if (made.status !== 0)
        fail(`site.cmake failed (${made.status}): ${made.stderr || made.error}`);
    return site;
}

async function expectTestOpens(page) {
    await expectOnly(page, 'form1');
    const test = tests(windows)[0];
    await openTest(page, test);
    await (await control(page, 'Command1')).click();
    await expectOnly(page, 'form1');
}

await run(async ({ browser, site, consoles }) => {
    const first = siteFolder();
    const oldCache = cacheName(first);
    const port = new URL(site.url).port;
    const page = await browser.newPage();
    consoles.push(recordConsole(page));
    await page.evaluateOnNewDocument(() => {
        window.psytestControllerChanged = false;
        navigator.serviceWorker.addEventListener('controllerchange', () => {
            window.psytestControllerChanged = true;
        });
    });
    await page.goto(site.url, { waitUntil: 'load' });
    await expectOnly(page, 'form1');
    await waitFor('the service worker to control the page', () => page.evaluate(() => navigator.serviceWorker.controller !== null));
    await waitFor(`the cache ${oldCache}`, async () => (await cacheNames(page)).includes(oldCache));
    check(JSON.stringify(await cacheNames(page)) === JSON.stringify([oldCache]), `caches after the first visit: ${await cacheNames(page)}`);
    pass(`the first visit keeps the site in ${oldCache}`);

    // No network, and no server either.
    await site.stop();
    await page.setOfflineMode(true);
    await page.reload({ waitUntil: 'load' });
    await expectTestOpens(page);
    pass('offline, with the server gone, the menu shows and a test opens');

    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'psytest-offline-'));
    let second;
    try {
        const mark = `a second build ${process.pid}`;
        const next = rebuild(folder, mark);
        const newCache = cacheName(next);
        const newStyle = styleName(next);
        check(newCache !== oldCache && newStyle !== styleName(first), 'the second build has the first one\'s names');
        second = await serve(next, port);
        check(new URL(second.url).port === port, `the second build is served on ${second.url}, not on port ${port}`);
        await page.setOfflineMode(false);
        // The old worker answers this load; the browser finds the new one beside it.
        await page.reload({ waitUntil: 'load' });
        await expectOnly(page, 'form1');
        await waitFor('the new worker to take the page over', () => page.evaluate(() => window.psytestControllerChanged));
        await waitFor(`the cache ${newCache} alone`, async () => JSON.stringify(await cacheNames(page)) === JSON.stringify([newCache]));
        pass(`the new build's cache ${newCache} replaced ${oldCache}`);

        await page.reload({ waitUntil: 'load' });
        const style = await page.evaluate(() => document.querySelector('link[rel=stylesheet][href^="site."]').getAttribute('href'));
        check(style === newStyle, `the page links ${style}, not the new build's ${newStyle}`);
        const text = await page.evaluate(async (name) => (await fetch(name)).text(), newStyle);
        check(text.includes(mark), `${newStyle} is not the new build's`);
        await expectTestOpens(page);
        pass(`the new build's page and its ${newStyle} are served, and a test opens`);
    } finally {
        if (second)
            await second.stop();
        fs.rmSync(folder, { recursive: true, force: true });
    }
});
