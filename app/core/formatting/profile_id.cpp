/*
 * Turns random bytes into profile ids. generateProfileId draws from the source it is given, by
 * default the shared one built on first use.
 */
#include "core/formatting/profile_id.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <system_error>

namespace lumenar {

void SystemRandomSource::fill(std::span<std::uint8_t> out) {
  std::size_t done = 0;
  while (done < out.size()) {
    // May deliver fewer bytes than asked, or be interrupted by a signal; the loop continues behind
    // the bytes already filled.
    const ssize_t n = getrandom(out.data() + done, out.size() - done, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "getrandom");
    }
    done += static_cast<std::size_t>(n);
  }
}

RandomBytesSource& systemRandomSource() {
  static SystemRandomSource source;
  return source;
}

std::string generateProfileId(RandomBytesSource& source) {
  std::array<std::uint8_t, 16> bytes{};
  source.fill(bytes);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(32);
  for (std::uint8_t b : bytes) {
    // High half first: 0xA7 becomes "a7", so each byte gives exactly two digits.
    out += kHex[b >> 4];
    out += kHex[b & 0x0F];
  }
  return out;
}

}  // namespace lumenar
