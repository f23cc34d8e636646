// SPDX-License-Identifier: MIT
// Every test, A to J, walked from the menu and back by one device alone:
//   node walk.mjs mouse | keyboard | touch
// The mouse and the keyboard on a 1280x800 desktop, a finger on a phone.
// Every text a choice must show comes from the windows' own description
// (psytest-model's JSON), in the order the windows' code lists them; which
// text answers which choice is that code's logic, restated here as numbers
// only. Each result is checked, pictured, and its text selected and read
// back as a copy would take it.
import { WAIT, check, expectOnly, fail, model, openProgram, pass, picture, run, waitFor } from './lib.mjs';

const way = process.argv[2];
if (!['mouse', 'keyboard', 'touch'].includes(way))
    fail(`walk.mjs mouse | keyboard | touch, not '${way || ''}'`);

const windows = model();
const menu = windows.window('form1');
const EndTest = 'Command1';
const Viewports = {
    desktop: { width: 1280, height: 800 },
    phone: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
};

// Test B: the score of each answer (question 0 or 1); the analysis shown is
// the one at the sum of the latest score of each question.
const PairScores = { Option1: [0, 1], Option2: [0, 5], Option3: [1, 1], Option4: [1, 3] };

// Test I: roads through the flowchart, one to each personality type: the
// question and the answer taken there (0 for Option1), then the type.
const Roads = [
    { type: 1, through: [[1, 0], [2, 0], [3, 1], [4, 1], [5, 0], [6, 0], [7, 0]] },
    { type: 2, through: [[1, 1], [8, 1], [15, 1], [21, 1], [28, 1], [34, 1], [35, 1], [37, 1], [38, 1], [39, 1], [27, 0]] },
    { type: 3, through: [[1, 0], [2, 1], [9, 1], [16, 0], [10, 0], [14, 0], [20, 0]] },
    { type: 4, through: [[1, 1], [8, 0], [2, 0], [3, 0], [11, 1], [17, 1], [24, 1], [31, 1], [37, 0], [32, 1], [38, 0], [40, 1]] },
];

// The menu's Option k opens the k-th of these; what each window's code does
// with its controls.
const Tests = [
    { window: 'form2', walk: walkList, list: 'list1', analysis: 'Label2' },
    { window: 'Form3', walk: walkPairs, analysis: 'Label2' },
    { window: 'Form4', walk: walkChoices, analysis: 'Label2' },
    { window: 'Form5', walk: walkChoices, analysis: 'Label2' },
    { window: 'Form6', walk: walkChoices, analysis: 'Label2' },
    { window: 'Form7', walk: walkChoices, analysis: 'Label3' },
    {
        window: 'Form8', walk: walkOrdering, first: 'Text1', analysis: 'Label4',
        boxes: [{ box: 'Text1', criteria: 'Label4' }, { box: 'Text2', criteria: 'Label5' }],
    },
    { window: 'Form9', walk: walkSteps, question: 'Label2', heading: 'Label3', analysis: 'Label4', headingWithAnswer: true, next: 'Command2' },
    { window: 'Form10', walk: walkFlowchart, question: 'Label1', analysis: 'Label2' },
    { window: 'Form11', walk: walkSteps, question: 'Label1', heading: 'Label2', analysis: 'Label3', headingWithAnswer: false, next: 'Command2' },
];

// The characters of a text as a reader sees them: grapheme clusters.
const graphemes = new Intl.Segmenter(undefined, { granularity: 'grapheme' });
function characters(text) {
    return Array.from(graphemes.segment(text), (piece) => piece.segment);
}

function textsOf(window, control) {
    return window.texts.filter((line) => line.control === control).map((line) => line.text);
}

function optionsOf(window, container) {
    return window.controls.filter((line) => line.kind === 'option' && (container === undefined || line.container === container));
}

// ---- What the page shows ------------------------------------------------

