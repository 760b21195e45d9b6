#pragma once
// The account of an autoplay run: one record per level played (each retry is a record of its own), kept from
// what the game announces on its bus and what it has stored, and written as JSON lines. It counts only; the bot
// plays without it.
//
// A record opens at the first sign of a level being set out (a purchase in its store, its start) and closes
// when the level is completed or failed. Coins earned after that (a reward) go to the next record. The summary
// adds up the records, so a level still running when the run is stopped is in neither.
#include <cstdint>
#include <cstdio>
#include <chrono>
#include <string>
#include <vector>

namespace engine {
class Object;
}

namespace Corvane::Autoplay {

struct AutoplaySkill;

struct LevelRecord {
  int Progression = 0;        // index of the level's progression
  int Level = 0;              // index within it
  int CumulativeLevel = 0;    // the game's level number - 1
  int Attempt = 1;            // 1 for the first play of the level, 2 for the first retry, ...
  bool Completed = false;
  int Duels = 0;
  int Shots = 0, Hits = 0, PerfectShots = 0, Misses = 0;
  float ReputationBanked = 0.0f, ReputationRequired = 0.0f;
  int Bounty = 0;             // coins earned while the level ran (kills and disarms)
  int CoinsEarned = 0, CoinsSpent = 0;
  int Wallet = 0;             // after the level
  int DamageLevel = 0, AccuracyLevel = 0;
  std::string Weapon;
  double GameSeconds = 0.0, WallSeconds = 0.0;
};

class AutoplayReport {
 public:
  // A perfect shot lands in the inner tenth of its zone's window (distance to perfect at most 0.1).
  static constexpr float PERFECT_DISTANCE = 0.1f;

  AutoplayReport();
  ~AutoplayReport();
  AutoplayReport(const AutoplayReport&) = delete;
  AutoplayReport& operator=(const AutoplayReport&) = delete;

  // Starts listening once the game's bus exists; call every frame (cheap once listening).
  void Attach();

  const std::vector<LevelRecord>& Records() const { return m_records; }
  int LevelsCompleted() const { return m_completed; }
  int FailuresInARow() const { return m_failuresInARow; }  // at the level now being played
  bool LevelOpen() const { return m_open; }

  static std::string RecordJson(const LevelRecord& r);
  std::string SummaryJson(const AutoplaySkill& skill, uint32_t seed, const std::string& ending) const;

 private:
  void OnShot(engine::Object* data);
  void OnMoneyEarned(int coins);
  void OnMoneySpent(int coins);
  void OnLevelStarted();
  void OnDuelStarted();
  void OnLevelCompleted();
  void OnLevelFailed();
  LevelRecord& Current();  // opens a record when none is open
  void Close(bool completed);
  void Listen(bool on);

  bool m_listening = false;
  bool m_open = false;
  bool m_running = false;  // between the level's start and its end
  LevelRecord m_current;
  double m_openedGameTime = 0.0;
  std::chrono::steady_clock::time_point m_openedWall;
  std::chrono::steady_clock::time_point m_startWall = std::chrono::steady_clock::now();
  std::vector<LevelRecord> m_records;
  int m_completed = 0;
  int m_failuresInARow = 0;
  int m_pendingEarned = 0;  // earned with no record open, given to the next one
};

}  // namespace Corvane::Autoplay
