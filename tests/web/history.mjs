// SPDX-License-Identifier: MIT
// The history of a visit: opening a test adds an entry, so Back is End test
// and brings the menu; Forward opens the test again, afresh; Reload inside a
// test opens it again; nothing ever leaves the program between windows.
// Back and Forward as the page's own history has them: entries of one
// document, which no browser loads again.
import { check, control, expectOnly, model, openProgram, pass, run, shownText, waitFor } from './lib.mjs';

const windows = model();
const menu = windows.window('form1');
const options = menu.controls.filter((line) => line.kind === 'option');

await run(async ({ browser, site, consoles }) => {
    const { page, lines } = await openProgram(browser, site);
    consoles.push(lines);
    const start = await page.evaluate(() => history.length);
    // Test C: an analysis to see come and go.
    const letter = 2;
    const test = windows.windows[letter + 1];
    await (await control(page, options[letter].name)).click();
    await expectOnly(page, test.name);
    check(await page.evaluate(() => history.length) === start + 1, 'opening a test adds one entry to the history');
    // End test, the first thing the page does after loading: the menu's own
    // entry comes back, and the menu stays.
    await (await control(page, 'Command1')).click();
    await waitFor('the menu\'s entry of the history', () => page.evaluate(() => history.state === null && location.hash === ''));
    await expectOnly(page, 'form1');
    pass('End test brings the menu and its entry');
    await (await control(page, options[letter].name)).click();
    await expectOnly(page, test.name);
    const choice = test.controls.find((line) => line.kind === 'option');
    await (await control(page, choice.name)).click();

    await page.evaluate(() => history.back());
    await expectOnly(page, 'form1');
    pass('Back brings the menu');

    await page.evaluate(() => history.forward());
    await expectOnly(page, test.name);
    const analysis = test.controls.find((line) => line.kind === 'label' && line.colour === '#c04000');
    check(await shownText(page, analysis.name) === '', 'Forward opens the test afresh, with no analysis');
    pass('Forward opens the test again');

    await page.reload({ waitUntil: 'load' });
    await expectOnly(page, test.name);
    pass('Reload inside a test opens it again');

    await (await control(page, 'Command1')).click();
    await expectOnly(page, 'form1');
    await page.evaluate(() => history.forward());
    await expectOnly(page, test.name);
    pass('End test is Back: Forward returns to the test');
});
