#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/content/content_error.h"

namespace engine {

class Content;

// What keeps loaded content from starting at `startScene`: a folder without any content file, or no scene of
// that name. (Errors of the files themselves are in Content::errors.)
ContentErrorList CheckStartable(const Content& content, const std::string& startScene);

// The errors with root causes first: an error that only reports a reference to an id whose own file has
// errors ("no definition '@levels/level_01'") moves after every other error, keeping the order otherwise.
std::vector<ContentError> RootCausesFirst(const ContentErrorList& errors);

// A check that only the game can make of content it loaded without errors: what it builds from the content later
// (a level's gangs from their templates, its managers from resources) and could not build then. Each problem is
// added with its file and JSON path. Checks register from static initialisers, as types do.
using LaterContentCheck = std::function<void(const Content& content, ContentErrorList& errors)>;
// Returns true, for use in a static initialiser.
bool RegisterLaterContentCheck(LaterContentCheck check);
// Every registered check, run on content whose files loaded without errors.
ContentErrorList RunLaterContentChecks(const Content& content);

// "Demo, EngineDemo, GameScene", or "none".
std::string SceneList(const Content& content);

// The program's content check (`--check-content [--content DIR]`): loads and checks every content file under `contentDir` and that the
// game can start in `startScene`, then the registered later checks. Each problem goes to stderr as one line "file: /json/path: message", root
// causes first; a summary line goes to stdout when all is well. Returns 0 when the content is clean, 1 when
// there was any error.
int RunContentCheck(const std::string& contentDir, const std::string& startScene);

}  // namespace engine
