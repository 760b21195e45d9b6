#pragma once
// Enumerations of the framework's level vocabulary. Only the hidden console produces GameLevelPassKind values
// (0 to 3); the kinds above Standard belong to other games on this framework and carry no behaviour here.
namespace Corvane::Controlling {

enum class GameLevelPassKind {
  Standard = 0,
  Bonus = 1,
  CoinRush = 2,
  Boss = 3,
  TimeTrial = 4,
  Survival = 5,
  Challenge = 6,
  DailyEvent = 7,
  WeeklyEvent = 8,
  SeasonalEvent = 9,
  Tournament = 10,
  Special = 11,
};

enum class MainMenuSceneSwitchMod {
  Home = 0,
  Animation = 1,
  Character = 2,
  MiniGame = 3,
};

}  // namespace Corvane::Controlling

namespace Corvane::Controlling::Core {

enum class GameLevelDefinitionContainerKind {
  StandardPool = 0,
  MiniGamePool = 1,
};

}  // namespace Corvane::Controlling::Core
