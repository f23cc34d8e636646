// SPDX-License-Identifier: MIT
// Loads the site in headless Chromium, cold and warm, and writes what each
// load cost as JSON:
//     node loads.mjs URL LOADS OUTPUT.json
// URL is the site's page as a server gives it. A cold load is a first visit
// (an empty HTTP cache, no service worker); a warm one comes after a first
// visit in the same profile, once the site's service worker (if it has one)
// is active: with it, and with it bypassed (the HTTP cache alone).
//
// The menu's first frame is seen by the page's own frame clock: from the
// first animation frame on, after each frame's callbacks (Qt draws a window
// in its own), the harness looks for a window canvas with pixels in it; the
// frame's time, from the navigation's start (performance.timeOrigin), is the
// figure. No change to the program and no timer: the pixels a user sees.
import fs from 'node:fs';
import { bounded, median, withBrowser } from './browsing.mjs';

const [url, loadsText, output] = process.argv.slice(2);
const loads = Number(loadsText);
if (!url || !Number.isInteger(loads) || loads < 1 || !output) {
    process.stderr.write('usage: node loads.mjs URL LOADS OUTPUT.json\n');
    process.exit(2);
}
// A ceiling only a broken page reaches: a load takes about a second.
const loadCeilingMs = 60000;

// Runs in the page before its own scripts. Qt puts its windows in the shadow
// root of the screen element, so the search goes through shadow roots.
function watchFirstFrame() {
    const canvases = (root, found) => {
        for (const element of root.querySelectorAll('*')) {
            if (element.tagName === 'CANVAS')
                found.push(element);
            if (element.shadowRoot)
                canvases(element.shadowRoot, found);
        }
        return found;
    };
    // An unpainted canvas is transparent; a window's background is not.
    const painted = (canvas) => {
        if (!canvas.width || !canvas.height)
            return false;
        const context = canvas.getContext('2d');
        if (!context)
            return false;
        const pixel = context.getImageData(canvas.width >> 1, canvas.height >> 1, 1, 1).data;
        return pixel[3] !== 0;
    };
    window.psytestFirstFrame = new Promise((resolve) => {
        const channel = new MessageChannel();
        let frame = 0;
        channel.port1.onmessage = () => {
            const canvas = canvases(document, []).find(painted);
            if (canvas) {
                resolve({ ms: frame, width: canvas.width, height: canvas.height });
                return;
            }
            requestAnimationFrame(tick);
        };
        // After this frame's callbacks have run, Qt's among them.
        const tick = (time) => {
            frame = time;
            channel.port2.postMessage(null);
        };
        requestAnimationFrame(tick);
    });
    // Whether, and when, the page registers a service worker.
    const container = navigator.serviceWorker;
    if (container) {
        const register = container.register.bind(container);
        container.register = (...parameters) => (window.psytestRegistering = register(...parameters));
    }
}

// Counts the bytes the page's requests take from the network (compressed, as
// sent, headers included) and tells when none is left open.
async function countBytes(page) {
    const session = await page.createCDPSession();
    await session.send('Network.enable');
    const open = new Set();
    const requests = new Map();
    let idle = null;
    const settle = () => {
        if (open.size === 0 && idle)
            idle();
    };
    session.on('Network.requestWillBeSent', (event) => {
        open.add(event.requestId);
        requests.set(event.requestId, { url: event.request.url, bytes: 0 });
    });
    session.on('Network.responseReceived', (event) => {
        const request = requests.get(event.requestId);
        if (request) {
            request.status = event.response.status;
            request.fromServiceWorker = event.response.fromServiceWorker;
            request.encoding = event.response.headers['content-encoding']
                || event.response.headers['Content-Encoding'] || '';
        }
    });
    session.on('Network.loadingFinished', (event) => {
        const request = requests.get(event.requestId);
        if (request)
            request.bytes = event.encodedDataLength;
        open.delete(event.requestId);
        settle();
    });
    session.on('Network.loadingFailed', (event) => {
        open.delete(event.requestId);
        settle();
    });
    return {
        session,
        requests,
        // Every request begun so far has ended.
        quiet: () => new Promise((resolve) => {
            idle = resolve;
            settle();
        }),
    };
}

