#include "diff/source.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "driver/outputs.h"
#include "driver/run.h"
#include "io/card.h"
#include "io/report.h"
#include "io/run_stop.h"
#include "json/json_output.h"
#include "platform/platform.h"
#include "verdict/stage.h"

namespace {

std::string trimmed(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return std::string(s);
}

// Counts the problems of each number in deck order.
class Occurrences {
 public:
  int next(const std::string& id) { return seen_[id]++; }

 private:
  std::unordered_map<std::string, int> seen_;
};

// Each finished problem as its JSON object. The run hands the problems over
// one at a time on its own thread; their JSON objects, the longer work, are
// written by `writers` threads from copies of the problems' states.
class Collector : public ProblemOutput {
 public:
  Collector(const ProblemSink& sink, int writers) : sink_(sink) {
    for (int k = 0; k < writers; ++k) threads_.emplace_back([this] { write(); });
  }
  ~Collector() override { finish(); }

  void problem(const FinishedProblem& fp) override {
    auto job = std::make_unique<Job>();
    job->state = *fp.state;
    job->finished = fp;
    job->finished.state = &job->state;
    job->finished.report_text = {};
    job->problem.position = fp.position;
    job->problem.line = fp.first_line;
    const Word& number = fp.state->read.values.head.PROBNO;
    job->problem.id = trimmed(std::string_view(number.c, 4));
    job->problem.occurrence = occurrences_.next(job->problem.id);
    std::unique_lock<std::mutex> lock(mutex_);
    room_.wait(lock, [&] { return jobs_.size() < kHeld; });
    jobs_.push_back(std::move(job));
    ready_.notify_one();
  }

  // Waits for every JSON object to be written and handed on.
  void finish() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    ready_.notify_all();
    for (std::thread& t : threads_) t.join();
    threads_.clear();
  }
  // The first exception a writer met (a sink's), rethrown on the run's thread.
  void rethrow() {
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  struct Job {
    Problem state;
    FinishedProblem finished;
    RunProblem problem;
  };
  static constexpr size_t kHeld = 64;  // problems waiting for a writer at most

  void write() {
    for (;;) {
      std::unique_ptr<Job> job;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait(lock, [&] { return done_ || !jobs_.empty(); });
        if (jobs_.empty()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
        room_.notify_one();
      }
      try {
        write_problem_json(job->problem.text, job->finished);
        sink_(std::move(job->problem));
      } catch (...) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!failure_) failure_ = std::current_exception();
      }
    }
  }

  const ProblemSink& sink_;
  Occurrences occurrences_;
  std::mutex mutex_;
  std::condition_variable ready_, room_;
  std::deque<std::unique_ptr<Job>> jobs_;
  bool done_ = false;
  std::exception_ptr failure_;
  std::vector<std::thread> threads_;
};

bool run_deck_file(std::FILE* file, const std::string& path, int workers, const ProblemSink& sink,
                   std::string& error) {
  std::FILE* discard = std::fopen(platform::null_device(), "wb");
  if (discard == nullptr) {
    error = std::string("cannot open ") + platform::null_device() + ": " + std::strerror(errno);
    return false;
  }
  bool ok = true;
  try {
    std::tm t{};
    t.tm_year = 100, t.tm_mday = 1;  // no banner is kept: any date serves
    const RunStamp stamp = run_stamp(t);
    DeckReader cards(file, path);
    Report report(discard, platform::null_device());
    Collector collector(sink, workers);
    // The documents carry the outcome with the failed checks counted, as a run's do.
    JudgedOutputs judged({&collector});
    int finished = 0;
    run_deck(cards, report, stamp, {&judged}, finished, workers);
    report.close();
    collector.finish();
    collector.rethrow();
  } catch (const RunStop& stop) {
    error = stop.what();
    ok = false;
  }
  std::fclose(discard);
  return ok;
}

// ---- a JSON document --------------------------------------------------------

// Reads a document from its file a block at a time (a document may be
// hundreds of megabytes; only one problem's text is held at once). Only the
// brackets and strings are checked here: a problem's own text is parsed
// whole when it is compared.
class Scanner {
 public:
  explicit Scanner(std::FILE* file) : file_(file), buf_(1 << 20) {}

  int peek() {
    if (at_ == end_ && !fill()) return EOF;
    return static_cast<unsigned char>(buf_[at_]);
  }
  int get() {
    const int c = peek();
    if (c != EOF) ++at_;
    return c;
  }
  // From here on the bytes read are appended to `into` too (nullptr: no more).
  void capture(std::string* into) {
    keep();
    capture_ = into;
  }
  bool failed() const { return std::ferror(file_) != 0; }

  void blanks() {
    for (int c = peek(); c == ' ' || c == '\n' || c == '\r' || c == '\t'; c = peek()) get();
  }
  bool at(char c) {
    blanks();
    if (peek() != static_cast<unsigned char>(c)) return false;
    get();
    return true;
  }
  bool string(std::string* out = nullptr) {
    if (peek() != '"') return false;
    get();
    for (int c = get(); c != '"'; c = get()) {
      if (c == EOF) return false;
      if (c == '\\') c = get();
      if (out != nullptr) *out += static_cast<char>(c);
    }
    return true;
  }
  // Passes over one value of any kind.
  bool value() {
    blanks();
    int c = peek();
    if (c == EOF) return false;
    if (c == '"') return string();
    if (c != '{' && c != '[') {
      for (; c != EOF && std::strchr(",]} \n\r\t", c) == nullptr; c = peek()) get();
      return true;
    }
    int depth = 0;
    while ((c = peek()) != EOF) {
      if (c == '"') {
        if (!string()) return false;
        continue;
      }
      if (c == '{' || c == '[') ++depth;
      if (c == '}' || c == ']') --depth;
      get();
      if (depth == 0) return true;
    }
    return false;
  }

