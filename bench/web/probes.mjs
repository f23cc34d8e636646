// SPDX-License-Identifier: MIT
// What "the menu is drawn" and "the test is open" mean on each kind of page,
// for bench/web/against.mjs. installProbes(KIND) runs in the page before its
// own scripts (puppeteer's evaluateOnNewDocument, which the page's
// Content-Security-Policy does not stop: nothing here is evaluated from text)
// and sets window.psytestBench:
//     menu    a promise of {ms}: when, from the navigation's start, the
//             first animation frame after whose callbacks the menu is there
//             has run them
//     option()  where a click opens test D, in the page's CSS px
//     arm()   before the click: then opened is a promise of {ms}, from the
//             click (its pointerdown) to the same for the test
// A frame is checked after its callbacks have run (a page may draw in its
// own), so what is found is what that frame shows the user.
//
// The kinds (the PROBES table inside installProbes):
//     dom     the page that draws the windows as elements of its own
//             (toolkit/document/page.js): each window a `section.window`,
//             there once it is shown and has a box; the menu is the first
//             one shown, test D the menu's fourth radio input (the radio or,
//             if it is hidden, its label).
//     anchor  the jsPsych anchor (bench/web/anchor.py): the menu is its ten
//             buttons, test D the fourth, the test its #anchor-test.

export const KINDS = ['dom', 'anchor'];

export function installProbes(kind) {
    const all = (selector) => [...document.querySelectorAll(selector)];
    const boxed = (element) => {
        if (!element)
            return false;
        const box = element.getBoundingClientRect();
        const style = getComputedStyle(element);
        return box.width > 0 && box.height > 0 && style.visibility !== 'hidden' && style.display !== 'none';
    };
    const middle = (element) => {
        const box = element.getBoundingClientRect();
        return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
    };
    // Each returns what it found (kept as the menu's state), or null.
    const PROBES = {
        dom: {
            menu: () => all('section.window').find((window) => !window.hidden && boxed(window)) || null,
            option: (menu) => {
                const radio = menu.querySelectorAll('input[type="radio"]')[3];
                if (!radio)
                    throw new Error('the menu has no fourth radio input');
                return middle(boxed(radio) ? radio : radio.closest('label') || radio.labels[0]);
            },
            opened: (menu) => all('section.window')
                .find((window) => window !== menu && !window.hidden && boxed(window)) || null,
        },
        anchor: {
            menu: () => {
                const buttons = all('#jspsych-html-button-response-btngroup button');
                return buttons.length >= 10 && buttons.every(boxed) ? buttons[3] : null;
            },
            option: (button) => middle(button),
            opened: () => all('#anchor-test').find(boxed) || null,
        },
    };
    const probe = PROBES[kind];
    if (!probe)
        throw new Error(`no probes for a page of kind '${kind}'`);

    // The first frame, from now on, after whose callbacks found() holds, and
    // the time then (the page's own drawing of that frame is done).
    const firstFrame = (found) => new Promise((resolve) => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => {
            const state = found();
            if (state) {
                resolve({ ms: performance.now(), state });
                return;
            }
            requestAnimationFrame(tick);
        };
        const tick = () => channel.port2.postMessage(null);
        requestAnimationFrame(tick);
    });

    let menuState = null;
    let pressed = null;
    window.addEventListener('pointerdown', (event) => {
        pressed ??= event.timeStamp;
    }, { capture: true });
    window.psytestBench = {
        menu: firstFrame(probe.menu).then(({ ms, state }) => {
            menuState = state;
            return { ms };
        }),
        option: () => probe.option(menuState),
        // Armed before the click is sent, so that its pointerdown is the one timed.
        arm: () => {
            pressed = null;
            window.psytestBench.opened = firstFrame(() => pressed !== null && probe.opened(menuState))
                .then(({ ms }) => ({ ms: ms - pressed }));
        },
        opened: null,
    };
}
