#!/usr/bin/env bash
# Builds the browser build's C and C++ dependencies (SDL2, Bullet, Nettle) from Debian's source
# packages with emscripten, once, into a prefix outside the clone. The prefix is keyed by the
# source packages' versions, emcc's version and the flags below, so a new key builds a new prefix
# and an unchanged one is reused as it is. Prints the prefix on its last line.
set -euo pipefail
# Debian's node does not search Debian's JavaScript modules (emcc's optimizer needs acorn).
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

JOBS=${BF_WEB_JOBS:-$(nproc)}
CACHE=${BF_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/balloon-flight/web}
FLAGS="-O2"
SDL_OPTS=(-DSDL_STATIC=ON -DSDL_SHARED=OFF -DSDL_TEST=OFF -DSDL_THREADS=OFF)
BULLET_OPTS=(-DBUILD_SHARED_LIBS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF
  -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
  -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF)
NETTLE_OPTS=(--disable-shared --disable-assembler --disable-public-key --disable-documentation
  --disable-openssl --disable-fat --disable-x86-aesni --disable-x86-sha-ni --disable-arm-neon)

# A private apt configuration that knows Debian's source lists; the system's is left untouched.
APT="$CACHE/apt"
mkdir -p "$APT/sources.list.d" "$APT/lists/partial" "$APT/archives/partial"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  grep -qi '^URIs:.*debian' "$f" || continue
  sed 's/^Types:.*/Types: deb-src/' "$f" >"$APT/sources.list.d/$(basename "$f")"
done
if [ -f /etc/apt/sources.list ]; then
  grep -E '^deb[[:space:]].*debian' /etc/apt/sources.list | sed 's/^deb[[:space:]]/deb-src /' >"$APT/sources.list" || true
fi
touch "$APT/sources.list"
APTOPTS=(-o "Dir::Etc::SourceList=$APT/sources.list" -o "Dir::Etc::SourceParts=$APT/sources.list.d"
  -o "Dir::State::Lists=$APT/lists" -o "Dir::Cache=$APT/cache" -o "Dir::Cache::Archives=$APT/archives"
  -o "APT::Sandbox::User=root" -o "Debug::NoLocking=1")
apt_private() { apt-get "${APTOPTS[@]}" "$@"; }

# The version of a source package: the installed binary's source (so web and native share a
# version), else the newest the lists know.
source_version() {
  local src=$1 bin=$2 v
  v=$(dpkg-query -W -f='${source:Version}' "$bin" 2>/dev/null || true)
  if [ -z "$v" ]; then
    [ -n "$(ls -A "$APT/lists" 2>/dev/null | grep -v partial)" ] || apt_private update -qq >&2
    v=$(apt-cache "${APTOPTS[@]}" showsrc "$src" | awk '/^Version:/{print $2; exit}')
  fi
  [ -n "$v" ] || { echo "web: cannot find a version of the source package $src" >&2; exit 1; }
  echo "$v"
}
SDL_V=$(source_version libsdl2 libsdl2-dev)
BULLET_V=$(source_version bullet libbullet-dev)
NETTLE_V=$(source_version nettle nettle-dev)
CSV_V=$(source_version libcsv libcsv-dev)
EMCC_V=$(emcc --version | head -1)
KEY=$(printf '%s\n' "$EMCC_V" "$FLAGS" "libsdl2=$SDL_V ${SDL_OPTS[*]}" "bullet=$BULLET_V ${BULLET_OPTS[*]}" \
  "nettle=$NETTLE_V ${NETTLE_OPTS[*]}" "libcsv=$CSV_V" | sha256sum | cut -c1-16)
PREFIX="$CACHE/prefix-$KEY"
if [ -f "$PREFIX/.complete" ]; then
  echo "$PREFIX"
  exit 0
fi

