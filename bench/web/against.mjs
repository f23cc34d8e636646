// SPDX-License-Identifier: MIT
// The site against the anchor page, in one run of headless Chromium:
//     node against.mjs LOADS OUTPUT.json NAME=KIND=URL...
// e.g. site=dom=http://127.0.0.1:8081/ anchor=anchor=http://127.0.0.1:8082/
// (KIND names the page's probes, bench/web/probes.mjs). For each page, taking
// turns load by load so that a machine's changing load falls on both:
//   cold, 10 Mbit/s: LOADS first visits, each in a fresh browser context
//       (an empty cache, no service worker, no compiled code kept), the
//       network held to 10 Mbit/s down, 2.5 up and 40 ms (CDP
//       Network.emulateNetworkConditions); the menu drawn, the bytes that had
//       arrived by then, then a click on option D and the test opened;
//   cold, localhost: the same at the loopback's own speed;
//   a whole first visit: in a fresh profile on disk, every byte the page's
//       requests and its service worker's took until both are quiet and the
//       worker is active (its precache included), headers included (CDP
//       encodedDataLength on the page's and on the worker's targets);
//   warm: LOADS visits more in that profile, each a new page.
// The figures are medians; every load's own figures are in OUTPUT.json.
import fs from 'node:fs';
import { bounded, median, withBrowser } from './browsing.mjs';
import { KINDS, installProbes } from './probes.mjs';

