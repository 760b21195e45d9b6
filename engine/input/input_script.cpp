/*
 * Turns an input script, written as text lines or as JSON, into a list of events that each carry a
 * frame number or a time. LoadInputScript reads a file under a size limit and hands its text to
 * ParseInputScript, which picks the format from the first non-blank character. Both parsers share
 * ParseKind, BuildPointer and BuildKey, so event names, button range and key names agree. Those
 * builders return an error text, and the caller adds the line number or JSON path and throws
 * InputScriptError. Events keep their script order; nothing here sorts them by time.
 */
#include "engine/input/input_script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/float_chars.h"
#include "engine/core/json_parse.h"

namespace engine {
namespace {

constexpr int SCRIPT_FORMAT = 1;
// Quoted in the errors of both formats, so it has to list the same words that ParseKind accepts.
constexpr const char* EVENT_NAMES = "down, move, up, key, keydown, keyup or text";

// The words are views into `line`, not copies; ParseLine relies on that to compute offsets from
// their data pointers. A blank line gives an empty list.
std::vector<std::string_view> SplitWords(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    size_t start = i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// A # opens a comment only at the start of the line or after whitespace: "5 text a#b" types "a#b",
// while "5 text a #b" types "a".
std::string_view StripComment(std::string_view line) {
  for (size_t i = 0; i < line.size(); ++i)
    if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) return line.substr(0, i);
  return line;
}

std::optional<double> ParseNumber(std::string_view word) {
  double value = 0;
  auto [end, ec] = FloatFromChars(word.data(), word.data() + word.size(), value);
  // The end check refuses trailing characters, as in "12px". A NaN has to be stopped here because
  // later tests such as `*t < 0` are false for it.
  if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<int64_t> ParseFrame(std::string_view word) {
  int64_t value = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // "1.5" leaves characters unread and a number too large for int64_t sets ec, so both are
  // refused.
  if (ec != std::errc() || end != word.data() + word.size() || value < 0) return std::nullopt;
  return value;
}

enum class Kind { Down, Move, Up, Key, KeyDown, KeyUp, Text };

std::optional<Kind> ParseKind(std::string_view word) {
  if (word == "down") return Kind::Down;
  if (word == "move") return Kind::Move;
  if (word == "up") return Kind::Up;
  if (word == "key") return Kind::Key;
  if (word == "keydown") return Kind::KeyDown;
  if (word == "keyup") return Kind::KeyUp;
  if (word == "text") return Kind::Text;
  return std::nullopt;
}

bool IsPointer(Kind k) { return k == Kind::Down || k == Kind::Move || k == Kind::Up; }
bool IsKey(Kind k) { return k == Kind::Key || k == Kind::KeyDown || k == Kind::KeyUp; }

// Meant for kinds that pass IsPointer; any other kind would come out as PointerMove.
InputEventType PointerType(Kind k) {
  return k == Kind::Down ? InputEventType::PointerDown
                         : (k == Kind::Up ? InputEventType::PointerUp : InputEventType::PointerMove);
}

// Fills the event part of `out` for a pointer or key kind; returns an error text or "".
std::string BuildPointer(Kind kind, std::optional<double> x, std::optional<double> y, std::optional<double> button,
                         ScriptedInputEvent& out) {
  if (!x || !y) return "expected pixel coordinates X Y as numbers";
  int b = 0;
  if (button) {
    // JSON events reach this check; the text parser has already refused a move with a fifth word.
    if (kind == Kind::Move) return "move takes no button";
    // Tested while still a double, so 1.5 is refused rather than cut to 1, and a huge value never
    // reaches the int cast.
    if (*button != std::floor(*button) || *button < 0 || *button > 2) return "button must be 0, 1 or 2";
    b = static_cast<int>(*button);
  }
  out.event = InputEvent::Pointer(PointerType(kind), Vector2(static_cast<float>(*x), static_cast<float>(*y)), b);
  return "";
}

std::string BuildKey(Kind kind, std::string_view name, ScriptedInputEvent& out) {
  auto key = ParseKeyCode(name);
  if (!key || *key == KeyCode::None) return "unknown key \"" + std::string(name) + "\"";
  // A `key` event has no type of its own: it is stored as a KeyDown with `tap` set, while keydown
  // leaves `tap` false.
  out.tap = kind == Kind::Key;
  out.event = InputEvent::Key(kind == Kind::KeyUp ? InputEventType::KeyUp : InputEventType::KeyDown, *key);
  return "";
}

// "<frame>" or "t=<seconds>".
std::string ParseWhen(std::string_view word, ScriptedInputEvent& out) {
  if (word.starts_with("t=")) {
    auto t = ParseNumber(word.substr(2));
    if (!t || *t < 0) return "expected a time t=SECONDS (a number, at least 0), got \"" + std::string(word) + "\"";
    out.byTime = true;
    out.time = *t;
    return "";
  }
  auto frame = ParseFrame(word);
  if (!frame) return "expected a frame number (0 or more) or t=SECONDS, got \"" + std::string(word) + "\"";
  out.frame = *frame;
  return "";
}

// `line` must hold at least one word, since words[0] is read unchecked; ParseText skips blank and
// comment-only lines before calling.
ScriptedInputEvent ParseLine(std::string_view line, const std::string& source, int lineNo) {
  auto fail = [&](const std::string& message) { return InputScriptError(source, std::to_string(lineNo), message); };
  auto words = SplitWords(line);
  ScriptedInputEvent out;
  if (std::string e = ParseWhen(words[0], out); !e.empty()) throw fail(e);
  if (words.size() < 2) throw fail(std::string("missing event (expected ") + EVENT_NAMES + ")");
  auto kind = ParseKind(words[1]);
  if (!kind) throw fail("unknown event \"" + std::string(words[1]) + "\" (expected " + EVENT_NAMES + ")");
  std::string error;
  if (IsPointer(*kind)) {
    // The limits count every word, the time and event name included: "10 down 5 6 1" has five, and
    // a move may have four.
    size_t maxArgs = *kind == Kind::Move ? 4 : 5;
    if (words.size() < 4) throw fail(std::string(words[1]) + " expects X Y");
    if (words.size() > maxArgs) throw fail("too many arguments for " + std::string(words[1]));
    std::optional<double> button;
    // A bad fifth word has to fail here, because BuildPointer takes an empty optional to mean that
    // no button was given and would use button 0.
    if (words.size() == 5 && !(button = ParseNumber(words[4]))) throw fail("button must be 0, 1 or 2");
    error = BuildPointer(*kind, ParseNumber(words[2]), ParseNumber(words[3]), button, out);
  } else if (IsKey(*kind)) {
    if (words.size() != 3) throw fail(std::string(words[1]) + " expects one key name");
    error = BuildKey(*kind, words[2], out);
  } else {
    if (words.size() < 3) throw fail("text expects the text to type");
    // The typed text is cut from the line in one piece, from the first word to the last, so
    // spacing between words survives while blanks at either end are dropped.
    size_t start = static_cast<size_t>(words[2].data() - line.data());
    size_t end = static_cast<size_t>(words.back().data() + words.back().size() - line.data());
    out.event = InputEvent::Typed(std::string(line.substr(start, end - start)));
  }
  if (!error.empty()) throw fail(error);
  return out;
}

InputScript ParseText(std::string_view text, const std::string& source) {
  InputScript script{source, {}};
  int lineNo = 0;
  size_t pos = 0;
  // After a final newline pos equals text.size(); the loop then sees one empty line, skips it and
  // breaks.
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    // Counted before the skip below, so blank and comment lines are included and errors name the
    // real line of the file.
    ++lineNo;
    // A carriage return before the newline is still in `line`, but SplitWords treats it as
    // whitespace, so CRLF files parse the same way.
    line = StripComment(line);
    if (!SplitWords(line).empty()) {
      ScriptedInputEvent e = ParseLine(line, source, lineNo);
      e.order = static_cast<int>(script.events.size());
      script.events.push_back(std::move(e));
    }
    if (nl == std::string_view::npos) break;
    pos = nl + 1;
  }
  return script;
}

// ---- JSON ----

using nlohmann::json;

// Reads typed fields of one object. A missing field is reported at the object's path and a wrong
// type at the field's own: /events/3 against /events/3/x. `source` is a reference, so the string
// must outlive the reader.
struct JsonReader {
  const std::string& source;
  InputScriptError Fail(const std::string& path, const std::string& message) const {
    // An empty path means the whole document. It is shown as "/" because InputScriptError leaves
    // out an empty `where`.
    return InputScriptError(source, path.empty() ? "/" : path, message);
  }
  std::optional<double> Number(const json& obj, const std::string& path, const char* key, bool required) const {
    auto it = obj.find(key);
    if (it == obj.end()) {
      if (required) throw Fail(path, std::string("missing \"") + key + "\" (a number)");
      return std::nullopt;
    }
    if (!it->is_number()) throw Fail(path + "/" + key, "expected a number");
    return it->get<double>();
  }
  std::string String(const json& obj, const std::string& path, const char* key) const {
    auto it = obj.find(key);
    if (it == obj.end()) throw Fail(path, std::string("missing \"") + key + "\" (a string)");
    if (!it->is_string()) throw Fail(path + "/" + key, "expected a string");
    return it->get<std::string>();
  }
};

ScriptedInputEvent ParseJsonEvent(const json& e, const std::string& path, const JsonReader& r) {
  if (!e.is_object()) throw r.Fail(path, "expected an object with \"frame\" or \"t\" and \"event\"");
  static const char* KNOWN[] = {"frame", "t", "event", "x", "y", "button", "key", "text"};
  // Refusing unknown fields makes a misspelt "buton" fail instead of quietly pressing button 0.
  for (auto it = e.begin(); it != e.end(); ++it) {
    bool known = false;
    for (const char* k : KNOWN) known = known || it.key() == k;
    if (!known) throw r.Fail(path + "/" + it.key(), "unknown field");
  }
  ScriptedInputEvent out;
  bool hasFrame = e.contains("frame"), hasTime = e.contains("t");
  // Equal flags mean that both fields or neither are present.
  if (hasFrame == hasTime) throw r.Fail(path, "expected exactly one of \"frame\" and \"t\"");
  if (hasFrame) {
    const json& f = e["frame"];
    // An unsigned value above the int64_t range converts to a negative one, so it fails this test
    // too.
    if (!f.is_number_integer() || f.get<int64_t>() < 0) throw r.Fail(path + "/frame", "expected a frame number (0 or more)");
    out.frame = f.get<int64_t>();
  } else {
    const json& t = e["t"];
    if (!t.is_number() || t.get<double>() < 0) throw r.Fail(path + "/t", "expected a time in seconds (at least 0)");
    out.byTime = true;
    out.time = t.get<double>();
  }
  std::string name = r.String(e, path, "event");
  auto kind = ParseKind(name);
  if (!kind) throw r.Fail(path + "/event", "unknown event \"" + name + "\" (expected " + EVENT_NAMES + ")");
  std::string error;
  if (IsPointer(*kind)) {
    error = BuildPointer(*kind, r.Number(e, path, "x", true), r.Number(e, path, "y", true),
                         r.Number(e, path, "button", false), out);
    // Number has already thrown if x or y is missing or not a number, so an error from
    // BuildPointer here concerns the button.
    if (!error.empty()) throw r.Fail(path + (e.contains("button") ? "/button" : ""), error);
  } else if (IsKey(*kind)) {
    error = BuildKey(*kind, r.String(e, path, "key"), out);
    if (!error.empty()) throw r.Fail(path + "/key", error);
  } else {
    out.event = InputEvent::Typed(r.String(e, path, "text"));
  }
  return out;
}

InputScript ParseJson(std::string_view text, const std::string& source) {
  JsonReader r{source};
  // Nesting is capped so a hostile file cannot exhaust the stack; the size is capped by the file's own limit.
  JsonParseFailure failure;
  std::optional<json> parsed = engine::ParseJson(text, JsonLimits{MAX_SCRIPT_BYTES, 64}, failure);
  if (!parsed) {
    // The depth failure is recognised by its wording alone, so this depends on the shared parser
    // starting that message with "nested".
    const bool deep = failure.message.rfind("nested", 0) == 0;
    throw r.Fail("", deep ? "not a script: " + failure.message : failure.message);
  }
  const json doc = std::move(*parsed);
  // A bare array is the event list itself, while an object holds it under "events". `base` follows
  // that choice, so errors point to /3 or /events/3.
  const json* events = &doc;
  std::string base;
  if (doc.is_object()) {
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "format" && it.key() != "events") throw r.Fail("/" + it.key(), "unknown field");
    if (auto f = doc.find("format"); f != doc.end()) {
      // Read as the widest integer first: a narrowing read would wrap 4294967297 round to 1.
      if (!f->is_number_integer()) throw r.Fail("/format", "expected an integer format version");
      // Unsigned values are compared as uint64_t: one above the int64_t range would turn negative
      // and be reported as below 1 instead of too new.
      if (f->is_number_unsigned() ? f->get<uint64_t>() > uint64_t(SCRIPT_FORMAT) : f->get<int64_t>() > SCRIPT_FORMAT)
        throw r.Fail("/format", "format " + f->dump() + " is newer than this game reads (" +
                                    std::to_string(SCRIPT_FORMAT) + ")");
      if (f->get<int64_t>() < 1)
        throw r.Fail("/format", "expected a format version from 1 to " + std::to_string(SCRIPT_FORMAT) + ", got " +
                                    f->dump());
    }
    // Checked before the lookup, because operator[] on a const json must not be given a missing
    // key.
    if (!doc.contains("events")) throw r.Fail("", "missing \"events\" (an array)");
    events = &doc["events"];
    base = "/events";
  }
  if (!events->is_array()) throw r.Fail(base, "expected an array of events");
  InputScript script{source, {}};
  for (size_t i = 0; i < events->size(); ++i) {
    ScriptedInputEvent e = ParseJsonEvent((*events)[i], base + "/" + std::to_string(i), r);
    e.order = static_cast<int>(i);
    script.events.push_back(std::move(e));
  }
  return script;
}

}  // namespace

