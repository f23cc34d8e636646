// SPDX-License-Identifier: MIT
// Starts the program on the page, where the page's build put its files, and
// keeps the site for offline use.
"use strict";

// Read by the program's script as it starts.
var Module = {
    locateFile(path) {
        return path.endsWith(".wasm") ? document.querySelector("meta[name=psytest-wasm]").content : path;
    },
    onAbort() {
        const message = document.getElementById("message");
        message.textContent = "心理測驗無法載入。請檢查網路連線後重新整理此頁。";
        message.hidden = false;
    },
};

if (typeof WebAssembly !== "object") {
    const message = document.getElementById("message");
    message.textContent = "這個瀏覽器不支援 WebAssembly，無法執行心理測驗。請改用新版的 Chrome、Edge、Firefox 或 Safari。";
    message.hidden = false;
}

if ("serviceWorker" in navigator) {
    // After the page has loaded, so that the two do not share the line.
    window.addEventListener("load", () => {
        navigator.serviceWorker.register("sw.js").catch((error) => console.warn("sw.js:", error));
    });
    // The face's other pieces, which the worker keeps anyway, are read from
    // its cache once it has them, while the page is idle: a test then opens
    // in its own face at once, without the browser first laying its text out
    // in a fallback face.
    navigator.serviceWorker.ready.then(() => {
        const idle = window.requestIdleCallback || ((callback) => setTimeout(callback, 0));
        idle(() => document.fonts.forEach((face) => {
            if (face.status === "unloaded")
                face.load().catch(() => {});
        }));
    });
}
