/*
 * Reports an exception caught by GuardedCall through the component's handle, since the failing
 * call may have destroyed it.
 */
#include "engine/core/guarded_call.h"

#include "engine/core/component.h"
#include "engine/core/log.h"

namespace engine::guarded_call_detail {

void LogEscaped(const std::exception& error, std::string_view where) {
  // The place travels as the line's stack trace, leaving the message as the bare what() text.
  Log::Write(LogType::Exception, error.what(), where);
}

void LogEscapedFrom(const std::exception& error, const char* what, ObjectId component) {
  auto* c = static_cast<Component*>(Object::Resolve(component));
  if (!c) {
    LogEscaped(error, what);
    return;
  }
  LogEscaped(error, std::string(what) + " of " + c->TypeName() + " on '" + c->name() + "'");
}

}  // namespace engine::guarded_call_detail
