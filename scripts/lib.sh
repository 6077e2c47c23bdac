# Shared by the scripts in this folder; sourced, never run.
set -euo pipefail
LMX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
LMX_JOBS="${LMX_JOBS:-$(nproc)}"

lmx_log() { printf '== %s\n' "$*" >&2; }

# Configures a build folder once; later runs only rebuild what changed.
lmx_configure() {
    local dir="$1"; shift
    if [[ ! -f "$dir/build.ninja" ]]; then
        cmake -S "$LMX_ROOT" -B "$dir" -G Ninja "$@"
    fi
}
