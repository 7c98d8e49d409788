#include <orvo/core/lisp/lisp_worker.hpp>

#include <orvo/core/lisp/orvo_bridge.hpp>

#include <wirra/cad/null_host.hpp>
#include <wirra/dcl/dcl_state.hpp>
#include <wirra/interp/interp.hpp>
#include <wirra/interp/printer.hpp>
#include <wirra/interp/worker.hpp>
#include <wirra/reader/reader.hpp>

#include <kit/text/utf8.hpp>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace orvo::core::lisp {
namespace {

using wirra::Interp;
using wirra::LispErrc;
using wirra::Value;

struct WorkerState {
  kit::Receiver<LispJob> jobs;
  kit::Sender<LispEvent> events;
  std::shared_ptr<RequestLink> link;
  document::SharedDocuments documents;
  std::shared_ptr<kit::Mutex<wirra::dcl::DclState>> dcl;
  std::shared_ptr<std::atomic<bool>> cancel;
  std::shared_ptr<std::atomic<std::uint64_t>> cancel_upto;  // jobs numbered up to this one are cancelled
};

LispEvent::Finished success(std::string result, std::string output) {
  return LispEvent::Finished{true, std::move(result), std::move(output), {}};
}
LispEvent::Finished failure(std::string message) { return LispEvent::Finished{false, {}, {}, std::move(message)}; }

std::optional<std::string> read_utf8_file(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string s = std::move(text).str();
  if (!kit::utf8::is_valid(s)) {
    error = "stream did not contain valid UTF-8";
    return std::nullopt;
  }
  return s;
}

void release(const HeldLockSlot& slot) {
  auto held = slot->lock();
  held->reset();
}

// One job, steps 2 to 9: evaluation against the active drawing under the exclusive lock.
LispEvent::Finished serve(WorkerState& state, Interp& interp, const LispJob& job) {
  std::string source;
  if (const auto* eval = std::get_if<LispJob::Eval>(&job.kind)) {
    source = eval->text;
  } else if (const auto* load = std::get_if<LispJob::LoadFile>(&job.kind)) {
    std::string error;
    auto text = read_utf8_file(load->path, error);
    if (!text) return failure("read " + load->path + ": " + error);
    source = std::move(*text);
  } else {
    auto dcl = state.dcl->lock();
    if (dcl->dialogs.empty() || !dcl->dialogs.back().continuation) return success({}, {});
    source = *dcl->dialogs.back().continuation;
  }

  // The bridge takes the documents lock for each host operation it serves, not for the whole job.
  auto slot = std::make_shared<kit::Mutex<HeldLock>>();
  document::Document* active = nullptr;
  {
    auto guard = state.documents->write();
    active = guard->active_document();
  }
  if (!active) return failure("no active document");
  interp.set_host(std::make_unique<OrvoBridge>(*active, state.documents, slot, state.link));

  const auto take_output = [&] {
    auto* bridge = static_cast<OrvoBridge*>(interp.host->as_any_mut());
    return bridge && interp.host->type_name() == "orvo::core::lisp::OrvoBridge" ? bridge->take_output()
                                                                                : std::string();
  };

  auto forms = wirra::read_forms(source, interp);
  if (!forms) {
    interp.set_host(std::make_unique<wirra::cad::NullHost>());
    release(slot);
    return failure(forms.error().display());
  }
  Value last;
  bool yielded = false;
  for (std::size_t i = 0; i < forms->size(); ++i) {
    auto r = wirra::lisp_eval(interp, (*forms)[i]);
    if (r) {
      last = std::move(*r);
      continue;
    }
    if (r.error().code() == LispErrc::DialogYield) {
      std::string rest;
      for (std::size_t k = i + 1; k < forms->size(); ++k) {
        if (!rest.empty()) rest += '\n';
        rest += wirra::print_to_string(interp, (*forms)[k], true);
      }
      auto dcl = state.dcl->lock();
      if (!dcl->dialogs.empty()) {
        if (rest.empty()) dcl->dialogs.back().continuation.reset();
        else dcl->dialogs.back().continuation = std::move(rest);
      }
      yielded = true;
      break;
    }
    std::string output = take_output();
    interp.set_host(std::make_unique<wirra::cad::NullHost>());
    release(slot);
    std::string message = r.error().display();
    if (!output.empty()) message = output + "\n" + message;
    return failure(std::move(message));
  }
  std::string output = take_output();
  release(slot);
  interp.set_host(std::make_unique<wirra::cad::NullHost>());
  return success(yielded ? std::string("<dialog-yield>") : wirra::print_to_string(interp, last, true),
                 std::move(output));
}

void eval_lisp_source(WorkerState state) {
  Interp interp;
  interp.cancel = state.cancel;
  interp.dcl = state.dcl;
  std::uint64_t number = 0;
  while (auto job = state.jobs.recv()) {
    // Jobs are numbered in posting order; an Escape pressed before this one started still counts.
    ++number;
    state.cancel->store(state.cancel_upto->load(std::memory_order_acquire) >= number, std::memory_order_release);
    LispEvent::Finished finished;
    try {
      finished = serve(state, interp, *job);
    } catch (...) {
      // The lock guard, if still held, was released while unwinding.
      interp.set_host(std::make_unique<wirra::cad::NullHost>());
      finished = failure(std::string(kPanicMessage));
    }
    (void)state.events.send(LispEvent{std::move(finished)});
  }
}

}  // namespace

kit::Result<std::unique_ptr<LispWorker>, std::string> LispWorker::start(
    document::SharedDocuments documents, std::shared_ptr<kit::Mutex<wirra::dcl::DclState>> dcl) {
  auto worker = std::make_unique<LispWorker>(PassKey{});
  auto [job_tx, job_rx] = kit::channel<LispJob>();
  auto [event_tx, event_rx] = kit::channel<LispEvent>();
  auto [answer_tx, answer_rx] = kit::channel<LispAnswer>();
  worker->jobs_ = std::move(job_tx);
  worker->events_ = std::move(event_rx);
  worker->answers_ = std::move(answer_tx);
  auto link = std::make_shared<RequestLink>(event_tx, std::move(answer_rx));
  WorkerState state{std::move(job_rx), std::move(event_tx), std::move(link), std::move(documents),
                    dcl ? std::move(dcl) : wirra::dcl::make_shared_dcl_state(), worker->cancel_,
                    worker->cancel_upto_};
  KIT_TRY_ASSIGN(worker->thread_,
                 kit::spawn({std::string(wirra::kWorkerName), wirra::kWorkerStackSize},
                            [state = std::move(state)]() mutable { eval_lisp_source(std::move(state)); }));
  return worker;
}

LispWorker::~LispWorker() {
  jobs_ = kit::Sender<LispJob>();
  // A worker waiting for an answer wakes when the answer channel closes.
  answers_ = kit::Sender<LispAnswer>();
  if (thread_.joinable()) thread_.join();
}

}  // namespace orvo::core::lisp
