#include <kit/fs.hpp>

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit {

namespace detail {
struct FileWriterAccess {
  static FileWriter make(int fd, std::filesystem::path error_path) { return FileWriter(fd, std::move(error_path)); }
  [[nodiscard]] static Result<void, IoError> flush(FileWriter& w) { return w.flush(); }
};
}  // namespace detail

namespace {

constexpr std::size_t kWriteBuffer = 64 * 1024;
constexpr std::size_t kReadChunk = 64 * 1024;

// Writes everything or returns the errno of the failure.
int write_all(int fd, const std::uint8_t* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (w == 0) return EIO;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return 0;
}

// The temporary file of one write: closed and removed on every path that does not commit it.
struct TempFile {
  std::filesystem::path path;
  int fd = -1;
  bool committed = false;

  ~TempFile() {
    if (fd >= 0) ::close(fd);
    if (!committed) ::unlink(path.c_str());
  }
};

// Saving through a symbolic link replaces the file it names, not the link.
std::filesystem::path resolve_target(const std::filesystem::path& target) {
  std::error_code ec;
  if (!std::filesystem::is_symlink(std::filesystem::symlink_status(target, ec))) return target;
  auto real = std::filesystem::weakly_canonical(target, ec);
  return ec ? target : real;
}

// Makes the rename durable. Errors are ignored: the target has already been replaced, and some
// file systems refuse to sync a folder.
void sync_folder(const std::filesystem::path& file) {
  auto folder = file.parent_path();
  if (folder.empty()) folder = ".";
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string IoError::reason() const {
  return errno_value == 0 ? std::string() : std::generic_category().message(errno_value);
}

std::string IoError::to_string() const {
  std::string_view verb;
  switch (op) {
    case IoOp::Open: verb = "open"; break;
    case IoOp::Read: verb = "read"; break;
    case IoOp::Create: verb = "create"; break;
    case IoOp::Write: verb = "write"; break;
    case IoOp::Sync: verb = "sync"; break;
    case IoOp::Replace: verb = "replace"; break;
    case IoOp::Remove: verb = "remove"; break;
  }
  std::string out = "could not ";
  out += verb;
  out += ' ';
  out += path.string();
  if (errno_value != 0) {
    out += ": ";
    out += reason();
  }
  return out;
}

Result<void, IoError> FileWriter::write(std::span<const std::uint8_t> bytes) {
  if (buffer_.size() + bytes.size() > kWriteBuffer) {
    KIT_TRY(flush());
    if (bytes.size() >= kWriteBuffer) {
      if (const int e = write_all(fd_, bytes.data(), bytes.size()); e != 0) {
        return Err(IoError{IoOp::Write, error_path_, e});
      }
      written_ += bytes.size();
      return {};
    }
  }
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
  written_ += bytes.size();
  return {};
}

Result<void, IoError> FileWriter::write(std::string_view text) {
  return write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

Result<void, IoError> FileWriter::flush() {
  if (buffer_.empty()) return {};
  const int e = write_all(fd_, buffer_.data(), buffer_.size());
  buffer_.clear();
  if (e != 0) return Err(IoError{IoOp::Write, error_path_, e});
  return {};
}

std::filesystem::path temporary_path_for(const std::filesystem::path& target) {
  auto tmp = target;
  tmp += ".orvotmp";
  return tmp;
}

Result<void, IoError> write_atomically(const std::filesystem::path& target,
                                       FunctionRef<Result<void, IoError>(FileWriter&)> fill) {
  const std::filesystem::path real = resolve_target(target);
  TempFile tmp{temporary_path_for(real)};
  ::unlink(tmp.path.c_str());  // a stale file from an interrupted save; errors do not matter here

  struct stat existing {};
  const bool replacing = ::stat(real.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);

  tmp.fd = ::open(tmp.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (tmp.fd < 0) return Err(IoError{IoOp::Create, target, errno});
  // Keep the old file's permissions. Failure is ignored: some file systems (FAT) refuse chmod,
  // and a save must still work there.
  if (replacing) (void)::fchmod(tmp.fd, existing.st_mode & 07777);

  {
    FileWriter writer = detail::FileWriterAccess::make(tmp.fd, target);
    KIT_TRY(fill(writer));
    KIT_TRY(detail::FileWriterAccess::flush(writer));
  }
  if (::fsync(tmp.fd) != 0) return Err(IoError{IoOp::Sync, target, errno});
  const int fd = tmp.fd;
  tmp.fd = -1;
  // close can report a deferred write error (network file systems).
  if (::close(fd) != 0) return Err(IoError{IoOp::Write, target, errno});

  if (::rename(tmp.path.c_str(), real.c_str()) != 0) return Err(IoError{IoOp::Replace, target, errno});
  tmp.committed = true;
  sync_folder(real);
  return {};
}

Result<void, IoError> write_atomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
  return write_atomically(target, [bytes](FileWriter& w) { return w.write(bytes); });
}

Result<void, IoError> write_atomically(const std::filesystem::path& target, std::string_view text) {
  return write_atomically(target, [text](FileWriter& w) { return w.write(text); });
}

Result<std::vector<std::uint8_t>, IoError> read_file(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Err(IoError{IoOp::Open, path, errno});
  std::vector<std::uint8_t> out;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    out.reserve(static_cast<std::size_t>(st.st_size) + 1);  // +1: the read that sees the end fits too
  }
  for (;;) {
    const std::size_t used = out.size();
    // Fill the reserved room first (a regular file's size), then grow by chunks.
    out.resize(out.capacity() > used ? out.capacity() : used + kReadChunk);
    const ssize_t n = ::read(fd, out.data() + used, out.size() - used);
    if (n < 0) {
      const int e = errno;
      out.resize(used);
      if (e == EINTR) continue;
      ::close(fd);
      return Err(IoError{IoOp::Read, path, e});
    }
    out.resize(used + static_cast<std::size_t>(n));
    if (n == 0) break;
  }
  ::close(fd);
  return out;
}

}  // namespace kit
