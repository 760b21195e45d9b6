#pragma once
// How well the autoplay bot plays: the spread of its releases around the marker it picks, how long it takes to
// react to what the screen shows, which marker it picks and what it buys in the store. Presets name typical
// players; single values override a preset's.
#include <optional>
#include <string>
#include <vector>

namespace Corvane::Autoplay {

enum class TargetChoice { HighestReputation, Nearest, Random };
enum class BuyingPolicy { Never, DamageFirst, AccuracyFirst, Alternate };

struct AutoplaySkill {
  std::string Name = "good";
  float AimNoise = 0.004f;      // standard deviation of the release value around the marker, in bar units (0..1)
  float ReactionTime = 0.3f;    // s from seeing the screen ready until pressing, also between shots
  TargetChoice Target = TargetChoice::HighestReputation;
  BuyingPolicy Buying = BuyingPolicy::Alternate;
};

// The presets in the order help lists them: perfect, good, average, poor, random.
const std::vector<AutoplaySkill>& SkillPresets();
std::optional<AutoplaySkill> FindSkillPreset(const std::string& name);
std::string SkillPresetNames();  // "perfect, good, average, poor, random"

// Text forms used by the command line and the report: "highest", "nearest", "random"; "never", "damage",
// "accuracy", "alternate".
const char* TargetChoiceName(TargetChoice choice);
const char* BuyingPolicyName(BuyingPolicy policy);
std::optional<TargetChoice> ParseTargetChoice(const std::string& text);
std::optional<BuyingPolicy> ParseBuyingPolicy(const std::string& text);

}  // namespace Corvane::Autoplay
