#pragma once

// The page stack of a management dialog, apart from how its pages are shown:
// the root page at the bottom, pushed pages above it, only the top one on
// screen. Each pushed page carries the completer of its result, whose type
// the pusher chooses; pop completes it. The stack never goes below the root,
// so no page can close the dialog through it.
//
//   ManagementPageStack<PageBuilder> stack(rootBuilder);
//   Completion<std::optional<bool>> saved = stack.push<bool>(editorBuilder);
//   if (auto popped = stack.pop(true)) { showTop(); popped->settle(); }

#include <any>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/base/completion.h"
#include "core/base/error.h"

namespace lumenar {

// A page taken off the stack with the result it was popped with. Settling
// hands the result to its pusher's completion, once; the view settles it
// after it has shown the page below.
class PoppedPage {
 public:
  void settle() {
    if (auto settle = std::exchange(settle_, nullptr)) settle(std::move(result_));
  }

 private:
  template <class Page>
  friend class ManagementPageStack;

  PoppedPage(std::function<void(std::any)> settle, std::any result)
      : settle_(std::move(settle)), result_(std::move(result)) {}

  std::function<void(std::any)> settle_;
  std::any result_;
};

template <class Page>
class ManagementPageStack {
 public:
  explicit ManagementPageStack(Page root) { entries_.push_back(Entry{std::move(root), typeid(void), nullptr}); }

  // The number of pages, root included: never below 1.
  std::size_t depth() const { return entries_.size(); }
  const Page& top() const { return entries_.back().page; }

  // Puts page on top; the completion settles when it is popped (with nothing
  // when popped without a result), and never when the dialog closes first.
  template <class R>
  Completion<std::optional<R>> push(Page page) {
    Completer<std::optional<R>> completer;
    auto settle = [completer](std::any result) {
      if (!result.has_value()) {
        completer.complete(std::nullopt);
      } else {
        completer.complete(std::any_cast<R>(std::move(result)));
      }
    };
    entries_.push_back(Entry{std::move(page), typeid(R), std::move(settle)});
    return completer.completion();
  }

  // Takes the top page off, with result (none for nothing); nothing, and no
  // change, when only the root is left. A result of another type than the
  // page's pusher awaits is a programming error, found before anything
  // changes.
  std::optional<PoppedPage> pop(std::any result = {}) {
    if (entries_.size() <= 1) return std::nullopt;
    const Entry& top = entries_.back();
    if (result.has_value() && std::type_index(result.type()) != top.resultType) {
      throw LogicError(std::string("a page awaiting a result of type ") + top.resultType.name() +
                       " was popped with one of type " + result.type().name());
    }
    PoppedPage popped(std::move(entries_.back().settle), std::move(result));
    entries_.pop_back();
    return popped;
  }

 private:
  struct Entry {
    Page page;
    std::type_index resultType;
    std::function<void(std::any)> settle;
  };

  std::vector<Entry> entries_;
};

}  // namespace lumenar
