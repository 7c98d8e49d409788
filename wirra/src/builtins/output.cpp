// Console output, file streams, read and load.

#include <wirra/builtins/handlers.hpp>

#include <wirra/interp/args.hpp>
#include <wirra/interp/interp.hpp>
#include <wirra/interp/load.hpp>
#include <wirra/interp/printer.hpp>
#include <wirra/reader/reader.hpp>

#include <kit/fs.hpp>
#include <kit/text/uprops.hpp>
#include <kit/text/utf8.hpp>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace wirra::builtins {
namespace {

std::string os_cause(int code) { return std::system_category().message(code) + " (os error " + std::to_string(code) + ")"; }

// Output goes to the host without a stream, else to the file and nowhere else.
[[nodiscard]] kit::Result<void, LispError> write_to_stream(Interp& interp, std::string_view text, const Value* stream) {
  if (stream == nullptr) {
    interp.host->write_text(text);
    return {};
  }
  if (stream->tag() != Tag::File) {
    return kit::Err(LispError::msg("bad argument type: FILE " + print_to_string(interp, *stream, true)));
  }
  FileCell* file = stream->as_file();
  if (!file->writable || file->handle == nullptr) return kit::Err(LispError::msg("file not open for writing"));
  if (std::fwrite(text.data(), 1, text.size(), file->handle) != text.size()) {
    return kit::Err(LispError::msg("write error: " + os_cause(errno)));
  }
  if (std::fflush(file->handle) != 0) return kit::Err(LispError::msg("flush error: " + os_cause(errno)));
  return {};
}

const Value* stream_of(std::span<const Value> args) { return args.size() >= 2 ? &args[1] : nullptr; }

LispResult print_form(Interp& interp, std::span<const Value> args, bool readable) {
  if (args.empty()) return Value::str("");
  const std::string text = print_to_string(interp, args[0], readable);
  KIT_TRY(write_to_stream(interp, text, stream_of(args)));
  return args[0];
}

[[nodiscard]] kit::Result<FileCell*, LispError> file_arg(std::span<const Value> args, const char* name) {
  const Value& v = args.empty() ? detail::nil_value() : args[0];
  if (v.tag() != Tag::File) return kit::Err(LispError::argument(name, "expected a file handle"));
  return v.as_file();
}

std::vector<std::string> support_folders() {
  static constexpr std::array<std::string_view, 6> kFolders{
      "C:\\Program Files\\Autodesk\\AutoCAD 2027\\Support",
      "C:\\Program Files\\Autodesk\\AutoCAD 2027\\Support\\en-us",
      "C:\\Program Files\\Autodesk\\AutoCAD 2027\\Express",
      "C:\\Program Files\\ZWSOFT\\ZWCAD 2027\\Support",
      "C:\\Program Files\\ZWSOFT\\ZWCAD 2027\\Support\\en-US",
      "C:\\Program Files\\ZWSOFT\\ZWCAD 2027\\Express",
  };
  std::vector<std::string> out;
  for (std::string_view f : kFolders) {
    std::error_code ec;
    if (std::filesystem::is_directory(std::filesystem::path(f), ec) && !ec) out.emplace_back(f);
  }
  return out;
}

bool has_extension(std::string_view name) {
  const auto slash = name.find_last_of("/\\");
  const std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
  if (last == "..") return false;
  const auto dot = last.rfind('.');
  return dot != std::string_view::npos && dot != 0;
}

}  // namespace

LispResult princ(Interp& interp, std::span<const Value> args) { return print_form(interp, args, false); }
LispResult prin1(Interp& interp, std::span<const Value> args) { return print_form(interp, args, true); }

LispResult print(Interp& interp, std::span<const Value> args) {
  if (args.empty()) {
    interp.host->write_text("\n ");
    return Value::str("");
  }
  const std::string text = print_to_string(interp, args[0], true);
  const Value* stream = stream_of(args);
  KIT_TRY(write_to_stream(interp, "\n", stream));
  KIT_TRY(write_to_stream(interp, text, stream));
  KIT_TRY(write_to_stream(interp, " ", stream));
  return args[0];
}

