// SPDX-License-Identifier: MIT
// What a screen reader is given, from the page's first load with nothing
// switched on: Chromium's accessibility tree. Each window is a dialog named
// by its caption and described by its introduction, each frame a group named
// by its caption, each menu option a radio named by its letter and its
// topic, every control named; the focus the tree reports is the control the
// keyboard is on; a choice's result reaches the live region; test G's
// message box is a modal alert dialog.
import {
    check, control, expectOnly, fail, labelTexts, model, newsAfter, newsCount, openProgram, openTest, pass, run,
    shownText, tests, waitFor, watchNews,
} from './lib.mjs';

const windows = model();
const menu = windows.window('form1');

// Roles a user acts on or is shown: each needs a name.
const NAMED = new Set(['button', 'link', 'radio', 'textbox', 'listbox', 'option', 'checkbox', 'combobox', 'image', 'img',
    'dialog', 'alertdialog', 'group', 'radiogroup', 'Canvas', 'canvas']);

function property(node, name) {
    const found = (node.properties || []).find((entry) => entry.name === name);
    return found ? found.value.value : undefined;
}

// The tree's nodes that are not ignored, and a look-up by DOM node.
async function tree(cdp) {
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const shown = nodes.filter((node) => !node.ignored);
    const byDom = new Map(shown.filter((node) => node.backendDOMNodeId).map((node) => [node.backendDOMNodeId, node]));
    return { nodes: shown, byDom, all: new Map(nodes.map((node) => [node.nodeId, node])) };
}

async function domId(cdp, handle) {
    return handle.backendNodeId();
}

// The tree's node of an element, which must be there.
async function nodeOf(cdp, axTree, handle, what) {
    return axTree.byDom.get(await domId(cdp, handle)) || fail(`${what} has no node in the accessibility tree`);
}

// The text of a node's subtree, as its static texts read.
function textUnder(axTree, node) {
    let text = node.role && node.role.value === 'StaticText' ? node.name.value : '';
    for (const id of node.childIds || []) {
        const child = axTree.all.get(id);
        if (child)
            text += textUnder(axTree, child);
    }
    return text;
}

function named(node) {
    return node.name && node.name.value ? node.name.value : '';
}

// A text as an accessible name has it: white space collapsed and trimmed.
function asName(text) {
    return text.replace(/\s+/g, ' ').trim();
}

function expectNode(node, role, name, what) {
    check(node.role.value === role, `${what} is a ${node.role.value}, not a ${role}`);
    check(named(node) === asName(name), `${what} is named '${named(node)}', not '${asName(name)}'`);
}

// The controls the keyboard stops at, in the design's tab order.
async function tabStops(page, window) {
    const stops = [];
    for (const line of [...window.controls].filter((line) => line.tabIndex >= 0).sort((a, b) => a.tabIndex - b.tabIndex)) {
        const stop = await page.evaluate((name) => {
            const element = document.querySelector(`section.window:not([hidden]) [data-name="${name}"]`);
            const input = element && (element.matches('button, input, select, a[href]') ? element : element.querySelector('input'));
            return Boolean(input && !input.disabled);
        }, line.name);
        if (stop)
            stops.push(line.name);
    }
    return stops;
}

// The node the tree reports focused (the document aside), and the element
// that has the focus, as DOM node ids.
async function focusSeen(cdp, page) {
    const axTree = await tree(cdp);
    const focusedNodes = axTree.nodes.filter((node) => property(node, 'focused') && node.role.value !== 'RootWebArea');
    const active = await page.evaluateHandle(() => document.activeElement);
    return { nodes: focusedNodes, active: await domId(cdp, active), axTree };
}

async function expectFocusOn(cdp, page, window, name) {
    const seen = await focusSeen(cdp, page);
    check(seen.nodes.length === 1, `${window.name}: ${seen.nodes.length} nodes are focused in the tree`);
    const input = await page.evaluateHandle((name) => {
        const element = document.querySelector(`section.window:not([hidden]) [data-name="${name}"]`);
        return element.matches('button, input, select, a[href]') ? element : element.querySelector('input');
    }, name);
    check(seen.nodes[0].backendDOMNodeId === seen.active, `${window.name}: the tree's focus is not the document's`);
    check(seen.active === await domId(cdp, input),
        `${window.name}: the focus is on ${await page.evaluate(() => document.activeElement.outerHTML.slice(0, 80))}, not ${name}`);
}

