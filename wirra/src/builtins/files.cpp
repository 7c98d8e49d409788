// File system, environment and processes. Refusals by the system give nil, never an error.

#include <wirra/builtins/handlers.hpp>

#include <wirra/builtins/wildcard.hpp>
#include <wirra/interp/args.hpp>
#include <wirra/interp/interp.hpp>
#include <wirra/interp/list.hpp>

#include <kit/env.hpp>
#include <kit/fs.hpp>
#include <kit/thread.hpp>
#include <kit/text/uprops.hpp>
#include <kit/text/utf8.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>

extern char** environ;

namespace wirra::builtins {
namespace {

namespace fs = std::filesystem;

const Value& arg(std::span<const Value> args, std::size_t n) { return n < args.size() ? args[n] : detail::nil_value(); }

fs::path to_path(std::string_view text) { return fs::path(std::string(text)); }

bool is_sep(char c) { return c == '\\' || c == '/'; }

// A path split by the Windows rules: prefix (drive or share), root, and the last component.
struct PathParts {
  std::string_view front;       // prefix and root
  std::string_view directory;   // the path without its last component and the separators before it
  std::optional<std::string_view> file;  // the last component; none for a prefix, a root or ".."
  bool dotdot = false;                    // the last component is ".."
};

PathParts split_path(std::string_view s) {
  std::size_t prefix = 0;
  if (s.size() >= 2 && is_sep(s[0]) && is_sep(s[1])) {
    std::size_t k = 2;
    for (int part = 0; part < 2 && k < s.size(); ++part) {
      while (k < s.size() && !is_sep(s[k])) ++k;
      if (part == 0 && k < s.size()) ++k;
    }
    prefix = k;
  } else if (s.size() >= 2 && s[1] == ':' && ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z'))) {
    prefix = 2;
  }
  std::size_t root_end = prefix;
  while (root_end < s.size() && is_sep(s[root_end])) ++root_end;
  PathParts out;
  out.front = s.substr(0, root_end);
  std::string_view rest = s.substr(root_end);
  // Drop trailing separators and "." components.
  for (;;) {
    while (!rest.empty() && is_sep(rest.back())) rest.remove_suffix(1);
    const auto sep = rest.find_last_of("\\/");
    const std::string_view last = sep == std::string_view::npos ? rest : rest.substr(sep + 1);
    if (last == "." ) {
      rest = sep == std::string_view::npos ? std::string_view() : rest.substr(0, sep);
      continue;
    }
    break;
  }
  if (rest.empty()) {
    out.directory = out.front.size() > prefix ? out.front : s.substr(0, prefix);
    return out;
  }
  const auto sep = rest.find_last_of("\\/");
  const std::string_view last = sep == std::string_view::npos ? rest : rest.substr(sep + 1);
  std::string_view dir = sep == std::string_view::npos ? std::string_view() : rest.substr(0, sep);
  while (!dir.empty() && is_sep(dir.back())) dir.remove_suffix(1);
  out.directory = dir.empty() ? out.front : s.substr(0, root_end + dir.size());
  if (last == "..") {
    out.dotdot = true;
  } else {
    out.file = last;
  }
  return out;
}

// The dot that starts the extension of a file name, if any.
std::optional<std::size_t> extension_dot(std::string_view name) {
  if (name == "..") return std::nullopt;
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  return dot;
}

std::int32_t low32(std::uintmax_t n) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(n)); }

std::atomic<std::uint64_t>& temp_name_counter() {
  static std::atomic<std::uint64_t> counter{0};
  return counter;
}

}  // namespace

LispResult vl_file_copy(Interp&, std::span<const Value> args) {
  if (args.size() < 2) return kit::Err(too_few_arguments());
  KIT_TRY_ASSIGN(std::string from, string_text(args[0]));
  KIT_TRY_ASSIGN(std::string to, string_text(args[1]));
  auto bytes = kit::read_file(to_path(from));
  if (!bytes) return Value::nil();
  const bool append = arg(args, 2).truthy();
  std::FILE* out = std::fopen(to.c_str(), append ? "ab" : "wb");
  if (out == nullptr) return Value::nil();
  const bool written = std::fwrite(bytes->data(), 1, bytes->size(), out) == bytes->size();
  const bool closed = std::fclose(out) == 0;
  if (!written || !closed) return Value::nil();
  return Value::integer(low32(bytes->size()));
}

LispResult vl_file_delete(Interp&, std::span<const Value> args) {
  if (args.empty()) return kit::Err(too_few_arguments());
  KIT_TRY_ASSIGN(std::string path, string_text(args[0]));
  std::error_code ec;
  if (fs::is_directory(to_path(path), ec)) return Value::nil();
  return Value::boolean(fs::remove(to_path(path), ec) && !ec);
}

