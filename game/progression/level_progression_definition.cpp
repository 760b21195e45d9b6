/*
 * Registers LevelProgressionDefinition with the engine's type registry under the name
 * "LevelProgressionDefinition". The callback ties a string name to each of the eight data members,
 * so the registry can reach them without knowing the class.
 */
#include "game/progression/level_progression_definition.h"

#include "engine/content/type_registry.h"

ENGINE_REGISTER_DEFINITION(Corvane::Controlling::Core::LevelProgressionDefinition, "LevelProgressionDefinition",
                           [](engine::TypeBuilder<Corvane::Controlling::Core::LevelProgressionDefinition>& t) {
                             using P = Corvane::Controlling::Core::LevelProgressionDefinition;
                             // Each string matches its member's name, and the pointer beside it
                             // selects the storage. A member added to the class stays unknown to
                             // this builder until it gets a Field entry here.
                             t.Field("GameDefinition", &P::GameDefinition)
                                 .Field("Levels", &P::Levels)
                                 .Field("ReputationToPassFirstLevel", &P::ReputationToPassFirstLevel)
                                 .Field("ReputationIncrementPerLevel", &P::ReputationIncrementPerLevel)
                                 .Field("AccuracyMultiplierForFirstLevel", &P::AccuracyMultiplierForFirstLevel)
                                 .Field("AccuracyMultiplierPerOtherLevels", &P::AccuracyMultiplierPerOtherLevels)
                                 .Field("EnemyHealthMultiplierForFirstLevel", &P::EnemyHealthMultiplierForFirstLevel)
                                 .Field("EnemyHealthMultiplierIncrementPerLevel",
                                        &P::EnemyHealthMultiplierIncrementPerLevel);
                           });