const [loadsText, output, ...pageArguments] = process.argv.slice(2);
const loads = Number(loadsText);
const pages = pageArguments.map((argument) => {
    const [name, kind, ...url] = argument.split('=');
    return { name, kind, url: url.join('=') };
});
if (!Number.isInteger(loads) || loads < 1 || !output || pages.length === 0
    || pages.some((p) => !p.name || !KINDS.includes(p.kind) || !/^https?:\/\//.test(p.url))) {
    process.stderr.write(`usage: node against.mjs LOADS OUTPUT.json NAME=KIND=URL... (KIND: ${KINDS.join(', ')})\n`);
    process.exit(2);
}
// Ceilings only a broken page reaches: at 10 Mbit/s a page of 4 MB would
// take about 4 s.
const loadCeilingMs = 120000;
const SLOW = { offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 2.5e6 / 8 };
const VIEWPORT = { width: 1280, height: 900 };

// The requests of one target (a page or a service worker): what each took
// from the network as it finished (CDP encodedDataLength: compressed, as
// sent, headers included) and when, on the browser's monotonic clock.
async function recordNetwork(session) {
    const open = new Set();
    const requests = new Map();
    let idle = null;
    let clock = null;
    // A data: URL (the anchor's fonts, inlined in its CSS) moves nothing.
    const real = () => [...requests.values()].filter((request) => !request.url.startsWith('data:'));
    const settle = () => {
        if (open.size === 0 && idle)
            idle();
    };
    session.on('Network.requestWillBeSent', (event) => {
        // The first request's pair of clocks maps the page's time onto CDP's.
        clock ??= { monotonic: event.timestamp, wall: event.wallTime };
        if (!requests.has(event.requestId))
            open.add(event.requestId);
        requests.set(event.requestId, { url: event.request.url, bytes: 0, status: 0 });
    });
    session.on('Network.responseReceived', (event) => {
        const request = requests.get(event.requestId);
        if (request) {
            request.status = event.response.status;
            request.fromServiceWorker = Boolean(event.response.fromServiceWorker);
        }
    });
    session.on('Network.loadingFinished', (event) => {
        const request = requests.get(event.requestId);
        if (request) {
            request.bytes = event.encodedDataLength;
            request.finished = event.timestamp;
        }
        open.delete(event.requestId);
        settle();
    });
    session.on('Network.loadingFailed', (event) => {
        const request = requests.get(event.requestId);
        if (request)
            request.failed = event.errorText;
        open.delete(event.requestId);
        settle();
    });
    await session.send('Network.enable');
    return {
        requests,
        clock: () => clock,
        quiet: () => new Promise((resolve) => {
            idle = resolve;
            settle();
        }),
        // Bytes of the requests that had finished by wall time `wallMs`.
        bytesBy: (wallMs) => {
            if (!clock)
                return 0;
            const by = wallMs / 1000 - clock.wall + clock.monotonic;
            let sum = 0;
            for (const request of real())
                if (request.finished !== undefined && request.finished <= by)
                    sum += request.bytes;
            return sum;
        },
        total: () => real().reduce((sum, request) => sum + request.bytes, 0),
        real,
    };
}

// One visit: the menu drawn, then a click on option D and the test opened.
async function visit(context, target, { slow = false } = {}) {
    const page = await context.newPage();
    try {
        await page.setViewport(VIEWPORT);
        await page.evaluateOnNewDocument(installProbes, target.kind);
        const session = await page.createCDPSession();
        const network = await recordNetwork(session);
        if (slow)
            await session.send('Network.emulateNetworkConditions', SLOW);
        const errors = [];
        page.on('pageerror', (error) => errors.push(error.message));
        await page.goto(target.url, { waitUntil: 'domcontentloaded', timeout: loadCeilingMs });
        const menu = await bounded(page.evaluate(() => window.psytestBench.menu), loadCeilingMs, 'the menu');
        const origin = await page.evaluate(() => performance.timeOrigin);
        const menuBytes = network.bytesBy(origin + menu.ms);
        if (errors.length)
            throw new Error(`${target.name}: the page failed: ${errors.join('; ')}`);
        const point = await page.evaluate(() => window.psytestBench.option());
        await page.evaluate(() => window.psytestBench.arm());
        await page.mouse.click(point.x, point.y);
        const test = await bounded(page.evaluate(() => window.psytestBench.opened), loadCeilingMs,
            'the test after the click');
        return { page, network, session, result: { menu_ms: menu.ms, menu_bytes: menuBytes, test_ms: test.ms } };
    } catch (error) {
        await page.close().catch(() => {});
        throw error;
    }
}

// The service worker of `origin` as it starts, with its requests recorded
// from its first on: the browser holds a new target until it is attached.
function watchWorkers(browser, origin) {
    const workers = [];
    const attached = [];
    browser.on('targetcreated', (target) => {
        if (target.type() !== 'service_worker' || !target.url().startsWith(origin))
            return;
        attached.push(target.createCDPSession().then(async (session) => {
            const network = await recordNetwork(session);
            workers.push({ target, network });
        }));
    });
    return { workers, settled: () => Promise.all(attached) };
}

// The worker's own account of its fetches (Resource Timing), as a check on
// what CDP saw of them.
async function workerTimings(target) {
    const worker = await target.worker();
    return worker.evaluate(() => performance.getEntriesByType('resource')
        .map((entry) => ({ url: entry.name, bytes: entry.transferSize })));
}

// A whole first visit in a fresh profile, then the warm visits in it.
async function firstAndWarm(target) {
    return withBrowser(async (browser) => {
        const origin = new URL(target.url).origin;
        const watch = watchWorkers(browser, origin);
        const context = browser.defaultBrowserContext();
        const first = await visit(context, target);
        // The page registers its worker, if it has one, on its load event.
        const registered = await bounded(first.page.evaluate(() => new Promise((resolve) => {
            const after = async () => {
                const registration = await navigator.serviceWorker?.getRegistration();
                if (!registration) {
                    resolve(false);
                    return;
                }
                await navigator.serviceWorker.ready;
                resolve(true);
            };
            if (document.readyState === 'complete')
                setTimeout(after);
            else
                window.addEventListener('load', () => setTimeout(after), { once: true });
        })), loadCeilingMs, 'the service worker');
        await bounded(first.network.quiet(), loadCeilingMs, 'the first visit\'s requests');
        await watch.settled();
        let workerBytes = 0;
        let workerRequests = [];
        let workerCheck = null;
        if (registered) {
            for (const { target: workerTarget, network } of watch.workers) {
                await bounded(network.quiet(), loadCeilingMs, 'the service worker\'s requests');
                workerBytes += network.total();
                workerRequests.push(...network.real());
                workerCheck = await workerTimings(workerTarget);
            }
            if (!watch.workers.length)
                throw new Error(`${target.name}: a service worker is registered, but none was seen`);
        }
        const pageRequests = first.network.real();
        const firstVisit = {
            page_bytes: first.network.total(),
            worker_bytes: workerBytes,
            bytes: first.network.total() + workerBytes,
            page_requests: pageRequests,
            worker_requests: workerRequests,
            // What the worker's own Resource Timing saw: as many fetches, and
            // bytes within the headers of those it took from the network.
            worker_check: workerCheck,
            menu_ms: first.result.menu_ms,
        };
        await first.page.close();
        const warm = [];
        for (let index = 0; index < loads; ++index) {
            const again = await visit(context, target);
            await bounded(again.network.quiet(), loadCeilingMs, 'a warm visit\'s requests');
            warm.push({ ...again.result, bytes: again.network.total() });
            await again.page.close();
        }
        return { browser: await browser.version(), first_visit: firstVisit, warm };
    });
}


async function main() {
    const results = { loads, network: SLOW, viewport: VIEWPORT, pages: {} };
    for (const target of pages)
        results.pages[target.name] = { kind: target.kind, url: target.url, cold_slow: [], cold_local: [] };
    // Cold: one running browser, a fresh context for each visit; the pages
    // take turns.
    await withBrowser(async (browser) => {
        results.browser = await browser.version();
        for (let index = 0; index < loads; ++index) {
            for (const [series, slow] of [['cold_slow', true], ['cold_local', false]]) {
                for (const target of pages) {
                    const context = await browser.createBrowserContext();
                    const { result } = await visit(context, target, { slow }).catch(async (error) => {
                        await context.close().catch(() => {});
                        throw error;
                    });
                    results.pages[target.name][series].push(result);
                    await context.close();
                }
            }
        }
    });
    for (const target of pages)
        Object.assign(results.pages[target.name], await firstAndWarm(target));

    for (const [name, figures] of Object.entries(results.pages)) {
        figures.medians = {};
        for (const series of ['cold_slow', 'cold_local', 'warm']) {
            for (const figure of ['menu_ms', 'test_ms', 'menu_bytes'])
                figures.medians[`${series}_${figure}`] = median(figures[series].map((r) => r[figure]));
        }
        figures.medians.first_visit_bytes = figures.first_visit.bytes;
        const m = figures.medians;
        process.stdout.write(`${name}: menu ${m.cold_slow_menu_ms.toFixed(0)} ms at 10 Mbit/s, `
            + `${m.cold_local_menu_ms.toFixed(0)} ms on localhost, ${m.warm_menu_ms.toFixed(0)} ms warm; `
            + `test after the click ${m.cold_slow_test_ms.toFixed(0)} / ${m.cold_local_test_ms.toFixed(0)} / `
            + `${m.warm_test_ms.toFixed(0)} ms; ${m.cold_local_menu_bytes} bytes to the menu, `
            + `${m.first_visit_bytes} in a first visit\n`);
    }
    fs.writeFileSync(output, JSON.stringify(results, null, 1) + '\n');
}

main().catch((error) => {
    process.stderr.write(`against: ${error.stack || error}\n`);
    process.exit(1);
});