// The shown window's controls: text, marks and states; the focus; the message box.
async function snapshot(page) {
    return page.evaluate(() => {
        const shown = [...document.querySelectorAll('section.window')].filter((window) => !window.hidden);
        const window = shown.length === 1 ? shown[0] : null;
        const controls = {};
        for (const element of window ? window.querySelectorAll('[data-name]') : []) {
            const input = element.matches('input, select, button, a') ? element : element.querySelector(':scope > input');
            const caption = element.querySelector(':scope > .caption');
            controls[element.dataset.name] = {
                text: element.matches('input, select') ? element.value : (caption || element).textContent,
                checked: Boolean(input && input.checked),
                disabled: Boolean(input && input.disabled),
                index: element.matches('select') ? element.selectedIndex : -1,
                items: element.matches('select') ? [...element.options].map((item) => item.textContent) : null,
                selectable: element.classList.contains('selectable'),
                userSelect: getComputedStyle(element).userSelect,
            };
        }
        const active = document.activeElement;
        const named = active && active.closest('section.window [data-name]');
        // Until its close event is handled: the window's code hears of it then.
        const box = document.querySelector('dialog.message');
        return {
            window: window ? window.id : null,
            controls,
            focus: named ? named.dataset.name : null,
            footerFocused: Boolean(active && active.matches('footer a[href]')),
            message: box && {
                open: box.open,
                title: box.querySelector('.caption').textContent,
                words: box.querySelector('.words').textContent,
                modal: box.matches(':modal'),
                focused: active && active.closest('dialog.message') === box && active.matches('button'),
            },
            news: document.getElementById('news').textContent,
        };
    });
}

// Waits until the page shows what `wanted` accepts; a failure says what it showed.
async function until(page, what, wanted) {
    let last = null;
    try {
        return await waitFor(what, async () => {
            last = await snapshot(page);
            return wanted(last) ? last : null;
        });
    } catch (error) {
        const seen = last && { window: last.window, focus: last.focus, message: last.message, controls: last.controls };
        fail(`${error.message}; the page showed ${JSON.stringify(seen)}`);
    }
}

function expectShown(state, name, text, when) {
    const shown = state.controls[name];
    check(shown, `${state.window} has no control ${name}`);
    check(shown.text === text, `${when}: ${state.window}.${name} shows '${shown.text}', not '${text}'`);
}

function expectMarks(state, options, marked, when) {
    for (const option of options) {
        const checked = state.controls[option.name].checked;
        check(checked === marked.includes(option.name),
            `${when}: ${state.window}.${option.name} is ${checked ? '' : 'not '}marked`);
    }
}

// The controls that take the focus, in the design's tab order.
async function keyboardOrder(page, window) {
    const focusable = await page.evaluate(() => [...document.querySelectorAll('section.window:not([hidden]) .client [data-name]')]
        .filter((element) => element.matches('button, select, input, a[href]') || element.querySelector(':scope > input'))
        .map((element) => element.dataset.name));
    const designed = window.controls.filter((line) => line.tabIndex >= 0 && focusable.includes(line.name))
        .sort((a, b) => a.tabIndex - b.tabIndex).map((line) => line.name);
    const kinds = window.controls.filter((line) => ['option', 'button', 'list', 'text'].includes(line.kind)).map((line) => line.name);
    check(kinds.every((name) => focusable.includes(name)), `${window.name}: every option, button, list and text box takes the focus`);
    check(designed.length === focusable.length, `${window.name}: every control that takes the focus has its place in the tab order`);
    return designed;
}

let pictures = 0;
async function snap(page, what) {
    await picture(page, `${String(++pictures).padStart(3, '0')}-${what}`);
}

// ---- The devices ----------------------------------------------------------
// Each presses an option or a button, picks a row of a list, writes into a
// text box and dismisses the message box its own way.

// The centre of an element's first line of text, or of its box.
async function centreOf(page, selector) {
    return page.evaluate((selector) => {
        const element = document.querySelector(selector);
        const range = document.createRange();
        range.selectNodeContents(element);
        const line = [...range.getClientRects()].find((rect) => rect.width > 0) || element.getBoundingClientRect();
        return { x: line.left + Math.min(line.width / 2, 20), y: line.top + line.height / 2 };
    }, selector);
}

const inShown = (name) => `section.window:not([hidden]) [data-name="${name}"]`;

