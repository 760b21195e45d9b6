/*
 * Feeds damaged and extreme input scripts to ParseInputScript and checks that it either returns or
 * throws InputScriptError. Mangle derives broken variants from a valid text or JSON seed, and
 * ExpectParsesOrReports judges each result.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/input/input_script.h"

using namespace engine;

namespace {

// Outside data: whatever a script file holds, parsing either succeeds or reports an InputScriptError.
void ExpectParsesOrReports(const std::string& text) {
  try {
    ParseInputScript(text, "mangled");
  } catch (const InputScriptError& e) {
    EXPECT_FALSE(std::string(e.what()).empty());
  } catch (const std::exception& e) {
    // The input is printed along with the exception, since a random script could not be reproduced
    // from the message alone.
    ADD_FAILURE() << "unexpected " << typeid(e).name() << ": " << e.what() << "\n--- input ---\n" << text;
  }
}

std::string Mangle(const std::string& seed, std::mt19937& rng) {
  // Made of characters and words from both script forms, so that many edits touch something the
  // parser reacts to.
  static const std::string alphabet = "0123456789 t=.-e+xX#\n{}[]\":,downmoveupkeytextReturn\t\\";
  std::string s = seed;
  int edits = 1 + static_cast<int>(rng() % 8);
  // Stops early once erasing has emptied the string, as the modulo by its size would then divide
  // by zero.
  for (int i = 0; i < edits && !s.empty(); ++i) {
    size_t at = rng() % s.size();
    switch (rng() % 4) {
      case 0: s[at] = alphabet[rng() % alphabet.size()]; break;
      case 1: s.insert(at, 1, alphabet[rng() % alphabet.size()]); break;
      // The count may run past the end; erase cuts it to what is left.
      case 2: s.erase(at, 1 + rng() % 4); break;
      case 3: s.insert(at, s.substr(rng() % s.size(), rng() % 12)); break;
    }
  }
  return s;
}

TEST(InputScriptMangled, TextAndJsonScriptsNeverCrashTheParser) {
  const std::string seeds[] = {
      "0 down 360 200\nt=0.5 move 360 700\n40 up 360 700\n60 key Return\n61 text hello there\n# done\n",
      R"({"format": 1, "events": [{"frame": 0, "event": "down", "x": 360, "y": 200},)"
      R"( {"t": 0.5, "event": "key", "key": "Return"}, {"frame": 3, "event": "text", "text": "help"}]})",
  };
  // The fixed seed makes a failing run repeatable.
  std::mt19937 rng(20261222u);
  for (const std::string& seed : seeds)
    for (int i = 0; i < 1500; ++i) ExpectParsesOrReports(Mangle(seed, rng));
  ExpectParsesOrReports("99999999999999999999999 down 1 2");
  // 1e400 is beyond the range of a double, and the NaN below compares false with everything, so a
  // simple "less than zero" test would let it through.
  ExpectParsesOrReports("t=1e400 key A");
  ExpectParsesOrReports("t=nan key A");
  // The length is given because the zero byte would otherwise end the string.
  ExpectParsesOrReports(std::string("0 text \0\xff", 9));
}

}  // namespace

namespace {

TEST(InputScriptMangled, HugeNumbersAndDeepNestingInJsonAreReportedNotThrownThrough) {
  const std::string cases[] = {
      R"({"format": 1, "events": [{"frame": 1e400, "event": "down", "x": 1, "y": 2}]})",
      R"([{"frame": 99999999999999999999999999999, "event": "key", "key": "A"}])",
      std::string(100000, '[') + std::string(100000, ']'),
  };
  // Unlike the mangled scripts, these must be refused: two numbers too large for their types, and
  // nesting deep enough to exhaust the stack of a recursive parser.
  for (const std::string& text : cases) EXPECT_THROW(ParseInputScript(text, "hostile"), InputScriptError);
}

}  // namespace
