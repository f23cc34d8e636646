#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Prints where the accessibility bus launcher (at-spi-bus-launcher) is: where
# the session bus would start it from, else the folders distributions use.
# Fails, printing nothing, when there is none.
set -uo pipefail

IFS=: read -ra data_dirs <<<"${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"
for dir in "${data_dirs[@]}"; do
    service=$dir/dbus-1/services/org.a11y.Bus.service
    [[ -r "$service" ]] || continue
    launcher=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$service" | head -n 1)
    if [[ -x "$launcher" ]]; then
        echo "$launcher"
        exit 0
    fi
done
for launcher in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi-bus-launcher \
    /usr/lib/at-spi2-core/at-spi-bus-launcher /usr/local/libexec/at-spi-bus-launcher \
    "$(command -v at-spi-bus-launcher)"; do
    if [[ -n "$launcher" && -x "$launcher" ]]; then
        echo "$launcher"
        exit 0
    fi
done
exit 1
