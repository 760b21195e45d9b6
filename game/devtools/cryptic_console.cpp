/*
 * Runs a developer console that stays hidden until a set sequence of screen quadrants has been
 * tapped. While it is closed, Update feeds taps into a ring of the latest keys and compares that
 * with the sequence from the service settings; while it is open, Return runs the typed line
 * through the command tree. IsDecrypted holds which of the two applies, and ApplyState brings the
 * visible root, the ring and the focus into line with it.
 */
#include "game/devtools/cryptic_console.h"

#include <fmt/format.h>

#include <cctype>
#include <exception>
#include <sstream>

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/operations.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/devtools/cryptic_console_command_node.h"
#include "game/devtools/developer_commands.h"
#include "game/services/service_environment.h"

namespace {
using Corvane::Controlling::Core::Debugging::CrypticConsoleCommandRootNode;

// The console's object survives scene loads, so a scene loaded again would bring a second console that counts
// the same taps and opens over the first; the one already alive stays.
engine::Ref<CrypticConsole> s_instance;
}  // namespace

// Once the ring is full, a new key replaces the oldest one, so a wrong tap needs no reset: the
// user just goes on tapping.
void CrypticConsole::CyclicUserPassword::AddKey(int key) {
  Password[static_cast<size_t>(indexPointer)] = key;
  indexPointer = (indexPointer + 1) % PASSWORD_LENGTH;
  Length = std::min(Length + 1, PASSWORD_LENGTH);
}

bool CrypticConsole::CyclicUserPassword::IsEqual(const std::vector<int>& password) const {
  if (static_cast<size_t>(Length) != password.size()) return false;
  // In a full ring indexPointer stands at the oldest key. Were the length 4, six taps would leave
  // it at 2, and slots 2, 3, 0, 1 would hold taps 3 to 6 in order.
  for (int i = 0; i < PASSWORD_LENGTH; ++i)
    if (Password[static_cast<size_t>((indexPointer + i) % PASSWORD_LENGTH)] != password[static_cast<size_t>(i)])
      return false;
  return true;
}

void CrypticConsole::CyclicUserPassword::Reset() {
  // The old keys may stay in place, because each slot is overwritten before Length is full again.
  Length = 0;
  indexPointer = 0;
}

int CrypticConsole::QuadrantOf(float x, float y, int screenWidth, int screenHeight) {
  int halfWidth = screenWidth / 2, halfHeight = screenHeight / 2;
  // Bit 0 marks the right half and bit 1 the half with the larger y. On a 1920 by 1080 screen,
  // (1500, 200) gives 1 and (1500, 800) gives 3; a point on a middle line counts to the higher
  // side.
  return (x >= static_cast<float>(halfWidth) ? 1 : 0) + (y >= static_cast<float>(halfHeight) ? 2 : 0);
}

CrypticConsole::CrypticConsole() : RootNode(std::make_unique<CrypticConsoleCommandRootNode>()) {
  namespace Debugging = Corvane::Controlling::Core::Debugging;
  Debugging::AddDeveloperCommands(*RootNode, Debugging::ProgressCommandsEnabled());
}

// Defined here, where the command node's header is included, because a unique_ptr needs the
// complete type to delete it.
CrypticConsole::~CrypticConsole() = default;

void CrypticConsole::Awake() {
  if (s_instance && s_instance.Get() != this) {
    world().Destroy(&gameObject());
    return;
  }
  s_instance = this;
  Password = Corvane::Integration::ServiceEnvironment::Settings().ConsoleUnlockSequence;
  // Takes its state from the scene, so a console whose root starts active is open without any
  // taps.
  IsDecrypted = ConsoleRoot && ConsoleRoot->activeSelf();
  world().DontDestroyOnLoad(&gameObject());
}

