/*
 * Writes the I075 group and the I200/I250 group ahead of their place in the file. Each runs on a
 * thread with its own reader connection and its own group writer, and the result is spliced into
 * the run's file when the run reaches that group. The constructor starts one job per written group
 * while readers last, in kGroups order. write() waits for the job, then rethrows its error or
 * appends its writer; a group without a job is written inline. The destructor stops and joins any
 * job left unwritten.
 */
#include "sped/ecd/RecordGroups.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string_view>
#include <thread>

#include <sched.h>

#include "sped/ecd/EntryRecords.h"
#include "sped/ecd/HistoryRecords.h"

namespace apuracao::sped::ecd {
namespace {

struct GroupKind {
  RecordGroup group;
  std::string_view firstCode;  // what the run's thread reports while it waits
  std::string_view lastCode;   // and once the group is in place, as the group reports at its end
  void (*writeRecords)(const EcdContext&);
  bool (*written)(const EcdContext&);
};

// The order here decides which group gets a reader: with a single reader, Histories takes it
// whenever the book writes histories.
constexpr GroupKind kGroups[] = {
    {RecordGroup::Histories, "I075", "I075", &writeI075,
     [](const EcdContext& context) { return context.bookType.writesHistories(); }},
    {RecordGroup::Entries, "I200", "I250", &writeI200,
     [](const EcdContext& context) { return context.bookType.writesEntries(); }},
};

const GroupKind& kindOf(RecordGroup group) {
  for (const GroupKind& kind : kGroups)
    if (kind.group == group) return kind;
  throw std::logic_error("unknown record group");
}

// How often the run's thread reports while it waits for a group.
constexpr auto kWaitBeat = std::chrono::milliseconds(100);

}  // namespace

unsigned availableCores() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  // Counts the affinity mask; if the mask cannot be read, falls back to hardware_concurrency, kept
  // at least 1 because that call may report 0.
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return static_cast<unsigned>(CPU_COUNT(&allowed));
  return std::max(1U, std::thread::hardware_concurrency());
}

struct RecordGroups::Job {
  Job(const GroupKind& groupKind, const EcdContext& run, db::Connection& reader, const std::filesystem::path& folder)
      : kind(groupKind),
        writer(SpedWriter::group(folder)),
        context{run.layout,         reader,         run.parameters,   writer, run.company, run.initialDate,
                run.finalDate,      run.assessmentId, run.bookType,  run.accountantName, run.chart, run.branches,
                false,              stop.get_token()} {}

  const GroupKind& kind;
  std::stop_source stop;
  SpedWriter writer;
  EcdContext context;
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  std::exception_ptr error;
  // Members are destroyed in reverse order, so the jthread joins first, while the writer and
  // context its thread uses still exist.
  std::jthread thread;  // last: joined before the rest goes

  void run() {
    try {
      kind.writeRecords(context);
      writer.close();
    } catch (...) {
      error = std::current_exception();
    }
    // done is set only after the writer and error are final, so a waiter that sees done under the
    // mutex can read both.
    const std::lock_guard lock(mutex);
    done = true;
    finished.notify_all();
  }
};

RecordGroups::RecordGroups(const EcdContext& context, std::span<db::Connection* const> readers,
                           const std::filesystem::path& folder)
    : context_(context) {
  std::size_t next = 0;
  for (const GroupKind& kind : kGroups) {
    if (next == readers.size()) break;
    if (!kind.written(context)) continue;
    auto job = std::make_unique<Job>(kind, context, *readers[next++], folder);
    Job& started = *job;
    jobs_.push_back(std::move(job));
    started.thread = std::jthread([&started] { started.run(); });
  }
}

RecordGroups::~RecordGroups() {
  // Stop is requested of every job before any is joined, so the jobs wind down together rather
  // than one after another.
  for (auto& job : jobs_) job->stop.request_stop();
  jobs_.clear();  // each waits for its thread
}

void RecordGroups::write(RecordGroup group) {
  const GroupKind& kind = kindOf(group);
  Job* job = nullptr;
  for (auto& candidate : jobs_)
    if (candidate->kind.group == group) job = candidate.get();
  if (job == nullptr) return kind.writeRecords(context_);
  {
    std::unique_lock lock(job->mutex);
    // The lock is released while reporting progress so the job's thread can take it to set done.
    while (!job->finished.wait_for(lock, kWaitBeat, [job] { return job->done; })) {
      lock.unlock();
      context_.progress(kind.firstCode);
      lock.lock();
    }
  }
  job->thread.join();
  if (job->error) std::rethrow_exception(job->error);
  context_.writer.append(job->writer);
  context_.progress(kind.lastCode);
}

}  // namespace apuracao::sped::ecd
