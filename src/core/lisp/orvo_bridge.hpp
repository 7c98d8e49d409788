#pragma once
// OrvoBridge: the drawing host of one LISP job. It answers the interpreter's CadHost operations
// against the active Document on the LISP worker thread. A worker's bridge holds the exclusive
// lock of the open documents only while one operation runs (kept in the held-lock slot, so input
// requests and UNDO/REDO can give it up while the main thread answers): a program that computes
// without touching the drawing never keeps the main thread from drawing or from reading Escape.
// Output the program prints collects in `output`.

#include <orvo/core/document/open_documents.hpp>
#include <orvo/core/lisp/lisp_messages.hpp>

#include <wirra/cad/cad_host.hpp>

#include <kit/hash.hpp>
#include <kit/sync.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvo::core::lisp {

using HeldLock = std::optional<kit::WriteGuard<document::OpenDocuments>>;
using HeldLockSlot = std::shared_ptr<kit::Mutex<HeldLock>>;

class OrvoBridge;

// Holds the documents lock for one host operation; releases it when it goes, unless an outer
// operation took it.
class [[nodiscard]] DocumentLock {
 public:
  DocumentLock() = default;
  explicit DocumentLock(OrvoBridge* bridge) : bridge_(bridge) {}
  ~DocumentLock();
  DocumentLock(const DocumentLock&) = delete;
  DocumentLock& operator=(const DocumentLock&) = delete;

 private:
  OrvoBridge* bridge_ = nullptr;
};

class OrvoBridge final : public wirra::CadHost {
 public:
  // A bridge over `doc`, which the caller keeps alive and unshared for the bridge's life.
  explicit OrvoBridge(document::Document& doc);
  // A bridge of the worker: the document list, the slot holding its exclusive lock and the link
  // that carries requests to the main thread.
  OrvoBridge(document::Document& doc, document::SharedDocuments documents, HeldLockSlot held_lock,
             std::shared_ptr<RequestLink> link);

  document::Document& document() { return *document_; }
  std::string take_output() { return std::move(output_); }

  void write_text(std::string_view text) override { output_ += text; }
  void* as_any_mut() override { return this; }
  std::string_view type_name() const override { return "orvo::core::lisp::OrvoBridge"; }

