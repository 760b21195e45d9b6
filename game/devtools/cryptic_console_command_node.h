#pragma once
// The command tree of the hidden console. A command line is split into words; each container node reads the
// word at the current index, finds its child under that word (lower case) and hands on the next index; an action
// node at the end runs with the index of the first word after its own. Errors are exceptions whose message the
// console shows.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CrypticConsole;

namespace Corvane::Controlling::Core::Debugging {

using CommandArguments = std::vector<std::string>;

class CrypticConsoleCommandNode {
 public:
  virtual ~CrypticConsoleCommandNode() = default;
  virtual void Execute(CrypticConsole& crypticConsole, const CommandArguments& commandArguments,
                       int currentIndex) = 0;

  // Equal after ASCII lower-casing (the same in every locale).
  static bool IsEqualCommandArgument(std::string_view a, std::string_view b);
  static std::string ToLowerInvariant(std::string_view word);
};

class CrypticConsoleCommandContainerNode : public CrypticConsoleCommandNode {
 public:
  std::map<std::string, std::unique_ptr<CrypticConsoleCommandNode>> Map;  // key: the word in lower case

  void Execute(CrypticConsole& crypticConsole, const CommandArguments& commandArguments, int currentIndex) override;

  // Adds `child` under `word` (stored in lower case) and returns it; an existing word is replaced.
  template <typename Node>
  Node& Add(std::string_view word, std::unique_ptr<Node> child) {
    Node& node = *child;
    Map[ToLowerInvariant(word)] = std::move(child);
    return node;
  }
  CrypticConsoleCommandContainerNode& AddContainer(std::string_view word);
  using ActionFn = std::function<void(CrypticConsole&, const CommandArguments&, int)>;
  void AddAction(std::string_view word, ActionFn action);

  // Every command line this subtree accepts, one per entry, words joined by blanks ("set currentlevel id").
  void ListCommands(const std::string& prefix, std::vector<std::string>& out) const;

 private:
  std::string ChoiceList() const;  // "close, make, set"
};

class CrypticConsoleCommandActionNode final : public CrypticConsoleCommandNode {
 public:
  using ActionFn = CrypticConsoleCommandContainerNode::ActionFn;
  ActionFn Action;

  explicit CrypticConsoleCommandActionNode(ActionFn action) : Action(std::move(action)) {}
  void Execute(CrypticConsole& crypticConsole, const CommandArguments& commandArguments, int currentIndex) override;
};

// The console's own commands: close, set currentlevel ..., make level ....
class CrypticConsoleCommandRootNode final : public CrypticConsoleCommandContainerNode {
 public:
  CrypticConsoleCommandRootNode();
};

}  // namespace Corvane::Controlling::Core::Debugging
