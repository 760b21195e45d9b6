#pragma once
// The few error kinds the game raises. The frame loop catches any std::exception from a hook, listener or
// routine, logs it as an exception line and goes on.
#include <stdexcept>
#include <string>

namespace engine {

class EngineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class NotImplementedException : public EngineError {
 public:
  explicit NotImplementedException(const std::string& what = "The method or operation is not implemented.")
      : EngineError(what) {}
};

class ArgumentOutOfRangeException : public EngineError {
 public:
  explicit ArgumentOutOfRangeException(const std::string& what = "Specified argument was out of the range of valid values.")
      : EngineError(what) {}
};

class InvalidOperationException : public EngineError {
 public:
  explicit InvalidOperationException(const std::string& what) : EngineError(what) {}
};

class ArgumentException : public EngineError {
 public:
  explicit ArgumentException(const std::string& what) : EngineError(what) {}
};

}  // namespace engine
