// SPDX-License-Identifier: MIT
// The walk of tests/e2e/e2e.sh in the browser: the same keys and clicks
// through the menu and every test, each window photographed at the same
// moment and its client area compared, pixel for pixel, with the Linux
// picture of the same Qt. Differences the browser is known to make are
// listed in docs/web.md and held to their count here.
// Usage: walk.mjs   (PSYTEST_SHOTS: this run's picture folder;
// PSYTEST_LINUX_PICTURES: the Linux walk's)
import fs from 'node:fs';
import path from 'node:path';
import * as lib from './lib.mjs';

const {MENU, MIN_ANSWER_PIXELS, keys, click, expectSize, settled, expectChanged} = lib;

const shots = process.env.PSYTEST_SHOTS;
const linux = process.env.PSYTEST_LINUX_PICTURES;
if (!shots || !linux) {
    console.error('walk.mjs needs PSYTEST_SHOTS and PSYTEST_LINUX_PICTURES');
    process.exit(2);
}

// Pixels the browser draws differently from Linux, window by window, as
// docs/web.md explains them: the edges of smoothed glyphs, one level of
// 255 apart in a channel (Qt's generic blending in wasm, its SSE2 and AVX2
// blending on x86 Linux). The count is held exactly, and no pixel may differ
// by more than that level; a window not named here must match exactly.
const KNOWN_DIFFERENCES = {
    'menu': 726,
    'Form4': 5371,
    'Form5': 5363,
    'Form6': 5977,
    'Form7': 11043,
    'Form8': 3088,
    'Form8-message': 4,
    'form2': 6960,
    'Form3': 5971,
    'Form10': 3950,
    'Form11': 2495,
    'Form9': 5244,
};
const ROUNDING = '0.5%';

async function walk(page, work) {
    const shot = (name) => path.join(shots, name + '.png');
    const before = path.join(work, 'before.png');
    let menu = await settled(page, MENU, shot('menu'));
    expectSize(menu, '426x377', 'the menu');
    lib.pass('the menu is shown (menu.png)');

    // Test C with the mouse.
    await click(page, menu, 60, 136);
    let form = await lib.expectOnly(page, '你常把苦水倒往何處?');
    expectSize(form, '401x312', 'test C');
    lib.pass('option C opens test C and closes the menu');
    form = await settled(page, '你常把苦水倒往何處?', before);
    await click(page, form, 150, 120);
    await expectChanged(page, '你常把苦水倒往何處?', before, shot('Form4'), 'answer 1 of test C');
    lib.pass('answer 1 of test C shows its analysis (Form4.png)');
    await click(page, form, 192, 276);
    menu = await lib.expectOnly(page, MENU);
    lib.pass('End test in test C returns to the menu');

    // Tests D, E and F with the keyboard alone.
    for (const [tabs, title, picture] of [
        [3, '反唇相對', 'Form5'], [4, '是否會輕易改變想法?', 'Form6'], [5, '妳常帶給其他人什麼麻煩呢?', 'Form7']]) {
        const letter = 'ABCDEFGHIJ'[tabs];
        await keys(page, ...Array(tabs).fill('Tab'), 'space');
        await lib.expectOnly(page, title);
        lib.pass(`${tabs} Tab and Space open test ${letter} and close the menu`);
        await settled(page, title, before);
        await keys(page, 'Tab', 'space');
        await expectChanged(page, title, before, shot(picture), `answer 1 of test ${letter}`);
        lib.pass(`Tab and Space choose an answer of test ${letter} (${picture}.png)`);
        await keys(page, 'shift+Tab', 'Return');
        menu = await lib.expectOnly(page, MENU);
        lib.pass(`Shift+Tab and Return end test ${letter} and return to the menu`);
    }

    // Test G: both orderings typed, then one character too many.
    const TEST_G = '選擇異性時的標準';
    await keys(page, ...Array(6).fill('Tab'), 'space');
    form = await lib.expectOnly(page, TEST_G);
    expectSize(form, '386x237', 'test G');
    lib.pass('6 Tab and Space open test G and close the menu');
    await settled(page, TEST_G, before);
    await keys(page, '3', '2', '1', '5', '4', 'Tab', '5', '4', '3', '2', '1', 'Tab');
    await expectChanged(page, TEST_G, before, shot('Form8'), 'the orderings of test G');
    lib.pass('32154 and 54321 show their criteria in test G (Form8.png)');
    await keys(page, 'shift+Tab', 'End', '1');
    const message = await lib.waitFor('the message 錯誤 over test G', async () => {
        const shown = await lib.windows(page);
        return shown.length === 2 && shown[0].title === '錯誤' && shown[1].title === TEST_G ? shown[0] : null;
    });
    await lib.waitFor('the message 錯誤 drawn', async () => {
        const scratch = path.join(work, 'message.png');
        const shown = (await lib.windows(page))[0];
        await lib.picture(page, shown, scratch);
        await lib.picture(page, shown, shot('Form8-message'));
        return lib.differingPixels(scratch, shot('Form8-message')) === 0;
    });
    lib.pass('a sixth character in test G brings the message 錯誤 (Form8-message.png)');
    await keys(page, 'Return');
    form = await lib.expectOnly(page, TEST_G);
    lib.pass(`Return dismisses the message (${message.width}x${message.height}) and test G stays open`);
    await keys(page, 'Tab', 'Return');
    menu = await lib.expectOnly(page, MENU);
    lib.pass('Tab and Return end test G and return to the menu');

    // Test A: Space on option A, then the arrow keys through the list.
    await keys(page, 'space');
    form = await lib.expectOnly(page, '社交');
    expectSize(form, '396x345', 'test A');
    lib.pass('Space opens test A and closes the menu');
    await settled(page, '社交', before);
    await keys(page, 'Tab', 'Down', 'Down', 'Down', 'Down', 'Down');
    await expectChanged(page, '社交', before, shot('form2'), 'item 5 of test A');
    lib.pass('Tab and the arrow keys select item 5 of test A (form2.png)');
    await keys(page, 'shift+Tab', 'Return');
    menu = await lib.expectOnly(page, MENU);
    lib.pass('Shift+Tab and Return end test A and return to the menu');

    // Test B: one Tab and Space open it, the mouse answers both questions.
    await keys(page, 'Tab', 'space');
    form = await lib.expectOnly(page, '別人眼中的你');
    expectSize(form, '364x304', 'test B');
    lib.pass('Tab and Space open test B and close the menu');
    form = await settled(page, '別人眼中的你', before);
    await click(page, form, 128, 120);
    await click(page, form, 212, 168);
    await expectChanged(page, '別人眼中的你', before, shot('Form3'), 'both answers of test B');
    lib.pass('answering both questions of test B shows an analysis (Form3.png)');
    await click(page, form, 176, 284);
    menu = await lib.expectOnly(page, MENU);
    lib.pass('End test in test B returns to the menu');

    // Test I with the keyboard and the mouse.
    const TEST_I = '測驗你的性格';
    await keys(page, ...Array(8).fill('Tab'), 'space');
    form = await lib.expectOnly(page, TEST_I);
    expectSize(form, '394x308', 'test I');
    lib.pass('8 Tab and Space open test I and close the menu');
    form = await settled(page, TEST_I, before);
    await keys(page, 'Tab', 'space', 'Tab', 'space', 'space');
    await click(page, form, 60, 84);
    await click(page, form, 60, 84);
    await click(page, form, 60, 116);
    await expectChanged(page, TEST_I, before, shot('Form10'), 'the answers of test I', MIN_ANSWER_PIXELS);
    lib.pass('six answers of test I lead to a personality type (Form10.png)');
    await keys(page, 'Return');
    menu = await lib.expectOnly(page, MENU);
    lib.pass('Return ends test I and returns to the menu');

    // Tests J and H step by step with the keyboard alone.
    for (const [tabs, title, picture, size, toContinue] of [
        [9, '以動物測心理', 'Form11', '396x309', 4], [7, '對愛情的態度', 'Form9', '434x384', 2]]) {
        const letter = 'ABCDEFGHIJ'[tabs];
        await keys(page, ...Array(tabs).fill('Tab'), 'space');
        form = await lib.expectOnly(page, title);
        expectSize(form, size, `test ${letter}`);
        lib.pass(`${tabs} Tab and Space open test ${letter} and close the menu`);
        await settled(page, title, before);
        const answered = path.join(work, 'answered.png');
        await keys(page, 'Tab', 'space');
        await expectChanged(page, title, before, answered, `answer 1 of test ${letter}`);
        lib.pass(`Tab and Space choose an answer of test ${letter}`);
        await keys(page, ...Array(toContinue).fill('Tab'), 'space');
        await expectChanged(page, title, answered, shot(picture), `Continue in test ${letter}`);
        lib.pass(`Continue moves test ${letter} to its second step (${picture}.png)`);
        await keys(page, 'Tab', 'Return');
        menu = await lib.expectOnly(page, MENU);
        lib.pass(`Tab and Return end test ${letter} and return to the menu`);
    }
}

