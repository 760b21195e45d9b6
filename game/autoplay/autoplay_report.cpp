/*
 * Turns events from the game's bus into one LevelRecord at a time and formats finished records and
 * their totals as JSON. The counting handlers reach the record through Current(), which opens one
 * on demand, and Close() completes it with the game's state and stores it. Attach() must run after
 * the bus exists, or no event arrives. m_open tells whether a record is being filled and m_running
 * whether its level has started, and together they decide where earned coins go.
 */
#include "game/autoplay/autoplay_report.h"

#include <fmt/format.h>

#include "engine/core/time.h"
#include "game/actors/actor_events.h"
#include "game/actors/shot_aiming_data.h"
#include "game/actors/shot_target.h"
#include "game/actors/weapon_definition.h"
#include "game/autoplay/autoplay_skill.h"
#include "game/duel/duel_events.h"
#include "game/duel/dueling_game.h"
#include "game/progress/player_progress.h"
#include "game/progression/game_manager.h"
#include "game/progression/progression_events.h"
#include "game/screens/screen_events.h"
#include "game/shell/event_manager.h"

namespace Corvane::Autoplay {
namespace {

using Dueling::PlayerProgress;

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\', out += c;
    else if (static_cast<unsigned char>(c) < 0x20) out += fmt::format("\\u{:04x}", static_cast<int>(c));
    else out += c;
  }
  return out + '"';
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

AutoplayReport::AutoplayReport() = default;

// The handlers are bound to this object, so they must leave the bus before it is destroyed.
AutoplayReport::~AutoplayReport() { Listen(false); }

void AutoplayReport::Attach() {
  if (!m_listening && Core::EventManager::Instance()) Listen(true);
}

// One list serves both subscribing and unsubscribing, chosen by the flag, so a handler added here
// is also removed.
void AutoplayReport::Listen(bool on) {
  Core::EventManager* bus = Core::EventManager::Instance();
  // Asking for the present state does nothing, which prevents double subscriptions that would
  // count each event twice.
  if (!bus || m_listening == on) return;
  m_listening = on;
  Core::Subscriptions each(on, bus);
  each(Dueling::DuelEvents::RegisterPlayerShot, this, &AutoplayReport::OnShot);
  each(Dueling::ActorEvents::MoneyEarned, this, &AutoplayReport::OnMoneyEarned);
  each(Dueling::CanvasControllers::ScreenEvents::MoneySpent, this, &AutoplayReport::OnMoneySpent);
  each(Dueling::DuelEvents::StartLevel, this, &AutoplayReport::OnLevelStarted);
  each(Dueling::DuelEvents::StartCountdown, this, &AutoplayReport::OnDuelStarted);
  each(Core::ProgressionEvents::LevelCompleted, this, &AutoplayReport::OnLevelCompleted);
  each(Core::ProgressionEvents::LevelFailed, this, &AutoplayReport::OnLevelFailed);
}

LevelRecord& AutoplayReport::Current() {
  if (!m_open) {
    m_open = true;
    m_current = LevelRecord{};
    // Waiting coins move in and the store is zeroed, so they count once: with 50 waiting, a
    // purchase of 20 opens a record with 50 earned and 20 spent, and no bounty.
    m_current.CoinsEarned = m_pendingEarned;
    m_pendingEarned = 0;
    m_openedGameTime = engine::Time::GameTimeD();
    m_openedWall = std::chrono::steady_clock::now();
  }
  return m_current;
}

void AutoplayReport::OnShot(engine::Object* payload) {
  const auto data = Dueling::ShotAimingData::SharedFrom(payload);
  // Checked before Current(), so a payload of another kind neither counts nor opens a record.
  if (!data) return;
  LevelRecord& r = Current();
  ++r.Shots;
  if (!data->Target) {
    ++r.Misses;
    return;
  }
  ++r.Hits;
  // The limit is inclusive, and a perfect shot is also a hit, so hits plus misses equal shots.
  if (data->DistanceToPerfect <= PERFECT_DISTANCE) ++r.PerfectShots;
}

void AutoplayReport::OnMoneyEarned(int coins) {
  // A running level always has an open record. Coins that come with a record open but no level
  // running count as earned, not as bounty.
  if (!m_open && !m_running) {
    m_pendingEarned += coins;
    return;
  }
  LevelRecord& r = Current();
  r.CoinsEarned += coins;
  if (m_running) r.Bounty += coins;
}

void AutoplayReport::OnMoneySpent(int coins) { Current().CoinsSpent += coins; }

void AutoplayReport::OnLevelStarted() {
  // Called for its side effect: a record already opened by a purchase is kept, along with its
  // start times.
  Current();
  m_running = true;
}

void AutoplayReport::OnDuelStarted() { ++Current().Duels; }

void AutoplayReport::OnLevelCompleted() { Close(true); }
void AutoplayReport::OnLevelFailed() { Close(false); }

void AutoplayReport::Close(bool completed) {
  // Opens a record if none is open, so a level end without earlier events is still recorded.
  LevelRecord& r = Current();
  r.Completed = completed;
  // Without a manager, these fields keep their defaults.
  if (auto* manager = Core::GameManager::Instance()) {
    r.Progression = manager->CurrentGameIndex();
    r.Level = manager->CurrentLevelIndex();
    r.CumulativeLevel = manager->GetCumulativeLevelIndex();
    r.ReputationRequired = static_cast<float>(manager->GetReputationToPassCurrentLevel());
    if (auto* game = dynamic_cast<Dueling::DuelingGame*>(manager->CurrentGame()))
      r.ReputationBanked = game->CollectedLevelReputation;
    if (auto weapon = manager->GetCurrentWeaponDefinition()) r.Weapon = weapon->Name;
  }
  r.Attempt = 1;
  // The record isn't in the list yet, so it doesn't count itself: two earlier records of the same
  // level give attempt 3. Completed plays count too.
  for (const LevelRecord& earlier : m_records) r.Attempt += earlier.CumulativeLevel == r.CumulativeLevel;
  r.Wallet = PlayerProgress::GetPlayerWealth();
  r.DamageLevel = PlayerProgress::GetCurrentDamageUpgradeLevel();
  r.AccuracyLevel = PlayerProgress::GetCurrentAccuracyUpgradeLevel();
  r.GameSeconds = engine::Time::GameTimeD() - m_openedGameTime;
  r.WallSeconds = Seconds(std::chrono::steady_clock::now() - m_openedWall);
  m_records.push_back(r);
  // Cleared only after the copy is stored; the next Current() then starts afresh.
  m_open = m_running = false;
  if (completed) ++m_completed, m_failuresInARow = 0;
  else ++m_failuresInARow;
}

std::string AutoplayReport::RecordJson(const LevelRecord& r) {
  // Doubled braces print as single ones. Arguments match placeholders by position, so both must
  // change together. A CumulativeLevel of 0 is written as levelNumber 1.
  return fmt::format(
      "{{\"progression\": {}, \"level\": {}, \"levelNumber\": {}, \"attempt\": {}, \"result\": \"{}\", "
      "\"duels\": {}, \"shots\": {}, \"hits\": {}, \"perfectShots\": {}, \"misses\": {}, "
      "\"reputationBanked\": {:.2f}, \"reputationRequired\": {:.0f}, \"bounty\": {}, \"coinsEarned\": {}, "
      "\"coinsSpent\": {}, \"wallet\": {}, \"damageLevel\": {}, \"accuracyLevel\": {}, \"weapon\": {}, "
      "\"gameSeconds\": {:.3f}, \"wallSeconds\": {:.3f}}}",
      r.Progression, r.Level, r.CumulativeLevel + 1, r.Attempt, r.Completed ? "completed" : "failed", r.Duels,
      r.Shots, r.Hits, r.PerfectShots, r.Misses, r.ReputationBanked, r.ReputationRequired, r.Bounty,
      r.CoinsEarned, r.CoinsSpent, r.Wallet, r.DamageLevel, r.AccuracyLevel, JsonString(r.Weapon), r.GameSeconds,
      r.WallSeconds);
}

std::string AutoplayReport::SummaryJson(const AutoplaySkill& skill, uint32_t seed, const std::string& ending) const {
  // Serves only as a set of counters; its level and wallet fields stay unused.
  LevelRecord total;
  int failed = 0;
  for (const LevelRecord& r : m_records) {
    failed += !r.Completed;
    total.Duels += r.Duels, total.Shots += r.Shots, total.Hits += r.Hits, total.PerfectShots += r.PerfectShots;
    total.Misses += r.Misses, total.Bounty += r.Bounty, total.CoinsEarned += r.CoinsEarned;
    total.CoinsSpent += r.CoinsSpent, total.GameSeconds += r.GameSeconds;
  }
  // Wallet and upgrade levels are read now, so they include changes since the last record. Game
  // time is the sum over the records, while wall time runs from this object's construction and
  // includes the gaps between them.
  return fmt::format(
      "{{\"summary\": true, \"skill\": {}, \"aimNoise\": {:.4f}, \"reactionTime\": {:.3f}, \"target\": \"{}\", "
      "\"buying\": \"{}\", \"seed\": {}, \"ending\": {}, \"levelsPlayed\": {}, \"levelsCompleted\": {}, "
      "\"failures\": {}, \"duels\": {}, \"shots\": {}, \"hits\": {}, \"perfectShots\": {}, \"misses\": {}, "
      "\"bounty\": {}, \"coinsEarned\": {}, \"coinsSpent\": {}, \"wallet\": {}, \"damageLevel\": {}, "
      "\"accuracyLevel\": {}, \"gameSeconds\": {:.3f}, \"wallSeconds\": {:.3f}}}",
      JsonString(skill.Name), skill.AimNoise, skill.ReactionTime, TargetChoiceName(skill.Target),
      BuyingPolicyName(skill.Buying), seed, JsonString(ending), m_records.size(), m_completed, failed, total.Duels,
      total.Shots, total.Hits, total.PerfectShots, total.Misses, total.Bounty, total.CoinsEarned, total.CoinsSpent,
      PlayerProgress::GetPlayerWealth(), PlayerProgress::GetCurrentDamageUpgradeLevel(),
      PlayerProgress::GetCurrentAccuracyUpgradeLevel(), total.GameSeconds,
      Seconds(std::chrono::steady_clock::now() - m_startWall));
}

}  // namespace Corvane::Autoplay
