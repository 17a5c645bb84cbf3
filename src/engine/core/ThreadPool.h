#pragma once
// ThreadPool: a few worker threads that run submitted tasks in the order they were submitted. For
// the rare heavy job that must not stall a frame (cutting a character in two); everything else in
// the engine runs on the main thread.
//
//   ThreadPool pool(2);
//   pool.Submit([job] { job->Run(); });   // the task owns what it touches (shared_ptr)
//
// A task must not touch nodes, components or anything else of a world: hand it its own data and
// let the main thread collect the result. The log is the main thread's: a task reports its own
// errors to whoever collects its result. A task that throws anyway is counted (failedTasks) and
// the worker goes on.
// Destruction drops the tasks still queued and waits for the running ones to end: a task never
// outlives its pool. Threading: Submit and pending from any thread; construct and destroy on one.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class ThreadPool {
 public:
  // threads: 1..16 (clamped).
  explicit ThreadPool(int threads);
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  void Submit(std::function<void()> task);
  int threadCount() const { return static_cast<int>(m_threads.size()); }
  // Tasks submitted and not yet finished (queued or running).
  std::size_t pending() const;
  std::size_t failedTasks() const;

  // A worker count for background jobs on this machine: one fewer than its cores, 1 to 4.
  static int DefaultThreadCount();

 private:
  void Work();

  mutable std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<std::function<void()>> m_queue;
  std::size_t m_running = 0;
  std::size_t m_failed = 0;
  bool m_stopping = false;
  std::vector<std::thread> m_threads;
};

}  // namespace engine