// The site's service worker once it is active, and what it fetched itself
// (its own Resource Timing: the bytes each fetch took from the network); null
// for a site that registers none.
async function activeWorker(page, context) {
    const registered = await page.evaluate(() => new Promise((resolve) => {
        // The page registers it on its load event, if at all; this handler
        // comes after the page's own.
        const after = () => resolve(Boolean(window.psytestRegistering));
        if (document.readyState === 'complete')
            after();
        else
            window.addEventListener('load', after, { once: true });
    }));
    if (!registered)
        return null;
    await page.evaluate(async () => {
        await window.psytestRegistering;
        await navigator.serviceWorker.ready;
    });
    const target = await context.waitForTarget((t) => t.type() === 'service_worker');
    const worker = await target.worker();
    // Active means installed: its fetches for the cache are over.
    const fetched = await worker.evaluate(() => performance.getEntriesByType('resource')
        .map((entry) => ({ url: entry.name, bytes: entry.transferSize })));
    return { fetched };
}

async function load(context, { bypassWorker = false } = {}) {
    const page = await context.newPage();
    await page.setViewport({ width: 1280, height: 900 });
    await page.evaluateOnNewDocument(watchFirstFrame);
    const network = await countBytes(page);
    if (bypassWorker)
        await network.session.send('Network.setBypassServiceWorker', { bypass: true });
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    const frame = await bounded(page.evaluate(() => window.psytestFirstFrame), loadCeilingMs,
        'the menu\'s first frame');
    if (errors.length)
        throw new Error(`the page failed: ${errors.join('; ')}`);
    const navigation = await page.evaluate(() => {
        const entry = performance.getEntriesByType('navigation')[0];
        return { responseEnd: entry.responseEnd, domContentLoaded: entry.domContentLoadedEventEnd };
    });
    const wasm = await page.evaluate(() => {
        const entry = performance.getEntriesByType('resource').find((e) => /\.wasm$/.test(e.name));
        return entry ? { start: entry.startTime, end: entry.responseEnd } : null;
    });
    return { page, network, frame, navigation, wasm };
}

const summary = (result) => ({
    first_frame_ms: result.frame.ms,
    canvas: `${result.frame.width}x${result.frame.height}`,
    document_ms: result.navigation.responseEnd,
    dom_content_loaded_ms: result.navigation.domContentLoaded,
    wasm_start_ms: result.wasm?.start,
    wasm_end_ms: result.wasm?.end,
});

async function main() {
    const results = { url, cold: [], warm: [], warm_http: [] };
    // Cold: the first visit of a browser that is already running, each in a
    // context of its own (an empty cache, no service worker, no compiled code
    // kept). The browser's own start is no part of it.
    await withBrowser(async (browser) => {
        results.browser = await browser.version();
        for (let index = 0; index < loads; ++index) {
            const context = await browser.createBrowserContext();
            results.cold.push(summary(await load(context)));
            await context.close();
        }
    });

    // Warm: one profile on disk, as a user's is (an in-memory context's HTTP
    // cache keeps no file the size of the .wasm, and its worker would fetch
    // everything again). Its first visit is the one whose bytes are counted:
    // everything the page asks for until it is quiet, the worker's own
    // fetches apart.
    await withBrowser(async (browser) => {
        const context = browser.defaultBrowserContext();
        const first = await load(context);
        const worker = await bounded(activeWorker(first.page, context), loadCeilingMs,
            'the service worker');
        await bounded(first.network.quiet(), loadCeilingMs, 'the first visit\'s requests');
        results.first_visit = {
            first_frame_ms: first.frame.ms,
            requests: [...first.network.requests.values()].filter((r) => !r.url.startsWith('data:')),
            worker: worker ? worker.fetched : null,
        };
        results.warm_with = worker ? 'service worker' : 'HTTP cache';
        await first.page.close();
        for (const [series, bypassWorker] of [['warm', false], ['warm_http', true]]) {
            if (bypassWorker && !worker)
                break;
            for (let index = 0; index < loads; ++index) {
                const result = await load(context, { bypassWorker });
                const entry = summary(result);
                await bounded(result.network.quiet(), loadCeilingMs, 'a warm load\'s requests');
                const requests = [...result.network.requests.values()];
                entry.bytes = requests.reduce((sum, r) => sum + r.bytes, 0);
                entry.from_worker = requests.filter((r) => r.fromServiceWorker).length;
                results[series].push(entry);
                await result.page.close();
            }
        }
    });
    fs.writeFileSync(output, JSON.stringify(results, null, 1) + '\n');
    const bytes = results.first_visit.requests.reduce((sum, r) => sum + r.bytes, 0);
    process.stdout.write(`first_visit_bytes ${bytes}\n`);
    process.stdout.write(`cold_first_frame_ms ${median(results.cold.map((r) => r.first_frame_ms)).toFixed(1)}\n`);
    process.stdout.write(`warm_first_frame_ms ${median(results.warm.map((r) => r.first_frame_ms)).toFixed(1)}\n`);
}

main().catch((error) => {
    process.stderr.write(`loads: ${error.stack || error}\n`);
    process.exit(1);
});
