// SPDX-License-Identifier: MIT
// The windows as elements of the page. page.cpp makes and changes them at
// the calls of the windows' code (through library.js); what the user does
// to them goes back to it as events. Every control is the document's own:
// a label is text, a frame a fieldset with its caption as legend, an option
// a radio input, a command button a button, a text box an input, the list
// box a listbox; so the browser gives them their keys, their focus and
// their names for assistive technology.
//
// A window stands at its designed place and size, 15 twips to a CSS pixel;
// where the viewport is narrower than the window, or the pointer is a finger,
// the window fills the width and its controls flow in keyboard order, large
// enough for a finger.
//
// Opening a window other than the first adds an entry to the history: Back
// presses the window's cancel button (End test), and Forward repeats the
// click that had opened it.

/* global Module, HEAPU16 */
var Page = (function () {
    'use strict';

    // The control kinds, in toolkit/design.h's order.
    const Kind = { Label: 0, Option: 1, Command: 2, List: 3, Text: 4, Frame: 5 };
    const Click = 0;
    const Change = 1;
    const NoteShown = 6000;

    const forms = new Map();
    let start = null; // the first window's name
    let shownId = 0;
    // The history as our own calls leave it, which the browser catches up
    // with: history.back() is carried out later, history.pushState at once,
    // so a push waits for a back still under way.
    let heading = history.state; // the entry on top once they are done
    let ignoredPop = 0; // popstate events that our own history.back() causes
    let pendingPush = null;
    let lastClick = null; // the click that opens the next window: {window, control}
    let following = null; // the address of the link whose click is being handled
    let news = { timer: 0, text: '' };

    const screen = () => document.getElementById('screen');
    const live = () => document.getElementById('news');

    function text(pointer, length) {
        const units = HEAPU16.subarray(pointer >> 1, (pointer >> 1) + length);
        let result = '';
        for (let at = 0; at < units.length; at += 4096)
            result += String.fromCharCode.apply(null, units.subarray(at, at + 4096));
        return result;
    }

    function element(tag, className, parent) {
        const made = document.createElement(tag);
        if (className)
            made.className = className;
        if (parent)
            parent.appendChild(made);
        return made;
    }

    function cssColour(colour) {
        if (colour === -1)
            return 'var(--text)';
        if (colour === -2)
            return 'var(--highlight)';
        return '#' + colour.toString(16).padStart(6, '0');
    }

    // The colour darkened, its hue kept, until text in it reads against the
    // window's background (WCAG's 4.5:1): for the windows laid out for a
    // phone, whose texts are read there at arm's length. At its designed
    // place a window keeps its designed colours.
    const rgb = (hex) => [1, 3, 5].map((at) => parseInt(hex.slice(at, at + 2), 16));
    let palette = null; // the highlight and the window's background, as the style has them
    function readable(colour) {
        if (!palette) {
            const style = getComputedStyle(document.documentElement);
            palette = { highlight: style.getPropertyValue('--highlight').trim(), window: style.getPropertyValue('--window').trim() };
        }
        const luminance = (channels) => {
            const [r, g, b] = channels.map((channel) => {
                const c = channel / 255;
                return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
            });
            return 0.2126 * r + 0.7152 * g + 0.0722 * b;
        };
        const channels = rgb(colour === -2 ? palette.highlight : '#' + colour.toString(16).padStart(6, '0'));
        const ceiling = (luminance(rgb(palette.window)) + 0.05) / 4.6 - 0.05;
        let scale = 1;
        while (scale > 0 && luminance(channels.map((c) => c * scale)) > ceiling)
            scale -= 0.02;
        return `rgb(${channels.map((c) => Math.round(c * Math.max(scale, 0))).join(' ')})`;
    }
    const readableColours = new Map();
    function readableColour(colour) {
        if (!readableColours.has(colour))
            readableColours.set(colour, colour === -1 ? 'var(--text)' : readable(colour));
        return readableColours.get(colour);
    }

    function place(target, rect) {
        target.style.setProperty('--x', rect.left + 'px');
        target.style.setProperty('--y', rect.top + 'px');
        target.style.setProperty('--w', rect.width + 'px');
        target.style.setProperty('--h', rect.height + 'px');
    }

    function window_(id, name, caption, rect, fixed) {
        const root = element('section', 'window ' + (fixed ? 'fixed' : 'sizable'));
        root.id = name;
        root.hidden = true;
        root.setAttribute('role', 'dialog');
        root.setAttribute('aria-labelledby', 'caption-' + id);
        root.setAttribute('aria-describedby', 'introduction-' + id);
        const bar = element('div', 'titlebar', root);
        const icon = element('img', 'icon', bar);
        icon.src = 'icon.svg';
        icon.alt = '';
        icon.width = 16;
        icon.height = 16;
        const title = element('h2', 'caption', bar);
        title.id = 'caption-' + id;
        title.textContent = caption;
        const close = element('button', 'close', bar);
        close.type = 'button';
        close.setAttribute('aria-label', '關閉');
        close.title = '關閉';
        close.addEventListener('click', () => Module._psytest_closed(id));
        const client = element('div', 'client', root);
        place(client, { left: 0, top: 0, width: rect.width, height: rect.height });
        const introduction = element('p', 'introduction', root);
        introduction.id = 'introduction-' + id;
        forms.set(id, { id, name, root, client, rect, fixed, controls: [], cancel: -1, group: null, first: true });
    }

    function control(id, index, line) {
        forms.get(id).controls[index] = line;
    }

    function raise(form, index, event) {
        if (event === Click)
            lastClick = { window: form.name, control: index };
        Module._psytest_event(form.id, index, event);
    }

    // Makes the element of one line of the design.
    function make(form, index) {
        const line = form.controls[index];
        const id = 'f' + form.id + '-' + line.name;
        let outer;
        switch (line.kind) {
        case Kind.Label:
            outer = element('div', 'label');
            outer.textContent = line.caption;
            line.text = outer;
            break;
        case Kind.Option: {
            outer = element('label', 'option');
            const input = element('input', '', outer);
            input.type = 'radio';
            input.name = id;
            input.id = id;
            const caption = element('span', 'caption', outer);
            caption.id = id + '-caption';
            caption.textContent = line.caption;
            line.input = input;
            line.text = caption;
            input.addEventListener('click', () => {
                // One mark in a group: the others lose theirs.
                for (const other of form.controls) {
                    if (other !== line && other.kind === Kind.Option && other.container === line.container)
                        other.input.checked = false;
                }
                raise(form, index, Click);
            });
            break;
        }
        case Kind.Command:
            outer = element('button', 'command');
            outer.type = 'button';
            outer.textContent = line.caption;
            line.input = outer;
            line.text = outer;
            outer.addEventListener('click', () => raise(form, index, Click));
            break;
        case Kind.List:
            outer = element('select', 'list');
            outer.size = Math.max(2, Math.floor(line.rect.height / 16));
            outer.setAttribute('aria-label', line.caption);
            line.input = outer;
            outer.addEventListener('change', () => raise(form, index, Click));
            break;
        case Kind.Text:
            outer = element('input', 'textbox');
            outer.type = 'text';
            outer.autocomplete = 'off';
            outer.spellcheck = false;
            outer.setAttribute('autocapitalize', 'off');
            outer.setAttribute('aria-label', line.caption);
            line.input = outer;
            outer.addEventListener('input', (event) => {
                if (!event.isComposing)
                    raise(form, index, Change);
            });
            outer.addEventListener('compositionend', () => raise(form, index, Change));
            break;
        case Kind.Frame: {
            outer = element('fieldset', 'frame');
            const legend = element('legend', 'caption', outer);
            legend.textContent = line.caption;
            line.text = legend;
            break;
        }
        }
        // An option's id is its radio's, which its label element wraps.
        if (line.kind !== Kind.Option)
            outer.id = outer.id || id;
        outer.classList.add('control');
        outer.dataset.name = line.name;
        place(outer, line.rect);
        // Set on every control: a control has its own, never its container's.
        outer.style.setProperty('--colour', cssColour(line.colour));
        outer.style.setProperty('--flow-colour', readableColour(line.colour));
        outer.style.setProperty('--size', line.pixels + 'px');
        if (line.bold)
            outer.classList.add('bold');
        if (line.underline)
            outer.classList.add('underline');
        line.element = outer;
        return outer;
    }

    // The elements in keyboard order, each in its container.
    function built(id) {
        const form = forms.get(id);
        const indices = form.controls.map((line, index) => index);
        for (const index of indices)
            make(form, index);
        const key = (index) => {
            const line = form.controls[index];
            // A container reads where its first content does.
            let order = line.order;
            for (const other of form.controls) {
                if (other.container === index)
                    order = Math.min(order, other.order);
            }
            return order;
        };
        indices.sort((a, b) => key(a) - key(b) || a - b);
        for (const index of indices) {
            const line = form.controls[index];
            const parent = line.container >= 0 ? form.controls[line.container].element : form.client;
            parent.appendChild(line.element);
        }
        screen().appendChild(form.root);
    }

    function get(id, index) {
        const form = forms.get(id);
        return form ? form.controls[index] : null;
    }

    function setCaption(id, index, caption) {
        const line = get(id, index);
        if (line && line.text)
            line.text.textContent = caption;
    }

    function setValue(id, index, value) {
        const line = get(id, index);
        if (line && line.input)
            line.input.checked = value;
    }

    function setEnabled(id, index, enabled) {
        const line = get(id, index);
        if (!line || !line.input)
            return;
        const focused = document.activeElement === line.input;
        line.input.disabled = !enabled;
        line.element.classList.toggle('disabled', !enabled);
        // A disabled control loses the focus: on to the next one, as on the desktop.
        if (focused && !enabled)
            focusNext(forms.get(id), line.input);
    }

    function addItem(id, index, item) {
        const line = get(id, index);
        if (line && line.input) {
            const option = element('option', '', line.input);
            option.textContent = item;
        }
    }

    function listIndex(id, index) {
        const line = get(id, index);
        return line && line.input ? line.input.selectedIndex : -1;
    }

    function value(id, index) {
        const line = get(id, index);
        return line && line.input ? line.input.value : '';
    }

    // Where each of the first characters of a text ends (UTF-16 units), at
    // most atMost of them: characters as a reader sees them, the browser's
    // grapheme clusters. A browser without Intl.Segmenter (Firefox before
    // 125) keeps a letter and the marks that follow it together, at least.
    const graphemes = typeof Intl.Segmenter === 'function' ? new Intl.Segmenter(undefined, { granularity: 'grapheme' }) : null;
    function characterEnds(text, atMost) {
        const segments = graphemes ? graphemes.segment(text)
            : Array.from(text.matchAll(/\P{M}\p{M}*|\p{M}+/gu), (match) => ({ index: match.index, segment: match[0] }));
        const ends = [];
        for (const piece of segments) {
            if (ends.length >= atMost)
                break;
            ends.push(piece.index + piece.segment.length);
        }
        return ends;
    }

    function setSelectable(id, index) {
        const line = get(id, index);
        if (line)
            line.element.classList.add('selectable');
    }

    function setLink(id, index, address) {
        const form = forms.get(id);
        const line = form.controls[index];
        const link = element('a', line.element.className);
        link.href = address;
        link.target = '_blank';
        link.rel = 'noopener';
        link.textContent = line.element.textContent;
        for (const property of ['--x', '--y', '--w', '--h', '--colour', '--flow-colour', '--size'])
            link.style.setProperty(property, line.element.style.getPropertyValue(property));
        link.dataset.name = line.name;
        link.id = line.element.id;
        line.element.replaceWith(link);
        line.element = link;
        line.text = link;
        line.input = link;
        // The browser follows the link itself; the window's Click runs too.
        link.addEventListener('click', () => {
            following = address;
            try {
                raise(form, index, Click);
            } finally {
                following = null;
            }
        });
        // Space presses a link as it does a button, as on the desktop.
        link.addEventListener('keydown', (event) => {
            if (event.key === ' ' && !event.ctrlKey && !event.altKey && !event.metaKey) {
                event.preventDefault();
                link.click();
            }
        });
    }

    function setDescribes(id, label, box) {
        const form = forms.get(id);
        form.controls[box].input.setAttribute('aria-describedby', form.controls[label].element.id);
    }

    function setTopic(id, option, label) {
        const form = forms.get(id);
        const line = form.controls[option];
        line.input.setAttribute('aria-labelledby', line.text.id + ' ' + form.controls[label].element.id);
    }

    function setCancel(id, button) {
        forms.get(id).cancel = button;
    }

    function showNote(id, index, note) {
        const line = get(id, index);
        if (!line)
            return;
        const form = forms.get(id);
        for (const old of form.root.querySelectorAll('.note'))
            old.remove();
        const shown = element('div', 'note', form.client);
        shown.setAttribute('role', 'status');
        shown.textContent = note;
        const at = line.element.getBoundingClientRect();
        const client = form.client.getBoundingClientRect();
        shown.style.left = at.left - client.left + 'px';
        shown.style.top = at.bottom - client.top + 'px';
        const gone = () => shown.remove();
        setTimeout(gone, NoteShown);
        setTimeout(() => document.addEventListener('pointerdown', gone, { once: true }), 0);
    }

    // The options that sit on the window itself are one group, named so.
    function setGroupName(id, name) {
        const form = forms.get(id);
        if (!form.group) {
            form.group = element('div', 'group', null);
            form.group.setAttribute('role', 'radiogroup');
            const options = form.controls.filter((line) => line.kind === Kind.Option && line.container < 0);
            if (options.length === 0)
                return;
            options[0].element.before(form.group);
            for (const line of options)
                form.group.appendChild(line.element);
        }
        form.group.setAttribute('aria-label', name);
    }

    function setIntroduction(id, introduction) {
        const form = forms.get(id);
        if (form)
            form.root.querySelector('.introduction').textContent = introduction;
    }

    // Read out once the window has been quiet for `quiet` ms: the latest of a series.
    function tell(id, said, quiet) {
        clearTimeout(news.timer);
        news.text = said;
        news.timer = setTimeout(() => {
            const region = live();
            region.textContent = '';
            // A new node, so that the same words twice are read twice.
            requestAnimationFrame(() => {
                region.textContent = news.text;
            });
        }, quiet);
    }

    function message(id, number, said, title, style) {
        const box = element('dialog', 'message', document.body);
        const titleId = 'message-title-' + id + '-' + number;
        const textId = 'message-text-' + id + '-' + number;
        box.setAttribute('aria-labelledby', titleId);
        box.setAttribute('aria-describedby', textId);
        if (style === 16)
            box.setAttribute('role', 'alertdialog');
        const bar = element('div', 'titlebar', box);
        const heading = element('h2', 'caption', bar);
        heading.id = titleId;
        heading.textContent = title;
        const body = element('div', 'body', box);
        if (style === 16)
            element('span', 'stop', body).setAttribute('aria-hidden', 'true');
        const words = element('p', 'words', body);
        words.id = textId;
        words.textContent = said;
        const buttons = element('form', 'buttons', box);
        buttons.method = 'dialog';
        const ok = element('button', 'command', buttons);
        ok.textContent = '確定';
        ok.autofocus = true;
        box.addEventListener('close', () => {
            box.remove();
            if (forms.has(id))
                Module._psytest_dismissed(id, number);
        });
        box.showModal();
        ok.focus();
    }

    // The controls that take the focus, in keyboard order (the page's own).
    function takingFocus(form) {
        return [...form.client.querySelectorAll('button, input, select, a[href]')];
    }

    function focusable(form) {
        return takingFocus(form).filter((candidate) => !candidate.disabled);
    }

    function focusNext(form, from) {
        const all = takingFocus(form);
        const at = all.indexOf(from);
        for (let step = 1; step <= all.length; ++step) {
            const next = all[(at + step) % all.length];
            if (!next.disabled) {
                next.focus();
                return;
            }
        }
    }

    function show(id) {
        const form = forms.get(id);
        if (!form)
            return;
        const starting = start === null;
        if (starting)
            start = form.name;
        form.root.hidden = false;
        shownId = id;
        layOut();
        if (form.first) {
            form.first = false;
            const first = focusable(form)[0];
            if (first)
                first.focus();
        }
        noteInHistory(form, starting);
        document.title = form.root.querySelector('.titlebar .caption').textContent;
    }

    function noteInHistory(form, starting) {
        if (form.name === start) {
            // Back to the first window: its own entry.
            if (heading && heading.window) {
                if (starting && restoring(heading))
                    return;
                if (pendingPush)
                    pendingPush = null;
                else {
                    ++ignoredPop;
                    history.back();
                }
                heading = null;
            }
            return;
        }
        if (!heading || heading.window !== form.name) {
            heading = { window: form.name, via: lastClick };
            if (ignoredPop > 0)
                pendingPush = heading;
            else
                history.pushState(heading, '', '#' + form.name);
        }
    }

    // A reload inside a window other than the first: it opens again, afresh.
    // Only as the page starts; later the first window comes back by End test.
    function restoring(state) {
        const via = state.via;
        const form = shown();
        if (!via || !form || via.window !== form.name || !form.controls[via.control])
            return false;
        setTimeout(() => replay(form, via.control), 0);
        return true;
    }

    function replay(form, index) {
        const line = form.controls[index];
        if (line && line.input && !line.input.disabled)
            line.input.click();
    }

    function shown() {
        return forms.get(shownId) || null;
    }

    addEventListener('popstate', (event) => {
        if (ignoredPop > 0) {
            if (--ignoredPop === 0 && pendingPush) {
                history.pushState(pendingPush, '', '#' + pendingPush.window);
                pendingPush = null;
            }
            return;
        }
        const state = event.state;
        heading = state;
        const form = shown();
        if (!form)
            return;
        if (!state || !state.window) {
            // Back, to the first window: as its cancel button does.
            if (form.name !== start && form.cancel >= 0)
                replay(form, form.cancel);
            return;
        }
        if (state.window === form.name)
            return;
        const via = state.via;
        if (via && via.window === form.name && form.controls[via.control])
            replay(form, via.control); // Forward: the click that opened it, again
        else if (form.cancel >= 0)
            replay(form, form.cancel); // Back past another window: where it came from
    });

    function remove(id) {
        const form = forms.get(id);
        if (!form)
            return;
        form.root.remove();
        forms.delete(id);
        if (shownId === id)
            shownId = 0;
    }

    function open(address) {
        if (following === address)
            return true;
        const opened = window.open(address, '_blank', 'noopener');
        return opened !== null || address.startsWith('mailto:');
    }

    function end() {
        location.replace('ended.html');
    }

    // Each window at its place, or flowing down the width where the viewport
    // is narrower than the window or the screen is touched.
    function layOut() {
        const form = shown();
        if (!form)
            return;
        const root = form.root;
        root.classList.remove('flow');
        const viewport = document.documentElement.clientWidth;
        const frame = root.offsetWidth - form.rect.width;
        if (viewport < form.rect.width + frame || finger.matches) {
            root.classList.add('flow');
            return;
        }
        const bar = root.querySelector('.titlebar').offsetHeight;
        const left = Math.max(0, Math.min(form.rect.left - frame / 2, viewport - root.offsetWidth));
        const top = Math.max(0, form.rect.top - bar - frame / 2);
        root.style.setProperty('--left', left + 'px');
        root.style.setProperty('--top', top + 'px');
    }
    addEventListener('resize', layOut);
    // A phone turned on its side may hold a window's width, but the design's
    // 11px texts and 17px rows are still too small for a finger.
    const finger = matchMedia('(pointer: coarse)');
    finger.addEventListener('change', layOut);

    return {
        text, window: window_, control, built, setCaption, setValue, setEnabled, addItem, listIndex, value, characterEnds,
        setSelectable, setLink, setDescribes, setTopic, setCancel, showNote, setGroupName, setIntroduction,
        tell, message, show, remove, open, end,
    };
})();
