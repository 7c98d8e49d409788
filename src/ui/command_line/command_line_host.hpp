#pragma once
// What the command line needs from outside itself: two option switches, the warning beep, the
// temporary folder of the command log, the alias file's place and the trusted LISP folders. The
// application implements it over the process-wide options and the platform; tests fake it.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvo::ui::command_line {

class CommandLineHost {
 public:
  virtual ~CommandLineHost() = default;

  // The "beep on error" and "log to file" options (defaults: off).
  virtual bool beep_on_error() const { return false; }
  virtual bool log_file_mode() const { return false; }
  // The platform's warning beep.
  virtual void warning_beep() {}
  // The user's temporary folder; the command log is "<temp>/orvo/orvo.log".
  virtual std::filesystem::path temp_folder() const;
  // "aliases.toml" in the per-user configuration folder, or none when there is no such folder.
  virtual std::optional<std::filesystem::path> alias_file_path() const;
  // The trusted LISP folders of the options, in order, and their replacement.
  virtual std::vector<std::string> trusted_paths() const { return trusted_paths_; }
  virtual void set_trusted_paths(std::vector<std::string> paths) { trusted_paths_ = std::move(paths); }
  // The real-time point cloud display density, in tenths of a percent.
  virtual unsigned point_cloud_rt_density_tenths() const { return 1000; }
  // Whether the drawing area follows the light or dark interface theme (VPTHEME).
  virtual bool viewport_follows_theme() const { return viewport_follows_theme_; }
  virtual void set_viewport_follows_theme(bool on) { viewport_follows_theme_ = on; }

 private:
  std::vector<std::string> trusted_paths_;
  bool viewport_follows_theme_ = true;
};

}  // namespace orvo::ui::command_line
