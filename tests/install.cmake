# Installing: `cmake --install` into a temporary DESTDIR, then the installed program runs headless on its
# installed content, from where it was installed and after the whole prefix is moved; no source or build path
# is left in it; the desktop entry and the metainfo validate; the man page is there.
# Labelled "package": CI runs these on the build that ships (ctest -L package), the rest of the suite on the
# sanitized build.
add_test(NAME install_destdir_runs_installed_game
         COMMAND bash -c [=[
build="$1"; src="$2"; root="$3/install_root"; fail=0
rm -rf "$root" && mkdir -p "$root" || exit 1
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null || exit 1
for f in usr/bin/duel usr/share/corvane-duel/content/scenes/GameScene.json \
         usr/share/applications/org.corvane.Duel.desktop usr/share/metainfo/org.corvane.Duel.metainfo.xml \
         usr/share/icons/hicolor/16x16/apps/org.corvane.Duel.png usr/share/icons/hicolor/48x48/apps/org.corvane.Duel.png \
         usr/share/icons/hicolor/256x256/apps/org.corvane.Duel.png usr/share/man/man6/duel.6.gz usr/share/doc/corvane-duel/copyright; do
  [ -s "$root/$f" ] || { echo "not installed: $f"; fail=1; }
done
[ -z "$(find "$root/usr/share/corvane-duel/content" -type f ! -name '*.json')" ] || { echo "non-content files installed"; fail=1; }
run() {  # prefix, data folder
  out=$("$1/bin/duel" --headless --frames 30 --data-dir "$2" 2>&1) || { echo "$out"; return 1; }
  printf '%s\n' "$out" | grep -qx "Content folder: $1/share/corvane-duel/content" || { echo "$out"; return 1; }
  printf '%s\n' "$out" | grep -q "Scene GameScene loaded." || return 1
  "$1/bin/duel" --check-content >/dev/null || return 1
}
run "$root/usr" "$root/data" || { echo "the installed game did not run on its installed content"; fail=1; }
mv "$root/usr" "$root/moved" && run "$root/moved" "$root/data2" || { echo "a moved prefix broke the game"; fail=1; }
# --content still wins over the installed folder.
"$root/moved/bin/duel" --help --content "$src/tests/data/content/good" | grep -q "^Scenes in .*good: Arena$" || fail=1
# A sanitized build names each object in its global-variable records by its source path, which the prefix map
# does not reach; the check is for the builds that ship.
[ "$4" = ON ] || for path in "$src" "$build"; do
  if grep -qaF -- "$path" "$root/moved/bin/duel"; then echo "the installed binary holds '$path'"; fail=1; fi
done
exit $fail
]=] install ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR} "$<IF:$<BOOL:${DUEL_SANITIZE}>,ON,OFF>")
set_tests_properties(install_destdir_runs_installed_game PROPERTIES RESOURCE_LOCK duel_install LABELS package)

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(APPSTREAMCLI appstreamcli)
add_test(NAME install_desktop_entry_and_metainfo_validate
         COMMAND bash -c [=[
build="$1"; root="$2/install_validate"; dfv="$3"; asc="$4"; fail=0
[ -x "$dfv" ] && [ -x "$asc" ] || { echo "desktop-file-validate or appstreamcli missing (desktop-file-utils, appstream)"; exit 1; }
rm -rf "$root" && DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null || exit 1
"$dfv" "$root/usr/share/applications/org.corvane.Duel.desktop" || fail=1
"$asc" validate --explain "$root/usr/share/metainfo/org.corvane.Duel.metainfo.xml" || fail=1
# The window's class name is the desktop entry's StartupWMClass, and the icon it names is installed.
grep -qx 'StartupWMClass=corvane-duel' "$root/usr/share/applications/org.corvane.Duel.desktop" || fail=1
grep -qx 'Categories=Game;ActionGame;' "$root/usr/share/applications/org.corvane.Duel.desktop" || fail=1
man -l "$root/usr/share/man/man6/duel.6.gz" 2>/dev/null | grep -q -- '--check-content' || { echo "man page lacks the options"; fail=1; }
exit $fail
]=] install ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR} ${DESKTOP_FILE_VALIDATE} ${APPSTREAMCLI})
set_tests_properties(install_desktop_entry_and_metainfo_validate PROPERTIES RESOURCE_LOCK duel_install LABELS package)

# The Debian package: it builds, lists the installed files, and depends on the libraries the binary links.
add_test(NAME install_debian_package
         COMMAND bash -c [=[
build="$1"; out="$2/package"; fail=0
rm -rf "$out" && mkdir -p "$out" || exit 1
(cd "$out" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >/dev/null) || exit 1
deb=$(ls "$out"/*.deb) || exit 1
list=$(dpkg-deb --contents "$deb") || exit 1
for f in ./usr/games/duel ./usr/share/corvane-duel/content/scenes/GameScene.json \
         ./usr/share/applications/org.corvane.Duel.desktop ./usr/share/metainfo/org.corvane.Duel.metainfo.xml \
         ./usr/share/icons/hicolor/64x64/apps/org.corvane.Duel.png ./usr/share/man/man6/duel.6.gz \
         ./usr/share/doc/corvane-duel/copyright ./usr/share/doc/corvane-duel/changelog.gz; do
  printf '%s\n' "$list" | grep -q " $f\$" || { echo "not in the package: $f"; fail=1; }
done
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libsdl2 libepoxy libbullet libsqlite3 libfmt libstdc++6 fonts-dejavu-core; do
  printf '%s\n' "$depends" | grep -q "$lib" || { echo "no dependency on $lib"; fail=1; }
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail=1
# Debian's own checks of the package: any error fails (warnings are printed).
if command -v lintian >/dev/null; then
  lint=$(lintian --no-tag-display-limit "$deb" 2>&1 | grep -v 'running with root privileges')
  [ -z "$lint" ] || printf '%s\n' "$lint"
  if printf '%s\n' "$lint" | grep -q '^E: '; then echo "lintian reports errors"; fail=1; fi
else
  echo "lintian missing (Debian package lintian)"; fail=1
fi
exit $fail
]=] install ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR})
set_tests_properties(install_debian_package PROPERTIES RESOURCE_LOCK duel_install LABELS package)
