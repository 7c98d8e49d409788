#pragma once
// Finding and reading a DCL file by the name a LISP program gives load_dialog.
//
// Candidates: the name alone when it has an extension, else the name + ".dcl", then the name.
// Folders, in order: the current directory, the executable's folder, then each non-empty piece
// of DCLPATH (split at ';'). Within each folder every candidate is tried in turn (an absolute
// candidate stands for itself); when no folder yields a readable file, the candidates are
// tried as given, relative to the current directory. The first file read ends the search: its
// bytes are decoded as UTF-8 (ill-formed sequences become U+FFFD) and parsed, and a parse
// error is final even when a later folder holds a good file of the same name. Names are only
// ever joined as paths and read; nothing is run.
#include <wirra/dcl/dcl.hpp>

#include <kit/result.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wirra::dcl {

// The folders searched, in order. from_process() reads the current directory (the empty path
// when it cannot be determined), the executable's folder (left out when unknown) and DCLPATH
// (only when set and valid UTF-8).
struct DclSearchPaths {
  std::vector<std::filesystem::path> folders;

  static DclSearchPaths from_process();
  // The folders for the given parts; `dclpath` is split at ';' and empty pieces dropped.
  static DclSearchPaths from_parts(std::filesystem::path current_dir, std::optional<std::filesystem::path> exe_dir,
                                   std::optional<std::string_view> dclpath);
};

// True when the name's last path component (not "..") holds a '.' after its first character:
// dlg.DCL and "dlg." have one; .dcl and dlg have none.
bool dcl_name_has_extension(std::string_view name);

// The file names tried for `name`, in order.
std::vector<std::string> dcl_candidate_names(std::string_view name);

// A file that was found but does not parse: where it was and what failed.
struct DclLoadError {
  std::filesystem::path path;
  DclError error;
};

struct LoadedDcl {
  std::filesystem::path path;
  DclFile file;
};

// The parsed file, none when no candidate could be read anywhere, or the parse error of the
// first file found.
[[nodiscard]] kit::Result<std::optional<LoadedDcl>, DclLoadError> load_dcl_file(std::string_view name,
                                                                                const DclSearchPaths& paths);

}  // namespace wirra::dcl
