// SPDX-License-Identifier: MIT
// On a phone (WIDTH HEIGHT RATIO: a touch screen of that many CSS pixels
// and device pixels to one), upright and turned: each window fills the
// width with its controls one under another, never scrolls sideways, shows
// no text under 16 CSS px and no tap target under 44x44, re-lays as the
// phone turns, and every control is reached by a finger: each option, item,
// box and button tapped and its result seen. On a wide screen the design's
// geometry holds.
import {
    check, control, expectOnly, fail, geometryErrors, labelTexts, model, newsAfter, newsCount, openProgram, pass, run,
    tests, waitFor, watchNews,
} from './lib.mjs';

const [width, height, ratio] = process.argv.slice(2).map(Number);
if (!(width > 0 && height > 0 && ratio > 0))
    fail('usage: phone.mjs WIDTH HEIGHT RATIO');
const windows = model();
const menu = windows.window('form1');
const SMALLEST_TEXT = 16;
const SMALLEST_TARGET = 44;

function screen(upright) {
    return {
        width: upright ? width : height, height: upright ? height : width, deviceScaleFactor: ratio,
        isMobile: true, hasTouch: true, isLandscape: !upright,
    };
}

function named(upright) {
    return `${upright ? width : height}x${upright ? height : width}`;
}

// What is wrong with the shown window on this screen, as lines: sideways
// scrolling, small text, small tap targets, a target a finger cannot reach.
async function faults(page, name) {
    return page.evaluate((name, smallestText, smallestTarget) => {
        const found = [];
        const root = document.getElementById(name);
        if (!root.classList.contains('flow'))
            found.push(`${name} keeps the desktop's layout`);
        const scroller = document.scrollingElement;
        if (scroller.scrollWidth > scroller.clientWidth)
            found.push(`the page scrolls sideways: ${scroller.scrollWidth} > ${scroller.clientWidth}`);
        const message = document.querySelector('dialog.message[open]');
        // The window, the page's own footer under it, the message box over it.
        const places = [root, document.querySelector('footer'), message].filter(Boolean);
        const describe = (element) => element.dataset.name || element.closest('[data-name]')?.dataset.name
            || element.className || element.tagName.toLowerCase();
        for (const place of places) {
            const walker = document.createTreeWalker(place, NodeFilter.SHOW_TEXT);
            for (let node = walker.nextNode(); node; node = walker.nextNode()) {
                const parent = node.parentElement;
                if (!node.textContent.trim() || parent.closest('.introduction') || !parent.checkVisibility())
                    continue;
                const range = document.createRange();
                range.selectNodeContents(node);
                if (![...range.getClientRects()].some((rect) => rect.width > 0 && rect.height > 0))
                    continue;
                const size = parseFloat(getComputedStyle(parent).fontSize);
                if (size < smallestText)
                    found.push(`text '${node.textContent.trim().slice(0, 12)}' of ${describe(parent)} is ${size}px`);
            }
            // Under a modal message box, only the box's own are for a finger.
            if (message && place !== message)
                continue;
            const targets = place.querySelectorAll('button, a[href], label.option, input.textbox, select.list option');
            for (const target of targets) {
                if (!target.checkVisibility())
                    continue;
                const rect = target.getBoundingClientRect();
                if (rect.width < smallestTarget || rect.height < smallestTarget)
                    found.push(`the tap target ${describe(target)} is ${rect.width.toFixed(1)}x${rect.height.toFixed(1)}`);
                // Brought into view, a finger on its middle lands on it.
                target.scrollIntoView({ block: 'center', inline: 'center' });
                const middle = target.getBoundingClientRect();
                const hit = document.elementFromPoint(middle.left + middle.width / 2, middle.top + middle.height / 2);
                const reached = hit && (target.contains(hit) || hit.contains(target) && target.matches('option'));
                if (!reached)
                    found.push(`a finger on ${describe(target)} lands on ${hit ? describe(hit) : 'nothing'}`);
            }
        }
        return found;
    }, name, SMALLEST_TEXT, SMALLEST_TARGET);
}

async function expectFits(page, name, upright) {
    const found = await faults(page, name);
    if (found.length)
        fail(`${name} at ${named(upright)}:\n  ${found.join('\n  ')}`);
}

// As the phone turns and turns back, the window is laid out again each time.
async function expectTurns(page, name, upright) {
    await expectFits(page, name, upright);
    await page.setViewport(screen(!upright));
    await waitFor(`${name} laid out at ${named(!upright)}`, () => page.evaluate((wide) => document.documentElement.clientWidth === wide, screen(!upright).width));
    await expectFits(page, name, !upright);
    await page.setViewport(screen(upright));
    await waitFor(`${name} laid out at ${named(upright)}`, () => page.evaluate((wide) => document.documentElement.clientWidth === wide, screen(upright).width));
    await expectFits(page, name, upright);
}

async function tap(page, handle) {
    await handle.tap();
}

