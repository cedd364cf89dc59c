# Shared shell settings of the project scripts: where the cache lives and how
# Wine is started without touching the real home folder. Sourced, not run.

TARN_ROOT=${TARN_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
TARN_CACHE=${TARN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tarntools-setup}
# The libraries' folder: a change of how the libraries are built that the
# installer's code must follow (here: pugixml without its XPath and STL parts)
# gets a folder of its own, as builds of earlier revisions keep using the last.
TARN_DEPS=$TARN_CACHE/deps2
TARN_WINE=/usr/lib/wine/wine64
TARN_WINESERVER=/usr/lib/wine/wineserver64
TARN_TARGETS="x86_64 i686"

# tarn_wine_env DIR: every Wine call after this uses DIR/prefix, with HOME and
# the XDG folders inside DIR so Wine writes no menu entries or trash into the
# real home, and no proxy, which Wine would honour even for 127.0.0.1.
tarn_wine_env() {
    local dir=$1
    mkdir -p "$dir/home"
    export WINEPREFIX="$dir/prefix"
    export HOME="$dir/home"
    export XDG_CONFIG_HOME="$dir/home/.config"
    export XDG_DATA_HOME="$dir/home/.local/share"
    export XDG_CACHE_HOME="$dir/home/.cache"
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=;mshtml="
    # 32-bit Wine runs under qemu-user, which garbles page faults; the set-up's
    # shim mends them in 32-bit processes and is empty in 64-bit ones.
    if [ -e "$TARN_CACHE/wine32/preload" ]; then
        LD_PRELOAD=$(cat "$TARN_CACHE/wine32/preload")
        export LD_PRELOAD
    fi
    unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY ftp_proxy FTP_PROXY \
        all_proxy ALL_PROXY no_proxy NO_PROXY
}

# The template prefix that setup prepared; tests copy it, never use it.
tarn_wine_template() {
    cat "$TARN_CACHE/wine/current"
}

# tarn_fresh_prefix DIR: a copy of the template in DIR, with tarn_wine_env set.
tarn_fresh_prefix() {
    local dir=$1
    rm -rf "$dir"
    mkdir -p "$dir"
    cp -a "$(tarn_wine_template)/prefix" "$dir/prefix"
    tarn_wine_env "$dir"
}

# tarn_layered_prefix DIR: like tarn_fresh_prefix, but the prefix is the
# template seen through an overlay whose changes land in DIR, so a test
# starts in no time instead of copying a gigabyte of system files. Needs a
# mount namespace of the caller's own (the mount goes with it) and falls
# back to a copy where overlays cannot be mounted.
tarn_layered_prefix() {
    local dir=$1 template
    template=$(tarn_wine_template)
    rm -rf "$dir"
    mkdir -p "$dir/prefix" "$dir/layer/upper" "$dir/layer/work"
    if ! mount -t overlay tarn-prefix -o \
        "lowerdir=$template/prefix,upperdir=$dir/layer/upper,workdir=$dir/layer/work" \
        "$dir/prefix" 2>/dev/null; then
        rm -rf "$dir/prefix" "$dir/layer"
        cp -a "$template/prefix" "$dir/prefix"
    fi
    tarn_wine_env "$dir"
}

# tarn_remove_prefix_dir DIR: removes what tarn_layered_prefix or
# tarn_fresh_prefix made, the overlay taken down first so that removing
# does not go through it.
tarn_remove_prefix_dir() {
    if mountpoint -q "$1/prefix" 2>/dev/null; then
        umount "$1/prefix" 2>/dev/null || umount -l "$1/prefix"
    fi
    rm -rf "$1"
}

# tarn_map_log_host BUILD_DIR: inside a network and mount namespace of the
# caller's own, brings up loopback and makes the log host compiled into that
# build resolve to 127.0.0.1, where a stand-in log service can listen. The
# bind mount stays in the namespace; the file behind it can go at once.
tarn_map_log_host() {
    local host hosts
    host=$(sed -n 's/^TARN_LOG_HOST:STRING=//p' "$1/CMakeCache.txt")
    [ -n "$host" ] || {
        echo "no log host in $1/CMakeCache.txt" >&2
        return 1
    }
    ip link set lo up || return 1
    hosts=$(mktemp /tmp/tarn-hosts.XXXXXX)
    { cat /etc/hosts; echo "127.0.0.1 $host"; } >"$hosts"
    chmod 644 "$hosts"
    mount --bind "$hosts" /etc/hosts || return 1
    rm -f "$hosts"
}

tarn_log() {
    printf '[%s] %s\n' "$(date +%H:%M:%S)" "$*" >&2
}