// Every picture of the Linux walk against the browser's of the same name.
function compareWithLinux() {
    const names = fs.readdirSync(linux).filter((name) => name.endsWith('.png') && !name.endsWith('-diff.png'));
    if (names.length === 0) lib.fail(`no Linux pictures in ${linux}`);
    const wrong = [];
    for (const name of names) {
        const mine = path.join(shots, name);
        const window = path.basename(name, '.png');
        if (!fs.existsSync(mine)) {
            wrong.push(`${window}: the browser's walk took no such picture`);
            continue;
        }
        const theirs = path.join(linux, name);
        const diff = path.join(shots, window + '-diff.png');
        const pixels = lib.differingPixels(theirs, mine, diff);
        const known = KNOWN_DIFFERENCES[window] || 0;
        if (pixels < 0) {
            wrong.push(`${window}: ${lib.identify(mine)} in the browser, ${lib.identify(theirs)} on Linux`);
        } else if (lib.differingPixels(theirs, mine, 'null:', ROUNDING) > 0) {
            const far = lib.differingPixels(theirs, mine, 'null:', ROUNDING);
            wrong.push(`${window}: ${far} pixels differ from Linux by more than rounding (see ${diff})`);
        } else if (pixels !== known) {
            wrong.push(`${window}: ${pixels} pixels differ from Linux (known: ${known}; see ${diff})`);
        } else {
            if (pixels === 0) fs.rmSync(diff, {force: true});
            lib.pass(`${window} is the Linux picture` + (known ? ` but for its ${known} known pixels` : ''));
        }
    }
    if (wrong.length) lib.fail('the browser draws these windows differently from Linux:\n  ' + wrong.join('\n  '));
}

lib.run(async ({site, browser, consoles}) => {
    const work = fs.mkdtempSync(path.join(shots, '.work-'));
    try {
        const {page, lines} = await lib.openProgram(browser, site, {viewport: {width: 1280, height: 1024}});
        consoles.push(lines);
        await walk(page, work);
        compareWithLinux();
    } finally {
        fs.rmSync(work, {recursive: true, force: true});
    }
});