// The window's dialog, frames and controls: roles and names.
async function expectNamed(cdp, page, window) {
    const axTree = await tree(cdp);
    const dialogs = axTree.nodes.filter((node) => node.role.value === 'dialog');
    check(dialogs.length === 1, `${window.name}: ${dialogs.length} dialogs in the tree`);
    const dialog = await nodeOf(cdp, axTree, await page.$(`#${window.name}`), window.name);
    expectNode(dialog, 'dialog', window.caption, `the window ${window.name}`);
    // The introduction begins with the first label that shows a text.
    const labels = await labelTexts(page, window);
    const intro = Object.values(labels).find((text) => text);
    const description = dialog.description ? dialog.description.value : '';
    check(intro && description.includes(intro.trim()), `${window.name} is described as '${description}', not by '${intro}'`);
    const introLine = window.controls.find((line) => labels[line.name] === intro);
    check(window.texts.some((entry) => entry.control === introLine.name && entry.text === intro) || introLine.caption === intro,
        `${window.name}'s introduction '${intro}' is no text of its ${introLine.name}`);

    for (const line of window.controls) {
        const handle = await control(page, line.name);
        const what = `${window.name}'s ${line.name}`;
        const isLink = await handle.evaluate((element) => element.matches('a[href]'));
        if (line.kind === 'frame') {
            expectNode(await nodeOf(cdp, axTree, handle, what), 'group', line.caption, what);
        } else if (line.kind === 'button') {
            expectNode(await nodeOf(cdp, axTree, handle, what), 'button', line.caption, what);
        } else if (line.kind === 'text') {
            expectNode(await nodeOf(cdp, axTree, handle, what), 'textbox', line.caption, what);
        } else if (line.kind === 'list') {
            const list = await nodeOf(cdp, axTree, handle, what);
            expectNode(list, 'listbox', line.caption, what);
            const items = window.texts.filter((entry) => entry.control === line.name).map((entry) => entry.text);
            const options = await handle.$$('option');
            check(options.length === items.length, `${what} holds ${options.length} items, not ${items.length}`);
            for (const [index, option] of options.entries())
                expectNode(await nodeOf(cdp, axTree, option, `${what}'s item ${index + 1}`), 'option', items[index], `${what}'s item ${index + 1}`);
        } else if (line.kind === 'option') {
            const radio = await nodeOf(cdp, axTree, await handle.$('input'), what);
            const caption = await shownText(page, line.name);
            check(caption && (caption === line.caption || window.texts.some((entry) => entry.control === line.name && entry.text === caption)),
                `${what} shows '${caption}', no text of the model's`);
            let name = caption;
            if (window === menu) {
                // The topic: the menu's label on the option's line.
                const topic = window.controls.find((other) => other.kind === 'label' && other.container === line.container
                    && other.top === line.top && other !== line);
                check(topic, `no topic beside ${what} in the model`);
                name = `${caption} ${topic.caption}`;
            }
            expectNode(radio, 'radio', name, what);
        } else if (line.kind === 'label' && isLink) {
            expectNode(await nodeOf(cdp, axTree, handle, what), 'link', line.caption, what);
        }
    }
    // Options on the window itself: one group, named.
    const group = await page.$(`#${window.name} .group`);
    if (group) {
        const node = await nodeOf(cdp, axTree, group, `${window.name}'s group of options`);
        check(node.role.value === 'radiogroup' && named(node), `${window.name}'s options on the window are no named radiogroup`);
    }
    const close = await nodeOf(cdp, axTree, await page.$(`#${window.name} .titlebar .close`), `${window.name}'s close button`);
    check(close.role.value === 'button' && named(close), `${window.name}'s close button is no named button`);
    // Nothing a user meets goes unnamed anywhere on the page.
    const unnamed = axTree.nodes.filter((node) => NAMED.has(node.role.value) && !named(node));
    check(unnamed.length === 0, `unnamed in the tree: ${unnamed.map((node) => node.role.value).join(', ')}`);
}

// The first focus is the design's, and after Tab the tree reports the next stop.
async function expectFocus(cdp, page, window) {
    const stops = await tabStops(page, window);
    check(stops.length >= 2, `${window.name} has ${stops.length} tab stops`);
    await waitFor(`the first focus in ${window.name}`, async () => (await page.evaluate(() => document.activeElement.closest('[data-name]')?.dataset.name)) === stops[0]);
    await expectFocusOn(cdp, page, window, stops[0]);
    await page.keyboard.press('Tab');
    await expectFocusOn(cdp, page, window, stops[1]);
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    await expectFocusOn(cdp, page, window, stops[0]);
}

