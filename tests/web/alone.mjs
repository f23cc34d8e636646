// SPDX-License-Identifier: MIT
// Every test, A to J, walked from the menu and back by one device alone:
// by the mouse (clicks only), by the keyboard (Tab, Shift+Tab, Space,
// Return, the arrows and digits only), or by touch on a phone (taps only,
// test G's digits as its on-screen keyboard types them). Each walk opens the
// test from the menu, checks its title and size, answers, waits for the
// analysis to show and ends the test by its End test button, after which the
// menu must be the only window again.
// Usage: alone.mjs mouse|keyboard|touch   (PSYTEST_SHOTS: this run's picture folder)
import fs from 'node:fs';
import path from 'node:path';
import * as lib from './lib.mjs';

// Places are [left, top, width, height] in twips as the windows' designs
// have them (shell/menu.cpp, single_question/formN.cpp, multi_step/formN.cpp),
// a control in a frame at the frame's place plus its own; 15 twips make a
// pixel, counted from the client area's top-left corner, and each click goes
// to the middle. `window` is the design's client size, `menu` the letter's
// option in the menu's Frame1, `end` the End test button. `clicks` are the
// controls named in `chosen`, where the mouse answers, `typed` the digits
// typed after each click (test G's boxes take nothing but typing); `keys` is
// the keyboard's answer from the window's first focus, `endKeys` the way on
// from there to End test and Return.
const TESTS = [
    {letter: 'A', title: '社交', window: [5940, 5175], menu: [240 + 480, 240 + 960, 615, 255],
        end: [2400, 4560, 975, 375], chosen: 'list1', clicks: [[1800, 1560, 2415, 1620]],
        keys: 'Tab Down Down Down', endKeys: 'shift+Tab Return'},
    {letter: 'B', title: '別人眼中的你', window: [5460, 4560], menu: [240 + 480, 240 + 1320, 615, 255],
        end: [2160, 4080, 975, 375], chosen: 'Option1, Option4',
        clicks: [[1200 + 480, 1440 + 240, 735, 255], [1200 + 1560, 2160 + 240, 855, 255]],
        keys: 'Tab space Tab Tab Tab space', endKeys: 'Tab Return'},
    {letter: 'C', title: '你常把苦水倒往何處?', window: [6015, 4680], menu: [240 + 480, 240 + 1680, 615, 255],
        end: [2400, 3960, 975, 375], chosen: 'Option1', clicks: [[1800 + 360, 1440 + 240, 1695, 255]],
        keys: 'Tab space', endKeys: 'shift+Tab Return'},
    {letter: 'D', title: '反唇相對', window: [6135, 4050], menu: [240 + 480, 240 + 2040, 615, 255],
        end: [2520, 3480, 975, 375], chosen: 'Option2', clicks: [[600 + 1320, 1440 + 360, 975, 195]],
        keys: 'Tab Tab space', endKeys: 'shift+Tab shift+Tab Return'},
    {letter: 'E', title: '是否會輕易改變想法?', window: [6015, 4815], menu: [240 + 480, 240 + 2400, 615, 255],
        end: [2520, 4320, 855, 375], chosen: 'Option3', clicks: [[1080 + 240, 1200 + 1080, 3135, 255]],
        keys: 'Tab Tab Tab space', endKeys: 'Tab Tab Return'},
    {letter: 'F', title: '妳常帶給其他人什麼麻煩呢?', window: [6720, 5745], menu: [240 + 480, 240 + 2760, 615, 255],
        end: [3000, 5280, 975, 375], chosen: 'Option6', clicks: [[1080 + 240, 1800 + 1560, 2535, 255]],
        keys: 'shift+Tab space', endKeys: 'Tab Return'},
    {letter: 'G', title: '選擇異性時的標準', window: [5790, 3555], menu: [240 + 480, 240 + 3120, 615, 255],
        end: [2160, 3000, 975, 375], chosen: 'Text1, Text2',
        clicks: [[2160, 960, 975, 285], [2160, 2160, 975, 285]], typed: ['32154', '54321'],
        keys: '3 2 1 5 4 Tab 5 4 3 2 1', endKeys: 'Tab Return'},
    {letter: 'H', title: '對愛情的態度', window: [6510, 5760], menu: [240 + 480, 240 + 3480, 615, 255],
        end: [5280, 5160, 975, 375], chosen: 'Option2', clicks: [[480 + 240, 1800 + 720, 5175, 255]],
        keys: 'Tab Tab space', endKeys: 'Tab Tab Return'},
    // The shortest way through I's questions to a type.
    {letter: 'I', title: '測驗你的性格', window: [5910, 4620], menu: [240 + 480, 240 + 3840, 495, 255],
        end: [2400, 4080, 975, 375], chosen: 'Option1, 2, 2, 1, 1, 2', answerColour: true,
        clicks: [[360, 1080, 5295, 375], [360, 1560, 5295, 375], [360, 1560, 5295, 375],
            [360, 1080, 5295, 375], [360, 1080, 5295, 375], [360, 1560, 5295, 375]],
        keys: 'Tab space Tab space space shift+Tab space space Tab space', endKeys: 'Return'},
    {letter: 'J', title: '以動物測心理', window: [5940, 4635], menu: [240 + 480, 240 + 4200, 495, 255],
        end: [3600, 3960, 975, 375], chosen: 'Option4', clicks: [[240 + 2880, 1080 + 720, 2295, 255]],
        keys: 'Tab Tab Tab Tab space', endKeys: 'shift+Tab shift+Tab shift+Tab shift+Tab Return'},
];
const MENU_WINDOW = [6390, 5655];
const TWIPS_PER_PIXEL = 15;
// An analysis is written in the answer colour, which no option, focus mark or
// question is: J's short line of it (19 glyphs) covers about 140 pixels, and
// changes the window by about 1300 with its option's mark; a few glyphs are
// enough to tell. Test I must show a whole type.
const MIN_ANALYSIS_PIXELS = 60;
const MIN_ANALYSIS_CHANGE = 1000;

