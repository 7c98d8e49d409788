#pragma once
// The LISP value: a 16-byte tagged union, copied freely. Inline payloads (integers, reals,
// symbols, entity names, builtin handlers) copy as they are; heap payloads (conses, strings,
// user functions, selection sets, files, caught errors) are cells with a plain, non-atomic
// reference count. Values belong to the thread that runs their interpreter and never cross
// threads.
//
// Releasing a value never recurses: a cell whose last reference goes is freed with an explicit
// work list, along cdr chains and car nesting alike, so lists of any length or depth are safe.

#include <kit/result.hpp>
#include <wirra/interp/error.hpp>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wirra {

enum class Tag : std::uint8_t {
  Nil = 0,
  T = 1,
  Int = 2,
  Real = 3,
  Str = 4,
  Sym = 5,
  Cons = 6,
  Subr = 7,
  Usubr = 8,
  Ename = 9,
  Pickset = 10,
  File = 11,
  CatchAllError = 12,
};

using SymbolId = std::uint32_t;

class Value;
struct Interp;
using LispResult = kit::Result<Value, LispError>;
// A builtin handler: the interpreter and the evaluated arguments (borrowed) in, a value or an
// error out.
using BuiltinFn = LispResult (*)(Interp& interp, std::span<const Value> args);

namespace detail {
struct Cell {
  std::uint32_t refs = 1;
  Tag kind;
  explicit Cell(Tag k) : kind(k) {}
};
void release_cell(Cell* cell) noexcept;
}  // namespace detail

struct Cons;
struct StrCell;
struct UserFunction;
struct PicksetCell;
struct FileCell;
struct CatchAllCell;

class Value {
 public:
  Value() noexcept : tag_(Tag::Nil), aux_(0), ename_(0) {}
  static Value nil() noexcept { return Value(); }
  static Value t() noexcept {
    Value v;
    v.tag_ = Tag::T;
    return v;
  }
  static Value boolean(bool b) noexcept { return b ? t() : nil(); }
  static Value integer(std::int32_t i) noexcept {
    Value v;
    v.tag_ = Tag::Int;
    v.i_ = i;
    return v;
  }
  static Value real(double r) noexcept {
    Value v;
    v.tag_ = Tag::Real;
    v.r_ = r;
    return v;
  }
  static Value str(std::string_view text);
  static Value str(std::string&& text);
  static Value str(const char* text) { return str(std::string_view(text)); }
  static Value sym(SymbolId id) noexcept {
    Value v;
    v.tag_ = Tag::Sym;
    v.sym_ = id;
    return v;
  }
  static Value cons(Value car, Value cdr);
  static Value ename(std::uint64_t id) noexcept {
    Value v;
    v.tag_ = Tag::Ename;
    v.ename_ = id;
    return v;
  }
  static Value subr(BuiltinFn fn, SymbolId name) noexcept {
    Value v;
    v.tag_ = Tag::Subr;
    v.aux_ = name;
    v.fn_ = fn;
    return v;
  }
  static Value usubr(UserFunction&& fn);
  static Value pickset(std::vector<std::uint64_t> names);
  static Value file(std::unique_ptr<FileCell> cell);
  static Value catch_all_error(std::string message);

  Value(const Value& other) noexcept : tag_(other.tag_), aux_(other.aux_), ename_(other.ename_) {
    if (is_heap()) ++cell_->refs;
  }
  Value(Value&& other) noexcept : tag_(other.tag_), aux_(other.aux_), ename_(other.ename_) {
    other.tag_ = Tag::Nil;
  }
  Value& operator=(Value other) noexcept {
    swap(other);
    return *this;
  }
  ~Value() {
    if (is_heap() && --cell_->refs == 0) detail::release_cell(cell_);
  }
  void swap(Value& other) noexcept {
    std::swap(tag_, other.tag_);
    std::swap(aux_, other.aux_);
    std::swap(ename_, other.ename_);
  }

  Tag tag() const noexcept { return tag_; }
  bool is_nil() const noexcept { return tag_ == Tag::Nil; }
  bool truthy() const noexcept { return tag_ != Tag::Nil; }
  bool is_number() const noexcept { return tag_ == Tag::Int || tag_ == Tag::Real; }
  bool is_cons() const noexcept { return tag_ == Tag::Cons; }
  bool is_function() const noexcept { return tag_ == Tag::Subr || tag_ == Tag::Usubr; }