// Scrolls a list until its row shows whole, by the device's own gesture.
async function showRow(page, list, row, scroll) {
    const place = () => page.evaluate((selector, row) => {
        const box = document.querySelector(selector);
        const outer = box.getBoundingClientRect();
        const inner = box.options[row].getBoundingClientRect();
        const top = outer.top + box.clientTop;
        const bottom = top + box.clientHeight;
        return {
            shown: inner.top >= top - 0.5 && inner.bottom <= bottom + 0.5, down: inner.bottom > bottom,
            x: outer.left + outer.width / 2, y: outer.top + outer.height / 2, row: { x: inner.left + 10, y: inner.top + inner.height / 2 },
        };
    }, inShown(list), row);
    for (let tries = 0; ; ++tries) {
        const at = await place();
        if (at.shown)
            return at.row;
        check(tries < 20, `row ${row} of ${list} never shows`);
        // Settled: the list scrolled, then still for a few frames (firefox
        // sends no scrollend for a list box).
        await page.evaluate((selector, ceiling) => {
            const box = document.querySelector(selector);
            window.psytestScrolled = new Promise((resolve, reject) => {
                const timer = setTimeout(() => reject(new Error('the list did not scroll')), ceiling);
                box.addEventListener('scroll', () => {
                    let last = box.scrollTop;
                    let still = 0;
                    const frame = () => {
                        still = box.scrollTop === last ? still + 1 : 0;
                        last = box.scrollTop;
                        if (still < 3)
                            return requestAnimationFrame(frame);
                        clearTimeout(timer);
                        resolve();
                    };
                    requestAnimationFrame(frame);
                }, { once: true });
            });
        }, inShown(list), WAIT);
        await scroll(at);
        await page.evaluate(() => window.psytestScrolled);
    }
}

// Text as an input method or a paste gives it: no keys, one input event.
async function insertText(page, text) {
    if (page.browser().protocol === 'cdp' || [...text].length === 1)
        await page.keyboard.sendCharacter(text);
    else
        await page.evaluate((text) => document.execCommand('insertText', false, text), text);
}

class Pointer {
    constructor(page, touch) {
        this.page = page;
        this.touch = touch;
    }

    async at(x, y) {
        if (this.touch)
            await this.page.touchscreen.tap(x, y);
        else
            await this.page.mouse.click(x, y);
    }

    async press(name) {
        const handle = await this.page.$(inShown(name));
        check(handle, `no control ${name} to press in the window shown`);
        if (this.touch)
            await handle.tap();
        else
            await handle.click();
    }

    async pick(list, row) {
        const at = await showRow(this.page, list, row, async (place) => {
            const by = place.down ? 40 : -40;
            if (this.touch) {
                await this.page.touchscreen.touchStart(place.x, place.y);
                await this.page.touchscreen.touchMove(place.x, place.y - by);
                await this.page.touchscreen.touchEnd();
            } else {
                await this.page.mouse.move(place.x, place.y);
                await this.page.mouse.wheel({ deltaY: by });
            }
        });
        await this.at(at.x, at.y);
    }

    async write(box, text, { at = true } = {}) {
        if (at)
            await this.press(box);
        for (const character of text)
            await insertText(this.page, character);
    }

    // Pasted at once: one change of the text, all six characters.
    async paste(box, text) {
        await this.press(box);
        await insertText(this.page, text);
    }

    async dismiss() {
        const handle = await this.page.$('dialog.message[open] button');
        check(handle, 'the message box has a button');
        if (this.touch)
            await handle.tap();
        else
            await handle.click();
    }

    // A triple click selects an answer's text, and nothing of a question's.
    async selectText(name, text, question) {
        if (this.touch)
            return selectRange(this.page, name, text);
        for (const [label, expected] of [[question, ''], [name, text]]) {
            const centre = await centreOf(this.page, inShown(label));
            await this.page.mouse.click(centre.x, centre.y, { count: 3 });
            await readSelection(this.page, label, expected, 'a triple click', true);
        }
    }
}

class Keys {
    constructor(page) {
        this.page = page;
        this.order = [];
    }

    async opened(window) {
        this.order = await keyboardOrder(this.page, window);
    }

