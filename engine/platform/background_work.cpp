#include "engine/platform/background_work.h"

#include <thread>
#include <vector>

namespace engine {

struct BackgroundWork::Job {
  std::function<void()> work;
  bool ran = false;
#ifndef __EMSCRIPTEN__
  std::thread thread;
#endif
};

namespace {
#ifdef __EMSCRIPTEN__
// Weak: a job whose owner waited for it (it ran then) or was destroyed is skipped.
std::vector<std::weak_ptr<BackgroundWork::Job>>& Pending() {
  static std::vector<std::weak_ptr<BackgroundWork::Job>> pending;
  return pending;
}

void RunOnce(BackgroundWork::Job& job) {
  if (job.ran) return;
  job.ran = true;
  job.work();
}
#endif
}  // namespace

BackgroundWork::~BackgroundWork() { Wait(); }

void BackgroundWork::Start(std::function<void()> job) {
  Wait();
  m_job = std::make_shared<Job>();
  m_job->work = std::move(job);
#ifdef __EMSCRIPTEN__
  Pending().push_back(m_job);
#else
  m_job->thread = std::thread([job = m_job.get()] { job->work(); });
#endif
}

void BackgroundWork::Wait() {
  if (!m_job) return;
#ifdef __EMSCRIPTEN__
  RunOnce(*m_job);
#else
  if (m_job->thread.joinable()) m_job->thread.join();
#endif
  m_job.reset();
}

void RunPendingBackgroundWork() {
#ifdef __EMSCRIPTEN__
  // Jobs may start jobs: those wait for the next call.
  std::vector<std::weak_ptr<BackgroundWork::Job>> now;
  now.swap(Pending());
  for (auto& weak : now)
    if (auto job = weak.lock()) RunOnce(*job);
#endif
}

}  // namespace engine
