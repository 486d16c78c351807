#pragma once

// Editions and book lists for the search tests: the 66 default books, and an
// edition with exactly the default verse counts (31,102 verses) whose texts
// are short and predictable.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/base/error.h"
#include "core/bible_catalog/bible_book.h"
#include "core/bible_catalog/ormax_bible.h"
#include "core/search/background_worker.h"
#include "core/search/engine/index.h"
#include "core/state/task.h"
#include "core/base/manual_event_loop.h"

namespace lumenar::test {

// The effective book list of an edition with no tables of its own: the
// default table, each abbreviation owned by its default book.
const std::vector<BibleBook>& defaultEffectiveBooks();

// An edition of every verse of the default table; the text of a verse is
// "<book> <chapter> <verse>" in words of digits. Loaded once per test run.
const OrmaxBible& defaultCountsBible();

// An edition from an ormax text: front matter lines and a version-1.0 body.
OrmaxBible bibleFromText(const std::string& frontMatter, const std::string& body);

// A small version-1.0 edition with the given key, version text and body.
OrmaxBible smallBible(const std::string& key, const std::string& version, const std::string& body);

// Index inputs of the given texts, refs "1:1:1", "1:1:2", ...
std::vector<VerseInput> inputsOf(const std::vector<std::u16string>& texts);

// The index of those inputs, key "LSG", version "2".
EditionIndex indexOf(const std::vector<std::u16string>& texts);

// The verse ids posted for a word, empty when it is not in the index.
std::vector<std::uint32_t> postingsOf(const EditionIndex& index, std::u16string_view word);

// The index's words and tokens as a cache file stores them: an index made
// from it has no verse texts, as one read from a file.
StoredIndex storedIndexOf(const EditionIndex& index);

// A worker that runs jobs only when the test says so, on the test's thread,
// and hands their completions to the manual loop.
class OnDemandWorker final : public BackgroundWorker {
 public:
  explicit OnDemandWorker(ManualEventLoop& loop) : loop_(loop) {}

  void submit(std::function<void()> work, std::function<void()> done) override {
    jobs_.push_back({std::move(work), std::move(done)});
    ++submitted_;
  }

  // Jobs handed over and not yet run.
  std::size_t queued() const { return jobs_.size(); }
  // Jobs handed over since the start.
  std::size_t submitted() const { return submitted_; }

  // Runs the oldest job and posts its completion; false when none is queued.
  bool runNext() {
    if (jobs_.empty()) return false;
    auto job = std::move(jobs_.front());
    jobs_.pop_front();
    job.work();
    loop_.post(std::move(job.done));
    return true;
  }

  // Runs jobs and the loop until neither has anything left.
  void settle() {
    loop_.drain();
    while (runNext()) loop_.drain();
  }

  // Drops the queued jobs with their completions, as a worker destroyed with
  // jobs queued does.
  void dropQueued() { jobs_.clear(); }

 private:
  struct Job {
    std::function<void()> work;
    std::function<void()> done;
  };
  ManualEventLoop& loop_;
  std::deque<Job> jobs_;
  std::size_t submitted_ = 0;
};

// The outcome of a task, caught when it settles.
template <class T>
class Outcome {
 public:
  explicit Outcome(Task<T> task) {
    std::move(task).onSettled([state = state_](TaskResult<T> result) {
      state->settled = true;
      if (result.hasError()) {
        state->error = result.error();
      } else if constexpr (!std::is_void_v<T>) {
        state->value.emplace(result.get());
      }
    });
  }
  bool settled() const { return state_->settled; }
  bool failed() const { return static_cast<bool>(state_->error); }
  // A copy of the value; throws the error when there is one.
  T value() const {
    if (state_->error) std::rethrow_exception(state_->error);
    if constexpr (!std::is_void_v<T>) return *state_->value;
  }
  // The message of the error, "" when there is none.
  std::string error() const {
    if (!failed()) return "";
    try {
      std::rethrow_exception(state_->error);
    } catch (const std::exception& e) {
      return e.what();
    } catch (...) {
      return "(unknown error)";
    }
  }
  // What a screen would show of the error.
  std::string shownError() const { return describeError(state_->error); }

 private:
  struct NoValue {};
  struct State {
    bool settled = false;
    std::exception_ptr error;
    std::optional<std::conditional_t<std::is_void_v<T>, NoValue, T>> value;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace lumenar::test
