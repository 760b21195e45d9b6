#!/usr/bin/env bash
# Inside a virtual X server: start the game in a window, click its STORE button with a real mouse event,
# and read the game's log for the switch to the store view.
source "$(dirname "$0")/lib.sh"
game_start
wait_log "Entered view state MainMenu."
wait_dump "DuelingGameScene/MainMenu/MainMenuCanvas/Panel/StoreButton Button interactable=1"
click "DuelingGameScene/MainMenu/MainMenuCanvas/Panel/StoreButton"
wait_log "Transitioning to Store View State."
game_end
