#include "batch_run.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>

#include "batch_tally.h"
#include "files_from.h"
#include "input_search.h"
#include "input_shares.h"
#include "json_report.h"
#include "platform/errors.h"
#include "platform/file_identity.h"
#include "platform/path_text.h"
#include "platform/save_file.h"
#include "platform/terminal.h"
#include "progress_line.h"
#include "report_target.h"
#include "request/describe_error.h"
#include "result_queue.h"
#include "stop_signals.h"
#include "terminal_text.h"
#include "up_to_date.h"
#include "worker_memory.h"

namespace velmora::cli {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The inputs with the paths of their maps. Two inputs that would write one map are not both
// drawn: the same file twice is taken once, another file is refused.
struct Plan {
  std::vector<FoundInput> Inputs;
  std::vector<std::string> Outputs;
};

Plan MakePlan(InputList& found, const BatchSettings& settings, std::vector<std::string>& warnings) {
  Plan plan;
  const fs::path dir = PathFromUtf8(settings.OutputDir);
  std::unordered_map<std::string, std::size_t> first_of;
  for (FoundInput& input : found.Inputs) {
    std::string output = Utf8OfPath(MapPathFor(dir, input.Relative, settings.Format));
    const auto [at, first] = first_of.emplace(output, plan.Inputs.size());
    if (!first) {
      const FoundInput& earlier = plan.Inputs[at->second];
      std::error_code ec;
      if (fs::equivalent(earlier.Path, input.Path, ec)) {
        warnings.push_back(Utf8OfPath(input.Path) + ": warning: the same file as " +
                           Utf8OfPath(earlier.Path) + ", drawn once");
        continue;
      }
      if (input.Problem.empty())
        input.Problem = Utf8OfPath(input.Path) + ": its map would be " + output + ", the map of " +
                        Utf8OfPath(earlier.Path) + " too: not drawn";
    }
    plan.Inputs.push_back(std::move(input));
    plan.Outputs.push_back(std::move(output));
  }
  return plan;
}

// Refuses each input whose map would be written over another input of the run (by any name,
// a hard link or a symbolic link of a level, a replay or the LGR), before anything is drawn:
// that input stays untouched. A map over its own input, and over the level a replay finds, is
// refused as a single run refuses it, as the input is drawn.
void RefuseMapsOverInputs(Plan& plan, const RenderOptions& options) {
  // The maps there already: none in a first run, which then looks at no input.
  std::vector<std::pair<std::size_t, FileIdentity>> existing;
  for (std::size_t i = 0; i < plan.Inputs.size(); ++i)
    if (plan.Inputs[i].Problem.empty())
      if (auto id = IdentityOf(PathFromUtf8(plan.Outputs[i]))) existing.emplace_back(i, *id);
  if (existing.empty()) return;
  constexpr std::size_t kLgr = static_cast<std::size_t>(-1);
  std::map<FileIdentity, std::size_t> inputs;  // the first input of each file, or kLgr
  for (std::size_t i = 0; i < plan.Inputs.size(); ++i)
    if (auto id = IdentityOf(plan.Inputs[i].Path)) inputs.emplace(*id, i);
  if (!options.Lgr.empty())
    if (auto id = IdentityOf(PathFromUtf8(options.Lgr))) inputs.emplace(*id, kLgr);
  for (const auto& [i, id] : existing) {
    const auto at = inputs.find(id);
    if (at == inputs.end() || at->second == i) continue;
    const std::string other =
        at->second == kLgr ? "the LGR " + options.Lgr
                           : (plan.Inputs[at->second].Replay ? "the replay " : "the input ") +
                                 Utf8OfPath(plan.Inputs[at->second].Path);
    FoundInput& input = plan.Inputs[i];
    input.Problem = Utf8OfPath(input.Path) + ": its map " + plan.Outputs[i] +
                    " is the same file as " + other + ": it would overwrite it; not drawn";
  }
}

// Keeps the inputs of one shard, in their order.
void TakeShare(Plan& plan, const Shard& share) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < plan.Inputs.size(); ++i) {
    if (ShardOf(plan.Inputs[i].Relative, share.Count) != share.Index) continue;
    if (kept != i) {  // a string moved onto itself is left empty
      plan.Inputs[kept] = std::move(plan.Inputs[i]);
      plan.Outputs[kept] = std::move(plan.Outputs[i]);
    }
    ++kept;
  }
  plan.Inputs.resize(kept);
  plan.Outputs.resize(kept);
}

// The failure line of the summary: the message, after the input when it names another file.
std::string FailureLine(const std::string& input, const std::string& message) {
  if (message.rfind(input + ": ", 0) == 0) return message;
  return input + ": " + message;
}

