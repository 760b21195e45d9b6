/*
 * Words of the form key:value become a record of optional level parameters, where an unset field
 * means the key was not given. Each word is split at its colons, its key is lowered and looked up,
 * and its value goes to the parser for that type. Parsers throw on the first bad value, so a
 * caller gets either a complete result or an exception, not a half-filled record. The level id is
 * the one required field and is checked after the last word.
 */
#include "game/devtools/game_level_definition_maker.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "engine/core/errors.h"
#include "engine/core/float_chars.h"
#include "game/devtools/cryptic_console_command_node.h"

namespace Corvane::Controlling::Core::Debugging {
namespace {

using engine::ArgumentException;

// Empty pieces are dropped: "id:5" gives two parts, "id:" gives one, and ":" gives none. The
// caller tells a missing value from an extra one by this count.
std::vector<std::string> SplitAtColon(std::string_view word) {
  std::vector<std::string> parts;
  size_t start = 0;
  // Start may equal the size, after a closing colon or for an empty word. That pass adds nothing
  // and moves start past the end, which stops the loop.
  while (start <= word.size()) {
    size_t colon = word.find(':', start);
    if (colon == std::string_view::npos) colon = word.size();
    if (colon > start) parts.emplace_back(word.substr(start, colon - start));
    start = colon + 1;
  }
  return parts;
}

ArgumentException InvalidParameter(const std::string& key) {
  return ArgumentException("Invalid Parameter (Parameter '" + key + "')");
}

// The whole text must be the number: no blanks, signs other than a leading '-', or anything after it.
int ParseInt(const std::string& key, const std::string& value, int minimum) {
  int result = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), result);
  // Tested before the form of the text, so overflow in either direction and values below the
  // minimum get the range message: with minimum 0, "-1" ends here.
  if (error == std::errc::result_out_of_range || (error == std::errc() && result < minimum))
    throw ArgumentException("Parameter '" + key + "': " + value + " is out of range (" + std::to_string(minimum) +
                            " to " + std::to_string(std::numeric_limits<int>::max()) + ")");
  // "12abc" reads 12 but stops early, so the end test refuses it; "abc" fails with an error code.
  if (error != std::errc() || end != value.data() + value.size())
    throw ArgumentException("Parameter '" + key + "': '" + value + "' is not a whole number");
  return result;
}

float ParseDistance(const std::string& key, const std::string& value) {
  float result = 0.0f;
  auto [end, error] =
      engine::FloatFromChars(value.data(), value.data() + value.size(), result, std::chars_format::fixed);
  // The fixed format has no exponent, so "1e3" is refused. The finite test has to come before the
  // sign test, because NaN compares false with 0 and would pass it.
  if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(result))
    throw ArgumentException("Parameter '" + key + "': '" + value + "' is not a decimal number such as 1.5");
  if (result < 0.0f) throw ArgumentException("Parameter '" + key + "': " + value + " is out of range (0 or more)");
  return result;
}

GameLevelPassKind ParseKind(const std::string& key, const std::string& value) {
  static constexpr struct {
    const char* word;
    int kind;
  } KINDS[] = {{"standard", 0}, {"survival", 1}, {"coin", 2}, {"escape", 3}};
  // The table numbers are cast straight to GameLevelPassKind, so they must stay in step with the
  // values of that enum. A word outside the table is an error, not a default.
  for (const auto& k : KINDS)
    if (CrypticConsoleCommandNode::IsEqualCommandArgument(value, k.word)) return static_cast<GameLevelPassKind>(k.kind);
  throw InvalidParameter(key);
}

}  // namespace

GameLevelDefinitionMaker GameLevelDefinitionMaker::Parse(const std::vector<std::string>& words, int firstIndex) {
  GameLevelDefinitionMaker maker;
  // A negative first index is treated as 0, since the cast to size_t would otherwise make it huge
  // and skip the whole list.
  for (size_t i = static_cast<size_t>(std::max(firstIndex, 0)); i < words.size(); ++i) {
    std::vector<std::string> parts = SplitAtColon(words[i]);
    // Happens for an empty word or one made of colons alone, where there is no key to name, so the
    // message quotes the word itself.
    if (parts.empty()) throw ArgumentException("Parameter '" + words[i] + "' is empty: expected key:value");
    const std::string key = CrypticConsoleCommandNode::ToLowerInvariant(parts[0]);
    static constexpr const char* KNOWN[] = {"id", "kind", "coinamount", "playercount", "decoratecoins",
                                            "distancebetweencoins", "playerplacement"};
    // Unknown keys are skipped without an error, and before the value checks, so "foo" and
    // "foo:1:2" both pass. A new key must be added to this list as well as to the chain below, or
    // it is ignored.
    if (std::find(std::begin(KNOWN), std::end(KNOWN), key) == std::end(KNOWN)) continue;
    if (parts.size() < 2) throw ArgumentException("Parameter '" + key + "' has no value: expected " + key + ":value");
    // "id:1:2" ends here, while "id::1" passes as id 1 because the empty middle piece was dropped.
    if (parts.size() > 2) throw ArgumentException("Parameter '" + key + "' has more than one value");
    const std::string& value = parts[1];
    auto is = [&](const char* word) { return CrypticConsoleCommandNode::IsEqualCommandArgument(value, word); };

    // Typed ids have a minimum of 0, so "id:-1" is refused and cannot be mistaken for the marker
    // that "current" stands for. When a key is repeated the later word wins: "id:1 id:2" gives 2.
    if (key == "id") maker.Id = is("current") ? CURRENT_LEVEL_ID : ParseInt(key, value, 0);
    else if (key == "kind") maker.Kind = ParseKind(key, value);
    else if (key == "coinamount") maker.CoinAmount = ParseInt(key, value, 0);
    else if (key == "playercount") maker.PlayerCount = ParseInt(key, value, 0);
    else if (key == "decoratecoins") maker.DecorateCoins = is("true");
    else if (key == "distancebetweencoins") maker.DistanceBetweenCoins = ParseDistance(key, value);
    else if (key == "playerplacement" && !is("perlin") && !is("standard")) throw InvalidParameter(key);
  }
  // Checked after the loop so that the id may stand anywhere among the parameters.
  if (!maker.Id) throw ArgumentException("You must specify a Level Id (id:current for currentlevel)");
  return maker;
}

}  // namespace Corvane::Controlling::Core::Debugging