// Builds "file:12: message" for a text line, "file:/events/3: message" for JSON, and "file:
// message" when `where` is empty.
InputScriptError::InputScriptError(const std::string& source, const std::string& where, const std::string& message)
    : std::runtime_error(source + (where.empty() ? "" : ":" + where) + ": " + message),
      m_source(source),
      m_where(where),
      m_detail(message) {}

// A text line has to begin with a frame number or t=, so a leading { or [ can only mean JSON.
// Blank input goes to ParseText and gives a script without events.
InputScript ParseInputScript(std::string_view text, const std::string& source) {
  size_t first = text.find_first_not_of(" \t\r\n");
  if (first != std::string_view::npos && (text[first] == '{' || text[first] == '[')) return ParseJson(text, source);
  return ParseText(text, source);
}

InputScript LoadInputScript(const std::string& path) {
  auto fail = [&](const std::string& message) { return InputScriptError(path, "", message); };
  // Non-blocking open: opening a FIFO for reading would otherwise wait for a writer for ever. The type is
  // checked on the opened file so it cannot change between the check and the read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw fail(std::string("cannot read the file: ") + std::strerror(errno));
  // Closes the descriptor on every way out, including the throws below.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) throw fail(std::string("cannot read the file: ") + std::strerror(errno));
  // Devices and pipes can be endless (/dev/zero) or never end (/dev/urandom, a FIFO).
  if (!S_ISREG(st.st_mode)) throw fail("not a regular file");
  const auto tooBig = [&] {
    return fail("larger than " + std::to_string(MAX_SCRIPT_BYTES) + " bytes, the most a script may hold");
  };
  if (st.st_size > static_cast<off_t>(MAX_SCRIPT_BYTES)) throw tooBig();
  // The file may still grow while it is read, so the limit holds for the bytes read too.
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A signal can interrupt the read before any data arrives; that is retried, not reported.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw fail(std::string("cannot read the file: ") + std::strerror(errno));
    if (n == 0) break;
    // Tested before appending, so `text` never exceeds the limit; exactly MAX_SCRIPT_BYTES is
    // accepted.
    if (text.size() + static_cast<size_t>(n) > MAX_SCRIPT_BYTES) throw tooBig();
    text.append(buffer, static_cast<size_t>(n));
  }
  // The path doubles as the source name, so parse errors begin with it.
  return ParseInputScript(text, path);
}

}  // namespace engine
