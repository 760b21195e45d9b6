#!/usr/bin/env bash
# Inside a virtual X server: start the game in a window, enter the gameplay view by its key (G), press the
# store's DUEL! button with a real click, then aim with a real mouse drag upward over the input area, and read
# the game's log for the shot it registered.
source "$(dirname "$0")/lib.sh"
game_start
wait_log "Entered view state MainMenu."
xdotool key --window "$wid" g
wait_log "ShowIngameStoreCanvasEvent"
wait_dump "DuelingGameScene/Gameplay/IngameStoreCanvas/Panel/StartButton Button interactable=1"
click "DuelingGameScene/Gameplay/IngameStoreCanvas/Panel/StartButton"
wait_log "EnableUiGameControlsEvent (True)"
drag_up 300 1220 648 || fail "the duel's shootout began before the shot"
wait_log "PlayerFirstInputEvent"
wait_log "RegisterPlayerShotEvent (ShotAimingData)"
game_end
