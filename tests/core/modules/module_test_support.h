#pragma once

// Shared by the module and update-check tests: documents of each module kind,
// gzip, tasks that complete through worker threads, and an HTTPS client that
// answers from a table.

#include <zlib.h>

#include <chrono>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/base/manual_event_loop.h"
#include "core/bible_catalog/bible_catalog_provider.h"
#include "core/modules/https/https_client.h"
#include "core/modules/module_download_verify.h"
#include "core/modules/module_id.h"
#include "core/state/loop_task.h"
#include "core/state/task.h"

namespace lumenar::test {

inline std::string bibleDocument(const std::string& key, const std::string& language = "en",
                                 const std::string& version = "1", const std::string& name = "") {
  std::string text = "---\normax:\n  type: bible\n  version: 1.0\nbible:\n  abbr: " + key + "\n";
  if (!language.empty()) text += "  language: " + language + "\n";
  if (!version.empty()) text += "  version: \"" + version + "\"\n";
  if (!name.empty()) text += "  name: " + name + "\n";
  return text + "---\n1:1:1 In the beginning.\n";
}

inline std::string booksDocument(const std::string& version = "1", const std::string& name = "") {
  std::string text = "---\normax:\n  type: bible-books\n  version: 1.0\nbible-books:\n";
  text += "  version: \"" + version + "\"\n";
  if (!name.empty()) text += "  name: " + name + "\n";
  return text + "---\n";
}

inline std::string notesDocument(const std::string& key, const std::string& version = "1") {
  return "---\normax:\n  type: bible-notes\n  version: 1.0\nbible-notes:\n  bible.abbr: " + key +
         "\n  version: \"" + version + "\"\n---\n";
}

// The text as one gzip member.
inline std::string gzipBytes(const std::string& text) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2");
  }
  std::string out(deflateBound(&stream, static_cast<uLong>(text.size())) + 64, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (status != Z_STREAM_END) throw std::runtime_error("deflate");
  return out;
}

// Runs the loop, waiting for work posted from other threads, until done()
// holds after a turn; what is being waited for is named in the error thrown
// once the timeout has passed.
template <class Done>
void runOffLoopUntil(ManualEventLoop& loop, Done done, const char* waitedFor,
                     std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    loop.drain();
    if (done()) return;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !loop.waitForPost(left)) throw std::logic_error(waitedFor);
  }
}

// Runs the loop, waiting for work posted from other threads, until the task
// has settled.
template <class T>
TaskResult<T> settleOffLoop(ManualEventLoop& loop, Task<T> task,
                            std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
  std::optional<TaskResult<T>> outcome;
  std::move(task).onSettled([&outcome](TaskResult<T> result) { outcome.emplace(std::move(result)); });
  runOffLoopUntil(loop, [&outcome] { return outcome.has_value(); }, "the task did not settle", timeout);
  return std::move(*outcome);
}

// Reads the cell and runs the loop until it has loaded, or loaded again: its
// value or its error, however long the work off the loop takes.
template <class Provider>
auto loadOffLoop(ManualEventLoop& loop, Container& container, const Provider& provider) {
  container.read(provider);
  runOffLoopUntil(loop, [&] { return !container.read(provider).isLoading(); }, "the cell did not load");
  return container.read(provider);
}

// Drains the loop and the worker threads until nothing more arrives for a
// short while.
inline void drainOffLoop(ManualEventLoop& loop) {
  do {
    loop.drain();
  } while (loop.waitForPost(std::chrono::milliseconds(300)));
}

// The description of the error a task ended with; empty when it succeeded.
inline std::string failureTextOf(ManualEventLoop& loop, Task<void> task) {
  auto result = settleOffLoop(loop, std::move(task));
  return result.hasError() ? describeError(result.error()) : std::string();
}

// The edition keys of the Bible catalog once it has (re)loaded.
inline std::vector<std::string> loadedEditionIds(Container& container, ManualEventLoop& loop) {
  const auto catalog = loadOffLoop(loop, container, bibleCatalogProvider);
  return catalog.hasValue() ? catalog.value().editionIds() : std::vector<std::string>{};
}

// A catalog entry for a packed module file.
inline nlohmann::json catalogEntryJson(const std::string& id, const std::string& installName, const std::string& file,
                                       const std::string& packed, const std::string& version,
                                       std::vector<std::string> required = {}) {
  return nlohmann::json{{"id", id},
                        {"type", std::string(moduleKindType(parseModuleId(id)->kind))},
                        {"file", file},
                        {"sha256", sha256Hex(packed)},
                        {"requires", required},
                        {"name", id},
                        {"version", version},
                        {"minAppVersion", "1.0.0"},
                        {"installName", installName},
                        {"bytes", packed.size()}};
}

// Answers each request from a table keyed by the URL without its query, on
// a later turn of the loop; an unknown URL answers 404. A body file gets the
// body as a real client would write it, within the request's cap.
class FakeHttpsClient final : public HttpsClient {
 public:
  explicit FakeHttpsClient(EventLoop& loop) : loop_(loop) {}

  void respond(const std::string& url, long status, std::string body, std::string contentType = "") {
    HttpResponse response;
    response.status = status;
    response.body = std::move(body);
    response.contentType = std::move(contentType);
    responses_[url] = std::move(response);
  }
  void fail(const std::string& url, std::exception_ptr error) { failures_[url] = std::move(error); }

  Task<HttpResponse> get(HttpRequest request) override {
    requests.push_back(request);
    const std::string key = request.url.substr(0, request.url.find('?'));
    auto answer = [this, key, request]() -> HttpResponse {
      if (auto failure = failures_.find(key); failure != failures_.end()) std::rethrow_exception(failure->second);
      HttpResponse response;
      response.status = 404;
      if (auto found = responses_.find(key); found != responses_.end()) response = found->second;
      if (request.maxBodyBytes && static_cast<std::int64_t>(response.body.size()) > *request.maxBodyBytes) {
        throw HttpException(HttpException::Kind::tooLarge, "The response is larger than the cap");
      }
      response.bodyBytes = static_cast<std::int64_t>(response.body.size());
      if (request.bodyFile) {
        std::ofstream(*request.bodyFile, std::ios::binary | std::ios::trunc) << response.body;
        response.body.clear();
      }
      return response;
    };
    return runOnLoop(loop_, std::move(answer));
  }

  std::vector<HttpRequest> requests;

 private:
  EventLoop& loop_;
  std::map<std::string, HttpResponse> responses_;
  std::map<std::string, std::exception_ptr> failures_;
};

}  // namespace lumenar::test
