#pragma once
// The time Debian's python3-ezdxf (the independent writer) takes to save a drawing, for the save
// figure programs to print beside their own.

#include <kit/num_text.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace talvern::bench {

// Seconds ezdxf needs for saveas of `path` (loaded first, untimed), or none when it cannot run.
inline std::optional<double> ezdxf_save_seconds(const std::filesystem::path& path, const std::filesystem::path& out) {
  const std::string python = "/usr/bin/python3";
  const std::string script =
      "import ezdxf,sys,time\n"
      "doc=ezdxf.readfile(sys.argv[1])\n"
      "t=time.perf_counter(); doc.saveas(sys.argv[2]); print(time.perf_counter()-t)\n";
  const std::filesystem::path log = out / "ezdxf_save.txt";
  const std::string in_text = path.string();
  const std::string out_text = (out / "ezdxf_saved.dxf").string();
  std::vector<char*> argv{const_cast<char*>(python.c_str()), const_cast<char*>("-c"),
                          const_cast<char*>(script.c_str()), const_cast<char*>(in_text.c_str()),
                          const_cast<char*>(out_text.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, python.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return std::nullopt;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  FILE* f = std::fopen(log.c_str(), "rb");
  if (f == nullptr) return std::nullopt;
  char buf[64] = {};
  const std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  return kit::parse_f64(std::string_view(buf, n).substr(0, std::string_view(buf, n).find('\n')));
}

}  // namespace talvern::bench
