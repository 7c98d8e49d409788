#include <orvo/platform/folders.hpp>

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <pwd.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using orvo::platform::WindowsFolder;

// Sets (or with nullptr unsets) a variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value == nullptr) {
      ::unsetenv(name);
    } else {
      ::setenv(name, value, 1);
    }
  }
  ScopedEnv(const char* name, const fs::path& value) : ScopedEnv(name, value.c_str()) {}
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

fs::path home() { return std::getenv("HOME"); }

struct BaseCase {
  const char* windows_value;  // APPDATA / LOCALAPPDATA; nullptr unset
  const char* xdg_value;      // XDG_CONFIG_HOME / XDG_CACHE_HOME; nullptr unset
  const char* expected;       // "~/" is the test's private home
};

fs::path expand(const char* p) {
  const std::string s(p);
  return s.rfind("~/", 0) == 0 ? home() / s.substr(2) : fs::path(s);
}

TEST(KnownFolders, RoamingConfigHonoursAppdataThenXdg) {
  const BaseCase cases[] = {
      {"/win/roaming", "/xdg/config", "/win/roaming"},
      {nullptr, "/xdg/config", "/xdg/config"},
      {"", "/xdg/config", "/xdg/config"},       // empty counts as unset
      {nullptr, nullptr, "~/.config"},
      {nullptr, "relative/config", "~/.config"},  // relative XDG values are invalid
  };
  for (const auto& c : cases) {
    ScopedEnv appdata("APPDATA", c.windows_value);
    ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg_value);
    EXPECT_EQ(orvo::platform::roaming_config_base(), expand(c.expected))
        << (c.windows_value ? c.windows_value : "-") << " / " << (c.xdg_value ? c.xdg_value : "-");
  }
}

TEST(KnownFolders, LocalDataHonoursLocalAppdataThenXdgAndIsCreated) {
  talvern::test::TempDir dir;
  const auto win = (dir / "win-local").string();
  const auto xdg = (dir / "xdg-cache").string();
  const BaseCase cases[] = {
      {win.c_str(), xdg.c_str(), win.c_str()},
      {nullptr, xdg.c_str(), xdg.c_str()},
      {nullptr, nullptr, "~/.cache"},
  };
  for (const auto& c : cases) {
    ScopedEnv local("LOCALAPPDATA", c.windows_value);
    ScopedEnv cache("XDG_CACHE_HOME", c.xdg_value);
    const auto got = orvo::platform::local_data_base();
    EXPECT_EQ(got, expand(c.expected));
    EXPECT_TRUE(fs::is_directory(got)) << got;
  }
}

TEST(KnownFolders, LocalDataFallsBackToTempWhenItCannotBeMade) {
  talvern::test::TempDir dir;
  talvern::test::write_file(dir / "file", "x");
  ScopedEnv local("LOCALAPPDATA", dir / "file" / "cache");  // below a file: never creatable, even for root
  ScopedEnv tmp("TMPDIR", dir.path());
  EXPECT_EQ(orvo::platform::local_data_base(), dir.path());
}

TEST(KnownFolders, HomeAndTemp) {
  {
    ScopedEnv tmp("TMPDIR", "/var/tmp/x");
    EXPECT_EQ(orvo::platform::temp_folder(), "/var/tmp/x");
  }
  {
    ScopedEnv tmp("TMPDIR", nullptr);
    EXPECT_EQ(orvo::platform::temp_folder(), "/tmp");
  }
  EXPECT_EQ(orvo::platform::home_folder(), home());
  ScopedEnv no_home("HOME", nullptr);
  const passwd* pw = ::getpwuid(::getuid());
  ASSERT_NE(pw, nullptr);
  EXPECT_EQ(orvo::platform::home_folder(), fs::path(pw->pw_dir));
}

TEST(KnownFolders, DocumentsAndDesktopFromUserDirsThenHome) {
  const auto config = fs::path(std::getenv("XDG_CONFIG_HOME"));
  const auto user_dirs = config / "user-dirs.dirs";

  // No user-dirs.dirs and no folders: $HOME.
  EXPECT_EQ(orvo::platform::documents_folder(), home());
  EXPECT_EQ(orvo::platform::desktop_folder(), home());

  // Existing $HOME/Documents and $HOME/Desktop.
  fs::create_directories(home() / "Documents");
  fs::create_directories(home() / "Desktop");
  EXPECT_EQ(orvo::platform::documents_folder(), home() / "Documents");
  EXPECT_EQ(orvo::platform::desktop_folder(), home() / "Desktop");

  // user-dirs.dirs wins; $HOME is expanded, escapes are undone, comments are skipped.
  talvern::test::write_file(user_dirs,
                            "# written by xdg-user-dirs-update\n"
                            "XDG_DESKTOP_DIR=\"/srv/desk \\\"top\\\"\"\n"
                            "XDG_DOCUMENTS_DIR=\"$HOME/Belgeler\"\n"
                            "#XDG_DOCUMENTS_DIR=\"/ignored\"\n");
  EXPECT_EQ(orvo::platform::documents_folder(), home() / "Belgeler");
  EXPECT_EQ(orvo::platform::desktop_folder(), fs::path("/srv/desk \"top\""));

  // "$HOME/" means the home itself; a relative value is not honoured.
  talvern::test::write_file(user_dirs, "XDG_DOCUMENTS_DIR=\"$HOME/\"\nXDG_DESKTOP_DIR=\"relative\"\n");
  EXPECT_EQ(orvo::platform::documents_folder(), home());
  EXPECT_EQ(orvo::platform::desktop_folder(), home() / "Desktop");
}

TEST(KnownFolders, WindowsVariablesOnlyWhenSet) {
  const std::pair<WindowsFolder, const char*> vars[] = {{WindowsFolder::Windir, "WINDIR"},
                                                        {WindowsFolder::ProgramFiles, "ProgramFiles"},
                                                        {WindowsFolder::ProgramFilesX86, "ProgramFiles(x86)"},
                                                        {WindowsFolder::ProgramW6432, "ProgramW6432"}};
  for (const auto& [which, name] : vars) {
    {
      ScopedEnv unset(name, nullptr);
      EXPECT_EQ(orvo::platform::windows_folder(which), std::nullopt) << name;
    }
    ScopedEnv set(name, "/mnt/c/Windows");
    EXPECT_EQ(orvo::platform::windows_folder(which), fs::path("/mnt/c/Windows")) << name;
  }
}

TEST(KnownFolders, ProgramFontFoldersBesideExecutableAndCurrentFolder) {
  const auto folders = orvo::platform::program_font_folders();
  const auto exe_fonts = fs::read_symlink("/proc/self/exe").parent_path() / "fonts";
  const auto cwd_fonts = fs::current_path() / "fonts";
  ASSERT_FALSE(folders.empty());
  EXPECT_EQ(folders.front(), exe_fonts.lexically_normal());
  EXPECT_NE(std::find(folders.begin(), folders.end(), cwd_fonts.lexically_normal()), folders.end());
  EXPECT_EQ(folders.back().filename(), "fonts");
  for (std::size_t i = 0; i < folders.size(); ++i) {
    for (std::size_t j = i + 1; j < folders.size(); ++j) EXPECT_NE(folders[i], folders[j]);
  }
}

}  // namespace