LispResult vl_file_rename(Interp&, std::span<const Value> args) {
  if (args.size() < 2) return kit::Err(too_few_arguments());
  KIT_TRY_ASSIGN(std::string from, string_text(args[0]));
  KIT_TRY_ASSIGN(std::string to, string_text(args[1]));
  std::error_code ec;
  fs::rename(to_path(from), to_path(to), ec);
  return Value::boolean(!ec);
}

LispResult vl_file_size(Interp&, std::span<const Value> args) {
  if (args.empty()) return kit::Err(too_few_arguments());
  KIT_TRY_ASSIGN(std::string path, string_text(args[0]));
  std::error_code ec;
  const auto status = fs::status(to_path(path), ec);
  if (ec || !fs::exists(status)) return Value::nil();
  if (fs::is_directory(status)) return Value::integer(0);
  const auto size = fs::file_size(to_path(path), ec);
  if (ec) return Value::nil();
  return Value::integer(low32(size));
}

LispResult vl_file_systime(Interp&, std::span<const Value> args) {
  if (args.empty()) return kit::Err(too_few_arguments());
  KIT_TRY_ASSIGN(std::string path, string_text(args[0]));
  std::error_code ec;
  const auto written = fs::last_write_time(to_path(path), ec);
  if (ec) return Value::nil();
  const auto sys = std::chrono::file_clock::to_sys(written);
  const std::int64_t secs = std::max<std::int64_t>(
      0, std::chrono::duration_cast<std::chrono::seconds>(sys.time_since_epoch()).count());
  const std::int64_t days = secs / 86400;
  const std::int64_t rem = secs % 86400;
  // Days to civil date (proleptic Gregorian, eras of 400 years, years starting in March).
  const std::int64_t z = days + 719468;
  const std::int64_t era = z / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  auto i = [](std::int64_t v) { return Value::integer(static_cast<std::int32_t>(v)); };
  return list_from_values({i(y), i(m), i(days % 7), i(d), i(rem / 3600), i(rem % 3600 / 60), i(rem % 60)});
}

LispResult vl_file_directory_p(Interp&, std::span<const Value> args) {
  if (args.empty()) return kit::Err(too_few_arguments());
  KIT_TRY_ASSIGN(std::string path, string_text(args[0]));
  std::error_code ec;
  return Value::boolean(fs::is_directory(to_path(path), ec) && !ec);
}

LispResult vl_directory_files(Interp&, std::span<const Value> args) {
  std::string folder = ".";
  if (!args.empty()) {
    KIT_TRY_ASSIGN(folder, string_text(args[0]));
  }
  std::optional<std::string> pattern;
  if (args.size() > 1) {
    if (args[1].tag() != Tag::Str) return kit::Err(bad_argument("stringp ", args[1]));
    const std::string_view p = args[1].as_str();
    if (!p.empty() && p != "*") pattern = std::string(p);
  }
  const std::int32_t mode = args.size() > 2 && args[2].tag() == Tag::Int ? args[2].as_int() : 0;
  std::error_code ec;
  fs::directory_iterator it(to_path(folder), ec);
  if (ec) return Value::nil();
  std::vector<std::string> names;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const fs::directory_entry& entry = *it;
    const std::string name = kit::utf8::sanitize(entry.path().filename().string());
    if (name == "." || name == "..") continue;
    std::error_code type_ec;
    const bool folder_entry = !entry.is_symlink(type_ec) && entry.is_directory(type_ec);
    if (mode == 1 && !folder_entry) continue;
    if (mode != 1 && mode != -1 && folder_entry) continue;
    if (pattern) {
      const bool negated = pattern->front() == '~';
      const bool hit = wildcard_match(name, negated ? std::string_view(*pattern).substr(1) : std::string_view(*pattern));
      if (hit == negated) continue;
    }
    names.push_back(name);
  }
  std::stable_sort(names.begin(), names.end());
  std::vector<Value> out;
  for (std::string& n : names) out.push_back(Value::str(std::move(n)));
  return list_from_values(out);
}

LispResult vl_mkdir(Interp&, std::span<const Value> args) {
  if (args.empty()) return kit::Err(too_few_arguments());
  KIT_TRY_ASSIGN(std::string path, string_text(args[0]));
  if (path.empty()) return Value::t();
  std::error_code ec;
  fs::create_directories(to_path(path), ec);
  return Value::boolean(fs::is_directory(to_path(path), ec));
}

LispResult vl_filename_base(Interp&, std::span<const Value> args) {
  KIT_TRY_ASSIGN(std::string path, string_text(arg(args, 0)));
  const PathParts parts = split_path(path);
  if (!parts.file) return Value::str(parts.dotdot ? ".." : "");
  const auto dot = extension_dot(*parts.file);
  return Value::str(dot ? parts.file->substr(0, *dot) : *parts.file);
}

