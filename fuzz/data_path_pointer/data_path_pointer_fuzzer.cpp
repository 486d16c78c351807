// The data-folder pointer file "datapath.txt", read as the start-up reads it:
// its first line that is not blank, resolved to a folder in installed and in
// portable mode, and asked whether it lies inside the program folder. Both
// writers of the file must read back: the line itself written again reads as
// the same line, and the resolved folder stored as the data-folder settings
// store a chosen folder reads back as that folder. Nothing here creates a
// folder: the start-up's creation of the named folder is left out, so that
// hostile lines touch nothing outside the scratch folder.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "features/settings/repositories/data_path_pointer.h"
#include "fuzz_input.h"

namespace {

using namespace lumenar;

const std::string kProgramFolder = "/opt/lumenar";

std::optional<std::string> environment(const std::string& name) {
  if (name == "HOME") return std::string("/home/reader");
  return std::nullopt;
}

// A folder name with white space at either end or a line break cannot stand
// in a file of one trimmed line: such a stored form is not checked.
void checkStoredFolderReadsBack(const std::string& file, const std::string& folder, bool portable) {
  const std::string stored = formatDataPathForStorage(folder, portable, kProgramFolder);
  storedPortablePathIsAbsolute(stored);
  writeDataPathPointer(file, stored);
  const std::optional<std::string> line = readDataPathPointerLine(file);
  if (line != stored) return;
  const std::string again = resolveDataPathLine(*line, portable, kProgramFolder, environment);
  if (normalizeDataPath(again) != normalizeDataPath(folder)) {
    throw LogicError("The folder " + folder + " stored as " + stored + " reads back as " + again);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file = writeFuzzScratchFile("datapath.txt", fuzzBytes(data, size)).string();
  std::optional<std::string> line;
  readExpectingOnlyOwnErrors([&] { line = readDataPathPointerLine(file); });
  if (line) {
    isRelativeDataPathLine(*line);
    for (const bool portable : {false, true}) {
      std::optional<std::string> folder;
      readExpectingOnlyOwnErrors([&] { folder = resolveDataPathLine(*line, portable, kProgramFolder, environment); });
      if (!folder) continue;
      isPathInsideProgramFolder(*folder, kProgramFolder);
      checkStoredFolderReadsBack(file, *folder, portable);
    }
    writeDataPathPointer(file, *line);
    if (readDataPathPointerLine(file) != line) throw LogicError("The pointer line written back reads otherwise: " + *line);
  }
  clearFuzzScratch();
  return 0;
}