  // Accessors; each requires the matching tag.
  std::int32_t as_int() const noexcept { return i_; }
  double as_real() const noexcept { return r_; }
  // An integer or a real as a double (requires is_number()).
  double number() const noexcept { return tag_ == Tag::Int ? static_cast<double>(i_) : r_; }
  SymbolId as_sym() const noexcept { return sym_; }
  std::uint64_t as_ename() const noexcept { return ename_; }
  BuiltinFn as_subr() const noexcept { return fn_; }
  SymbolId subr_name() const noexcept { return aux_; }
  const Cons* as_cons() const noexcept;
  std::string_view as_str() const noexcept;
  const UserFunction* as_usubr() const noexcept;
  PicksetCell* as_pickset() const noexcept;
  FileCell* as_file() const noexcept;
  std::string_view catch_all_message() const noexcept;

  // car and cdr of a cons; nil for anything else.
  const Value& car() const noexcept;
  const Value& cdr() const noexcept;

  // Same cell or same inline payload (eq on shared cells).
  bool same(const Value& other) const noexcept;

 private:
  friend void detail::release_cell(detail::Cell*) noexcept;
  bool is_heap() const noexcept {
    return tag_ == Tag::Str || tag_ == Tag::Cons || tag_ == Tag::Usubr || tag_ == Tag::Pickset ||
           tag_ == Tag::File || tag_ == Tag::CatchAllError;
  }
  static Value from_cell(Tag tag, detail::Cell* cell) noexcept {
    Value v;
    v.tag_ = tag;
    v.cell_ = cell;
    return v;
  }
  // Hands the cell over without touching its count (used by iterative release).
  detail::Cell* take_cell() noexcept {
    if (!is_heap()) return nullptr;
    tag_ = Tag::Nil;
    return cell_;
  }

  Tag tag_;
  std::uint32_t aux_;
  union {
    std::int32_t i_;
    double r_;
    SymbolId sym_;
    std::uint64_t ename_;
    detail::Cell* cell_;
    BuiltinFn fn_;
  };
};

static_assert(sizeof(Value) == 16);

struct Cons final : detail::Cell {
  Value car, cdr;
  Cons(Value a, Value d) : Cell(Tag::Cons), car(std::move(a)), cdr(std::move(d)) {}
};

struct StrCell final : detail::Cell {
  const std::string text;
  explicit StrCell(std::string t) : Cell(Tag::Str), text(std::move(t)) {}
};

struct UserFunction final : detail::Cell {
  std::vector<SymbolId> params, locals;
  std::vector<Value> body;
  std::optional<SymbolId> name;
  UserFunction() : Cell(Tag::Usubr) {}
};

// Shared and mutable: every holder sees additions and removals.
struct PicksetCell final : detail::Cell {
  std::vector<std::uint64_t> names;
  PicksetCell() : Cell(Tag::Pickset) {}
};

// An open file of the file builtins: flushes and closes on the last release.
struct FileCell final : detail::Cell {
  std::FILE* handle = nullptr;
  bool readable = false;
  bool writable = false;
  std::string path;
  FileCell() : Cell(Tag::File) {}
  ~FileCell();
  FileCell(const FileCell&) = delete;
  FileCell& operator=(const FileCell&) = delete;
  // Flushes and closes now; later reads and writes see a closed file.
  void close() noexcept;
};

struct CatchAllCell final : detail::Cell {
  const std::string message;
  explicit CatchAllCell(std::string m) : Cell(Tag::CatchAllError), message(std::move(m)) {}
};

inline const Cons* Value::as_cons() const noexcept { return static_cast<const Cons*>(cell_); }
inline std::string_view Value::as_str() const noexcept { return static_cast<const StrCell*>(cell_)->text; }
inline const UserFunction* Value::as_usubr() const noexcept {
  return static_cast<const UserFunction*>(cell_);
}
inline PicksetCell* Value::as_pickset() const noexcept { return static_cast<PicksetCell*>(cell_); }
inline FileCell* Value::as_file() const noexcept { return static_cast<FileCell*>(cell_); }
inline std::string_view Value::catch_all_message() const noexcept {
  return static_cast<const CatchAllCell*>(cell_)->message;
}

namespace detail {
inline const Value& nil_value() noexcept {
  static const Value kNil;
  return kNil;
}
}  // namespace detail

inline const Value& Value::car() const noexcept {
  return tag_ == Tag::Cons ? as_cons()->car : detail::nil_value();
}
inline const Value& Value::cdr() const noexcept {
  return tag_ == Tag::Cons ? as_cons()->cdr : detail::nil_value();
}

inline Value Value::cons(Value car, Value cdr) {
  // The cell is owned by its reference count from here on; release_cell frees it.
  return from_cell(Tag::Cons, std::make_unique<Cons>(std::move(car), std::move(cdr)).release());
}

}  // namespace wirra
