#pragma once
// Keyboard keys by what is printed on them (layout-aware), named as content and scripts write them
// ("Return", "BackQuote", "A", "Alpha1", "F11").
#include <optional>
#include <string_view>

namespace engine {

#define ENGINE_KEY_CODES(X)                                                                                    \
  X(None) X(Backspace) X(Tab) X(Return) X(Escape) X(Space) X(Delete) X(BackQuote) X(Minus) X(Equals)           \
  X(LeftBracket) X(RightBracket) X(Backslash) X(Semicolon) X(Quote) X(Comma) X(Period) X(Slash)                \
  X(Alpha0) X(Alpha1) X(Alpha2) X(Alpha3) X(Alpha4) X(Alpha5) X(Alpha6) X(Alpha7) X(Alpha8) X(Alpha9)          \
  X(A) X(B) X(C) X(D) X(E) X(F) X(G) X(H) X(I) X(J) X(K) X(L) X(M) X(N) X(O) X(P) X(Q) X(R) X(S) X(T) X(U)     \
  X(V) X(W) X(X) X(Y) X(Z)                                                                                     \
  X(F1) X(F2) X(F3) X(F4) X(F5) X(F6) X(F7) X(F8) X(F9) X(F10) X(F11) X(F12)                                   \
  X(UpArrow) X(DownArrow) X(RightArrow) X(LeftArrow) X(Insert) X(Home) X(End) X(PageUp) X(PageDown)            \
  X(LeftShift) X(RightShift) X(LeftControl) X(RightControl) X(LeftAlt) X(RightAlt) X(KeypadEnter)

enum class KeyCode : int {
#define ENGINE_KEY_ENUM(name) name,
  ENGINE_KEY_CODES(ENGINE_KEY_ENUM)
#undef ENGINE_KEY_ENUM
  Count
};

inline constexpr int KEY_CODE_COUNT = static_cast<int>(KeyCode::Count);

const char* KeyCodeName(KeyCode key);
// Exact names above, any letter case; also "Enter" for Return and a single digit for AlphaN.
std::optional<KeyCode> ParseKeyCode(std::string_view name);
// The key a US keyboard presses to type `c` (shifted characters give their unshifted key: ':' is Semicolon);
// nothing for characters without a key of their own.
std::optional<KeyCode> KeyForCharacter(char c);

}  // namespace engine
