# A windowed run under a virtual X server with Mesa's software OpenGL: the demo scene of primitives is drawn,
# written as a PNG and checked (size, not blank, the box where the camera projects it, its shadow).
add_executable(render_screenshot_check ${CMAKE_CURRENT_SOURCE_DIR}/engine/render/screenshot/screenshot_check.cpp)
target_include_directories(render_screenshot_check PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(render_screenshot_check PRIVATE ${DUEL_LIBS} ${BULLET_LIBRARIES})
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME render_screenshot
           COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1400x24"
                   $<TARGET_FILE:render_screenshot_check> ${CMAKE_CURRENT_BINARY_DIR}/render_screenshot.png 5)
  # The same scene through OpenGL ES 3.0, the API a phone build has.
  add_test(NAME render_screenshot_gles
           COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1400x24"
                   $<TARGET_FILE:render_screenshot_check> ${CMAKE_CURRENT_BINARY_DIR}/render_screenshot_gles.png 5 gles)
  # The scene at the full resolution and at the smallest render scale: each fills the window the same way.
  add_test(NAME render_screenshot_full_scale
           COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1400x24"
                   $<TARGET_FILE:render_screenshot_check> ${CMAKE_CURRENT_BINARY_DIR}/render_screenshot_full.png 5 gl scale=1)
  add_test(NAME render_screenshot_quarter_scale
           COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1400x24"
                   $<TARGET_FILE:render_screenshot_check> ${CMAKE_CURRENT_BINARY_DIR}/render_screenshot_quarter.png 5 gles scale=0.25)
  # Linked programs kept between runs: the first run compiles and keeps them, the second takes them all from
  # the folder; then every file is damaged in its own way (cut in half, emptied, a byte changed, bytes added,
  # and a binary replaced by garbage that passes the file's own checks, which only the driver can refuse): the
  # next run compiles them all again and still draws the scene right, and the run after it reads them back.
  set(DUEL_PROGRAM_CACHE_RUN [=[
check="$1"; out="$2"; dir="$2.programs"
rm -rf "$dir"
run() { "$check" "$out.png" 3 gl "program-cache=$dir" "expect=$1" || exit 1; }
run compiled
run cached
if grep -q . <(ls "$dir"/*.program 2>/dev/null); then
  i=0
  for f in "$dir"/*.program; do
    size=$(stat -c %s "$f")
    case $((i % 5)) in
      0) truncate -s $((size / 2)) "$f" ;;
      1) : > "$f" ;;
      2) printf 'X' | dd of="$f" bs=1 seek=$((size - 10)) conv=notrunc status=none ;;
      3) echo junk >> "$f" ;;
      4) python3 - "$f" <<'PY' ;;
import sys
path = sys.argv[1]
data = open(path, "rb").read()
lines = data.split(b"\n", 5)
key_length, binary = int(lines[1]), lines[5]
key, blob = binary[:key_length], binary[key_length:]
garbage = bytes((b * 31 + 7) & 0xFF for b in blob)
h = 14695981039346656037
for b in garbage:
    h = ((h ^ b) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
open(path, "wb").write(b"\n".join([lines[0], lines[1], lines[2], lines[3], str(h).encode()]) + b"\n" + key + garbage)
PY
    esac
    i=$((i + 1))
  done
  run compiled
  run cached
fi
rm -rf "$dir"
]=])
  add_test(NAME render_program_cache
           COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1400x24" bash -c "${DUEL_PROGRAM_CACHE_RUN}" cache
                   $<TARGET_FILE:render_screenshot_check> ${CMAKE_CURRENT_BINARY_DIR}/render_program_cache)
  set_tests_properties(render_screenshot render_screenshot_gles render_screenshot_full_scale
                       render_screenshot_quarter_scale render_program_cache
                       PROPERTIES ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1" TIMEOUT 120)
else()
  message(STATUS "xvfb-run not found: the render screenshot test is not registered (install xvfb xauth)")
endif()
