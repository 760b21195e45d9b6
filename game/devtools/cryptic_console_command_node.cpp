/*
 * A command line is resolved by walking a tree of words: containers look up one word and pass the
 * next index down, and an action at the leaf runs a stored function. Keys are lowered both when a
 * word is added and when it is looked up, which makes matching independent of letter case.
 * Failures leave as exceptions that list the words possible at that point, and the console turns
 * them into output.
 */
#include "game/devtools/cryptic_console_command_node.h"

#include "engine/core/errors.h"
#include "game/devtools/cryptic_console.h"
#include "game/devtools/game_level_definition_maker.h"

namespace Corvane::Controlling::Core::Debugging {

std::string CrypticConsoleCommandNode::ToLowerInvariant(std::string_view word) {
  std::string lower(word);
  // Changes just the bytes A to Z, so the bytes of UTF-8 letters outside ASCII pass through
  // untouched.
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

bool CrypticConsoleCommandNode::IsEqualCommandArgument(std::string_view a, std::string_view b) {
  return ToLowerInvariant(a) == ToLowerInvariant(b);
}

std::string CrypticConsoleCommandContainerNode::ChoiceList() const {
  std::string list;
  // The map is sorted by key, so the choices come out in alphabetical order, whatever the order of
  // adding.
  for (const auto& [word, child] : Map) list += (list.empty() ? "" : ", ") + word;
  return list;
}

void CrypticConsoleCommandContainerNode::Execute(CrypticConsole& crypticConsole,
                                                 const CommandArguments& commandArguments, int currentIndex) {
  // Reached when the line stops at a container: "set" alone arrives here with index 1 and size 1,
  // and the error offers "currentlevel".
  if (currentIndex < 0 || currentIndex >= static_cast<int>(commandArguments.size()))
    throw engine::ArgumentException("The command is incomplete: expected one of " + ChoiceList());
  const std::string& word = commandArguments[static_cast<size_t>(currentIndex)];
  auto found = Map.find(ToLowerInvariant(word));
  if (found == Map.end())
    throw engine::ArgumentException("Unknown word '" + word + "': expected one of " + ChoiceList());
  found->second->Execute(crypticConsole, commandArguments, currentIndex + 1);
}

// Returns the new child, so calls can be chained to build a path such as set, then currentlevel.
CrypticConsoleCommandContainerNode& CrypticConsoleCommandContainerNode::AddContainer(std::string_view word) {
  return Add(word, std::make_unique<CrypticConsoleCommandContainerNode>());
}

void CrypticConsoleCommandContainerNode::AddAction(std::string_view word, ActionFn action) {
  Add(word, std::make_unique<CrypticConsoleCommandActionNode>(std::move(action)));
}

void CrypticConsoleCommandContainerNode::ListCommands(const std::string& prefix, std::vector<std::string>& out) const {
  for (const auto& [word, child] : Map) {
    std::string line = prefix.empty() ? word : prefix + " " + word;
    // Containers recurse with the path so far as prefix; leaves give one line each. A container
    // without children adds no line.
    if (auto* container = dynamic_cast<const CrypticConsoleCommandContainerNode*>(child.get()))
      container->ListCommands(line, out);
    else
      out.push_back(line);
  }
}

void CrypticConsoleCommandActionNode::Execute(CrypticConsole& crypticConsole, const CommandArguments& commandArguments,
                                              int currentIndex) {
  // An empty function is skipped without an error, so the console reports success.
  if (Action) Action(crypticConsole, commandArguments, currentIndex);
}

CrypticConsoleCommandRootNode::CrypticConsoleCommandRootNode() {
  AddAction("close", [](CrypticConsole& console, const CommandArguments&, int) { console.CloseConsole(); });

  auto nothing = [](CrypticConsole&, const CommandArguments&, int) {};
  // The reference stays valid while more words are added, since the map owns the nodes through
  // pointers and does not move them.
  CrypticConsoleCommandContainerNode& currentLevel = AddContainer("set").AddContainer("currentlevel");
  currentLevel.AddAction("id", nothing);
  CrypticConsoleCommandContainerNode& order = currentLevel.AddContainer("order");
  for (const char* kind : {"standard", "coin", "survival", "escape"}) order.AddAction(kind, nothing);

  // For "make level id:3" the index is 2, the first parameter. A bad parameter throws out of Parse
  // and reaches the user as the command's error.
  AddContainer("make").AddAction("level", [](CrypticConsole&, const CommandArguments& words, int index) {
    GameLevelDefinitionMaker::Parse(words, index);
  });
}

}  // namespace Corvane::Controlling::Core::Debugging
