#include <wirra/interp/worker.hpp>

#include <future>

namespace wirra {

kit::Result<std::unique_ptr<LispWorker>, std::string> LispWorker::start() {
  auto [tx, rx] = kit::channel<Job>();
  auto worker = std::make_unique<LispWorker>(PassKey{});
  worker->jobs_ = std::move(tx);
  auto body = [rx = std::move(rx), cancel = worker->cancel_]() mutable {
    Interp interp;
    interp.cancel = cancel;
    while (auto job = rx.recv()) (*job)(interp);
  };
  KIT_TRY_ASSIGN(worker->thread_, kit::spawn({std::string(kWorkerName), kWorkerStackSize}, std::move(body)));
  return worker;
}

LispWorker::~LispWorker() {
  jobs_ = kit::Sender<Job>();  // disconnect: the thread ends after the queued jobs
  if (thread_.joinable()) thread_.join();
}

bool LispWorker::post(Job job) { return jobs_.send(std::move(job)); }

void LispWorker::run(Job job) {
  std::promise<void> done;
  auto finished = done.get_future();
  const bool queued = post([&done, job = std::move(job)](Interp& interp) mutable {
    job(interp);
    done.set_value();
  });
  if (queued) finished.wait();
}

kit::Result<void, std::string> run_on_lisp_stack(kit::UniqueFunction<void()> body) {
  KIT_TRY_ASSIGN(kit::Thread thread, kit::spawn({std::string(kWorkerName), kWorkerStackSize}, std::move(body)));
  thread.join();
  return {};
}

}  // namespace wirra