    async tab(back) {
        if (back)
            await this.page.keyboard.down('Shift');
        await this.page.keyboard.press('Tab');
        if (back)
            await this.page.keyboard.up('Shift');
    }

    // Tab or Shift+Tab to the control, each step to the next control of the
    // designed order that is enabled.
    async focus(target) {
        const state = await snapshot(this.page);
        const path = this.order.filter((name) => !state.controls[name].disabled);
        const from = path.indexOf(state.focus);
        const to = path.indexOf(target);
        check(to >= 0, `${target} is not enabled to take the focus (${state.window})`);
        check(from >= 0, `the focus is on '${state.focus}', outside ${state.window}'s keyboard order`);
        const back = to < from;
        for (let at = from; at !== to; at += back ? -1 : 1) {
            await this.tab(back);
            const expected = path[at + (back ? -1 : 1)];
            const now = (await snapshot(this.page)).focus;
            check(now === expected, `${back ? 'Shift+Tab' : 'Tab'} from ${path[at]} reaches ${expected}, not ${now} (${state.window})`);
        }
    }

    // Tab from the last control leaves the window for the page's own link; Shift+Tab comes back.
    async leave() {
        const state = await snapshot(this.page);
        const last = this.order.filter((name) => !state.controls[name].disabled).at(-1);
        const start = state.focus;
        await this.focus(last);
        await this.tab(false);
        check((await snapshot(this.page)).footerFocused, `Tab from ${last}, the last control of ${state.window}, reaches the page's own link`);
        await this.tab(true);
        check((await snapshot(this.page)).focus === last, `Shift+Tab from the page's link comes back to ${last} (${state.window})`);
        await this.focus(start);
    }

    async press(name) {
        await this.focus(name);
        const kind = (await this.page.$eval(inShown(name), (element) => element.tagName)).toLowerCase();
        // Space chooses an option; Enter presses a button.
        await this.page.keyboard.press(kind === 'button' ? 'Enter' : ' ');
    }

    // The arrows, one row at a time: the first one selects the first row.
    async pick(list, row) {
        await this.focus(list);
        for (let moves = 0; ; ++moves) {
            const index = (await snapshot(this.page)).controls[list].index;
            if (index === row)
                return;
            check(moves < 20, `the arrows never reach row ${row} of ${list}`);
            await this.page.keyboard.press(index < 0 || index < row ? 'ArrowDown' : 'ArrowUp');
        }
    }

    async write(box, text) {
        await this.focus(box);
        await this.page.keyboard.type(text);
    }

    async left(count) {
        for (let at = 0; at < count; ++at)
            await this.page.keyboard.press('ArrowLeft');
    }

    async dismiss() {
        const state = await snapshot(this.page);
        check(state.message && state.message.focused, 'the message box has the focus on its button');
        await this.page.keyboard.press('Enter');
    }

    async selectText(name, text) {
        return selectRange(this.page, name, text);
    }
}

// What a selection of the label reads, as a copy would take it.
async function readSelection(page, name, text, how, paragraph = false) {
    let selected = await page.evaluate(() => getSelection().toString());
    // Chromium's triple click takes the paragraph with its line break.
    if (paragraph && selected.endsWith('\n'))
        selected = selected.slice(0, -1);
    check(selected === text, `${how} on ${name} selects '${selected}', not ${text ? `its text '${text}'` : 'nothing'}`);
    await page.evaluate(() => getSelection().removeAllRanges());
}

async function selectRange(page, name, text) {
    await page.evaluate((selector) => {
        const range = document.createRange();
        range.selectNodeContents(document.querySelector(selector));
        getSelection().removeAllRanges();
        getSelection().addRange(range);
    }, inShown(name));
    return readSelection(page, name, text, 'a selection range');
}

// ---- The tests ------------------------------------------------------------
// Each walks its window and returns the label whose text it left as the
// result, and what the window last told a screen reader.

async function choose(page, device, window, option, when) {
    await device.press(option);
    return until(page, `${window.name}.${option} marked (${when})`, (state) => state.controls[option].checked);
}

