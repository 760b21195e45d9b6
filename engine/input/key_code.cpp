#include "engine/input/key_code.h"

#include <array>
#include <cctype>

#include "engine/core/text.h"

namespace engine {
namespace {

constexpr std::array<const char*, KEY_CODE_COUNT> NAMES = {
#define DUEL_KEY_NAME(name) #name,
    DUEL_KEY_CODES(DUEL_KEY_NAME)
#undef DUEL_KEY_NAME
};

}  // namespace

const char* KeyCodeName(KeyCode key) {
  int i = static_cast<int>(key);
  return i >= 0 && i < KEY_CODE_COUNT ? NAMES[static_cast<size_t>(i)] : "Unknown";
}

std::optional<KeyCode> ParseKeyCode(std::string_view name) {
  for (int i = 0; i < KEY_CODE_COUNT; ++i)
    if (EqualsIgnoreCase(name, NAMES[static_cast<size_t>(i)])) return static_cast<KeyCode>(i);
  if (EqualsIgnoreCase(name, "Enter")) return KeyCode::Return;
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
  return std::nullopt;
}

}  // namespace engine
