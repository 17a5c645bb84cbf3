// ThreadPool: tasks run off the calling thread, each exactly once; a throwing task is counted and
// the worker goes on; destruction waits for running tasks and drops queued ones, so nothing a task
// holds outlives the pool.
#include "engine/core/ThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

using engine::ThreadPool;

// Polls with no time limit, so a task that never ends hangs the test. Callers read results
// straight afterwards, which relies on pending() counting running tasks as well as queued ones.
void WaitIdle(const ThreadPool& pool) {
  while (pool.pending() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(ThreadPool, RunsEveryTaskOnceOffTheCallingThread) {
  ThreadPool pool(2);
  std::atomic<int> runs{0};
  std::atomic<int> onCaller{0};
  const auto caller = std::this_thread::get_id();
  for (int i = 0; i < 200; ++i)
    pool.Submit([&] {
      runs.fetch_add(1);
      if (std::this_thread::get_id() == caller) onCaller.fetch_add(1);
    });
  // The counters are declared after the pool and so destroyed before it; waiting here also keeps
  // tasks from touching them once they are gone.
  WaitIdle(pool);
  EXPECT_EQ(runs.load(), 200);
  EXPECT_EQ(onCaller.load(), 0);
  EXPECT_EQ(pool.threadCount(), 2);
}

TEST(ThreadPool, AThrowingTaskIsCountedAndTheWorkerGoesOn) {
  ThreadPool pool(1);
  std::atomic<int> after{0};
  pool.Submit([] { throw std::runtime_error("boom"); });
  // With a single worker, this task can run only if the same thread survived the exception before
  // it.
  pool.Submit([&] { after.fetch_add(1); });
  WaitIdle(pool);
  EXPECT_EQ(pool.failedTasks(), 1u);
  EXPECT_EQ(after.load(), 1);
}

TEST(ThreadPool, DestructionWaitsForTheRunningTaskAndDropsTheQueuedOnes) {
  auto held = std::make_shared<int>(0);
  std::atomic<bool> started{false};
  std::atomic<bool> finished{false};
  {
    ThreadPool pool(1);
    pool.Submit([&, held] {
      started = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      finished = true;
    });
    // The only worker is asleep in the first task, so these ten stay queued. Leaving the scope
    // before started is set could drop the first task too.
    for (int i = 0; i < 10; ++i) pool.Submit([held] { *held += 1; });
    while (!started) std::this_thread::yield();
  }
  EXPECT_TRUE(finished.load()) << "the running task was cut short";
  // Eleven closures copied held; a count of 1 means each copy has been released.
  EXPECT_EQ(held.use_count(), 1) << "a queued task's captures outlived the pool";
  EXPECT_EQ(*held, 0) << "queued tasks ran after destruction began";
}

TEST(ThreadPool, ThreadCountsAreClampedToASaneRange) {
  EXPECT_EQ(ThreadPool(0).threadCount(), 1);
  EXPECT_EQ(ThreadPool(100).threadCount(), 16);
  EXPECT_GE(ThreadPool::DefaultThreadCount(), 1);
  EXPECT_LE(ThreadPool::DefaultThreadCount(), 4);
}

}  // namespace
