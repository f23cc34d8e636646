// SPDX-License-Identifier: MIT
// Runs a test built for the browser as CTest runs any test program:
//     node run.mjs TEST.js [ARGUMENT...]
// serves the test's folder on 127.0.0.1, opens it in headless Chromium through
// Qt's loader with the arguments and the environment given here, writes what
// the test prints to stdout and stderr, and ends with the test's exit status.
// A page that crashes, or a runtime that aborts, ends the run with status 1
// and what the test had printed until then.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const [script, ...testArguments] = process.argv.slice(2);
if (!script || !script.endsWith('.js')) {
    process.stderr.write('usage: node run.mjs TEST.js [ARGUMENT...]\n');
    process.exit(2);
}
const folder = path.dirname(path.resolve(script));
const name = path.basename(script, '.js');
const browserPath = process.env.PSYTEST_CHROMIUM || '/usr/bin/chromium';
// How long closing may take before the browser is killed.
const closeGraceMs = 10000;

// The browser has Qt's wasm platform only.
const environment = { ...process.env };
delete environment.QT_QPA_PLATFORM;
delete environment.PSYTEST_CHROMIUM;

const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.json': 'application/json',
    '.svg': 'image/svg+xml',
    '.png': 'image/png',
};

// The screen Qt gets is the size of the offscreen platform's, which the
// same tests have on the desktop.
const page = `<!doctype html>
<html><head><meta charset="utf-8"><title>${name}</title>
<style>html, body { margin: 0; } #screen { width: 800px; height: 600px; }</style>
</head><body><div id="screen"></div>
<script src="qtloader.js"></script>
<script src="${name}.js"></script>
<script>
qtLoad({
    arguments: ${JSON.stringify(testArguments)},
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    // Qt Test's own word that the tests are over, with their status: the
    // runtime itself stays, as Qt's timers keep it alive.
    notifyTestFinished: (code) => window.psytestExit({ code, crashed: false }),
    qt: {
        entryFunction: window[${JSON.stringify(name + '_entry')}],
        containerElements: [document.getElementById('screen')],
        environment: ${JSON.stringify(environment)},
        onExit: (exit) => window.psytestExit(exit),
    },
}).catch((error) => window.psytestExit({ crashed: true, text: String(error) }));
</script></body></html>
`;
const pageName = `/${name}.run.html`;

function serve(request, response) {
    const url = new URL(request.url, 'http://127.0.0.1');
    if (url.pathname === pageName) {
        response.writeHead(200, { 'Content-Type': types['.html'] });
        response.end(page);
        return;
    }
    if (url.pathname === '/favicon.ico') {
        response.writeHead(204).end();
        return;
    }
    const file = path.join(folder, path.normalize(decodeURIComponent(url.pathname)));
    if (!file.startsWith(folder + path.sep)) {
        response.writeHead(403).end();
        return;
    }
    fs.stat(file, (error, stat) => {
        if (error || !stat.isFile()) {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, {
            'Content-Type': types[path.extname(file)] || 'application/octet-stream',
            'Content-Length': stat.size,
        });
        fs.createReadStream(file).pipe(response);
    });
}

const server = http.createServer(serve);
let browser = null;

async function bounded(promise, ms) {
    let timer;
    const late = new Promise((resolve) => { timer = setTimeout(() => resolve(false), ms); });
    try {
        return await Promise.race([promise.then(() => true, () => true), late]);
    } finally {
        clearTimeout(timer);
    }
}

async function cleanUp() {
    if (browser) {
        const closing = browser;
        browser = null;
        if (!(await bounded(closing.close(), closeGraceMs)))
            closing.process()?.kill('SIGKILL');
    }
    server.closeAllConnections?.();
    await bounded(new Promise((resolve) => server.close(resolve)), closeGraceMs);
}

async function finish(status) {
    await cleanUp();
    await new Promise((resolve) => process.stdout.write('', resolve));
    await new Promise((resolve) => process.stderr.write('', resolve));
    process.exit(status);
}

for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP'])
    process.on(signal, () => finish(128 + (signal === 'SIGINT' ? 2 : signal === 'SIGTERM' ? 15 : 1)));

async function run() {
    await new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(0, '127.0.0.1', resolve);
    });
    const address = `http://127.0.0.1:${server.address().port}${pageName}`;
    browser = await puppeteer.launch({
        executablePath: browserPath,
        headless: true,
        // Through a pipe: the browser ends with this process, however it ends.
        pipe: true,
        args: ['--no-sandbox', '--disable-background-timer-throttling',
            '--disable-renderer-backgrounding', '--disable-backgrounding-occluded-windows'],
        defaultViewport: { width: 800, height: 600 },
    });
    const tab = await browser.newPage();
    let resolveEnded;
    const ended = new Promise((resolve) => { resolveEnded = resolve; });
    await tab.exposeFunction('psytestExit', (exit) => resolveEnded(exit));
    {
        const resolve = resolveEnded;
        tab.on('console', (message) => {
            const text = message.text();
            if (message.type() === 'log' || message.type() === 'info')
                process.stdout.write(text + '\n');
            else
                process.stderr.write(text + '\n');
        });
        tab.on('pageerror', (error) => resolve({ crashed: true, text: `uncaught: ${error.message}` }));
        tab.on('error', (error) => resolve({ crashed: true, text: `the page crashed: ${error.message}` }));
        browser.on('disconnected', () => resolve({ crashed: true, text: 'the browser went away' }));
    }
    await tab.goto(address);
    const exit = await ended;
    if (exit.crashed) {
        process.stderr.write(`${name}: ${exit.text || 'the runtime aborted'}\n`);
        return 1;
    }
    return Number.isInteger(exit.code) ? exit.code : 1;
}

run().then(finish, (error) => {
    process.stderr.write(`${name}: ${error.stack || error}\n`);
    finish(1);
});
