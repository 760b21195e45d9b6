#pragma once
// Base of every data asset ("definition"): a plain object loaded from a content file by id and shared,
// read-only, by everything that refers to it ("@weapons/revolver").
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Definition {
 public:
  virtual ~Definition() = default;

  const std::string& id() const { return m_id; }      // "weapons/revolver"
  const std::string& type() const { return m_type; }  // registered type name, "WeaponDefinition"
  const std::string& file() const { return m_file; }  // file it was loaded from, relative to the content root

  // Called once every definition's fields are read; each problem added becomes a load error of this file
  // (for rules between fields that a single field's type cannot express).
  virtual void Validate(std::vector<std::string>& /*problems*/) const {}

 private:
  friend class AssetDatabase;
  std::string m_id;
  std::string m_type;
  std::string m_file;
};

// How a component or definition holds a definition it refers to.
template <class T>
using AssetRef = std::shared_ptr<const T>;

}  // namespace engine
