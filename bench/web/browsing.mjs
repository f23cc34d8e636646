// SPDX-License-Identifier: MIT
// What the browser benchmarks share (against.mjs): a bounded wait,
// a browser on a fresh profile of its own and the median. Copied beside
// each, where its puppeteer-core is installed.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const browserPath = process.env.PSYTEST_CHROMIUM || '/usr/bin/chromium';
const closeGraceMs = 10000;

// promise, or an error naming `what` after ms.
export async function bounded(promise, ms, what) {
    let timer;
    const late = new Promise((_, reject) => {
        timer = setTimeout(() => reject(new Error(`${what}: nothing after ${ms / 1000} s`)), ms);
    });
    try {
        return await Promise.race([promise, late]);
    } finally {
        clearTimeout(timer);
    }
}

// Runs use(browser) with a headless browser on a fresh profile on disk, and
// closes it (killed if it does not close) and deletes the profile after.
export async function withBrowser(use) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'psytest-bench-profile-'));
    const browser = await puppeteer.launch({
        executablePath: browserPath,
        headless: true,
        pipe: true,
        userDataDir: profile,
        dumpio: Boolean(process.env.BENCH_DUMPIO),
        args: ['--no-sandbox', '--disable-background-timer-throttling',
            '--disable-renderer-backgrounding', '--disable-backgrounding-occluded-windows'],
    });
    try {
        return await use(browser);
    } finally {
        if (!(await bounded(browser.close().then(() => true), closeGraceMs, 'closing').catch(() => false)))
            browser.process()?.kill('SIGKILL');
        fs.rmSync(profile, { recursive: true, force: true });
    }
}

export function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = sorted.length >> 1;
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}
