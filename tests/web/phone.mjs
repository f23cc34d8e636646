// SPDX-License-Identifier: MIT
// The program on a phone: Chromium's emulation of a 390x844 CSS pixel screen
// at device pixel ratio 3, with touch. The whole window must be in view and
// drawn at the device's resolution, a tap must choose, the digits of test G
// must go in as an on-screen keyboard puts them, and the site must be one a
// phone can add to its home screen and open again offline.
import childProcess from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import * as lib from './lib.mjs';

const PHONE = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
const MENU = '心理測驗';
const TEST_C = '你常把苦水倒往何處?';
const TEST_G = '選擇異性時的標準';
const CRITERIA_32154 = '你選擇異性的標準為:內涵 容貌 性 身材 緣份';
// The menu's designed client width, in the pixels its design counts.
const MENU_WIDTH = 426;
const FORM8_WIDTH = 386;
const shots = process.env.PSYTEST_SHOTS;

// The window's whole frame (title bar included) on the page.
async function frame(page, id) {
    return page.evaluate((id) => {
        for (const element of document.querySelectorAll('*')) {
            const found = element.shadowRoot && element.shadowRoot.getElementById(id);
            if (found) {
                const box = found.getBoundingClientRect();
                return {left: box.left, top: box.top, right: box.right, bottom: box.bottom};
            }
        }
        return document.getElementById(id) ? document.getElementById(id).getBoundingClientRect().toJSON() : null;
    }, id);
}

async function expectInView(page, shown, what) {
    const box = await frame(page, shown.id);
    if (!box) lib.fail(`${what}: no frame for window ${shown.id}`);
    const out = box.left < 0 || box.top < 0 || box.right > PHONE.width + 0.5 || box.bottom > PHONE.height + 0.5;
    if (out) lib.fail(`${what} reaches outside the ${PHONE.width}x${PHONE.height} screen: ${JSON.stringify(box)}`);
    // A canvas whose backing store has fewer pixels than the screen shows
    // it on is a bitmap blown up, blurred.
    const needed = shown.width * PHONE.deviceScaleFactor;
    if (shown.backingWidth < needed - 1)
        lib.fail(`${what} is drawn ${shown.backingWidth} pixels wide for ${needed.toFixed(1)} device pixels: blurred`);
    lib.pass(`${what} is in view (${Math.round(box.right - box.left)}x${Math.round(box.bottom - box.top)} ` +
        `CSS px) and drawn at ${(shown.backingWidth / shown.width).toFixed(2)} pixels per CSS pixel`);
}

// A point of the window's design, where the page shows it.
function at(shown, designWidth, x, y) {
    const scale = shown.width / designWidth;
    return {x: shown.x + x * scale, y: shown.y + y * scale};
}

async function tap(page, point) {
    await page.touchscreen.tap(point.x, point.y);
}

// The texts the window shows, as its accessibility tree has them.
async function shownTexts(cdp) {
    const {nodes} = await cdp.send('Accessibility.getFullAXTree');
    return nodes.filter((n) => n.role && n.role.value === 'StaticText' && n.name).map((n) => n.name.value);
}

async function pressEnableScreenReader(page) {
    await page.evaluate(() => {
        for (const element of document.querySelectorAll('*')) {
            const root = element.shadowRoot;
            if (!root) continue;
            for (const button of root.querySelectorAll('button'))
                if (button.textContent === 'Enable Screen Reader') button.click();
        }
    });
}