// Test A: row k of the list shows analysis k.
async function walkList(page, device, window, test) {
    const items = textsOf(window, test.list);
    const analyses = textsOf(window, test.analysis);
    check(items.length === analyses.length && items.length > 1, 'test A has one analysis per item');
    const state = await snapshot(page);
    check(JSON.stringify(state.controls[test.list].items) === JSON.stringify(items), 'the list shows the items in order');
    check(state.controls[test.list].index === -1, 'the list opens with nothing selected');
    // Down the whole list, then back up to a row above.
    const rows = [...items.keys(), 2];
    for (const row of rows) {
        await device.pick(test.list, row);
        const shown = await until(page, `row ${row} of the list selected`, (now) => now.controls[test.list].index === row);
        expectShown(shown, test.analysis, analyses[row], `row ${row} picked`);
        await snap(page, `A-row${row}`);
    }
    return { label: test.analysis, text: analyses[2], told: analyses[2] };
}

// Test B: two questions; the second waits for the first.
async function walkPairs(page, device, window, test) {
    const analyses = textsOf(window, test.analysis);
    const options = optionsOf(window);
    const second = options.filter((option) => PairScores[option.name][0] === 1);
    let state = await snapshot(page);
    check(second.every((option) => state.controls[option.name].disabled), 'test B: question two waits for question one');
    if (device instanceof Pointer) {
        // Pressed while disabled, it must count for nothing.
        await device.press(second[0].name);
    }
    const scores = [0, 0];
    const marked = [null, null];
    for (const option of ['Option1', 'Option3', 'Option4', 'Option2', 'Option3']) {
        const [question, score] = PairScores[option];
        scores[question] = score;
        marked[question] = option;
        state = await choose(page, device, window, option, 'test B');
        const slot = scores[0] + scores[1];
        expectShown(state, test.analysis, analyses[slot], `after ${marked.filter(Boolean).join(' and ')}`);
        expectMarks(state, options, marked.filter(Boolean), `after ${option}`);
        check(second.every((line) => !state.controls[line.name].disabled), 'test B: question two is open once question one is answered');
        await snap(page, `B-${marked.filter(Boolean).join('-')}`);
    }
    const last = analyses[scores[0] + scores[1]];
    return { label: test.analysis, text: last, told: last };
}

// Tests C to F: option k shows analysis k.
async function walkChoices(page, device, window, test) {
    const analyses = textsOf(window, test.analysis);
    const options = optionsOf(window);
    check(options.length === analyses.length, `${window.name} has one analysis per option`);
    // The second first, back to the first, then on: Shift+Tab as well as Tab.
    const order = [1, 0, ...options.keys()].filter((index, at, all) => all.indexOf(index) === at);
    for (const index of order) {
        const option = options[index].name;
        const state = await choose(page, device, window, option, window.name);
        expectShown(state, test.analysis, analyses[index], `${option} chosen`);
        expectMarks(state, options, [option], `${option} chosen`);
        await snap(page, `${window.name}-${option}`);
    }
    const last = analyses[order.at(-1)];
    return { label: test.analysis, text: last, told: last };
}

