// SPDX-License-Identifier: MIT
// The program as a screen reader in the browser reads it: Chromium's own
// accessibility tree (the DevTools Accessibility domain). Every control must
// be there with its caption as its name and its role, a window that opens
// must say its name and introduction, and each result must be announced,
// once each, with the texts the Linux checks (tests/e2e/atspi_check.py,
// atspi_keyboard.py, orca_check.py) expect; they are read from those files,
// not copied.
import childProcess from 'node:child_process';
import path from 'node:path';
import * as lib from './lib.mjs';

const E2E = process.env.PSYTEST_E2E;
if (!E2E) {
    console.error('accessibility.mjs needs PSYTEST_E2E (the folder of the Linux checks)');
    process.exit(2);
}
const texts = JSON.parse(childProcess.execFileSync('python3', [
    new URL('texts.py', import.meta.url).pathname, path.join(E2E, 'atspi_keyboard.py'), path.join(E2E, 'atspi_check.py'), path.join(E2E, 'orca_check.py'),
], {encoding: 'utf8'}));
const steps = new Map(texts.STEPS.map(([what, , phrases]) => [what, phrases]));
const said = (what, ...indices) => indices.map((index) => steps.get(what)[index]);
const ENABLE = 'Enable Screen Reader';

// The Linux checks' role names as Chromium's accessibility tree has them.
const ROLES = {
    'radio button': 'radio', 'push button': 'button', 'label': 'StaticText', 'panel': 'group',
    'link': 'link', 'list': 'listbox', 'list item': 'option', 'text': 'textbox',
};
const NAMED_ROLES = ['radio', 'button', 'link', 'group', 'listbox', 'option', 'textbox'];

async function tree(cdp) {
    const {nodes} = await cdp.send('Accessibility.getFullAXTree');
    return nodes.filter((node) => !node.ignored).map((node) => ({
        role: node.role && node.role.value,
        name: (node.name && node.name.value) || '',
        properties: Object.fromEntries((node.properties || []).map((p) => [p.name, p.value.value])),
        backendId: node.backendDOMNodeId,
        id: node.nodeId,
        parent: node.parentId,
    }));
}

function find(nodes, role, name) {
    return nodes.find((node) => node.role === role && node.name === name);
}

async function control(cdp, role, name, where) {
    let nodes = [];
    try {
        return await lib.waitFor(`${where}: a ${role} named '${name}'`, async () => {
            nodes = await tree(cdp);
            return find(nodes, role, name);
        });
    } catch (error) {
        const shown = nodes.filter((n) => NAMED_ROLES.includes(n.role) || n.role === 'StaticText')
            .map((n) => `${n.role} '${n.name}'`);
        lib.fail(`${error.message}; the tree has: ${shown.join(', ')}`);
    }
}

// Every control of the table, by its caption and role; no control unnamed.
async function expectControls(cdp, table, where) {
    for (const [role, name] of table) await control(cdp, ROLES[role] || role, name, where);
    const unnamed = [];
    for (const node of await tree(cdp)) {
        if (NAMED_ROLES.includes(node.role) && !node.name.trim() && (await ofProgram(cdp, node)))
            unnamed.push(node.role);
    }
    if (unnamed.length) lib.fail(`${where}: ${unnamed.map((role) => 'a ' + role).join(', ')} without a name`);
}

// Whether the node stands for one of the program's controls (Qt's own
// elements around the windows are not).
async function ofProgram(cdp, node) {
    if (!node.backendId) return false;
    const {object} = await cdp.send('DOM.resolveNode', {backendNodeId: node.backendId});
    const {result} = await cdp.send('Runtime.callFunctionOn', {
        objectId: object.objectId, returnByValue: true,
        functionDeclaration: "function () { return Boolean(this.closest && this.closest('.qt-window-a11y-container')); }",
    });
    return result.value;
}

// As a screen reader activates an element: a click on it.
async function activate(cdp, node) {
    const {object} = await cdp.send('DOM.resolveNode', {backendNodeId: node.backendId});
    await cdp.send('Runtime.callFunctionOn', {objectId: object.objectId, functionDeclaration: 'function () { this.click(); }'});
}

// What the live regions of the page say now.
async function spoken(cdp) {
    const {nodes} = await cdp.send('Accessibility.getFullAXTree');
    const byId = new Map(nodes.map((node) => [node.nodeId, node]));
    const texts = [];
    // Every live region of the page: Qt's beside its windows, and any the
    // page has; each text once.
    const seen = new Set();
    const collectOnce = (node) => {
        if (seen.has(node.nodeId)) return;
        seen.add(node.nodeId);
        if (node.role && node.role.value === 'StaticText' && node.name) texts.push(node.name.value);
        for (const child of node.childIds || []) if (byId.has(child)) collectOnce(byId.get(child));
    };
    for (const node of nodes) {
        const live = (node.properties || []).find((p) => p.name === 'live');
        if (live && live.value.value !== 'off') collectOnce(node);
    }
    return texts.join(' ');
}

async function expectSaid(cdp, what, phrases) {
    let heard = '';
    try {
        await lib.waitFor(what, async () => {
            heard = await spoken(cdp);
            return phrases.every((phrase) => heard.includes(phrase));
        });
    } catch (error) {
        lib.fail(`${what}: the page did not say ${JSON.stringify(phrases.filter((p) => !heard.includes(p)))}; ` +
            `it says '${heard}'`);
    }
    // Two live regions saying one thing make a screen reader say it twice.
    const twice = phrases.filter((phrase) => heard.split(phrase).length > 2);
    if (twice.length) lib.fail(`${what}: the page says ${JSON.stringify(twice)} more than once: '${heard}'`);
}

