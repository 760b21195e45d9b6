/*
 * Sets the texts of two lines and drives an animator for each: the hit line by a trigger, the
 * level line by an integer that holds until it is changed. The parts are references into the
 * owning screen, so a part assigned later is picked up, and the screen has to outlive this object.
 */
#include "game/screens/duel_announcements.h"

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/ui/text.h"

namespace Corvane::Dueling::CanvasControllers {

namespace {
constexpr const char* REVEAL_STATE = "AnnouncementReveal";
constexpr int LEVEL_HIDDEN = 0, LEVEL_HEARTBEAT = 1, LEVEL_PLAIN = 2;
}  // namespace

bool DuelAnnouncements::IsRevealing() const {
  engine::Animator* animation = m_parts.animation.Get();
  return animation && animation->GetCurrentAnimatorStateInfo(0).IsName(REVEAL_STATE);
}

// The text is set even without an animator; only the trigger needs a controller.
void DuelAnnouncements::Show(const std::string& text) {
  if (m_parts.text) m_parts.text->text = text;
  engine::Animator* animation = m_parts.animation.Get();
  if (animation && animation->controller()) animation->SetTrigger(m_parts.triggerName);
}

void DuelAnnouncements::ShowLevel(const std::string& text, bool heartbeat) {
  if (m_parts.levelText) m_parts.levelText->text = text;
  engine::Animator* animation = m_parts.levelAnimation.Get();
  if (animation && animation->controller())
    animation->SetInteger(m_parts.levelParameterName, heartbeat ? LEVEL_HEARTBEAT : LEVEL_PLAIN);
}

void DuelAnnouncements::HideLevel() {
  engine::Animator* animation = m_parts.levelAnimation.Get();
  if (animation && animation->controller()) animation->SetInteger(m_parts.levelParameterName, LEVEL_HIDDEN);
}

// At a time scale of 0.25 the speed becomes 4, and 0.25 x 4 = 1. A scale of 0 would divide by
// zero, so the last speed is kept.
void DuelAnnouncements::Update(float timeScale) {
  engine::Animator* animation = m_parts.animation.Get();
  if (animation && timeScale > 0.0f) animation->SetSpeed(1.0f / timeScale);
}

void DuelAnnouncements::LateUpdate() {
  engine::Animator* animation = m_parts.animation.Get();
  if (animation && animation->controller() && animation->controller()->FindParameter(m_parts.triggerName) >= 0)
    animation->ResetTrigger(m_parts.triggerName);
}

}  // namespace Corvane::Dueling::CanvasControllers
