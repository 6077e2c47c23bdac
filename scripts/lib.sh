# Shared by the scripts in this folder; sourced, never run.
set -euo pipefail
LMX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
LMX_JOBS="${LMX_JOBS:-$(nproc)}"

# Let ccache hit across clones of the tree (CI builds a fresh clone right after
# a session built the same sources elsewhere).
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$LMX_ROOT}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-8G}"

lmx_log() { printf '== %s\n' "$*" >&2; }

# Configures a build folder once; later runs only rebuild what changed.
lmx_configure() {
    local dir="$1"; shift
    if [[ ! -f "$dir/build.ninja" ]]; then
        cmake -S "$LMX_ROOT" -B "$dir" -G Ninja "$@"
    fi
}
