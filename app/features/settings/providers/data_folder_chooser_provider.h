#pragma once

// Where the data-folder section gets the folder a person picks. Without an
// override the section opens the desktop's own folder chooser; tests put a
// chooser of theirs here, so that no native window is needed.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/state/container.h"

namespace lumenar {

class DataFolderChooser {
 public:
  virtual ~DataFolderChooser() = default;
  // Calls done once, on the loop, with the chosen folder or none when
  // cancelled.
  virtual void choose(const std::string& title, std::function<void(std::optional<std::string>)> done) = 0;
};

// Always gives the same folder, at once: the GUI tests' stand-in for the
// native chooser.
class FixedDataFolderChooser : public DataFolderChooser {
 public:
  explicit FixedDataFolderChooser(std::optional<std::string> folder) : folder_(std::move(folder)) {}
  void choose(const std::string&, std::function<void(std::optional<std::string>)> done) override { done(folder_); }

 private:
  std::optional<std::string> folder_;
};

inline constexpr auto dataFolderChooserProvider = makeProvider<std::shared_ptr<DataFolderChooser>>(
    "dataFolderChooserProvider", [](Ref&) { return std::shared_ptr<DataFolderChooser>(); });

}  // namespace lumenar
