# The libraries opening the window loads are listed in the cache folder by the first windowed start and loaded
# ahead by the next; a list naming a library anyone could have written is not followed for that entry.
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  set(DUEL_WINDOW_LIBRARIES_RUN [=[
exe="$1"; dir="$2"
rm -rf "$dir"
run() { "$exe" --frames 1 --size 360x640 --data-dir "$dir" --log-level debug > "$dir.log" 2>&1 || { echo "duel failed"; tail -5 "$dir.log"; exit 1; }; }
list="$dir/cache/window-libraries"
run
grep -q "^Debug: Window libraries loaded ahead: 0$" "$dir.log" || { echo "a first start loaded something ahead"; grep "loaded ahead" "$dir.log"; exit 1; }
[ "$(head -1 "$list")" = "window-libraries 1" ] || { echo "no list after the first start"; cat "$list"; exit 1; }
listed=$(tail -n +2 "$list" | wc -l)
[ "$listed" -gt 0 ] || { echo "the list names no library"; exit 1; }
run
grep -q "^Debug: Window libraries loaded ahead: $listed$" "$dir.log" || { echo "the second start did not load the $listed listed libraries ahead"; grep "loaded ahead" "$dir.log"; exit 1; }
# A copy of a listed library in a folder anyone may write: never loaded, the rest still are.
first=$(sed -n 2p "$list")
mkdir -p "$dir/open" && chmod 777 "$dir/open"
cp "$(readlink -f "$first")" "$dir/open/foreign.so"
{ echo "window-libraries 1"; echo "$dir/open/foreign.so"; tail -n +2 "$list"; } > "$list.new" && mv "$list.new" "$list"
run
grep -q "^Debug: Window libraries loaded ahead: $listed$" "$dir.log" || { echo "the foreign copy counted, or the system's libraries did not load"; grep "loaded ahead" "$dir.log"; exit 1; }
! grep -q "foreign.so" "$list" || { echo "the foreign copy stayed on the list"; exit 1; }
rm -rf "$dir" "$dir.log"
]=])
  add_test(NAME window_libraries_loaded_ahead
           COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1400x24" bash -c "${DUEL_WINDOW_LIBRARIES_RUN}" libs
                   $<TARGET_FILE:duel> ${CMAKE_CURRENT_BINARY_DIR}/window_libraries)
  set_tests_properties(window_libraries_loaded_ahead PROPERTIES ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1")
endif()
