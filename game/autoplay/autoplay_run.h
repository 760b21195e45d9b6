#pragma once
// One autoplay session: the bot as the world's input, the report of what it played, and the rules for when it
// stops: after the levels asked for, when it gives up on a level after its retries, or when the game stands
// still (no level ends for a long time), which is a fault of the game and reported as one.
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "game/autoplay/autoplay_bot.h"
#include "game/autoplay/autoplay_report.h"
#include "game/autoplay/autoplay_skill.h"

namespace engine {
class World;
}

namespace Corvane::Autoplay {

struct AutoplayOptions {
  AutoplaySkill Skill;
  uint32_t Seed = 0;
  int Levels = 1;          // levels to complete
  int Retries = 3;         // retries of one level before giving up
  std::string ReportPath;  // "": no report file
  // s of game time without a level ending after which the game is taken to be stuck.
  double StuckAfter = 900.0;
};

class AutoplayRun {
 public:
  AutoplayRun(engine::World& world, AutoplayOptions options);

  // The input backend to install; it stays owned by this run too.
  std::shared_ptr<AutoplayBot> Bot() const { return m_bot; }
  // Call after every frame: true when the run is over (writes each finished record as it comes).
  bool Finished();
  // Writes the summary line (and reports a report file that could not be written). False on a write failure.
  bool Finish();

  bool Stuck() const { return m_ending.rfind("stuck", 0) == 0; }
  const std::string& Ending() const { return m_ending; }  // empty while running
  const AutoplayReport& Report() const { return m_report; }
  const AutoplayOptions& Options() const { return m_options; }

 private:
  void WriteLine(const std::string& line);
  void FlushRecords();

  AutoplayOptions m_options;
  std::shared_ptr<AutoplayBot> m_bot;
  AutoplayReport m_report;
  std::ofstream m_file;
  bool m_fileFailed = false;
  size_t m_written = 0;            // records already written
  double m_lastProgressTime = 0;   // game time of the last level end
  std::string m_ending;
};

}  // namespace Corvane::Autoplay