echo "web: building the dependencies into $PREFIX (libsdl2 $SDL_V, bullet $BULLET_V, nettle $NETTLE_V, libcsv $CSV_V)" >&2
# A step that finished leaves a stamp in the prefix, so an interrupted build resumes.
WORK="$CACHE/src-$KEY"
mkdir -p "$WORK" "$PREFIX"
[ -n "$(ls -A "$APT/lists" 2>/dev/null | grep -v partial)" ] || apt_private update -qq >&2
fetch() {  # source package, version -> unpacked folder
  [ -d "$WORK/$1" ] && return 0
  (cd "$WORK" && apt_private source -qq --download-only "$1=$2" >&2 || { apt_private update -qq >&2 &&
    apt_private source -qq --download-only "$1=$2" >&2; }) &&
    dpkg-source --no-check -x "$(ls "$WORK"/"$1"_*.dsc | head -1)" "$WORK/$1.tmp" >&2 && mv "$WORK/$1.tmp" "$WORK/$1"
}
done_step() { [ -f "$PREFIX/.done-$1" ]; }
fetch libsdl2 "$SDL_V"
fetch bullet "$BULLET_V"
fetch nettle "$NETTLE_V"
fetch libcsv "$CSV_V"

export CFLAGS="$FLAGS" CXXFLAGS="$FLAGS"
# Bullet and SDL2 are independent: build them side by side.
done_step bullet || (
  emcmake cmake -S "$WORK/bullet" -B "$WORK/bullet-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" "${BULLET_OPTS[@]}" >"$WORK/bullet.log" 2>&1
  cmake --build "$WORK/bullet-build" -j "$JOBS" --target BulletDynamics BulletCollision LinearMath >>"$WORK/bullet.log" 2>&1
  mkdir -p "$PREFIX/lib" "$PREFIX/include/bullet"
  find "$WORK/bullet-build" -name 'lib*.a' -exec cp {} "$PREFIX/lib/" \;
  (cd "$WORK/bullet/src" && find . -name '*.h' -exec cp --parents {} "$PREFIX/include/bullet/" \;)
  touch "$PREFIX/.done-bullet"
) &
BULLET_PID=$!
done_step sdl2 || (
  emcmake cmake -S "$WORK/libsdl2" -B "$WORK/sdl-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" "${SDL_OPTS[@]}" >"$WORK/sdl.log" 2>&1
  cmake --build "$WORK/sdl-build" -j "$JOBS" >>"$WORK/sdl.log" 2>&1
  cmake --install "$WORK/sdl-build" >>"$WORK/sdl.log" 2>&1
  touch "$PREFIX/.done-sdl2"
) &
SDL_PID=$!
done_step nettle || (
  cd "$WORK/nettle"
  emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$PREFIX" "${NETTLE_OPTS[@]}" >"$WORK/nettle.log" 2>&1
  emmake make -j "$JOBS" libnettle.a >>"$WORK/nettle.log" 2>&1
  mkdir -p "$PREFIX/lib" "$PREFIX/include/nettle"
  cp libnettle.a "$PREFIX/lib/"
  cp ./*.h "$PREFIX/include/nettle/"
  touch "$PREFIX/.done-nettle"
) &
NETTLE_PID=$!
done_step libcsv || (
  mkdir -p "$PREFIX/lib" "$PREFIX/include" "$WORK/csv-build"
  emcc $FLAGS -c "$WORK/libcsv/libcsv.c" -I"$WORK/libcsv" -o "$WORK/csv-build/libcsv.o"
  emar rcs "$PREFIX/lib/libcsv.a" "$WORK/csv-build/libcsv.o"
  cp "$WORK/libcsv/csv.h" "$PREFIX/include/"
  touch "$PREFIX/.done-libcsv"
) || { echo "web: libcsv failed" >&2; exit 1; }
fail=0
wait $BULLET_PID || { echo "web: Bullet failed, see $WORK/bullet.log" >&2; fail=1; }
wait $SDL_PID || { echo "web: SDL2 failed, see $WORK/sdl.log" >&2; fail=1; }
wait $NETTLE_PID || { echo "web: Nettle failed, see $WORK/nettle.log" >&2; fail=1; }
[ $fail -eq 0 ] || exit 1
rm -rf "$WORK"
touch "$PREFIX/.complete"
echo "$PREFIX"