lib.run(async ({site, browser, consoles}) => {
    const {page, lines} = await lib.openProgram(browser, site, {viewport: {width: 1280, height: 1024}});
    consoles.push(lines);
    const cdp = await page.createCDPSession();
    await cdp.send('Accessibility.enable');
    await lib.expectOnly(page, texts.MENU);

    // Qt builds its accessibility tree once its button is pressed; the page
    // must say where that button is.
    const enable = await control(cdp, 'button', ENABLE, 'the menu');
    const told = (await tree(cdp)).filter((n) => n.name.includes(ENABLE) && n.name !== ENABLE);
    if (told.length === 0) lib.fail(`nothing on the page tells a screen reader's user of the button '${ENABLE}'`);
    lib.pass(`the page tells of '${ENABLE}': '${told[0].name}'`);
    await activate(cdp, enable);

    await expectControls(cdp, texts.MENU_CONTROLS, 'the menu');
    const links = [];
    for (const node of await tree(cdp)) if (node.role === 'link' && (await ofProgram(cdp, node))) links.push(node.name);
    if (links.length !== 2 || !links[0].startsWith('http') || !links[1].includes('@'))
        lib.fail(`the contact labels read as ${JSON.stringify(links)}`);
    lib.pass('the menu reads by its captions and roles, the contacts as links');

    // Test C: opened, answered and ended through its elements alone.
    await activate(cdp, await control(cdp, 'radio', 'C:', 'the menu'));
    await lib.expectOnly(page, texts.TEST_C);
    await expectSaid(cdp, 'test C opening', said('open test C', 0, 1));
    lib.pass('test C says its name and introduction as it opens');
    await expectControls(cdp, texts.TEST_C_CONTROLS, 'test C');
    lib.pass('test C reads by its captions and roles');
    const first = await control(cdp, 'radio', texts.TEST_C_CONTROLS[1][1], 'test C');
    await activate(cdp, first);
    await expectSaid(cdp, 'answer 1 of test C', said('choose it', 0));
    await lib.waitFor('the chosen option checked', async () => {
        const node = find(await tree(cdp), 'radio', first.name);
        return node && node.properties.checked === 'true';
    });
    lib.pass('choosing answer 1 announces its analysis, and the option reads as checked');
    await activate(cdp, await control(cdp, 'button', '結束測驗', 'test C'));
    await lib.expectOnly(page, texts.MENU);
    await expectSaid(cdp, 'the menu again', said('end test C', 0));
    lib.pass('End test brings the menu back, which says its heading');

    // Test G: its boxes are text boxes named by their labels; typed into as
    // a screen reader's user types, each ordering is announced.
    await activate(cdp, await control(cdp, 'radio', 'G:', 'the menu'));
    await lib.expectOnly(page, texts.TEST_G);
    await expectSaid(cdp, 'test G opening', said('open test G', 0, 1));
    // Named as the Linux check (atspi_keyboard.py) finds them.
    const box = await control(cdp, 'textbox', '第一組的喜愛順序', 'test G');
    await control(cdp, 'textbox', '第二組的喜愛順序', 'test G');
    await control(cdp, 'StaticText', said('open test G', 2)[0], 'test G');
    await control(cdp, 'StaticText', said('Tab to box 2', 0)[0], 'test G');
    lib.pass('test G says its name and introduction, and has two named text boxes');
    const {object} = await cdp.send('DOM.resolveNode', {backendNodeId: box.backendId});
    await cdp.send('Runtime.callFunctionOn', {objectId: object.objectId, functionDeclaration: 'function () { this.focus(); }'});
    await page.keyboard.type('32154');
    await expectSaid(cdp, 'typing 32154 in test G', said('type 32154 quickly', 0));
    lib.pass('32154 typed into the first box announces its criteria');
    await activate(cdp, await control(cdp, 'button', '結束測驗', 'test G'));
    await lib.expectOnly(page, texts.MENU);

    // Test A: its list reads as a list box of named items.
    await activate(cdp, await control(cdp, 'radio', 'A:', 'the menu'));
    await lib.expectOnly(page, '社交');
    const items = await lib.waitFor('the items of test A\'s list', async () => {
        const nodes = await tree(cdp);
        const found = nodes.filter((n) => n.role === 'option');
        return nodes.some((n) => n.role === 'listbox') && found.length > 1 ? found : null;
    });
    if (items.some((item) => !item.name.trim())) lib.fail('test A has list items without a name');
    const list = (await tree(cdp)).find((n) => n.role === 'listbox');
    if (items.some((item) => item.parent !== list.id)) lib.fail('test A\'s items are not all children of its list box');
    for (const name of texts.TEST_A_ITEMS) {
        if (!items.some((item) => item.name === name))
            lib.fail(`test A's list has no item '${name}': ${JSON.stringify(items.map((item) => item.name))}`);
    }
    if (items.some((item) => item.properties.selected === true)) lib.fail('test A has an item selected before any is chosen');
    lib.pass(`test A's list reads as a list box of ${items.length} named items, none selected`);
    // As on Linux: Tab to the list, and each arrow key selects the next item.
    await page.keyboard.press('Tab');
    for (const name of texts.TEST_A_ITEMS) {
        await page.keyboard.press('ArrowDown');
        let selected = [];
        try {
            await lib.waitFor(`'${name}' alone selected`, async () => {
                selected = (await tree(cdp)).filter((n) => n.role === 'option' && n.properties.selected === true);
                return selected.length === 1 && selected[0].name === name;
            });
        } catch (error) {
            lib.fail(`${error.message}; selected: ${JSON.stringify(selected.map((n) => n.name))}`);
        }
    }
    lib.pass('test A\'s arrow keys select its items one by one, and each reads as selected');
});
