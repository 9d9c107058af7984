#pragma once

#include <array>
#include <cstdint>

namespace brivantor {

// The eight bytes that scramble the branding file; brandtool writes with the same ones.
inline constexpr std::array<std::uint8_t, 8> kBrandingKey{0x5A, 0xC3, 0x17, 0x8E,
                                                          0x21, 0xF4, 0x6B, 0x9D};

} // namespace brivantor
