/*
 * Keeps a fixed table of skill presets and converts the skill settings to and from text. The full
 * list, the lookup by name and the joined name string all read that one table, so a new row
 * appears in each of them. The parsers compare their input with the strings the name functions
 * return, which keeps one spelling for both directions.
 */
#include "game/autoplay/autoplay_skill.h"

namespace Corvane::Autoplay {
namespace {

// Hit windows of the shipped zones are 3 hundredths of the bar wide (0.015 either side of the marker), and the
// damage falls off with the cube root of the distance, so noise is counted in thousandths.
const std::vector<AutoplaySkill> kPresets = {
    {"perfect", 0.0f, 0.15f, TargetChoice::HighestReputation, BuyingPolicy::DamageFirst},
    {"good", 0.004f, 0.3f, TargetChoice::HighestReputation, BuyingPolicy::Alternate},
    {"average", 0.008f, 0.45f, TargetChoice::HighestReputation, BuyingPolicy::Alternate},
    {"poor", 0.016f, 0.7f, TargetChoice::Nearest, BuyingPolicy::Never},
    {"random", 0.3f, 0.5f, TargetChoice::Random, BuyingPolicy::Never},
};

}  // namespace

const std::vector<AutoplaySkill>& SkillPresets() { return kPresets; }

// The match is exact, including case. The result is a copy, so a caller can override single values
// without changing the table.
std::optional<AutoplaySkill> FindSkillPreset(const std::string& name) {
  for (const AutoplaySkill& s : kPresets)
    if (s.Name == name) return s;
  return std::nullopt;
}

std::string SkillPresetNames() {
  std::string out;
  // The separator goes in only once the string holds something, so no comma leads or trails.
  for (const AutoplaySkill& s : kPresets) out += (out.empty() ? "" : ", ") + s.Name;
  return out;
}

const char* TargetChoiceName(TargetChoice choice) {
  switch (choice) {
    case TargetChoice::HighestReputation: return "highest";
    case TargetChoice::Nearest: return "nearest";
    case TargetChoice::Random: return "random";
  }
  return "?";
}

const char* BuyingPolicyName(BuyingPolicy policy) {
  switch (policy) {
    case BuyingPolicy::Never: return "never";
    case BuyingPolicy::DamageFirst: return "damage";
    case BuyingPolicy::AccuracyFirst: return "accuracy";
    case BuyingPolicy::Alternate: return "alternate";
  }
  return "?";
}

std::optional<TargetChoice> ParseTargetChoice(const std::string& text) {
  // A new enumerator has to be added to this list as well as to the switch above, or its text will
  // not parse.
  for (TargetChoice c : {TargetChoice::HighestReputation, TargetChoice::Nearest, TargetChoice::Random})
    if (text == TargetChoiceName(c)) return c;
  return std::nullopt;
}

std::optional<BuyingPolicy> ParseBuyingPolicy(const std::string& text) {
  for (BuyingPolicy p : {BuyingPolicy::Never, BuyingPolicy::DamageFirst, BuyingPolicy::AccuracyFirst,
                         BuyingPolicy::Alternate})
    if (text == BuyingPolicyName(p)) return p;
  return std::nullopt;
}

}  // namespace Corvane::Autoplay
