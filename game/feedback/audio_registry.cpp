/*
 * Binds the named sound slots to content, so that the component's data fills them when it is
 * loaded. Nothing is played or chosen here: callers pass a slot to AudioManager, which picks the
 * variant, the volume and the channel.
 */
#include "game/feedback/audio_registry.h"

#include "engine/content/type_registry.h"

// A new sound needs both a member in the class and a Field here; the quoted name is the key
// content uses, so renaming it means changing the content too. ButtonClick and Ambience hold a
// single clip and go with the plain play calls, the others hold lists and go with the Random ones.
// Within an entry only Clip is required: with MinVolume 0.8 and no MaxVolume, the volume is picked
// between 0.8 and the default 1.0.
ENGINE_REGISTER_COMPONENT(Corvane::Controlling::Core::AudioRegistry, "AudioRegistry",
                          [](engine::TypeBuilder<Corvane::Controlling::Core::AudioRegistry>& t) {
                            using R = Corvane::Controlling::Core::AudioRegistry;
                            // Every slot is filled in content: callers play them without checking.
                            t.Field("ButtonClick", &R::ButtonClick).Required()
                                .Field("RevolverTargetHit", &R::RevolverTargetHit).Required()
                                .Field("RevolverTargetMissed", &R::RevolverTargetMissed).Required()
                                .Field("ShotgunTargetHit", &R::ShotgunTargetHit).Required()
                                .Field("ShotgunTargetMissed", &R::ShotgunTargetMissed).Required()
                                .Field("LevelComplete", &R::LevelComplete).Required()
                                .Field("LevelFailed", &R::LevelFailed).Required()
                                .Field("GunDrawAnnouncement", &R::GunDrawAnnouncement).Required()
                                .Field("GunDrawn", &R::GunDrawn).Required()
                                .Field("GunHolstered", &R::GunHolstered).Required()
                                .Field("MaleEnemyDeath", &R::MaleEnemyDeath).Required()
                                .Field("FemaleEnemyDeath", &R::FemaleEnemyDeath).Required()
                                .Field("ScarecrowHit", &R::ScarecrowHit).Required()
                                .Field("BirdDeath", &R::BirdDeath).Required()
                                .Field("BirdSmashedOnGround", &R::BirdSmashedOnGround).Required()
                                .Field("PlayerDeath", &R::PlayerDeath).Required()
                                .Field("GlassBreak", &R::GlassBreak).Required()
                                .Field("TinCanHit", &R::TinCanHit).Required()
                                .Field("TntExplosion", &R::TntExplosion).Required()
                                .Field("PowderKegExplosion", &R::PowderKegExplosion).Required()
                                .Field("CutoutGuyHit", &R::CutoutGuyHit).Required()
                                .Field("RewardScreenReveal", &R::RewardScreenReveal).Required()
                                .Field("RewardClaimed", &R::RewardClaimed).Required()
                                .Field("Ambience", &R::Ambience).Required();
                          });
