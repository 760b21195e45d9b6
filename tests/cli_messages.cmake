# The command line's own mistakes read in one voice: the option first, what it expected, and where to look.
duel_cli_test(unknown_option_points_at_help 2 "unknown option: --bogus (duel --help lists the options)" --bogus)
duel_cli_test(value_missing 2 "--frames: expected a value after it (duel --help lists the options)" --headless --frames)
duel_cli_test(stray_argument 2 "unexpected argument: stray" --headless stray)
add_test(NAME cli_script_too_large_names_the_option COMMAND bash -c [=[
exe="$1"; big="$2"
head -c 17000000 /dev/zero | tr '\0' '#' > "$big" || exit 1
err=$("$exe" --headless --frames 1 --script "$big" 2>&1 >/dev/null); rc=$?
rm -f "$big"
echo "rc=$rc $err"
[ "$rc" -eq 2 ] && [ "${err#duel: --script: }" != "$err" ] && printf '%s\n' "$err" | grep -q "larger than"
]=] cli ${DUEL_EXE} ${CMAKE_CURRENT_BINARY_DIR}/cli_big_script.txt)
# Without a display a screenshot run is not sent to --headless, which refuses --screenshot.
add_test(NAME cli_no_display_with_screenshot
         COMMAND env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER bash -c [=[
exe="$1"; data="$2"; png="$3"
err=$("$exe" --frames 1 --data-dir "$data" --screenshot "$png" 2>&1 >/dev/null); rc=$?
echo "rc=$rc stderr: $err"
[ "$rc" -eq 2 ] && printf '%s\n' "$err" | grep -q "xvfb-run" && ! printf '%s\n' "$err" | grep -q -- "--headless"
]=] cli ${DUEL_EXE} ${CMAKE_CURRENT_BINARY_DIR}/cli_no_display_png.data ${CMAKE_CURRENT_BINARY_DIR}/cli_no_display.png)

# The keys --help lists for the game are the keys its screens' buttons take, no more and no fewer.
add_test(NAME cli_help_keys_are_the_bound_keys COMMAND bash -c [=[
exe="$1"; ui="$2"
"$exe" --help > "$3" || exit 1
python3 - "$3" "$ui" <<'PY'
import glob, json, re, sys
help_text = open(sys.argv[1]).read()
table = help_text.split("In GameScene", 1)[1].split("\n\n", 1)[0].splitlines()[1:]
listed = set()
for row in table:
    for name in re.findall(r"(?<![A-Za-z])(Esc|Return|Space|[A-Z0-9])(?= )", row[17:]):
        listed.add(name)
names = {"Escape": "Esc", "Alpha1": "1", "Alpha2": "2"}
bound = set()
def walk(node):
    if isinstance(node, dict):
        for key in node.get("Keys", []):
            bound.add(names.get(key, key))
        for value in node.values(): walk(value)
    elif isinstance(node, list):
        for value in node: walk(value)
for path in glob.glob(sys.argv[2] + "/*.json"):
    walk(json.load(open(path)))
# Escape closes the screens through their controllers as well as through buttons.
bound.add("Esc")
print("listed:", sorted(listed), "bound:", sorted(bound))
sys.exit(0 if listed == bound else 1)
PY
]=] cli ${DUEL_EXE} ${CMAKE_SOURCE_DIR}/content/ui ${CMAKE_CURRENT_BINARY_DIR}/cli_help_keys.txt)

# A game in a window keeps the terminal to where its files are, warnings and errors: no screen or bus lines
# (the log file has them) and none of the sound library's own lines while it looks for a sound card.
if(XVFB_RUN)
  add_test(NAME windowed_terminal_shows_paths_and_warnings_only
           COMMAND bash -c [=[
xvfb="$1"; exe="$2"; data="$3"
rm -rf "$data"
out=$("$xvfb" "$exe" --frames 60 --data-dir "$data" 2>&1) || { echo "$out"; exit 1; }
printf '%s\n' "$out"
printf '%s\n' "$out" | grep -q "^Data folder: $data$" || { echo "no data folder line"; exit 1; }
printf '%s\n' "$out" | grep -q "^ALSA lib" && { echo "the sound library's lines reached the terminal"; exit 1; }
printf '%s\n' "$out" | grep -vE '^(Data folder|Log file|Content folder|Preference store): |^(Warning|Error|Exception): ' && {
  echo "other lines reached the terminal"; exit 1; }
grep -q "StartListening" "$data/duel.log" || { echo "the log file lacks the ordinary lines"; exit 1; }
]=] cli ${XVFB_RUN} ${DUEL_EXE} ${CMAKE_CURRENT_BINARY_DIR}/windowed_terminal.data)
endif()