// A phone as Chromium emulates one: the page scales the windows to its width.
const PHONE = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
const DESKTOP = {width: 1280, height: 1024};

const device = process.argv[2];
const shots = process.env.PSYTEST_SHOTS;
if (!['mouse', 'keyboard', 'touch'].includes(device) || !shots) {
    console.error('usage: PSYTEST_SHOTS=DIR alone.mjs mouse|keyboard|touch');
    process.exit(2);
}

function sizeOf([width, height]) {
    return `${width / TWIPS_PER_PIXEL}x${height / TWIPS_PER_PIXEL}`;
}

// The window at its designed size times the page's scale (1 on a desktop's
// screen), to within the rounding to device pixels.
function expectDesignedSize(shown, design, scale, what) {
    if (scale === 1) return lib.expectSize(shown, sizeOf(design), what);
    const [width, height] = design.map((twips) => (twips / TWIPS_PER_PIXEL) * scale);
    if (Math.abs(shown.width - width) > 1 || Math.abs(shown.height - height) > 1)
        lib.fail(`${what} is ${shown.width}x${shown.height} CSS px, expected ` +
            `${width.toFixed(1)}x${height.toFixed(1)} (${sizeOf(design)} at the page's scale ${scale.toFixed(3)})`);
}

// The middle of a place of the design, in CSS px of the window's client
// area, at a scale of the design's pixels.
function middle([left, top, width, height], scale = 1) {
    return [((left + width / 2) / TWIPS_PER_PIXEL) * scale, ((top + height / 2) / TWIPS_PER_PIXEL) * scale];
}

async function clickMiddle(page, shown, place) {
    await lib.click(page, shown, ...middle(place));
}

// A tap where the page shows the middle of a place of a window designed
// `design` in size.
async function tapMiddle(page, shown, design, place) {
    const [x, y] = middle(place, shown.width / (design[0] / TWIPS_PER_PIXEL));
    await page.touchscreen.tap(shown.x + x, shown.y + y);
}

async function press(page, keys) {
    await lib.keys(page, ...keys.split(' '));
}

