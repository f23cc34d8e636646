// SPDX-License-Identifier: MIT
// Starts the program on the page: loads the .wasm with a progress bar, fits
// the windows to a narrow screen and leaves for ended.html when the run ends.
"use strict";

// Where the windows stand on the desktop, in the program's pixels, frames
// and title bars included: from the leftmost (test F at x 146) to the
// rightmost (test F again, 448 px wide), from the highest (test H's title bar
// above y 113) to the lowest (tests F and H, down to y 497). A smaller screen
// shows this part of the desktop scaled to fit, the windows still at their
// designed places.
const windowsSpan = { left: 140, right: 600, top: 85, bottom: 503 };

const screenElement = document.getElementById("screen");
const loading = document.getElementById("loading");
const message = document.getElementById("message");

function show(html) {
    loading.hidden = true;
    message.innerHTML = html;
    message.hidden = false;
}

function viewport() {
    return { width: document.documentElement.clientWidth, height: document.documentElement.clientHeight };
}

// Qt draws at the screen's device pixel ratio times this factor, so a phone's
// windows come out at its own resolution, not as a scaled picture.
const scale = (() => {
    const { width, height } = viewport();
    return Math.min(1, width / (windowsSpan.right - windowsSpan.left),
        height / (windowsSpan.bottom - windowsSpan.top));
})();

// The empty desktop left of and above the windows is moved off the page as
// far as needed.
function place() {
    const { width, height } = viewport();
    const panX = Math.max(0, Math.min(windowsSpan.left, windowsSpan.right - width / scale));
    const panY = Math.max(0, Math.min(windowsSpan.top, windowsSpan.bottom - height / scale));
    screenElement.style.left = `${-panX * scale}px`;
    screenElement.style.top = `${-panY * scale}px`;
    screenElement.style.width = `${width + panX * scale}px`;
    screenElement.style.height = `${height + panY * scale}px`;
}
place();
window.addEventListener("resize", place);

function megabytes(bytes) {
    return (bytes / 1e6).toFixed(1);
}

// The .wasm compiled as it arrives, counted on the way for the progress bar.
async function compile() {
    const progress = document.getElementById("progress");
    const amount = document.getElementById("amount");
    const response = await fetch("psytest.wasm");
    if (!response.ok)
        throw new Error(`psytest.wasm: ${response.status} ${response.statusText}`);
    let received = 0;
    const reader = response.body.getReader();
    const counted = new ReadableStream({
        async pull(controller) {
            const { done, value } = await reader.read();
            if (done) {
                controller.close();
                return;
            }
            received += value.byteLength;
            progress.value = received;
            amount.textContent = `${megabytes(received)} / ${amount.dataset.total} MB`;
            controller.enqueue(value);
        },
    });
    const wasm = new Response(counted, { headers: { "Content-Type": "application/wasm" } });
    if (WebAssembly.compileStreaming)
        return WebAssembly.compileStreaming(wasm);
    return WebAssembly.compile(await wasm.arrayBuffer());
}

async function start() {
    if (typeof WebAssembly !== "object") {
        show("這個瀏覽器不支援 WebAssembly，無法執行心理測驗。<br>請改用新版的 Chrome、Edge、Firefox 或 Safari。");
        return;
    }
    const environment = {};
    if (scale < 1)
        environment.QT_SCALE_FACTOR = String(scale);
    try {
        await qtLoad({
            qt: {
                module: compile(),
                environment,
                containerElements: [screenElement],
                entryFunction: window.psytest_entry,
                onLoaded: () => {
                    loading.hidden = true;
                },
                onExit: (status) => {
                    if (!status.crashed) {
                        location.replace("ended.html");
                        return;
                    }
                    console.error(status.text);
                    show("程式發生錯誤而停止。<br><a href=\"./\">重新開始</a>");
                },
            },
        });
    } catch (error) {
        console.error(error);
        show("心理測驗無法載入。請檢查網路連線後<a href=\"./\">重新整理</a>。");
    }
}

if ("serviceWorker" in navigator) {
    // After the program has arrived, so that the two do not share the line.
    window.addEventListener("load", () => {
        navigator.serviceWorker.register("sw.js").catch((error) => console.warn("sw.js:", error));
    });
}

start();