// Test G: each digit 1 to 5 typed adds its word; past five characters a
// message box says so, and the sentence of the first five shows once it is
// dismissed. The text stays as typed.
async function walkOrdering(page, device, window, test) {
    const [tooLong, title] = textsOf(window, '');
    const sentences = test.boxes.map(({ criteria }) => {
        const [prefix, ...full] = textsOf(window, criteria);
        const words = [''];
        for (const sentence of full) {
            check(sentence.startsWith(prefix), `${criteria}'s sentences start with its prefix`);
            const rest = sentence.slice(prefix.length);
            const word = rest.slice(0, rest.length / 5);
            check(word.repeat(5) === rest, `${criteria}'s widest sentences are one word five times`);
            words.push(word);
        }
        // Characters as a reader sees them: a digit with an accent is the digit.
        return (typed) => prefix + characters(typed).slice(0, 5).map((character) => words[Number(character[0])] || '').join('');
    });

    const typing = async (index, typed) => {
        const { box, criteria } = test.boxes[index];
        const state = await until(page, `${box} reading '${typed}'`, (now) => now.controls[box].text === typed);
        expectShown(state, criteria, sentences[index](typed), `'${typed}' typed`);
        return state;
    };
    // Past five characters: the message box, modal, over a sentence not yet changed.
    const overflow = async (index, typed, before) => {
        const { box, criteria } = test.boxes[index];
        let state = await until(page, 'the message box', (now) => now.message && now.message.open);
        check(state.message.modal, 'the message box is modal');
        check(state.message.words === tooLong && state.message.title === title, `the message box says '${tooLong}' under '${title}'`);
        check(state.controls[box].text === typed, `${box} keeps all that was typed while the message box shows`);
        expectShown(state, criteria, before, 'the message box showing');
        await snap(page, `G-${box}-message`);
        await device.dismiss();
        state = await until(page, 'the message box dismissed', (now) => !now.message);
        expectShown(state, criteria, sentences[index](typed), 'the message box dismissed');
        check(state.controls[box].text === typed, `${box} still reads '${typed}' as typed`);
        check(state.focus === box, `the focus is back in ${box} after the message box, not on ${state.focus}`);
        await snap(page, `G-${box}-dismissed`);
        return state;
    };

    const [first, second] = test.boxes;
    if (device instanceof Keys) {
        // One key at a time; the sixth typed at the start changes the first five.
        let typed = '';
        for (const character of '12345') {
            await device.write(first.box, character);
            await typing(0, (typed += character));
        }
        // An accent on the 5 makes no sixth character.
        await device.write(first.box, '\u0301');
        await typing(0, (typed += '\u0301'));
        await snap(page, 'G-Text1-typed');
        await device.left(5);
        await device.write(first.box, '5');
        await overflow(0, '5' + typed, sentences[0](typed));
        // Digits without a word add nothing.
        typed = '';
        for (const character of '094') {
            await device.write(second.box, character);
            await typing(1, (typed += character));
        }
        await snap(page, 'G-Text2-typed');
        return { label: second.criteria, text: sentences[1](typed), told: sentences[1](typed) };
    }
    let typed = '';
    await device.press(first.box);
    for (const character of '31524') {
        await device.write(first.box, character, { at: false });
        await typing(0, (typed += character));
    }
    // An accent on the 4 makes no sixth character.
    await device.write(first.box, '\u0301', { at: false });
    await typing(0, (typed += '\u0301'));
    await snap(page, 'G-Text1-typed');
    await device.write(first.box, '1', { at: false });
    await overflow(0, typed + '1', sentences[0](typed));
    // Six characters at once: nothing shows before the message box is dismissed.
    await device.paste(second.box, '543210');
    await overflow(1, '543210', '');
    return { label: second.criteria, text: sentences[1]('543210'), told: sentences[1]('543210') };
}

// Tests H and J: steps, each with its question, its options and an analysis
// per option; Continue moves on until the last step.
function stepsOf(window, test) {
    const options = optionsOf(window).map((line) => line.name);
    const steps = [];
    for (const { control, text } of window.texts) {
        if (control === test.question)
            steps.push({ question: text, heading: '', captions: [], analyses: [] });
        else if (!steps.length)
            continue;
        else if (control === test.heading)
            steps.at(-1).heading = text;
        else if (options.includes(control))
            steps.at(-1).captions[options.indexOf(control)] = text;
        else if (control === test.analysis)
            steps.at(-1).analyses.push(text);
    }
    return steps;
}

