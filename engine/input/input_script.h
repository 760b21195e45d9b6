#pragma once
// Scripted input for the headless runner, tests and the autoplay bot.
//
// Text form, one event per line, "#" starts a comment (at the start of a line or after a blank):
//   <when> <event> <arguments>
//   when:   a frame index (0 is the first frame run)  |  t=<seconds> (first frame starting at or after it)
//   events: down X Y [BUTTON]   move X Y   up X Y [BUTTON]    pointer, pixels, origin bottom-left
//           key NAME            pressed in that frame, released in the next
//           keydown NAME        keyup NAME                      held across frames
//           text WORDS...       typed text (the rest of the line); as in a window, the key of each
//                               character goes down in that frame and up in the next
// e.g.
//   0    down 360 200
//   t=0.5 move 360 700
//   40   up 360 700
//   60   key Return
//
// JSON form: {"format": 1, "events": [{"frame": 0, "event": "down", "x": 360, "y": 200}, {"t": 0.5, "event":
// "key", "key": "Return"}, {"frame": 3, "event": "text", "text": "help"}]} (or the bare array).
//
// Frames and times count from the first frame the script's backend sees. Parse errors name the source and
// the line (text) or the JSON pointer (JSON).
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_event.h"

namespace engine {

struct ScriptedInputEvent {
  bool byTime = false;
  int64_t frame = 0;   // when !byTime
  double time = 0.0;   // seconds, when byTime
  bool tap = false;    // a "key" line: the key goes up again in the next frame
  InputEvent event;
  int order = 0;       // position in the script; breaks ties between events due in the same frame
};

struct InputScript {
  std::string source;  // file name or label, for messages
  std::vector<ScriptedInputEvent> events;
};

class InputScriptError : public std::runtime_error {
 public:
  // where: "3" (a line number), "/events/2/x" (a JSON pointer) or "" (the whole file).
  InputScriptError(const std::string& source, const std::string& where, const std::string& message);
  const std::string& source() const { return m_source; }
  const std::string& where() const { return m_where; }
  const std::string& detail() const { return m_detail; }

 private:
  std::string m_source, m_where, m_detail;
};

// A script of a whole hour of dense input is a few megabytes; more is a wrong file.
inline constexpr size_t MAX_SCRIPT_BYTES = 16u << 20;

// Throws InputScriptError.
InputScript ParseInputScript(std::string_view text, const std::string& source);
// Reads regular files only, of at most MAX_SCRIPT_BYTES.
InputScript LoadInputScript(const std::string& path);

}  // namespace engine
