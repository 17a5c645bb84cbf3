/*
 * Runs queued tasks on a fixed set of worker threads. Submit appends under the mutex and wakes one
 * worker, which takes the oldest task and runs it unlocked. The queue, the counters and the stop
 * flag are all guarded by that one mutex.
 */
#include "engine/core/ThreadPool.h"

#include <algorithm>

namespace engine {

ThreadPool::ThreadPool(int threads) {
  const int count = std::clamp(threads, 1, 16);
  m_threads.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) m_threads.emplace_back([this] { Work(); });
}

ThreadPool::~ThreadPool() {
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
    m_queue.clear();
  }
  // All workers must wake to see the stop flag, or join would wait forever on a sleeping one.
  m_wake.notify_all();
  for (std::thread& t : m_threads) t.join();
}

void ThreadPool::Submit(std::function<void()> task) {
  {
    std::lock_guard lock(m_mutex);
    if (m_stopping) return;
    m_queue.push_back(std::move(task));
  }
  m_wake.notify_one();
}

std::size_t ThreadPool::pending() const {
  std::lock_guard lock(m_mutex);
  return m_queue.size() + m_running;
}

std::size_t ThreadPool::failedTasks() const {
  std::lock_guard lock(m_mutex);
  return m_failed;
}

int ThreadPool::DefaultThreadCount() {
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  // hardware_concurrency may return 0, which gives -1 and is raised to 1; 8 cores give 7, lowered
  // to 4.
  return std::clamp(cores - 1, 1, 4);
}

void ThreadPool::Work() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(m_mutex);
      m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
      if (m_stopping) return;
      task = std::move(m_queue.front());
      m_queue.pop_front();
      // Counted under the same lock as the pop, so pending never misses a task between queue and
      // execution.
      ++m_running;
    }
    bool failed = false;
    try {
      task();
    } catch (...) {
      // An exception leaving the thread function would terminate the process, so it becomes a
      // count.
      failed = true;
    }
    std::lock_guard lock(m_mutex);
    --m_running;
    if (failed) ++m_failed;
  }
}

}  // namespace engine
