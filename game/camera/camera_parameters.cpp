/*
 * Registers the camera destination struct under the names content uses, so that it can be set as
 * one value, as the provider's "Parameters" setter takes it.
 */
#include "game/camera/camera_parameters.h"

#include "engine/content/type_registry.h"

ENGINE_REGISTER_STRUCT(Corvane::Controlling::Core::CameraParameters, "CameraParameters",
                       [](engine::TypeBuilder<Corvane::Controlling::Core::CameraParameters>& t) {
                         using P = Corvane::Controlling::Core::CameraParameters;
                         // A new member of the struct needs its own entry here. None is marked
                         // Required; the defaults stand in the class.
                         t.Field("FieldOfView", &P::FieldOfView)
                             .Field("DistanceEasing", &P::DistanceEasing)
                             .Field("Target", &P::Target)
                             .Field("HeightPercentOnScreen", &P::HeightPercentOnScreen)
                             .Field("Offset", &P::Offset)
                             .Field("TransitionSpeed", &P::TransitionSpeed)
                             .Field("CameraStoppingProximity", &P::CameraStoppingProximity)
                             .Field("TargetReachEventProximity", &P::TargetReachEventProximity)
                             .Field("Distance", &P::Distance);
                       });
