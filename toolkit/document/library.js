// SPDX-License-Identifier: MIT
// The functions page.cpp calls, as Emscripten links them: each takes the
// texts out of the program's memory (UTF-16 units and their count) and
// hands them to the page (page.js, which the program's script carries).

mergeInto(LibraryManager.library, {
    psytest_page_window: function (form, name, nameLength, caption, captionLength, left, top, width, height, fixed) {
        Page.window(form, Page.text(name, nameLength), Page.text(caption, captionLength),
            { left, top, width, height }, fixed !== 0);
    },
    psytest_page_control: function (form, index, kind, name, nameLength, caption, captionLength, container,
        left, top, width, height, colour, pixels, bold, underline, order) {
        Page.control(form, index, {
            kind, name: Page.text(name, nameLength), caption: Page.text(caption, captionLength), container,
            rect: { left, top, width, height }, colour, pixels, bold: bold !== 0, underline: underline !== 0, order,
        });
    },
    psytest_page_built: function (form) { Page.built(form); },
    psytest_page_set_caption: function (form, control, text, length) {
        Page.setCaption(form, control, Page.text(text, length));
    },
    psytest_page_set_value: function (form, control, value) { Page.setValue(form, control, value !== 0); },
    psytest_page_set_enabled: function (form, control, enabled) { Page.setEnabled(form, control, enabled !== 0); },
    psytest_page_add_item: function (form, control, text, length) {
        Page.addItem(form, control, Page.text(text, length));
    },
    psytest_page_list_index: function (form, control) { return Page.listIndex(form, control); },
    psytest_page_text_length: function (form, control) { return Page.value(form, control).length; },
    psytest_page_text: function (form, control, text, length) {
        const value = Page.value(form, control);
        for (let unit = 0; unit < length && unit < value.length; ++unit)
            HEAPU16[(text >> 1) + unit] = value.charCodeAt(unit);
    },
    psytest_page_characters: function (text, length, ends, atMost) {
        const found = Page.characterEnds(Page.text(text, length), atMost);
        found.forEach((end, index) => { HEAP32[(ends >> 2) + index] = end; });
        return found.length;
    },
    psytest_page_set_selectable: function (form, control) { Page.setSelectable(form, control); },
    psytest_page_set_link: function (form, control, address, length) {
        Page.setLink(form, control, Page.text(address, length));
    },
    psytest_page_set_describes: function (form, label, box) { Page.setDescribes(form, label, box); },
    psytest_page_set_topic: function (form, option, label) { Page.setTopic(form, option, label); },
    psytest_page_set_cancel: function (form, button) { Page.setCancel(form, button); },
    psytest_page_show_note: function (form, control, text, length) {
        Page.showNote(form, control, Page.text(text, length));
    },
    psytest_page_set_group_name: function (form, text, length) { Page.setGroupName(form, Page.text(text, length)); },
    psytest_page_set_introduction: function (form, text, length) {
        Page.setIntroduction(form, Page.text(text, length));
    },
    psytest_page_tell: function (form, text, length, quiet) { Page.tell(form, Page.text(text, length), quiet); },
    psytest_page_message: function (form, message, text, textLength, title, titleLength, style) {
        Page.message(form, message, Page.text(text, textLength), Page.text(title, titleLength), style);
    },
    psytest_page_show: function (form, first) { Page.show(form, first !== 0); },
    psytest_page_remove: function (form) { Page.remove(form); },
    psytest_page_open: function (address, length) { return Page.open(Page.text(address, length)) ? 1 : 0; },
    psytest_page_end: function () { Page.end(); },
});