LispResult vl_filename_directory(Interp&, std::span<const Value> args) {
  KIT_TRY_ASSIGN(std::string path, string_text(arg(args, 0)));
  return Value::str(split_path(path).directory);
}

LispResult vl_filename_extension(Interp&, std::span<const Value> args) {
  KIT_TRY_ASSIGN(std::string path, string_text(arg(args, 0)));
  const PathParts parts = split_path(path);
  if (!parts.file) return Value::nil();
  const auto dot = extension_dot(*parts.file);
  if (!dot) return Value::nil();
  return Value::str(parts.file->substr(*dot));
}

LispResult acet_filename_ext_remove(Interp&, std::span<const Value> args) {
  KIT_TRY_ASSIGN(std::string path, string_text(arg(args, 0)));
  const auto dot = path.rfind('.');
  const auto sep = path.find_last_of("\\/");
  if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) return Value::str(path.substr(0, dot));
  return Value::str(std::move(path));
}

LispResult acet_filename_path_remove(Interp&, std::span<const Value> args) {
  KIT_TRY_ASSIGN(std::string path, string_text(arg(args, 0)));
  const auto sep = path.find_last_of("\\/");
  return Value::str(sep == std::string::npos ? path : path.substr(sep + 1));
}

LispResult vl_filename_mktemp(Interp&, std::span<const Value> args) {
  KIT_TRY_ASSIGN(std::string pattern, string_text(arg(args, 0)));
  std::size_t template_start = pattern.size();
  while (template_start > 0 && pattern[template_start - 1] == 'X') --template_start;
  if (template_start == pattern.size()) return Value::str(pattern + ".tmp");
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto nanos = std::max<std::int64_t>(0, std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
  const std::uint64_t n = temp_name_counter().fetch_add(1);
  std::uint64_t state = static_cast<std::uint64_t>(nanos) ^ (n * 0x9E3779B97F4A7C15ULL);
  for (std::size_t k = template_start; k < pattern.size(); ++k) {
    state += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state;
    z ^= z >> 30;
    z *= 0xBF58476D1CE4E5B9ULL;
    z ^= z >> 27;
    z *= 0x94D049BB133111EBULL;
    z ^= z >> 31;
    pattern[k] = static_cast<char>('0' + z % 10);
  }
  return Value::str(std::move(pattern));
}

LispResult getenv(Interp&, std::span<const Value> args) {
  if (args.empty()) return kit::Err(too_few_arguments());
  KIT_TRY_ASSIGN(std::string name, string_text(args[0]));
  auto value = kit::env::get(name);
  if (!value || value->empty()) return Value::nil();
  return Value::str(*value);
}

LispResult setenv(Interp&, std::span<const Value> args) {
  if (args.size() < 2) return kit::Err(too_few_arguments());
  KIT_TRY_ASSIGN(std::string name, string_text(args[0]));
  KIT_TRY_ASSIGN(std::string value, string_text(args[1]));
  if (!name.empty() && name.find('=') == std::string::npos) ::setenv(name.c_str(), value.c_str(), 1);
  return args[1];
}

LispResult startapp(Interp&, std::span<const Value> args) {
  if (args.empty()) return kit::Err(too_few_arguments());
  KIT_TRY_ASSIGN(std::string program, string_text(args[0]));
  std::vector<std::string> argv_text{program};
  if (args.size() > 1) {
    KIT_TRY_ASSIGN(std::string params, string_text(args[1]));
    std::string current;
    bool quoted = false;
    auto flush = [&] {
      if (!current.empty()) argv_text.push_back(std::move(current));
      current.clear();
    };
    std::size_t off = 0;
    while (off < params.size()) {
      auto cp = kit::utf8::next_code_point(params, off);
      const std::size_t len = cp ? cp->length : cp.error().length;
      if (cp && cp->value == U'"') {
        quoted = !quoted;
      } else if (cp && !quoted && kit::uprops::is_white_space(cp->value)) {
        flush();
      } else {
        current.append(params, off, len);
      }
      off += len;
    }
    flush();
  }
  // An argument vector, never a shell command line.
  std::vector<char*> argv;
  for (std::string& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return Value::nil();
  // Nobody waits for the program; a detached reaper collects its exit so it leaves no zombie.
  if (auto reaper = kit::spawn({"startapp-reap", 0}, [pid] { ::waitpid(pid, nullptr, 0); })) reaper->detach();
  return Value::integer(static_cast<std::int32_t>(pid));
}

}  // namespace wirra::builtins
