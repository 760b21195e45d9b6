/*
 * Gives three level and menu enums their text names in the engine's type registry. Each table
 * pairs a string with an enumerator, while the numbers themselves are set in the header. The
 * strings are separate literals, so an enumerator added or renamed there changes nothing here
 * until its row is edited too.
 */
#include "game/shell/game_level_kinds.h"

#include "engine/content/type_registry.h"

using Corvane::Controlling::GameLevelPassKind;
using Corvane::Controlling::MainMenuSceneSwitchMod;
using Corvane::Controlling::Core::GameLevelDefinitionContainerKind;

// Rows name the enumerator rather than a number, so their order does not set values: "Boss" goes
// with 3 because the header says so, not because it is the fourth row.
ENGINE_REGISTER_ENUM(GameLevelPassKind, "GameLevelPassKind",
                     {{"Standard", GameLevelPassKind::Standard},
                      {"Bonus", GameLevelPassKind::Bonus},
                      {"CoinRush", GameLevelPassKind::CoinRush},
                      {"Boss", GameLevelPassKind::Boss},
                      {"TimeTrial", GameLevelPassKind::TimeTrial},
                      {"Survival", GameLevelPassKind::Survival},
                      {"Challenge", GameLevelPassKind::Challenge},
                      {"DailyEvent", GameLevelPassKind::DailyEvent},
                      {"WeeklyEvent", GameLevelPassKind::WeeklyEvent},
                      {"SeasonalEvent", GameLevelPassKind::SeasonalEvent},
                      {"Tournament", GameLevelPassKind::Tournament},
                      {"Special", GameLevelPassKind::Special}})
ENGINE_REGISTER_ENUM(MainMenuSceneSwitchMod, "MainMenuSceneSwitchMod",
                     {{"Home", MainMenuSceneSwitchMod::Home},
                      {"Animation", MainMenuSceneSwitchMod::Animation},
                      {"Character", MainMenuSceneSwitchMod::Character},
                      {"MiniGame", MainMenuSceneSwitchMod::MiniGame}})
ENGINE_REGISTER_ENUM(GameLevelDefinitionContainerKind, "GameLevelDefinitionContainerKind",
                     {{"StandardPool", GameLevelDefinitionContainerKind::StandardPool},
                      {"MiniGamePool", GameLevelDefinitionContainerKind::MiniGamePool}})
