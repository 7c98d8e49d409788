#include <wirra/interp/value.hpp>

namespace wirra {

Value Value::str(std::string_view text) {
  return from_cell(Tag::Str, std::make_unique<StrCell>(std::string(text)).release());
}

Value Value::str(std::string&& text) {
  return from_cell(Tag::Str, std::make_unique<StrCell>(std::move(text)).release());
}

Value Value::usubr(UserFunction&& fn) {
  auto cell = std::make_unique<UserFunction>();
  cell->params = std::move(fn.params);
  cell->locals = std::move(fn.locals);
  cell->body = std::move(fn.body);
  cell->name = fn.name;
  return from_cell(Tag::Usubr, cell.release());
}

Value Value::pickset(std::vector<std::uint64_t> names) {
  auto cell = std::make_unique<PicksetCell>();
  cell->names = std::move(names);
  return from_cell(Tag::Pickset, cell.release());
}

Value Value::file(std::unique_ptr<FileCell> cell) { return from_cell(Tag::File, cell.release()); }

Value Value::catch_all_error(std::string message) {
  return from_cell(Tag::CatchAllError, std::make_unique<CatchAllCell>(std::move(message)).release());
}

bool Value::same(const Value& other) const noexcept {
  if (tag_ != other.tag_) return false;
  switch (tag_) {
    case Tag::Nil:
    case Tag::T:
      return true;
    case Tag::Int:
      return i_ == other.i_;
    case Tag::Real:
      return r_ == other.r_;
    case Tag::Sym:
      return sym_ == other.sym_;
    case Tag::Ename:
      return ename_ == other.ename_;
    case Tag::Subr:
      return fn_ == other.fn_;
    case Tag::Str:
    case Tag::Cons:
    case Tag::Usubr:
    case Tag::Pickset:
    case Tag::File:
    case Tag::CatchAllError:
      return cell_ == other.cell_;
  }
  return false;
}

FileCell::~FileCell() { close(); }

void FileCell::close() noexcept {
  if (handle != nullptr) {
    std::fflush(handle);  // a failed flush is ignored, as the last release has no caller to tell
    std::fclose(handle);
    handle = nullptr;
  }
  readable = false;
  writable = false;
}

namespace detail {

// Frees `first` (whose count just reached zero) and every cell that only it kept alive. Conses
// hand their car and cdr cells to a work list instead of releasing them recursively, so neither
// long cdr chains nor deep car nesting use the stack.
void release_cell(Cell* first) noexcept {
  std::vector<Cell*> pending;
  Cell* cell = first;
  while (cell != nullptr) {
    Cell* next = nullptr;
    auto drop = [&](Cell* child) {
      if (child == nullptr || --child->refs != 0) return;
      if (next == nullptr) {
        next = child;
      } else {
        pending.push_back(child);
      }
    };
    switch (cell->kind) {
      case Tag::Cons: {
        std::unique_ptr<Cons> cons(static_cast<Cons*>(cell));
        drop(cons->cdr.take_cell());
        drop(cons->car.take_cell());
        break;
      }
      case Tag::Str:
        std::unique_ptr<StrCell>(static_cast<StrCell*>(cell)).reset();
        break;
      case Tag::Usubr: {
        // A body can hold function values whose bodies hold more: hand them to the work list too.
        std::unique_ptr<UserFunction> fn(static_cast<UserFunction*>(cell));
        for (Value& form : fn->body) drop(form.take_cell());
        break;
      }
      case Tag::Pickset:
        std::unique_ptr<PicksetCell>(static_cast<PicksetCell*>(cell)).reset();
        break;
      case Tag::File:
        std::unique_ptr<FileCell>(static_cast<FileCell*>(cell)).reset();
        break;
      case Tag::CatchAllError:
        std::unique_ptr<CatchAllCell>(static_cast<CatchAllCell*>(cell)).reset();
        break;
      case Tag::Nil:
      case Tag::T:
      case Tag::Int:
      case Tag::Real:
      case Tag::Sym:
      case Tag::Subr:
      case Tag::Ename:
        break;
    }
    if (next == nullptr && !pending.empty()) {
      next = pending.back();
      pending.pop_back();
    }
    cell = next;
  }
}

}  // namespace detail
}  // namespace wirra