void CrypticConsole::Update() {
  if (IsDecrypted) {
    // The console owns the focused field, so it reads the key past the rule that hides keys from the game.
    if (engine::Input::State().KeyDown(engine::KeyCode::Return)) ExecuteCommand();
    return;
  }
  if (!engine::Input::GetMouseButtonDown(0)) return;
  engine::Vector3 at = engine::Input::mousePosition();
  UserPassword.AddKey(QuadrantOf(at.x, at.y, engine::Screen::width(), engine::Screen::height()));
  // With no sequence configured, taps are recorded but do not open the console.
  if (Password && UserPassword.IsEqual(std::vector<int>(Password->begin(), Password->end()))) {
    IsDecrypted = true;
    ApplyState();
  }
}

void CrypticConsole::ExecuteCommand() {
  if (InputField) ExecuteCommand(InputField->text());
}

// Goes through the command tree like a typed line, so it leaves a result entry too.
void CrypticConsole::UserRequestCloseConsole() { ExecuteCommand("close"); }

// ApplyState also clears the taps, so reopening takes the whole sequence again.
void CrypticConsole::CloseConsole() {
  IsDecrypted = false;
  ApplyState();
}

void CrypticConsole::AppendOutput(const std::string& text) {
  if (m_results.empty()) m_results.emplace_back();
  m_results.back() += text;
}

void CrypticConsole::ExecuteCommand(const std::string& command) {
  std::istringstream split(command);
  std::vector<std::string> words;
  for (std::string word; split >> word;) words.push_back(word);
  // A blank line leaves neither a result nor a change in the field.
  if (words.empty()) return;

  // The new entry comes before the command runs, so that whatever the command appends lands in its
  // own result.
  m_results.emplace_back();
  try {
    RootNode->Execute(*this, words, 0);
    AppendOutput("\nSuccess");
  } catch (const std::exception& error) {
    AppendOutput("\nInvalid Command");
    AppendOutput(std::string("\n") + error.what());
  }
  AppendOutput(fmt::format(" ({:.2f})", engine::Time::RealTimeSinceStartup()));
  while (m_results.size() > MAX_RESULTS) m_results.pop_front();
  ShowOutput();

  if (InputField) InputField->SetText("");
  // Does nothing if the command has closed the console, since FocusInput tests IsDecrypted.
  FocusInput();
}

void CrypticConsole::ApplyState() {
  if (!IsDecrypted) UserPassword.Reset();
  if (ConsoleRoot) ConsoleRoot->SetActive(IsDecrypted);
  if (IsDecrypted) FocusInput();
}

void CrypticConsole::FocusInput() {
  if (!IsDecrypted || !InputField) return;
  // A Return handled by the field after this (it ends the editing) must not leave the console unfocused.
  InputField->ActivateInputField();
  // The field is passed as a parameter because a coroutine keeps its own copy of those; a capture
  // would live in the temporary lambda, which is gone before the wait ends.
  StartCoroutine([](engine::Ref<engine::InputField> field) -> engine::Coroutine {
    co_await engine::WaitForEndOfFrame();
    // The field may have been destroyed during the wait.
    if (field) field->ActivateInputField();
  }(InputField));
}

// Rebuilds the whole text, so results dropped from the front of the list vanish from the display
// as well.
void CrypticConsole::ShowOutput() {
  m_outputText.clear();
  for (const std::string& result : m_results) m_outputText += result;
  if (Output) Output->text = m_outputText;
}

// The unlock sequence is no field here; Awake fetches it from the service settings.
ENGINE_REGISTER_COMPONENT(CrypticConsole, "CrypticConsole", [](engine::TypeBuilder<CrypticConsole>& t) {
  t.Field("ConsoleRoot", &CrypticConsole::ConsoleRoot)
      .Field("InputField", &CrypticConsole::InputField)
      .Field("Output", &CrypticConsole::Output);
});
ENGINE_REGISTER_OPERATION(CrypticConsole, UserRequestCloseConsole);
// For a "run" button beside the field (the private overload takes the line itself).
[[maybe_unused]] static const bool s_executeCommandRegistered = engine::Operations::Register<CrypticConsole>(
    "ExecuteCommand", static_cast<void (CrypticConsole::*)()>(&CrypticConsole::ExecuteCommand));