// The news after a tap, which reads what the tap changed in the window.
async function expectResult(page, window, before, count, what) {
    const said = await newsAfter(page, count, what);
    const after = await labelTexts(page, window);
    for (const [name, text] of Object.entries(after)) {
        if (text && text !== before[name])
            check(said.includes(text.trim()), `after ${what.replace(/^the \w+ of /, '')}, the news '${said}' leaves out ${name}'s '${text}'`);
    }
}

// The radio of an option is checked, by design name.
async function checked(page, name) {
    return page.evaluate((name) => document.querySelector(`section.window:not([hidden]) [data-name="${name}"] input`).checked, name);
}

async function enabled(page, name) {
    return page.evaluate((name) => {
        const element = document.querySelector(`section.window:not([hidden]) [data-name="${name}"]`);
        const input = element.matches('button, input, select') ? element : element.querySelector('input');
        return !input.disabled;
    }, name);
}

// Every control of a test by touch: each option and list item tapped, with
// a result once every question of the window has an answer; digits typed
// into each box (and one too many, to tap the message box away); each
// button but End test tapped, with its news.
async function tapEverything(page, window) {
    const options = window.controls.filter((line) => line.kind === 'option');
    let results = 0;
    for (const option of options) {
        if (!(await enabled(page, option.name)))
            continue;
        const others = options.filter((line) => line.container !== option.container);
        // A result comes once every other question has its answer.
        let answered = true;
        const groups = new Set(others.map((line) => line.container));
        for (const group of groups) {
            let any = false;
            for (const line of others.filter((other) => other.container === group))
                any = any || await checked(page, line.name);
            answered = answered && any;
        }
        const before = await labelTexts(page, window);
        const count = await newsCount(page);
        await tap(page, await control(page, option.name));
        if (answered) {
            await expectResult(page, window, before, count, `the result of a tap on ${window.name}'s ${option.name}`);
            ++results;
        } else {
            await waitFor(`${window.name}'s ${option.name} checked by a tap`, () => checked(page, option.name));
        }
    }
    for (const list of window.controls.filter((line) => line.kind === 'list')) {
        const items = await (await control(page, list.name)).$$('option');
        for (const item of items) {
            const before = await labelTexts(page, window);
            const count = await newsCount(page);
            await tap(page, item);
            await expectResult(page, window, before, count, `the result of a tap on an item of ${window.name}'s ${list.name}`);
            ++results;
        }
    }
    for (const box of window.controls.filter((line) => line.kind === 'text')) {
        const input = await control(page, box.name);
        await tap(page, input);
        await waitFor(`${box.name} focused by a tap`, () => input.evaluate((element) => element === document.activeElement));
        let count = await newsCount(page);
        await page.keyboard.type('12');
        await newsAfter(page, count, `the sentence of ${window.name}'s ${box.name}`);
        await page.keyboard.type('3456');
        await page.waitForSelector('dialog.message[open]');
        await expectFits(page, window.name, true);
        count = await newsCount(page);
        await tap(page, await page.$('dialog.message button'));
        await waitFor('the message box to go', async () => !(await page.$('dialog.message')));
        await newsAfter(page, count, `the sentence of ${window.name}'s ${box.name} after its message box`);
        results += 2;
    }
    for (const button of window.controls.filter((line) => line.kind === 'button' && line.name !== 'Command1')) {
        if (!(await enabled(page, button.name)))
            continue;
        const before = await labelTexts(page, window);
        const count = await newsCount(page);
        await tap(page, await control(page, button.name));
        await expectResult(page, window, before, count, `the news of a tap on ${window.name}'s ${button.name}`);
        ++results;
    }
    check(results > 0, `no tap in ${window.name} gave a result`);
    return results;
}

async function walk(browser, site, consoles, upright) {
    const { page, lines } = await openProgram(browser, site, { viewport: screen(upright) });
    consoles.push(lines);
    await watchNews(page);
    await expectTurns(page, menu.name, upright);
    for (const test of tests(windows)) {
        await tap(page, await control(page, test.option.name));
        await expectOnly(page, test.window.name);
        await expectTurns(page, test.window.name, upright);
        const results = await tapEverything(page, test.window);
        await expectFits(page, test.window.name, upright);
        await tap(page, await control(page, 'Command1'));
        await expectOnly(page, menu.name);
        pass(`${test.window.name} at ${named(upright)} and turned: fits, ${results} results by taps`);
    }
    await expectFits(page, menu.name, upright);
    await page.close();
}

await run(async ({ browser, site, consoles }) => {
    await walk(browser, site, consoles, true);
    await walk(browser, site, consoles, false);
    // A wide screen, the desktop's: the design's geometry.
    const { page, lines } = await openProgram(browser, site, { viewport: { width: 1280, height: 800 } });
    consoles.push(lines);
    check(!(await page.$('section.window.flow')), 'the menu flows at 1280x800');
    const errors = await geometryErrors(page, menu);
    check(errors.length === 0, `the menu at 1280x800 is not as designed:\n  ${errors.join('\n  ')}`);
    pass('at 1280x800 the menu keeps the design');
});
