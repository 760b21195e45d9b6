/*
 * Decides when a session ends and writes its output. Each Finished() call first hooks up the
 * report and writes newly closed records, then tests the stop rules; the first ending found is
 * kept. Finish() writes what is left, then the summary as the last line, and closes the file.
 */
#include "game/autoplay/autoplay_run.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace Corvane::Autoplay {

// The bot is built from m_options because the parameter has already been moved from, which relies
// on m_options being declared before m_bot. The retry callback captures this, so the run must
// outlive any polling of the bot.
AutoplayRun::AutoplayRun(engine::World& world, AutoplayOptions options)
    : m_options(std::move(options)), m_bot(std::make_shared<AutoplayBot>(world, m_options.Skill, m_options.Seed)) {
  // Consulted on the failure screen after the failure has been counted: the first play plus Retries retries.
  m_bot->SetRetryAllowed([this] { return m_report.FailuresInARow() <= m_options.Retries; });
  if (!m_options.ReportPath.empty()) {
    m_file.open(m_options.ReportPath, std::ios::trunc);
    m_fileFailed = !m_file;
  }
  m_lastProgressTime = engine::Time::GameTimeD();
}

void AutoplayRun::WriteLine(const std::string& line) {
  if (!m_file.is_open() || m_fileFailed) return;
  // Each line is flushed, so a run that is stopped or crashes keeps the levels it finished.
  m_file << line << '\n' << std::flush;
  // Once set, this stops further writes, and Finish() reports the failure.
  m_fileFailed = !m_file;
}

void AutoplayRun::FlushRecords() {
  const auto& records = m_report.Records();
  // m_written persists between calls, so each record is written once and in order.
  for (; m_written < records.size(); ++m_written) {
    const LevelRecord& r = records[m_written];
    engine::Log::Message(fmt::format("Autoplay: level {} {} (attempt {}), {} shots, {} hits, wallet {}.",
                                     r.CumulativeLevel + 1, r.Completed ? "completed" : "failed", r.Attempt, r.Shots,
                                     r.Hits, r.Wallet));
    WriteLine(AutoplayReport::RecordJson(r));
    m_lastProgressTime = engine::Time::GameTimeD();
  }
}

bool AutoplayRun::Finished() {
  m_report.Attach();
  FlushRecords();
  if (!m_ending.empty()) return true;
  if (m_report.LevelsCompleted() >= m_options.Levels) {
    m_ending = fmt::format("completed {} levels", m_report.LevelsCompleted());
  } else if (m_report.FailuresInARow() > m_options.Retries) {
    // With Retries at 3, the third failure in a row still allows a retry and the fourth ends the
    // run, matching the callback given to the bot.
    m_ending = fmt::format("gave up after {} failures in a row", m_report.FailuresInARow());
  } else if (engine::Time::GameTimeD() - m_lastProgressTime > m_options.StuckAfter) {
    // Stuck() recognises this ending by its first word, so the text must keep starting with it.
    m_ending = fmt::format("stuck: no level ended in {:.0f} s of game time", m_options.StuckAfter);
    engine::Log::Error("Autoplay " + m_ending);
  }
  return !m_ending.empty();
}

bool AutoplayRun::Finish() {
  FlushRecords();  // what closed in the last frame
  if (m_ending.empty()) m_ending = "stopped by the run's limit";
  engine::Log::Message("Autoplay " + m_ending + ".");
  WriteLine(m_report.SummaryJson(m_options.Skill, m_options.Seed, m_ending));
  if (m_file.is_open()) m_file.close();
  // Tested after close(), whose final flush can fail too.
  if (m_fileFailed || (m_file.fail() && !m_options.ReportPath.empty())) {
    engine::Log::Error("Cannot write the autoplay report to " + m_options.ReportPath);
    return false;
  }
  return true;
}

}  // namespace Corvane::Autoplay