LispResult terpri(Interp& interp, std::span<const Value> args) {
  if (!args.empty()) return kit::Err(too_many_arguments());
  interp.host->write_text("\n");
  return Value::nil();
}

LispResult prompt(Interp& interp, std::span<const Value> args) {
  if (args.empty()) return kit::Err(too_few_arguments());
  KIT_TRY_ASSIGN(std::string text, string_text(args[0]));
  interp.host->write_text(text);
  return Value::nil();
}

LispResult write_line(Interp& interp, std::span<const Value> args) {
  KIT_TRY_ASSIGN(std::string text, string_text(nth_arg(args, 0)));
  KIT_TRY(write_to_stream(interp, text + "\n", stream_of(args)));
  return Value::str(std::move(text));
}

LispResult write_char(Interp& interp, std::span<const Value> args) {
  KIT_TRY_ASSIGN(std::int32_t n, int_arg(args, 0));
  const std::uint32_t c = static_cast<std::uint32_t>(n) & 0xFFFFU;
  std::string text;
  if (c >= 0xD800 && c <= 0xDFFF) {
    text.push_back('\0');
  } else {
    kit::utf8::append(text, static_cast<char32_t>(c));
  }
  KIT_TRY(write_to_stream(interp, text, stream_of(args)));
  return Value::integer(static_cast<std::int32_t>(c));
}

LispResult open(Interp&, std::span<const Value> args) {
  if (args.size() < 2) return kit::Err(too_few_arguments());
  KIT_TRY_ASSIGN(std::string path, string_text(args[0]));
  KIT_TRY_ASSIGN(std::string mode, string_text(args[1]));
  const std::string m = kit::utf8::to_lower(mode);
  if (m != "r" && m != "w" && m != "a") {
    return kit::Err(LispError::argument("open", "invalid mode, expected \"r\", \"w\", or \"a\""));
  }
  auto cell = std::make_unique<FileCell>();
  cell->path = path;
  const char* fmode = m == "r" ? "rb" : (m == "w" ? "wb" : "ab");
  cell->handle = std::fopen(path.c_str(), fmode);
  if (cell->handle == nullptr) {
    if (m == "r") return Value::nil();
    return kit::Err(LispError::msg("cannot open file: " + os_cause(errno)));
  }
  cell->readable = m == "r";
  cell->writable = m != "r";
  return Value::file(std::move(cell));
}

LispResult close(Interp&, std::span<const Value> args) {
  if (args.empty()) return kit::Err(too_few_arguments());
  KIT_TRY_ASSIGN(FileCell * file, file_arg(args, "close"));
  file->close();
  return Value::nil();
}

