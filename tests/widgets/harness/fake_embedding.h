#pragma once

// The program's half of the embedding, played in-process for tests that run
// the real start-up: a view to fill, and the C messenger that carries the
// library's messages to a FakeMessenger (which the test answers, through a
// FakeWindow say) and the program's messages back to the library.

#include <gtkmm/overlay.h>

#include <string>

#include "platform/fake_messenger.h"
#include "platform/lumenar_embedding.h"

namespace lumenar::testing {

class FakeEmbedding {
 public:
  // dataDir: the bundle's data/ folder as the program would pass it.
  FakeEmbedding(FakeMessenger& messenger, Gtk::Overlay& view, std::string dataDir);
  FakeEmbedding(const FakeEmbedding&) = delete;
  FakeEmbedding& operator=(const FakeEmbedding&) = delete;

  const LumenarEmbedding& embedding() const { return embedding_; }
  int firstFramesReported() const { return firstFrames_; }

 private:
  FakeMessenger& messenger_;
  std::string dataDir_;
  LumenarMessenger abi_{};
  LumenarEmbedding embedding_{};
  int firstFrames_ = 0;
};

}  // namespace lumenar::testing