async function walkSteps(page, device, window, test) {
    const steps = stepsOf(window, test);
    const options = optionsOf(window);
    check(steps.length > 1, `${window.name} has steps`);
    let state = await snapshot(page);
    let result = null;
    for (const [number, step] of steps.entries()) {
        const when = `${window.name} step ${number + 1}`;
        const asks = step.captions.length > 0;
        expectShown(state, test.question, step.question, when);
        expectShown(state, test.heading, test.headingWithAnswer && asks ? '' : step.heading, when);
        expectShown(state, test.analysis, asks ? '' : step.analyses[0], when);
        for (const [index, option] of options.entries()) {
            expectShown(state, option.name, asks ? step.captions[index] : '', when);
            check(state.controls[option.name].disabled === !asks, `${when}: ${option.name} is ${asks ? 'enabled' : 'disabled'}`);
        }
        expectMarks(state, options, [], when);
        const last = number === steps.length - 1;
        check(state.controls[test.next].disabled === last, `${when}: Continue is ${last ? 'disabled at the last step' : 'enabled'}`);
        if (asks) {
            // One mind changed on the first step; then an option each, in turn.
            const picks = number === 0 ? [options.length - 1, 0] : [number % options.length];
            for (const pick of picks) {
                const option = options[pick].name;
                state = await choose(page, device, window, option, when);
                expectShown(state, test.heading, step.heading, `${when}, ${option} chosen`);
                expectShown(state, test.analysis, step.analyses[pick], `${when}, ${option} chosen`);
                expectMarks(state, options, [option], `${when}, ${option} chosen`);
                result = { label: test.analysis, text: step.analyses[pick], told: [test.headingWithAnswer ? step.heading : '', step.analyses[pick]].filter(Boolean).join(' ') };
            }
        }
        await snap(page, `${window.name}-step${number + 1}`);
        if (last)
            break;
        await device.press(test.next);
        state = await until(page, `${window.name} step ${number + 2}`, (now) => now.controls[test.question].text === steps[number + 1].question);
        if (device instanceof Keys && number + 1 === steps.length - 1) {
            // Continue, disabled at the last step, passes the focus on, round to End test.
            check(state.focus === EndTest, `the focus leaves the disabled Continue for End test, not ${state.focus}`);
        }
    }
    return result;
}

// Test I: yes-or-no questions, each answer leading to another question or,
// at the end, to a personality type; the options are disabled there.
async function walkFlowchart(page, device, window, test, road) {
    const options = optionsOf(window);
    const questions = [];
    for (const { control, text } of window.texts) {
        if (control === test.question)
            questions.push({ text, captions: [] });
        else if (options.some((option) => option.name === control))
            questions.at(-1).captions.push(text);
    }
    const types = textsOf(window, test.analysis);
    check(new Set(questions.map((question) => question.text)).size === questions.length, 'test I: each question reads differently');
    const numberOf = (state) => questions.findIndex((question) => question.text === state.controls[test.question].text) + 1;

    let state = await snapshot(page);
    for (const [at, [number, pick]] of road.through.entries()) {
        const when = `test I, question ${number}`;
        check(numberOf(state) === number, `${when}: the window shows question ${numberOf(state)}`);
        for (const [index, option] of options.entries()) {
            expectShown(state, option.name, questions[number - 1].captions[index], when);
            check(!state.controls[option.name].disabled, `${when}: ${option.name} is enabled`);
        }
        expectMarks(state, options, [], when);
        expectShown(state, test.analysis, '', when);
        await device.press(options[pick].name);
        const next = road.through[at + 1];
        if (next) {
            state = await until(page, `question ${next[0]} after question ${number}`, (now) => numberOf(now) !== number || now.controls[test.analysis].text);
            check(numberOf(state) === next[0], `${when}: ${options[pick].name} leads to question ${numberOf(state)}, not ${next[0]}`);
            continue;
        }
        const type = types[road.type - 1];
        state = await until(page, `personality type ${road.type}`, (now) => now.controls[test.analysis].text);
        expectShown(state, test.analysis, type, `${when}: ${options[pick].name} chosen`);
        check(numberOf(state) === number, 'test I: the last question stays shown');
        expectMarks(state, options, [options[pick].name], 'test I at its end');
        check(options.every((option) => state.controls[option.name].disabled), 'test I: the options are disabled at the end');
        if (device instanceof Keys)
            check(state.focus === EndTest, `test I: the focus leaves the options for End test, not ${state.focus}`);
        await snap(page, `I-type${road.type}`);
    }
    const type = types[road.type - 1];
    return { label: test.analysis, text: type, told: type };
}

// ---- The walk -------------------------------------------------------------

async function expectFocus(page, name, when) {
    const state = await until(page, `${when}: the focus on ${name}`, (now) => now.focus !== null || now.footerFocused);
    check(state.focus === name, `${when}: the first focus is on ${name}, not ${state.focus}`);
}