// What each device does at each moment of a test's walk.
const WAYS = {
    mouse: {
        name: 'the mouse',
        open: (page, menu, test) => clickMiddle(page, menu, test.menu),
        async answer(page, form, test) {
            for (const [index, place] of test.clicks.entries()) {
                await clickMiddle(page, form, place);
                if (test.typed) await press(page, [...test.typed[index]].join(' '));
            }
        },
        end: (page, form, test) => clickMiddle(page, form, test.end),
    },
    keyboard: {
        name: 'the keyboard',
        // The menu starts with the focus on option A, and the page hands Qt
        // the keys from its first load on: the walk needs no click to start.
        open: (page, menu, test) => press(page, [...Array(TESTS.indexOf(test)).fill('Tab'), 'space'].join(' ')),
        answer: (page, form, test) => press(page, test.keys),
        end: (page, form, test) => press(page, test.endKeys),
    },
    touch: {
        name: 'touch',
        viewport: PHONE,
        open: (page, menu, test) => tapMiddle(page, menu, MENU_WINDOW, test.menu),
        async answer(page, form, test) {
            for (const [index, place] of test.clicks.entries()) {
                await tapMiddle(page, form, test.window, place);
                if (!test.typed) continue;
                // The on-screen keyboard types into the element Qt gives the
                // page's focus for a text box, once one is tapped.
                await lib.waitFor(`test ${test.letter}: a text input with the focus after a tap on box ${index + 1}`,
                    () => page.evaluate(() => {
                        const active = document.activeElement;
                        return Boolean(active) && active.tagName === 'INPUT' && active.type === 'text';
                    }));
                const cdp = await page.createCDPSession();
                for (const digit of test.typed[index]) await cdp.send('Input.insertText', {text: digit});
                await cdp.detach();
            }
        },
        end: (page, form, test) => tapMiddle(page, form, test.window, test.end),
    },
};

async function walk(page, way, work) {
    const before = path.join(work, 'before.png');
    // A desktop's screen shows the windows at their size, a phone's scaled
    // to its width: the menu's width gives the scale every window must keep.
    let scale = 1;
    for (const test of TESTS) {
        const what = `test ${test.letter} by ${way.name}`;
        const menu = await lib.settled(page, lib.MENU, path.join(work, 'menu.png'));
        if (way.viewport === PHONE && test === TESTS[0]) {
            scale = menu.width / (MENU_WINDOW[0] / TWIPS_PER_PIXEL);
            if (!(scale < 1)) lib.fail(`on a ${PHONE.width} CSS px wide phone the menu is ${menu.width} CSS px wide, unscaled`);
        }
        expectDesignedSize(menu, MENU_WINDOW, scale, 'the menu');
        await way.open(page, menu, test);
        let form = await lib.expectOnly(page, test.title, `${what}: '${test.title}' as the only window`);
        expectDesignedSize(form, test.window, scale, what);
        form = await lib.settled(page, test.title, before);
        lib.pass(`${what}: option ${test.letter} opens '${test.title}' (${sizeOf(test.window)}) alone`);
        await way.answer(page, form, test);
        // More answering text than before: J's heading is in that colour from the start.
        const need = lib.answerPixels(before) + (test.answerColour ? lib.MIN_ANSWER_PIXELS : MIN_ANALYSIS_PIXELS);
        await lib.expectChanged(page, test.title, before, path.join(shots, `${test.letter}.png`),
            `${what}: the analysis after answering`, need, MIN_ANALYSIS_CHANGE);
        lib.pass(`${what}: answering (${test.chosen}) shows the analysis (${test.letter}.png)`);
        await way.end(page, form, test);
        await lib.expectOnly(page, lib.MENU, `${what}: after End test the menu as the only window`);
        lib.pass(`${what}: End test brings the menu back alone`);
    }
}

lib.run(async ({site, browser, consoles}) => {
    const work = fs.mkdtempSync(path.join(shots, '.work-'));
    try {
        const way = WAYS[device];
        const {page, lines} = await lib.openProgram(browser, site, {viewport: way.viewport || DESKTOP});
        consoles.push(lines);
        await walk(page, way, work);
    } finally {
        fs.rmSync(work, {recursive: true, force: true});
    }
});
