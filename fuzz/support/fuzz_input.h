#pragma once

// What every harness shares: the input as the bytes of a file, and the rule
// that decides what counts as a finding.
//
// A reader meets hostile input with the clear error it already uses for bad
// input: one of Lumenar's own errors. Anything else is a finding and is left
// to escape, so that libFuzzer stops and keeps the input: another exception
// (std::out_of_range, std::bad_variant_access, std::bad_alloc, ...), a
// LogicError (a broken rule of our own code, never the input's fault), and of
// course a crash, a hang, a leak or undefined behaviour.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/error.h"
#include "core/ormax/ormax_reader.h"

namespace lumenar {

inline std::string_view fuzzBytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Runs one read; the readers' own errors are an ordinary outcome.
template <class Read>
void readExpectingOnlyOwnErrors(Read&& read) {
  try {
    read();
  } catch (const LogicError&) {
    throw;
  } catch (const Error&) {
  }
}

// The bytes as OrmaxReader::fromFile reads a file: strict UTF-8, then the
// container.
OrmaxReader parseFuzzDocument(std::string_view bytes);

// The input as the UTF-16 text a text field hands over; none for bytes that
// are no UTF-8, which no text field produces.
std::optional<std::u16string> fuzzTypedText(std::string_view bytes);

// For readers that only read from disk: the bytes written to a file of this
// process's private scratch folder, by that name; and the folder emptied
// again, whatever the reader renamed or left there.
std::filesystem::path writeFuzzScratchFile(const std::string& name, std::string_view bytes);
void clearFuzzScratch();

}  // namespace lumenar
