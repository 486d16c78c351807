#pragma once

// Fresh ids for user profiles: 16 bytes from the system's secure random source,
// written as 32 lower-case hexadecimal digits. Tests hand in a fixed source.

#include <cstdint>
#include <span>
#include <string>

namespace lumenar {

class RandomBytesSource {
 public:
  virtual ~RandomBytesSource() = default;
  // Fills every byte; throws std::system_error when the source fails.
  virtual void fill(std::span<std::uint8_t> out) = 0;
};

// getrandom(2), blocking until the kernel's pool is ready.
class SystemRandomSource final : public RandomBytesSource {
 public:
  void fill(std::span<std::uint8_t> out) override;
};

RandomBytesSource& systemRandomSource();

std::string generateProfileId(RandomBytesSource& source = systemRandomSource());

}  // namespace lumenar
