/*
 * Registers the asset type with the content system under its content name and exposes Assets as
 * its one field.
 */
#include "game/shell/quality_setting_container.h"

#include "engine/content/type_registry.h"

ENGINE_REGISTER_DEFINITION(Corvane::Controlling::Core::QualitySettingContainer, "QualitySettingContainer",
                           [](engine::TypeBuilder<Corvane::Controlling::Core::QualitySettingContainer>& t) {
                             t.Field("Assets", &Corvane::Controlling::Core::QualitySettingContainer::Assets);
                           });
