/*
 * Maps key codes to names and back, and typed characters to the keys that produce them. The name
 * table expands from the same list as the enum, so a code's number is also its index there. The
 * digit and letter arithmetic relies on Alpha0 to Alpha9 and A to Z staying consecutive in that
 * list.
 */
#include "engine/input/key_code.h"

#include <array>
#include <cctype>

#include "engine/core/text.h"

namespace engine {
namespace {

constexpr std::array<const char*, KEY_CODE_COUNT> KEY_CODE_NAMES = {
#define ENGINE_KEY_NAME(name) #name,
    ENGINE_KEY_CODES(ENGINE_KEY_NAME)
#undef ENGINE_KEY_NAME
};

}  // namespace

const char* KeyCodeName(KeyCode key) {
  int i = static_cast<int>(key);
  // Count itself is out of range and gives "Unknown".
  return i >= 0 && i < KEY_CODE_COUNT ? KEY_CODE_NAMES[static_cast<size_t>(i)] : "Unknown";
}

std::optional<KeyCode> ParseKeyCode(std::string_view name) {
  for (int i = 0; i < KEY_CODE_COUNT; ++i)
    if (EqualsIgnoreCase(name, KEY_CODE_NAMES[static_cast<size_t>(i)])) return static_cast<KeyCode>(i);
  if (EqualsIgnoreCase(name, "Enter")) return KeyCode::Return;
  // "7" becomes Alpha0 + 7, which is Alpha7; "12" is too long and gives nothing.
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
  return std::nullopt;
}

std::optional<KeyCode> KeyForCharacter(char c) {
  // Both cases share a key: 'c' and 'C' are each 2 past their first letter, giving KeyCode::C.
  if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a'));
  if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'));
  if (c >= '0' && c <= '9') return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
  // Each string lists the characters that share one key, so ':' finds Semicolon through ";:".
  static constexpr struct {
    const char* characters;
    KeyCode key;
  } OTHERS[] = {{" ", KeyCode::Space},       {"`~", KeyCode::BackQuote},    {"-_", KeyCode::Minus},
                {"=+", KeyCode::Equals},     {"[{", KeyCode::LeftBracket},  {"]}", KeyCode::RightBracket},
                {"\\|", KeyCode::Backslash}, {";:", KeyCode::Semicolon},    {"'\"", KeyCode::Quote},
                {",<", KeyCode::Comma},      {".>", KeyCode::Period},       {"/?", KeyCode::Slash},
                {"\t", KeyCode::Tab},        {"!", KeyCode::Alpha1},        {"@", KeyCode::Alpha2},
                {"#", KeyCode::Alpha3},      {"$", KeyCode::Alpha4},        {"%", KeyCode::Alpha5},
                {"^", KeyCode::Alpha6},      {"&", KeyCode::Alpha7},        {"*", KeyCode::Alpha8},
                {"(", KeyCode::Alpha9},      {")", KeyCode::Alpha0}};
  for (const auto& o : OTHERS)
    for (const char* p = o.characters; *p; ++p)
      if (*p == c) return o.key;
  return std::nullopt;
}

}  // namespace engine