lib.run(async ({site, browser, consoles}) => {
    const {page, lines} = await lib.openProgram(browser, site, {viewport: PHONE});
    consoles.push(lines);
    const cdp = await page.createCDPSession();

    let menu = await lib.expectOnly(page, MENU);
    await expectInView(page, menu, 'the menu');
    if (shots) await page.screenshot({path: path.join(shots, 'menu.png')});

    // A tap on option C opens test C.
    await tap(page, at(menu, MENU_WIDTH, 60, 136));
    let form = await lib.expectOnly(page, TEST_C);
    await expectInView(page, form, 'test C');
    if (shots) await page.screenshot({path: path.join(shots, 'Form4.png')});
    lib.pass('a tap on option C opens test C');
    await tap(page, at(form, 401, 192, 276));
    menu = await lib.expectOnly(page, MENU);
    lib.pass('a tap on End test brings the menu back');

    // Test G: a tap on option G, a tap on the first box (a phone's keyboard
    // comes up only for a box tapped), then the digits as an on-screen
    // keyboard sends them, into the element that has the page's focus.
    await tap(page, at(menu, MENU_WIDTH, 60, 136 + 4 * 24));
    form = await lib.expectOnly(page, TEST_G);
    await expectInView(page, form, 'test G');
    await pressEnableScreenReader(page);
    await tap(page, at(form, FORM8_WIDTH, 176, 73));
    await lib.waitFor('a text input with the focus after the tap', () => page.evaluate(() => {
        const active = document.activeElement;
        return active && active.tagName === 'INPUT' && active.type === 'text';
    }));
    for (const digit of '32154') await cdp.send('Input.insertText', {text: digit});
    await lib.waitFor(`the sentence '${CRITERIA_32154}'`, async () =>
        (await shownTexts(cdp)).includes(CRITERIA_32154));
    if (shots) await page.screenshot({path: path.join(shots, 'Form8.png')});
    lib.pass('32154 typed as an on-screen keyboard types gives the Linux sentence');

    // The manifest a phone reads to add the page to its home screen.
    const manifest = await page.evaluate(async () => {
        const link = document.querySelector('link[rel="manifest"]');
        if (!link) return {error: 'the page names no manifest'};
        const response = await fetch(link.href);
        if (!response.ok) return {error: `${link.href}: ${response.status}`};
        const data = await response.json();
        const icons = [];
        for (const icon of data.icons || []) {
            const image = await fetch(new URL(icon.src, link.href));
            icons.push({src: icon.src, ok: image.ok, type: image.headers.get('Content-Type')});
        }
        return {type: response.headers.get('Content-Type'), name: data.name, icons};
    });
    if (manifest.error) lib.fail(manifest.error);
    const icon = manifest.icons.find((i) => i.ok && /^image\//.test(i.type || ''));
    if (!icon) lib.fail(`the manifest names no icon that is served as an image: ${JSON.stringify(manifest.icons)}`);
    lib.pass(`the manifest (${manifest.type}) names '${manifest.name}' and the icon ${icon.src}`);

    // Offline after a first visit: the service worker serves the site.
    await lib.waitFor('a service worker ready', () =>
        page.evaluate(() => 'serviceWorker' in navigator && navigator.serviceWorker.ready.then(() => true)), lib.LOAD_WAIT);
    if (!(await page.evaluate(() => Boolean(navigator.serviceWorker.controller)))) {
        await page.reload({waitUntil: 'load'});
        await lib.expectOnly(page, MENU);
    }
    await page.setOfflineMode(true);
    await page.reload({waitUntil: 'load', timeout: lib.LOAD_WAIT});
    await lib.expectOnly(page, MENU, 'the menu offline');
    lib.pass('offline, a reload shows the menu again');
    await page.setOfflineMode(false);
    await page.close();

    await expectNewBuildReplacesCache(browser, consoles);
});

// The caches the page's origin holds, and the text of site.css as the page
// gets it (through the service worker once one controls the page).
async function cacheState(page) {
    return page.evaluate(async () => ({
        names: (await caches.keys()).filter((name) => name.startsWith('psytest-')).sort(),
        css: await (await fetch('site.css')).text(),
        controlled: Boolean(navigator.serviceWorker.controller),
    }));
}

async function waitForWorker(page, lines) {
    await lib.waitFor('a service worker controlling the page', async () => {
        if (await page.evaluate(() => Boolean(navigator.serviceWorker.controller))) return true;
        await page.evaluate(() => navigator.serviceWorker.ready);
        await page.reload({waitUntil: 'load', timeout: lib.LOAD_WAIT});
        return false;
    }, lib.LOAD_WAIT).catch((error) => {
        lib.fail(`${error.message}; console: ${lines.slice(-5).join(' | ')}`);
    });
}

// A new build of the site on the same host: one file changed, the worker
// made again by the build's own step. The page must end up with the new
// build's cache only, and show the new file, offline too.
async function expectNewBuildReplacesCache(browser, consoles) {
    const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'psytest-site-'));
    let site;
    try {
        fs.cpSync(lib.siteFolder(), copy, {recursive: true});
        site = await lib.serve(copy);
        const {page, lines} = await lib.openProgram(browser, site, {viewport: PHONE});
        consoles.push(lines);
        await lib.expectOnly(page, MENU);
        await waitForWorker(page, lines);
        const before = await cacheState(page);
        if (before.names.length !== 1) lib.fail(`after a first visit the caches are ${JSON.stringify(before.names)}`);

        const mark = `/* build ${Date.now()} */\n`;
        fs.appendFileSync(path.join(copy, 'site.css'), mark);
        const worker = fs.readFileSync(path.join(copy, 'sw.js'), 'utf8');
        const files = JSON.parse(worker.match(/const FILES = (\[.*\]);/)[1]).filter((file) => file !== './');
        const made = childProcess.spawnSync(process.env.PSYTEST_CMAKE || 'cmake', [
            '-DMODE=worker', `-DIN=${path.join(process.env.PSYTEST_WEB_SOURCE, 'sw.js.in')}`,
            `-DOUT=${path.join(copy, 'sw.js')}`, `-DSITE=${copy}`, `-DFILES=${files.join('|')}`,
            '-P', path.join(process.env.PSYTEST_WEB_SOURCE, 'site.cmake')], {encoding: 'utf8'});
        if (made.status !== 0) lib.fail(`the worker was not made again: ${made.stderr}`);

        await page.reload({waitUntil: 'load', timeout: lib.LOAD_WAIT});
        // Asked of the caches alone: a fetch would be the old worker's to
        // answer, and the new one takes over once the old one has no work.
        const after = await lib.waitFor('the new build\'s cache alone', async () => {
            const names = await page.evaluate(async () =>
                (await caches.keys()).filter((name) => name.startsWith('psytest-')));
            return names.length === 1 && names[0] !== before.names[0] ? {names} : null;
        }, lib.LOAD_WAIT).catch(async (error) => {
            const workers = await page.evaluate(async () => {
                const registration = await navigator.serviceWorker.getRegistration();
                const state = (worker) => worker && worker.state;
                return registration && {installing: state(registration.installing),
                    waiting: state(registration.waiting), active: state(registration.active)};
            });
            lib.fail(`${error.message}; before ${before.names}, now ${JSON.stringify((await cacheState(page)).names)}, ` +
                `workers ${JSON.stringify(workers)}, requests ${JSON.stringify([...site.requests])}; ` +
                `console: ${lines.slice(-5).join(' | ')}`);
        });
        if (!(await cacheState(page)).css.endsWith(mark)) lib.fail('the new build\'s site.css is not served');
        await page.setOfflineMode(true);
        await page.reload({waitUntil: 'load', timeout: lib.LOAD_WAIT});
        await lib.expectOnly(page, MENU, 'the menu offline after the new build');
        const offline = await cacheState(page);
        if (!offline.css.endsWith(mark)) lib.fail('offline, the page gets the old build\'s site.css');
        lib.pass(`a new build's cache ${after.names[0]} replaces ${before.names[0]}, offline too`);
        await page.close();
    } finally {
        if (site) site.server.close();
        fs.rmSync(copy, {recursive: true, force: true});
    }
}
