// SPDX-License-Identifier: MIT
// Shared by the tests in the browser: the site served by web/serve.py on a
// port of its own, Debian's chromium or firefox-esr driven by puppeteer-core,
// the windows as the build describes them (psytest-model's JSON), waits for
// events under a ceiling, and pictures into the build tree.
import childProcess from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import readline from 'node:readline';
import puppeteer from 'puppeteer-core';

// Only a real fault reaches these.
export const WAIT = 20000;
const LOAD_WAIT = 60000;
const STOP_WAIT = 5000;

export function fail(message) {
    const error = new Error(message);
    error.failure = true;
    throw error;
}

export function pass(message) {
    console.log('ok: ' + message);
}

export function check(condition, message) {
    if (!condition)
        fail(message);
}

// Every window of the program: name, caption, geometry in pixels, controls
// and every text each can show, as the build prints them.
export function model() {
    const file = process.env.PSYTEST_MODEL;
    if (!file || !fs.existsSync(file))
        fail(`no model of the windows at '${file || ''}' (PSYTEST_MODEL)`);
    const windows = JSON.parse(fs.readFileSync(file, 'utf8')).windows;
    const byName = new Map(windows.map((window) => [window.name, window]));
    return { windows, window: (name) => byName.get(name) || fail(`no window ${name} in the model`) };
}

export function siteFolder() {
    const site = process.env.PSYTEST_SITE;
    if (!site || !fs.existsSync(path.join(site, 'index.html')))
        fail(`no site with index.html in '${site || ''}' (PSYTEST_SITE)`);
    return path.resolve(site);
}

// The site as web/serve.py serves it, on a free port unless told: resolved
// once the server says where it listens.
export async function serve(site = siteFolder(), port = 0) {
    const script = process.env.PSYTEST_SERVE;
    if (!script)
        fail('PSYTEST_SERVE names web/serve.py');
    const server = childProcess.spawn('python3', [script, site, String(port)], { stdio: ['ignore', 'pipe', 'pipe'] });
    const errors = [];
    server.stderr.on('data', (data) => errors.push(String(data)));
    const lines = readline.createInterface({ input: server.stdout });
    const url = await new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error(`serve.py said nothing in ${WAIT / 1000} s: ${errors.join('')}`)), WAIT);
        lines.on('line', (line) => {
            const found = line.match(/https?:\/\/[^\s]+\//);
            if (found) {
                clearTimeout(timer);
                resolve(found[0]);
            }
        });
        server.on('exit', (code) => reject(new Error(`serve.py ended (${code}): ${errors.join('')}`)));
    });
    return {
        url,
        async stop() {
            if (server.exitCode !== null)
                return;
            const gone = new Promise((resolve) => server.once('exit', resolve));
            server.kill('SIGTERM');
            const timer = setTimeout(() => server.kill('SIGKILL'), STOP_WAIT);
            await gone;
            clearTimeout(timer);
        },
    };
}

// The menu's options, each with the test window it opens: the model lists
// the windows in the menu's order, after the menu itself.
export function tests(windows) {
    const menu = windows.window('form1');
    const options = menu.controls.filter((line) => line.kind === 'option').sort((a, b) => a.tabIndex - b.tabIndex);
    return options.map((option, index) => ({ option, window: windows.windows[index + 1] }));
}

// Opens a test from the menu by a click on its option.
export async function openTest(page, test) {
    await (await control(page, test.option.name)).click();
    return expectOnly(page, test.window.name);
}

// Where the window's client area and each control stand against the model,
// to the pixel: the client area in the page, a control in its container
// (a frame's children in the frame); each difference as a line.
export async function geometryErrors(page, window) {
    return page.evaluate((window) => {
        const errors = [];
        const root = document.getElementById(window.name);
        const client = root && root.querySelector(':scope > .client');
        if (!client)
            return [`no client area in ${window.name}`];
        const compare = (what, got, want) => {
            for (const side of ['left', 'top', 'width', 'height']) {
                if (Math.abs(got[side] - want[side]) > 0.01)
                    errors.push(`${window.name} ${what}: ${side} ${got[side]}, not ${want[side]}`);
            }
        };
        const area = client.getBoundingClientRect();
        compare('client area', {
            left: area.left + scrollX, top: area.top + scrollY, width: area.width, height: area.height,
        }, window);
        for (const line of window.controls) {
            const element = client.querySelector(`[data-name="${line.name}"]`);
            const container = line.container ? client.querySelector(`[data-name="${line.container}"]`) : client;
            if (!element || !container) {
                errors.push(`${window.name}: no element for ${line.name} or its container`);
                continue;
            }
            const box = element.getBoundingClientRect();
            const around = container.getBoundingClientRect();
            compare(line.name, {
                left: box.left - around.left, top: box.top - around.top, width: box.width, height: box.height,
            }, line);
        }
        return errors;
    }, window);
}

// The page's live region (#news): how many times it has been given words,
// and the latest. watchNews() starts counting on a page that has loaded.
export async function watchNews(page) {
    await page.evaluate(() => {
        const region = document.getElementById('news');
        window.psytestNews = { count: 0, text: '' };
        new MutationObserver(() => {
            if (region.textContent !== '') {
                ++window.psytestNews.count;
                window.psytestNews.text = region.textContent;
            }
        }).observe(region, { childList: true, characterData: true, subtree: true });
    });
}

export async function newsCount(page) {
    return page.evaluate(() => window.psytestNews.count);
}

