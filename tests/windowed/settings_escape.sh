#!/usr/bin/env bash
# Inside a virtual X server: SETTINGS by a real mouse click, then Esc on the keyboard goes back to the main menu.
source "$(dirname "$0")/lib.sh"
game_start
wait_log "Entered view state MainMenu."
wait_dump "$S/MainMenu/MainMenuCanvas/Panel/SettingsButton Button interactable=1"
click "$S/MainMenu/MainMenuCanvas/Panel/SettingsButton"
wait_log "Entered view state Settings."
wait_dump "$S/Settings/"
xdotool key --window "$wid" Escape
wait_log "Transitioning to MainMenu View State."
wait_log "Entered view state MainMenu." 2
wait_dump "$S/MainMenu/MainMenuCanvas/Panel/SettingsButton Button interactable=1"
grep -qF "$S/Settings/" "$dir/ui.txt" && fail "the settings screen still shows over the main menu"
game_end
