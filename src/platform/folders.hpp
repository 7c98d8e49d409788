#pragma once
// Known folders on Linux. The Windows variables (APPDATA, LOCALAPPDATA, WINDIR, ProgramFiles...)
// are honoured when set, so a user can point the program at the folders they expect; otherwise
// the XDG base folders are used. Nothing here invents a Windows folder.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace orvo::platform {

// The user's home: $HOME, else the password database's home folder; empty when neither is known.
std::filesystem::path home_folder();

// $TMPDIR when set, else "/tmp".
std::filesystem::path temp_folder();

// Roaming application data (the "orvo" config folder lives below it): $APPDATA when set, else
// $XDG_CONFIG_HOME when set and absolute, else $HOME/.config. Not created here.
std::filesystem::path roaming_config_base();

// Local application data (caches): $LOCALAPPDATA when set, else $XDG_CACHE_HOME when set and
// absolute, else $HOME/.cache. The folder is created if missing; when it cannot be made, the
// temporary folder is returned instead.
std::filesystem::path local_data_base();

// XDG_DOCUMENTS_DIR / XDG_DESKTOP_DIR from user-dirs.dirs in the config folder, else
// $HOME/Documents / $HOME/Desktop when that folder exists, else $HOME.
std::filesystem::path documents_folder();
std::filesystem::path desktop_folder();

// The program's own "fonts" folders, in search order and without repeats: beside the
// executable, in the current folder, and the installed data folder.
std::vector<std::filesystem::path> program_font_folders();

enum class WindowsFolder : std::uint8_t { Windir, ProgramFiles, ProgramFilesX86, ProgramW6432 };

// The folder a Windows variable (WINDIR, ProgramFiles, ProgramFiles(x86), ProgramW6432) names,
// only when it is set and not empty.
std::optional<std::filesystem::path> windows_folder(WindowsFolder which);

}  // namespace orvo::platform