// Takes inputs by index until none is left or a stop signal came, each drawn with the
// worker's own model and bitmap.
void Work(const Plan& plan, const RenderOptions& options, MapFormat format, bool update,
          InputShares& shares, unsigned index, ResultQueue& results) {
  // One thread an input, for its nesting, its drawing and its PNG, when many run at once.
  Worker worker(options.Threads);
  while (!StopSignalled()) {
    const std::optional<std::size_t> next = shares.Next(index);
    if (!next) break;
    const std::size_t i = *next;
    const FoundInput& found = plan.Inputs[i];
    Finished done{i, {}, false};
    InputResult& result = done.Result;
    if (!found.Problem.empty()) {
      result.Message = found.Problem;
    } else if (update && MapIsUpToDate(found, plan.Outputs[i], options)) {
      done.UpToDate = true;
    } else {
      Input input;
      (found.Replay ? input.Replay : input.Level) = Utf8OfPath(found.Path);
      input.Output = plan.Outputs[i];
      input.Format = format;
      input.MakeFolders = true;
      result = RenderInput(input, options, worker);
    }
    results.Push(std::move(done));
  }
  results.WorkerDone();
}

// Whether the report would overwrite an input, the LGR or a map of the run: their message, or
// nothing.
std::optional<std::string> ReportClash(const ReportTarget& report, const Plan& plan,
                                       const RenderOptions& options) {
  const std::string name =
      report.IsStandardOutput() ? "Standard output, the report," : "The report " + report.Name();
  for (const FoundInput& input : plan.Inputs)
    if (report.IsAt(input.Path))
      return name + " is the same file as the input " + Utf8OfPath(input.Path) +
             ": it would overwrite it; nothing drawn";
  if (report.IsAt(PathFromUtf8(options.Lgr)))
    return name + " is the same file as the LGR " + options.Lgr +
           ": it would overwrite it; nothing drawn";
  for (std::size_t i = 0; i < plan.Inputs.size(); ++i)
    if (report.IsAt(PathFromUtf8(plan.Outputs[i])))
      return name + " is the map of " + Utf8OfPath(plan.Inputs[i].Path) + ", " + plan.Outputs[i] +
             ": the run would write both there; nothing drawn";
  return std::nullopt;
}

class Batch {
 public:
  Batch(const Plan& plan, const RenderOptions& options, const BatchSettings& settings,
        std::ostream& err)
      : plan_(plan),
        options_(options),
        settings_(settings),
        err_(err),
        progress_(err, !settings.Quiet && StandardErrorIsTerminal()),
        reached_(plan.Inputs.size(), false) {}

  // Runs the pool to the end, handing each entry to the report when there is one.
  void Run(JsonReport* report) {
    ran_ = true;
    const std::size_t total = plan_.Inputs.size();
    const unsigned workers = static_cast<unsigned>(
        std::clamp<std::size_t>(settings_.Jobs, 1, std::max<std::size_t>(total, 1)));
    RenderOptions options = options_;
    // Many maps at once each take one thread; a map drawn alone may take the machine.
    options.Threads = workers == 1 ? 0 : 1;
    const MapFormat format = settings_.Format;
    ResultQueue results(workers);
    InputShares shares(total, workers);
    std::vector<std::thread> pool;
    pool.reserve(workers);
    KeepWorkerMemory();
    try {
      for (unsigned w = 0; w < workers; ++w)
        pool.emplace_back(Work, std::cref(plan_), std::cref(options), format, settings_.Update,
                          std::ref(shares), w, std::ref(results));
    } catch (const std::system_error&) {
      // A worker the system cannot start (none at all where there are no threads, as in the
      // web build) is counted done, its share taken by the others; with none running, this
      // thread does the whole batch first.
      for (auto w = static_cast<unsigned>(pool.size()); w < workers; ++w) {
        if (pool.empty() && w == 0) {
          Work(plan_, options, format, settings_.Update, shares, 0, results);
        } else {
          results.WorkerDone();
        }
      }
    }

    progress_.Show(ProgressText(0, total, 0));
    std::vector<Finished> taken;
    while (results.Take(taken, std::chrono::milliseconds(100))) {
      for (const Finished& done : taken) Take(done, report);
      taken.clear();
      progress_.Show(ProgressText(tally_.Done(), total, SecondsSince(start_)));
    }
    for (std::thread& t : pool) t.join();
    progress_.Clear();
    // After an interrupt, every input still has its entry.
    if (report != nullptr)
      for (std::size_t i = 0; i < total; ++i)
        if (!reached_[i]) report->AddNotReached(i, Utf8OfPath(plan_.Inputs[i].Path));
  }

  const Tally& Counts() const { return tally_; }
  // The inputs not rendered, in the order of the inputs.
  std::vector<std::string> Failures() {
    std::sort(failures_.begin(), failures_.end());
    std::vector<std::string> lines;
    lines.reserve(failures_.size());
    for (auto& [index, line] : failures_) lines.push_back(std::move(line));
    return lines;
  }
  double Seconds() const { return SecondsSince(start_); }
  bool Ran() const { return ran_; }

