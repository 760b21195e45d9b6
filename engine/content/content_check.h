#pragma once
#include <string>

namespace engine {

// `duel --check-content [--content DIR]`: loads and checks every content file under `contentDir`. Each problem
// goes to stderr as one line "file: /json/path: message"; a summary line goes to stdout when all is well.
// Returns 0 when the content is clean, 1 when there was any error.
int RunContentCheck(const std::string& contentDir);

}  // namespace engine