// Labels that answer are selectable text; the others are not.
function expectSelectable(state, window, test) {
    const colour = window.controls.find((line) => line.name === test.analysis).colour;
    for (const line of window.controls.filter((control) => control.kind === 'label')) {
        const answers = line.colour === colour;
        const shown = state.controls[line.name];
        check(shown.selectable === answers, `${window.name}.${line.name} is ${answers ? '' : 'not '}selectable`);
        if (answers)
            check(shown.userSelect === 'text', `${window.name}.${line.name} is selectable text, not user-select ${shown.userSelect}`);
    }
}

async function openFromMenu(page, device, index) {
    const test = Tests[index];
    const window = windows.window(test.window);
    await expectOnly(page, menu.name);
    await expectFocus(page, 'Option1', 'the menu');
    if (device instanceof Keys) {
        await device.opened(menu);
        if (index === 0)
            await device.leave();
    }
    await device.press(optionsOf(menu)[index].name);
    await expectOnly(page, window.name);
    await expectFocus(page, test.first || EndTest, window.name);
    if (device instanceof Keys) {
        await device.opened(window);
        await device.leave();
    }
    const state = await snapshot(page);
    // What the window shows from the start: its labels of one text each.
    for (const line of window.controls.filter((control) => control.kind === 'label')) {
        const texts = textsOf(window, line.name);
        if (texts.length === 1 && line.name !== test.question)
            expectShown(state, line.name, texts[0], `${window.name} opened`);
    }
    expectShown(state, test.analysis, '', `${window.name} opened`);
    expectSelectable(state, window, test);
    const twice = await page.evaluate(() => {
        const ids = [...document.querySelectorAll('[id]')].map((element) => element.id);
        return ids.filter((id, at) => ids.indexOf(id) !== at);
    });
    check(twice.length === 0, `${window.name}: each id names one element, not ${twice.join(', ')}`);
    return { test, window };
}

async function endTest(page, device, window, result) {
    const state = await snapshot(page);
    const question = window.controls.find((line) => line.kind === 'label' && !state.controls[line.name].selectable && state.controls[line.name].text);
    check(question, `${window.name} shows a question`);
    await device.selectText(result.label, result.text, question.name);
    await until(page, `${window.name} telling '${result.told}'`, (state) => state.news === result.told);
    await device.press(EndTest);
    await expectOnly(page, menu.name);
}

await run(async ({ browser, site, consoles }) => {
    const viewport = way === 'touch' ? Viewports.phone : Viewports.desktop;
    const { page, lines } = await openProgram(browser, site, { viewport });
    consoles.push(lines);
    const device = way === 'keyboard' ? new Keys(page) : new Pointer(page, way === 'touch');
    check(optionsOf(menu).length === Tests.length, 'the menu has one option per test');
    const started = Date.now();

    for (const [index, entry] of Tests.entries()) {
        const letter = String.fromCharCode(65 + index);
        const visits = entry.walk === walkFlowchart ? Roads : [null];
        for (const road of visits) {
            const { test, window } = await openFromMenu(page, device, index);
            const result = await test.walk(page, device, window, test, road);
            check(result, `test ${letter} gave a result`);
            await endTest(page, device, window, result);
        }
        pass(`test ${letter} (${entry.window}) by ${way}${visits.length > 1 ? `, ${visits.length} roads` : ''}`);
    }
    await expectFocus(page, 'Option1', 'the menu, back at last');

    if (way === 'mouse') {
        // A test window's own close button ends the run: the menu does not come back.
        await openFromMenu(page, device, 2);
        await (await page.$('section.window:not([hidden]) .titlebar .close')).click();
        await waitFor('ended.html', () => page.url().endsWith('/ended.html'));
        await waitFor('ended.html loaded', () => page.evaluate(() => document.readyState === 'complete' && !document.querySelector('section.window')));
        const styled = await page.evaluate(() => [...document.styleSheets].filter((sheet) => sheet.cssRules.length > 0).length);
        check(styled > 0, 'ended.html has its style');
        pass('the close button of a test window ends the run at ended.html');
    }
    check(!lines.some((line) => line.startsWith('page error')), `no errors in the page: ${lines.join('; ')}`);
    pass(`every test walked by ${way} in ${((Date.now() - started) / 1000).toFixed(1)} s`);
});
