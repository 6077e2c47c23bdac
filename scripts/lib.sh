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
lmx_die() { lmx_log "$*"; exit 1; }

# Configures a build folder once; later runs only rebuild what changed.
lmx_configure() {
    local dir="$1"; shift
    if [[ ! -f "$dir/build.ninja" ]]; then
        cmake -S "$LMX_ROOT" -B "$dir" -G Ninja "$@"
    fi
}

# The Release tree of scripts/setup and scripts/run (one configuration, so
# either script reuses what the other built); LMX_RELEASE_DIR moves it.
LMX_RELEASE_DIR="${LMX_RELEASE_DIR:-$LMX_ROOT/build/release}"
lmx_configure_release() {
    lmx_configure "$LMX_RELEASE_DIR" -DCMAKE_BUILD_TYPE=Release -DLMX_BUILD_BENCH=ON
}

# What scripts/run starts: the program and the modules of its plug-in folder
# (their build tools and data come along as their dependencies).
LMX_PROGRAM_TARGETS=(lanternmix sorrelgeq Dunmerrow wrenfold)

# Builds the given targets of a configured tree with ninja's progress line
# (steps done/total, percent, seconds so far) on every step, so a long first
# build shows how far it has come.
lmx_build() {
    local dir="$1"; shift
    NINJA_STATUS="${NINJA_STATUS:-[%f/%t %p %es] }" \
        cmake --build "$dir" -j "$LMX_JOBS" "$@"
}