 private:
  void Take(const Finished& done, JsonReport* report) {
    const std::size_t index = done.Index;
    const InputResult& result = done.Result;
    reached_[index] = true;
    const std::string input = Utf8OfPath(plan_.Inputs[index].Path);
    if (done.UpToDate) {
      ++tally_.UpToDate;
      if (report != nullptr) report->AddUpToDate(index, input, plan_.Outputs[index]);
      return;
    }
    if (!result.Warnings.empty()) {
      progress_.Clear();
      for (const std::string& w : result.Warnings) err_ << TerminalText(w) << '\n';
    }
    tally_.Count(result.Result);
    if (result.Result != Outcome::Rendered)
      failures_.emplace_back(index, FailureLine(input, result.Message));
    if (report != nullptr) report->Add(index, input, plan_.Outputs[index], result);
  }

  const Plan& plan_;
  const RenderOptions& options_;
  const BatchSettings& settings_;
  std::ostream& err_;
  ProgressLine progress_;
  Tally tally_;
  std::vector<std::pair<std::size_t, std::string>> failures_;
  std::vector<bool> reached_;
  const Clock::time_point start_ = Clock::now();
  bool ran_ = false;
};

// Takes every write while the sink below takes them; after the first failure it takes the rest
// without writing, so that the batch goes on, and Rethrow ends the save with that failure.
class LatchingSink final : public ByteSink {
 public:
  explicit LatchingSink(ByteSink& sink) : sink_(sink) {}
  void Write(const void* data, std::size_t size) override {
    if (failure_) return;
    try {
      sink_.Write(data, size);
    } catch (...) {
      failure_ = std::current_exception();
    }
  }
  void Rethrow() const {
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  ByteSink& sink_;
  std::exception_ptr failure_;
};

}  // namespace

fs::path MapPathFor(const fs::path& output_dir, const fs::path& relative, MapFormat format) {
  fs::path name = relative;
  name += "." + std::string(FormatName(format));
  return output_dir / name;
}

int RunBatch(const std::vector<std::string>& given, RenderOptions options,
             const BatchSettings& settings, std::ostream& out, std::ostream& err) {
  options.Batch = true;
  std::vector<std::string> inputs = given;
  if (!settings.FilesFrom.empty()) {
    if (auto failure = ReadList(settings.FilesFrom, settings.Null, inputs)) {
      err << TerminalText(*failure) << '\n';
      return 2;
    }
  }
  std::vector<std::string> warnings;
  InputList found = FindInputs(inputs);
  warnings = std::move(found.Warnings);
  Plan plan = MakePlan(found, settings, warnings);
  RefuseMapsOverInputs(plan, options);
  for (const std::string& w : warnings) err << TerminalText(w) << '\n';
  warnings.clear();

  const ReportTarget report_target(settings.Json);
  if (auto clash =
          settings.Json.empty() ? std::nullopt : ReportClash(report_target, plan, options)) {
    err << TerminalText(*clash) << '\n';
    return 2;
  }
  // Every machine plans the whole run, so that maps and the report are checked against the
  // inputs and maps of all.
  if (settings.Share) TakeShare(plan, *settings.Share);
  // The colours of an LGR are the same for every input: read once.
  if (auto failure = TakeLgrOnce(options, warnings)) {
    err << TerminalText(*failure) << '\n';
    return 1;
  }
  for (const std::string& w : warnings) err << TerminalText(w) << '\n';
  std::error_code ec;
  fs::create_directories(PathFromUtf8(settings.OutputDir), ec);
  if (ec) {
    err << TerminalText(settings.OutputDir) << ": cannot make the output folder: " << ec.message()
        << "; nothing drawn\n";
    return 1;
  }

  StopSignals signals;
  Batch batch(plan, options, settings, err);
  int code = 0;
  const auto finish = [&](JsonReport* report) {
    batch.Run(report);
    if (report != nullptr) report->Finish(batch.Counts(), plan.Inputs.size(), batch.Seconds());
  };
  if (settings.Json.empty()) {
    finish(nullptr);
  } else {
    // The report goes to a file beside its place, renamed over it once complete: a failed or
    // interrupted run leaves any report there before as it was.
    try {
      report_target.Save([&](ByteSink& sink) {
        LatchingSink latched(sink);
        JsonReport report(latched);
        finish(&report);
        latched.Rethrow();
      });
    } catch (const Error& e) {
      // The report names itself first, as a map that cannot be written does.
      err << TerminalText(settings.Json + ": " +
                          request::DescribeError(e, request::Language::English))
          << (batch.Ran() ? "" : "; nothing drawn") << '\n';
      if (!batch.Ran()) return 1;
      code = 1;
    }
  }

  const std::size_t total = plan.Inputs.size();
  const Tally& tally = batch.Counts();
  const std::vector<std::string> failures = batch.Failures();
  // With the report on standard output, the summary goes with the messages.
  std::ostream& summary = report_target.IsStandardOutput() ? err : out;
  if (!settings.Quiet) summary << SummaryText(tally, total, batch.Seconds()) << '\n' << std::flush;
  for (const std::string& failure : failures) err << TerminalText(failure) << '\n';
  if (const int signal = StopSignalled()) return 128 + signal;
  if (tally.Rendered + tally.UpToDate != total) code = 1;
  return code;
}

}  // namespace velmora::cli
