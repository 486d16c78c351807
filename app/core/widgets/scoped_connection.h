#pragma once

// A sigc++ connection that disconnects when it goes: keep signal handlers,
// timers and idle callbacks that capture `this` in one of these members,
// declared after everything the handler uses, so that it goes first.
//
//   ScopedConnection clicked_;
//   clicked_ = button_.signal_clicked().connect([this] { onClicked(); });

#include <sigc++/connection.h>

#include <utility>

namespace lumenar {

class ScopedConnection {
 public:
  ScopedConnection() = default;
  ScopedConnection(sigc::connection connection) : connection_(std::move(connection)) {}  // NOLINT: implicit by design
  ScopedConnection(ScopedConnection&& other) noexcept : connection_(std::exchange(other.connection_, {})) {}
  ScopedConnection& operator=(ScopedConnection&& other) noexcept {
    if (this != &other) {
      disconnect();
      connection_ = std::exchange(other.connection_, {});
    }
    return *this;
  }
  ScopedConnection& operator=(sigc::connection connection) {
    disconnect();
    connection_ = std::move(connection);
    return *this;
  }
  ScopedConnection(const ScopedConnection&) = delete;
  ScopedConnection& operator=(const ScopedConnection&) = delete;
  ~ScopedConnection() { disconnect(); }

  void disconnect() { connection_.disconnect(); }
  bool connected() const { return connection_.connected(); }

 private:
  sigc::connection connection_;
};

}  // namespace lumenar
