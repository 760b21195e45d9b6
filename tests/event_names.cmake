# Game code raises and hears bus events only through their typed declarations (game/shell/event_type.h): a call
# of the bus that names its event by a string literal or by one of the bare name constants would bring back the
# misspelt name or the wrong payload that the typed forms refuse. Only the bus itself may use the string forms.
set(DUEL_EVENT_NAMES_CHECK [=[
root="$1"
[ -d "$root/game/shell" ] || { echo "no game sources under $root"; exit 1; }
hits=$(grep -rnE '(StartListening|StopListening|DispatchEvent)\(\s*("|[A-Za-z_:]*EVENT_[A-Z_]+)' \
         --include='*.cpp' --include='*.h' "$root/game" | grep -v "^$root/game/shell/event_manager\.")
if [ -n "$hits" ]; then echo "bus calls by a bare event name (use the typed event):"; echo "$hits"; exit 1; fi
exit 0
]=])
add_test(NAME game_bus_calls_use_typed_events COMMAND bash -c "${DUEL_EVENT_NAMES_CHECK}" check ${CMAKE_SOURCE_DIR})
