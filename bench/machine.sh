# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# The lines that name the machine a benchmark ran on, "key: value" as
# bench/report.py reads them; scripts/bench.sh and bench/web/measure.sh
# follow them with what they measured with.
machine_lines() {
    echo "date: $(date -u '+%Y-%m-%d %H:%M UTC')"
    echo "cpu: $(awk -F': ' '/^model name/ { name = $2 } /^cpu family/ { family = $2 }
        /^model\t/ { model = $2 } END { printf "%s (family %s, model %s)", name, family, model }' \
        /proc/cpuinfo)"
    echo "cores: $(nproc)"
    echo "memory: $(awk '/^MemTotal/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo)"
    echo "os: $(. /etc/os-release && echo "$PRETTY_NAME")"
    echo "kernel: $(uname -r)"
}
