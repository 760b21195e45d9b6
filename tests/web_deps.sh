#!/usr/bin/env bash
# Checks scripts/web-deps' handling of its cache with stand-ins for apt, dpkg-source and emscripten (so it runs
# in a second, offline, without emscripten): a cold build fills the cache with complete folders only, a warm one
# compiles nothing, a failing step is named and its log printed while the cache keeps nothing of it, two builds
# at once wait for each other instead of deleting each other's folders, and what an interrupted build left is
# cleared.
#   tests/web_deps.sh SCRIPT WORK_DIR
set -uo pipefail
script="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work/bin"
bin="$work/bin"
failures=0
check() {  # description, then a command that must succeed
  local what=$1
  shift
  if "$@"; then echo "ok - $what"; else echo "not ok - $what"; failures=$((failures + 1)); fi
}

# --- stand-ins -------------------------------------------------------------------------------------------------
cat >"$bin/apt-cache" <<'EOF'
#!/usr/bin/env bash
[ "$1" = showsrc ] || exit 1
shift
for p in "$@"; do
  case "$p" in
    # Then far more than a pipe holds, as the real records are long: a reader that stops early cuts it off.
    libsdl2) printf 'Package: libsdl2\nVersion: 2.0-1\n\nPackage: libsdl2\nVersion: 2.10-1\n'
             yes 'Description: filler' | head -c 300000; echo; echo ;;
    bullet) printf 'Package: bullet\nVersion: 3.0-1\n\n' ;;
    sqlite3) printf 'Package: sqlite3\nVersion: 3.1-1\n\n' ;;
    imgui) printf 'Package: imgui\nVersion: 1.0-1\n\n' ;;
  esac
done
EOF
cat >"$bin/apt-get" <<'EOF'
#!/usr/bin/env bash
# apt-get source -q --download-only NAME=VERSION
if [ "$1" = update ]; then echo "apt-get $*" >>"$FAKE_SYSTEM_CHANGES"; exit 0; fi
wanted="${!#}"
name="${wanted%%=*}"
if [ "${FAKE_FAIL:-}" = "source-$name" ]; then echo "E: injected download failure of $name" >&2; exit 100; fi
echo "fake source $wanted" >"./${name}_fake.dsc"
EOF
# The build must find the deb-src entries there; were it to add them, these record it instead of touching apt.
cat >"$bin/tee" <<'EOF'
#!/usr/bin/env bash
cat >/dev/null
echo "tee $*" >>"$FAKE_SYSTEM_CHANGES"
EOF
cat >"$bin/dpkg-source" <<'EOF'
#!/usr/bin/env bash
# dpkg-source -x --no-check FILE.dsc DEST: a tiny source tree in the layout of the real package.
dsc="$3" dest="$4"
name="$(basename "$dsc" _fake.dsc)"
mkdir -p "$dest"
cd "$dest"
case "$name" in
  libsdl2)
    mkdir -p include src/video/emscripten src/render/opengles2 src/thread/generic
    echo '/* SDL */' >include/SDL.h
    echo '/* config */' >include/SDL_config.h
    for f in src/SDL.c src/video/emscripten/SDL_emscriptenvideo.c src/render/opengles2/SDL_render_gles2.c \
             src/thread/generic/SDL_sysmutex.c; do echo "int x_$(basename "$f" .c);" >"$f"; done ;;
  bullet)
    mkdir -p src/LinearMath src/BulletCollision/Gimpact src/BulletDynamics src/BulletSoftBody
    for f in btBulletCollisionCommon.h btBulletDynamicsCommon.h LinearMath/btScalar.h \
             BulletCollision/Gimpact/btGImpactShape.h BulletDynamics/btRigidBody.h BulletSoftBody/btSoftBody.h; do
      echo '#pragma once' >"src/$f"
    done
    for f in btBulletCollisionAll btBulletDynamicsAll btLinearMathAll; do echo "int $f;" >"src/$f.cpp"; done ;;
  sqlite3)
    cat >main.mk <<'MK'
sqlite3.c:
	@if [ "$(FAKE_FAIL)" = sqlite3.c ]; then echo "injected failure making sqlite3.c"; exit 1; fi
	echo 'int sqlite;' >sqlite3.c
	echo '/* sqlite3.h */' >sqlite3.h
sqlite3ext.h: sqlite3.c
	echo '/* sqlite3ext.h */' >sqlite3ext.h
