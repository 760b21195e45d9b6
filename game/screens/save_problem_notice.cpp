/*
 * Polls the preference store every frame and reacts while it holds unsaved changes. The first such
 * frame builds the notice under this component's object, and a timer then asks the store to retry
 * for as long as changes wait. The notice has its own countdown, independent of whether the saving
 * has recovered.
 */
#include "game/screens/save_problem_notice.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Corvane::Dueling {

namespace {

// Above every screen of the game.
constexpr int NOTICE_SORTING_ORDER = 32000;
constexpr float BAND_HEIGHT = 120.0f;  // canvas units
constexpr int FONT_SIZE = 26;

// Adds the RectTransform and sets its anchors, pivot and size delta; the position is left as the
// component makes it.
engine::RectTransform* Place(engine::GameObject& object, engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                             engine::Vector2 pivot, engine::Vector2 size) {
  auto* rect = object.AddComponent<engine::RectTransform>();
  rect->SetAnchorMin(anchorMin);
  rect->SetAnchorMax(anchorMax);
  rect->SetPivot(pivot);
  rect->SetSizeDelta(size);
  return rect;
}

}  // namespace

bool SaveProblemNotice::Showing() const { return m_overlay && m_overlay->activeSelf(); }

void SaveProblemNotice::Update() {
  // Unscaled time, so both timers keep running when game time is slowed or stopped.
  const float delta = engine::Time::UnscaledDeltaTime();
  // Comes before the early return below, so the notice still leaves the screen on time once the
  // store has nothing waiting. The overlay is only switched off, not destroyed.
  if (Showing() && (m_showLeft -= delta) <= 0.0f) m_overlay->SetActive(false);
  engine::PreferenceStore& store = engine::Prefs::Current();
  if (!store.HasUnsavedChanges()) {
    // Each new spell of waiting changes starts from zero, so its first retry comes a full
    // RETRY_SECONDS later.
    m_sinceTry = 0.0f;
    return;
  }
  if (!m_shown) Show();
  if ((m_sinceTry += delta) >= RETRY_SECONDS) {
    m_sinceTry = 0.0f;
    store.RetryUnsaved();
  }
}

void SaveProblemNotice::Show() {
  // Nothing sets this back, which is what limits the notice to one showing per component.
  m_shown = true;
  m_showLeft = SHOW_SECONDS;
  engine::Log::Warning(std::string("Shown to the player: \"") + MESSAGE + "\"");
  engine::World& w = world();
  m_overlay = w.CreateGameObject("SaveProblemNotice", &gameObject().transform());
  auto* canvas = m_overlay->AddComponent<engine::Canvas>();
  canvas->sortingOrder = NOTICE_SORTING_ORDER;
  engine::GameObject* band = w.CreateGameObject("Band", &m_overlay->transform());
  // Anchored along the parent's top edge: a width delta of 0 means the full width, and the top
  // pivot makes the band hang down from the edge.
  Place(*band, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, BAND_HEIGHT});
  auto* background = band->AddComponent<engine::Image>();
  background->color = engine::Color(0.55f, 0.08f, 0.05f, 0.92f);
  background->raycastTarget = false;  // the screens under it stay usable
  engine::GameObject* label = w.CreateGameObject("Message", &band->transform());
  // Stretched over the band with negative deltas as margins: 20 at each side, 10 above and below,
  // which leaves 100 of the 120 units for the text.
  Place(*label, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {-40.0f, -20.0f});
  auto* text = label->AddComponent<engine::Text>();
  text->text = MESSAGE;
  text->fontSize = FONT_SIZE;
  text->bold = true;
  text->alignment = engine::TextAnchor::MiddleCenter;
  text->color = engine::Color::White();
}

}  // namespace Corvane::Dueling
