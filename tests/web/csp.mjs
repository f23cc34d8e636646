// SPDX-License-Identifier: MIT
// The site under the strict Content-Security-Policy that web/serve.py sends:
// scripts from the site's own files, WebAssembly compiled from them, nothing
// inline, no eval. The program runs with no violation reported; and a copy
// of the page with an inline script has it refused, which shows the policy
// is in force.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {
    check, control, expectOnly, labelTexts, model, newsAfter, newsCount, openTest, pass, recordConsole, run, serve,
    siteFolder, tests, waitFor, watchNews,
} from './lib.mjs';

const windows = model();
const STRICT = { 'script-src': ["'self'", "'wasm-unsafe-eval'"], 'object-src': ["'none'"], 'base-uri': ["'none'"] };

// The page, with every violation of the policy it meets kept from its start.
async function openWatched(browser, url, consoles) {
    const page = await browser.newPage();
    consoles.push(recordConsole(page));
    await page.evaluateOnNewDocument(() => {
        window.psytestViolations = [];
        document.addEventListener('securitypolicyviolation', (event) => {
            window.psytestViolations.push(`${event.violatedDirective} refused ${event.blockedURI || 'inline'} ${event.sample || ''}`);
        });
    });
    await page.goto(url, { waitUntil: 'load' });
    await expectOnly(page, 'form1');
    return page;
}

async function violations(page) {
    return page.evaluate(() => window.psytestViolations);
}

await run(async ({ browser, site, consoles }) => {
    const answer = await fetch(site.url);
    const header = answer.headers.get('content-security-policy') || '';
    const policy = new Map(header.split(';').map((part) => part.trim().split(/\s+/)).filter((words) => words[0])
        .map(([name, ...sources]) => [name, sources]));
    for (const [name, sources] of Object.entries(STRICT))
        check(JSON.stringify(policy.get(name)) === JSON.stringify(sources), `the policy's ${name} is '${policy.get(name)}' in '${header}'`);
    check(!/'unsafe-(eval|inline)'/.test(header), `the policy allows code made at run time: '${header}'`);
    pass(`the site is served under '${header}'`);

    const page = await openWatched(browser, site.url, consoles);
    await watchNews(page);
    const all = tests(windows);
    // A test with options, its analysis shown.
    const choice = all.find((test) => test.window.controls.filter((line) => line.kind === 'option').length >= 2
        && new Set(test.window.controls.filter((line) => line.kind === 'option').map((line) => line.container)).size === 1);
    await openTest(page, choice);
    let count = await newsCount(page);
    const option = choice.window.controls.find((line) => line.kind === 'option');
    await (await (await control(page, option.name)).$('input')).click();
    const said = await newsAfter(page, count, `the result in ${choice.window.name}`);
    check(Object.values(await labelTexts(page, choice.window)).includes(said), `${choice.window.name} does not show its result '${said}'`);
    await (await control(page, 'Command1')).click();
    await expectOnly(page, 'form1');
    // Test G's message box, and the sentence after it.
    const ordering = all.find((test) => test.window.controls.some((line) => line.kind === 'text'));
    await openTest(page, ordering);
    const box = ordering.window.controls.find((line) => line.kind === 'text');
    await (await control(page, box.name)).focus();
    await page.keyboard.type('123456');
    await page.waitForSelector('dialog.message[open]');
    count = await newsCount(page);
    await page.keyboard.press('Enter');
    await waitFor('the message box to go', async () => !(await page.$('dialog.message')));
    const sentence = await newsAfter(page, count, 'the sentence after the message box');
    check(Object.values(await labelTexts(page, ordering.window)).includes(sentence), `${ordering.window.name} does not show '${sentence}'`);
    const seen = await violations(page);
    check(seen.length === 0, `the policy was violated:\n  ${seen.join('\n  ')}`);
    pass(`the menu, ${choice.window.name} and ${ordering.window.name} with its message box ran with no violation`);

    // The same site with an inline script in its page: refused, and told.
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'psytest-csp-'));
    let other;
    try {
        fs.cpSync(siteFolder(), folder, { recursive: true });
        for (const twin of ['index.html.br', 'index.html.gz'])
            fs.rmSync(path.join(folder, twin), { force: true });
        const index = path.join(folder, 'index.html');
        const html = fs.readFileSync(index, 'utf8');
        check(html.includes('</head>'), 'the page has no </head>');
        fs.writeFileSync(index, html.replace('</head>', '<script>window.psytestInline = true;</script>\n</head>'));
        other = await serve(folder);
        const injected = await openWatched(browser, other.url, consoles);
        const refused = await waitFor('the inline script to be reported', async () => {
            const found = await violations(injected);
            return found.find((line) => line.startsWith('script-src'));
        });
        check(!(await injected.evaluate(() => window.psytestInline)), 'the inline script ran');
        pass(`an inline script is refused: ${refused.trim()}`);
    } finally {
        if (other)
            await other.stop();
        fs.rmSync(folder, { recursive: true, force: true });
    }
});
