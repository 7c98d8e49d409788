#pragma once
// Background opening of drawings: one loader thread per open, the result handed back over a
// channel and polled by the per-frame update. The reader of each format is plugged in by the
// format's import; a format without a reader fails with a load error.

#include <orvo/cad/dxf/export/change_baseline.hpp>
#include <orvo/core/document/document.hpp>

#include <kit/channel.hpp>
#include <kit/result.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace orvo::ui::app {

struct LoadError {
  enum class Kind : std::uint8_t { Io = 0, Dxf = 1, Conversion = 2, UnsupportedEntity = 3, Message = 4 };
  Kind kind = Kind::Message;
  std::string text;
  // "I/O error: {}", "DXF error: {}", "Conversion error: {}", "Unsupported entity: {}", "{}".
  std::string to_string() const;
};

// A read drawing. A DXF file also hands over its parsed form and the drawing's baseline as read,
// so that saving it back can keep what the program does not model and write only the changes.
struct LoadedDrawing {
  std::unique_ptr<core::document::Document> document;
  std::shared_ptr<tarsk::DxfDocument> dxf_source;
  std::optional<cad::dxf::dxf_export::ChangeBaseline> baseline;
};

using LoadResult = kit::Result<LoadedDrawing, LoadError>;
// Reads one drawing file; runs on the loader thread.
using DrawingReader = std::function<LoadResult(const std::filesystem::path&)>;

// The reader for a path by its extension (lower case, without the dot), or none.
using ReaderLookup = std::function<DrawingReader(std::string_view extension)>;

struct PendingLoad {
  std::filesystem::path path;
  std::string display_name;
  std::chrono::steady_clock::time_point started;
  kit::Receiver<LoadResult> receiver;
  bool import = false;  // merged into the active drawing rather than opened in a tab of its own
};

// What one poll found.
struct LoadOutcome {
  enum class Kind : std::uint8_t { Loaded, Failed };
  Kind kind = Kind::Failed;
  std::filesystem::path path;
  std::string display_name;
  std::unique_ptr<core::document::Document> document;
  std::shared_ptr<tarsk::DxfDocument> dxf_source;
  std::optional<cad::dxf::dxf_export::ChangeBaseline> baseline;
  std::string message;  // Failed: the error line
  double elapsed_ms = 0.0;
  bool import = false;
};

class FileLoads {
 public:
  FileLoads();

  // Starts a loader for `path` unless one is pending (then the path is dropped silently).
  void open_in_background(std::filesystem::path path);
  // Starts a loader whose drawing goes into the active one. Returns the notice announcing it
  // ("Importing an AutoCAD 2000 DXF file." when the release is known, else "Importing 'name'..."),
  // or none when a load is pending and the path was dropped. An unsupported release raises no
  // warning for an import.
  std::optional<std::string> spawn_import_thread(std::filesystem::path path);
  // Takes a finished load, if any. `in_progress()` tells whether one is still running.
  std::optional<LoadOutcome> poll();
  bool in_progress() const { return pending_.has_value(); }
  const std::optional<PendingLoad>& pending() const { return pending_; }

  void set_reader_lookup(ReaderLookup lookup) { lookup_ = std::move(lookup); }

  // Error lines for the command line raised when a load started (a DWG release the reader
  // does not support); the load goes on regardless.
  std::vector<std::string> take_warnings() { return std::exchange(warnings_, {}); }

 private:
  void start(std::filesystem::path path, bool import);

  std::optional<PendingLoad> pending_;
  std::vector<std::string> warnings_;
  ReaderLookup lookup_;
};

// The file name part when it is valid UTF-8, else "file".
std::string display_name_of(const std::filesystem::path& path);

}  // namespace orvo::ui::app
