#!/usr/bin/env bash
# Inside a virtual X server, by a real mouse only: the main menu's PLAY, the store's DUEL!, one aimed shot of
# the duel, then the gameplay screen's MENU button back to the main menu, whose PLAY is there to press again.
source "$(dirname "$0")/lib.sh"
start_first_duel
drag_up 300 1220 1152 || fail "the duel's shootout began before the first shot"
wait_log "RegisterPlayerShotEvent (ShotAimingData)"
wait_dump "$S/Gameplay/GameplayCanvas/Controls/MenuButton Button interactable=1"
click "$S/Gameplay/GameplayCanvas/Controls/MenuButton"
wait_log "Entered view state MainMenu." 2
wait_dump "$S/MainMenu/MainMenuCanvas/Panel/PlayButton Button interactable=1"
grep -qF "Gameplay/IngameStoreCanvas" "$dir/ui.txt" && fail "the store still shows over the main menu"
grep -qF "Gameplay/GameplayCanvas/Controls/" "$dir/ui.txt" && fail "the aiming controls still show over the main menu"
game_end
