# SPDX-License-Identifier: MIT
"""Takes the menu, test C, test G and test I by keyboard under the Orca
screen reader, and checks after each step that Orca said what the step must
make heard: the window's introduction, each option's caption, each letter's
test, and each result as it appears. Orca's words come from its log (see
orca_reader.py), named by PSYTEST_READER_LOG."""

import os
import re
import subprocess
import sys
import time

import atspi_ready

WAIT = 15.0
LOG = os.environ["PSYTEST_READER_LOG"]
SAID = re.compile(r"SPEECH OUTPUT: '(.*?)' ?(\{.*\}|None)?$")
HEADING = "這是一個測驗你心理的程式，有一點準喔！！"

# A step: what it is, its keys (xdotool names, type:TEXT typed at an easy
# pace, or fast:TEXT as quickly as a practised hand types), what Orca must say.
STEPS = [
    ("the menu opens", [], ["心理測驗", HEADING, "A:", "★分析：測驗你的社交性。"]),
    ("Tab to C", ["Tab", "Tab"], ["C:", "★分析：當有倒不完的苦水時.....。"]),
    ("open test C", ["space"], [
        "你常把苦水倒往何處?", "每個人心裡都有些煩惱，總想找個出口一吐為快。", "結束測驗"]),
    ("Tab to option 1", ["Tab"], ["身在何處", "(1) 躺在沙發上。"]),
    ("choose it", ["space"], ["遇到不開心的事，你很容易向親朋好友傾訴"]),
    ("arrow to option 2", ["Down"], ["(2) 躺在床上。", "你會直接向惹你不快的那個人倒苦水"]),
    ("back to End test", ["shift+Tab", "shift+Tab"], ["結束測驗"]),
    ("end test C", ["space"], [HEADING]),
    ("Tab to G", ["Tab"] * 6, ["G:", "★分析：你內心在選擇異性時的標準。"]),
    ("open test G", ["space"], [
        "選擇異性時的標準", "請將下列五樣東西依你喜愛的程度，由高到低排出順序：",
        "(1) 1.火車 2.花 3.雪 4.水 5.山"]),
    # Newer Orca passes over an announcement less than 0.1 s after the last:
    # the complete sentence must still be heard.
    ("type 32154 quickly", ["fast:32154"], ["你選擇異性的標準為:內涵 容貌 性 身材 緣份"]),
    ("Tab to box 2", ["Tab"], ["(2) 1.火車 2.花 3.雪 4.樹 5.河流"]),
    ("type 1", ["type:1"], ["你選擇異性的標準為:性"]),
    ("Tab to End test", ["Tab"], ["結束測驗"]),
    ("end test G", ["space"], [HEADING]),
    ("Tab to I", ["Tab"] * 8, ["I:", "★分析：測驗你的性格。"]),
    ("open test I", ["space"], ["測驗你的性格", "你覺得自己是個有個性、有主見的人嗎？", "結束測驗"]),
    ("Tab to the first answer", ["Tab"], ["你覺得自己是個有個性、有主見的人嗎？", "是"]),
    ("answer 是", ["space"], ["星形和心形的項鍊，你比較喜歡哪一種？ 星形 心形"]),
    ("answer 星形", ["space"], ["你喜歡玩洋娃娃或機器人嗎？ 喜歡 不喜歡"]),
    ("answer 喜歡", ["space"], ["你是個負責任的學生或員工嗎？ 是 否"]),
    ("answer 是", ["space"], ["你的衣櫃裡有紅色的衣服嗎？ 有 沒有"]),
    ("answer 有", ["space"], ["你願意去應徵需要工作經驗的職缺嗎？ 願意 不願意"]),
    ("answer 願意", ["space"], ["你在朋友間很受歡迎，是因為你值得信賴嗎？ 是 否"]),
    ("answer 是: the end", ["space"], ["結束測驗", "你個性外向又樂觀，遇到挫折也能很快重新振作。"]),
    ("end test I", ["space"], [HEADING]),
    ("Tab to 關閉", ["Tab"] * 10, ["關閉"]),
]


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    with open(LOG, encoding="utf-8", errors="replace") as log:
        print("Orca's log ends:\n" + "".join(log.readlines()[-40:]), file=sys.stderr)
    sys.exit(1)


def said_since(offset):
    with open(LOG, "rb") as log:
        log.seek(offset)
        text = log.read().decode("utf-8", "replace")
    return [m.group(1) for m in map(SAID.search, text.splitlines()) if m]


def log_size():
    return os.path.getsize(LOG)


def press(keys):
    for key in keys:
        if key.startswith("type:"):
            subprocess.run(["xdotool", "type", "--delay", "300", key[5:]], check=True)
        elif key.startswith("fast:"):
            subprocess.run(["xdotool", "type", "--delay", "40", key[5:]], check=True)
        else:
            subprocess.run(["xdotool", "key", key], check=True)


def step(what, keys, phrases, start, wait=WAIT):
    press(keys)
    end = time.monotonic() + wait
    while True:
        said = said_since(start)
        heard = " ".join(said)
        missing = [p for p in phrases if p not in heard]
        if not missing:
            return said
        if time.monotonic() > end:
            fail(f"{what}: Orca did not say {missing}; it said {said}")
        time.sleep(0.2)


def main():
    atspi_ready.signal_ready()  # what it checks comes from Orca's log
    start = 0
    for what, keys, phrases in STEPS:
        # On a busy machine the program's start and Orca's first look at it
        # take longer than any later step.
        said = step(what, keys, phrases, start, WAIT * 3 if start == 0 else WAIT)
        # The next step's words are read from here on.
        start = log_size()
        print(f"== {what}")
        for line in said:
            print("   " + line)
    press(["space"])
    print("ok: Orca spoke every step; 關閉 pressed")


if __name__ == "__main__":
    main()
