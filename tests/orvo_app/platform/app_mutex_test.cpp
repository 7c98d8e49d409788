#include <orvo/platform/app_mutex.hpp>

#include <kit/log.hpp>

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using orvo::platform::is_running;
using orvo::platform::kGlobalRunningMutex;
using orvo::platform::kSessionRunningMutex;
using orvo::platform::mutex_lock_path;
using orvo::platform::publish_mutex;

fs::path runtime_dir() { return std::getenv("XDG_RUNTIME_DIR"); }

TEST(AppMutex, LockFilePaths) {
  const std::string uid = std::to_string(::getuid());
  EXPECT_EQ(mutex_lock_path(kGlobalRunningMutex), "/tmp/Global-Talvern_Running.lock");
  EXPECT_EQ(mutex_lock_path(kSessionRunningMutex), runtime_dir() / "Talvern_Running.lock");

  const std::string saved = runtime_dir();
  for (const char* runtime : {"", "/nonexistent/run"}) {  // unset or not a folder
    ::setenv("XDG_RUNTIME_DIR", runtime, 1);
    EXPECT_EQ(mutex_lock_path(kSessionRunningMutex), "/tmp/Talvern_Running-" + uid + ".lock") << runtime;
  }
  ::unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(mutex_lock_path(kSessionRunningMutex), "/tmp/Talvern_Running-" + uid + ".lock");
  ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
}

TEST(AppMutex, PublishedMutexIsSeenAsRunningAndSharedWithSecondInstance) {
  EXPECT_FALSE(is_running(kSessionRunningMutex));
  EXPECT_FALSE(fs::exists(mutex_lock_path(kSessionRunningMutex)));  // asking never creates the file

  const mode_t old_umask = ::umask(077);
  auto first = publish_mutex(kSessionRunningMutex);
  ::umask(old_umask);
  ASSERT_TRUE(first) << first.error().to_string();
  EXPECT_EQ(first->path, runtime_dir() / "Talvern_Running.lock");
  struct stat st {};
  ASSERT_EQ(::stat(first->path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);  // readable by other users' installers whatever the umask

  EXPECT_TRUE(is_running(kSessionRunningMutex));
  auto second = publish_mutex(kSessionRunningMutex);  // an existing mutex is no error
  ASSERT_TRUE(second) << second.error().to_string();
  EXPECT_TRUE(is_running(kSessionRunningMutex));
}

TEST(AppMutex, AnotherProcessSeesTheHolder) {
  int ready[2];
  int release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    ::close(release[1]);  // else the read below would wait on our own write end
    const bool ok = static_cast<bool>(publish_mutex(kSessionRunningMutex));
    const char byte = ok ? 'y' : 'n';
    (void)!::write(ready[1], &byte, 1);
    char ignored;
    (void)!::read(release[0], &ignored, 1);  // hold until the parent closes the pipe
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(release[0]);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  EXPECT_EQ(byte, 'y');
  EXPECT_TRUE(is_running(kSessionRunningMutex));

  ::close(release[1]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_FALSE(is_running(kSessionRunningMutex));  // the lock ends with its process
  ::close(ready[0]);
}

TEST(AppMutex, RefusesPlantedLinksAndFifos) {
  const auto path = mutex_lock_path(kSessionRunningMutex);
  fs::create_symlink(runtime_dir() / "elsewhere", path);
  auto linked = publish_mutex(kSessionRunningMutex);
  ASSERT_FALSE(linked);
  EXPECT_EQ(linked.error().errno_value, ELOOP);
  EXPECT_FALSE(fs::exists(runtime_dir() / "elsewhere"));

  fs::remove(path);
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  auto fifo = publish_mutex(kSessionRunningMutex);  // must not block waiting for a writer
  ASSERT_FALSE(fifo);
  EXPECT_EQ(fifo.error().errno_value, EINVAL);
}

TEST(AppMutex, PublishesBothAndWarnsForEachFailure) {
  {
    kit::log::ScopedCapture capture;
    const auto held = orvo::platform::publish_running_app_mutexes();
    ASSERT_EQ(held.size(), 2u) << testing::PrintToString(capture.messages());
    EXPECT_EQ(held[0].name, kGlobalRunningMutex);
    EXPECT_EQ(held[1].name, kSessionRunningMutex);
    EXPECT_TRUE(is_running(kGlobalRunningMutex));
    EXPECT_TRUE(is_running(kSessionRunningMutex));
    EXPECT_TRUE(capture.records().empty());
  }

  fs::remove(mutex_lock_path(kSessionRunningMutex));
  fs::create_symlink("/nonexistent", mutex_lock_path(kSessionRunningMutex));
  kit::log::ScopedCapture capture;
  const auto held = orvo::platform::publish_running_app_mutexes();
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held[0].name, kGlobalRunningMutex);
  const auto records = capture.records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].level, kit::log::Level::Warn);
  EXPECT_EQ(records[0].target, "orvo::platform::app_mutex");
  EXPECT_EQ(records[0].message,
            "could not publish the running-app mutex `Talvern_Running` (installer may not see that Talvern is open)");
}

}  // namespace