// A choice, the mouse's or the keyboard's: the first option of each group
// (test B asks two questions), the list's first item or a digit in the
// first text box.
async function choose(page, window) {
    const options = window.controls.filter((line) => line.kind === 'option');
    const firsts = options.filter((line, index) => options.findIndex((other) => other.container === line.container) === index);
    const list = window.controls.find((line) => line.kind === 'list');
    const box = window.controls.find((line) => line.kind === 'text');
    if (firsts.length) {
        for (const option of firsts)
            await (await (await control(page, option.name)).$('input')).click();
    } else if (list)
        await (await control(page, list.name)).select(window.texts.find((entry) => entry.control === list.name).text);
    else if (box)
        await (await control(page, box.name)).type('1');
    else
        fail(`${window.name} has nothing to choose`);
}

// The result reaches the live region, and it is what the window shows.
async function expectAnnounced(cdp, page, window) {
    const before = await labelTexts(page, window);
    const count = await newsCount(page);
    await choose(page, window);
    const said = await newsAfter(page, count, `${window.name}'s result in the live region`);
    const after = await labelTexts(page, window);
    const changed = Object.keys(after).filter((name) => after[name] !== before[name] && after[name]);
    check(changed.length > 0, `a choice in ${window.name} changes no label`);
    for (const name of changed)
        check(said.includes(after[name].trim()), `the live region reads '${said}', without ${name}'s '${after[name]}'`);
    const axTree = await tree(cdp);
    const region = await nodeOf(cdp, axTree, await page.$('#news'), 'the live region');
    check(property(region, 'live') === 'polite', `the live region is '${property(region, 'live')}', not polite`);
    check(asName(textUnder(axTree, region)) === asName(said), `the tree's live region reads '${textUnder(axTree, region)}', not '${said}'`);
}

// Test G: six characters, one too many; its message box is a modal alert
// dialog named by its title, its words as description, its button focused.
async function expectMessageBox(cdp, page, window) {
    const box = window.controls.find((line) => line.kind === 'text');
    const notices = window.texts.filter((entry) => entry.control === '').map((entry) => entry.text);
    check(notices.length === 2, `${window.name} has ${notices.length} notices in the model`);
    const input = await control(page, box.name);
    await input.evaluate((element) => {
        element.value = '';
    });
    await input.focus();
    await page.keyboard.type('123456');
    await page.waitForSelector('dialog.message[open]');
    const axTree = await tree(cdp);
    const alert = await nodeOf(cdp, axTree, await page.$('dialog.message'), 'the message box');
    check(alert.role.value === 'alertdialog', `the message box is a ${alert.role.value}`);
    check(property(alert, 'modal') === true, 'the message box is not modal');
    const words = alert.description ? alert.description.value : '';
    check(notices.includes(named(alert)) && notices.includes(words) && named(alert) !== words,
        `the message box is named '${named(alert)}', described '${words}': not the window's notices`);
    const title = await page.$eval('dialog.message .caption', (element) => element.textContent);
    check(named(alert) === title, `the message box is named '${named(alert)}', its title reads '${title}'`);
    const seen = await focusSeen(cdp, page);
    const button = await page.$('dialog.message button');
    check(seen.nodes.length === 1 && seen.nodes[0].backendDOMNodeId === await domId(cdp, button),
        'the message box\'s button does not have the focus in the tree');
    check(named(seen.nodes[0]), 'the message box\'s button has no name');
    // Only the box is there for a reader: the window under it is inert.
    const windowNode = axTree.byDom.get(await domId(cdp, await page.$(`#${window.name}`)));
    check(!windowNode, `${window.name} stays in the tree under its modal message box`);
    const count = await newsCount(page);
    await page.keyboard.press('Enter');
    await waitFor('the message box to go', async () => !(await page.$('dialog.message')));
    const said = await newsAfter(page, count, 'the sentence in the live region after the message box');
    check(Object.values(await labelTexts(page, window)).includes(said),
        `the live region reads '${said}', which the window does not show`);
}

await run(async ({ browser, site, consoles }) => {
    const { page, lines } = await openProgram(browser, site, { viewport: { width: 1280, height: 800 } });
    consoles.push(lines);
    await watchNews(page);
    const cdp = await page.createCDPSession();
    await expectNamed(cdp, page, menu);
    await expectFocus(cdp, page, menu);
    pass(`the menu: a dialog named ${menu.caption}, its frame, options with their topics, links and buttons named; the focus followed`);
    for (const test of tests(windows)) {
        const window = test.window;
        await openTest(page, test);
        await expectNamed(cdp, page, window);
        await expectFocus(cdp, page, window);
        await expectAnnounced(cdp, page, window);
        if (window.texts.some((entry) => entry.control === ''))
            await expectMessageBox(cdp, page, window);
        pass(`${window.name} (${window.caption}): named, described, the focus followed, the result announced`);
        await (await control(page, 'Command1')).click();
        await expectOnly(page, 'form1');
    }
});
