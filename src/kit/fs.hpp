#pragma once
// Whole-file reads and writes. Files are written whole: the bytes go to a temporary file beside
// the target ("<target>.orvotmp"), which is flushed, synced and renamed over the target. If any
// step fails, the target is left as it was, the temporary file is removed and the error is
// returned.

#include <kit/function_ref.hpp>
#include <kit/result.hpp>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

enum class IoOp : std::uint8_t { Open, Read, Create, Write, Sync, Replace, Remove };

// A failed file operation: what was attempted, on which path, and the system's errno (0 when
// the failure has no system cause).
struct IoError {
  IoOp op = IoOp::Open;
  std::filesystem::path path;
  int errno_value = 0;

  // "could not write /x/y.dxf: No space left on device"
  std::string to_string() const;
  // The system's text for errno_value ("No space left on device"); empty when it is 0.
  std::string reason() const;
  bool operator==(const IoError&) const = default;
};

namespace detail {
struct FileWriterAccess;
}

// Buffered writes into the temporary file of write_atomically. Errors name the target path.
class FileWriter {
 public:
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  [[nodiscard]] Result<void, IoError> write(std::span<const std::uint8_t> bytes);
  [[nodiscard]] Result<void, IoError> write(std::string_view text);
  // Bytes accepted so far.
  std::uint64_t size() const { return written_; }

 private:
  friend struct detail::FileWriterAccess;
  FileWriter(int fd, std::filesystem::path error_path) : fd_(fd), error_path_(std::move(error_path)) {}
  [[nodiscard]] Result<void, IoError> flush();

  int fd_;
  std::filesystem::path error_path_;
  std::vector<std::uint8_t> buffer_;
  std::uint64_t written_ = 0;
};

// The temporary path write_atomically uses for `target`: the target's whole name + ".orvotmp".
std::filesystem::path temporary_path_for(const std::filesystem::path& target);

// Replaces (or creates) `target` with `bytes`, atomically. An existing target keeps its
// permission bits; a symbolic link is followed, so the file it names is replaced.
[[nodiscard]] Result<void, IoError> write_atomically(const std::filesystem::path& target,
                                                     std::span<const std::uint8_t> bytes);
[[nodiscard]] Result<void, IoError> write_atomically(const std::filesystem::path& target, std::string_view text);
// As above, with the content produced by `fill`; an error it returns aborts the write.
[[nodiscard]] Result<void, IoError> write_atomically(
    const std::filesystem::path& target, FunctionRef<Result<void, IoError>(FileWriter&)> fill);

// The whole content of `path`.
[[nodiscard]] Result<std::vector<std::uint8_t>, IoError> read_file(const std::filesystem::path& path);

}  // namespace kit