MK
    ;;
  imgui)
    mkdir -p backends
    for f in imgui imgui_draw imgui_tables imgui_widgets backends/imgui_impl_sdl backends/imgui_impl_opengl3; do
      echo "int x_$(basename "$f");" >"$f.cpp"
    done
    for f in imgui.h imconfig.h backends/imgui_impl_sdl.h backends/imgui_impl_opengl3.h \
             backends/imgui_impl_opengl3_loader.h; do echo '#pragma once' >"$f"; done ;;
esac
EOF
# The compilers: write the object, log the call; FAKE_FAIL names a source to fail on; while FAKE_GATE names a
# file that does not exist yet, a compilation waits for it (to hold a build open while a second one starts).
cat >"$bin/emcc" <<'EOF'
#!/usr/bin/env bash
[ "${1:-}" = -dumpversion ] && { echo 9.9.9; exit 0; }
out="" src=""
while [ $# -gt 0 ]; do
  case "$1" in
    -o) out="$2"; shift ;;
    -c) src="$2"; shift ;;
  esac
  shift
done
echo "$src" >>"$FAKE_CALLS"
if [ -n "${FAKE_GATE:-}" ]; then
  : >"$FAKE_GATE.reached"
  while [ ! -e "$FAKE_GATE" ]; do sleep 0.05; done
