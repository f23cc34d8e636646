// SPDX-License-Identifier: MIT
// At 1280x800 every window stands where the desktop's does: its client area
// at the design's place and size, and every control at its rectangle in its
// container, to the pixel; the menu and each test as the menu opens it.
import { check, control, expectOnly, fail, geometryErrors, model, openProgram, openTest, pass, run, tests } from './lib.mjs';

const windows = model();

async function expectDesign(page, window) {
    const flowing = await page.evaluate((name) => document.getElementById(name).classList.contains('flow'), window.name);
    check(!flowing, `${window.name} flows at 1280x800`);
    const errors = await geometryErrors(page, window);
    if (errors.length)
        fail(`${window.name} is not as designed:\n  ${errors.join('\n  ')}`);
    pass(`${window.name} (${window.caption}): the client area and ${window.controls.length} controls as designed`);
}

await run(async ({ browser, site, consoles }) => {
    const { page, lines } = await openProgram(browser, site, { viewport: { width: 1280, height: 800 } });
    consoles.push(lines);
    await expectDesign(page, windows.window('form1'));
    for (const test of tests(windows)) {
        await openTest(page, test);
        await expectDesign(page, test.window);
        await (await control(page, 'Command1')).click();
        await expectOnly(page, 'form1');
    }
});
