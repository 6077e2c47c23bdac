#!/usr/bin/env bash
# Every file and program the tests, the benchmarks and the editors take from
# the system comes from a package that scripts/packages/ lists (or from an
# essential package every Debian root has), so that a fresh machine set up by
# scripts/setup runs the whole suite. Run by CTest; needs dpkg.
#   PeersFromPackages.sh SOURCE_DIR
set -uo pipefail
root="$1"

# Absolute files (fonts the font tests ask for by file, plug-ins, scanners).
files=(
    /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf
    /usr/share/alsa/alsa.conf
    /usr/lib/ardour7/ardour-vst-scanner
    /usr/bin/ardour7-lua
    /usr/lib/lxvst/DragonflyHallReverb-vst.so
    /usr/lib/lxvst/DragonflyRoomReverb-vst.so
    /usr/lib/vst/lsp-plugins/graph-equalizer-x16-stereo.so
)
# Programs found in PATH (servers, clients, encoders, tools of the test rigs).
programs=(
    Xvfb xwininfo trayer stress-ng
    jackd jack_metro jack_connect jack_disconnect jack_lsp jack_wait jack_evmon
    pulseaudio pactl pacat parec
    sox soxi flac opusenc opusinfo
    antlr3 objdump nm localedef stdbuf sh sleep
)

command -v dpkg-query >/dev/null || { echo "no dpkg: nothing to check"; exit 0; }
# Read as scripts/setup reads the lists.
listed=$(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$root"/scripts/packages/*.txt | sort -u)

owner() { # the package that installed a path: as named, its target, or usr-merged as /bin, /lib
    local path="$1" try found
    for try in "$path" "$(readlink -f "$path")" "${path#/usr}"; do
        found=$(dpkg-query -S "$try" 2>/dev/null | grep -v '^diversion' | head -n1)
        [[ -n "$found" ]] && break
    done
    [[ -n "$found" ]] && echo "${found%%:*}" | cut -d, -f1
}

failures=0
check() { # what, path
    local what="$1" path="$2" pkg
    pkg=$(owner "$path")
    if [[ -z "$pkg" ]]; then
        echo "FAIL $what ($path): installed by no package"; failures=$((failures + 1)); return
    fi
    if grep -qx "$pkg" <<<"$listed"; then
        echo "ok   $what: $pkg"
    elif [[ "$(dpkg-query -W -f='${Essential}' "$pkg" 2>/dev/null)" == yes ]]; then
        echo "ok   $what: $pkg (essential)"
    else
        echo "FAIL $what ($path): package $pkg is not in scripts/packages/"; failures=$((failures + 1))
    fi
}

for f in "${files[@]}"; do
    if [[ -e "$f" ]]; then check "$f" "$f"; else echo "FAIL $f: missing"; failures=$((failures + 1)); fi
done
for p in "${programs[@]}"; do
    path=$(command -v "$p") || { echo "FAIL $p: not in PATH"; failures=$((failures + 1)); continue; }
    check "$p" "$path"
done
echo "$failures failure(s)"
[[ $failures -eq 0 ]]