fi
case "$src" in *"${FAKE_FAIL:-//none//}"*) echo "$src:1:1: error: injected compile error" >&2; exit 1 ;; esac
echo "object of $src" >"$out"
EOF
cp "$bin/emcc" "$bin/em++"
cat >"$bin/emar" <<'EOF'
#!/usr/bin/env bash
# emar rcs ARCHIVE OBJECTS...
shift
out="$1"
shift
cat "$@" >"$out"
EOF
printf '#!/bin/sh\nexit 0\n' >"$bin/tclsh"
chmod +x "$bin"/*

export PATH="$bin:$PATH" FAKE_CALLS="$work/calls" FAKE_SYSTEM_CHANGES="$work/system-changes"
unset FAKE_FAIL FAKE_GATE DUEL_WEB_KEEP_TMP
run() {  # cache dir, name of this run's outputs
  DUEL_WEB_CACHE="$1" "$script" >"$work/$2.out" 2>"$work/$2.err"
  echo $? >"$work/$2.rc"
}
calls() { [ -f "$FAKE_CALLS" ] && wc -l <"$FAKE_CALLS" || echo 0; }
no_temp_left() { ! compgen -G "$1/.tmp-*" >/dev/null; }

# --- a cold build, then a warm one ------------------------------------------------------------------------------
cache="$work/cache"
run "$cache" cold
dirs="$(cat "$work/cold.out")"
expected="$cache/libsdl2-2.10-1-emcc9.9.9-r2;$cache/bullet-3.0-1-emcc9.9.9-r2;$cache/sqlite3-3.1-1-emcc9.9.9-r2"
expected+=";$cache/imgui-1.0-1-emcc9.9.9-r2"
check "a cold build succeeds" test "$(cat "$work/cold.rc")" = 0
check "it prints the four folders, of the newest versions" test "$dirs" = "$expected"
IFS=';' read -r sdl bullet sqlite imgui <<<"$dirs"
for f in "$sdl/.done" "$sdl/lib/libSDL2.a" "$sdl/include/SDL2/SDL.h" "$sdl/include/SDL2/SDL_config.h" \
         "$bullet/.done" "$bullet/lib/libBulletCollision.a" "$bullet/lib/libBulletDynamics.a" \
         "$bullet/lib/libLinearMath.a" "$bullet/include/bullet/btBulletDynamicsCommon.h" \
         "$bullet/include/bullet/LinearMath/btScalar.h" "$bullet/include/bullet/BulletCollision/Gimpact/btGImpactShape.h" \
         "$sqlite/.done" "$sqlite/lib/libsqlite3.a" "$sqlite/include/sqlite3.h" "$sqlite/include/sqlite3ext.h" \
         "$imgui/.done" "$imgui/lib/libimgui.a" "$imgui/include/imgui/imgui.h" \
         "$imgui/include/imgui/backends/imgui_impl_opengl3_loader.h"; do
  check "the cache has ${f#"$cache"/}" test -f "$f"
done
check "only the parts the game links are installed (no soft body headers)" \
  test ! -e "$bullet/include/bullet/BulletSoftBody"
check "SDL2's archive holds every source of the drivers it compiles" \
  grep -q 'SDL_emscriptenvideo.c' "$sdl/lib/libSDL2.a"
check "no temporary folder is left" no_temp_left "$cache"
cold_calls="$(calls)"
check "the cold build compiled something" test "$cold_calls" -gt 0

run "$cache" warm
check "a warm build succeeds" test "$(cat "$work/warm.rc")" = 0
check "a warm build prints the same folders" test "$(cat "$work/warm.out")" = "$dirs"
check "a warm build compiles nothing" test "$(calls)" = "$cold_calls"

# --- a failing step: named, its log printed, nothing of it kept ---------------------------------------------------
# injection | the step it must name | a line of its log
while IFS='|' read -r inject step logline; do
  c="$work/cache-fail-$inject"
  FAKE_FAIL="$inject" run "$c" "fail-$inject"
  err="$(cat "$work/fail-$inject.err")"
  check "with $inject failing the build exits non-zero" test "$(cat "$work/fail-$inject.rc")" != 0
  check "with $inject failing it names the step '$step'" grep -qF "step '$step' failed" <<<"$err"
  check "with $inject failing it prints the step's log" grep -qF "$logline" <<<"$err"
  check "with $inject failing stdout names no folder" test ! -s "$work/fail-$inject.out"
  check "with $inject failing no library folder is left half made" \
    bash -c '! compgen -G "$1/*-r2" >/dev/null' _ "$c"
  check "with $inject failing no temporary folder is left" no_temp_left "$c"
done <<'TABLE'
btBulletDynamicsAll|compile bullet for WebAssembly|injected compile error
SDL_emscriptenvideo|compile libsdl2 for WebAssembly|injected compile error
imgui_impl_sdl|compile imgui for WebAssembly|injected compile error
sqlite3.c|generate SQLite's single-file source|injected failure making sqlite3.c
source-bullet|source of bullet 3.0-1|E: injected download failure of bullet
TABLE

# --- two builds at once on one cache --------------------------------------------------------------------------
c="$work/cache-two"
rm -f "$FAKE_CALLS"
gate="$work/gate"
FAKE_GATE="$gate" run "$c" first &
first=$!
wait_for() {  # a file, then its wanted contents (empty: that it exists); a generous bound, not a duration
  local i
  for i in $(seq 1 2400); do
    if [ -z "$2" ]; then [ -e "$1" ] && return 0; else grep -qF "$2" "$1" 2>/dev/null && return 0; fi
    sleep 0.05
  done
  return 1
}
check "the first build is compiling" wait_for "$gate.reached" ""
run "$c" second &
second=$!
check "the second build says it waits for the first" wait_for "$work/second.err" "waiting for another build"
touch "$gate"
wait "$first" "$second"
check "both builds succeed" test "$(cat "$work/first.rc") $(cat "$work/second.rc")" = "0 0"
check "both print the same folders" test "$(cat "$work/first.out")" = "$(cat "$work/second.out")"
check "the second found the libraries made by the first and compiled nothing" test "$(calls)" = "$cold_calls"
IFS=';' read -ra two <<<"$(cat "$work/second.out")"
for d in "${two[@]}"; do check "${d#"$c"/} is complete" test -f "$d/.done"; done

# --- what an interrupted build left ---------------------------------------------------------------------------
c="$work/cache-interrupted"
mkdir -p "$c/.tmp-abc123/obj" "$c/bullet-3.0-1-emcc9.9.9-r2/lib"
echo partial >"$c/bullet-3.0-1-emcc9.9.9-r2/lib/partial.a"
run "$c" after-interrupt
check "after an interrupted build the next one succeeds" test "$(cat "$work/after-interrupt.rc")" = 0
check "the half-made folder was built again" test -f "$c/bullet-3.0-1-emcc9.9.9-r2/.done"
check "nothing of the half-made folder is kept" test ! -e "$c/bullet-3.0-1-emcc9.9.9-r2/lib/partial.a"
check "the interrupted build's temporary folder is cleared" no_temp_left "$c"

check "no build tried to change apt's sources (they have deb-src entries)" test ! -e "$FAKE_SYSTEM_CHANGES"

if [ $failures -ne 0 ]; then
  echo "web-deps: $failures check(s) failed; outputs in $work" >&2
  exit 1
fi
echo "web-deps: all checks passed"
