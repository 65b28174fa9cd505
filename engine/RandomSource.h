// The random source of the phrase picks: a 64-bit linear congruential
// generator, s <- s * 0x0000015A00004E35 + 1 (mod 2^64).
#pragma once

#include <chrono>
#include <cstdint>

namespace rugo {

// The seed taken from the clock: whole seconds since 1970-01-01 UTC, cut to
// 32 bits.
inline std::uint32_t ClockSeed() {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
      std::chrono::system_clock::now().time_since_epoch());
  return static_cast<std::uint32_t>(seconds.count());
}

class RandomSource {
 public:
  // The seed fills the low 32 bits of the state; the high 32 bits become 0.
  void SeedRandom(std::uint32_t seed) { state_ = seed; }

  // Advances the state and yields its upper 32 bits with the top bit
  // cleared: 0 ... 2147483647.
  std::int32_t Draw() {
    state_ = state_ * kMultiplier + 1;
    return static_cast<std::int32_t>((state_ >> 32) & 0x7FFFFFFF);
  }

  // 0 without a draw when n is 0; otherwise one draw's remainder by n under
  // truncating division, 0 ... |n|-1 (negative n included).
  std::int32_t RandomIndex(std::int32_t n) { return n == 0 ? 0 : Draw() % n; }

  // Advances the state as `draws` calls of Draw() would, in O(log draws).
  void Skip(std::uint64_t draws) {
    std::uint64_t multiplier = 1;
    std::uint64_t increment = 0;
    std::uint64_t stepMultiplier = kMultiplier;
    std::uint64_t stepIncrement = 1;
    for (; draws != 0; draws >>= 1) {
      if ((draws & 1) != 0) {
        multiplier *= stepMultiplier;
        increment = increment * stepMultiplier + stepIncrement;
      }
      stepIncrement *= stepMultiplier + 1;
      stepMultiplier *= stepMultiplier;
    }
    state_ = state_ * multiplier + increment;
  }

  friend bool operator==(const RandomSource&, const RandomSource&) = default;

 private:
  static constexpr std::uint64_t kMultiplier = 0x0000015A00004E35ull;
  std::uint64_t state_ = 0;
};

}  // namespace rugo
