#pragma once
// One piece of work at a time that runs beside the frames: on a thread of its own where the platform has
// threads, and in the browser (one thread) as a task that the main loop runs between two frames. A job must
// therefore only hand its result over (the caller reads it on the main thread) and must not wait for a frame.
#include <functional>
#include <memory>

namespace engine {

class BackgroundWork {
 public:
  BackgroundWork() = default;
  ~BackgroundWork();  // waits for the job
  BackgroundWork(const BackgroundWork&) = delete;
  BackgroundWork& operator=(const BackgroundWork&) = delete;

  // Waits for the job started before, then starts `job`; returns at once.
  void Start(std::function<void()> job);
  // Returns once the job has run. In the browser a job that has not run yet runs now, on the caller's thread.
  void Wait();

  struct Job;

 private:
  std::shared_ptr<Job> m_job;
};

// Runs the jobs started since the last call, in order; what the browser's main loop calls between frames.
// Where jobs have threads nothing is ever waiting here.
void RunPendingBackgroundWork();

}  // namespace engine