  [[nodiscard]] wirra::LispResult command(std::span<const wirra::Value> args) override;
  [[nodiscard]] wirra::LispResult command_s(std::span<const wirra::Value> args) override;
  [[nodiscard]] wirra::LispResult entmake(wirra::Value entity_list) override;
  [[nodiscard]] wirra::LispResult entmakex(wirra::Value entity_list) override;
  [[nodiscard]] wirra::LispResult entget(std::uint64_t entity) override;
  [[nodiscard]] wirra::LispResult entget_apps(std::uint64_t entity, std::span<const std::string> apps) override;
  [[nodiscard]] wirra::LispResult entmod(wirra::Value entity_list) override;
  [[nodiscard]] wirra::LispResult entdel(std::uint64_t entity) override;
  [[nodiscard]] wirra::LispResult entlast() override;
  [[nodiscard]] wirra::LispResult handent(std::string_view handle) override;
  [[nodiscard]] wirra::LispResult ssget(std::span<const wirra::Value> args) override;
  [[nodiscard]] wirra::LispResult ssadd(std::uint64_t entity, std::optional<wirra::Value> set) override;
  [[nodiscard]] wirra::LispResult ssdel(std::uint64_t entity, wirra::Value set) override;
  [[nodiscard]] wirra::LispResult sslength(wirra::Value set) override;
  [[nodiscard]] wirra::LispResult tblnext(std::string_view table, bool rewind) override;
  [[nodiscard]] wirra::LispResult tblsearch(std::string_view table, std::string_view name) override;
  [[nodiscard]] wirra::LispResult getvar(std::string_view name) override;
  [[nodiscard]] wirra::LispResult setvar(std::string_view name, wirra::Value value) override;
  [[nodiscard]] wirra::LispResult layoutlist() override;
  [[nodiscard]] wirra::LispResult entsel(std::string_view prompt) override;
  [[nodiscard]] wirra::LispResult nentsel(std::string_view prompt) override;
  [[nodiscard]] wirra::LispResult getpoint(std::string_view prompt, std::optional<wirra::HostPoint> base) override;
  [[nodiscard]] wirra::LispResult getcorner(std::string_view prompt, wirra::HostPoint base) override;
  [[nodiscard]] wirra::LispResult getdist(std::string_view prompt, std::optional<wirra::HostPoint> base) override;
  [[nodiscard]] wirra::LispResult getangle(std::string_view prompt, std::optional<wirra::HostPoint> base) override;
  [[nodiscard]] wirra::LispResult getorient(std::string_view prompt, std::optional<wirra::HostPoint> base) override;
  [[nodiscard]] wirra::LispResult getkword(std::string_view prompt) override;
  [[nodiscard]] wirra::LispResult getint(std::string_view prompt) override;
  [[nodiscard]] wirra::LispResult getreal(std::string_view prompt) override;
  [[nodiscard]] wirra::LispResult getstring(std::string_view prompt, bool space_ends_input) override;
  [[nodiscard]] wirra::LispResult entnext(std::optional<std::uint64_t> entity) override;
  [[nodiscard]] wirra::LispResult entupd(std::uint64_t entity) override;
  [[nodiscard]] wirra::LispResult redraw(std::uint64_t entity, std::int32_t mode) override;
  [[nodiscard]] wirra::LispResult namedobjdict() override;
  [[nodiscard]] wirra::LispResult dictsearch(std::uint64_t dict, std::string_view key) override;
  [[nodiscard]] wirra::LispResult dictnext(std::uint64_t dict, std::optional<std::string_view> key) override;
  [[nodiscard]] wirra::LispResult dictadd(std::uint64_t dict, std::string_view key, std::uint64_t object) override;
  [[nodiscard]] wirra::LispResult dictremove(std::uint64_t dict, std::string_view key) override;
  [[nodiscard]] wirra::LispResult grdraw(wirra::HostPoint from, wirra::HostPoint to, std::optional<std::int32_t> colour,
                                         bool highlight) override;
  [[nodiscard]] wirra::LispResult grtext(std::optional<std::int32_t> box, std::string_view text, bool highlight) override;
  [[nodiscard]] wirra::LispResult grread(bool tracking, bool all_keys, std::optional<std::int32_t> cursor) override;
  [[nodiscard]] wirra::LispResult curve_start_param(std::uint64_t curve) override;
  [[nodiscard]] wirra::LispResult curve_end_param(std::uint64_t curve) override;
  [[nodiscard]] wirra::LispResult curve_point_at_param(std::uint64_t curve, double param) override;
  [[nodiscard]] wirra::LispResult curve_param_at_point(std::uint64_t curve, wirra::HostPoint point) override;
  [[nodiscard]] wirra::LispResult curve_dist_at_param(std::uint64_t curve, double param) override;
  [[nodiscard]] wirra::LispResult curve_param_at_dist(std::uint64_t curve, double dist) override;
  [[nodiscard]] wirra::LispResult curve_length(std::uint64_t curve) override;
  [[nodiscard]] wirra::LispResult curve_is_closed(std::uint64_t curve) override;
  [[nodiscard]] wirra::LispResult curve_is_periodic(std::uint64_t curve) override;
  [[nodiscard]] wirra::LispResult curve_closest_point_to(std::uint64_t curve, wirra::HostPoint point) override;
  [[nodiscard]] wirra::LispResult curve_first_deriv(std::uint64_t curve, double param) override;
  [[nodiscard]] wirra::LispResult vports() override;
  [[nodiscard]] wirra::LispResult osnap(wirra::HostPoint point, std::string_view mode) override;
  [[nodiscard]] wirra::LispResult sssetfirst(std::optional<wirra::Value> grip_set,
                                             std::optional<wirra::Value> pick_set) override;
  [[nodiscard]] wirra::LispResult tblobjname(std::string_view table, std::string_view name) override;
  [[nodiscard]] wirra::LispResult nentselp(std::string_view prompt, std::optional<wirra::HostPoint> point) override;
  [[nodiscard]] wirra::LispResult menucmd(std::string_view text) override;
  [[nodiscard]] wirra::LispResult help(std::optional<std::string_view> file, std::optional<std::string_view> topic,
                                       std::optional<std::string_view> command) override;
  [[nodiscard]] wirra::LispResult layout(std::optional<std::string_view> name) override;
  [[nodiscard]] wirra::LispResult getcfg(std::string_view name) override;
  [[nodiscard]] wirra::LispResult setcfg(std::string_view name, std::string_view value) override;

  // UNDO/U/REDO: asks the main thread, with the lock given up while it answers.
  wirra::LispResult undo_redo(bool redo);

  // Takes the documents lock for the operation that calls it and follows the active document.
  DocumentLock lock_document();

 private:
  friend class DocumentLock;
  // One line typed at the command line for a prompt; none when the program has no main thread to
  // ask or the user cancelled. The lock is given up while the main thread answers.
  std::optional<std::string> ask(InputKind kind, std::string_view prompt, std::optional<wirra::HostPoint> base);
  // nentsel/nentselp: the entity under the point, descending into block references; three- or
  // four-column matrix of the innermost block's placement.
  wirra::LispResult pick_nested(std::string_view prompt, std::optional<wirra::HostPoint> given, bool four_columns);
  void release_lock();
  void retake_lock();
  bool holds_lock() const;
  const std::vector<std::uint64_t>& sorted_ids();

  document::Document* document_;
  std::string output_;
  std::vector<std::uint64_t> previous_selection_;
  std::vector<std::uint64_t> sorted_ids_;
  std::optional<std::string> tblnext_table_;
  std::uint64_t tblnext_position_ = 0;
  kit::HashMap<std::string, wirra::Value> user_vars_;
  std::shared_ptr<RequestLink> link_;
  HeldLockSlot held_lock_;
  document::SharedDocuments documents_;
  std::uint64_t sorted_ids_entity_count_ = 0;
  std::uint64_t sorted_ids_id_counter_ = 0;
  bool sorted_ids_built_ = false;
};

}  // namespace orvo::core::lisp
