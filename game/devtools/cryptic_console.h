#pragma once
// The hidden developer console. It stays invisible until the last ten taps (each coded by the screen quadrant
// it fell in) equal the deployment's unlock sequence; then its panel shows an input field and the output of the
// commands run so far. Return runs the typed line through the command tree; each command ends with "\nSuccess"
// or "\nInvalid Command" and the error, and the real time since start. "close" hides it again.
//
// Without an unlock sequence in the deployment's settings the console never opens. The output keeps the
// results of the last MAX_RESULTS commands.
#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
class InputField;
class Text;
}  // namespace engine
namespace Corvane::Controlling::Core::Debugging {
class CrypticConsoleCommandContainerNode;
}

class CrypticConsole final : public engine::Component {
 public:
  static constexpr int PASSWORD_LENGTH = 10;
  static constexpr size_t MAX_RESULTS = 300;
  using Sequence = std::array<int, PASSWORD_LENGTH>;  // quadrant codes 0..3, oldest tap first

  // The last taps, in a ring of fixed capacity.
  class CyclicUserPassword {
   public:
    int Length = 0;        // taps recorded, at most the capacity
    int indexPointer = 0;  // next write; the oldest entry once full
    Sequence Password{};

    void AddKey(int key);
    bool IsEqual(const std::vector<int>& password) const;  // the last taps, oldest first
    void Reset();
  };

  CyclicUserPassword UserPassword;
  bool IsDecrypted = false;
  engine::Ref<engine::GameObject> ConsoleRoot;
  engine::Ref<engine::InputField> InputField;
  engine::Ref<engine::Text> Output;
  std::optional<Sequence> Password;  // the deployment's setting, read at creation; none: it stays shut
  std::unique_ptr<Corvane::Controlling::Core::Debugging::CrypticConsoleCommandContainerNode> RootNode;

  // The quadrant of a screen position (pixels, origin bottom-left): 0 bottom-left, 1 bottom-right, 2 top-left,
  // 3 top-right; the dividing lines belong to the right and top halves.
  static int QuadrantOf(float x, float y, int screenWidth, int screenHeight);

  CrypticConsole();
  ~CrypticConsole() override;

  void Awake() override;
  void Update() override;

  void ExecuteCommand();  // the input field's text
  void UserRequestCloseConsole();
  void CloseConsole();

  // Adds text to the output (commands that report something).
  void AppendOutput(const std::string& text);
  const std::string& OutputText() const { return m_outputText; }

 private:
  void ExecuteCommand(const std::string& command);
  void ApplyState();
  void FocusInput();
  void ShowOutput();

  std::deque<std::string> m_results;  // one entry per command, newest last
  std::string m_outputText;
};
