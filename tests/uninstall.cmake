# Uninstalling: scripts/uninstall removes what an install into a prefix put there and nothing else -- not a file of
# the user's in the same folders, not the system's /usr after a DESTDIR install rewrote the install manifest with
# /usr paths -- and leaves no folder of its own behind.
add_test(NAME uninstall_removes_only_the_install
         COMMAND bash -c [=[
build="$1"; src="$2"; root="$3/uninstall_root"; fail=0
rm -rf "$root" && mkdir -p "$root" || exit 1
cmake --install "$build" --prefix "$root/p" --strip >/dev/null || exit 1
mkdir -p "$root/p/share/applications" && echo keep > "$root/p/bin/other" && echo keep > "$root/p/share/applications/other.desktop"
# A later DESTDIR install leaves the manifest naming /usr/bin/duel and the like.
DESTDIR="$root/staged" cmake --install "$build" --prefix /usr >/dev/null || exit 1
grep -qx /usr/bin/duel "$build/install_manifest.txt" || { echo "the manifest does not name /usr paths: case not shown"; fail=1; }
plan=$("$src/scripts/uninstall" --prefix "$root/p" --build "$build" --dry-run) || { echo "$plan"; exit 1; }
printf '%s\n' "$plan" | grep '^would remove: ' | grep -v "^would remove: $root/p/" && { echo "would remove outside the prefix"; fail=1; }
printf '%s\n' "$plan" | grep -qx "would remove: $root/p/bin/duel" || { echo "would not remove the program"; fail=1; }
[ -x "$root/p/bin/duel" ] || { echo "--dry-run removed files"; fail=1; }
"$src/scripts/uninstall" --prefix "$root/p" --build "$build" >/dev/null || fail=1
left=$(cd "$root/p" && find . -mindepth 1 | sort | tr '\n' ' ')
[ "$left" = "./bin ./bin/other ./share ./share/applications ./share/applications/other.desktop " ] || { echo "left: $left"; fail=1; }
"$src/scripts/uninstall" --build "$build" >/dev/null 2>&1; [ $? = 2 ] || { echo "no --prefix is not refused"; fail=1; }
exit $fail
]=] uninstall ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR})
set_tests_properties(uninstall_removes_only_the_install PROPERTIES RESOURCE_LOCK duel_install LABELS package)
