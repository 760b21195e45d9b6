#!/usr/bin/env bash
# Inside a virtual X server, by a real mouse only: PLAY on the main menu, DUEL! in the store, then drags up the
# aiming bar to the top marker (the head) until the duel's shootout, which wins level 1 and shows the success
# screen; its CONTINUE starts level 2, where the player does not aim, the gang shoots and the failure screen shows.
source "$(dirname "$0")/lib.sh"
game_start
S=DuelingGameScene
wait_log "Entered view state MainMenu."
wait_dump "$S/MainMenu/MainMenuCanvas/Panel/PlayButton Button interactable=1"
click "$S/MainMenu/MainMenuCanvas/Panel/PlayButton"
wait_dump "$S/Gameplay/IngameStoreCanvas/Panel/StartButton Button interactable=1"
click "$S/Gameplay/IngameStoreCanvas/Panel/StartButton"
wait_log "EnableUiGameControlsEvent (True)"
# The fill is the upward travel over the window height: the top marker at 0.9 is 1152 of 1280 px. The shots
# follow each other as a player's would: the duel's clock runs while the test waits.
shots=0
shootout() { [ "$(log_count "EnableUiGameControlsEvent (False)")" -ge 1 ]; }
registered_or_shootout() { [ "$(log_count "RegisterPlayerShotEvent (ShotAimingData)")" -ge $shots ] || shootout; }
until shootout; do
  [ $shots -lt 6 ] || fail "six shots and the duel's shootout did not start"
  drag_up 300 1220 1152 || break
  shots=$((shots + 1))
  poll "shot $shots registered" registered_or_shootout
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