// The words the live region is given after the count seen before an action.
export async function newsAfter(page, before, what = 'the live region to be given words') {
    return waitFor(what, () => page.evaluate((before) => window.psytestNews.count > before && window.psytestNews.text, before));
}

// The texts each label of the window shows, by design name.
export async function labelTexts(page, window) {
    const names = window.controls.filter((line) => line.kind === 'label').map((line) => line.name);
    const texts = {};
    for (const name of names)
        texts[name] = await shownText(page, name);
    return texts;
}

// Debian's browsers: chromium by default, firefox-esr where PSYTEST_BROWSER says so.
export function browserName() {
    return process.env.PSYTEST_BROWSER || 'chromium';
}

export async function launch(name = browserName(), extra = {}) {
    if (name === 'firefox') {
        return puppeteer.launch({
            browser: 'firefox',
            executablePath: process.env.PSYTEST_FIREFOX || '/usr/bin/firefox-esr',
            headless: true,
            protocolTimeout: LOAD_WAIT,
            ...extra,
        });
    }
    const { args = [], ...rest } = extra;
    return puppeteer.launch({
        executablePath: process.env.PSYTEST_CHROMIUM || '/usr/bin/chromium',
        headless: true,
        // Root in a container has no user namespace for chromium's sandbox.
        args: ['--no-sandbox', '--font-render-hinting=none', ...args],
        protocolTimeout: LOAD_WAIT,
        ...rest,
    });
}

// Polls probe() until it returns something truthy, every 25 ms, up to the
// ceiling; a test never waits for a guessed time.
export async function waitFor(what, probe, ceiling = WAIT) {
    const end = Date.now() + ceiling;
    let last;
    for (;;) {
        last = await probe();
        if (last)
            return last;
        if (Date.now() > end)
            fail(`timed out after ${ceiling / 1000} s waiting for ${what}`);
        await new Promise((resolve) => setTimeout(resolve, 25));
    }
}

// The page's console and errors, kept for a failure's report.
export function recordConsole(page) {
    const lines = [];
    page.on('console', (message) => lines.push(`${message.type()}: ${message.text()}`));
    page.on('pageerror', (error) => lines.push('page error: ' + error.message));
    return lines;
}

// The windows shown: name (the design's), caption, and the client area's
// rectangle in CSS pixels of the page.
export async function shownWindows(page) {
    return page.evaluate(() => [...document.querySelectorAll('section.window')]
        .filter((window) => !window.hidden && getComputedStyle(window).display !== 'none')
        .map((window) => {
            const client = window.querySelector('.client').getBoundingClientRect();
            return {
                name: window.id,
                caption: window.querySelector('.titlebar .caption').textContent,
                x: client.left, y: client.top, width: client.width, height: client.height,
            };
        }));
}

// Waits until the window of that name is the only one shown, and returns it.
export async function expectOnly(page, name) {
    let seen = [];
    try {
        return await waitFor(`the window ${name} alone`, async () => {
            seen = await shownWindows(page);
            return seen.length === 1 && seen[0].name === name ? seen[0] : null;
        });
    } catch (error) {
        fail(`${error.message}; shown: ${JSON.stringify(seen.map((window) => window.name))}`);
    }
}

// A control of the shown window by its design name: its element's handle.
export async function control(page, name) {
    const handle = await page.$(`section.window:not([hidden]) [data-name="${name}"]`);
    return handle || fail(`no control ${name} in the window shown`);
}

// What a control shows: a label's, an option's or a frame's caption, a
// button's text, a text box's value.
export async function shownText(page, name) {
    return page.evaluate((name) => {
        const element = document.querySelector(`section.window:not([hidden]) [data-name="${name}"]`);
        if (!element)
            return null;
        if (element.matches('input, select'))
            return element.value;
        const caption = element.querySelector(':scope > .caption');
        return (caption || element).textContent;
    }, name);
}

// The design name of the control that has the focus, or null.
export async function focused(page) {
    return page.evaluate(() => {
        const active = document.activeElement;
        const control = active && active.closest('[data-name]');
        return control ? control.dataset.name : null;
    });
}

// The picture of the page, in the build tree's screenshots.
export async function picture(page, name) {
    const folder = process.env.PSYTEST_PICTURES;
    if (!folder)
        return null;
    fs.mkdirSync(folder, { recursive: true });
    const file = path.join(folder, `${name}.png`);
    await page.screenshot({ path: file });
    return file;
}

// The page with the program, once its first window shows.
export async function openProgram(browser, site, options = {}) {
    const page = await browser.newPage();
    if (options.viewport)
        await page.setViewport(options.viewport);
    const lines = recordConsole(page);
    await page.goto(options.url || site.url, { waitUntil: 'load', timeout: LOAD_WAIT });
    await expectOnly(page, options.first || 'form1');
    return { page, lines };
}

// Runs the test body with a browser and the site, reporting a failure with
// the page's console; the browser and the server always go.
export async function run(body, options = {}) {
    const context = { consoles: [] };
    let status = 0;
    try {
        context.site = await serve();
        context.browser = await launch(options.browser);
        await body(context);
    } catch (error) {
        status = 1;
        console.error('FAIL: ' + (error.failure ? error.message : error.stack));
        for (const lines of context.consoles) {
            if (lines.length)
                console.error("the page's console ends:\n  " + lines.slice(-30).join('\n  '));
        }
    } finally {
        if (context.browser)
            await Promise.race([context.browser.close(), new Promise((resolve) => setTimeout(resolve, STOP_WAIT))]).catch(() => {});
        if (context.site)
            await context.site.stop();
    }
    process.exit(status);
}