 private:
  // The bytes read since the last call go to the capture.
  void keep() {
    if (capture_ != nullptr) capture_->append(buf_.data() + kept_, at_ - kept_);
    kept_ = at_;
  }
  bool fill() {
    keep();
    at_ = kept_ = 0;
    end_ = std::fread(buf_.data(), 1, buf_.size(), file_);
    return end_ > 0;
  }

  std::FILE* file_;
  std::vector<char> buf_;
  size_t at_ = 0, end_ = 0;
  size_t kept_ = 0;  // the bytes before it are in the capture
  std::string* capture_ = nullptr;  // where the bytes read go too
};

bool read_document(Scanner& sc, const std::string& path, const ProblemSink& sink, std::string& error) {
  Occurrences occurrences;
  const std::string bad = path + ": not a JSON document written by --json";
  bool problems = false, stopped = false;
  if (!sc.at('{')) return error = bad, false;
  if (!sc.at('}')) {
    do {
      sc.blanks();
      std::string key;
      if (!sc.string(&key) || !sc.at(':')) return error = bad, false;
      if (key == "problems") {
        problems = true;
        if (!sc.at('[')) return error = bad, false;
        if (!sc.at(']')) {
          do {
            sc.blanks();
            RunProblem p;
            sc.capture(&p.text);
            const bool whole = sc.value();
            sc.capture(nullptr);
            if (!whole) return error = bad, false;
            if (!problem_heading(p.text, p)) return error = bad + " (a problem without its number)", false;
            p.occurrence = occurrences.next(p.id);
            sink(std::move(p));
          } while (sc.at(','));
          if (!sc.at(']')) return error = bad, false;
        }
      } else {
        sc.blanks();
        std::string value;
        if (key == "stopped") sc.capture(&value);
        const bool whole = sc.value();
        sc.capture(nullptr);
        if (!whole) return error = bad, false;
        if (key == "stopped") stopped = value == "true";
      }
    } while (sc.at(','));
    if (!sc.at('}')) return error = bad, false;
  }
  if (sc.failed()) return error = "cannot read \"" + path + "\"", false;
  if (!problems) return error = bad + " (no problems)", false;
  if (stopped) return error = path + ": the run it holds was stopped before the deck's end", false;
  return true;
}

// An integer member "name":N at `k`; moves past it.
bool member_int(std::string_view s, size_t& k, std::string_view name, long& out) {
  if (s.compare(k, name.size(), name) != 0) return false;
  k += name.size();
  auto [end, ec] = std::from_chars(s.data() + k, s.data() + s.size(), out);
  if (ec != std::errc()) return false;
  k = static_cast<size_t>(end - s.data());
  return true;
}

}  // namespace

bool problem_heading(const std::string& text, RunProblem& p) {
  // The writer's own order: {"position":N,"id":"...","title":"...","line":N
  std::string_view s = text;
  size_t k = 0;
  long position = 0;
  if (member_int(s, k, "{\"position\":", position) && s.compare(k, 7, ",\"id\":\"") == 0) {
    const size_t start = k + 7;
    const size_t end = s.find('"', start);
    const size_t title = s.find(",\"line\":", start);
    if (end != std::string_view::npos && s.substr(start, end - start).find('\\') == std::string_view::npos &&
        title != std::string_view::npos) {
      size_t at = title;
      long line = 0;
      if (member_int(s, at, ",\"line\":", line)) {
        p.position = static_cast<int>(position);
        p.id.assign(s.substr(start, end - start));
        p.line = line;
        return true;
      }
    }
  }
  try {
    const nlohmann::json j = nlohmann::json::parse(text);
    p.position = j.at("position").get<int>();
    p.id = j.at("id").get<std::string>();
    p.line = j.at("line").get<long>();
    return true;
  } catch (const nlohmann::json::exception&) {
    return false;
  }
}

bool read_run(const std::string& path, int workers, const ProblemSink& sink, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = "cannot open \"" + path + "\": " + std::strerror(errno);
    return false;
  }
  // A JSON document starts with "{" (after blanks); a deck with a card.
  int c = std::fgetc(file);
  const bool mark = c == 0xEF;
  if (mark) {  // a byte order mark
    std::fgetc(file), std::fgetc(file);
    c = std::fgetc(file);
  }
  while (c == ' ' || c == '\n' || c == '\r' || c == '\t') c = std::fgetc(file);
  if (c != '{') {
    std::rewind(file);
    const bool ok = run_deck_file(file, path, workers, sink, error);
    std::fclose(file);
    return ok;
  }
  std::rewind(file);
  Scanner scanner(file);
  if (mark) scanner.get(), scanner.get(), scanner.get();
  const bool ok = read_document(scanner, path, sink, error);
  std::fclose(file);
  return ok;
}
