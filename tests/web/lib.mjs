// SPDX-License-Identifier: MIT
// Shared by the tests in the browser: the site served on a port of its own,
// Debian's chromium driven through the DevTools protocol, waits for events
// under a ceiling, and pictures of a window's client area.
import childProcess from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

// Only a real fault reaches these.
const WAIT = 20000;
const LOAD_WAIT = 60000;

const MIME = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.json': 'application/json',
    '.webmanifest': 'application/manifest+json',
    '.css': 'text/css; charset=utf-8',
    '.png': 'image/png',
    '.svg': 'image/svg+xml',
    '.ico': 'image/x-icon',
    '.ttf': 'font/ttf',
    '.otf': 'font/otf',
    '.woff2': 'font/woff2',
    '.txt': 'text/plain; charset=utf-8',
};

function fail(message) {
    const error = new Error(message);
    error.failure = true;
    throw error;
}

function pass(message) {
    console.log('ok: ' + message);
}

// The folder served as a static host serves it, on an ephemeral port.
// Every request is counted by path, so that a test can tell what was fetched.
function serve(root) {
    const requests = new Map();
    const server = http.createServer((request, response) => {
        const url = new URL(request.url, 'http://127.0.0.1');
        let name = decodeURIComponent(url.pathname);
        if (name.endsWith('/')) name += 'index.html';
        requests.set(name, (requests.get(name) || 0) + 1);
        const file = path.join(root, path.normalize(name));
        if (!file.startsWith(root + path.sep)) {
            response.writeHead(403).end();
            return;
        }
        fs.readFile(file, (error, data) => {
            if (error) {
                response.writeHead(404, {'Content-Type': 'text/plain'}).end('not found');
                return;
            }
            response.writeHead(200, {
                'Content-Type': MIME[path.extname(file)] || 'application/octet-stream',
                'Cache-Control': 'no-cache',
            });
            response.end(data);
        });
    });
    return new Promise((resolve, reject) => {
        server.on('error', reject);
        server.listen(0, '127.0.0.1', () => {
            const {port} = server.address();
            resolve({server, requests, url: `http://127.0.0.1:${port}/`});
        });
    });
}

function siteFolder() {
    const site = process.env.PSYTEST_SITE;
    if (!site || !fs.existsSync(path.join(site, 'psytest.wasm')))
        fail(`no site with psytest.wasm in '${site || ''}' (PSYTEST_SITE)`);
    return path.resolve(site);
}

async function launch(extraArguments = []) {
    return puppeteer.launch({
        executablePath: process.env.PSYTEST_CHROMIUM || '/usr/bin/chromium',
        headless: true,
        // Root in a chroot has no user namespace for chromium's sandbox.
        args: ['--no-sandbox', '--font-render-hinting=none', ...extraArguments],
        protocolTimeout: LOAD_WAIT,
    });
}