LispResult read_line(Interp&, std::span<const Value> args) {
  KIT_TRY_ASSIGN(FileCell * file, file_arg(args, "read-line"));
  if (!file->readable || file->handle == nullptr) return kit::Err(LispError::msg("file not open for reading"));
  std::string line;
  bool any = false;
  for (;;) {
    const int c = std::fgetc(file->handle);
    if (c == EOF) {
      if (std::ferror(file->handle)) return kit::Err(LispError::msg("read error: " + os_cause(errno)));
      break;
    }
    any = true;
    line.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  if (!any) return Value::nil();
  if (!kit::utf8::is_valid(line)) return kit::Err(LispError::msg("read error: stream did not contain valid UTF-8"));
  if (!line.empty() && line.back() == '\n') {
    line.pop_back();
    if (!line.empty() && line.back() == '\r') line.pop_back();
  }
  return Value::str(std::move(line));
}

LispResult read_char(Interp&, std::span<const Value> args) {
  KIT_TRY_ASSIGN(FileCell * file, file_arg(args, "read-char"));
  if (!file->readable || file->handle == nullptr) return kit::Err(LispError::msg("file not open for reading"));
  const int c = std::fgetc(file->handle);
  if (c == EOF) {
    if (std::ferror(file->handle)) return kit::Err(LispError::msg("read error: " + os_cause(errno)));
    return Value::nil();
  }
  return Value::integer(c);
}

LispResult read(Interp& interp, std::span<const Value> args) {
  KIT_TRY_ASSIGN(std::string text, string_text(nth_arg(args, 0)));
  bool blank = true;
  for (char32_t c : kit::utf8::decode(text)) blank = blank && kit::uprops::is_white_space(c);
  if (blank) return Value::nil();
  Reader reader{text, &interp, 0, 0};
  return read_form(reader);
}

LispResult load(Interp& interp, std::span<const Value> args) {
  if (args.empty()) return kit::Err(too_few_arguments());
  KIT_TRY_ASSIGN(std::string name, string_text(args[0]));
  const std::optional<Value> on_failure = args.size() >= 2 ? std::optional<Value>(args[1]) : std::nullopt;
  std::vector<std::string> candidates{name};
  if (!has_extension(name)) {
    candidates.push_back(name + ".lsp");
    candidates.push_back(name + ".mnl");
  }
  std::vector<std::string> folders;
  if (!interp.load_stack.empty()) folders.push_back(interp.load_stack.back());
  for (std::string& f : support_folders()) folders.push_back(std::move(f));
  std::vector<std::string> paths;
  for (const std::string& c : candidates) {
    paths.push_back(c);
    for (const std::string& f : folders) {
      paths.push_back(f + "\\" + c);
      paths.push_back(f + "/" + c);
    }
  }
  for (const std::string& path : paths) {
    auto bytes = kit::read_file(std::filesystem::path(path));
    if (!bytes) continue;
    static constexpr std::string_view kEncrypted = "ENC_FILE_ZW_AES";
    if (bytes->size() >= kEncrypted.size() &&
        std::memcmp(bytes->data(), kEncrypted.data(), kEncrypted.size()) == 0) {
      if (on_failure) return *on_failure;
      return kit::Err(LispError::msg("LOAD failed: \"" + name + "\" is an encrypted file, cannot load"));
    }
    const std::string text = kit::utf8::sanitize(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    const auto slash = path.find_last_of("/\\");
    const std::string parent = slash == std::string::npos ? std::string() : path.substr(0, slash);
    const bool is_root = slash == 0;
    if (is_root) return load_source(interp, text);
    interp.load_stack.push_back(parent);
    LispResult r = load_source(interp, text);
    interp.load_stack.pop_back();
    return r;
  }
  if (on_failure) return *on_failure;
  return kit::Err(LispError::msg("LOAD failed: \"" + name + "\""));
}

namespace {
std::optional<std::string> existing_canonical(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::path(path), ec) || ec) return std::nullopt;
  auto canonical = std::filesystem::canonical(std::filesystem::path(path), ec);
  if (ec) return path;
  return kit::utf8::sanitize(canonical.string());
}
}  // namespace

LispResult findfile(Interp&, std::span<const Value> args) {
  if (args.empty()) return kit::Err(too_few_arguments());
  if (args[0].is_nil()) return Value::nil();
  KIT_TRY_ASSIGN(std::string name, string_text(args[0]));
  if (name.empty()) return Value::nil();
  if (auto found = existing_canonical(name)) return Value::str(*found);
  for (const std::string& f : support_folders()) {
    if (auto found = existing_canonical(f + "\\" + name)) return Value::str(*found);
  }
  return Value::nil();
}

LispResult findtrustedfile(Interp& interp, std::span<const Value> args) {
  if (!args.empty() && args[0].tag() == Tag::Str) {
    const std::string lower = kit::utf8::to_lower(args[0].as_str());
    for (std::string_view file : {"acapp.arx", "acetutil.fas", "acbrand.arx"}) {
      if (lower.ends_with(file)) return Value::str("C:\\Program Files\\Autodesk\\AutoCAD 2027\\" + std::string(file));
    }
  }
  return findfile(interp, args);
}

}  // namespace wirra::builtins
