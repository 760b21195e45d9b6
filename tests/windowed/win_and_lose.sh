#!/usr/bin/env bash
# Inside a virtual X server, by a real mouse only: PLAY on the main menu, DUEL! in the store, then drags up the
# aiming bar to the head's marker until each duel's shootout, duel after duel, which wins level 1 and shows the success
# screen; its CONTINUE starts level 2, where the player does not aim, the gang shoots and the failure screen shows.
source "$(dirname "$0")/lib.sh"
start_first_duel
# The fill follows the upward travel along the bar as drawn. Like a player, the test looks for the head's marker
# (the zones on the bar are partly random) and drags to its height on the bar, read from a fresh UI dump; with
# no head on the bar, the top marker. The shots follow each other as a player's would: the duel's clock runs.
B=$S/Gameplay/GameplayCanvas/Controls/AimingBarFrame/AimingBar
rect_of() { grep -F -- "$1" "$dir/ui.txt" | head -1 | sed -E 's/.* @ (-?[0-9]+),(-?[0-9]+) ([0-9]+)x([0-9]+)$/\1 \2 \3 \4/'; }
head_travel() {
  local marker bx by bw bh zx zy zw zh
  dump_fresh
  marker=$(grep -F "$B/Markers/Marker " "$dir/ui.txt" | grep -F "/Icon Image sprite=head " | head -1 | sed -E 's|.*/Markers/(Marker [0-9]+)/Icon.*|\1|')
  [ -n "$marker" ] || marker="Marker 0"
  read -r bx by bw bh <<< "$(rect_of "$B Image ")"
  read -r zx zy zw zh <<< "$(rect_of "$B/Markers/$marker/HotZone Image ")"
  [ -n "${bh:-}" ] && [ -n "${zh:-}" ] || { echo 648; return; }  # 0.9 of the 720 px bar at 720x1280
  echo $(( (2 * zy + zh - 2 * by + 1) / 2 ))
}
# Level 1 may take more than one duel (a shot that lands on a hand disarms and pays less than a kill), so each
# duel is played to its shootout until the level is complete.
completed() { [ "$(log_count "LevelCompletedEvent ()")" -ge 1 ]; }
# The controls are switched on more than once as a duel opens, and off once at its shootout: the latest switch
# says whether the player may aim now.
controls_on() { grep -F "EnableUiGameControlsEvent (" "$dir/duel.log" 2>/dev/null | tail -1 | grep -qF "(True)"; }
duel=0
until completed; do
  duel=$((duel + 1))
  [ $duel -le 4 ] || fail "four duels and level 1 was not complete"
  duel_open() { completed || { controls_on && [ "$(log_count "EnableUiGameControlsEvent (False)")" -eq $((duel - 1)) ]; }; }
  poll "duel $duel's controls" duel_open
  completed && break
  shootout() { [ "$(log_count "EnableUiGameControlsEvent (False)")" -ge $duel ]; }
  registered_or_shootout() { [ "$(log_count "RegisterPlayerShotEvent (ShotAimingData)")" -ge $((before + shots)) ] || shootout; }
  before=$(log_count "RegisterPlayerShotEvent (ShotAimingData)")
  shots=0
  until shootout; do
    [ $shots -lt 6 ] || fail "six shots and duel $duel's shootout did not start"
    drag_up 300 1220 "$(head_travel)" || break
    shots=$((shots + 1))
    poll "shot $shots of duel $duel registered" registered_or_shootout
  done
  [ "$(log_count "LevelFailedEvent ()")" -eq 0 ] || fail "level 1 failed in duel $duel"
  # The level completes, or the next gang's duel opens, once the shootout has played out.
  next_or_done() { completed || [ "$(log_count "LevelFailedEvent ()")" -ge 1 ] || controls_on; }
  poll "the end of duel $duel" next_or_done
  [ "$(log_count "LevelFailedEvent ()")" -eq 0 ] || fail "level 1 failed in duel $duel"
done
wait_log "LevelCompletedEvent ()"
wait_log "Entered view state LevelSuccess."
wait_dump "$S/LevelSuccess/SuccessCanvas/Panel/ContinueButton Button interactable=1"
click "$S/LevelSuccess/SuccessCanvas/Panel/ContinueButton"
wait_log "Analytic Event: Level_Start (Level2)."
wait_dump "$S/Gameplay/IngameStoreCanvas/Panel/StartButton Button interactable=1"
click "$S/Gameplay/IngameStoreCanvas/Panel/StartButton"
wait_log "LevelFailedEvent ()"
wait_log "Entered view state LevelFailed."
wait_dump "$S/LevelFailed/"
game_end