// Polls probe() until it returns something truthy, every 50 ms, up to the
// ceiling; a test never waits for a guessed time.
async function waitFor(what, probe, ceiling = WAIT) {
    const end = Date.now() + ceiling;
    let last;
    for (;;) {
        last = await probe();
        if (last) return last;
        if (Date.now() > end) fail(`timed out after ${ceiling / 1000} s waiting for ${what}`);
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
}

// The program's console, kept for a failure's report.
function recordConsole(page) {
    const lines = [];
    page.on('console', (message) => lines.push(message.text()));
    page.on('pageerror', (error) => lines.push('page error: ' + error.message));
    return lines;
}

// The windows Qt shows, front to back as the page stacks them: the title,
// and the client area (the window's canvas) in CSS pixels of the page. Qt
// puts its screen in a shadow root of the element it was given.
async function windows(page) {
    return page.evaluate(() => {
        const roots = [document];
        for (const element of document.querySelectorAll('*'))
            if (element.shadowRoot) roots.push(element.shadowRoot);
        const shown = [];
        for (const root of roots) {
            for (const element of root.querySelectorAll('.qt-window')) {
                const style = getComputedStyle(element);
                if (style.display === 'none' || style.visibility === 'hidden') continue;
                const canvas = element.querySelector('canvas.qt-window-content');
                if (!canvas) continue;
                const box = canvas.getBoundingClientRect();
                if (box.width === 0 || box.height === 0) continue;
                const title = element.querySelector('.window-name');
                shown.push({
                    id: element.id,
                    title: title ? title.textContent : '',
                    z: Number(style.zIndex) || 0,
                    x: box.left, y: box.top, width: box.width, height: box.height,
                    backingWidth: canvas.width, backingHeight: canvas.height,
                });
            }
        }
        return shown.sort((a, b) => b.z - a.z);
    });
}

// Waits until the window titled `title` is the only one shown, and returns it.
async function expectOnly(page, title, what = `the window '${title}' alone`) {
    let seen = [];
    try {
        return await waitFor(what, async () => {
            seen = await windows(page);
            return seen.length === 1 && seen[0].title === title ? seen[0] : null;
        });
    } catch (error) {
        fail(`${error.message}; shown: ${JSON.stringify(seen.map((w) => w.title))}`);
    }
}

// The page with the program, once its first window is drawn.
async function openProgram(browser, site, options = {}) {
    const page = await browser.newPage();
    if (options.viewport) await page.setViewport(options.viewport);
    const lines = recordConsole(page);
    await page.goto(site.url, {waitUntil: 'load', timeout: LOAD_WAIT});
    return {page, lines};
}

// A picture of the client area of window `shown`, as a PNG file.
async function picture(page, shown, file) {
    await page.screenshot({
        path: file,
        clip: {x: shown.x, y: shown.y, width: shown.width, height: shown.height},
    });
    return file;
}

// Pixels that differ between two pictures of one size (ImageMagick's
// compare, as tests/e2e compares them); -1 when their sizes differ.
// With `fuzz` (ImageMagick's, e.g. '0.5%'), only pixels that differ by more.
function differingPixels(a, b, diff = 'null:', fuzz = null) {
    const options = fuzz ? ['-fuzz', fuzz] : [];
    const result = childProcess.spawnSync('compare', [...options, '-metric', 'AE', a, b, diff], {encoding: 'utf8'});
    const text = (result.stderr || '').trim();
    if (/image widths or heights differ|size/i.test(text)) return -1;
    const count = Number(text.split(' ')[0]);
    if (!Number.isFinite(count)) fail(`could not compare ${a} with ${b}: ${text}`);
    return count;
}

function identify(file) {
    const result = childProcess.spawnSync('identify', ['-format', '%wx%h', file], {encoding: 'utf8'});
    return result.stdout.trim();
}

// Runs the test body with a browser and the site, reporting a failure with
// the program's console; the browser and the server always go.
async function run(body) {
    const context = {consoles: []};
    let status = 0;
    try {
        context.site = await serve(siteFolder());
        context.browser = await launch();
        await body(context);
    } catch (error) {
        status = 1;
        console.error('FAIL: ' + (error.failure ? error.message : error.stack));
        for (const lines of context.consoles) {
            if (lines.length) console.error("the page's console ends:\n  " + lines.slice(-30).join('\n  '));
        }
    } finally {
        if (context.browser) await context.browser.close().catch(() => {});
        if (context.site) context.site.server.close();
    }
    process.exit(status);
}

// The walks through the windows: the menu's title, and how much a window's
// look must change to count as a change of its text (more than a focus mark
// makes). Answers are written in dark orange; a few lines of them cover
// MIN_ANSWER_PIXELS.
const MENU = '心理測驗';
const MIN_CHANGED_PIXELS = 2000;
const ANSWER_COLOUR = '#C04000';
const MIN_ANSWER_PIXELS = 500;

// xdotool's key names, as e2e.sh writes them, in puppeteer's.
const KEYS = {Tab: 'Tab', space: 'Space', Return: 'Enter', Down: 'ArrowDown', Up: 'ArrowUp', End: 'End'};

async function keys(page, ...names) {
    for (const name of names) {
        const [modifier, key] = name.includes('+') ? name.split('+') : [null, name];
        const code = KEYS[key] || key;
        if (modifier === 'shift') await page.keyboard.down('Shift');
        await page.keyboard.press(code);
        if (modifier === 'shift') await page.keyboard.up('Shift');
    }
}

// A click at x, y of the window's client area, in its pixels.
async function click(page, shown, x, y) {
    await page.mouse.click(shown.x + x, shown.y + y);
}

function expectSize(shown, size, what) {
    const got = `${shown.width}x${shown.height}`;
    if (got !== size) fail(`${what} is ${got}, expected ${size}`);
}

// Pixels of the picture near the colour answers are written in.
function answerPixels(file) {
    const result = childProcess.spawnSync('convert', [
        file, '-alpha', 'off', '-fuzz', '25%', '-fill', 'black', '+opaque', ANSWER_COLOUR,
        '-fill', 'white', '-opaque', ANSWER_COLOUR, '-format', '%[fx:round(mean*w*h)]', 'info:',
    ], {encoding: 'utf8'});
    return Number(result.stdout.trim());
}

// Takes pictures of the window until two in a row are alike: it is drawn.
async function settled(page, title, file) {
    const scratch = file + '.settling.png';
    let shown = await expectOnly(page, title);
    await picture(page, shown, scratch);
    await waitFor(`'${title}' drawn`, async () => {
        shown = await expectOnly(page, title);
        await picture(page, shown, file);
        if (differingPixels(scratch, file) === 0) return true;
        fs.copyFileSync(file, scratch);
        return false;
    });
    fs.rmSync(scratch, {force: true});
    return shown;
}

// Waits until the window looks clearly different from `before`, by more
// than `least` pixels (and, with `need`, shows that many pixels of answering
// text); keeps the new look.
async function expectChanged(page, title, before, after, what, need = 0, least = MIN_CHANGED_PIXELS) {
    let changed = 0;
    let answered = 0;
    let gone = null;
    try {
        await waitFor(what, async () => {
            const shown = await windows(page);
            if (shown.length !== 1 || shown[0].title !== title) {
                gone = shown.map((w) => w.title);
                return true;
            }
            await picture(page, shown[0], after);
            changed = differingPixels(before, after);
            if (changed <= least) return false;
            if (need === 0) return true;
            answered = answerPixels(after);
            return answered >= need;
        });
    } catch (error) {
        fail(`${what}: the window barely changed (${changed} pixels) or shows no answer ` +
            `(${answered} pixels)`);
    }
    if (gone) fail(`${what}: '${title}' is no longer the only window; shown: ${JSON.stringify(gone)}`);
    // Once changed, the last frame of the change.
    return settled(page, title, after);
}

export {
    WAIT, LOAD_WAIT, fail, pass, serve, siteFolder, launch, waitFor, recordConsole, windows, expectOnly,
    openProgram, picture, differingPixels, identify, run, MENU, MIN_CHANGED_PIXELS, ANSWER_COLOUR,
    MIN_ANSWER_PIXELS, keys, click, expectSize, answerPixels, settled, expectChanged,
};
